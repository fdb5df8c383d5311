// The 24-bit BMP file layout of screen captures and draw-panel pictures.
#include "runtime/bmp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Assembles four bytes little-endian, lowest address first, so 36 00 00 00 (hex) reads as 54.
// Going byte by byte lets it read fields at offsets such as 2 and 10 that are not 4-byte aligned.
// There is no bounds check: at + 3 must lie inside the span.
std::uint32_t U32(std::span<const std::byte> b, std::size_t at)
{
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(b[at + 2]) << 16 | std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t U16(std::span<const std::byte> b, std::size_t at)
{
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8;
}

// A whole file whose pixel (x, y) from the top-left is red x, green y, blue 7.
std::vector<std::byte> File(std::int32_t w, std::int32_t h)
{
    const auto headers = Bmp24Headers(w, h);
    std::vector<std::byte> f(headers.begin(), headers.end());
    const std::size_t stride = Bmp24RowStride(w);
    f.resize(kBmpHeadersSize + stride * h, std::byte{0});
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Rows are stored bottom-up, so row y from the top sits h - 1 - y strides into the
            // pixel data. For a 3 x 2 file the stride is 12 and pixel (2, 0) starts at 54 + 12 + 6
            // = 72.
            std::byte* p = f.data() + kBmpHeadersSize + (h - 1 - y) * stride + x * 3;
            p[0] = std::byte{7};
            // Coordinates are cut to one byte, so pixels stay distinguishable only while w and h
            // are at most 256.
            p[1] = static_cast<std::byte>(y);
            p[2] = static_cast<std::byte>(x);
        }
    return f;
}

}  // namespace

TEST(Bmp24, HeadersAndRowPaddingForEachWidthModuloFour)
{
    // The expected stride is three bytes per pixel rounded up to a multiple of four: width 5 gives
    // 15, stored as 16, and 1366 gives 4098, stored as 4100.
    struct Case { std::int32_t width, height; std::size_t stride; };
    const Case cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 1, 12}, {5, 2, 16}, {1366, 768, 4100},
                          {1920, 1080, 5760}, {1023, 5, 3072}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(Bmp24RowStride(c.width), c.stride);
        const auto h = Bmp24Headers(c.width, c.height);
        EXPECT_EQ(std::to_integer<char>(h[0]), 'B');
        EXPECT_EQ(std::to_integer<char>(h[1]), 'M');
        EXPECT_EQ(U32(h, 2), 54 + c.stride * c.height);  // file size
        EXPECT_EQ(U32(h, 6), 0u);                         // reserved
        EXPECT_EQ(U32(h, 10), 54u);                       // pixel offset
        EXPECT_EQ(U32(h, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(U32(h, 18)), c.width);
        EXPECT_EQ(static_cast<std::int32_t>(U32(h, 22)), c.height);  // positive: bottom-up
        EXPECT_EQ(U16(h, 26), 1u);
        EXPECT_EQ(U16(h, 28), 24u);
        EXPECT_EQ(U32(h, 30), 0u);  // no compression
        EXPECT_EQ(U32(h, 34), c.stride * c.height);
        // The resolution and palette-count fields must all be zero.
        for (std::size_t i = 38; i < 54; ++i) EXPECT_EQ(h[i], std::byte{0}) << i;
    }
}

TEST(Bmp24, PixelsReadTopDownFromBottomUpPaddedRows)
{
    // These widths need 1, 3, 1 and 2 padding bytes per row, so a reader that ignores padding
    // drifts from the second stored row on.
    for (const std::int32_t w : {1, 3, 5, 6}) {
        const auto f = File(w, 4);
        const auto v = CanonicalBmp24(f);
        ASSERT_TRUE(v) << w;
        EXPECT_EQ(v->width, w);
        EXPECT_EQ(v->height, 4);
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                EXPECT_EQ(Bmp24PixelColour(v->rows, v->stride, v->height, x, y), x | y << 8 | 7 << 16) << x << "," << y;
    }
}

TEST(Bmp24, OnlyTheExactFileLayoutIsCanonical)
{
    const auto good = File(3, 2);
    // The unmodified 78-byte file has to pass first, or the rejections below would prove nothing.
    ASSERT_TRUE(CanonicalBmp24(good));
    auto with = [&](std::size_t at, std::byte b) {
        auto f = good;
        f[at] = b;
        return f;
    };
    auto sized = [&](std::size_t n) {
        auto f = good;
        f.resize(n);
        return f;
    };
    const std::vector<std::byte> empty;
    // Each entry breaks one thing. Byte 25 is the top byte of the height, so 0xFF turns 2
    // negative; byte 18 holds the whole width of 3, so clearing it gives zero.
    const std::pair<const char*, std::vector<std::byte>> bad[] = {
        {"empty", empty},
        {"headers only", sized(54)},
        {"a row short", sized(good.size() - 12)},
        {"a byte more", sized(good.size() + 1)},
        {"not BM", with(0, std::byte{'X'})},
        {"32 bits", with(28, std::byte{32})},
        {"compressed", with(30, std::byte{1})},
        {"palette offset", with(10, std::byte{58})},
        {"a resolution", with(38, std::byte{1})},
        {"negative height", with(25, std::byte{0xFF})},
        {"zero width", with(18, std::byte{0})},
    };
    for (const auto& [what, data] : bad) EXPECT_FALSE(CanonicalBmp24(data)) << what;
}
