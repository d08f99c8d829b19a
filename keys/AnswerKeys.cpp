#include "AnswerKeys.h"

namespace keys {

Side ChosenSide(std::string_view typed, std::string_view whiteKey, std::string_view blackKey) {
    if (typed == blackKey)
        return Side::Black;
    if (typed == whiteKey)
        return Side::White;
    return Side::None;
}

} // namespace keys
