#include "Random.h"

#include <chrono>

namespace trials {

void ClockRandom::SeedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    engine_.seed(seq);
}

std::int32_t ClockRandom::Draw(std::int32_t n) {
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}

} // namespace trials
