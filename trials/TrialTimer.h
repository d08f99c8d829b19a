#pragma once

namespace trials {

/// A timer as the trial cycle needs it. Enabling an enabled timer keeps its running period;
/// enabling a disabled one starts a fresh period; a disabled timer never ticks.
class TrialTimer {
public:
    virtual ~TrialTimer() = default;

    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool IsEnabled() const = 0;
};

} // namespace trials
