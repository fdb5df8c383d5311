// Places, sizes and pictures of a 96-DPI design at the DPI of a scaled display.
#include "runtime/dpi_scale.h"
#include "runtime/unit_rules.h"

#include <gtest/gtest.h>

#include <set>

TEST(DpiScale, DesignPixelsRoundHalfAwayFromZero)
{
    struct Case { std::int32_t design, dpi, scaled; };
    const Case cases[] = {
        {329, 96, 329},  {273, 96, 273},  // nothing changes at 96 DPI
        {329, 120, 411}, {273, 120, 341},  // 411.25, 341.25
        {329, 144, 494}, {273, 144, 410},  // 493.5 and 409.5 round up
        {275, 144, 413}, {211, 144, 317},  // 412.5, 316.5
        {17, 120, 21},   {17, 144, 26},    // 21.25, 25.5
        {12, 144, 18},   {12, 120, 15},    // a 12-pixel font
        {30, 120, 38},   {40, 120, 50},    // 37.5, 50
        {329, 192, 658}, {0, 144, 0},     {1, 120, 1},  // 1.25
        {-13, 144, -20}, {-500, 120, -625}, {-2, 120, -3},  // -19.5, -2.5: away from zero, as MulDiv
        {2147483647, 144, 2147483647},     // clamped, not wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.design << " at " << c.dpi);
        EXPECT_EQ(ScaleForDpi(c.design, c.dpi), c.scaled);
    }
    // A window moved between monitors: from one DPI straight to another.
    EXPECT_EQ(RescalePixels(494, 144, 120), 412);  // 411.67
    EXPECT_EQ(RescalePixels(411, 120, 96), 329);   // 328.8
    EXPECT_EQ(RescalePixels(411, 120, 0), 411);    // no DPI: unchanged
}

namespace {
// Channels may differ by one from the exact halfway value.
bool Near(std::uint32_t got, std::uint32_t want)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
        if (g - w > 1 || w - g > 1) return false;
    }
    return true;
}
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0x00000000, kWhite = 0xFFFFFFFF;
}  // namespace

TEST(DpiScale, WholeMultiplesCopyPixelsAsNearestNeighbour)
{
    // 2 x 2: red, blue / clear, white.
    const std::vector<std::uint32_t> px = {kRed, kBlue, kClear, kWhite};
    const std::vector<std::uint32_t> doubled = {
        kRed, kRed, kBlue, kBlue,   kRed, kRed, kBlue, kBlue,
        kClear, kClear, kWhite, kWhite, kClear, kClear, kWhite, kWhite,
    };
    EXPECT_EQ(ScalePixelsSmooth(px, 2, 2, 4, 4), doubled);
    EXPECT_EQ(ScalePixelsNearest(px, 2, 2, 4, 4), doubled);
    EXPECT_EQ(ScalePixelsSmooth(px, 2, 2, 2, 2), px);
    EXPECT_EQ(ScalePixelsSmooth(px, 2, 2, 6, 6).size(), 36u);
    const auto tripled = ScalePixelsSmooth(px, 2, 2, 6, 6);
    EXPECT_EQ(std::set<std::uint32_t>(tripled.begin(), tripled.end()),
              (std::set<std::uint32_t>{kRed, kBlue, kClear, kWhite}));
}

TEST(DpiScale, OtherFactorsShareAnEdgeAndKeepFlatColoursExact)
{
    // A red column beside a blue one, 2 x 1, at 1.5: 3 x 2. The middle
    // column covers half of each; the outer ones stay pure.
    const std::vector<std::uint32_t> px = {kRed, kBlue};
    const auto out = ScalePixelsSmooth(px, 2, 1, 3, 2);
    ASSERT_EQ(out.size(), 6u);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(out[y * 3 + 0], kRed);
        EXPECT_PRED2(Near, out[y * 3 + 1], 0xFF800080u);
        EXPECT_EQ(out[y * 3 + 2], kBlue);
    }
    // Beside a transparent pixel a colour keeps its hue and loses opacity.
    const auto faded = ScalePixelsSmooth(std::vector<std::uint32_t>{kRed, kClear}, 2, 1, 3, 1);
    ASSERT_EQ(faded.size(), 3u);
    EXPECT_EQ(faded[0], kRed);
    EXPECT_PRED2(Near, faded[1], 0x80FF0000u);
    EXPECT_EQ(faded[2], kClear);
    // A flat picture at 1.25 is the same colour everywhere.
    const std::vector<std::uint32_t> flat(329 * 4, 0xFFF1F1F1);
    const auto big = ScalePixelsSmooth(flat, 329, 4, 411, 5);
    EXPECT_EQ(std::set<std::uint32_t>(big.begin(), big.end()), std::set<std::uint32_t>{0xFFF1F1F1});
    // No picture, or no size, gives nothing.
    EXPECT_TRUE(ScalePixelsSmooth(px, 2, 1, 0, 2).empty());
    EXPECT_TRUE(ScalePixelsNearest(px, 3, 1, 4, 2).empty());
}

TEST(DpiScale, TheShapeOfAScaledBackgroundLosesItsScaledCorners)
{
    // 5 x 3 with white corners; at 144 DPI 8 x 5 (7.5 and 4.5 round up).
    const std::int32_t w = 5, h = 3;
    std::vector<std::uint32_t> px(w * h, 0xFF203040);
    for (const int i : {0, w - 1, w * (h - 1), w * h - 1}) px[static_cast<std::size_t>(i)] = kWhite;
    const std::int32_t sw = ScaleForDpi(w, 144), sh = ScaleForDpi(h, 144);
    ASSERT_EQ(sw, 8);
    ASSERT_EQ(sh, 5);
    const auto runs = ShapeRuns(ScalePixelsNearest(px, w, h, sw, sh), sw, sh, 0xFFFFFF);
    // Corners of 2 x 2 in the top and bottom rows pairs, full rows between.
    const std::vector<ShapeRun> expected = {
        {0, 2, 6}, {1, 2, 6}, {2, 0, 8}, {3, 2, 6}, {4, 2, 6},
    };
    EXPECT_EQ(runs, expected);
}
