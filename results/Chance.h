#pragma once

#include <cstdint>
#include <string>

namespace results {

/// How likely a score is by guessing alone: with every card right or wrong with one chance in
/// two, the probability of a score at least as far from half the cards as `rightCount` of
/// `cardCount`, on the side it lies. From half up (exactly half included) that is the chance of
/// at least `rightCount` right guesses; below half, as the inverted reading counts it, the chance
/// of at most `rightCount`. Needs 0 ≤ `rightCount` ≤ `cardCount`; no cards at all give 1.
double ChanceOfScore(std::int32_t rightCount, std::int32_t cardCount);

/// The most cards whose chances are summed exactly: no sum of the binomial coefficients of 127
/// cards exceeds 2^127, so all fit in 128 bits.
inline constexpr std::int32_t ExactCardLimit = 127;

/// The chance of at least `atLeast` right guesses of `cardCount` ≤ ExactCardLimit cards: the
/// binomial coefficients summed as integers and divided once, so correctly rounded. Not a number
/// for more cards.
double ExactChanceOfAtLeast(std::int32_t atLeast, std::int32_t cardCount);

/// The same for any count, with `atLeast` from half the cards up: the first term by the
/// saddle-point expansion, the rest summed relative to it. Relative error below 1e-12 down to the
/// smallest normal double; smaller chances fade to 0.
double LargeChanceOfAtLeast(std::int32_t atLeast, std::int32_t cardCount);

/// The chance of the score as a tool tip reads it, in UTF-8: «Вероятность при случайном выборе
/// угадать столько же карт или больше: 4.94% (примерно 1 из 20)»; "меньше" in place of "больше"
/// below half. A third or more is told as a share alone, a chance below a hundredth of a per cent
/// as «менее 0.01% (примерно 1 из 240000)», in millions and billions further on, and below one
/// in a trillion as such. Empty before the first card.
std::string ChanceText(std::int32_t rightCount, std::int32_t cardCount);

} // namespace results
