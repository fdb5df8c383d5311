// GBK texts are written as byte escapes; the comment beside each says what it is.
#include "escaped.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The ends of the 32-bit range, used below both as values and as extreme positions and counts.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

TEST(ToText, IntegersGiveSignedDecimalDigits)
{
    // The braced types choose the overload: 32-bit here, 64-bit in the last two checks.
    EXPECT_EQ(ToText(std::int32_t{0}), "0");
    EXPECT_EQ(ToText(std::int32_t{2023856}), "2023856");
    EXPECT_EQ(ToText(std::int32_t{-1}), "-1");
    // The smallest value has no positive counterpart in its type, so code that negates first and
    // then writes digits would overflow here.
    EXPECT_EQ(ToText(kInt32Min), "-2147483648");
    EXPECT_EQ(ToText(kInt32Max), "2147483647");
    EXPECT_EQ(ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

TEST(ToText, ByteDataStopsAtTheFirstZeroByte)
{
    // std::byte does not convert from int by itself, so the helper casts each value. Taking ints
    // lets a row mix letters with codes such as 0xB0.
    const auto bytes = [](std::initializer_list<int> values) {
        std::vector<std::byte> data;
        for (const int v : values)
            data.push_back(static_cast<std::byte>(v));
        return data;
    };
    EXPECT_EQ(ToText(bytes({})), "");
    EXPECT_EQ(ToText(bytes({'a', 0xB0, 0xA1})), "a\xB0\xA1");   // a, then a Chinese character
    EXPECT_EQ(ToText(bytes({'a', 'b', 0, 'c'})), "ab");
    // A zero in first place ends the text at once, whatever follows.
    EXPECT_EQ(ToText(bytes({0, 'a'})), "");
}

TEST(ToInteger, Text)
{
    // Reading skips leading white space, takes at most one sign, then digits until something else
    // comes. Full-width spaces, signs and digits count like their ASCII forms. No digits gives 0,
    // so 0 does not tell a failed reading from a real zero.
    struct Row {
        std::string text;
        std::int32_t expected;
    };
    // Large numbers wrap modulo 2^32 here, whereas IntegerInputRewrite clamps them: 99999999999
    // less 23 times 4294967296 leaves 1215752191. In the last row the literal is split because
    // "\034" would be one octal escape, and the s suffix keeps the bytes after the zero.
    const Row rows[] = {
        {"123", 123},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"007", 7},
        {" \t\n\v\f\r42", 42},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"+-7", 0},                                 // one sign only
        {"- 7", 0},
        {"1 2", 1},
        {"2147483647", kInt32Max},
        {"2147483648", kInt32Min},                  // wraps around
        {"-2147483648", kInt32Min},
        {"4294967295", -1},
        {"4294967296", 0},
        {"99999999999", 1215752191},                // 99999999999 mod 2^32
        {"\xA3\xB1\xA3\xB2\xA3\xB3", 123},          // full-width 1 2 3
        {"\xA3\xAD\xA3\xB5", -5},                   // full-width minus, full-width 5
        {"\xA3\xAB" "9", 9},                        // full-width plus, 9
        {"1\xA3\xB2" "3", 123},                     // 1, full-width 2, 3
        {"\xA1\xA1" "42", 42},                      // full-width space, 42
        {"\xA1\xA1\xA1\xA1" "5", 5},                // two full-width spaces, 5
        {"\xA1\xA1\xA1" "5", 0},                    // full-width space, then lead A1 paired with "5"
        {"\xB0\xA1" "5", 0},                        // a Chinese character stops the reading
        {"5\xB0\xA1" "6", 5},
        {"\xA3\xA0" "5", 0},                        // A3A0 lies below the full-width range
        {"7\xA3", 7},                               // lone lead byte at the end
        {"\xA3", 0},
        {"12\0" "34"s, 12},                         // the text ends at the zero byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Escaped(row.text));
        EXPECT_EQ(ToInteger(row.text), row.expected);
    }
}

TEST(ToInteger, NumbersTruncateTowardZero)
{
    // A 32-bit integer passes through unchanged; the rows below cover the overload for double.
    EXPECT_EQ(ToInteger(std::int32_t{-12345}), -12345);
    struct Row {
        double value;
        std::int32_t expected;
    };
    // The fraction goes before the range is judged: 2147483647.9 still fits as 2147483647, while
    // 2147483648.0 does not. Casting an out-of-range double or a NaN to an integer is undefined in
    // C++, so these results cannot be left to a plain cast. The smallest integer is also a valid
    // answer, as the row with -2147483648.9 shows.
    const Row rows[] = {
        {0.0, 0},
        {3.9, 3},
        {-3.9, -3},
        {-0.5, 0},
        {2147483647.9, kInt32Max},
        {-2147483648.9, kInt32Min},
        {2147483648.0, kInt32Min},                  // out of range: the x86 "integer indefinite"
        {-2147483649.0, kInt32Min},
        {1e300, kInt32Min},
        {std::numeric_limits<double>::infinity(), kInt32Min},
        {-std::numeric_limits<double>::infinity(), kInt32Min},
        {std::numeric_limits<double>::quiet_NaN(), kInt32Min},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(ToInteger(row.value), row.expected);
    }
}

