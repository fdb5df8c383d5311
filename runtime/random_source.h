// The run time's pseudo-random generator and the seed it takes from the
// clock; the Win32 layer supplies the tick count.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
public:
    // The seed for a call without one: the tick count plus the running value,
    // which then grows by 100 plus the seed's low 8 bits. Seeds with it and
    // returns it.
    std::uint32_t SeedFromClock(std::uint32_t tickCount);
    void Seed(std::uint32_t seed);
    // min + r mod (max - min + 1); min when max lies below min.
    std::int32_t Next(std::int32_t min, std::int32_t max);

private:
    std::uint32_t running_ = 0;
    std::mt19937 generator_{0};
};
