#include "ui/ActivateNow.h"

#include "ui/PropertyWatch.h"

#include <QApplication>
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

// How long a window manager may take to hand the keyboard on by itself (xfwm4 gives that of a
// closed dialog to the window it is transient for); asking while it does so confuses it into
// giving the keyboard to no window at all.
constexpr int HandOverTime = 250;

// Asks for the activation of a window once Qt knows the X server's time of now: Qt dates its
// request with the time of the last event it saw, and a window manager that has moved the
// keyboard since (xfwm4, onto a window of its own when a dialog closes) takes a request dated
// before that for stale, as the X server does, and leaves the keyboard where it is.
class FreshActivation final : public QObject {
public:
    FreshActivation(QWidget& window, xcb_connection_t* connection, xcb_atom_t stamp,
                    xcb_atom_t activeWindow)
        : QObject(&window)
        , window_(window)
        , connection_(connection)
        , activeWindow_(activeWindow) {
        // A change of a property of the window's own is dated by the server; Qt takes that date
        // from the notice of it.
        new PropertyWatch(this, window, stamp, [this](xcb_timestamp_t time) {
            now_ = time;
            QTimer::singleShot(HandOverTime, this, &FreshActivation::activate);
        });
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window.winId(), stamp,
                            XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(connection);
        // Should the notice never come, the request still goes.
        QTimer::singleShot(4 * HandOverTime, this, &FreshActivation::activate);
    }

private:
    void activate() {
        if (done_)
            return;
        done_ = true;
        // Unless the window manager has handed the keyboard on by itself meanwhile, to this
        // window or to one the user has opened since.
        if (window_.isVisible() && !QApplication::activeWindow()) {
            // xfwm4 can be left holding the window for active while the keyboard is on a window
            // of its own; it then takes a request for a no-op. The keyboard is put where the
            // window manager itself says it is.
            if (now_ != XCB_CURRENT_TIME && activeByWindowManager())
                xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_.winId(), now_);
            else
                window_.activateWindow();
            xcb_flush(connection_);
        }
        deleteLater();
    }

    bool activeByWindowManager() const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, root, activeWindow_, XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        bool active = false;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply)) ==
                     window_.internalWinId();
        std::free(reply);
        return active;
    }

    QWidget& window_;
    xcb_connection_t* connection_;
    xcb_atom_t activeWindow_;
    xcb_timestamp_t now_ = XCB_CURRENT_TIME;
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
    static const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    new FreshActivation(window, connection, stamp, activeWindow);
}

#else

void activateNow(QWidget& window) {
    window.activateWindow();
}

#endif

} // namespace ui
