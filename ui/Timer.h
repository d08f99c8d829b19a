#pragma once

#include <QObject>
#include <QTimer>

namespace ui {

/// A timer that is switched on and off rather than started: enabling an enabled timer keeps its
/// running period, and changing the interval of an enabled timer starts a fresh period.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* parent, const QString& name, int intervalMs, bool enabled);

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setInterval(int ms);
    int interval() const { return interval_; }
    /// Milliseconds left in the running period; -1 when not running.
    int remainingTime() const { return timer_.remainingTime(); }

    /// Stops real ticking: the timer keeps its enabled state but ticks only through fire().
    /// Tests use it to step time by hand.
    void setManual(bool manual);
    /// Delivers one tick now if enabled, as if the period had run out, and starts the next one.
    void fire();

signals:
    void ticked();

private:
    void onTimeout();
    void sync();

    QTimer timer_;
    int interval_;
    bool enabled_;
    bool manual_ = false;
};

} // namespace ui
