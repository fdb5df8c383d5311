#include "runtime/random_source.h"

#include "runtime/runtime.h"

std::uint32_t RandomSource::SeedFromClock(std::uint32_t tickCount)
{
    // Unsigned arithmetic: the tick count wraps after 49.7 days.
    const std::uint32_t seed = tickCount + running_;
    running_ += 100 + (seed & 0xFF);
    Seed(seed);
    return seed;
}

void RandomSource::Seed(std::uint32_t seed) { generator_.seed(seed); }

std::int32_t RandomSource::Next(std::int32_t min, std::int32_t max)
{
    const std::int64_t span = std::int64_t{max} - min + 1;
    if (span <= 0) return min;  // no range to draw from; r mod 0 is undefined
    const std::int64_t r = generator_() & 0x7FFFFFFF;
    return static_cast<std::int32_t>(min + r % span);
}

std::int32_t RgbColour(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    return (red & 0xFF) + (green & 0xFF) * 256 + (blue & 0xFF) * 65536;
}
