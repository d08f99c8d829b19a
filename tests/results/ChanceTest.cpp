/*
 * Checks the chance of guessing a score at random, first as a number and then as the Russian
 * sentence shown to the user. ChanceOfScore is compared with a table of known values, and the two
 * methods for small and large counts are run against each other over the range they share. Further
 * tests take the largest 32-bit counts, no cards at all, and counts the exact sum refuses. The
 * last suite feeds ChanceText one score for each way the sentence can be worded.
 */
#include "results/Chance.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace results;

namespace {

// The side summed depends on the score, so mirrored scores share a chance: 14 of 30 sums k ≤ 14
// and 16 of 30 sums k ≥ 16, both 0.4278. At exactly half the upper side is taken, which includes
// the middle: 15 of 30 gives 0.5722.
struct Known {
    std::int32_t right, cards;
    double chance;
};

// Worked out apart from the program, with exact fractions: the sum of C(cards, k) over
// k ≥ right when 2·right ≥ cards, else over k ≤ right, divided by 2^cards.
const std::vector<Known> KnownChances{
    {20, 30, 0.04936857335269451},
    {30, 30, 9.313225746154785e-10},
    {15, 30, 0.572232224047184},
    {16, 30, 0.427767775952816},
    {14, 30, 0.427767775952816},
    {3, 30, 4.215165972709656e-06},
    {0, 30, 9.313225746154785e-10},
    {24, 30, 0.000715453177690506},
    {60, 100, 0.028443966820490395},
    {50, 100, 0.5397946186935894},
    {49, 100, 0.46020538130641064},
    {91, 100, 1.6610244897268264e-18},
    {100, 100, 7.888609052210118e-31},
    {0, 100, 7.888609052210118e-31},
    {1, 1, 0.5},
    {0, 1, 0.5},
    {1, 2, 0.75},
    {7, 15, 0.5},
    {8, 15, 0.5},
    {64, 127, 0.5},
    {100, 127, 2.3642557648499982e-11},
    {127, 127, 5.877471754111438e-39},
    // Past what 128 bits hold: training runs.
    {70, 128, 0.16546791447110692},
    {128, 128, 2.938735877055719e-39},
    {600, 1000, 1.3642320780330092e-10},
    {1000, 1000, 9.332636185032189e-302},
    {333, 1000, 1.0702560064761768e-26},
    {5000, 10000, 0.5039893230696911},
    {4900, 10000, 0.023292763852473693},
    {5100, 10000, 0.023292763852473693},
    {1500, 2000, 7.371987614884475e-116},
    {50000, 100000, 0.5012615631070984},
    {50500, 100000, 0.0007911799394257978},
    {51000, 100000, 1.294358019173449e-10},
    {1000001, 2000001, 0.5},
};

// Measured against the exact value because the chances reach down to about 1e-301, where any
// absolute tolerance would accept zero. The exact value must not be zero.
double RelativeError(double value, double exact) {
    return std::fabs(value - exact) / exact;
}

} // namespace

TEST(ChanceOfScore, MatchesTheIndependentTable) {
    for (const Known& k : KnownChances) {
        SCOPED_TRACE(std::to_string(k.right) + " of " + std::to_string(k.cards));
        const double chance = ChanceOfScore(k.right, k.cards);
        // Up to the limit the result may differ only by the few last-place units EXPECT_DOUBLE_EQ
        // allows; beyond it the large-count method has a relative tolerance.
        if (k.cards <= ExactCardLimit)
            EXPECT_DOUBLE_EQ(chance, k.chance); // exact, and rounded once
        else
            EXPECT_LT(RelativeError(chance, k.chance), 1e-12);
    }
}

TEST(ChanceOfScore, LargeCountMethodAgreesWithTheExactSumWhereBothApply) {
    double worst = 0;
    for (std::int32_t cards = 1; cards <= ExactCardLimit; ++cards) {
        // Starts at the smallest count that is at least half: 2 for 3 cards and 2 for 4. Scores
        // below half mirror onto these.
        for (std::int32_t atLeast = (cards + 1) / 2; atLeast <= cards; ++atLeast) {
            SCOPED_TRACE(std::to_string(atLeast) + " of " + std::to_string(cards));
            const double exact = ExactChanceOfAtLeast(atLeast, cards);
            const double error = RelativeError(LargeChanceOfAtLeast(atLeast, cards), exact);
            EXPECT_LT(error, 1e-12);
            worst = std::max(worst, error);
        }
    }
    // The largest error goes into the test report as text, so a loss of precision shows there
    // before it crosses the tolerance.
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2g", worst);
    RecordProperty("worst_relative_error", figure);
}

