// GBK (code page 936) <-> UTF-16 at the Win32 boundary, and the literal
// helper that turns the source's UTF-8 into GBK.
#include "support.h"

#include "mainwindow/boxes.h"
#include "runtime/codepage.h"
#include "runtime/win32/codepage_win32.h"

#include <gtest/gtest.h>

namespace {

struct CodePageCase {
    const char* name;
    std::string gbk;
    std::wstring wide;
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class GbkWide : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(GbkWide, ConvertsBothWays)
{
    const auto& c = GetParam();
    EXPECT_EQ(WideFromGbk(c.gbk), c.wide);
    EXPECT_EQ(GbkFromWide(c.wide), c.gbk);
}

const CodePageCase kCodePageCases[] = {
    {"Empty", "", L""},
    {"Ascii", "#FF8000 -12", L"#FF8000 -12"},
    // The double-byte characters the boxes meet: full-width digits, sign,
    // number sign and space.
    {"FullWidthDigits", "\xA3\xB0\xA3\xB1\xA3\xB9", L"\uFF10\uFF11\uFF19"},
    {"FullWidthMinus", "\xA3\xAD", L"\uFF0D"},
    {"FullWidthNumberSign", "\xA3\xA3", L"\uFF03"},
    {"FullWidthSpace", "\xA1\xA1", L"\u3000"},
    {"ErrorCaption", "\xB4\xED\xCE\xF3", L"\u9519\u8bef"},
    {"MixedWithAscii", "1\xA1\xA1" "2\xA3\xAD", L"1\u30002\uFF0D"},
};

INSTANTIATE_TEST_SUITE_P(CodePage936, GbkWide, ::testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MessageCase {
    const char* name;
    std::string (*message)();
    std::wstring wide;
    std::size_t gbkBytes;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// The balloon messages: the colon and the exclamation mark are full-width and
// each bound has one ASCII space on either side.
const MessageCase kMessages[] = {
    {"Channel", ChannelRangeMessage,
     L"\u6b63\u786e\u6570\u636e\u4e3a\uff1a 0 \u81f3 255 \u7684\u6574\u6570\uff01", 30},
    {"Decimal", DecimalRangeMessage,
     L"\u6b63\u786e\u6570\u636e\u4e3a\uff1a 0 \u81f3 16777215 \u7684\u6574\u6570\uff01", 35},
    {"Hex", HexRangeMessage,
     L"\u6b63\u786e\u6570\u636e\u4e3a\uff1a #000000 \u81f3 #FFFFFF \u768416\u8fdb\u5236\u6570\uff01", 44},
};

class BalloonMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BalloonMessage, IsGbkThatRoundTripsThroughUtf16)
{
    const auto& c = GetParam();
    const std::string gbk = c.message();
    EXPECT_EQ(gbk.size(), c.gbkBytes);
    EXPECT_EQ(WideFromGbk(gbk), c.wide);
    EXPECT_EQ(GbkFromWide(WideFromGbk(gbk)), gbk);
    EXPECT_EQ(Gbk(Utf8FromGbk(gbk)), gbk);
}

INSTANTIATE_TEST_SUITE_P(CodePage936, BalloonMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage936, Utf8LiteralsBecomeGbkBytes)
{
    EXPECT_EQ(Gbk(u8"错误"), "\xB4\xED\xCE\xF3");
    EXPECT_EQ(Gbk(u8"１－"), "\xA3\xB1\xA3\xAD");
    EXPECT_EQ(Gbk(u8"　"), "\xA1\xA1");
    EXPECT_EQ(Gbk(u8"至"), "\xD6\xC1");
    EXPECT_EQ(Utf8FromGbk("\xA1\xA1"), "\xE3\x80\x80");
}

TEST(CodePage936, CharactersOutsideGbkDoNotBreakTheText)
{
    // A text from the clipboard may hold what GBK cannot say; the ASCII
    // around it must survive.
    const std::string gbk = GbkFromWide(L"1\U0001F600" L"2");
    ASSERT_GE(gbk.size(), 3u);
    EXPECT_EQ(gbk.front(), '1');
    EXPECT_EQ(gbk.back(), '2');
}

}  // namespace
