// The update text's fields and what the check decides from a body. Texts are
// written in UTF-8 here and converted to GBK, as the program holds them.
#include "escaped.h"
#include "runtime/codepage.h"
#include "update/update_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string G(std::u8string_view utf8) { return Gbk(utf8); }

// Takes the length from size(), not from a terminator, so a body with a zero byte in the middle
// reaches DecideUpdate whole. The zero byte cases below depend on that.
std::vector<std::byte> BodyOf(const std::string& text)
{
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {p, p + text.size()};
}

// An empty result stands both for an empty field and for a malformed one. An end marker ahead of
// the start marker spoils the field even when a proper one follows, so the first end marker of the
// whole text counts, not the first one behind the start.
TEST(TextBetweenMarkers, ReadsTheFirstFieldAndEmptiesEveryMalformedOne)
{
    const std::string start = G(u8"网站#"), end = G(u8"#网站");
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // In 网站#网站 the start marker takes bytes 0 to 4 and the end marker begins at byte 4, so the two
    // share the # and the field is empty. In 网站##网站 the end marker begins at byte 5, right where
    // the value would start.
    const Case cases[] = {
        {"between the markers", G(u8"前言网站#网易#网站后记"), G(u8"网易")},
        {"spaces and line breaks belong to the value", G(u8"网站# 网易\r\n#网站"), G(u8" 网易\r\n")},
        {"end marker right behind the start marker", G(u8"网站##网站"), ""},
        {"end marker absent", G(u8"网站#网易"), ""},
        {"markers swapped", G(u8"#网站网易网站#"), ""},
        {"end marker before the start marker, another after it", G(u8"#网站 网站#网易#网站"), ""},
        {"end marker overlapping the start marker", G(u8"网站#网站"), ""},
        {"neither marker", G(u8"网易"), ""},
        {"start marker absent, end marker present", G(u8"0123456789#网站"), ""},
        {"the first start marker wins", G(u8"网站#a网站#b#网站"), G(u8"a网站#b")},
        {"empty text", "", ""},
        // B0 CD is one character, so the CD F8 D5 BE 23 of 网站# that follows
        // it straddles two characters and is no marker; the real one comes later.
        {"start marker straddling characters does not count", "\xB0" + G(u8"网站#x") + G(u8"网站#y#网站"), "y"},
        // 81 23 is one character: the 23 (#) of #网站 behind it is its second byte.
        {"end marker straddling characters does not count", G(u8"网站#a") + "\x81" + G(u8"#网站b#网站"),
         "a\x81" + G(u8"#网站b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The texts are GBK, some with half characters, so a failure prints them through Escaped.
        EXPECT_EQ(TextBetweenMarkers(c.text, start, end), c.expected) << Escaped(c.text);
    }
}

// A default Expected, written {} in the table, means neither link nor prompt: the outcome whenever
// the site field is not exactly 网易.
struct Expected {
    std::optional<StatusLink> link;
    std::optional<std::string> newest;  // the version named in the prompt, when there is one
    // Compared only when newest is set, so a row without a prompt leaves it empty even if its body
    // carries a release field.
    std::string release;
};

// The version goes in exactly as the body spells it, so " 1.3" gives two spaces' worth of nothing
// trimmed: the leading space stays in the prompt.
std::string PromptNaming(const std::string& newest)
{
    return G(u8"发现新版本 \r\n当前版本：1.3\r\n最新版本：") + newest + G(u8"\r\n点确定查看详情！");
}

// The version is compared as text, not as a number: anything other than "1.3" prompts, so 1.2,
// 1.30 and a padded 1.3 all count as new. A missing version field reads as empty and prompts too.
TEST(DecideUpdate, FollowsTheSiteStatusAndVersionFields)
{
    const std::string site = G(u8"网站#网易#网站");
    const std::string status = G(u8"状态#有新消息#状态");
    const std::string address = G(u8"网址#http://example.com/a#网址");
    const std::string release = G(u8"发布#http://example.com/r#发布");
    const std::string same = G(u8"新版#1.3#新版");
    const StatusLink link{G(u8"有新消息"), "http://example.com/a"};
    struct Case {
        const char* what;
        std::string text;
        Expected expected;
    };
    // In the row whose status is S#网址, the address's first end marker lies inside the status
    // field, one byte before its first start marker, so the target comes out empty although a full
    // address field follows. A zero byte ends the text: with only the site field before it, the
    // version reads as empty and prompts, although 1.3 stands behind it.
    const Case cases[] = {
        {"every field, the same version", site + status + address + same + release, {link, std::nullopt, ""}},
        {"fields in another order, other text between",
         release + "\r\nxx" + same + address + G(u8"杂") + status + "\n" + site, {link, std::nullopt, ""}},
        {"another version", site + status + address + G(u8"新版#1.4#新版") + release,
         {link, "1.4", "http://example.com/r"}},
        {"1.2", site + G(u8"新版#1.2#新版"), {std::nullopt, "1.2", ""}},
        {"1.30", site + G(u8"新版#1.30#新版"), {std::nullopt, "1.30", ""}},
        {"1.3 with a space in front", site + G(u8"新版# 1.3#新版"), {std::nullopt, " 1.3", ""}},
        {"only the site field", site, {std::nullopt, "", ""}},
        {"no release field", site + G(u8"新版#2.0#新版"), {std::nullopt, "2.0", ""}},
        {"empty status keeps the link even with an address", site + G(u8"状态##状态") + address + same,
         {std::nullopt, std::nullopt, ""}},
        {"status without an address empties the target", site + status + same,
         {StatusLink{G(u8"有新消息"), ""}, std::nullopt, ""}},
        {"status holding the address's end marker", site + G(u8"状态#S#网址#状态") + address + same,
         {StatusLink{G(u8"S#网址"), ""}, std::nullopt, ""}},
        {"site swapped", G(u8"#网站网易网站#") + status + address + G(u8"新版#9#新版") + release, {}},
        {"site padded", G(u8"网站# 网易#网站") + status + G(u8"新版#9#新版"), {}},
        {"site with a line break", G(u8"网站#网易\r\n#网站") + status + G(u8"新版#9#新版"), {}},
        {"site field missing", status + address + G(u8"新版#9#新版") + release, {}},
        {"another site", G(u8"网站#网易x#网站") + status, {}},
        {"UTF-8 body", "\xE7\xBD\x91\xE7\xAB\x99#\xE7\xBD\x91\xE6\x98\x93#\xE7\xBD\x91\xE7\xAB\x99", {}},
        {"empty body", "", {}},
        {"zero byte hides what follows", site + std::string(1, '\0') + status + G(u8"新版#1.3#新版"),
         {std::nullopt, "", ""}},
        {"zero byte before the site field", std::string(1, '\0') + site + same, {}},
        {"hostile release address is only carried", site + G(u8"新版#9#新版发布#file:///C:/Windows/win.ini#发布"),
         {std::nullopt, "9", "file:///C:/Windows/win.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateDecision d = DecideUpdate(BodyOf(c.text));
        // The assertion stops the test on a mismatch, so inside the if below the expected link is
        // known to exist and may be dereferenced. The version check further down works the same
        // way.
        ASSERT_EQ(d.statusLink.has_value(), c.expected.link.has_value());
        if (d.statusLink) {
            EXPECT_EQ(d.statusLink->caption, c.expected.link->caption);
            EXPECT_EQ(d.statusLink->target, c.expected.link->target);
        }
        ASSERT_EQ(d.newerVersion.has_value(), c.expected.newest.has_value());
        if (d.newerVersion) {
            EXPECT_EQ(d.newerVersion->prompt, PromptNaming(*c.expected.newest));
            EXPECT_EQ(d.newerVersion->releaseAddress, c.expected.release);
        }
    }
}

TEST(DecideUpdate, PromptReadsOnFourLines)
{
    const UpdateDecision d = DecideUpdate(BodyOf(G(u8"网站#网易#网站新版#2.0#新版")));
    ASSERT_TRUE(d.newerVersion);
    // The expected bytes are spelled out independently of G and PromptNaming, so a wrong text
    // shared by both would still show here. The literals are split before 1.3 and 2.0 because a
    // hex escape takes every hex digit that follows: \x9A1 would be read as one escape.
    EXPECT_EQ(Utf8FromGbk(d.newerVersion->prompt),
              "\xE5\x8F\x91\xE7\x8E\xB0\xE6\x96\xB0\xE7\x89\x88\xE6\x9C\xAC \r\n"          // 发现新版本, one space
              "\xE5\xBD\x93\xE5\x89\x8D\xE7\x89\x88\xE6\x9C\xAC\xEF\xBC\x9A" "1.3\r\n"     // 当前版本：1.3
              "\xE6\x9C\x80\xE6\x96\xB0\xE7\x89\x88\xE6\x9C\xAC\xEF\xBC\x9A" "2.0\r\n"     // 最新版本：2.0
              "\xE7\x82\xB9\xE7\xA1\xAE\xE5\xAE\x9A\xE6\x9F\xA5\xE7\x9C\x8B\xE8\xAF\xA6\xE6\x83\x85\xEF\xBC\x81");  // 点确定查看详情！
}

}  // namespace
