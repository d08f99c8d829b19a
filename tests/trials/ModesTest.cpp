#include "trials/Modes.h"

#include <gtest/gtest.h>

using namespace trials;

namespace {

TEST(ModesTest, EachModeHasItsLengthCaptionAndMenuText) {
    struct Row {
        Mode mode;
        std::int32_t length;
        const char* caption;
        const char* menuText;
    };
    const Row rows[] = {
        {Training, 0, "Тренировка (неогр. кол-во карт)",
         "Режим тренировки (неограниченное количество карт)"},
        {Test30, 30, "Проверка (30 карт)", "Режим тестирования (30 карт)"},
        {Test100, 100, "Проверка (100 карт)", "Режим тестирования (100 карт)"},
    };
    ASSERT_EQ(std::size(Modes), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const ModeRow* row = FindMode(r.mode);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mode, r.mode);
        EXPECT_EQ(row->length, r.length);
        EXPECT_EQ(row->IsTest(), r.length != 0);
        EXPECT_EQ(row->caption, r.caption);
        EXPECT_EQ(row->menuText, r.menuText);
        EXPECT_EQ(TestLength(r.mode), r.length);
    }
}

TEST(ModesTest, AValueThatNamesNoModeHasNoRowAndNoLength) {
    for (std::int32_t value : {-1, 3, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(FindMode(value), nullptr) << value;
        EXPECT_EQ(TestLength(Mode(value)), 0) << value;
    }
}

// The thresholds the results window has always used, from its level table: the rule must give
// exactly these.
TEST(ModesTest, TheThresholdRuleGivesTheLevelTablesOfBothTests) {
    EXPECT_EQ(ModeOf(Test30).Thresholds(), (LevelThresholds{20, 24, 28}));
    EXPECT_EQ(ModeOf(Test100).Thresholds(), (LevelThresholds{64, 77, 91}));
}

TEST(ModesTest, ANewTestGetsThresholdsOfItsOwnLength) {
    // 50 cards: above 31.67, 38.33 and 45.
    const ModeRow test50{Mode(3), 50, "Проверка (50 карт)", "Режим тестирования (50 карт)"};
    EXPECT_EQ(test50.Thresholds(), (LevelThresholds{32, 39, 46}));
    // A length where k·N / 30 is whole: the score equal to the share is not above it.
    const ModeRow test60{Mode(4), 60, "Проверка (60 карт)", "Режим тестирования (60 карт)"};
    EXPECT_EQ(test60.Thresholds(), (LevelThresholds{39, 47, 55}));
}

} // namespace
