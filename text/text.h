// The run time's text and number commands.
//
// A text is a std::string of GBK (code page 936) bytes. Lengths and positions
// count bytes, and positions start at 1. A byte of 0x80 or above starts a
// two-byte character; the commands that say they step by characters treat it
// and the byte after it as one, whatever that byte is.
//
// A text ends at its first zero byte, as every text that comes out of a window
// or a C string does: every command here ignores the bytes after one, in the
// text and in every other text argument, so no command ever looks past what
// TextLength counts.
//
// Nothing here fails, throws (short of running out of memory) or has undefined
// behaviour for any argument; out-of-range positions and counts are answered
// as each command says.
//
// Keep <windows.h> away from files that use these names, or include it with
// WIN32_LEAN_AND_MEAN: commdlg.h defines FindText and ReplaceText as macros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Signed decimal digits: "-" before a negative value, no leading zeros, no grouping.
std::string ToText(std::int64_t value);
std::string ToText(std::int32_t value);
// The bytes up to, not including, the first zero byte; all of them when none is zero.
std::string ToText(std::span<const std::byte> bytes);

// Full-width ASCII (A3A1..A3FE) and the full-width space (A1A1) become their
// ASCII twins; every other character is kept, and a lead byte with nothing
// after it is dropped.
std::string FoldToHalfWidth(std::string_view text);

// Reads a decimal integer and never fails. Full-width ASCII (A3A1..A3FE) is
// folded to ASCII and the full-width space (A1A1) to a space, character by
// character; a lone lead byte at the end is dropped. Then leading " \t\n\v\f\r"
// is skipped, one "+" or "-" taken and digits read up to the first other byte.
// No digits gives 0; the value wraps around modulo 2^32.
std::int32_t ToInteger(std::string_view text);
// An integer is returned unchanged.
std::int32_t ToInteger(std::int32_t value);
// Truncates toward zero. A double whose truncation lies outside the 32-bit range,
// infinities and NaN included, gives INT32_MIN (0x80000000), which is what the
// x86 conversion instruction gives for them on Windows.
std::int32_t ToInteger(double value);

// The text without ASCII spaces (0x20) and full-width spaces (A1A1), stepping by
// characters: only whole full-width spaces go, every other two-byte character
// stays whole (even a malformed one whose second byte is 0x20), and a lone lead
// byte at the end is dropped. Tabs, line breaks and other white space remain.
std::string RemoveAllSpaces(std::string_view text);

// The 1-based position of the first occurrence of sought in text, or -1.
// A match only begins where a character begins: the search steps over a
// two-byte character as a whole, counted from the first byte of the whole text.
// start, when given, is the first byte position that may begin a match; values
// below 1 count as 1, and a start on the second byte of a character lets the
// next character be the first candidate. An empty sought text is never found
// (-1), so a positive result always points at real bytes. With caseInsensitive,
// the ASCII letters A-Z and a-z match regardless of case; no other byte, and no
// byte inside a two-byte character, is folded.
std::int32_t FindText(std::string_view text, std::string_view sought,
                      std::optional<std::int32_t> start = std::nullopt,
                      bool caseInsensitive = false);

// printf of one 32-bit int. The format may hold literal text, "%%" and one integer
// conversion: flags "-+ #0", a width and a precision of up to 4096 each, and one
// of d i u o x X (u o x X print the value's 32-bit pattern). Anything else that
// starts with "%" - a second conversion, %s, %n, %c, "*", a length modifier, an
// oversized width - is copied to the result as it stands, so no format can read
// a value that is not there.
std::string FormatText(std::string_view format, std::int32_t value);

// The number of bytes before the first zero byte; a two-byte character counts two.
std::int32_t TextLength(std::string_view text);

// count bytes from byte position start, fewer where the text ends first; the empty
// text when start <= 0, start is beyond the last byte, or count <= 0. It counts
// bytes, so it can cut a two-byte character in two (as can LeftText, RightText
// and ReplaceText).
std::string MiddleText(std::string_view text, std::int32_t start, std::int32_t count);
// The first n bytes; the whole text when it is shorter; the empty text for n <= 0.
std::string LeftText(std::string_view text, std::int32_t n);
// The last n bytes; the whole text when it is shorter; the empty text for n <= 0.
std::string RightText(std::string_view text, std::int32_t n);
// The text with count bytes from position start (fewer where the text ends first)
// replaced by replacement. A start below 1 counts as 1 and one beyond the end
// appends; a count of 0 or less removes nothing, so the replacement is inserted.
std::string ReplaceText(std::string_view text, std::int32_t start, std::int32_t count,
                        std::string_view replacement);

// C's fmod: the remainder carries the sign of a.
double Remainder(double a, double b);
// C's pow.
double Power(double base, double exponent);
// n zero bytes; none for n <= 0.
std::vector<std::byte> ZeroBytes(std::int32_t n);
// The first byte as a signed 8-bit value, so 0x80..0xFF give -128..-1; 0 for the empty text.
std::int32_t CharacterCode(std::string_view text);
