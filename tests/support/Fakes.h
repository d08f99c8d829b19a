#pragma once

#include "trials/Practice.h"
#include "trials/PracticeView.h"
#include "trials/Random.h"
#include "trials/TrialTimer.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fakes {

/// Keeps what the window would show, and counts the one-off signals.
struct RecordingView final : trials::PracticeView {
    std::string total = "?", wrong = "?", right = "?", percent = "?", streak = "?";
    std::string modeCaption = "?", startTime = "?";
    bool streakVisible = false;
    std::int32_t checkedMode = -1;
    trials::CardColour card = trials::CardColour::Covered;
    int frameLeft = trials::WhiteFrameLeft;
    int frameWidth = 1;
    int focusCount = 0;
    int endOfTestCount = 0;
    int frameMoves = 0;

    void SetTotalText(std::string_view t) override { total = t; }
    void SetWrongCountText(std::string_view t) override { wrong = t; }
    void SetRightCountText(std::string_view t) override { right = t; }
    void SetPercentText(std::string_view t) override { percent = t; }
    void SetStreakText(std::string_view t) override { streak = t; }
    void ShowStreak(bool v) override { streakVisible = v; }
    void SetModeCaption(std::string_view t) override { modeCaption = t; }
    void CheckModeItem(trials::Mode m) override { checkedMode = m; }
    void SetCardColour(trials::CardColour c) override { card = c; }
    void MoveSelectionFrame(int left) override {
        frameLeft = left;
        ++frameMoves;
    }
    void SetFrameWidth(int w) override { frameWidth = w; }
    void FocusWhiteButton() override { ++focusCount; }
    void EndOfTest() override { ++endOfTestCount; }
    void ShowStartTime(std::string_view t) override { startTime = t; }
};

/// Simulated milliseconds shared by the fake timers.
class VirtualClock;

/// A timer on the virtual clock that follows the enabled-timer rules.
class FakeTimer final : public trials::TrialTimer {
public:
    FakeTimer(VirtualClock& clock, long interval)
        : clock_(clock)
        , interval_(interval) {}

    void Enable() override;
    void Disable() override { enabled_ = false; }
    bool IsEnabled() const override { return enabled_; }

    std::function<void()> onTick;
    long due() const { return due_; }

private:
    friend class VirtualClock;
    VirtualClock& clock_;
    long interval_;
    long due_ = 0;
    bool enabled_ = false;
};

class VirtualClock {
public:
    long now() const { return now_; }
    void add(FakeTimer& t) { timers_.push_back(&t); }

    /// Runs time forward by `ms`, ticking every timer whose period runs out on the way, in order.
    void Advance(long ms) {
        const long target = now_ + ms;
        for (;;) {
            FakeTimer* next = nullptr;
            for (FakeTimer* t : timers_) {
                if (t->enabled_ && t->due_ <= target && (!next || t->due_ < next->due_))
                    next = t;
            }
            if (!next)
                break;
            now_ = next->due_;
            next->due_ = now_ + next->interval_; // periodic, unless the tick switches it off
            if (next->onTick)
                next->onTick();
        }
        now_ = target;
    }

private:
    long now_ = 0;
    std::vector<FakeTimer*> timers_;
};

inline void FakeTimer::Enable() {
    if (enabled_)
        return;
    enabled_ = true;
    due_ = clock_.now() + interval_;
}

/// Hands out scripted draws (0 when the script runs dry) and records seeding.
struct ScriptedRandom final : trials::RandomSource {
    std::deque<std::int32_t> script;
    int seeds = 0;
    std::vector<std::int32_t> ranges;

    void SeedFromClock() override { ++seeds; }
    std::int32_t Draw(std::int32_t n) override {
        ranges.push_back(n);
        if (script.empty())
            return 0;
        const std::int32_t v = script.front();
        script.pop_front();
        return v;
    }
};

/// The core wired to the fakes as the main window wires it to its controls: the reveal timer's
/// tick reveals, the hide timer's covers, and the hide timer runs from the window's creation.
/// The run has started.
struct CoreRig {
    explicit CoreRig(trials::RandomSource& random, RecordingView initial = {})
        : view(std::move(initial))
        , practice({view, reveal, hide, random, [] {
                        return std::string(StartTime);
                    }}) {
        clock.add(reveal);
        clock.add(hide);
        reveal.onTick = [this] {
            practice.RevealCard();
        };
        hide.onTick = [this] {
            practice.HideCard();
            if (afterCover)
                afterCover();
        };
        hide.Enable();
        practice.StartPractice();
    }

    /// One whole trial: the choice, the reveal a moment later and the cover after half a second.
    void Trial(bool white) {
        practice.RecordChoice(white);
        clock.Advance(1);
        clock.Advance(500);
    }

    static constexpr const char* StartTime = "12:34:56";

    VirtualClock clock;
    FakeTimer reveal{clock, 1};
    FakeTimer hide{clock, 500};
    RecordingView view;
    trials::Practice practice;
    /// Runs after every cover.
    std::function<void()> afterCover;
};

} // namespace fakes
