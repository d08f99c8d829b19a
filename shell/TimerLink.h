#pragma once

#include "trials/TrialTimer.h"
#include "ui/Timer.h"

namespace shell {

/// Binds a trial timer of the core to a timer of a window.
class TimerLink final : public trials::TrialTimer {
public:
    explicit TimerLink(ui::Timer& timer)
        : timer_(timer) {}
    void Enable() override { timer_.setEnabled(true); }
    void Disable() override { timer_.setEnabled(false); }
    bool IsEnabled() const override { return timer_.isEnabled(); }

private:
    ui::Timer& timer_;
};

} // namespace shell
