/*
 * Scores a guess against a card that is drawn only once the guess is fixed. RecordChoice stores
 * the side and starts the reveal timer, whose tick draws, scores and starts the hide timer; that
 * tick covers the card and, at a test's length, reports the end. All steps share state_, where
 * InputLocked gates new choices and CardCount decides when a test is over. StartPractice must come
 * first, since it seeds the draws and sets the mode.
 */
#include "trials/Practice.h"

#include "trials/PracticeTexts.h"

namespace trials {

Practice::Practice(Parts parts)
    : view_(parts.view)
    , revealTimer_(parts.revealTimer)
    , hideTimer_(parts.hideTimer)
    , random_(parts.random)
    , timeOfDay_(std::move(parts.timeOfDay)) {}

void Practice::ZeroCounters() {
    state_.RightCount = 0;
    state_.WrongCount = 0;
    state_.CardCount = 0;
    state_.InputLocked = 0;
    state_.StreakLength = 0;
    state_.StreakOfRights = 0;
}

void Practice::StartPractice() {
    random_.SeedFromClock();
    ZeroCounters();
    // One hide tick follows start-up: it covers the card, sets the frame width to 1 and disables
    // the timer.
    hideTimer_.Enable();
    // The menu and the mode caption already show Test30 from the window's design.
    state_.Mode = Test30;
    view_.SetTotalText(FormatTotal(Test30, 0).view());
    view_.SetWrongCountText("0");
    view_.SetRightCountText("0");
    view_.ShowStartTime(timeOfDay_ ? timeOfDay_() : std::string());
}

void Practice::Restart() {
    ZeroCounters();
    view_.SetTotalText("0");
    view_.SetRightCountText("0");
    view_.SetWrongCountText("0");
    view_.ShowStreak(false);
    view_.SetPercentText(InitialPercentText);
    view_.FocusWhiteButton();
}

void Practice::SelectMode(Mode mode) {
    const ModeRow* row = FindMode(mode);
    // With 30 cards played Test30 is refused, so a switch never shows zero or fewer cards left;
    // Training has no such limit.
    if (!row || (row->IsTest() && state_.CardCount >= row->length))
        return;
    state_.Mode = mode;
    view_.CheckModeItem(mode);
    view_.SetTotalText(FormatTotal(mode, state_.CardCount).view());
    view_.SetModeCaption(row->caption);
}

void Practice::RecordChoice(bool white) {
    if (state_.IsInputLocked())
        return;
    state_.ChoseWhite = white ? 1 : 0;
    // Input locks only at the reveal, so a second pick before the tick replaces the first without
    // prolonging the wait.
    revealTimer_.Enable();
    view_.MoveSelectionFrame(white ? WhiteFrameLeft : BlackFrameLeft);
}

void Practice::RevealCard() {
    view_.SetFrameWidth(2);
    if (delayAfterChoice_)
        state_.InputLocked = 1;
    // CardCount still counts the cards before this one: the last card of a test always locks.
    const std::int32_t length = TestLength(state_.CurrentMode());
    // In Test30 the 30th card finds CardCount at 29, and 29 > 28 locks; the 29th finds 28 and does
    // not.
    if (length != 0 && state_.CardCount > length - 2)
        state_.InputLocked = 1;

    state_.CardIsBlack = random_.Draw(2) == 0 ? 0 : 1;
    if (state_.CardIsBlack == 0) {
        view_.SetCardColour(CardColour::White);
        state_.LastCorrect = state_.ChoseWhite == 1 ? 1 : 0;
    } else {
        view_.SetCardColour(CardColour::Black);
        state_.LastCorrect = state_.ChoseWhite == 0 ? 1 : 0;
    }

    if (state_.IsLastCorrect()) {
        ++state_.RightCount;
        if (state_.IsStreakOfRights()) {
            ++state_.StreakLength;
        } else {
            state_.StreakLength = 1;
            state_.StreakOfRights = 1;
        }
    } else {
        ++state_.WrongCount;
        if (state_.IsStreakOfRights()) {
            state_.StreakLength = 1;
            state_.StreakOfRights = 0;
        } else {
            // A first wrong guess after ZeroCounters also lands here, taking the length from 0 to
            // 1.
            ++state_.StreakLength;
        }
    }
    ++state_.CardCount;

    ShowCounts();
    revealTimer_.Disable();
    hideTimer_.Enable();
}

void Practice::ShowCounts() {
    view_.SetWrongCountText(FormatCount(state_.WrongCount).view());
    view_.SetRightCountText(FormatCount(state_.RightCount).view());
    view_.SetTotalText(FormatTotal(state_.CurrentMode(), state_.CardCount).view());
    // CardCount must already include this card: 2 right of 3 gives 6666, cut rather than rounded.
    state_.PercentX100 = PercentX100Of(state_.RightCount, state_.CardCount);
    view_.SetPercentText(FormatPercent(state_.PercentX100).view());
    view_.SetStreakText(FormatStreak(state_.StreakOfRights, state_.StreakLength).view());
    view_.ShowStreak(state_.StreakLength >= 3);
}

void Practice::HideCard() {
    view_.SetCardColour(CardColour::Covered);
    view_.SetFrameWidth(1);
    hideTimer_.Disable();
    const std::int32_t length = TestLength(state_.CurrentMode());
    if (length != 0 && state_.CardCount >= length)
        view_.EndOfTest();
    // Unlocking comes last, so choices made while EndOfTest runs are ignored unless a restart has
    // cleared the lock.
    state_.InputLocked = 0;
}

} // namespace trials
