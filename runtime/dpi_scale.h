// Scaled displays: the templates give places, sizes and fonts in pixels of a
// 96-DPI screen; a window and its units are made at the window's own DPI.
// The arithmetic lives here, apart from Win32, so that it is tested natively.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::int32_t kDesignDpi = 96;

// value × to ÷ from, rounded half away from zero (as MulDiv rounds).
std::int32_t RescalePixels(std::int32_t value, std::int32_t fromDpi, std::int32_t toDpi);
// A template's design pixels at this DPI: 329 at 120 DPI is 411, at 144 DPI 494.
inline std::int32_t ScaleForDpi(std::int32_t designPixels, std::int32_t dpi)
{
    return RescalePixels(designPixels, kDesignDpi, dpi);
}

// Pixels (row-major 0xAARRGGBB, not premultiplied) resampled to a new size.
// Each target pixel averages the source area it covers, weighted by alpha,
// so at whole multiples every target pixel copies one source pixel (nearest
// neighbour, crisp), and otherwise an edge shares out between two pixels.
std::vector<std::uint32_t> ScalePixelsSmooth(std::span<const std::uint32_t> pixels, std::int32_t width,
                                             std::int32_t height, std::int32_t toWidth, std::int32_t toHeight);
// Each target pixel takes the source pixel under its centre: for decisions
// that must stay exact per pixel, such as which pixels a shape keeps.
std::vector<std::uint32_t> ScalePixelsNearest(std::span<const std::uint32_t> pixels, std::int32_t width,
                                              std::int32_t height, std::int32_t toWidth, std::int32_t toHeight);
