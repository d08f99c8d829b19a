#pragma once
// What the harnesses that run the real windows share: a clock, a wait for the X server and the
// watch for a paint pass.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <utility>

#ifdef LUMIVEX_BENCH_XCB
#include <xcb/xcb.h>
#endif

namespace bench {

/// The harness's clock; started where its measurements begin.
inline QElapsedTimer& clock() {
    static QElapsedTimer timer;
    return timer;
}

inline double nowMs() {
    return static_cast<double>(clock().nsecsElapsed()) / 1e6;
}

/// Waits until the X server has handled every request sent so far, the painted image included.
inline void syncWindowSystem() {
#ifdef LUMIVEX_BENCH_XCB
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
#endif
}

/// The application of a harness that times paints: after each outermost event delivery that
/// painted a widget it watches, it has the X server take the painting and calls back with the
/// time. A pass counts only once it has returned, so that the whole of the drawing is in.
class PaintWatch : public QApplication {
public:
    using QApplication::QApplication;

    /// `watched` tells which widgets' paints count (and may note what they drew); `painted` is
    /// called with the time at the end of each pass that painted one of them.
    void watch(std::function<bool(QWidget*)> watched, std::function<void(double)> painted) {
        watched_ = std::move(watched);
        painted_ = std::move(painted);
    }

    /// No paint counts any more; may be called from the `painted` callback.
    void stop() {
        watched_ = nullptr;
        passPainted_ = false;
    }

    bool notify(QObject* receiver, QEvent* event) override {
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        if (watched_ && event->type() == QEvent::Paint && receiver->isWidgetType() &&
            watched_(static_cast<QWidget*>(receiver)))
            passPainted_ = true;
        if (depth_ == 0 && passPainted_) {
            passPainted_ = false;
            syncWindowSystem();
            const double at = nowMs();
            if (painted_)
                painted_(at);
        }
        return result;
    }

private:
    std::function<bool(QWidget*)> watched_;
    std::function<void(double)> painted_;
    int depth_ = 0;
    bool passPainted_ = false;
};

} // namespace bench
