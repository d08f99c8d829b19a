#include "ui/ActivateNow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#ifdef LUMIVEX_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace ui {

#ifdef LUMIVEX_XCB

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks for the activation of a window once Qt knows the X server's time of now: Qt dates its
// request with the time of the last event it saw, and a window manager that has moved the
// keyboard since (xfwm4, onto a window of its own when a dialog closes) takes a request dated
// before that for stale, as the X server does, and leaves the keyboard where it is.
class FreshActivation final : public QObject, public QAbstractNativeEventFilter {
public:
    FreshActivation(QWidget& window, xcb_connection_t* connection, xcb_atom_t stamp)
        : QObject(&window)
        , window_(window)
        , stamp_(stamp) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // A change of a property of the window's own is dated by the server; Qt takes that date
        // from the notice of it.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window.winId(), stamp,
                            XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(connection);
        // Should the notice never come, the request still goes.
        QTimer::singleShot(500, this, &FreshActivation::activate);
    }
    ~FreshActivation() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == window_.internalWinId() && notify->atom == stamp_)
                QTimer::singleShot(0, this, &FreshActivation::activate);
        }
        return false;
    }

private:
    void activate() {
        if (done_)
            return;
        done_ = true;
        // The window manager may have handed it the keyboard by itself meanwhile.
        if (window_.isVisible() && !window_.isActiveWindow())
            window_.activateWindow();
        deleteLater();
    }

    QWidget& window_;
    xcb_atom_t stamp_;
    bool done_ = false;
};

xcb_connection_t* xcbConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void activateNow(QWidget& window) {
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !window.internalWinId()) {
        window.activateWindow();
        return;
    }
    static const xcb_atom_t stamp = internAtom(connection, "_LUMIVEX_ACTIVATION_TIME");
    new FreshActivation(window, connection, stamp);
}

#else

void activateNow(QWidget& window) {
    window.activateWindow();
}

#endif

} // namespace ui
