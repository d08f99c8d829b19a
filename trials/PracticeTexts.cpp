/*
 * Gives the caption for a stored mode number; unknown values get the 30-card test's caption.
 */
#include "trials/PracticeTexts.h"

namespace trials {

std::string ModeCaption(std::int32_t mode) {
    switch (mode) {
    case Training:
        return "Тренировка (неогр. кол-во карт)";
    case Test100:
        return "Проверка (100 карт)";
    default:
        return "Проверка (30 карт)";
    }
}

} // namespace trials
