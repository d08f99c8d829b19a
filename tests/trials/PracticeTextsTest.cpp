/*
 * Pins down the texts that show a practice run: the percentage, the card total and the streak,
 * plus what happens when a text outgrows its room. Percentages and totals are tables pairing
 * inputs with the exact text expected, and each case shows itself in a failure through PrintTo and
 * its name(). The remaining checks stand alone.
 */
#include "trials/PracticeTexts.h"

#include "tests/support/CaseNames.h"

#include <climits>
#include <gtest/gtest.h>

using namespace trials;

struct PercentCase {
    std::int32_t right, cards;
    const char* text;
    // GoogleTest needs unique names of letters, digits and underscores, so both numbers go in and
    // the percent text stays out.
    std::string name() const {
        return "Right" + std::to_string(right) + "Of" + std::to_string(cards);
    }
    friend void PrintTo(const PercentCase& c, std::ostream* out) { *out << c.name(); }
};

class PercentTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTextTest, ShowsTruncatedHundredthsWithTwoDigits) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatPercent(PercentX100Of(c.right, c.cards)).str(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PercentTextTest,
    ::testing::Values(PercentCase{20, 30, "[ 66.66% ]"}, PercentCase{1, 100, "[ 1.00% ]"},
                      PercentCase{3, 3, "[ 100.00% ]"}, PercentCase{0, 5, "[ 0.00% ]"},
                      PercentCase{1, 3, "[ 33.33% ]"}, PercentCase{2, 3, "[ 66.66% ]"},
                      PercentCase{1, 16, "[ 6.25% ]"}, PercentCase{1, 1000, "[ 0.10% ]"},
                      PercentCase{1, 10000, "[ 0.01% ]"}, PercentCase{1, 10001, "[ 0.00% ]"},
                      // Past 214 748 right guesses the product no longer fits 32 bits.
                      PercentCase{214749, 214749, "[ 100.00% ]"},
                      PercentCase{300000, 400000, "[ 75.00% ]"},
                      PercentCase{INT_MAX, INT_MAX, "[ 100.00% ]"},
                      PercentCase{INT_MAX - 1, INT_MAX, "[ 99.99% ]"}),
    CaseName{});

// With no cards the share would divide by 0, so the result is fixed at 0.
TEST(PercentX100OfTest, NoCardsGivesZero) {
    EXPECT_EQ(PercentX100Of(0, 0), 0);
}

struct TotalCase {
    Mode mode;
    std::int32_t cards;
    const char* text;
    std::string name() const {
        // Indexed by the value of mode, so the entries must follow the enumerators' values; a mode
        // without one would read past the end.
        static const char* const modes[] = {"Training", "Test30", "Test100"};
        return modes[mode] + std::string("At") + std::to_string(cards);
    }
    friend void PrintTo(const TotalCase& c, std::ostream* out) { *out << c.name(); }
};

class TotalTextTest : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TotalTextTest, FollowsTheMode) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatTotal(c.mode, c.cards).str(), c.text);
}

// A test also shows what is left, so 12 cards of 30 leave 18, while Training has no end and shows
// the bare count.
INSTANTIATE_TEST_SUITE_P(Examples, TotalTextTest,
                         ::testing::Values(TotalCase{Test30, 0, "0   (осталось 30)"},
                                           TotalCase{Test30, 12, "12   (осталось 18)"},
                                           TotalCase{Test30, 30, "30   (осталось 0)"},
                                           TotalCase{Test100, 45, "45   (осталось 55)"},
                                           TotalCase{Test100, 100, "100   (осталось 0)"},
                                           TotalCase{Training, 0, "0"},
                                           TotalCase{Training, 45, "45"},
                                           TotalCase{Training, 1000000, "1000000"}),
                         CaseName{});

TEST(StreakTextTest, SignFollowsTheKindOfRun) {
    EXPECT_EQ(FormatStreak(1, 4).str(), "+4");
    EXPECT_EQ(FormatStreak(0, 3).str(), "-3");
    EXPECT_EQ(FormatStreak(1, 12345).str(), "+12345");
}

// The text holds 64 characters: after 60 letters the six digits would need 66, "abcd" fills the
// last four places and '!' is dropped.
TEST(ShortTextTest, CutsWhatDoesNotFitInsteadOfWritingPastItsEnd) {
    ShortText text;
    text << std::string(60, 'x') << 123456 << "abcdef" << '!';
    // The number does not fit whole and is left out; the words are cut where the room ends.
    EXPECT_EQ(text.view(), std::string(60, 'x') + "abcd");
}
