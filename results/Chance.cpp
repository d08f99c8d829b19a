#include "results/Chance.h"

#include <array>
#include <cmath>
#include <numbers>

namespace results {

namespace {

// GCC's and Clang's own 128-bit integer: the build takes no other compiler.
using Count = unsigned __int128;

/// δ(n) = ln n! − ln(√(2πn) (n/e)^n), the error of Stirling's formula. Below 16 the terms of
/// the direct form are small enough (ln 15! ≈ 28) to lose nothing that matters in a logarithm.
double StirlingError(double n) {
    if (n <= 15)
        return std::lgamma(n + 1) - (n + 0.5) * std::log(n) + n -
               0.5 * std::log(2 * std::numbers::pi);
    constexpr double s0 = 1.0 / 12, s1 = 1.0 / 360, s2 = 1.0 / 1260, s3 = 1.0 / 1680,
                     s4 = 1.0 / 1188;
    const double nn = n * n;
    if (n > 500)
        return (s0 - s1 / nn) / n;
    if (n > 80)
        return (s0 - (s1 - s2 / nn) / nn) / n;
    if (n > 35)
        return (s0 - (s1 - (s2 - s3 / nn) / nn) / nn) / n;
    return (s0 - (s1 - (s2 - (s3 - s4 / nn) / nn) / nn) / nn) / n;
}

/// x ln(x/m) + m − x, the deviance of x from the mean m. Near the mean the two halves cancel,
/// so there it is summed as a series in odd powers of (x − m)/(x + m), which falls off fast.
double Deviance(double x, double m) {
    if (std::fabs(x - m) < 0.1 * (x + m)) {
        double v = (x - m) / (x + m);
        double sum = (x - m) * v;
        double term = 2 * x * v;
        v *= v;
        for (int j = 1; j < 1000; ++j) {
            term *= v;
            const double next = sum + term / (2 * j + 1);
            if (next == sum)
                return sum;
            sum = next;
        }
        return sum;
    }
    return x * std::log(x / m) + m - x;
}

/// ln of the chance of exactly k right guesses of n, for 0 < k < n, by Loader's saddle-point
/// expansion: no two large logarithms are subtracted, so it keeps its precision for any n.
double LogChanceOfExactly(double k, double n) {
    const double half = n / 2;
    return StirlingError(n) - StirlingError(k) - StirlingError(n - k) - Deviance(k, half) -
           Deviance(n - k, half) + 0.5 * std::log(n / (2 * std::numbers::pi * k * (n - k)));
}

} // namespace

double ExactChanceOfAtLeast(std::int32_t atLeast, std::int32_t cardCount) {
    if (cardCount < 0 || cardCount > ExactCardLimit)
        return std::nan("");
    // One row of Pascal's triangle, by additions alone: no coefficient of it exceeds 2^127.
    std::array<Count, ExactCardLimit + 1> row{};
    row[0] = 1;
    for (std::int32_t n = 1; n <= cardCount; ++n) {
        for (std::int32_t k = n; k > 0; --k)
            row[k] += row[k - 1];
    }
    Count ways = 0;
    for (std::int32_t k = atLeast < 0 ? 0 : atLeast; k <= cardCount; ++k)
        ways += row[k];
    // The conversion rounds once and scaling by a power of two is exact.
    return std::ldexp(static_cast<double>(ways), -cardCount);
}

double LargeChanceOfAtLeast(std::int32_t atLeast, std::int32_t cardCount) {
    if (atLeast >= cardCount)
        return atLeast == cardCount ? std::ldexp(1.0, -cardCount) : 0.0;
    const double n = cardCount;
    // The tail in units of its first term. From half up each term is smaller than the one before
    // by a falling ratio r, so what is left after a term is below term · r / (1 − r).
    double sum = 1;
    double term = 1;
    for (double k = atLeast; k < n; ++k) {
        const double ratio = (n - k) / (k + 1);
        term *= ratio;
        sum += term;
        if (term * ratio < 1e-17 * sum * (1 - ratio))
            break;
    }
    return std::exp(LogChanceOfExactly(atLeast, n) + std::log(sum));
}

double ChanceOfScore(std::int32_t rightCount, std::int32_t cardCount) {
    if (cardCount <= 0)
        return 1;
    // Below half the chance of at most r right is, by the symmetry of a fair guess, that of at
    // least r wrong.
    const std::int32_t atLeast =
        std::int64_t{rightCount} * 2 >= cardCount ? rightCount : cardCount - rightCount;
    return cardCount <= ExactCardLimit ? ExactChanceOfAtLeast(atLeast, cardCount)
                                       : LargeChanceOfAtLeast(atLeast, cardCount);
}

namespace {

/// 1/p as "примерно 1 из …" reads it: whole below ten, two significant figures above, and from
/// a million on in millions, billions or trillions with at most one decimal.
std::string OneIn(double p) {
    const double n = 1 / p;
    std::int64_t value = std::llround(n);
    if (value >= 10) {
        std::int64_t scale = 1;
        while (n / static_cast<double>(scale) >= 100)
            scale *= 10;
        std::int64_t figures = std::llround(n / static_cast<double>(scale));
        if (figures >= 100) {
            figures /= 10;
            scale *= 10;
        }
        value = figures * scale;
    }
    struct Unit {
        std::int64_t size;
        const char* name;
    };
    constexpr Unit units[] = {
        {1'000'000'000'000, " трлн"}, {1'000'000'000, " млрд"}, {1'000'000, " млн"}};
    for (const Unit& unit : units) {
        if (value < unit.size)
            continue;
        const std::int64_t tenths = value / (unit.size / 10);
        std::string text = std::to_string(tenths / 10);
        if (tenths % 10 != 0)
            text += '.' + std::to_string(tenths % 10);
        return text + unit.name;
    }
    return std::to_string(value);
}

} // namespace

std::string ChanceText(std::int32_t rightCount, std::int32_t cardCount) {
    if (cardCount <= 0 || rightCount < 0 || rightCount > cardCount)
        return {};
    const bool below = std::int64_t{rightCount} * 2 < cardCount;
    const double p = ChanceOfScore(rightCount, cardCount);

    std::string text =
        below ? "Вероятность при случайном выборе угадать столько же карт или меньше: "
              : "Вероятность при случайном выборе угадать столько же карт или больше: ";
    if (p >= 1e-4) {
        // Rounded to the nearest hundredth of a per cent, where the share of right guesses is cut:
        // a chance is told as near as it can be.
        const std::int64_t hundredths = std::llround(p * 10000);
        text += std::to_string(hundredths / 100) + '.';
        if (hundredths % 100 < 10)
            text += '0';
        text += std::to_string(hundredths % 100) + '%';
    } else {
        // «менее», so that it does not echo the «или меньше» of a score below half.
        text += "менее 0.01%";
    }
    // A chance of a third or more is plain enough as a share; odds add nothing to it.
    if (p * 3 >= 1)
        return text;
    if (p < 1e-12)
        return text + " (менее 1 из триллиона)";
    return text + " (примерно 1 из " + OneIn(p) + ')';
}

} // namespace results
