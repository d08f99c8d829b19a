// A million training trials through the core, each a choice, a reveal and a cover on the fake
// clock: memory stays where it was and the counts and the percentage stay exact far beyond the
// point where RightCount × 10000 leaves 32 bits.
#include "tests/support/Fakes.h"
#include "tests/support/ResidentMemory.h"
#include "trials/Practice.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>

namespace {

/// Every third card black, the others white.
struct EveryThirdBlack final : trials::RandomSource {
    void SeedFromClock() override {}
    std::int32_t Draw(std::int32_t) override { return draws++ % 3 == 2 ? 1 : 0; }
    long draws = 0;
};

std::string expectedPercent(long long right, long long cards) {
    const long long x100 = right * 10000 / cards;
    char text[32];
    std::snprintf(text, sizeof text, "[ %lld.%02lld%% ]", x100 / 100, x100 % 100);
    return text;
}

TEST(TrialSoakTest, AMillionTrainingRevealsKeepMemoryFlatAndThePercentageExact) {
    constexpr long WarmUp = 10000;
    constexpr long Reveals = 1000000;
    // Resident pages come and go, so its margin is generous; the heap is counted to the byte, and
    // one block of the smallest size kept per reveal would pass its margin five hundred times.
    constexpr long ResidentMargin = 4L << 20;
    constexpr long HeapMargin = 64L << 10;

    EveryThirdBlack random;
    fakes::CoreRig rig(random);
    trials::Practice& practice = rig.practice;
    const fakes::RecordingView& view = rig.view;
    practice.SelectMode(trials::Training);

    auto trial = [&] {
        rig.Trial(true);
    };
    for (long i = 0; i < WarmUp; ++i)
        trial();
    practice.Restart();
    random.draws = 0;
    const memory::Snapshot before;

    const trials::PracticeState& s = practice.State();
    for (long cards = 1; cards <= Reveals; ++cards) {
        trial();
        if (cards % 50000 != 0 && cards != 999999)
            continue;
        const long wrong = cards / 3;
        ASSERT_EQ(s.CardCount, cards);
        ASSERT_EQ(s.WrongCount, wrong);
        ASSERT_EQ(s.RightCount, cards - wrong);
        ASSERT_EQ(view.percent, expectedPercent(cards - wrong, cards)) << "at " << cards;
        ASSERT_EQ(view.total, std::to_string(cards));
        ASSERT_EQ(s.InputLocked, 0);
    }
    const memory::Snapshot after;

    // 666 667 right of 1 000 000: truncated, not rounded to 66.67.
    EXPECT_EQ(view.percent, "[ 66.66% ]");
    EXPECT_EQ(view.right, "666667");
    EXPECT_EQ(view.wrong, "333333");
    EXPECT_EQ(view.total, "1000000");
    EXPECT_EQ(view.streak, "+1");
    EXPECT_EQ(view.endOfTestCount, 0);
    EXPECT_EQ(random.draws, Reveals);

    std::cout << Reveals << " reveals through the core: resident " << before.resident << " -> "
              << after.resident << " bytes, heap in use " << before.heap << " -> " << after.heap
              << " bytes\n";
    ASSERT_GT(before.resident, 0);
    if (memory::ResidentSizeFollowsTheProgram()) {
        EXPECT_LT(after.resident - before.resident, ResidentMargin);
    }
    if (before.heap >= 0) {
        EXPECT_LT(after.heap - before.heap, HeapMargin);
    }
}

} // namespace
