/*
 * Checks how a finished test is turned into an assessment: a practice state goes in, and the
 * texts, effective score, level and bar geometry that come out are compared with tables kept here.
 * One parameterised suite walks the whole range of scores for 30 and 100 cards, with BandOf giving
 * the expected level and FinishedTest the input. A second suite pins exact texts, colours and bars
 * for chosen scores, and the closing tests cover modes without an assessment and a mode row of 50
 * cards.
 */
#include "results/Assessment.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace results;

namespace {

/// A row of the level table: a band of right guesses and what the window makes of it.
struct Band {
    // Both ends are inclusive and count right guesses as made, before any inversion. For one
    // length the bands must cover 0 to length without a gap. 14 of 30 falls in 11 to 14, which is
    // 16 to 19 when inverted, hence low.
    std::int32_t length, fromRight, toRight;
    Level level;
    bool inverted;
};

// The level table read on the right guesses themselves, both halves: the upper half as it
// stands, the lower half as the inverted reading of it.
const std::vector<Band> LevelTable{
    {30, 28, 30, LevelHigh, false},         {30, 24, 27, LevelAboveAverage, false},
    {30, 20, 23, LevelMedium, false},       {30, 15, 19, LevelLow, false},
    {30, 11, 14, LevelLow, true},           {30, 7, 10, LevelMedium, true},
    {30, 3, 6, LevelAboveAverage, true},    {30, 0, 2, LevelHigh, true},
    {100, 91, 100, LevelHigh, false},       {100, 77, 90, LevelAboveAverage, false},
    {100, 64, 76, LevelMedium, false},      {100, 50, 63, LevelLow, false},
    {100, 37, 49, LevelLow, true},          {100, 24, 36, LevelMedium, true},
    {100, 10, 23, LevelAboveAverage, true}, {100, 0, 9, LevelHigh, true},
};

// Returns a reference into LevelTable, which lives as long as the program. A score or length that
// no band covers throws and so fails the running test.
const Band& BandOf(std::int32_t length, std::int32_t right) {
    for (const Band& b : LevelTable) {
        if (b.length == length && right >= b.fromRight && right <= b.toRight)
            return b;
    }
    throw std::logic_error("score outside the level table");
}

// Any length but 100 gets the 30-card row, so a new length needs its own case here.
const trials::ModeRow& TestOf(std::int32_t length) {
    return length == 100 ? trials::ModeOf(trials::Test100) : trials::ModeOf(trials::Test30);
}

// Keeps right and wrong adding up to the card count: 20 of 30 leaves 10 wrong. The right guesses
// must lie within 0 to length, or one of the counts goes negative.
trials::PracticeState FinishedTest(std::int32_t length, std::int32_t right) {
    trials::PracticeState s;
    s.Mode = TestOf(length).mode;
    s.CardCount = length;
    s.RightCount = right;
    s.WrongCount = length - right;
    return s;
}

} // namespace

class EveryScore : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(EveryScore, FallsInItsBandOfTheLevelTable) {
    const std::int32_t length = GetParam();
    for (std::int32_t right = 0; right <= length; ++right) {
        SCOPED_TRACE(std::to_string(right) + " of " + std::to_string(length));
        const Band& band = BandOf(length, right);
        // value() throws on an empty result, so a missing assessment fails here.
        const Assessment a = Assess(FinishedTest(length, right)).value();
        EXPECT_EQ(a.inverted, band.inverted);
        // An inverted reading counts the wrong guesses: 14 of 30 becomes 16. Exactly half is not
        // inverted, so the effective score stays at length / 2 or above.
        EXPECT_EQ(a.effectiveScore, band.inverted ? length - right : right);
        EXPECT_GE(a.effectiveScore, length / 2);
        EXPECT_LE(a.effectiveScore, length);
        EXPECT_EQ(a.level, band.level);
        EXPECT_EQ(a.scoreText, "(" + std::to_string(right) + "/" + std::to_string(length) + ")");
    }
}