TEST(RemoveAllSpaces, RemovesOnlyWholeSpaceCharacters)
{
    struct Row {
        std::string text;
        std::string expected;
    };
    // The text has to be walked by characters, not searched by bytes. B0 A1 A1 B0 is the pairs
    // B0A1 and A1B0, and removing the A1 A1 in the middle would destroy both. A lead byte with
    // nothing after it is dropped from the result although it is no space.
    const Row rows[] = {
        {"", ""},
        {"1A 2B3C", "1A2B3C"},
        {"  a  b  ", "ab"},
        {"\t1\n2\r", "\t1\n2\r"},                   // other white space stays
        {"\xA1\xA1" "1\xA1\xA1" "2", "12"},         // full-width spaces
        {"\xB0\xA1 \xB0\xA1", "\xB0\xA1\xB0\xA1"},  // Chinese characters stay whole
        {"\xB0\xA1\xA1\xB0", "\xB0\xA1\xA1\xB0"},   // two characters whose middle bytes read A1A1
        {"\xA1\xA1\xA1", ""},                       // full-width space, then a lone lead byte
        {"12\xB0", "12"},                           // lone lead byte at the end
        {"\x81 ", "\x81 "},                         // malformed: the byte after a lead belongs to it
        {"a b\0 c"s, "ab"},                         // the text ends at the zero byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Escaped(row.text));
        EXPECT_EQ(RemoveAllSpaces(row.text), row.expected);
    }
}

TEST(FindText, FindsTheFirstMatchThatBeginsACharacter)
{
    struct Row {
        std::string text;
        std::string sought;
        // Positions count bytes from 1, and -1 means not found. No start searches from the
        // beginning, as does a start below 1; one past the end finds nothing.
        std::optional<std::int32_t> start;
        bool caseInsensitive;
        std::int32_t expected;
    };
    const std::optional<std::int32_t> none;
    // In the last row the bytes are B0 41 41 and the search starts at 2, inside the first
    // character. The match is at 3, so character borders must be found from the beginning of the
    // text, not from the start position. "[" and "{" differ by 0x20 just as a letter and its other
    // case do, so folding by that bit alone would match them wrongly.
    const Row rows[] = {
        {"abcabc", "c", none, false, 3},
        {"abcabc", "bca", none, false, 2},
        {"abc", "d", none, false, -1},
        {"", "a", none, false, -1},
        {"abc", "", none, false, -1},               // the empty text is never found
        {"abc", "abcd", none, false, -1},
        {"ABC", "b", none, true, 2},
        {"abc", "B", none, true, 2},
        {"ABC", "b", none, false, -1},
        {"[", "{", none, true, -1},                 // only letters fold
        {"@", "`", none, true, -1},
        {"x\xB0\xA1y", "\xB0\xA1", none, false, 2},           // a Chinese character
        {"\x81\x2D", "-", none, false, -1},                   // second byte 2D is no "-"
        {"\x81\x2D-", "-", none, false, 3},
        {"\xB0\xA1\xB0\xA1", "\xA1\xB0", none, false, -1},    // straddles two characters
        {"\xB0\xA1\xB0\xA1", "\xB0\xA1", none, false, 1},
        {"\x81\x41", "\x81\x61", none, true, -1},             // second bytes are not folded
        {"\x81\x61", "A", none, true, -1},
        {"\xA3\xC1", "\xA3\xE1", none, true, -1},             // full-width A and a differ
        {"tag#1.3#tag", "#", none, false, 4},
        {"ab\0c"s, "c", none, false, -1},                     // the text ends at the zero byte
        {"abcabc", "abc", 1, false, 1},
        {"abcabc", "abc", 2, false, 4},
        {"abcabc", "abc", 0, false, 1},
        {"abcabc", "abc", -5, false, 1},
        {"abc", "c", 3, false, 3},
        {"abc", "c", 4, false, -1},
        {"abc", "c", kInt32Max, false, -1},
        {"\xB0" "AA", "A", 2, false, 3},                      // start on a second byte
    };
    for (const Row& row : rows) {
        // Escapes keep malformed GBK readable in the message, and "-" stands for a search without
        // a start.
        SCOPED_TRACE(testing::Message() << Escaped(row.text) << " / " << Escaped(row.sought) << " from "
                                        << (row.start ? std::to_string(*row.start) : "-")
                                        << (row.caseInsensitive ? " ignoring case" : ""));
        EXPECT_EQ(FindText(row.text, row.sought, row.start, row.caseInsensitive), row.expected);
    }
}

