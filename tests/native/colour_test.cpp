/*
 * Checks the conversions between a colour packed into one integer, its red, green and blue
 * components, and its text forms. The packed value carries red in the low byte, green in the next
 * and blue in the third, so 0x123456 is red 86, green 52, blue 18. A table of edge values sets
 * splitting, composing and formatting against one another, a full sweep shows that composing
 * undoes splitting, and further tables cover refused components, hex parsing and the search for a
 * minus sign. The tests share no state, so their order does not matter.
 */
#include "colour/colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// One colour in the forms that must agree. The two hex texts differ in byte order: rgbHex puts red
// first, valueHex writes the digits of the integer itself, so 255 is "#FF0000" in one and
// "#0000FF" in the other.
struct ColourForms {
    ColourValue value;
    int red, green, blue;
    const char* decimal;
    const char* rgbHex;
    const char* valueHex;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const ColourForms& row, std::ostream* os)
{
    *os << row.value;
}

class ColourFormsTest : public testing::TestWithParam<ColourForms> {};

TEST_P(ColourFormsTest, SplitAndTextFormsAgree)
{
    const ColourForms& row = GetParam();
    const RgbTriple triple = SplitColourValue(row.value);
    EXPECT_EQ(triple.red, row.red);
    EXPECT_EQ(triple.green, row.green);
    EXPECT_EQ(triple.blue, row.blue);
    // Composes from the row's own components, not from the triple, so a fault in splitting cannot
    // cancel one in composing.
    EXPECT_EQ(ComposeColourValue(row.red, row.green, row.blue), row.value);
    EXPECT_EQ(DecimalText(row.value), row.decimal);
    EXPECT_EQ(RgbHexText(row.value), row.rgbHex);
    EXPECT_EQ(ValueHexText(row.value), row.valueHex);
}

// Rows sit on both sides of a carry: 255 and 256, 65535 and 65536. The value becomes part of the
// test name, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, ColourFormsTest,
    testing::Values(ColourForms{0, 0, 0, 0, "0", "#000000", "#000000"},
                    ColourForms{255, 255, 0, 0, "255", "#FF0000", "#0000FF"},
                    ColourForms{256, 0, 1, 0, "256", "#000100", "#000100"},
                    ColourForms{65535, 255, 255, 0, "65535", "#FFFF00", "#00FFFF"},
                    ColourForms{65536, 0, 0, 1, "65536", "#000001", "#010000"},
                    ColourForms{0x123456, 86, 52, 18, "1193046", "#563412", "#123456"},
                    ColourForms{0x1EE1B0, 176, 225, 30, "2023856", "#B0E11E", "#1EE1B0"},
                    ColourForms{0xFFFFFF, 255, 255, 255, "16777215", "#FFFFFF", "#FFFFFF"}),
    [](const testing::TestParamInfo<ColourForms>& info) { return "Value" + std::to_string(info.param.value); });

TEST(ColourValue, ComposingTheSplitGivesEveryValueBack)
{
    for (ColourValue value = 0; value <= 0xFFFFFF; ++value) {
        const RgbTriple triple = SplitColourValue(value);
        const ColourValue composed = ComposeColourValue(triple.red, triple.green, triple.blue);
        // FAIL returns from the test, so a fault gives one message and not one for each of up to
        // 16777216 values.
        if (composed != value) {
            FAIL() << "value " << value << " split into " << int{triple.red} << ", " << int{triple.green} << ", "
                   << int{triple.blue} << " composes to " << composed;
        }
    }
}

TEST(ColourValue, ComposeAcceptsOnlyComponentsFrom0To255InEveryPlace)
{
    struct Row {
        std::int32_t red, green, blue;
        ColourValue expected;
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Each refused row has one bad component and two zeros, so the -1 can come from that place
    // alone. A 256 in red must not carry into green, and -1 cannot be mistaken for a colour, as
    // those run from 0 to 16777215.
    const Row rows[] = {
        {176, 225, 30, 2023856}, {0, 0, 0, 0},       {255, 255, 255, 16777215},
        {255, 0, 0, 255},        {0, 255, 0, 65280}, {0, 0, 255, 16711680},
        {-1, 0, 0, -1},          {0, -1, 0, -1},     {0, 0, -1, -1},
        {256, 0, 0, -1},         {0, 256, 0, -1},    {0, 0, 256, -1},
        {kMin, 0, 0, -1},        {0, kMax, 0, -1},   {0, 0, kMax, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.red << ", " << row.green << ", " << row.blue);
        EXPECT_EQ(ComposeColourValue(row.red, row.green, row.blue), row.expected);
    }
}

TEST(ColourValue, FormatRgbHexGivesTwoUpperCaseDigitsPerComponent)
{
    EXPECT_EQ(FormatRgbHex(10, 0, 255), "0A00FF");
    EXPECT_EQ(FormatRgbHex(171, 205, 239), "ABCDEF");
}

TEST(ColourValue, ParseHexDigits)
{
    struct Row {
        std::string text;
        std::int32_t expected;
    };
    // -1 is both the refusal and the wrapped value of FFFFFFFF, so it marks a bad digit
    // unambiguously in texts of up to seven digits.
    const Row rows[] = {
        {"1EE1B0", 2023856},
        {"1ee1b0", 2023856},
        {"1eE1b0", 2023856},
        {"FFFFFF", 16777215},
        {"000000", 0},
        {"00000A", 10},
        {"", 0},
        {"FFFFFFF", 268435455},
        {"12G4", -1},
        {"0x10", -1},
        {"-1", -1},
        {" 1", -1},
        {"#1EE1B0", -1},
        {"\xA3\xB1", -1},                        // full-width digit 1
        {"\xA3\xC1", -1},                        // full-width letter A
        {"1\xB0\xA1", -1},                       // 1 and a Chinese character
        {"80000000", std::numeric_limits<std::int32_t>::min()},
        {"FFFFFFFF", -1},                        // eight digits wrap; the boxes hold at most seven
        {"100000000", 0},                        // longer texts wrap modulo 2^32
        {"123456789ABCDEF01", static_cast<std::int32_t>(0xABCDEF01u)},
        {std::string("12\0G", 4), 0x12},         // the text ends at the zero byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.text << '"');
        EXPECT_EQ(ParseHexDigits(row.text), row.expected);
    }
}

TEST(ColourValue, HasNoMinusSignLooksAtEveryByte)
{
    struct Row {
        std::string text;
        bool expected;
    };
    // Literals are split after a hex escape where a hex digit follows: "\xAD1" would be read as
    // one escape.
    const Row rows[] = {
        {"", true},
        {"12", true},
        {"-0", false},
        {"1-", false},
        {"12-3", false},
        {"\xA3\xAD" "1", true},                  // full-width minus sign, then 1
        {"\xB0\xA1" "-", false},                 // a Chinese character, then an ASCII minus
        {"\x81\x2D", false},                     // malformed: a lead byte before "-" does not hide it
        {std::string("1\0-", 3), true},          // the text ends at the zero byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.text << '"');
        EXPECT_EQ(HasNoMinusSign(row.text), row.expected);
    }
}

} // namespace
