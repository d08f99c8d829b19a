#include "results/Assessment.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace results;

namespace {

/// A row of the level table: a band of right guesses and what the window makes of it.
struct Band {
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

const Band& BandOf(std::int32_t length, std::int32_t right) {
    for (const Band& b : LevelTable) {
        if (b.length == length && right >= b.fromRight && right <= b.toRight)
            return b;
    }
    throw std::logic_error("score outside the level table");
}

trials::PracticeState FinishedTest(std::int32_t length, std::int32_t right) {
    trials::PracticeState s;
    s.Mode = length == 100 ? trials::Test100 : trials::Test30;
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
        const Assessment a = Assess(FinishedTest(length, right));
        EXPECT_EQ(a.inverted, band.inverted);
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
        const BarGeometry bar = Bar(e, length);
        // Truncation may leave a 100-card bar one pixel short of the frame's bottom.
        EXPECT_LE(bar.top + bar.height, 312);
        EXPECT_GE(bar.top + bar.height, length == 30 ? 312 : 311);
        EXPECT_GT(bar.height, previousHeight);
        EXPECT_GE(bar.top, 37);
        previousHeight = bar.height;
    }
    EXPECT_EQ(Bar(length / 2, length), (BarGeometry{307, 5}));
    EXPECT_EQ(Bar(length, length), (BarGeometry{37, 275}));
}

INSTANTIATE_TEST_SUITE_P(BothLengths, EveryScore, ::testing::Values(30, 100),
                         [](const auto& info) { return "Of" + std::to_string(info.param); });

struct Example {
    std::int32_t length, right;
    const char* score;
    const char* percent;
    bool inverted;
    std::int32_t effective;
    const char* levelText;
    Rgb colour;
    BarGeometry bar;
    std::string name() const {
        return "Right" + std::to_string(right) + "Of" + std::to_string(length);
    }
    friend void PrintTo(const Example& x, std::ostream* out) { *out << x.name(); }
};

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, ShowExactlyThis) {
    const Example& x = GetParam();
    const Assessment a = Assess(FinishedTest(x.length, x.right));
    EXPECT_EQ(a.scoreText, x.score);
    EXPECT_EQ(a.percentText, x.percent);
    EXPECT_EQ(a.inverted, x.inverted);
    EXPECT_EQ(a.effectiveScore, x.effective);
    EXPECT_STREQ(LevelText(a.level), x.levelText);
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
