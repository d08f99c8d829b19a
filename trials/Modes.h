#pragma once

#include <cstdint>
#include <string_view>

namespace trials {

/// The practice modes; the values are those stored in PracticeState::Mode.
enum Mode : std::int32_t { Training = 0, Test30 = 1, Test100 = 2 };

/// The lowest effective score of each intuition level above the lowest one.
struct LevelThresholds {
    std::int32_t medium, aboveAverage, high;
    friend constexpr bool operator==(const LevelThresholds&, const LevelThresholds&) = default;
};

/// One mode: everything the program says and decides about it. A test's level thresholds
/// follow from its length, so a row gives only what cannot be derived.
struct ModeRow {
    Mode mode;
    /// Cards in a test; 0 in a mode without a limit.
    std::int32_t length;
    /// The caption under the targets of the main window, in UTF-8.
    std::string_view caption;
    /// The text of the mode's item in the menu "Настройки", in UTF-8.
    std::string_view menuText;

    constexpr bool IsTest() const { return length > 0; }

    /// Where the levels of a test begin: for k = 19, 23 and 27, the smallest effective score E
    /// with E·30 > k·length, that is the first score above 63⅓ %, 76⅔ % and 90 % of the cards.
    constexpr LevelThresholds Thresholds() const {
        auto above = [this](std::int32_t k) {
            return k * length / 30 + 1;
        };
        return {above(19), above(23), above(27)};
    }
};

/// The modes, in the order of their menu items. Adding a mode is a row here and its item in the
/// main window's menu; every text, limit, level and bar of it comes from the row.
///
///     // At run time, from the record: nullptr for a value that names no mode.
///     const trials::ModeRow* row = trials::FindMode(state.Mode);
///     const bool complete = row && row->IsTest() && state.CardCount >= row->length;
///     // At compile time, by name:
///     static_assert(trials::ModeOf(trials::Test100).Thresholds().high == 91);
inline constexpr ModeRow Modes[] = {
    {Training, 0, "Тренировка (неогр. кол-во карт)",
     "Режим тренировки (неограниченное количество карт)"},
    {Test30, 30, "Проверка (30 карт)", "Режим тестирования (30 карт)"},
    {Test100, 100, "Проверка (100 карт)", "Режим тестирования (100 карт)"},
};

/// The row of the mode stored as `mode`, or nullptr when no mode has that value.
constexpr const ModeRow* FindMode(std::int32_t mode) {
    for (const ModeRow& row : Modes) {
        if (row.mode == mode)
            return &row;
    }
    return nullptr;
}

/// The row of `mode`, at compile time, where a value that names no mode does not compile.
consteval const ModeRow& ModeOf(Mode mode) {
    return *FindMode(mode);
}

/// Cards in a test of `mode`, 0 in a mode without a limit and for a value that names no mode:
/// such a value never ends a test.
///
///     trials::TestLength(trials::Test30);  // 30
///     trials::TestLength(trials::Training); // 0
constexpr std::int32_t TestLength(Mode mode) {
    const ModeRow* row = FindMode(mode);
    return row ? row->length : 0;
}

} // namespace trials
