// Random sequences of everything the user and the clock can do, run through the core and through
// the reference model side by side, with every invariant of the trial cycle checked after every
// step. A failure prints the seed of its sequence; its shard replays that sequence step by step:
//   LUMIVEX_TRIAL_SEQUENCE=<seed> trials_reliability_tests --gtest_filter='TrialModel*'
#include "tests/trials/TrialModel.h"

#include "tests/support/Fakes.h"
#include "trials/Practice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using model::TrialModel;

constexpr std::uint64_t BaseSeed = 20240917;
constexpr int SequencesPerShard = 6250;
constexpr int Shards = 16; // 100 000 sequences in all

/// A small, fast generator for the sequences, unrelated to the program's own.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed)
        : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// 0 to n − 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

/// The colours of the cards of one sequence, read by the core and the model each at its own pace.
class CoinTape {
public:
    explicit CoinTape(std::uint64_t seed)
        : gen_(seed ^ 0x5eed) {}
    std::int32_t at(std::size_t i) {
        while (bits_.size() <= i)
            bits_.push_back(static_cast<std::int32_t>(gen_.next() >> 63));
        return bits_[i];
    }

private:
    SplitMix gen_;
    std::vector<std::int32_t> bits_;
};

/// The core's generator in the test: hands out the tape and notes any draw not of a card.
struct TapeRandom final : trials::RandomSource {
    explicit TapeRandom(CoinTape& tape)
        : tape(tape) {}
    void SeedFromClock() override { ++seeds; }
    std::int32_t Draw(std::int32_t n) override {
        if (n != 2)
            ++otherDraws;
        return tape.at(draws++);
    }
    CoinTape& tape;
    std::size_t draws = 0;
    int seeds = 0;
    int otherDraws = 0;
};

/// The main window as the core sees it, starting from the window's design.
fakes::RecordingView DesignView() {
    fakes::RecordingView v;
    v.total = "0   (осталось 30)";
    v.right = v.wrong = v.streak = "0";
    v.percent = "[ 0% ]";
    v.modeCaption = "Проверка (30 карт)";
    v.startTime.clear();
    v.checkedMode = trials::Test30;
    return v;
}

/// The core on a tape of coins, counting the covers and those that leave input locked.
struct TapedCore {
    explicit TapedCore(CoinTape& tape)
        : random(tape) {
        rig.afterCover = [this] {
            ++covers;
            if (rig.practice.State().InputLocked != 0)
                ++coversLeavingLock;
        };
    }

    TapeRandom random;
    fakes::CoreRig rig{random, DesignView()};
    int covers = 0;
    int coversLeavingLock = 0;
};

enum class Act {
    ChooseWhite,
    ChooseBlack,
    RevealTick,
    HideTick,
    Wait,
    Training,
    Test30,
    Test100,
    Restart,
    ToggleDelay,
    StartAgain
};

const char* nameOf(Act a) {
    static const char* const names[] = {"choose white",
                                        "choose black",
                                        "reveal tick",
                                        "hide tick",
                                        "wait",
                                        "mode Training",
                                        "mode Test30",
                                        "mode Test100",
                                        "restart",
                                        "toggle delay",
                                        "start again from the results"};
    return names[static_cast<int>(a)];
}

struct Step {
    Act act;
    long ms; // time let pass by the step
};

/// Picks the next step. Choices and ticks dominate so that tests run to their end; the mix of
/// everything else differs from sequence to sequence.
Step nextStep(SplitMix& rng, const TrialModel& m, int restartWeight, int modeWeight) {
    if (!m.display().mainWindowShown) // only the results window's button is left to press
        return rng.below(4) == 0 ? Step{Act::Wait, 1 + rng.below(1000)} : Step{Act::StartAgain, 0};
    const int roll = rng.below(100 + restartWeight + modeWeight);
    if (roll < 34)
        return {rng.below(2) ? Act::ChooseWhite : Act::ChooseBlack, 0};
    if (roll < 56) {
        const long until = m.untilTick(m.revealTimer());
        return {Act::RevealTick, until < 0 ? 1 : until};
    }
    if (roll < 84) {
        const long until = m.untilTick(m.hideTimer());
        return {Act::HideTick, until < 0 ? 1 + rng.below(600) : until};
    }
    if (roll < 94) {
        // Around the periods as well as anywhere.
        static const long edges[] = {0, 1, 2, 498, 499, 500, 501};
        return {Act::Wait, rng.below(2) ? edges[rng.below(7)] : rng.below(1200)};
    }
    if (roll < 100)
        return {Act::ToggleDelay, 0};
    if (roll < 100 + restartWeight)
        return {Act::Restart, 0};
    static const Act modes[] = {Act::Training, Act::Test30, Act::Test100};
    return {modes[rng.below(3)], 0};
}

