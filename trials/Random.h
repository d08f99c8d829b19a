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
    /// A uniform integer from 0 to n − 1. A range of one value, or none (n ≤ 1), gives 0 and
    /// leaves the sequence where it was.
    virtual std::int32_t Draw(std::int32_t n) = 0;
};

/// Mersenne twister seeded from the system clock.
class ClockRandom final : public RandomSource {
public:
    void SeedFromClock() override;
    std::int32_t Draw(std::int32_t n) override;

private:
    std::mt19937 engine_;
};

/// The same generator and draw pinned to a seed, for reproducible runs: the start-up's seeding
/// from the clock leaves it where it is.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) { engine_.seed(seed); }

    void SeedFromClock() override {}
    /// Starts the sequence of `seed` again.
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    std::int32_t Draw(std::int32_t n) override;
    /// What the next Draw(n) will give, without drawing it.
    std::int32_t Peek(std::int32_t n) const;

private:
    std::mt19937 engine_;
};

} // namespace trials
