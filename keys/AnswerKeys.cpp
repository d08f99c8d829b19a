/*
 * Stateless checks that compare typed text with each side's key and judge from UTF-16 units
 * whether a text is a single character.
 */
#include "keys/AnswerKeys.h"

namespace keys {

Side ChosenSide(std::string_view typed, std::string_view whiteKey, std::string_view blackKey) {
    if (typed == blackKey)
        return Side::Black;
    if (typed == whiteKey)
        return Side::White;
    return Side::None;
}

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

} // namespace

bool IsOneCharacter(std::u16string_view text) {
    if (text.size() == 1)
        return !IsHighSurrogate(text[0]) && !IsLowSurrogate(text[0]);
    // The high half must come first: U+1F600, stored as D83D DE00, passes, while DE00 D83D, two
    // plain letters or empty text fail.
    return text.size() == 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]);
}

} // namespace keys
