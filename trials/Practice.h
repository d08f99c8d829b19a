#pragma once

#include "trials/PracticeState.h"
#include "trials/PracticeView.h"
#include "trials/Random.h"
#include "trials/TrialTimer.h"

#include <functional>
#include <string>

namespace trials {

/// The practice run and its trial cycle: choose a side, reveal the card drawn after the choice,
/// cover it again. The owner ticks `RevealCard` from the reveal timer and `HideCard` from the
/// hide timer; the cycle enables and disables both through TrialTimer.
class Practice {
public:
    struct Parts {
        PracticeView& view;
        TrialTimer& revealTimer;
        TrialTimer& hideTimer;
        RandomSource& random;
        /// The time of day in the system's long time format.
        std::function<std::string()> timeOfDay;
    };

    explicit Practice(Parts parts);

    const PracticeState& State() const { return state_; }

    /// Whether input stays locked while a card is open; on at start.
    bool DelayAfterChoice() const { return delayAfterChoice_; }
    void SetDelayAfterChoice(bool on) { delayAfterChoice_ = on; }

    /// Seeds the generator and sets up a fresh run in Test30. Runs once, before the first show.
    void StartPractice();
    /// Zeroes the counters; keeps the mode, the card, the timers and the start time.
    void Restart();
    /// Switches mode without touching the counters. A test mode is refused once its length is
    /// reached, and a value that names no mode always; a refused switch changes nothing at all.
    ///
    ///     practice.SelectMode(trials::Test100); // "45   (осталось 55)" after 45 cards
    void SelectMode(Mode mode);

    /// The user picks a side. Ignored while input is locked.
    void RecordChoice(bool white);
    /// Reveal timer tick: draws the card, scores the guess and updates every text.
    void RevealCard();
    /// Hide timer tick: covers the card, ends a finished test and unlocks input.
    void HideCard();

private:
    void ZeroCounters();
    void ShowCounts();

    PracticeView& view_;
    TrialTimer& revealTimer_;
    TrialTimer& hideTimer_;
    RandomSource& random_;
    std::function<std::string()> timeOfDay_;
    PracticeState state_;
    bool delayAfterChoice_ = true;
};

} // namespace trials
