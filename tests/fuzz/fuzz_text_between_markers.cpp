// TextBetweenMarkers answers with bytes of the text itself: empty, or the
// bytes right behind the first start marker, ending where the first end
// marker begins, and never reaching past the text's first zero byte.
//
// Input: the start marker's length (low 3 bits) and the end marker's (next 3
// bits) in the first byte, the two markers, then the text.
#include "fuzz_check.h"
#include "text/text.h"
#include "update/update_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* p = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;
    const std::size_t startLength = std::min<std::size_t>(data[0] & 7, left);
    const std::string startMarker(p, startLength);
    p += startLength;
    left -= startLength;
    const std::size_t endLength = std::min<std::size_t>((data[0] >> 3) & 7, left);
    const std::string endMarker(p, endLength);
    const std::string text(p + endLength, left - endLength);

    const std::string value = TextBetweenMarkers(text, startMarker, endMarker);
    if (value.empty())
        return 0;

    const std::string visible(text.c_str());
    const std::int32_t s = FindText(visible, startMarker);
    const std::int32_t e = FindText(visible, endMarker);
    FUZZ_CHECK(s >= 1 && e >= 1);
    const auto begin = static_cast<std::size_t>(s - 1) + std::string(startMarker.c_str()).size();
    FUZZ_CHECK(static_cast<std::size_t>(e - 1) == begin + value.size());
    FUZZ_CHECK(visible.compare(begin, value.size(), value) == 0);
    return 0;
}
