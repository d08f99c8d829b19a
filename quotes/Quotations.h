#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quotes {

inline constexpr std::int32_t QuoteCount = 11;

/// Short advice on practising intuition, one of which the quotations window shows at a time.
/// UTF-8; each is 110 to 240 characters long.
extern const std::array<std::string_view, QuoteCount> Quotations;

} // namespace quotes
