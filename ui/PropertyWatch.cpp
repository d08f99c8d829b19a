/*
 * Hooks into the application's native X events from construction to destruction and hands a
 * callback the server time of each change to one property of one window, consuming no event.
 */
#include "ui/PropertyWatch.h"

#ifdef LUMIVEX_XCB

#include <QCoreApplication>
#include <utility>

namespace ui {

PropertyWatch::PropertyWatch(QObject* parent, const QWidget& widget, xcb_atom_t atom,
                             std::function<void(xcb_timestamp_t)> changed)
    : QObject(parent)
    , widget_(widget)
    , atom_(atom)
    , changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PropertyWatch::~PropertyWatch() {
    // Null if the application object went first.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool PropertyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent through SendEvent: 0x9c masks to 0x1c,
    // XCB_PROPERTY_NOTIFY.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // Unlike winId(), internalWinId() never creates the window; read per event, it follows a
    // recreated one.
    if (notify->window == widget_.internalWinId() && notify->atom == atom_)
        changed_(notify->time);
    return false;
}

} // namespace ui

#endif
