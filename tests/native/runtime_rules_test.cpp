// The run time's window-free decisions: edit-box input, integer rewrite,
// bar clamping and keys, the shape of a window from its picture, the seeds
// and draws of the random numbers.
#include "runtime/random_source.h"
#include "runtime/runtime.h"
#include "runtime/unit_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

TEST(EditInput, IntegerModesTakeDigitsMinusAndControlCharacters)
{
    struct Case { char32_t ch; bool integer; };
    const Case cases[] = {
        {U'0', true}, {U'9', true}, {U'-', true}, {U'a', false}, {U' ', false}, {U'+', false}, {U'#', false},
        {U'\b', true}, {0x16 /* Ctrl+V */, true}, {0x1B, true}, {0xFF11 /* full-width 1 */, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.ch));
        EXPECT_EQ(EditAcceptsTypedCharacter(InputMode::Integer, c.ch), c.integer);
        EXPECT_EQ(EditAcceptsTypedCharacter(InputMode::IntegerText, c.ch), c.integer);
        EXPECT_TRUE(EditAcceptsTypedCharacter(InputMode::Normal, c.ch));
    }
}

TEST(EditInput, IntegerRewriteOnFocusLoss)
{
    const std::pair<std::string, std::string> cases[] = {
        {"007", "7"},       {"12ab", "12"},   {"-", ""},      {"0", ""},        {"", ""},
        {"255", "255"},     {"-5", "-5"},     {"ab12", ""},   {" 12", "12"},    {"5-", "5"},
        {"99999999999", "2147483647"},        {"-99999999999", "-2147483648"},
        {"2147483648", "2147483647"},         {"+3", "3"},
        {"\xA3\xB1\xA3\xB2", "12"} /* full-width 12 */, {"\xA3\xAD\xA3\xB5", "-5"} /* full-width -5 */,
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(IntegerInputRewrite(in), out) << '"' << in << '"';
}

TEST(Bar, KeysStepAndClampAtBothEnds)
{
    UnitTemplate bar;
    bar.minimum = 0;
    bar.maximum = 255;
    bar.smallStep = 1;
    bar.largeStep = 10;
    struct Case { std::int32_t from; BarKey key; std::int32_t to; };
    const Case cases[] = {
        {100, BarKey::Right, 101}, {100, BarKey::Down, 101}, {100, BarKey::Left, 99},   {100, BarKey::Up, 99},
        {100, BarKey::PageDown, 110}, {100, BarKey::PageUp, 90}, {100, BarKey::Home, 0}, {100, BarKey::End, 255},
        {0, BarKey::Left, 0},      {5, BarKey::PageUp, 0},    {255, BarKey::Right, 255}, {250, BarKey::PageDown, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(BarKeyTarget(bar, c.from, c.key), c.to);
    }
    EXPECT_EQ(ClampPosition(0, 255, -1), 0);
    EXPECT_EQ(ClampPosition(0, 255, 256), 255);
    EXPECT_EQ(ClampPosition(0, 255, 128), 128);
}

TEST(Shape, KeepsEveryPixelUnlikeTheTransparentColour)
{
    constexpr std::uint32_t W = 0xFFFFFFFF, K = 0xFF101010;
    // 4 x 3, white corners and one white hole in the middle row.
    const std::vector<std::uint32_t> px = {
        W, K, K, W,
        K, W, K, K,
        W, K, K, W,
    };
    const std::vector<ShapeRun> expected = {{0, 1, 3}, {1, 0, 1}, {1, 2, 4}, {2, 1, 3}};
    EXPECT_EQ(ShapeRuns(px, 4, 3, 0xFFFFFF), expected);

    // No pixel of the transparent colour: one run per row, the whole rectangle.
    const std::vector<ShapeRun> whole = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}};
    EXPECT_EQ(ShapeRuns(std::vector<std::uint32_t>(12, K), 4, 3, 0xFFFFFF), whole);

    // The colour is given as 0x00BBGGRR while pixels are 0xAARRGGBB.
    const std::vector<std::uint32_t> blueRed = {0xFF0000FF, 0xFFFF0000};
    EXPECT_EQ(ShapeRuns(blueRed, 2, 1, 0xFF0000), (std::vector<ShapeRun>{{0, 1, 2}}));
    // Too few pixels for the size: nothing, rather than reading past the end.
    EXPECT_TRUE(ShapeRuns(blueRed, 2, 2, 0xFFFFFF).empty());
}

TEST(RandomSeed, FromTheClockGrowsByAtLeast100EvenWhenTheClockStandsStill)
{
    RandomSource r;
    // 1000; then the running value is 100 + (1000 & 0xFF) = 332, and so on.
    const std::uint32_t expected[] = {1000, 1332, 1484, 1788};
    for (const std::uint32_t seed : expected) EXPECT_EQ(r.SeedFromClock(1000), seed);

    RandomSource still;
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 16; ++i) seeds.insert(still.SeedFromClock(0xFFFFFF00u));  // wraps past 2^32
    EXPECT_EQ(seeds.size(), 16u);
}

TEST(RandomNumber, LiesInItsRangeAndRepeatsForTheSameSeed)
{
    RandomSource a, b;
    a.Seed(77);
    b.Seed(77);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t v = a.Next(0, 255);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        EXPECT_EQ(b.Next(0, 255), v);
        seen.insert(v);
    }
    EXPECT_GT(seen.size(), 250u);
    for (int i = 0; i < 100; ++i) {
        a.Next(INT32_MIN, INT32_MAX);  // the whole 32-bit range: UBSan sees any overflow in the span
        EXPECT_EQ(a.Next(5, 5), 5);
        const std::int32_t v = a.Next(-3, 3);
        EXPECT_TRUE(v >= -3 && v <= 3) << v;
    }
    EXPECT_EQ(a.Next(10, 9), 10) << "an empty range gives its minimum";
    EXPECT_EQ(RgbColour(0x1FF, -1, 0x100), 0xFFFF);
}
