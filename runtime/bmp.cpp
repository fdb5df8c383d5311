/*
 * Writes and recognises one exact form of 24-bit BMP and reads pixels from its rows. Bmp24Headers
 * builds the headers from the size alone, and CanonicalBmp24 accepts data only if its headers
 * equal a fresh build, so a caller may keep just the rows.
 */
#include "runtime/bmp.h"

#include <algorithm>

namespace {

// Pictures larger than this are no screen of ours; it also keeps every size
// below in 32 bits.
constexpr std::int32_t kMaxSide = 32767;

void Put16(std::byte* at, std::uint32_t v)
{
    at[0] = static_cast<std::byte>(v & 0xFF);
    at[1] = static_cast<std::byte>((v >> 8) & 0xFF);
}

// Low half first, giving the little-endian order of BMP whatever the machine's own order or the
// field's alignment.
void Put32(std::byte* at, std::uint32_t v)
{
    Put16(at, v & 0xFFFF);
    Put16(at + 2, v >> 16);
}

}  // namespace

std::size_t Bmp24RowStride(std::int32_t width)
{
    // Rounds up to a multiple of 4: width 5 needs 15 bytes and takes 16. A negative width counts
    // as 0.
    return (static_cast<std::size_t>(std::max(width, 0)) * 3 + 3) & ~std::size_t{3};
}

std::array<std::byte, kBmpHeadersSize> Bmp24Headers(std::int32_t width, std::int32_t height)
{
    std::array<std::byte, kBmpHeadersSize> h{};
    const auto image = static_cast<std::uint32_t>(Bmp24RowStride(width) * static_cast<std::size_t>(std::max(height, 0)));
    std::byte* p = h.data();
    p[0] = std::byte{'B'};
    p[1] = std::byte{'M'};
    Put32(p + 2, static_cast<std::uint32_t>(kBmpHeadersSize) + image);
    Put32(p + 10, static_cast<std::uint32_t>(kBmpHeadersSize));
    Put32(p + 14, 40);
    Put32(p + 18, static_cast<std::uint32_t>(width));
    Put32(p + 22, static_cast<std::uint32_t>(height));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, image);
    return h;
}

std::optional<Bmp24View> CanonicalBmp24(std::span<const std::byte> data)
{
    // Must come first, as the reads below index the header bytes unchecked.
    if (data.size() < kBmpHeadersSize) return std::nullopt;
    auto u32 = [&](std::size_t at) {
        return std::to_integer<std::uint32_t>(data[at]) | (std::to_integer<std::uint32_t>(data[at + 1]) << 8) |
               (std::to_integer<std::uint32_t>(data[at + 2]) << 16) | (std::to_integer<std::uint32_t>(data[at + 3]) << 24);
    };
    const auto width = static_cast<std::int32_t>(u32(18)), height = static_cast<std::int32_t>(u32(22));
    // Zero and negative sizes go, top-down pictures among them. At the limit the rows take 98304 *
    // 32767 bytes, which still fits 32 unsigned bits.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    const std::size_t stride = Bmp24RowStride(width);
    if (data.size() != kBmpHeadersSize + stride * static_cast<std::size_t>(height)) return std::nullopt;
    const auto headers = Bmp24Headers(width, height);
    if (!std::equal(headers.begin(), headers.end(), data.begin())) return std::nullopt;
    // The rows are a view into data, not a copy, so data must outlive the result.
    return Bmp24View{width, height, stride, data.subspan(kBmpHeadersSize)};
}

std::int32_t Bmp24PixelColour(std::span<const std::byte> rows, std::size_t stride, std::int32_t height,
                              std::int32_t x, std::int32_t y)
{
    // Rows are stored bottom-up: with height 10, y = 0 is stored row 9, and x = 2 starts at byte 6
    // of it.
    const std::byte* p = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
    // Stored blue, green, red.
    return std::to_integer<std::int32_t>(p[2]) | (std::to_integer<std::int32_t>(p[1]) << 8) |
           (std::to_integer<std::int32_t>(p[0]) << 16);
}
