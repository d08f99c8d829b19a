#pragma once

#include <string_view>

namespace keys {

/// Shown in place of a side's key while that side waits for its new key. No single typed
/// character equals it, so a waiting side has no key.
inline constexpr std::string_view KeyPrompt = "нажмите (кроме стрелок)";

/// The keys every start of the program uses.
inline constexpr std::string_view DefaultWhiteKey = "4";
inline constexpr std::string_view DefaultBlackKey = "6";

enum class Side { None, White, Black };

/// The side that the one-character text `typed` chooses. Black is tested first, so a key both
/// sides share chooses black; the match is exact, so upper and lower case are different keys.
Side ChosenSide(std::string_view typed, std::string_view whiteKey, std::string_view blackKey);

} // namespace keys
