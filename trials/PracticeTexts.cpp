#include "PracticeTexts.h"

namespace trials {

std::string PercentText(std::int32_t percentX100) {
    const std::int32_t hundredths = percentX100 % 100;
    std::string text = "[ " + std::to_string(percentX100 / 100) + ".";
    if (hundredths < 10)
        text += '0';
    return text + std::to_string(hundredths) + "% ]";
}

std::string TotalText(std::int32_t mode, std::int32_t cardCount) {
    const std::int32_t length = TestLength(mode);
    if (length == 0)
        return std::to_string(cardCount);
    return std::to_string(cardCount) + "   (осталось " + std::to_string(length - cardCount) + ")";
}

std::string StreakText(std::int32_t streakOfRights, std::int32_t streakLength) {
    return (streakOfRights == 1 ? "+" : "-") + std::to_string(streakLength);
}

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
