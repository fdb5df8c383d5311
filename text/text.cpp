/*
 * Works on byte strings in a double-byte encoding, where a byte of 0x80 or more leads a two-byte
 * character. Most functions first cut their text at the first zero byte, as a C string ends there.
 * Positions and lengths count bytes from 1, not characters; only folding, space removal and
 * searching step by whole characters. Out-of-range arguments give an empty text, -1 or a clamped
 * range instead of an error. Nothing is shared between calls, so they may come in any order.
 */
#include "text/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr unsigned char kFullWidthAsciiLead = 0xA3;   // A3A1..A3FE mirror 0x21..0x7E
constexpr unsigned char kFullWidthSpaceByte = 0xA1;   // A1A1 is the full-width space
// Bounds the width and precision a format may ask for, and with them the buffer that Render
// allocates.
constexpr int kMaxFieldSize = 4096;

// The result is a view into the caller's text and lives no longer than that. Without a zero byte
// the whole text is returned.
std::string_view UpToZero(std::string_view text)
{
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Plain char may be signed, in which case 0xA3 would be negative and fail comparisons such as >=
// 0x80.
unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

bool IsLeadByte(char c)
{
    return Byte(c) >= 0x80;
}

bool IsFullWidthSpace(char lead, char trail)
{
    return Byte(lead) == kFullWidthSpaceByte && Byte(trail) == kFullWidthSpaceByte;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}


bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether sought matches the start of candidate. A lead byte of sought and the
// byte after it must be equal as they stand; only single-byte characters fold.
// Because a match begins on a character boundary of the text and lead bytes
// compare exactly, the two texts' characters stay aligned throughout.
bool MatchesAt(std::string_view candidate, std::string_view sought, bool caseInsensitive)
{
    // Reads candidate without a length check, so it must be at least as long as sought; FindText
    // ensures this by stopping at its last possible position.
    for (std::size_t j = 0; j < sought.size(); ++j) {
        if (IsLeadByte(sought[j])) {
            if (candidate[j] != sought[j])
                return false;
            // A lead byte that ends sought has no partner and is compared alone.
            if (j + 1 < sought.size()) {
                ++j;
                if (candidate[j] != sought[j])
                    return false;
            }
            continue;
        }
        const bool same = caseInsensitive ? AsciiLower(candidate[j]) == AsciiLower(sought[j])
                                          : candidate[j] == sought[j];
        if (!same)
            return false;
    }
    return true;
}

// One parsed conversion. For "%-05d" the flags are "-0", the width is 5, the precision stays -1
// and the length is 5.
struct IntegerConversion {
    std::string flags;        // each of "-+ #0" at most once
    int width = -1;           // -1: none
    int precision = -1;       // -1: none
    char letter = 'd';
    std::size_t length = 0;   // bytes of the format it spans, "%" included
};

// Reads a decimal field size; false when it is larger than we are willing to pad to.
bool ReadFieldSize(std::string_view format, std::size_t& i, int& size)
{
    // With no digits the size is 0, which is how C reads the precision in "%.d".
    size = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        size = size * 10 + (format[i] - '0');
        // Checked after each digit, so size never exceeds 40969 and the multiplication cannot
        // overflow.
        if (size > kMaxFieldSize)
            return false;
        ++i;
    }
    return true;
}

// format starts with "%"; the conversion that follows, when it is one we format.
std::optional<IntegerConversion> ReadIntegerConversion(std::string_view format)
{
    IntegerConversion conversion;
    std::size_t i = 1;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
        // Repeated flags are dropped but still count towards the length, because i moves on either
        // way.
        if (conversion.flags.find(format[i]) == std::string::npos)
            conversion.flags += format[i];
        ++i;
    }
    // A leading 0 has already been taken as a flag, so a width can only begin with 1 to 9.
    if (i < format.size() && format[i] >= '1' && format[i] <= '9') {
        if (!ReadFieldSize(format, i, conversion.width))
            return std::nullopt;
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!ReadFieldSize(format, i, conversion.precision))
            return std::nullopt;
    }
    // Length modifiers, "*" and other letters are refused: "%ld" stops at the l and stays in the
    // output as ordinary text.
    if (i >= format.size() || std::string_view("diouxX").find(format[i]) == std::string_view::npos)
        return std::nullopt;
    conversion.letter = format[i];
    conversion.length = i + 1;
    return conversion;
}

