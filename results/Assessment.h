#pragma once

#include "trials/Modes.h"
#include "trials/PracticeState.h"

#include <cstdint>
#include <optional>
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

/// The level of an effective score in a test of `mode`, from the thresholds of its row.
///
///     results::LevelOf(20, trials::ModeOf(trials::Test30)); // LevelMedium
Level LevelOf(std::int32_t effectiveScore, const trials::ModeRow& mode);

/// The name of a level, in UTF-8, as the captions of its band say it: "Низкий", "Средний",
/// "Выше среднего", "Высокий".
std::string LevelName(Level level);

/// The level reached, as the window announces it: its name with one exclamation mark for each
/// level above the lowest ("Низкий", "Средний!", "Выше среднего!!", "Высокий!!!").
std::string LevelText(Level level);

/// The colour of the score bar at `level`.
Rgb BarColour(Level level);

/// The bar for an effective score E in a test of N cards: 5 px tall at half the cards, 275 px at
/// all of them, standing on y = 312. Top 37 + 270·(N − E) div (N/2), height
/// 270·(E − N/2) div (N/2) + 5, truncated, so a 100-card bar moves in 5.4 px steps.
///
///     results::Bar(20, trials::ModeOf(trials::Test30)); // {217, 95}
BarGeometry Bar(std::int32_t effectiveScore, const trials::ModeRow& mode);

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

/// Assesses the test in `state` by the row of its mode: nothing in a mode without a limit or for
/// a mode value that names no mode.
///
///     if (const auto a = results::Assess(practice.State()))
///         show(a->scoreText, LevelText(a->level), a->bar);
std::optional<Assessment> Assess(const trials::PracticeState& state);

/// The same by a given row, whose length the test in `state` has.
Assessment Assess(const trials::PracticeState& state, const trials::ModeRow& mode);

} // namespace results
