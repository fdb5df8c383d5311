/*
 * Decides how units treat input and values, as plain functions without state: which typed
 * characters an edit box takes, what its text becomes as an integer, where a bar may stand, which
 * pixels a shape keeps and what number a tag holds. Bad input gives a defined result instead of an
 * error, mostly by clamping or by an empty or zero answer.
 */
#include "runtime/unit_rules.h"

#include "text/text.h"

#include <algorithm>
#include <limits>

bool EditAcceptsTypedCharacter(InputMode mode, char32_t ch)
{
    // Codes below 0x20 pass in every mode, since editing keys such as Backspace (8) arrive as
    // characters too.
    if (mode == InputMode::Normal || ch < 0x20) return true;
    return (ch >= U'0' && ch <= U'9') || ch == U'-';
}

// Reads blanks, one sign and digits, and ignores the rest: "  -007x" becomes "-7". Zero and text
// without a number both give an empty string, as does "--5", where the second sign stops the
// reading.
std::string IntegerInputRewrite(std::string_view original)
{
    // Read as the run time reads integers: full-width digits and signs count.
    const std::string folded = FoldToHalfWidth(original);
    const std::string_view text = folded;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;  // far past the 32-bit range
    std::int64_t v = 0;
    // Capping after each digit keeps v * 10 within 64 bits however long the text is; the clamp
    // below then brings 99999999999 down to 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(kLimit, v * 10 + (text[i] - '0'));
    if (negative) v = -v;
    v = std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return v == 0 ? std::string() : std::to_string(v);
}

std::int32_t ClampPosition(std::int32_t minimum, std::int32_t maximum, std::int32_t value)
{
    // std::clamp needs its lower bound not above the upper one. Raising the upper bound makes an
    // inverted range yield minimum: limits 10 and 5 give 10 for each value.
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

std::vector<ShapeRun> ShapeRuns(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height,
                                std::int32_t transparent)
{
    // 0x00BBGGRR to the pixels' 0x00RRGGBB.
    const std::uint32_t t = ((transparent & 0xFF) << 16) | (transparent & 0xFF00) | ((transparent >> 16) & 0xFF);
    std::vector<ShapeRun> runs;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return runs;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        std::int32_t x = 0;
        while (x < width) {
            while (x < width && (row[x] & 0xFFFFFF) == t) ++x;
            const std::int32_t start = x;
            while (x < width && (row[x] & 0xFFFFFF) != t) ++x;
            // A run ends before x. A row of transparent, two kept, transparent, one kept gives 1
            // to 3 and 4 to 5. Trailing transparent pixels leave start at width and add nothing.
            if (x > start) runs.push_back({y, start, x});
        }
    }
    return runs;
}

std::int32_t BarKeyTarget(const UnitTemplate& bar, std::int32_t position, BarKey key)
{
    // 64 bits, so a step from near the end of the 32-bit range cannot overflow before the clamp.
    std::int64_t p = position;
    switch (key) {
    case BarKey::Left: case BarKey::Up: p -= bar.smallStep; break;
    case BarKey::Right: case BarKey::Down: p += bar.smallStep; break;
    case BarKey::PageUp: p -= bar.largeStep; break;
    case BarKey::PageDown: p += bar.largeStep; break;
    case BarKey::Home: p = bar.minimum; break;
    case BarKey::End: p = bar.maximum; break;
    }
    p = std::clamp<std::int64_t>(p, bar.minimum, std::max(bar.minimum, bar.maximum));
    return static_cast<std::int32_t>(p);
}

std::int32_t TagNumber(std::string_view tag)
{
    std::uint32_t v = 0;
    // Unsigned, so an overlong number wraps instead of overflowing: "4294967297" gives 1. "12ab"
    // gives 12 and "-5" gives 0.
    for (std::size_t i = 0; i < tag.size() && tag[i] >= '0' && tag[i] <= '9'; ++i) v = v * 10 + (tag[i] - '0');
    return static_cast<std::int32_t>(v);
}
