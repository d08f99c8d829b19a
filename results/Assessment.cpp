#include "results/Assessment.h"

#include "trials/PracticeTexts.h"

namespace results {

namespace {

/// The lowest effective score of each level above LevelLow, for one test length.
struct Thresholds {
    std::int32_t medium, aboveAverage, high;
};

constexpr Thresholds ThresholdsOf(std::int32_t length) {
    return length == 100 ? Thresholds{64, 77, 91} : Thresholds{20, 24, 28};
}

} // namespace

bool Inverted(std::int32_t rightCount, std::int32_t length) {
    return rightCount < length / 2;
}

std::int32_t EffectiveScore(std::int32_t rightCount, std::int32_t length) {
    return Inverted(rightCount, length) ? length - rightCount : rightCount;
}

Level LevelOf(std::int32_t effectiveScore, std::int32_t length) {
    const Thresholds t = ThresholdsOf(length);
    if (effectiveScore >= t.high)
        return LevelHigh;
    if (effectiveScore >= t.aboveAverage)
        return LevelAboveAverage;
    if (effectiveScore >= t.medium)
        return LevelMedium;
    return LevelLow;
}

const char* LevelText(Level level) {
    switch (level) {
    case LevelMedium:
        return "Средний!";
    case LevelAboveAverage:
        return "Выше среднего!!";
    case LevelHigh:
        return "Высокий!!!";
    case LevelLow:
        break;
    }
    return "Низкий";
}

Rgb BarColour(Level level) {
    switch (level) {
    case LevelMedium:
        return {255, 154, 154};
    case LevelAboveAverage:
        return {154, 154, 255};
    case LevelHigh:
        return {154, 255, 154};
    case LevelLow:
        break;
    }
    return {160, 160, 160};
}

BarGeometry Bar(std::int32_t effectiveScore, std::int32_t length) {
    // Integer division truncates on purpose: the bar of a 100-card test moves in 5.4 px steps.
    if (length == 100)
        return {37 + (54 * (100 - effectiveScore)) / 10, (54 * (effectiveScore - 50)) / 10 + 5};
    return {37 + 18 * (30 - effectiveScore), 18 * (effectiveScore - 15) + 5};
}

std::string ScoreText(std::int32_t rightCount, std::int32_t cardCount) {
    trials::ShortText text;
    text << '(' << rightCount << '/' << cardCount << ')';
    return text.str();
}

Assessment Assess(const trials::PracticeState& state) {
    const std::int32_t length = trials::TestLength(state.Mode);
    const std::int32_t score = EffectiveScore(state.RightCount, length);
    const Level level = LevelOf(score, length);
    return {ScoreText(state.RightCount, state.CardCount),
            trials::FormatPercent(trials::PercentX100Of(state.RightCount, state.CardCount)).str(),
            Inverted(state.RightCount, length),
            score,
            level,
            Bar(score, length)};
}

} // namespace results
