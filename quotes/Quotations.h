#pragma once

#include "trials/Random.h"

#include <array>
#include <cstdint>
#include <string_view>

// The quotation table and the draw, free of any window toolkit.

namespace quotes {

inline constexpr std::int32_t QuoteCount = 11;

/// Short advice on practising intuition, one of which the quotations window shows at a time.
/// UTF-8; each is 110 to 240 characters long.
extern const std::array<std::string_view, QuoteCount> Quotations;

/// The index of the quotation to show next, drawn from the program's one generator; the same
/// quotation may come twice in a row.
inline std::int32_t DrawQuotation(trials::RandomSource& random) {
    return random.Draw(QuoteCount);
}

} // namespace quotes
