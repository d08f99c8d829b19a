#include "ui/FocusOffer.h"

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

// A click gives the window the front, and the window manager offers it the keyboard with the
// click's time; that offer is the user's doing and is left alone.
constexpr xcb_timestamp_t ClickSlack = 1000;

class FocusOfferFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    FocusOfferFilter(QWidget& window, std::function<void()> handOn, xcb_atom_t protocols,
                     xcb_atom_t takeFocus)
        : QObject(&window)
        , window_(window)
        , handOn_(std::move(handOn))
        , protocols_(protocols)
        , takeFocus_(takeFocus) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FocusOfferFilter() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const WId id = window_.internalWinId();
        if (!id)
            return false;
        switch (event->response_type & 0x7f) {
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            if (press->event == id) {
                lastPress_ = press->time;
                pressed_ = true;
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (client->window != id || client->format != 32 || client->type != protocols_ ||
                client->data.data32[0] != takeFocus_)
                break;
            const xcb_timestamp_t time = client->data.data32[1];
            if (pressed_ && time != XCB_CURRENT_TIME && time - lastPress_ <= ClickSlack)
                break;
            // Once Qt has taken the offer's time, so that the request that hands the keyboard
            // on is no older than the window manager's own last focus change.
            QTimer::singleShot(0, this, [this] {
                if (window_.isVisible())
                    handOn_();
            });
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> handOn_;
    xcb_atom_t protocols_;
    xcb_atom_t takeFocus_;
    xcb_timestamp_t lastPress_ = 0;
    bool pressed_ = false;
};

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
        if (window_.isVisible())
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

void onFocusOffered(QWidget& window, std::function<void()> handOn) {
    xcb_connection_t* connection = xcbConnection();
    if (!connection)
        return;
    new FocusOfferFilter(window, std::move(handOn), internAtom(connection, "WM_PROTOCOLS"),
                         internAtom(connection, "WM_TAKE_FOCUS"));
}

#else

void activateNow(QWidget& window) {
    window.activateWindow();
}

void onFocusOffered(QWidget&, std::function<void()>) {}

#endif

} // namespace ui
