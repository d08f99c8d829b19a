/*
 * Turns the state of a practice into the values that describe a finished test. Assess finds the
 * row of the mode and gives nothing unless it is a test; otherwise the right count becomes an
 * effective score, which picks the level and sizes the bar. The functions keep no state between
 * calls.
 */
#include "results/Assessment.h"

#include "trials/PracticeTexts.h"

namespace results {

bool Inverted(std::int32_t rightCount, std::int32_t length) {
    return rightCount < length / 2;
}

std::int32_t EffectiveScore(std::int32_t rightCount, std::int32_t length) {
    // With 30 cards, 10 right guesses are inverted and score 20, the same as 20 right ones.
    return Inverted(rightCount, length) ? length - rightCount : rightCount;
}

Level LevelOf(std::int32_t effectiveScore, const trials::ModeRow& mode) {
    const trials::LevelThresholds t = mode.Thresholds();
    // Tested from the highest threshold down, so the first one reached decides and a score equal
    // to a threshold belongs to the higher level.
    if (effectiveScore >= t.high)
        return LevelHigh;
    if (effectiveScore >= t.aboveAverage)
        return LevelAboveAverage;
    if (effectiveScore >= t.medium)
        return LevelMedium;
    return LevelLow;
}

std::string LevelName(Level level) {
    switch (level) {
    case LevelMedium:
        return "Средний";
    case LevelAboveAverage:
        return "Выше среднего";
    case LevelHigh:
        return "Высокий";
    case LevelLow:
        break;
    }
    return "Низкий";
}

std::string LevelText(Level level) {
    // Relies on the levels being consecutive: LevelAboveAverage minus LevelLow is 2, hence two
    // marks.
    return LevelName(level) + std::string(static_cast<std::size_t>(level - LevelLow), '!');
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

BarGeometry Bar(std::int32_t effectiveScore, const trials::ModeRow& mode) {
    // Integer division truncates on purpose: the bar's steps are whole pixels of the formula.
    const std::int32_t n = mode.length, half = mode.length / 2;
    // Multiplication must come before division: for 20 of 30, 270 * 5 / 15 is 90, while 5 / 15
    // alone would be 0. The length must be at least 2, or half is zero.
    return {37 + 270 * (n - effectiveScore) / half, 270 * (effectiveScore - half) / half + 5};
}

std::string ScoreText(std::int32_t rightCount, std::int32_t cardCount) {
    trials::ShortText text;
    text << '(' << rightCount << '/' << cardCount << ')';
    return text.str();
}

Assessment Assess(const trials::PracticeState& state, const trials::ModeRow& mode) {
    const std::int32_t score = EffectiveScore(state.RightCount, mode.length);
    const Level level = LevelOf(score, mode);
    // The texts use the raw count while level and bar use the effective score, so 10 of 30 reads
    // "(10/30)" but has the bar of 20.
    return {ScoreText(state.RightCount, state.CardCount),
            trials::FormatPercent(trials::PercentX100Of(state.RightCount, state.CardCount)).str(),
            Inverted(state.RightCount, mode.length),
            score,
            level,
            Bar(score, mode)};
}

std::optional<Assessment> Assess(const trials::PracticeState& state) {
    const trials::ModeRow* mode = trials::FindMode(state.Mode);
    // The null test comes first because FindMode may find no row.
    if (!mode || !mode->IsTest())
        return std::nullopt;
    return Assess(state, *mode);
}

} // namespace results
