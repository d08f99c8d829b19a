#pragma once
// What the harnesses that run the real windows share: a clock and a wait for the X server.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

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

} // namespace bench
