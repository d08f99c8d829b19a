#pragma once

#include <cstdint>
#include <random>

namespace trials {

/// The program's one source of chance, shared by the cards and the quotations.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    /// Seeds from the clock; the program does it once, at start-up.
    virtual void SeedFromClock() = 0;
    /// A uniform integer from 0 to n − 1; n must be positive.
    virtual std::int32_t Draw(std::int32_t n) = 0;
};

/// Mersenne twister seeded from the system clock.
class ClockRandom final : public RandomSource {
public:
    void SeedFromClock() override;
    /// Pins the sequence, for reproducible runs.
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    std::int32_t Draw(std::int32_t n) override;

private:
    std::mt19937 engine_;
};

} // namespace trials