TEST(FormatText, FollowsPrintfForOneInteger)
{
    // The C library's own printf is the reference, so flags, width and precision are checked in
    // combination without expected texts written by hand.
    const char* const formats[] = {"%d",  "%i",  "%u",   "%x",   "%X",    "%o",    "%02X",  "%06X",
                                   "%08X", "%-8d|", "%+d", "% d",  "%#o",   "%#x",   "%#X",   "%.0d",
                                   "%.3d", "%5.3x", "%-+6d|", "%0-5d|", "%+ d", "<%3u>", "%010d"};
    const std::int32_t values[] = {0, 1, -1, 10, 255, 2023856, kInt32Min, kInt32Max};
    for (const char* format : formats) {
        for (const std::int32_t value : values) {
            SCOPED_TRACE(testing::Message() << format << " of " << value);
            // snprintf needs an argument of the type its conversion names: int for d and i,
            // unsigned for u, x and o. Searching the whole format works as long as no row has a d
            // or i outside its conversion.
            const bool isSigned = std::string(format).find_first_of("di") != std::string::npos;
            // Large enough for these formats: the longest results have twelve characters, such as
            // 037777777777 for "%#o" of -1. A wider format in the table may need more room.
            char expected[64];
            if (isSigned)
                std::snprintf(expected, sizeof expected, format, static_cast<int>(value));
            else
                std::snprintf(expected, sizeof expected, format, static_cast<unsigned>(value));
            EXPECT_EQ(FormatText(format, value), expected);
        }
    }
}

TEST(FormatText, CopiesWhatItWillNotFormat)
{
    struct Row {
        std::string format;
        std::int32_t value;
        std::string expected;
    };
    // What cannot be formatted is copied as text and does not use up the value, so "%s%d" with 7
    // gives "%s7". After the first conversion the value is spent and a second "%d" is copied.
    // Length modifiers, "*" and positional arguments are refused too. Widths are accepted up to
    // 4096; 4097 is copied.
    const Row rows[] = {
        {"%02X", 10, "0A"},
        {"%06X", 255, "0000FF"},
        {"100%%", 1, "100%"},
        {"%d%%", 5, "5%"},
        {"plain", 5, "plain"},
        {"", 5, ""},
        {"%s", 1, "%s"},
        {"%n", 1, "%n"},
        {"%c", 65, "%c"},
        {"%d %d", 1, "1 %d"},                       // one value, one conversion
        {"%s%d", 7, "%s7"},
        {"%*d", 5, "%*d"},
        {"%.*d", 5, "%.*d"},
        {"%ld", 5, "%ld"},
        {"%lld", 5, "%lld"},
        {"%hhd", 5, "%hhd"},
        {"%I64d", 5, "%I64d"},
        {"%4096d", 1, std::string(4095, ' ') + "1"},
        {"%4097d", 1, "%4097d"},
        {"%.99999d", 1, "%.99999d"},
        {"%", 1, "%"},
        {"abc%", 1, "abc%"},
        {"%5", 1, "%5"},
        {"%-", 1, "%-"},
        {"%1$d", 1, "%1$d"},
        {"%d\0%s"s, 3, "3"},                        // the format ends at the zero byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Escaped(row.format));
        EXPECT_EQ(FormatText(row.format, row.value), row.expected);
    }
}

TEST(TextLength, CountsBytesBeforeTheFirstZero)
{
    EXPECT_EQ(TextLength(""), 0);
    EXPECT_EQ(TextLength("abc"), 3);
    EXPECT_EQ(TextLength("\xB0\xA1" "a"), 3);       // a Chinese character counts two
    // The string holds five bytes, but the length is that of the text before the zero.
    EXPECT_EQ(TextLength("ab\0cd"s), 2);
}

