#pragma once

#include <string_view>

// The rules of the answer keys, free of any window toolkit.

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

/// Whether the UTF-16 text `text` is exactly one whole code point: a character of the basic
/// plane, or the surrogate pair of one outside it. Only such a text can be a key.
bool IsOneCharacter(std::u16string_view text);

} // namespace keys
