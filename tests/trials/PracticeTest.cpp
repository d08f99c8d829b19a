/*
 * Drives the practice core through a rig of fakes: a scripted generator supplies the cards, a
 * virtual clock fires the reveal and cover timers, and a recording view keeps what the core
 * displays. A typical test queues a card, records a choice, advances 1 ms to the reveal and up to
 * 500 ms more to the cover, then compares the state with the view. The card has to be queued
 * before the reveal, because the draw happens there and not at the choice. Parameterised suites
 * cover streaks and mode switches, and the last tests check the seeded generator by itself,
 * without the rig.
 */
#include "trials/Practice.h"

#include "tests/support/CaseNames.h"
#include "tests/support/Fakes.h"
#include "trials/PracticeTexts.h"

#include <gtest/gtest.h>

using namespace trials;
using fakes::FakeTimer;

namespace {

// These are the values the core gets from a draw of two: 0 opens a white card, 1 a black one.
constexpr std::int32_t WhiteCard = 0;
constexpr std::int32_t BlackCard = 1;

// Each test gets a fresh rig whose practice has already been started, so the start-up cover is
// pending at time 0 and falls due at 500 ms.
class PracticeTest : public ::testing::Test {
protected:
    /// One whole trial with a card of the given colour.
    void Trial(bool white, std::int32_t card) {
        // Queued first, since the rig's trial runs through the reveal, which takes the card from
        // the script.
        random.script.push_back(card);
        rig.Trial(white);
    }
    // Both helpers choose white and differ only in the card, so the frame stays on the white side
    // whichever result a test asks for.
    void RightGuess() { Trial(true, WhiteCard); }
    void WrongGuess() { Trial(true, BlackCard); }

    const PracticeState& state() const { return practice.State(); }

