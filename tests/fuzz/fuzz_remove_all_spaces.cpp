// RemoveAllSpaces leaves no space character behind, keeps characters whole and
// never grows the text.
#include "fuzz_check.h"
#include "text/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// Every lead byte is followed by a byte that GBK allows as a second byte.
bool HasOnlyProperPairs(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Byte(text[i]) >= 0x80) {
            if (i + 1 < text.size() && Byte(text[i + 1]) < 0x40)
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string kept = RemoveAllSpaces(text);
    const std::string visible(text.c_str());

    FUZZ_CHECK(kept.size() <= visible.size());
    FUZZ_CHECK(kept.find('\0') == std::string::npos);
    for (std::size_t i = 0; i < kept.size();) {
        if (Byte(kept[i]) < 0x80) {
            FUZZ_CHECK(kept[i] != ' ');
            ++i;
        } else {
            FUZZ_CHECK(i + 1 < kept.size());   // no lone lead byte at the end
            FUZZ_CHECK(!(Byte(kept[i]) == 0xA1 && Byte(kept[i + 1]) == 0xA1));
            i += 2;
        }
    }
    FUZZ_CHECK(FindText(kept, " ") == -1);
    FUZZ_CHECK(FindText(kept, "\xA1\xA1") == -1);
    if (HasOnlyProperPairs(visible))
        FUZZ_CHECK(kept.find(' ') == std::string::npos);
    FUZZ_CHECK(RemoveAllSpaces(kept) == kept);
    return 0;
}