TEST(ChanceOfScore, StaysSoundAtTheLargestCounts) {
    // The largest 32-bit signed value, and odd. Half of it rounded up is 1073741824, whose double
    // no longer fits 32 bits, so the comparison with half is put to the test as well.
    constexpr std::int32_t most = 2147483647;
    // An odd count splits its outcomes evenly at half.
    EXPECT_LT(RelativeError(ChanceOfScore(most / 2 + 1, most), 0.5), 1e-12);
    // One guess fewer falls on the lower side, which holds the other half of the outcomes.
    EXPECT_LT(RelativeError(ChanceOfScore(most / 2, most), 0.5), 1e-12);
    // Far from half the chance falls below every double and reads as none, never as garbage.
    EXPECT_EQ(ChanceOfScore(most / 2 + 100'000'000, most), 0.0);
    EXPECT_EQ(ChanceOfScore(most, most), 0.0);
    EXPECT_EQ(ChanceOfScore(0, most), 0.0);
}

TEST(ChanceOfScore, OfNoCardsIsCertain) {
    // The sum has the single term C(0, 0) = 1 over 2^0 = 1.
    EXPECT_EQ(ChanceOfScore(0, 0), 1.0);
}

TEST(ChanceOfScore, ExactSumRefusesCountsPastItsLimit) {
    // NaN equals nothing, itself included, so the refusal is tested with isnan. The second call
    // covers a negative count.
    EXPECT_TRUE(std::isnan(ExactChanceOfAtLeast(ExactCardLimit + 1, ExactCardLimit + 1)));
    EXPECT_TRUE(std::isnan(ExactChanceOfAtLeast(0, -1)));
}

namespace {

const std::string AtLeast = "Вероятность при случайном выборе угадать столько же карт или больше: ";
const std::string AtMost = "Вероятность при случайном выборе угадать столько же карт или меньше: ";

struct Worded {
    // Serves as the test's name, so it must be unique and made of letters and digits.
    const char* band;
    std::int32_t right, cards;
    std::string text;
};

void PrintTo(const Worded& w, std::ostream* os) {
    *os << w.right << " of " << w.cards;
}

} // namespace

class WordedChance : public ::testing::TestWithParam<Worded> {};

TEST_P(WordedChance, ReadsSo) {
    const Worded& w = GetParam();
    EXPECT_EQ(ChanceText(w.right, w.cards), w.text);
}

// The wording follows the unrounded chance. 5 of 31 is 206368 / 2^31, or 0.0096%: it would round
// to 0.01%, yet reads as less than that, with odds of 10406 shown as 10000. 24 of 30 has odds of
// 1398, shown as 1400. For 2000 of 2000 the chance is zero as a double, and the text must still
// come out without odds computed from it.
INSTANTIATE_TEST_SUITE_P(
    EveryBand, WordedChance,
    ::testing::Values(
        Worded{"NoneBeforeTheFirstCard", 0, 0, ""},
        // A third or more: the share alone, rounded to hundredths (a tie upwards).
        Worded{"ExactlyHalfIsTheUpperSide", 15, 30, AtLeast + "57.22%"},
        Worded{"OneCard", 0, 1, AtMost + "50.00%"},
        Worded{"ATieOfHundredths", 2, 6, AtMost + "34.38%"},
        // Below a third: the odds as well, whole below ten and in two figures above.
        Worded{"JustBelowAThird", 8, 19, AtMost + "32.38% (примерно 1 из 3)"},
        Worded{"TwentyOfThirty", 20, 30, AtLeast + "4.94% (примерно 1 из 20)"},
        Worded{"SixtyOfAHundred", 60, 100, AtLeast + "2.84% (примерно 1 из 35)"},
        Worded{"OddsRoundedUpToAHundred", 9, 32, AtMost + "1.00% (примерно 1 из 100)"},
        Worded{"OddsInTwoFigures", 24, 30, AtLeast + "0.07% (примерно 1 из 1400)"},
        Worded{"TheSmallestShareShown", 15, 59, AtMost + "0.01% (примерно 1 из 9800)"},
        Worded{"Training", 5100, 10000, AtLeast + "2.33% (примерно 1 из 43)"},
        // Below a hundredth of a per cent: the odds alone tell how small.
        Worded{"JustBelowTheSmallestShare", 5, 31, AtMost + "менее 0.01% (примерно 1 из 10000)"},
        Worded{"TensOfThousands", 11, 51, AtMost + "менее 0.01% (примерно 1 из 35000)"},
        Worded{"ThreeOfThirty", 3, 30, AtMost + "менее 0.01% (примерно 1 из 240000)"},
        Worded{"Millions", 28, 30, AtLeast + "менее 0.01% (примерно 1 из 2.3 млн)"},
        Worded{"TensOfMillions", 2, 34, AtMost + "менее 0.01% (примерно 1 из 29 млн)"},
        Worded{"AllOfThirty", 30, 30, AtLeast + "менее 0.01% (примерно 1 из 1.1 млрд)"},
        Worded{"HundredsOfBillions", 38, 38, AtLeast + "менее 0.01% (примерно 1 из 270 млрд)"},
        Worded{"JustBelowOneInATrillion", 0, 40, AtMost + "менее 0.01% (менее 1 из триллиона)"},
        Worded{"AllOfAHundred", 100, 100, AtLeast + "менее 0.01% (менее 1 из триллиона)"},
        Worded{"BelowEveryDouble", 2000, 2000, AtLeast + "менее 0.01% (менее 1 из триллиона)"}),
    [](const auto& info) { return std::string(info.param.band); });
