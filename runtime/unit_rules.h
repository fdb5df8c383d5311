// Decisions of the units that do not need a window: what an edit box lets a
// user type, how integer input is rewritten, how a bar clamps, which pixels
// a shaped window keeps. The Win32 layer feeds these and applies the results.
#pragma once

#include "runtime/templates.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Integer and integer text input drop a typed character from the space upward
// unless it is a digit or "-"; control characters (Backspace, Ctrl+V) pass.
bool EditAcceptsTypedCharacter(InputMode mode, char32_t ch);

// Integer input, on losing the focus: the text read as an integer (64-bit,
// clamped to 32 bits) and printed back, 0 printing as the empty text.
std::string IntegerInputRewrite(std::string_view text);

std::int32_t ClampPosition(std::int32_t minimum, std::int32_t maximum, std::int32_t value);

// One horizontal run [left, right) of kept pixels in row y.
struct ShapeRun {
    std::int32_t y, left, right;
    friend bool operator==(const ShapeRun&, const ShapeRun&) = default;
};

// pixels: row-major 0xAARRGGBB; transparent: a colour as 0x00BBGGRR. Keeps
// every pixel whose colour differs from the transparent colour.
std::vector<ShapeRun> ShapeRuns(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height,
                                std::int32_t transparent);

// The whole-line keys of a bar: new position for a key, or the old one.
enum class BarKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };
std::int32_t BarKeyTarget(const UnitTemplate& bar, std::int32_t position, BarKey key);

// A unit's Tag as a number: its leading decimal digits, wrapping in 32 bits;
// a tag that does not begin with a digit reads as 0.
std::int32_t TagNumber(std::string_view tag);
