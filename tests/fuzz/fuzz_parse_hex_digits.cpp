// ParseHexDigits gives -1 for any byte that is no hexadecimal digit, else what
// strtoull reads in base 16 from its last eight digits (modulo 2^32); the byte-wise minus test rides along.
#include "fuzz_check.h"
#include "colour/colour.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = ParseHexDigits(text);
    const std::string visible(text.c_str());

    if (size <= 7)
        FUZZ_CHECK(value == -1 || (value >= 0 && value <= 0x0FFFFFFF));
    if (!std::all_of(visible.begin(), visible.end(), IsHexDigit)) {
        FUZZ_CHECK(value == -1);
    } else {
        // Modulo 2^32 only the last eight digits count.
        const std::string low = visible.size() > 8 ? visible.substr(visible.size() - 8) : visible;
        const unsigned long long read = low.empty() ? 0 : std::strtoull(low.c_str(), nullptr, 16);
        FUZZ_CHECK(value == static_cast<std::int32_t>(static_cast<std::uint32_t>(read)));
    }

    FUZZ_CHECK(HasNoMinusSign(text) == (visible.find('-') == std::string::npos));
    return 0;
}