TEST_P(EveryScore, DrawsABarThatStandsOnTheFrameAndGrowsWithTheScore) {
    const std::int32_t length = GetParam();
    int previousHeight = 0;
    for (std::int32_t e = length / 2; e <= length; ++e) {
        SCOPED_TRACE("effective score " + std::to_string(e));
        const BarGeometry bar = Bar(e, TestOf(length));
        // Truncation may leave a 100-card bar one pixel short of the frame's bottom.
        EXPECT_LE(bar.top + bar.height, 312);
        // For 51 of 100 the top is 37 + 264 and the height 5 + 5, cut down from 264.6 and 5.4, so
        // the bar ends at 311. With 30 cards a step is a whole 18 px and nothing is lost.
        EXPECT_GE(bar.top + bar.height, length == 30 ? 312 : 311);
        EXPECT_GT(bar.height, previousHeight);
        EXPECT_GE(bar.top, 37);
        previousHeight = bar.height;
    }
    EXPECT_EQ(Bar(length / 2, TestOf(length)), (BarGeometry{307, 5}));
    EXPECT_EQ(Bar(length, TestOf(length)), (BarGeometry{37, 275}));
}

TEST_P(EveryScore, DrawsTheBarOfTheWindowsDesign) {
    // The formulas the window was designed with, one for each length.
    const std::int32_t length = GetParam();
    for (std::int32_t e = length / 2; e <= length; ++e) {
        // Multiplying before dividing by ten keeps the 5.4 px step in whole numbers: for 99 of 100
        // the top is 37 + 54 / 10 = 42 and the height 2646 / 10 + 5 = 269. Dividing first would
        // make each step 5 px.
        const BarGeometry designed =
            length == 30 ? BarGeometry{37 + 18 * (30 - e), 18 * (e - 15) + 5}
                         : BarGeometry{37 + (54 * (100 - e)) / 10, (54 * (e - 50)) / 10 + 5};
        EXPECT_EQ(Bar(e, TestOf(length)), designed) << "effective score " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLengths, EveryScore, ::testing::Values(30, 100),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

struct Example {
    std::int32_t length, right;
    const char* score;
    // The share of right guesses as made, cut to hundredths and not rounded: 20 of 30 reads 66.66.
    // An inverted score keeps its low share, so 14 of 30 reads 46.66.
    const char* percent;
    bool inverted;
    std::int32_t effective;
    const char* levelText;
    Rgb colour;
    BarGeometry bar;
    std::string name() const {
        return "Right" + std::to_string(right) + "Of" + std::to_string(length);
    }
    // GoogleTest finds this through the argument's type and prints the name in a failure message.
    friend void PrintTo(const Example& x, std::ostream* out) { *out << x.name(); }
};

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, ShowExactlyThis) {
    const Example& x = GetParam();
    const Assessment a = Assess(FinishedTest(x.length, x.right)).value();
    EXPECT_EQ(a.scoreText, x.score);
    EXPECT_EQ(a.percentText, x.percent);
    EXPECT_EQ(a.inverted, x.inverted);
    EXPECT_EQ(a.effectiveScore, x.effective);
    EXPECT_EQ(LevelText(a.level), x.levelText);
    EXPECT_EQ(BarColour(a.level), x.colour);
    EXPECT_EQ(a.bar, x.bar);
}

const Rgb Grey{160, 160, 160}, Pink{255, 154, 154}, Lilac{154, 154, 255}, Green{154, 255, 154};

INSTANTIATE_TEST_SUITE_P(
    TheEdges, Examples,
    ::testing::Values(
        Example{30, 20, "(20/30)", "[ 66.66% ]", false, 20, "Средний!", Pink, {217, 95}},
        Example{30, 15, "(15/30)", "[ 50.00% ]", false, 15, "Низкий", Grey, {307, 5}},
        Example{30, 14, "(14/30)", "[ 46.66% ]", true, 16, "Низкий", Grey, {289, 23}},
        Example{30, 0, "(0/30)", "[ 0.00% ]", true, 30, "Высокий!!!", Green, {37, 275}},
        Example{30, 30, "(30/30)", "[ 100.00% ]", false, 30, "Высокий!!!", Green, {37, 275}},
        Example{30, 24, "(24/30)", "[ 80.00% ]", false, 24, "Выше среднего!!", Lilac, {145, 167}},
        Example{100, 90, "(90/100)", "[ 90.00% ]", false, 90, "Выше среднего!!", Lilac, {91, 221}},
        Example{100, 91, "(91/100)", "[ 91.00% ]", false, 91, "Высокий!!!", Green, {85, 226}},
        Example{100, 50, "(50/100)", "[ 50.00% ]", false, 50, "Низкий", Grey, {307, 5}},
        Example{100, 49, "(49/100)", "[ 49.00% ]", true, 51, "Низкий", Grey, {301, 10}},
        Example{100, 64, "(64/100)", "[ 64.00% ]", false, 64, "Средний!", Pink, {231, 80}},
        Example{100, 0, "(0/100)", "[ 0.00% ]", true, 100, "Высокий!!!", Green, {37, 275}}),
    CaseName{});

TEST(LevelNameTest, IsTheBandsCaptionAndTheLevelTextWithoutItsMarks) {
    EXPECT_EQ(LevelName(LevelLow), "Низкий");
    EXPECT_EQ(LevelName(LevelMedium), "Средний");
    EXPECT_EQ(LevelName(LevelAboveAverage), "Выше среднего");
    EXPECT_EQ(LevelName(LevelHigh), "Высокий");
}

TEST(AssessTest, GivesNothingOutsideATest) {
    trials::PracticeState s;
    // A full score of 30, so that only the mode can be the reason for an empty result.
    s.CardCount = s.RightCount = 30;
    for (std::int32_t mode : {std::int32_t{trials::Training}, std::int32_t{-1}, std::int32_t{3}}) {
        s.Mode = mode;
        EXPECT_FALSE(Assess(s).has_value()) << "mode " << mode;
    }
}

// A fourth row of the mode table, a test of 50 cards: its levels begin above 31.67, 38.33 and 45,
// and its bar spans the frame as the others do, in steps of 10.8 px.
TEST(AssessTest, ANewTestIsAssessedByItsOwnLength) {
    const trials::ModeRow test50{trials::Mode(3), 50, "Проверка (50 карт)",
                                 "Режим тестирования (50 карт)"};
    struct Case {
        std::int32_t right;
        bool inverted;
        std::int32_t effective;
        Level level;
        BarGeometry bar;
    };
    // 31 stays low and 32 is medium; 45 stays above average and 46 is high. 11 right inverts to
    // 39, over 38.33, and its bar is 14 steps, 151.2 px cut to 151, plus 5: 156.
    for (const Case& c :
         {Case{25, false, 25, LevelLow, {307, 5}}, Case{24, true, 26, LevelLow, {296, 15}},
          Case{31, false, 31, LevelLow, {242, 69}}, Case{32, false, 32, LevelMedium, {231, 80}},
          Case{11, true, 39, LevelAboveAverage, {155, 156}},
          Case{45, false, 45, LevelAboveAverage, {91, 221}},
          Case{46, false, 46, LevelHigh, {80, 231}}, Case{0, true, 50, LevelHigh, {37, 275}}}) {
        SCOPED_TRACE(std::to_string(c.right) + " of 50");
        trials::PracticeState s;
        s.Mode = test50.mode;
        s.CardCount = 50;
        s.RightCount = c.right;
        s.WrongCount = 50 - c.right;
        const Assessment a = Assess(s, test50);
        EXPECT_EQ(a.inverted, c.inverted);
        EXPECT_EQ(a.effectiveScore, c.effective);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(a.bar, c.bar);
        EXPECT_EQ(a.scoreText, "(" + std::to_string(c.right) + "/50)");
    }
}
