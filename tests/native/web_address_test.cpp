/*
 * Checks which strings IsOpenableWebAddress accepts, one table row per rule. Each row becomes its
 * own test, named after the row, and passes its address to the function and compares the verdict.
 * Accepted rows come first and rejected ones after, and many rejected rows differ from an accepted
 * one in a single detail, so a failure points at the rule that changed. The rows share no state
 * and can run in any order.
 */
#include "runtime/web_address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

struct AddressCase {
    const char* name;
    // A std::string, so that a row can hold a NUL or GBK bytes with its full length.
    std::string address;
    bool openable;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in place of
// a byte dump.
void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyWellFormedWebAddressesAreOpenable)
{
    // The address is printed again on failure because the comparison itself shows only true or
    // false.
    EXPECT_EQ(IsOpenableWebAddress(GetParam().address), GetParam().openable) << GetParam().address;
}

const std::string kLongestPath = "http://example.com/" + std::string(kMaxWebAddressLength - 19, 'a');

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    testing::Values(
        AddressCase{"UpperCaseScheme", "HTTP://EXAMPLE.COM/ok", true},
        AddressCase{"PortQueryFragment", "https://example.com:8080/a?b=c#d", true},
        AddressCase{"Ipv6Loopback", "http://[::1]/", true},
        AddressCase{"Ipv6Full", "http://[2001:db8:0:0:0:0:2:1]:443/", true},
        AddressCase{"Ipv6WithIpv4", "http://[::ffff:192.0.2.1]/", true},
        AddressCase{"HostOnly", "https://example.com", true},
        AddressCase{"TrailingDot", "http://example.com./", true},
        AddressCase{"Ipv4", "http://192.0.2.1/", true},
        AddressCase{"QueryWithoutPath", "http://example.com?x=1", true},
        AddressCase{"PercentEncoded", "http://example.com/%E4%BD%A0?q=a%20b", true},
        AddressCase{"AtInPath", "http://example.com/@user", true},
        AddressCase{"HighestPort", "http://example.com:65535/", true},
        AddressCase{"LongestAllowed", kLongestPath, true},

        AddressCase{"Empty", "", false},
        AddressCase{"SchemeOnly", "http://", false},
        AddressCase{"OneSlash", "http:/host", false},
        AddressCase{"NoSlashes", "http:host", false},
        AddressCase{"LeadingSpace", " http://x", false},
        AddressCase{"TrailingSpace", "http://x ", false},
        AddressCase{"SpaceInHost", "http://exa mple.com", false},
        AddressCase{"TabInPath", "http://example.com/a\tb", false},
        AddressCase{"FileScheme", "file:///C:/Windows/System32/calc.exe", false},
        AddressCase{"FileSchemeHost", "file://server/share", false},
        AddressCase{"UncPath", "\\\\host\\share", false},
        AddressCase{"WindowsPath", "C:\\Windows\\notepad.exe", false},
        AddressCase{"SettingsScheme", "ms-settings:privacy", false},
        AddressCase{"SearchScheme", "search-ms:query=x&crumb=location:\\\\host", false},
        AddressCase{"JavascriptScheme", "javascript:alert(1)", false},
        AddressCase{"OtherScheme", "ftp://example.com/", false},
        AddressCase{"SchemePrefix", "httpx://example.com/", false},
        AddressCase{"UserAndPassword", "http://user:pw@host/", false},
        AddressCase{"UserOnly", "http://user@host/", false},
        AddressCase{"BackslashAfterHost", "http://example.com\\@evil.com/", false},
        AddressCase{"BackslashSlashes", "http:\\\\example.com", false},
        AddressCase{"CrLf", "http://example.com/\r\nHost: evil", false},
        AddressCase{"LineFeed", "http://example.com/\n", false},
        AddressCase{"EmbeddedNul", "http://example.com\0.evil/"s, false},
        AddressCase{"Delete", "http://example.com/\x7F", false},
        AddressCase{"TooLong", kLongestPath + "a", false},
        AddressCase{"NonAsciiHost", "http://\xC0\xFD\xD7\xD3.com/", false},   // GBK characters in the host
        AddressCase{"NonAsciiPath", "http://example.com/\xC4\xE3", false},   // a GBK character in the path
        AddressCase{"QuoteInPath", "http://example.com/\"--incognito", false},
        AddressCase{"AngleBrackets", "http://example.com/<script>", false},
        AddressCase{"PipeInQuery", "http://example.com/?a|b", false},
        AddressCase{"BadPercent", "http://example.com/%zz", false},
        AddressCase{"TruncatedPercent", "http://example.com/%4", false},
        AddressCase{"SecondHash", "http://example.com/#a#b", false},
        AddressCase{"EmptyHostWithPort", "http://:80/", false},
        AddressCase{"EmptyPort", "http://example.com:/", false},
        AddressCase{"PortZero", "http://example.com:0/", false},
        AddressCase{"PortTooHigh", "http://example.com:65536/", false},
        AddressCase{"PortNotDigits", "http://example.com:8o/", false},
        AddressCase{"TwoPorts", "http://example.com:80:81/", false},
        AddressCase{"UnderscoreHost", "http://exa_mple.com/", false},
        AddressCase{"EmptyLabel", "http://a..b/", false},
        AddressCase{"LeadingDot", "http://.example.com/", false},
        AddressCase{"DotOnly", "http://./", false},
        AddressCase{"Ipv6Unclosed", "http://[::1/", false},
        AddressCase{"Ipv6TooManyGroups", "http://[1:2:3:4:5:6:7:8:9]/", false},
        AddressCase{"Ipv6TwoGaps", "http://[1::2::3]/", false},
        AddressCase{"Ipv6LongGroup", "http://[12345::1]/", false},
        AddressCase{"Ipv6ZoneId", "http://[fe80::1%25eth0]/", false},
        AddressCase{"Ipv6JunkAfter", "http://[::1]x/", false},
        AddressCase{"BracketInPath", "http://example.com/[x]", false}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
