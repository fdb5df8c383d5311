/*
 * Decides whether a string is a strict http or https address by checking it piece by piece,
 * without rewriting it. IsOpenableWebAddress first vets the length and the bytes, then splits the
 * text after the scheme into an authority and the rest, and passes each to its own checker. The
 * authority goes on to the host name or IPv6 check and then to the port check. The helpers share
 * no state and answer with a bool, so the first failure refuses the whole address.
 */
#include "runtime/web_address.h"

#include <cstdint>
#include <string_view>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Labels of letters, digits and "-", separated by single dots; one dot may end it.
bool IsHostName(std::string_view host)
{
    if (host.empty())
        return false;
    // Only one dot is taken off: "a.." still ends in a dot below and fails, and "." alone becomes
    // empty.
    if (host.back() == '.')
        host.remove_suffix(1);
    if (host.empty())
        return false;
    // Starting as if after a dot makes a leading dot count as an empty label, so ".a" fails like
    // "a..b".
    char previous = '.';
    for (const char c : host) {
        if (c == '.') {
            if (previous == '.')
                return false;
        } else if (!IsLetter(c) && !IsDigit(c) && c != '-') {
            return false;
        }
        previous = c;
    }
    return previous != '.';
}

bool IsIpv4Address(std::string_view text)
{
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        int value = 0;
        std::size_t digits = 0;
        // Stopping at four digits keeps value at 9999 or less, so it cannot overflow, while the
        // fourth digit still shows that the part is too long.
        while (i < text.size() && IsDigit(text[i]) && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        ++parts;
        if (i == text.size())
            return parts == 4;
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
}

// Groups of one to four hexadecimal digits separated by ":", at most one "::"
// standing for the missing groups, and optionally a dotted IPv4 address as the
// last two groups.
bool IsIpv6Address(std::string_view text)
{
    int groups = 0;
    bool compressed = false;
    std::size_t i = 0;
    if (text.starts_with("::")) {
        compressed = true;
        i = 2;
    } else if (text.starts_with(":")) {
        return false;
    }
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && IsHexDigit(text[end]))
            ++end;
        // The first decimal part was scanned as hexadecimal digits, so the IPv4 check restarts at
        // i, the start of this group, and must use up all the text left.
        if (end < text.size() && text[end] == '.') {
            if (!IsIpv4Address(text.substr(i)))
                return false;
            groups += 2;
            break;
        }
        if (end == i || end - i > 4)
            return false;
        ++groups;
        i = end;
        if (i == text.size())
            break;
        if (text[i] != ':')
            return false;
        ++i;
        // After a single colon another group must follow, so "1:" fails, while "1::" may end here.
        if (i < text.size() && text[i] == ':') {
            if (compressed)
                return false;
            compressed = true;
            ++i;
        } else if (i == text.size()) {
            return false;
        }
    }
    // A "::" must stand for at least one group: "::1" counts 1 and passes, while eight written
    // groups leave no room for it.
    return compressed ? groups <= 7 : groups == 8;
}

bool IsPort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return false;
    std::int32_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool IsAuthority(std::string_view authority)
{
    if (authority.find('@') != std::string_view::npos)
        return false;
    std::string_view afterHost;
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || !IsIpv6Address(authority.substr(1, close - 1)))
            return false;
        afterHost = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        if (!IsHostName(authority.substr(0, colon)))
            return false;
        // The colon stays in afterHost, so "a:" leaves ":" and fails on an empty port, while "a"
        // leaves nothing and passes.
        afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (afterHost.empty())
        return true;
    return afterHost.front() == ':' && IsPort(afterHost.substr(1));
}

// The characters a URI's path, query and fragment may hold unencoded, "%" and "#" aside.
bool IsPlainUriCharacter(char c)
{
    return IsLetter(c) || IsDigit(c) || std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

bool IsPathQueryAndFragment(std::string_view rest)
{
    bool inFragment = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            // Both digits must lie inside the text: for a final "%4", i + 2 equals the size and
            // the address fails.
            if (i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2]))
                return false;
            i += 2;
        } else if (c == '#') {
            if (inFragment)
                return false;
            inFragment = true;
        } else if (!IsPlainUriCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsOpenableWebAddress(std::string_view address)
{
    if (address.empty() || address.size() > kMaxWebAddressLength)
        return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '\\')
            return false;
    }
    std::size_t schemeLength = 0;
    if (StartsWithIgnoringCase(address, "http://"))
        schemeLength = 7;
    else if (StartsWithIgnoringCase(address, "https://"))
        schemeLength = 8;
    else
        return false;
    const std::string_view rest = address.substr(schemeLength);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (!IsAuthority(authority))
        return false;
    // substr would throw for npos, so an address that ends with its authority is accepted before
    // that call.
    return authorityEnd == std::string_view::npos || IsPathQueryAndFragment(rest.substr(authorityEnd));
}