std::string Render(const IntegerConversion& conversion, std::int32_t value)
{
    // The format handed to snprintf is rebuilt from the checked parts alone.
    std::string format = "%" + conversion.flags;
    if (conversion.width >= 0)
        format += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        format += "." + std::to_string(conversion.precision);
    format += conversion.letter;

    // Without width or precision this is -1 + 32 = 31 bytes, enough for the 11 octal digits of a
    // 32-bit value with sign or prefix and the terminator. The wider of the two fields adds its
    // own length.
    std::string out(static_cast<std::size_t>(std::max(conversion.width, conversion.precision) + 32), '\0');
    int written = 0;
    if (conversion.letter == 'd' || conversion.letter == 'i')
        written = std::snprintf(out.data(), out.size(), format.c_str(), static_cast<int>(value));
    else
        written = std::snprintf(out.data(), out.size(), format.c_str(),
                                static_cast<unsigned int>(static_cast<std::uint32_t>(value)));
    // snprintf returns the length without the terminator, or a negative number on failure, which
    // gives an empty text.
    out.resize(written > 0 ? std::min(static_cast<std::size_t>(written), out.size() - 1) : 0);
    return out;
}

} // namespace

// Does not stop at a zero byte; ToInteger cuts the text before calling. The full-width digit A3 B1
// becomes 0xB1 - 0x80 = 0x31, "1", while other two-byte characters are copied whole.
std::string FoldToHalfWidth(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!IsLeadByte(text[i])) {
            folded += text[i];
            ++i;
            continue;
        }
        // A lead byte at the very end has no second byte and is dropped.
        if (i + 1 == text.size())
            break;
        const unsigned char lead = Byte(text[i]);
        const unsigned char trail = Byte(text[i + 1]);
        if (lead == kFullWidthAsciiLead && trail >= 0xA1 && trail <= 0xFE)
            folded += static_cast<char>(trail - 0x80);
        else if (IsFullWidthSpace(text[i], text[i + 1]))
            folded += ' ';
        else
            folded.append(text.substr(i, 2));
        i += 2;
    }
    return folded;
}

// The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
// room. It writes no terminator; result.ptr marks the end.
std::string ToText(std::int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string ToText(std::int32_t value)
{
    return ToText(static_cast<std::int64_t>(value));
}

// Takes the bytes up to the first zero, or all of them when there is none.
std::string ToText(std::span<const std::byte> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::byte{0});
    std::string text;
    text.reserve(static_cast<std::size_t>(end - bytes.begin()));
    for (auto it = bytes.begin(); it != end; ++it)
        text += static_cast<char>(*it);
    return text;
}

// Reads leading blanks, one optional sign and then digits, stopping at the first other character:
// " -12abc" gives -12, and a text without digits gives 0. Folding first lets full-width digits,
// signs and spaces count as well. Values too large wrap modulo 2^32, so "4294967297" gives 1.
std::int32_t ToInteger(std::string_view text)
{
    const std::string folded = FoldToHalfWidth(UpToZero(text));
    std::size_t i = 0;
    while (i < folded.size() && IsCSpace(folded[i]))
        ++i;
    bool negative = false;
    if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) {
        negative = folded[i] == '-';
        ++i;
    }
    std::uint32_t magnitude = 0;    // unsigned, so that overflow wraps instead of being undefined
    for (; i < folded.size() && folded[i] >= '0' && folded[i] <= '9'; ++i)
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(folded[i] - '0');
    if (negative)
        magnitude = 0u - magnitude;
    return static_cast<std::int32_t>(magnitude);
}

std::int32_t ToInteger(std::int32_t value)
{
    return value;
}

// Cuts the fraction off towards zero. The bounds lie one past the range below because
// -2147483648.9 still truncates to a valid integer; anything outside, and NaN, gives the smallest
// integer, since casting it would be undefined.
std::int32_t ToInteger(double value)
{
    // Both bounds are exact doubles; NaN fails the test as well.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string RemoveAllSpaces(std::string_view text)
{
    text = UpToZero(text);
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!IsLeadByte(text[i])) {
            if (text[i] != ' ')
                kept += text[i];
            ++i;
            continue;
        }
        if (i + 1 == text.size())
            break;
        // Both bytes are tested together, so an A1 that is only half of another character stays.
        // Tabs and line breaks are kept too.
        if (!IsFullWidthSpace(text[i], text[i + 1]))
            kept.append(text.substr(i, 2));
        i += 2;
    }
    return kept;
}

