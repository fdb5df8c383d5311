// FindText answers -1 or the first position, at or after the start, where a
// character begins and the sought bytes stand.
//
// Input: flags byte (bit 0 ignore case, bit 1 pass a start), start as a signed
// byte, the sought text's length (low 4 bits), the sought text, then the text.
#include "fuzz_check.h"
#include "text/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    return text;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
        starts.push_back(i);
    return starts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool ignoreCase = (data[0] & 1) != 0;
    std::optional<std::int32_t> start;
    if ((data[0] & 2) != 0)
        start = static_cast<std::int8_t>(data[1]);
    const std::size_t soughtLength = std::min<std::size_t>(data[2] & 0x0F, size - 3);
    const std::string sought(reinterpret_cast<const char*>(data + 3), soughtLength);
    const std::string text(reinterpret_cast<const char*>(data + 3 + soughtLength), size - 3 - soughtLength);

    const std::int32_t found = FindText(text, sought, start, ignoreCase);

    const std::string visibleText(text.c_str());
    const std::string visibleSought(sought.c_str());
    const auto length = static_cast<std::int32_t>(visibleText.size());
    FUZZ_CHECK(found == -1 || (found >= 1 && found <= length));
    if (visibleSought.empty())
        FUZZ_CHECK(found == -1);

    const std::vector<std::size_t> starts = CharacterStarts(visibleText);
    const std::size_t first = start && *start > 1 ? static_cast<std::size_t>(*start) - 1 : 0;
    if (found != -1) {
        const auto at = static_cast<std::size_t>(found) - 1;
        FUZZ_CHECK(std::binary_search(starts.begin(), starts.end(), at));
        FUZZ_CHECK(at >= first);
        FUZZ_CHECK(at + visibleSought.size() <= visibleText.size());
        const std::string matched = visibleText.substr(at, visibleSought.size());
        FUZZ_CHECK(ignoreCase ? Lowered(matched) == Lowered(visibleSought) : matched == visibleSought);
    }

    // No earlier character start holds the sought bytes exactly (nor, for ASCII
    // texts, up to case when case is ignored).
    const bool asciiOnly = IsAscii(visibleText) && IsAscii(visibleSought);
    const std::size_t end = found == -1 ? visibleText.size() : static_cast<std::size_t>(found) - 1;
    for (const std::size_t at : starts) {
        if (at < first || at >= end || at + visibleSought.size() > visibleText.size() || visibleSought.empty())
            continue;
        const std::string candidate = visibleText.substr(at, visibleSought.size());
        FUZZ_CHECK(candidate != visibleSought);
        if (ignoreCase && asciiOnly)
            FUZZ_CHECK(Lowered(candidate) != Lowered(visibleSought));
    }
    return 0;
}
