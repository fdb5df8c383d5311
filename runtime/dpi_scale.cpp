/*
 * Converts pixel measures between DPI values and resamples 32-bit pixel grids to another size.
 * Both scalers check their input through Valid and return an empty vector when it fails. The
 * smooth one blends through lists of weighted source indices that Taps builds per axis; the
 * nearest one works out one source index per axis and copies that pixel whole. No state is kept
 * between calls.
 */
#include "runtime/dpi_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t RescalePixels(std::int32_t value, std::int32_t fromDpi, std::int32_t toDpi)
{
    // A DPI of zero or less gives the value back unchanged, which also keeps the division below
    // from dividing by zero.
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi) return value;
    const std::int64_t num = std::int64_t{value} * toDpi;
    const std::int64_t half = fromDpi / 2;
    // Integer division truncates toward zero, so a negative product is rounded by its magnitude
    // and negated again: -1 from 96 to 144 gives -((144 + 48) / 96) = -2, the mirror of 1 giving
    // 2.
    const std::int64_t q = num >= 0 ? (num + half) / fromDpi : -((-num + half) / fromDpi);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(q, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {

bool Valid(std::span<const std::uint32_t> pixels, std::int32_t w, std::int32_t h, std::int32_t tw, std::int32_t th)
{
    return w > 0 && h > 0 && tw > 0 && th > 0 && pixels.size() >= static_cast<std::size_t>(w) * h;
}

struct Tap {
    std::int32_t source;
    double weight;
};

// For each target index, the source indices it covers and how much of each.
std::vector<std::vector<Tap>> Taps(std::int32_t from, std::int32_t to)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    // Target i covers the source interval from i * step to (i + 1) * step. From 2 to 3 the step is
    // 2/3, so target 1 covers 0.667 to 1.333 and takes half of source 0 and half of source 1.
    const double step = static_cast<double>(from) / to;
    for (std::int32_t i = 0; i < to; ++i) {
        const double a = i * step, b = (i + 1) * step;
        for (auto s = static_cast<std::int32_t>(std::floor(a)); s < b && s < from; ++s) {
            const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
            // Rounding can push an interval a hair over a pixel boundary; such slivers are
            // dropped. Dividing by step makes the weights of one target add up to about 1.
            if (w > 1e-9) taps[static_cast<std::size_t>(i)].push_back({s, w / step});
        }
    }
    return taps;
}

}  // namespace

std::vector<std::uint32_t> ScalePixelsSmooth(std::span<const std::uint32_t> pixels, std::int32_t width,
                                             std::int32_t height, std::int32_t toWidth, std::int32_t toHeight)
{
    if (!Valid(pixels, width, height, toWidth, toHeight)) return {};
    const auto xs = Taps(width, toWidth), ys = Taps(height, toHeight);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight);
    for (std::int32_t y = 0; y < toHeight; ++y) {
        for (std::int32_t x = 0; x < toWidth; ++x) {
            // Colours weighted by alpha, so a transparent pixel lends none.
            double a = 0, r = 0, g = 0, b = 0;
            for (const Tap& ty : ys[static_cast<std::size_t>(y)]) {
                const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(ty.source) * width;
                for (const Tap& tx : xs[static_cast<std::size_t>(x)]) {
                    const std::uint32_t p = row[tx.source];
                    const double w = tx.weight * ty.weight, pa = (p >> 24) * w;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            std::uint32_t px = 0;
            // Dividing by a takes the alpha weight out of the colours again. An opaque red and a
            // fully transparent pixel in equal parts give alpha 127.5, rounded to 128, and still
            // red 255. With a at 0 there is no colour to recover, and the pixel stays 0.
            if (a > 0) px = byte(a) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
            out[static_cast<std::size_t>(y) * toWidth + x] = px;
        }
    }
    return out;
}

std::vector<std::uint32_t> ScalePixelsNearest(std::span<const std::uint32_t> pixels, std::int32_t width,
                                              std::int32_t height, std::int32_t toWidth, std::int32_t toHeight)
{
    if (!Valid(pixels, width, height, toWidth, toHeight)) return {};
    auto source = [](std::int32_t i, std::int32_t from, std::int32_t to) {
        // The centre (i + 0.5) * from / to, kept in integers by doubling both sides. From 3 to 2,
        // target 0 reads 3 / 4 = 0 and target 1 reads 9 / 4 = 2, so source 1 is skipped.
        return static_cast<std::int32_t>(std::min<std::int64_t>(from - 1, (std::int64_t{2} * i + 1) * from / (2 * to)));
    };
    std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight);
    for (std::int32_t y = 0; y < toHeight; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(source(y, height, toHeight)) * width;
        for (std::int32_t x = 0; x < toWidth; ++x)
            out[static_cast<std::size_t>(y) * toWidth + x] = row[source(x, width, toWidth)];
    }
    return out;
}