TEST(MiddleLeftRightText, CountBytesAndClampToTheText)
{
    struct Row {
        std::string actual;
        std::string expected;
    };
    const std::string text = "abcdef";
    // The calls run while the table is being built, before the loop compares anything, so a crash
    // in one of them shows no row number. Starts count from 1, and a start below 1 gives an empty
    // text, unlike in FindText and ReplaceText, where it counts as 1. With start 5 and the largest
    // count, adding the two would overflow, so the count has to be limited by what is left.
    const Row rows[] = {
        {MiddleText(text, 3, 2), "cd"},
        {MiddleText(text, 1, 6), "abcdef"},
        {MiddleText(text, 5, 10), "ef"},
        {MiddleText(text, 6, 1), "f"},
        {MiddleText(text, 5, kInt32Max), "ef"},
        {MiddleText(text, 7, 1), ""},
        {MiddleText(text, 0, 2), ""},
        {MiddleText(text, -1, 2), ""},
        {MiddleText(text, kInt32Min, kInt32Max), ""},
        {MiddleText(text, 1, 0), ""},
        {MiddleText(text, 1, -1), ""},
        {MiddleText(text, kInt32Max, 1), ""},
        {MiddleText("\xB0\xA1\xB0\xA1", 2, 2), "\xA1\xB0"},   // cuts Chinese characters in two
        {MiddleText("ab\0cd"s, 3, 1), ""},
        {LeftText(text, 2), "ab"},
        {LeftText(text, 6), "abcdef"},
        {LeftText(text, kInt32Max), "abcdef"},
        {LeftText(text, 0), ""},
        {LeftText(text, -1), ""},
        {LeftText("\xB0\xA1", 1), "\xB0"},
        {RightText(text, 2), "ef"},
        {RightText(text, 6), "abcdef"},
        {RightText(text, kInt32Max), "abcdef"},
        {RightText(text, 0), ""},
        {RightText(text, kInt32Min), ""},
        {RightText("ab\0cd"s, 1), "b"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The table does not keep the arguments, so the index is what leads back to the failing
        // call.
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(rows[i].actual, rows[i].expected);
    }
}

TEST(ReplaceText, ReplacesTheBytesThatExist)
{
    struct Row {
        std::string text;
        std::int32_t start, count;
        std::string replacement;
        std::string expected;
    };
    // The result is the text before start, the replacement, then what follows the removed bytes:
    // "abc" with start 2, count 1 and "XY" gives a, XY, c. A count below 1 removes nothing, and
    // one that is too large stops at the end. A start beyond the end appends directly, without
    // filling the gap. Text and replacement both end at their first zero byte, so "Y\0Z" puts in
    // just "Y".
    const Row rows[] = {
        {"#1A2B3C", 1, 1, "", "1A2B3C"},
        {"abc", 2, 1, "XY", "aXYc"},
        {"abc", 3, 5, "", "ab"},
        {"abc", 1, kInt32Max, "Z", "Z"},
        {"abc", 4, 1, "Z", "abcZ"},                 // beyond the end appends
        {"abc", kInt32Max, 1, "Z", "abcZ"},
        {"abc", 0, 1, "Z", "Zbc"},                  // starts below 1 count as 1
        {"abc", kInt32Min, 1, "Z", "Zbc"},
        {"abc", 2, 0, "Z", "aZbc"},                 // nothing removed: an insertion
        {"abc", 2, -3, "Z", "aZbc"},
        {"", 1, 1, "", ""},
        {"", 1, 1, "Z", "Z"},
        {"ab\0cd"s, 3, 1, "Z", "abZ"},
        {"abc", 1, 1, "Y\0Z"s, "Ybc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << Escaped(row.text) << ", " << row.start << ", " << row.count);
        EXPECT_EQ(ReplaceText(row.text, row.start, row.count, row.replacement), row.expected);
    }
}

TEST(NumberCommands, RemainderKeepsTheSignOfTheDividend)
{
    // 2023856 is 30 times 65536 plus 57776. Exact comparison of doubles works here because these
    // whole numbers all lie below 2^53.
    EXPECT_EQ(Remainder(2023856.0, 65536.0), 57776.0);
    EXPECT_EQ(Remainder(-1.0, 256.0), -1.0);
    // The quotient is cut toward zero: -257 is -1 times 256 with -1 left over. A remainder that is
    // not negative would be 255.
    EXPECT_EQ(Remainder(-257.0, 256.0), -1.0);
    EXPECT_EQ(Power(16.0, 0.0), 1.0);
    EXPECT_EQ(Power(16.0, 12.0), 281474976710656.0);
}

TEST(ByteCommands, ZeroBytesAndCharacterCode)
{
    EXPECT_EQ(ZeroBytes(3), std::vector<std::byte>(3, std::byte{0}));
    EXPECT_TRUE(ZeroBytes(0).empty());
    // A negative count gives no bytes. Converted to an unsigned size without a check it would
    // become a huge one.
    EXPECT_TRUE(ZeroBytes(-1).empty());

    // An empty text gives 0; otherwise the first byte alone decides, so "Az" gives 65.
    EXPECT_EQ(CharacterCode(""), 0);
    EXPECT_EQ(CharacterCode("0"), 48);
    EXPECT_EQ(CharacterCode("Az"), 65);
    EXPECT_EQ(CharacterCode("\x7F"), 127);
    // Bytes from 0x80 up come out negative: 0xB0 is 176, less 256 gives -80. Whether plain char is
    // signed depends on the platform, so these rows fix the result.
    EXPECT_EQ(CharacterCode("\x80"), -128);
    EXPECT_EQ(CharacterCode("\xFF"), -1);
    EXPECT_EQ(CharacterCode("\xB0\xA1"), -80);      // lead byte of a Chinese character
}

} // namespace
