// The colour value and its text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A colour as 0x00BBGGRR, red in the low byte; valid values are 0..16777215.
using ColourValue = std::int32_t;

struct RgbTriple {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// red = value mod 256, green = (value mod 65536) div 256, blue = value div 65536.
// Meant for valid values only; any other value still gives a defined triple: each
// byte is the low 8 bits of the truncating (sign-keeping) division chain above.
RgbTriple SplitColourValue(ColourValue value);

// red + green * 256 + blue * 65536, or -1 when any component lies outside 0..255.
ColourValue ComposeColourValue(std::int32_t red, std::int32_t green, std::int32_t blue);

// The three components as two upper-case hexadecimal digits each, without "#".
std::string FormatRgbHex(int red, int green, int blue);

// The number that the text spells in hexadecimal digits (0-9, a-f, A-F; the first
// byte most significant), or -1 as soon as a byte is no such digit; the empty text
// gives 0. The value is taken modulo 2^32 and read as a signed 32-bit integer, so
// up to seven digits it is simply the digits' value.
std::int32_t ParseHexDigits(std::string_view text);

// True when no byte of the text is "-" (0x2D), looked at byte by byte.
bool HasNoMinusSign(std::string_view text);

// The value's decimal digits: "2023856".
std::string DecimalText(ColourValue value);
// "#" and red, green, blue as hexadecimal digit pairs: "#B0E11E" for 0x1EE1B0.
std::string RgbHexText(ColourValue value);
// "#" and the value itself as six hexadecimal digits, which read blue, green, red: "#1EE1B0".
std::string ValueHexText(ColourValue value);
