#pragma once

#include "PracticeState.h"

#include <string>

namespace trials {

/// Texts the main window shows for the practice run, in UTF-8.

/// "[ 66.66% ]" for 6666: whole per cent, a point and exactly two digits.
std::string PercentText(std::int32_t percentX100);

/// The percent text before the first reveal and after a restart.
inline constexpr const char* InitialPercentText = "[ 0% ]";

/// "12   (осталось 18)" in a test mode, "45" in Training.
std::string TotalText(std::int32_t mode, std::int32_t cardCount);

/// "+4" for a run of four right guesses, "-3" for three wrong ones.
std::string StreakText(std::int32_t streakOfRights, std::int32_t streakLength);

/// The caption under the targets that names the mode.
std::string ModeCaption(std::int32_t mode);

} // namespace trials
