#include "colour/colour.h"

#include "text/text.h"

#include <cstddef>

// The arithmetic is done in 64-bit integers with C++'s truncating division and
// sign-keeping remainder rather than with fmod and truncated doubles. For every
// 32-bit input both give the same bytes: a double holds every 32-bit integer
// exactly, and each division here is either exact or truncated toward zero alike.

RgbTriple SplitColourValue(ColourValue value)
{
    const std::int64_t whole = value;
    const std::int64_t lowPart = whole % 65536;
    RgbTriple triple{};
    triple.red = static_cast<std::uint8_t>(whole % 256);
    triple.green = static_cast<std::uint8_t>(lowPart / 256);
    triple.blue = static_cast<std::uint8_t>((whole - lowPart) / 65536);
    return triple;
}

ColourValue ComposeColourValue(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    const auto outOfRange = [](std::int32_t component) { return component < 0 || component > 255; };
    if (outOfRange(red) || outOfRange(green) || outOfRange(blue))
        return -1;
    return (red + green * 256) + blue * 65536;
}

std::string FormatRgbHex(int red, int green, int blue)
{
    return FormatText("%02X", red) + FormatText("%02X", green) + FormatText("%02X", blue);
}

namespace {

// The bytes the text commands see: up to the first zero byte.
std::string_view Visible(std::string_view text)
{
    return text.substr(0, static_cast<std::size_t>(TextLength(text)));
}

// 0..15 for 0-9, a-f and A-F, -1 for any other byte.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t ParseHexDigits(std::string_view text)
{
    std::uint32_t accumulator = 0;   // unsigned: long texts wrap modulo 2^32
    for (const char c : Visible(text)) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return -1;
        accumulator = accumulator * 16u + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(accumulator);
}

bool HasNoMinusSign(std::string_view text)
{
    return Visible(text).find('-') == std::string_view::npos;
}

std::string DecimalText(ColourValue value)
{
    return ToText(value);
}

std::string RgbHexText(ColourValue value)
{
    const RgbTriple triple = SplitColourValue(value);
    return "#" + FormatRgbHex(triple.red, triple.green, triple.blue);
}

std::string ValueHexText(ColourValue value)
{
    return "#" + FormatText("%06X", value);
}