void apply(const Step& s, TapedCore& core, TrialModel& m) {
    switch (s.act) {
    case Act::ChooseWhite:
    case Act::ChooseBlack:
        core.rig.practice.RecordChoice(s.act == Act::ChooseWhite);
        m.Choose(s.act == Act::ChooseWhite);
        break;
    case Act::RevealTick:
    case Act::HideTick:
    case Act::Wait:
        core.rig.clock.Advance(s.ms);
        m.Elapse(s.ms);
        break;
    case Act::Training:
    case Act::Test30:
    case Act::Test100: {
        const std::int32_t mode =
            static_cast<std::int32_t>(s.act) - static_cast<int>(Act::Training);
        core.rig.practice.SelectMode(trials::Mode(mode));
        m.SelectMode(mode);
        break;
    }
    case Act::Restart:
        core.rig.practice.Restart();
        m.Restart();
        break;
    case Act::StartAgain:
        core.rig.practice.Restart();
        m.StartAgainFromResults();
        break;
    case Act::ToggleDelay:
        core.rig.practice.SetDelayAfterChoice(!core.rig.practice.DelayAfterChoice());
        m.ToggleDelay();
        break;
    }
}

TrialModel::Card modelCard(trials::CardColour c) {
    switch (c) {
    case trials::CardColour::White:
        return TrialModel::Card::White;
    case trials::CardColour::Black:
        return TrialModel::Card::Black;
    default:
        return TrialModel::Card::Covered;
    }
}

/// Counts that the whole run reports.
struct Totals {
    long sequences = 0, steps = 0, reveals = 0, refusedChoices = 0, endsOfTest = 0;
};

/// Collects the problems of one step; builds text only when there is something to say.
class Problems {
public:
    template <typename... Parts> void add(const Parts&... parts) {
        (append(parts), ...);
        text_ += '\n';
    }
    void field(const char* name, long core, long expected) {
        if (core != expected)
            add(name, ": core ", core, ", model ", expected);
    }
    void text(const char* name, const std::string& core, const std::string& expected) {
        if (core != expected)
            add(name, ": core \"", core, "\", model \"", expected, "\"");
    }
    std::string take() { return std::move(text_); }

private:
    void append(const char* s) { text_ += s; }
    void append(const std::string& s) { text_ += s; }
    template <typename N> void append(N n) { text_ += std::to_string(n); }
    std::string text_;
};

/// The first broken invariant or difference between core and model, or nothing.
std::string check(const TapedCore& core, const TrialModel& m, int endsAtRestart) {
    Problems p;
    const trials::PracticeState& s = core.rig.practice.State();
    const TrialModel::Record& r = m.record();
    const TrialModel::Display& d = m.display();
    const fakes::RecordingView& v = core.rig.view;

    // Invariants that hold whatever the model says.
    if (s.CardCount != s.RightCount + s.WrongCount)
        p.add("CardCount ", s.CardCount, " is not RightCount + WrongCount ", s.RightCount, " + ",
              s.WrongCount);
    if (const int length = trials::TestLength(s.CurrentMode()); length != 0 && s.CardCount > length)
        p.add("a test of ", length, " counted ", s.CardCount, " cards");
    if (v.endOfTestCount - endsAtRestart > 1)
        p.add("one run ended ", v.endOfTestCount - endsAtRestart, " times");
    if (v.checkedMode != s.Mode)
        p.add("mode item ", v.checkedMode, " checked in mode ", s.Mode);
    if (core.coversLeavingLock != 0)
        p.add("a cover left input locked");
    if (core.random.otherDraws != 0 || core.random.seeds != 1)
        p.add("the generator was seeded ", core.random.seeds, " times and asked ",
              core.random.otherDraws, " times for other than a card");

    // The record, field by field.
    p.field("Mode", s.Mode, r.Mode);
    p.field("RightCount", s.RightCount, r.RightCount);
    p.field("WrongCount", s.WrongCount, r.WrongCount);
    p.field("CardCount", s.CardCount, r.CardCount);
    p.field("PercentX100", s.PercentX100, r.PercentX100);
    p.field("StreakLength", s.StreakLength, r.StreakLength);
    p.field("StreakOfRights", s.StreakOfRights, r.StreakOfRights);
    p.field("CardIsBlack", s.CardIsBlack, r.CardIsBlack);
    p.field("ChoseWhite", s.ChoseWhite, r.ChoseWhite);
    p.field("LastCorrect", s.LastCorrect, r.LastCorrect);
    p.field("InputLocked", s.InputLocked, r.InputLocked);
    p.field("draws", static_cast<long>(core.random.draws), m.draws());

    // What the window shows.
    p.text("total", v.total, d.total);
    p.text("right", v.right, d.right);
    p.text("wrong", v.wrong, d.wrong);
    p.text("percent", v.percent, d.percent);
    p.text("streak", v.streak, d.streak);
    p.text("caption", v.modeCaption, d.caption);
    p.field("streak shown", v.streakVisible, d.streakVisible);
    p.field("checked mode", v.checkedMode, d.checkedMode);
    p.field("card", static_cast<int>(modelCard(v.card)), static_cast<int>(d.card));
    p.field("frame left", v.frameLeft, d.frameLeft);
    p.field("frame width", v.frameWidth, d.frameWidth);
    p.field("focus to +", v.focusCount, d.focusWhiteCount);
    p.field("ends of test", v.endOfTestCount, d.endOfTestCount);
    p.field("delay after choice", core.rig.practice.DelayAfterChoice(), m.delayAfterChoice());

    // The timers, and when they tick next.
    p.field("reveal timer on", core.rig.reveal.IsEnabled(), m.revealTimer().on);
    p.field("hide timer on", core.rig.hide.IsEnabled(), m.hideTimer().on);
    if (core.rig.reveal.IsEnabled() && m.revealTimer().on)
        p.field("reveal due", core.rig.reveal.due(), m.revealTimer().due);
    if (core.rig.hide.IsEnabled() && m.hideTimer().on)
        p.field("hide due", core.rig.hide.due(), m.hideTimer().due);
    return p.take();
}

