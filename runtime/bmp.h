// The layout of a 24-bit uncompressed BMP file: a 14-byte file header, a
// 40-byte information header, then the pixel rows bottom-up, each padded to
// a multiple of 4 bytes. Screen captures are made in it, and draw panels keep
// such a picture as the rows alone, since a DIB section holds them as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t kBmpHeadersSize = 54;

// Bytes per row, padding included.
std::size_t Bmp24RowStride(std::int32_t width);

// The two headers of a file of that size: "BM", file size, reserved zeros,
// pixel offset 54; header size 40, width, positive height, 1 plane, 24 bits,
// no compression, the image size, no resolution, no palette.
std::array<std::byte, kBmpHeadersSize> Bmp24Headers(std::int32_t width, std::int32_t height);

struct Bmp24View {
    std::int32_t width = 0, height = 0;
    std::size_t stride = 0;
    std::span<const std::byte> rows;  // bottom-up, height * stride bytes
};

// The picture when data is exactly such a file (the headers as Bmp24Headers
// makes them and the rows, nothing more), so that the headers can be made
// again from the size alone; nullopt for anything else.
std::optional<Bmp24View> CanonicalBmp24(std::span<const std::byte> data);

// The colour (0x00BBGGRR) of the pixel at (x, y) counted from the top-left
// corner, of rows laid out as above; x and y must lie inside the picture.
std::int32_t Bmp24PixelColour(std::span<const std::byte> rows, std::size_t stride, std::int32_t height,
                              std::int32_t x, std::int32_t y);