    // Declared before the rig, which is built from a reference to it. The references below bind to
    // parts of the rig and so must follow it; members are initialised in the order of declaration.
    fakes::ScriptedRandom random;
    fakes::CoreRig rig{random};
    fakes::VirtualClock& clock = rig.clock;
    FakeTimer& reveal = rig.reveal;
    FakeTimer& hide = rig.hide;
    fakes::RecordingView& view = rig.view;
    Practice& practice = rig.practice;
};

TEST_F(PracticeTest, StartPracticeSetsUpAFreshTest30Run) {
    EXPECT_EQ(random.seeds, 1);
    EXPECT_EQ(state().Mode, Test30);
    EXPECT_EQ(view.total, "0   (осталось 30)");
    EXPECT_EQ(view.wrong, "0");
    EXPECT_EQ(view.right, "0");
    EXPECT_EQ(view.startTime, fakes::CoreRig::StartTime);
    // The design already shows Test30; start-up does not set the caption or the marks.
    EXPECT_EQ(view.modeCaption, "?");
    EXPECT_EQ(view.checkedMode, -1);
    // The cover timer runs from the start although no card is open. Tests that measure a full open
    // period let this first tick pass before they choose.
    EXPECT_TRUE(hide.IsEnabled());
    EXPECT_FALSE(reveal.IsEnabled());
    EXPECT_TRUE(practice.DelayAfterChoice());
}

// With no cards counted the cover must not be taken for the end of a test, and the timer stops
// itself after the one tick.
TEST_F(PracticeTest, FirstHideTickCoversTheCoveredCardAndChangesNothing) {
    clock.Advance(500);
    EXPECT_EQ(view.card, CardColour::Covered);
    EXPECT_EQ(view.frameWidth, 1);
    EXPECT_EQ(view.endOfTestCount, 0);
    EXPECT_FALSE(hide.IsEnabled());
    EXPECT_EQ(state().CardCount, 0);
}

TEST_F(PracticeTest, ChoiceArmsTheRevealAndMovesTheFrame) {
    practice.RecordChoice(false);
    EXPECT_TRUE(reveal.IsEnabled());
    EXPECT_EQ(view.frameLeft, BlackFrameLeft);
    EXPECT_EQ(state().ChoseWhite, 0);
    EXPECT_EQ(state().CardCount, 0);
    EXPECT_TRUE(random.ranges.empty()) << "the card is drawn only at the reveal";
}

// On the clock: the start-up cover comes at 500, the reveal at 501 and the cover of this card at
// 1001.
TEST_F(PracticeTest, RevealDrawsOneOfTwoAndOpensTheCardWithAWideFrame) {
    clock.Advance(500); // past the start-up cover, so the next period starts at the reveal
    random.script.push_back(BlackCard);
    practice.RecordChoice(false);
    clock.Advance(1);
    // Exactly one draw, with a range of two, was made for the card.
    EXPECT_EQ(random.ranges, std::vector<std::int32_t>{2});
    EXPECT_EQ(view.card, CardColour::Black);
    EXPECT_EQ(view.frameWidth, 2);
    EXPECT_EQ(state().InputLocked, 1);
    EXPECT_EQ(state().LastCorrect, 1);
    EXPECT_EQ(view.right, "1");
    EXPECT_EQ(view.wrong, "0");
    EXPECT_EQ(view.total, "1   (осталось 29)");
    EXPECT_EQ(view.percent, "[ 100.00% ]");
    EXPECT_FALSE(reveal.IsEnabled());
    EXPECT_TRUE(hide.IsEnabled());

    // Time 1000, the last millisecond before the cover is due; the next step reaches 1001, which
    // also lifts the input lock.
    clock.Advance(499);
    EXPECT_EQ(view.card, CardColour::Black) << "the card stays open for half a second";
    clock.Advance(1);
    EXPECT_EQ(view.card, CardColour::Covered);
    EXPECT_EQ(view.frameWidth, 1);
    EXPECT_EQ(state().InputLocked, 0);
}

// One card is queued and it is white. The first choice would have been right, so a wrong count of
// 1 shows that the second replaced it. The second advance would expose a reveal left over from the
// first choice as an extra card.
TEST_F(PracticeTest, TheLaterOfTwoChoicesBeforeTheRevealCounts) {
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    practice.RecordChoice(false);
    EXPECT_EQ(view.frameLeft, BlackFrameLeft);
    clock.Advance(1);
    clock.Advance(1);
    EXPECT_EQ(state().CardCount, 1);
    EXPECT_EQ(state().WrongCount, 1);
}

TEST_F(PracticeTest, ChoiceWhileLockedChangesNothingNotEvenTheFrame) {
    Trial(true, WhiteCard);
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    clock.Advance(1);
    ASSERT_EQ(state().InputLocked, 1);
    // The number of moves is compared as well as the position, so a refused choice that merely set
    // the frame again to the same place would also be noticed.
    const int moves = view.frameMoves;
    practice.RecordChoice(false);
    EXPECT_EQ(view.frameMoves, moves);
    EXPECT_EQ(view.frameLeft, WhiteFrameLeft);
    EXPECT_EQ(state().ChoseWhite, 1);
    EXPECT_FALSE(reveal.IsEnabled());
    // Passes the cover and leaves time for any reveal the refused choice might have armed; the
    // count stays at the two accepted cards.
    clock.Advance(500);
    EXPECT_EQ(state().CardCount, 2);
}

// The sign of the text tells rights from wrongs and the number is the length of the run. The text
// is kept up to date even while hidden; it shows from a run of three.
struct StreakCase {
    const char* name;
    std::vector<bool> guesses; // true: right
    const char* text;
    bool visible;
    friend void PrintTo(const StreakCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture already derives from the test base class, so the parameter comes from the interface
// alone; TestWithParam would bring in that base a second time.
class StreakTest : public PracticeTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakTest, CountsTheCurrentRunOfLikeResults) {
    for (bool right : GetParam().guesses)
        right ? RightGuess() : WrongGuess();
    EXPECT_EQ(view.streak, GetParam().text);
    EXPECT_EQ(view.streakVisible, GetParam().visible);
}

// LongRun goes from -1 through +1 to +5: a change of result restarts the count at one, and the
// opening wrong guess is not part of the later run.
INSTANTIATE_TEST_SUITE_P(
    Runs, StreakTest,
    ::testing::Values(StreakCase{"FirstWrongStartsAWrongRunOfOne", {false}, "-1", false},
                      StreakCase{"FirstRightStartsARightRunOfOne", {true}, "+1", false},
                      StreakCase{"TwoRightsStayHidden", {true, true}, "+2", false},
                      StreakCase{"ThreeRightsShow", {true, true, true}, "+3", true},
                      StreakCase{"ThreeWrongsShow", {false, false, false}, "-3", true},
                      StreakCase{"AWrongBreaksARightRun", {true, true, true, false}, "-1", false},
                      StreakCase{"ARightBreaksAWrongRun", {false, false, false, true}, "+1", false},
                      StreakCase{"LongRun", {false, true, true, true, true, true}, "+5", true}),
    CaseName{});

// The mixed pattern gives 14 rights and 15 wrongs over the first 29 cards, and the last card is
// right, so both counters contribute 15 to the final sum of 30.
TEST_F(PracticeTest, AWholeTest30CountsExactlyThirtyCardsAndEndsOnce) {
    for (int i = 0; i < 29; ++i)
        Trial(i % 2 == 0, i % 3 == 0 ? WhiteCard : BlackCard);
    EXPECT_EQ(view.total, "29   (осталось 1)");
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    clock.Advance(1);
    EXPECT_EQ(view.total, "30   (осталось 0)");
    EXPECT_EQ(state().InputLocked, 1);
    EXPECT_EQ(view.endOfTestCount, 0);
    // More choices while the last card is open are refused.
    practice.RecordChoice(false);
    clock.Advance(499);
    // The end is announced when the last card is covered, not when it is revealed, so the player
    // sees that card for its full half second.
    EXPECT_EQ(view.endOfTestCount, 0);
    clock.Advance(1);
    EXPECT_EQ(view.endOfTestCount, 1);
    EXPECT_EQ(state().CardCount, 30);
    EXPECT_EQ(state().RightCount + state().WrongCount, 30);
    EXPECT_EQ(state().InputLocked, 0);
    clock.Advance(10000);
    EXPECT_EQ(view.endOfTestCount, 1);
}

// Without the delay a reveal leaves input open, but the last card must still lock it, or a quick
// choice before the cover would add a card beyond the hundred.
TEST_F(PracticeTest, TheLastCardLocksEvenWithoutTheDelay) {
    practice.SetDelayAfterChoice(false);
    practice.SelectMode(Test100);
    // The loop takes 99 ms, less than the 500 ms cover period, so the cards follow one another
    // with no cover between them.
    for (int i = 0; i < 99; ++i) {
        random.script.push_back(WhiteCard);
        practice.RecordChoice(true);
        clock.Advance(1);
        EXPECT_EQ(state().InputLocked, 0) << "card " << i + 1;
    }
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    clock.Advance(1);
    EXPECT_EQ(state().CardCount, 100);
    EXPECT_EQ(state().InputLocked, 1);
    for (int i = 0; i < 5; ++i)
        practice.RecordChoice(true);
    clock.Advance(1000);
    EXPECT_EQ(state().CardCount, 100);
    EXPECT_EQ(view.endOfTestCount, 1);
    EXPECT_EQ(view.percent, "[ 100.00% ]");
}

// A reveal does not restart a cover timer that is already running. The second card, opened at 801,
// is therefore covered at 1001, the time set by the first.
TEST_F(PracticeTest, WithoutTheDelayALaterCardIsCoveredWhenTheFirstPeriodEnds) {
    practice.SetDelayAfterChoice(false);
    practice.SelectMode(Training);
    clock.Advance(500); // the start-up cover
    random.script = {WhiteCard, BlackCard};
    practice.RecordChoice(true);
    clock.Advance(1); // first reveal at 501, cover due at 1001
    EXPECT_EQ(state().InputLocked, 0);
    clock.Advance(299);
    practice.RecordChoice(true);
    clock.Advance(1); // second reveal at 801
    EXPECT_EQ(view.card, CardColour::Black);
    EXPECT_EQ(state().CardCount, 2);
    clock.Advance(199);
    EXPECT_EQ(view.card, CardColour::Black);
    clock.Advance(1);
    EXPECT_EQ(view.card, CardColour::Covered) << "covered 200 ms after its own reveal";
    EXPECT_FALSE(hide.IsEnabled());
}

// Restart unlocks input at once but does not stop the cover timer. When that tick arrives it finds
// a count of zero and must only cover the card, without ending a test.
TEST_F(PracticeTest, RestartWhileACardIsOpenLetsThePendingCoverRun) {
    for (int i = 0; i < 5; ++i)
        RightGuess();
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    clock.Advance(1);
    practice.Restart();
    EXPECT_EQ(state().CardCount, 0);
    EXPECT_EQ(state().InputLocked, 0);
    EXPECT_EQ(view.card, CardColour::White) << "restart leaves the card alone";
    clock.Advance(500);
    EXPECT_EQ(view.card, CardColour::Covered);
    EXPECT_EQ(state().InputLocked, 0);
    EXPECT_EQ(view.endOfTestCount, 0);
}

TEST_F(PracticeTest, RestartZeroesTheCountersButKeepsTheFrame) {
    practice.SelectMode(Test100);
    for (int i = 0; i < 4; ++i)
        RightGuess();
    // Kept to show that restart asks the view for the focus exactly once.
    const int focus = view.focusCount;
    practice.Restart();
    EXPECT_EQ(view.total, "0") << "the plain count, even in a test";
    EXPECT_EQ(view.right, "0");
    EXPECT_EQ(view.wrong, "0");
    EXPECT_EQ(view.percent, "[ 0% ]");
    EXPECT_FALSE(view.streakVisible);
    EXPECT_EQ(view.focusCount, focus + 1);
    EXPECT_EQ(state().Mode, Test100);
    EXPECT_EQ(state().StreakLength, 0);
    EXPECT_EQ(state().StreakOfRights, 0);
    EXPECT_EQ(view.startTime, fakes::CoreRig::StartTime);
    EXPECT_EQ(view.checkedMode, Test100);
    RightGuess();
    EXPECT_EQ(view.total, "1   (осталось 99)");
}

// The plain zero stands only until the next reveal, which writes the total anew for the mode: 1
// done, 30 - 1 = 29 left.
TEST_F(PracticeTest, AfterRestartInTest30TheNextRevealShowsTheTestForm) {
    RightGuess();
    practice.Restart();
    EXPECT_EQ(view.total, "0");
    RightGuess();
    EXPECT_EQ(view.total, "1   (осталось 29)");
}

// The cards are played as right guesses in the mode `from` before the switch to `to`. The total is
// compared only for accepted switches, so refused cases leave it empty.
struct ModeCase {
    const char* name;
    Mode from;
    int cards;
    Mode to;
    bool accepted;
    const char* total;
    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

class SelectModeTest : public PracticeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SelectModeTest, SwitchesWithinTheLimitsAndNeverTouchesTheCounters) {
    const ModeCase& c = GetParam();
    practice.SetDelayAfterChoice(false);
    practice.SelectMode(c.from);
    for (int i = 0; i < c.cards; ++i)
        RightGuess();
    // A copy, not a reference: the view goes on changing, and a refused switch is judged by
    // comparing it with this earlier state.
    const fakes::RecordingView before = view;
    practice.SelectMode(c.to);
    EXPECT_EQ(state().CardCount, c.cards);
    EXPECT_EQ(state().RightCount, c.cards);
    EXPECT_EQ(view.percent, before.percent);
    if (c.accepted) {
        EXPECT_EQ(state().Mode, c.to);
        EXPECT_EQ(view.checkedMode, c.to);
        EXPECT_EQ(view.modeCaption, FindMode(c.to)->caption);
        EXPECT_EQ(view.total, c.total);
    } else {
        EXPECT_EQ(state().Mode, c.from);
        EXPECT_EQ(view.checkedMode, before.checkedMode);
        EXPECT_EQ(view.modeCaption, before.modeCaption);
        EXPECT_EQ(view.total, before.total);
    }
}

// A test is accepted only while fewer cards have been played than its length: 29 passes for
// Test30, 30 does not. Training has no length and accepts any count here. The count carries over,
// so 45 cards taken into Test100 leave 55.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectModeTest,
    ::testing::Values(
        ModeCase{"Test30RefusedAfterFortyFiveTrainingCards", Training, 45, Test30, false, ""},
        ModeCase{"Test30RefusedAtExactlyThirty", Training, 30, Test30, false, ""},
        ModeCase{"Test30AcceptedAtTwentyNine", Training, 29, Test30, true, "29   (осталось 1)"},
        ModeCase{"Test100AcceptedFromTrainingAtFortyFive", Training, 45, Test100, true,
                 "45   (осталось 55)"},
        ModeCase{"Test100RefusedAtAHundred", Training, 100, Test100, false, ""},
        ModeCase{"TrainingAcceptedMidTest", Test30, 12, Training, true, "12"},
        ModeCase{"TrainingAcceptedAfterAHundredAndFifty", Training, 150, Training, true, "150"},
        ModeCase{"Test30ToTest30", Test30, 3, Test30, true, "3   (осталось 27)"},
        ModeCase{"AValueThatNamesNoModeRefused", Test30, 3, Mode(3), false, ""},
        ModeCase{"ANegativeValueRefused", Training, 0, Mode(-1), false, ""}),
    CaseName{});

// The count goes from 12 to 42, past the length of the test that was left; the end depends on the
// mode now selected, not on the one the run began in.
TEST_F(PracticeTest, TrainingMidTestNeverEndsAtThirty) {
    for (int i = 0; i < 12; ++i)
        RightGuess();
    practice.SelectMode(Training);
    for (int i = 0; i < 30; ++i)
        WrongGuess();
    EXPECT_EQ(view.total, "42");
    EXPECT_EQ(view.endOfTestCount, 0);
}

TEST_F(PracticeTest, FromTest100ToTest30AtTwentyNineTheNextCardEndsTheTest) {
    practice.SelectMode(Test100);
    for (int i = 0; i < 29; ++i)
        RightGuess();
    practice.SelectMode(Test30);
    EXPECT_EQ(view.total, "29   (осталось 1)");
    // With the delay off, the lock checked below can come only from the card being the last one.
    practice.SetDelayAfterChoice(false);
    random.script.push_back(WhiteCard);
    practice.RecordChoice(true);
    clock.Advance(1);
    EXPECT_EQ(state().InputLocked, 1);
    clock.Advance(500);
    EXPECT_EQ(view.endOfTestCount, 1);
    EXPECT_EQ(state().CardCount, 30);
}

// Each round takes 201 ms, so covers fall among the reveals. The 150 cards pass both test lengths,
// 30 and 100, without a lock or an end.
TEST_F(PracticeTest, TrainingWithoutTheDelayNeverLocks) {
    practice.SelectMode(Training);
    practice.SetDelayAfterChoice(false);
    for (int i = 0; i < 150; ++i) {
        random.script.push_back(i % 2);
        practice.RecordChoice(i % 3 == 0);
        clock.Advance(1);
        EXPECT_EQ(state().InputLocked, 0);
        clock.Advance(200);
    }
    EXPECT_EQ(state().CardCount, 150);
    EXPECT_EQ(view.endOfTestCount, 0);
}

// 250000 rights times 10000 is 2,500,000,000, above the signed 32-bit maximum of 2,147,483,647.
// Divided by 250001 cards it gives 9999.96, which is cut to 9999, so one wrong guess never shows
// as 100.00%.
TEST_F(PracticeTest, ThePercentageStaysExactPastTheThirtyTwoBitProduct) {
    practice.SelectMode(Training);
    practice.SetDelayAfterChoice(false);
    // Every draw is white and every choice white: all right, no scripting needed.
    for (int i = 0; i < 250000; ++i) {
        // Calling the reveal directly leaves the clock where it is, so no timer fires during the
        // loop.
        practice.RecordChoice(true);
        practice.RevealCard();
    }
    practice.RecordChoice(false);
    practice.RevealCard();
    EXPECT_EQ(state().RightCount, 250000);
    EXPECT_EQ(state().PercentX100, 9999);
    EXPECT_EQ(view.percent, "[ 99.99% ]");
    EXPECT_EQ(view.total, "250001");
}

// Each of the 11 values is expected about 1000 times in 11000 draws, with a standard deviation
// near 30, so 800 is a loose bound. The fixed seed makes the result the same on every run.
TEST(SeededRandomTest, DrawsEveryValueOfTheRangeAndNothingElse) {
    SeededRandom random(12345);
    int seen[11] = {};
    for (int i = 0; i < 11000; ++i) {
        const std::int32_t v = random.Draw(11);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 11);
        ++seen[v];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(random.Draw(1), 0);
}

TEST(SeededRandomTest, TheSameSeedGivesTheSameSequence) {
    SeededRandom a(7), b(8);
    // Seeding again must replace the state left by the first seed, 8, completely.
    b.Seed(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.Draw(2), b.Draw(2));
}

// Both generators start from the same seed. If a draw with a range below two consumed anything,
// the later draws would drift away from the reference.
TEST(SeededRandomTest, ARangeOfOneValueOrNoneGivesZeroAndKeepsTheSequence) {
    SeededRandom random(99), reference(99);
    for (std::int32_t n : {1, 0, -1, INT32_MIN})
        EXPECT_EQ(random.Draw(n), 0) << n;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(random.Draw(11), reference.Draw(11));
}

TEST(SeededRandomTest, PeeksWithoutDrawingAndKeepsItsSeedAtStartUp) {
    SeededRandom reference(2026);
    SeededRandom random(2026);
    // Start-up seeds its generator from the clock; this one must ignore the call, or a program
    // pinned to a seed would lose its foreseeable cards.
    random.SeedFromClock();
    for (int i = 0; i < 100; ++i) {
        // Alternating the ranges shows that a peek foresees the next draw for either one, while
        // the reference confirms that peeking leaves the sequence in step.
        const std::int32_t n = i % 2 == 0 ? 2 : 11;
        const std::int32_t next = random.Peek(n);
        EXPECT_EQ(random.Peek(n), next) << "peeking draws nothing";
        EXPECT_EQ(random.Draw(n), next);
        EXPECT_EQ(next, reference.Draw(n));
    }
}

} // namespace
