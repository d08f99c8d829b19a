#include "trials/Random.h"

#include <chrono>

namespace trials {

namespace {

std::int32_t UniformDraw(std::mt19937& engine, std::int32_t n) {
    // The distribution is undefined for an empty range; a range of one value needs no draw.
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine);
}

} // namespace

void ClockRandom::SeedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    engine_.seed(seq);
}

std::int32_t ClockRandom::Draw(std::int32_t n) {
    return UniformDraw(engine_, n);
}

std::int32_t SeededRandom::Draw(std::int32_t n) {
    return UniformDraw(engine_, n);
}

std::int32_t SeededRandom::Peek(std::int32_t n) const {
    std::mt19937 copy = engine_;
    return UniformDraw(copy, n);
}

} // namespace trials
