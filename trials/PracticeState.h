#pragma once

#include "trials/Modes.h"

#include <cstdint>

namespace trials {

/// The one practice run the program keeps. Every field is a 32-bit signed integer and the flags
/// hold only 0 or 1: that is the record's fixed form, which the windows and the tests read
/// field by field, so it stays as it is. The accessors read the mode and the flags as what they
/// mean.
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

    /// The mode as the mode table names it; only SelectMode and StartPractice store one.
    trials::Mode CurrentMode() const { return static_cast<trials::Mode>(Mode); }
    bool IsLastCorrect() const { return LastCorrect != 0; }
    bool IsStreakOfRights() const { return StreakOfRights != 0; }
    bool IsInputLocked() const { return InputLocked != 0; }
};

/// RightCount × 10000 div CardCount, computed in 64 bits so that no count overflows it.
constexpr std::int32_t PercentX100Of(std::int32_t rightCount, std::int32_t cardCount) {
    if (cardCount <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t{rightCount} * 10000 / cardCount);
}

} // namespace trials
