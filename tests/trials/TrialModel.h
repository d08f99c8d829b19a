#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace model {

/// A second, independent account of the practice run and its trial cycle, written from the rules
/// alone and sharing no code with the core, so that the two can be run side by side. It models
/// the whole loop the user sees: the record, the texts of the main window, the two timers with
/// their enabled-timer rules on a millisecond clock, and the main window giving way to the
/// results window at the end of a test.
class TrialModel {
public:
    enum Mode : std::int32_t { Training = 0, Test30 = 1, Test100 = 2 };
    enum class Card { Covered, White, Black };

    /// The practice record, field for field.
    struct Record {
        std::int32_t Mode = 0;
        std::int32_t RightCount = 0;
        std::int32_t WrongCount = 0;
        std::int32_t CardCount = 0;
        std::int32_t PercentX100 = 0;
        std::int32_t StreakLength = 0;
        std::int32_t StreakOfRights = 0;
        std::int32_t CardIsBlack = 0;
        std::int32_t ChoseWhite = 0;
        std::int32_t LastCorrect = 0;
        std::int32_t InputLocked = 0;
    };

    /// What the main window shows of the run.
    struct Display {
        std::string total, right, wrong, percent, streak, caption;
        bool streakVisible = false;
        std::int32_t checkedMode = Test30;
        Card card = Card::Covered;
        int frameLeft = 200;
        int frameWidth = 1;
        int focusWhiteCount = 0;
        int endOfTestCount = 0;
        /// False from the end of a test until the results window starts a new run.
        bool mainWindowShown = true;
    };

    /// A timer as the rules describe it: on or off, and when its running period ends.
    struct Timer {
        long interval;
        bool on = false;
        long due = 0;
    };

    /// The program just started: the window built from its design, its hide timer running since
    /// time 0, then the start of the run. `coin` gives each drawn card: 0 white, 1 black.
    explicit TrialModel(std::function<std::int32_t()> coin);

    /// A choice of a side, by any of the ways the main window offers.
    void Choose(bool white);
    /// A mode item of the menu.
    void SelectMode(std::int32_t mode);
    /// "Начать сначала", "0" or the results window's "Начать заново".
    void Restart();
    /// "Начать заново" of the results window: the main window comes back, then a restart.
    void StartAgainFromResults();
    /// "Задержка после выбора".
    void ToggleDelay();
    /// Lets `ms` milliseconds pass, ticking the timers whose periods run out on the way.
    void Elapse(long ms);
    /// One tick of the reveal timer delivered by hand, as a test steps time: nothing while it is
    /// off. No time passes and the other timer keeps its period.
    void FireReveal();
    /// One tick of the hide timer delivered by hand; see FireReveal.
    void FireHide();

    const Record& record() const { return record_; }
    const Display& display() const { return display_; }
    bool delayAfterChoice() const { return delay_; }
    const Timer& revealTimer() const { return reveal_; }
    const Timer& hideTimer() const { return hide_; }
    long now() const { return now_; }
    /// Cards drawn so far.
    long draws() const { return draws_; }
    /// Milliseconds until the timer ticks, or -1 while it is off.
    long untilTick(const Timer& timer) const { return timer.on ? timer.due - now_ : -1; }

private:
    std::int32_t testLength() const;
    std::string totalText() const;
    std::string percentText() const;
    std::string streakText() const;
    std::string captionOf(std::int32_t mode) const;

    void enable(Timer& timer);
    void RevealTick();
    void HideTick();

    std::function<std::int32_t()> coin_;
    Record record_;
    Display display_;
    bool delay_ = true;
    Timer reveal_{1};
    Timer hide_{500};
    long now_ = 0;
    long draws_ = 0;
};

} // namespace model
