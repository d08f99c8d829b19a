#pragma once

#include <cstdint>

namespace trials {

/// The three practice modes; the values are those stored in PracticeState::Mode.
enum Mode : std::int32_t { Training = 0, Test30 = 1, Test100 = 2 };

/// The one practice run the program keeps. Flags hold only 0 or 1.
struct PracticeState {
    std::int32_t Mode = 0;
    std::int32_t RightCount = 0;
    std::int32_t WrongCount = 0;
    std::int32_t CardCount = 0;
    /// Share of right guesses in hundredths of a per cent, as last computed.
    std::int32_t PercentX100 = 0;
    std::int32_t StreakLength = 0;
    std::int32_t StreakOfRights = 0;
    std::int32_t CardIsBlack = 0;
    std::int32_t ChoseWhite = 0;
    std::int32_t LastCorrect = 0;
    std::int32_t InputLocked = 0;
};

/// Number of cards in a test: 30 in Test30, 100 in Test100, 0 in Training (no limit).
constexpr std::int32_t TestLength(std::int32_t mode) {
    return mode == Test30 ? 30 : mode == Test100 ? 100 : 0;
}

/// RightCount × 10000 div CardCount, computed in 64 bits so that no count overflows it.
constexpr std::int32_t PercentX100Of(std::int32_t rightCount, std::int32_t cardCount) {
    if (cardCount <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t{rightCount} * 10000 / cardCount);
}

} // namespace trials