std::string describe(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << "  " << i + 1 << ". " << nameOf(steps[i].act);
        if (steps[i].ms)
            out << " (" << steps[i].ms << " ms)";
        out << "\n";
    }
    return out.str();
}

/// Runs one sequence; returns the report of the first failing step, or nothing.
std::string runSequence(std::uint64_t seed, Totals& totals, bool trace) {
    SplitMix rng(seed);
    CoinTape tape(seed);
    TapedCore core(tape);
    std::size_t modelPos = 0;
    TrialModel m([&] { return tape.at(modelPos++); });

    // Some sequences are long enough to finish tests of 100, most are shorter.
    const int length = 1 + rng.below(rng.below(4) == 0 ? 700 : 160);
    const int restartWeight = rng.below(3);
    const int modeWeight = rng.below(4);
    if (rng.below(3) == 0)
        apply({Act::ToggleDelay, 0}, core, m);

    std::vector<Step> steps;
    int endsAtRestart = 0;
    if (std::string problem = check(core, m, 0); !problem.empty())
        return "right after start:\n" + problem;
    for (int i = 0; i < length; ++i) {
        const Step step = nextStep(rng, m, restartWeight, modeWeight);
        steps.push_back(step);
        const bool choice = step.act == Act::ChooseWhite || step.act == Act::ChooseBlack;
        const bool restart = step.act == Act::Restart || step.act == Act::StartAgain;
        if (choice && m.record().InputLocked)
            ++totals.refusedChoices;
        const long drawsBefore = m.draws();
        const int endsBefore = m.display().endOfTestCount;
        if (restart)
            endsAtRestart = core.rig.view.endOfTestCount;
        apply(step, core, m);
        totals.reveals += m.draws() - drawsBefore;
        totals.endsOfTest += m.display().endOfTestCount - endsBefore;
        ++totals.steps;
        if (trace)
            std::cout << i + 1 << ". " << nameOf(step.act) << " " << step.ms << " ms -> t "
                      << m.now() << ", " << core.rig.view.total << ", right " << core.rig.view.right
                      << ", locked " << core.rig.practice.State().InputLocked << ", ends "
                      << core.rig.view.endOfTestCount << "\n";
        if (std::string problem = check(core, m, endsAtRestart); !problem.empty())
            return "after step " + std::to_string(i + 1) + " (" + nameOf(step.act) + "):\n" +
                   problem + "steps:\n" + describe(steps);
    }
    ++totals.sequences;
    return {};
}

class TrialModelTest : public ::testing::TestWithParam<int> {};

TEST_P(TrialModelTest, CoreAndModelAgreeOnEveryStepOfRandomSequences) {
    Totals totals;
    const std::uint64_t first = BaseSeed + std::uint64_t(GetParam()) * SequencesPerShard;
    if (const char* replay = std::getenv("LUMIVEX_TRIAL_SEQUENCE")) {
        // The shard that holds the seed replays it alone, step by step; the others run as ever.
        const std::uint64_t seed = std::strtoull(replay, nullptr, 10);
        if (seed >= first && seed < first + SequencesPerShard) {
            const std::string problem = runSequence(seed, totals, true);
            EXPECT_TRUE(problem.empty()) << "sequence seed " << seed << ", " << problem;
            return;
        }
    }
    for (std::uint64_t seed = first; seed < first + SequencesPerShard; ++seed) {
        const std::string problem = runSequence(seed, totals, false);
        ASSERT_TRUE(problem.empty())
            << "sequence seed " << seed << " (replay with LUMIVEX_TRIAL_SEQUENCE=" << seed << "), "
            << problem;
    }
    std::cout << "shard " << GetParam() << ": " << totals.sequences << " sequences, "
              << totals.steps << " steps, " << totals.reveals << " reveals, "
              << totals.refusedChoices << " refused choices, " << totals.endsOfTest
              << " ends of test\n";
    // The mix must reach what it is meant to try, or the agreement says little.
    EXPECT_GT(totals.endsOfTest, SequencesPerShard / 20);
    EXPECT_GT(totals.refusedChoices, SequencesPerShard);
}

INSTANTIATE_TEST_SUITE_P(Shards, TrialModelTest, ::testing::Range(0, Shards));

} // namespace
