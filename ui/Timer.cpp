#include "ui/Timer.h"

namespace ui {

Timer::Timer(QObject* parent, const QString& name, int intervalMs, bool enabled)
    : QObject(parent)
    , interval_(intervalMs)
    , enabled_(enabled) {
    setObjectName(name);
    // Coarse timers may fire early; the 1 ms and 500 ms periods must hold.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &Timer::onTimeout);
    sync();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    sync();
}

void Timer::setInterval(int ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    timer_.setInterval(ms); // restarts a running QTimer, which is the rule here too
}

void Timer::setManual(bool manual) {
    manual_ = manual;
    sync();
}

void Timer::fire() {
    if (!enabled_)
        return;
    if (!manual_)
        timer_.start();
    emit ticked();
}

void Timer::onTimeout() {
    if (enabled_)
        emit ticked();
}

void Timer::sync() {
    if (enabled_ && !manual_)
        timer_.start();
    else
        timer_.stop();
}

} // namespace ui
