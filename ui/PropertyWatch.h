#pragma once

#ifdef LUMIVEX_XCB

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>
#include <functional>
#include <xcb/xcb.h>

namespace ui {

/// Calls `changed` with the X server's time of each change of the property `atom` of the
/// widget's X window, or of its deletion, for as long as it lives.
class PropertyWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyWatch(QObject* parent, const QWidget& widget, xcb_atom_t atom,
                  std::function<void(xcb_timestamp_t)> changed);
    ~PropertyWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    const QWidget& widget_;
    xcb_atom_t atom_;
    std::function<void(xcb_timestamp_t)> changed_;
};

} // namespace ui

#endif
