// ToInteger never fails; on plain ASCII it reads what the C library reads, wrapped
// to 32 bits, and full-width spelling reads the same as ASCII.
#include "fuzz_check.h"
#include "text/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the digit run that strtoll would read, after white space and a sign.
std::size_t DigitRunLength(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i + digits < text.size() && IsDigit(text[i + digits]))
        ++digits;
    return digits;
}

// Every printable ASCII character as its GBK full-width twin, the space as A1A1.
std::string ToFullWidth(const std::string& text)
{
    std::string wide;
    for (const char c : text) {
        if (c == ' ') {
            wide += "\xA1\xA1";
        } else if (c > 0x20 && c < 0x7F) {
            wide += '\xA3';
            wide += static_cast<char>(c + 0x80);
        } else {
            wide += c;
        }
    }
    return wide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = ToInteger(text);
    const std::string visible(text.c_str());   // what the commands see: up to the first zero byte

    if (!visible.empty() && visible.size() <= 9 && std::all_of(visible.begin(), visible.end(), IsDigit))
        FUZZ_CHECK(value == std::stoi(visible));

    if (IsAscii(visible)) {
        if (DigitRunLength(visible) <= 18) {
            const long long read = std::strtoll(visible.c_str(), nullptr, 10);
            const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(read)));
            FUZZ_CHECK(value == wrapped);
        }
        FUZZ_CHECK(ToInteger(ToFullWidth(visible)) == value);
    }
    return 0;
}