// Returns the 1-based byte position of the first match, or -1. A missing start, or one of 1 or
// less, searches from the beginning.
std::int32_t FindText(std::string_view text, std::string_view sought,
                      std::optional<std::int32_t> start, bool caseInsensitive)
{
    text = UpToZero(text);
    sought = UpToZero(sought);
    // Also keeps the subtraction for last from wrapping below zero.
    if (sought.empty() || sought.size() > text.size())
        return -1;
    const std::size_t first = (start && *start > 1) ? static_cast<std::size_t>(*start) - 1 : 0;
    const std::size_t last = text.size() - sought.size();
    const std::size_t addressable = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // Walks from the beginning even when start lies further on, because only that shows where
    // characters begin. In a text of two double-byte characters with start 2, first is 1: i = 0 is
    // skipped and i = 2 is tried next, so the earliest answer is 3.
    for (std::size_t i = 0; i <= last && i < addressable; i += IsLeadByte(text[i]) ? 2 : 1) {
        if (i >= first && MatchesAt(text.substr(i), sought, caseInsensitive))
            return static_cast<std::int32_t>(i + 1);
    }
    return -1;
}

// Puts value into the first conversion that can be formatted and copies later ones as they stand:
// "%d/%d" with 5 gives "5/%d". "%%" becomes "%" throughout.
std::string FormatText(std::string_view format, std::int32_t value)
{
    format = UpToZero(format);
    std::string out;
    bool valueUsed = false;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (!valueUsed) {
            if (const auto conversion = ReadIntegerConversion(format.substr(i))) {
                out += Render(*conversion, value);
                i += conversion->length;
                valueUsed = true;
                continue;
            }
        }
        // A "%" that starts no usable conversion is copied alone, and the characters after it
        // follow as ordinary text.
        out += format[i++];
    }
    return out;
}

std::int32_t TextLength(std::string_view text)
{
    const std::size_t length = UpToZero(text).size();
    return static_cast<std::int32_t>(
        std::min(length, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

// "hello" with start 2 and count 3 gives "ell". A count past the end is cut by substr, but a start
// past the end has to be caught here, since substr could throw. Counting bytes, it can split a
// double-byte character.
std::string MiddleText(std::string_view text, std::int32_t start, std::int32_t count)
{
    text = UpToZero(text);
    if (start <= 0 || count <= 0 || static_cast<std::size_t>(start) > text.size())
        return {};
    return std::string(text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count)));
}

std::string LeftText(std::string_view text, std::int32_t n)
{
    text = UpToZero(text);
    if (n <= 0)
        return {};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightText(std::string_view text, std::int32_t n)
{
    text = UpToZero(text);
    if (n <= 0)
        return {};
    // Without the limit, an n larger than the text would make the unsigned subtraction below wrap.
    const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(n));
    return std::string(text.substr(text.size() - kept));
}

// "abcdef" with start 2, count 3 and "X" gives at = 1 and removed = 3, so "aXef". A count of 0 or
// less only inserts, and a start past the end appends.
std::string ReplaceText(std::string_view text, std::int32_t start, std::int32_t count,
                        std::string_view replacement)
{
    text = UpToZero(text);
    replacement = UpToZero(replacement);
    const std::size_t at = start <= 1 ? 0 : std::min(static_cast<std::size_t>(start) - 1, text.size());
    const std::size_t removed = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), text.size() - at);
    std::string result;
    result.reserve(text.size() - removed + replacement.size());
    result.append(text.substr(0, at));
    result.append(replacement);
    result.append(text.substr(at + removed));
    return result;
}

// The result takes the sign of a: -7 and 3 give -1. A zero b gives NaN.
double Remainder(double a, double b)
{
    return std::fmod(a, b);
}

double Power(double base, double exponent)
{
    return std::pow(base, exponent);
}

std::vector<std::byte> ZeroBytes(std::int32_t n)
{
    // A negative n would otherwise turn into an enormous size in the cast.
    if (n <= 0)
        return {};
    return std::vector<std::byte>(static_cast<std::size_t>(n), std::byte{0});
}

// The first byte as a signed number, so lead bytes come out negative: 0xB0 gives 176 - 256 = -80.
// An empty text gives 0.
std::int32_t CharacterCode(std::string_view text)
{
    text = UpToZero(text);
    if (text.empty())
        return 0;
    return static_cast<signed char>(text.front());
}
