#pragma once

#include "trials/PracticeState.h"

#include <cstdint>
#include <string>

namespace results {

/// The four intuition levels, from a score near chance to one far from it.
enum Level : std::int32_t { LevelLow, LevelMedium, LevelAboveAverage, LevelHigh };

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// The score bar: its top edge and height in the window's client coordinates.
struct BarGeometry {
    int top;
    int height;
    friend bool operator==(const BarGeometry&, const BarGeometry&) = default;
};

/// Whether a test of `length` cards with `rightCount` right guesses reads as inverted
/// intuition: fewer right guesses than half the cards.
bool Inverted(std::int32_t rightCount, std::int32_t length);

/// The score that places the test, from half the cards up to all of them: the wrong guesses
/// when inverted, the right ones otherwise.
std::int32_t EffectiveScore(std::int32_t rightCount, std::int32_t length);

/// The level of an effective score in a test of 30 or 100 cards.
Level LevelOf(std::int32_t effectiveScore, std::int32_t length);

/// The level as the window names it, in UTF-8: "Низкий", "Средний!" and so on.
const char* LevelText(Level level);

/// The colour of the score bar at `level`.
Rgb BarColour(Level level);

/// The bar for an effective score: 5 px tall at half the cards, 275 px at all of them, standing
/// on y = 312.
BarGeometry Bar(std::int32_t effectiveScore, std::int32_t length);

/// "(20/30)": right guesses over cards shown.
std::string ScoreText(std::int32_t rightCount, std::int32_t cardCount);

/// Everything the results window shows for a finished test.
struct Assessment {
    std::string scoreText;
    std::string percentText;
    bool inverted;
    std::int32_t effectiveScore;
    Level level;
    BarGeometry bar;
};

/// Assesses the test in `state`, whose mode must be Test30 or Test100.
Assessment Assess(const trials::PracticeState& state);

} // namespace results
