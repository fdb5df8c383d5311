// The run time's operations as the program sees them. Nothing here names a
// platform type: windows and units are addressed by their template ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using WindowId = std::uint32_t;
using UnitId = std::uint32_t;
using Bytes = std::vector<std::byte>;

// A window's own properties are addressed through the id of its window item.
struct UnitRef {
    WindowId window;
    UnitId unit;
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

enum class Property {
    Left, Top, Width, Height, Tag, Content, BackColour, Border, Picture,
    BackPicture, HoverPicture, Interval, Caption, LinkTarget, Position,
};

enum class Event {
    Created, Click, ContentChanged, PositionChanged, TimerTick,
    LeftButtonDown, LeftButtonUp, RightButtonUp, MouseMove,
};

// Integers, colours and positions are 32-bit; texts are GBK bytes.
using PropertyValue = std::variant<std::int32_t, std::string, Bytes>;

struct MouseArgs {
    std::uint16_t x;
    std::uint16_t y;
    std::int32_t keys;
};

using PlainHandler = void (*)();
using MouseHandler = void (*)(MouseArgs);

struct HandlerBinding {
    std::string_view name;
    std::variant<PlainHandler, MouseHandler> handler;
};

// Start, run, stop.
void LoadWindowTemplates(std::span<const HandlerBinding> handlers);
void RegisterExitCallback(void (*routine)());
void LoadStartWindow(WindowId window);
int RunMessageLoop();
void LoadWindow(WindowId window, bool modal);
void DestroyWindowOrUnit(UnitRef target, bool atOnce = false);

// Properties. Reading or writing a unit or property that does not exist is a
// programming error and ends the program through the run-time error report.
PropertyValue ReadUnitProperty(UnitRef unit, Property property);
void WriteUnitProperty(UnitRef unit, Property property, const PropertyValue& value);
std::int32_t ReadInteger(UnitRef unit, Property property);
std::string ReadText(UnitRef unit, Property property);
Bytes ReadBytes(UnitRef unit, Property property);

// Window services.
bool SetWindowShape(UnitRef window, const Bytes& picture, std::optional<std::int32_t> transparent = std::nullopt);
void SetThemedStyle(std::int32_t style);
void SetUnitFocus(UnitRef unit);
bool ShowBalloonTip(UnitRef balloon, std::int32_t x, std::int32_t y, const std::string& text,
                    std::int32_t icon, std::optional<bool> flag = std::nullopt);
std::intptr_t SendUnitMessage(UnitRef unit, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Pixels of a 96-DPI design at the DPI of the window's display: for the
// offsets that a handler adds to places it reads, which are the display's.
std::int32_t ScaledPixels(UnitRef window, std::int32_t designPixels);

// Draw panels and the screen.
// The colour (0x00BBGGRR) that a draw panel shows at its client point, read
// from the panel's own picture or background colour, never from the screen.
std::int32_t PanelPixelColour(UnitRef panel, std::int32_t x, std::int32_t y);
// Mode 2, the only one: the whole primary screen as a 24-bit BMP file image
// in memory, without the mouse pointer; empty when the capture fails.
Bytes CaptureScreen(std::int32_t mode);
// The primary screen's size in physical pixels.
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();
// Dispatches every pending message of the thread, without sleeping, until
// more than ms milliseconds have passed by the tick count; ms <= 0 returns at once.
void WaitMilliseconds(std::int32_t ms);
// A picture embedded in the program, by its file name ("pick_normal.gif").
Bytes EmbeddedPicture(std::string_view fileName);

// Network and shell services.
// The body of the answer to an HTTP/1.0 GET of the http or https address,
// whatever its status code; never from or into a cache, through the system's
// proxy settings. A read that fails, reaches kReadUrlMaxBytes or runs into
// kReadUrlTimeLimitMs (connecting included) gives what had arrived; nothing
// when no connection or request could be made. Blocks the calling thread.
inline constexpr std::size_t kReadUrlMaxBytes = 64 * 1024;
inline constexpr int kReadUrlTimeLimitMs = 10000;
Bytes ReadUrl(const std::string& address);
// A message box without owner, task-modal; returns once it is closed, with
// the code of the button that closed it.
std::int32_t ShowMessageBox(const std::string& content, std::int32_t style, const std::string& caption);
// Asks the shell to open a well-formed http or https address; any other
// address, the empty one included, opens nothing.
void OpenAddress(const std::string& address);

// The fixed run-time error report: a message box captioned "错误" whose text
// begins "运行时出错!", then exit code -1 without the exit routine.
[[noreturn]] void ReportRuntimeError(const std::string& gbkMessage);

// The first unit of the window, in template order, whose Tag read from its
// leading decimal digits equals n (a tag without them reads as 0); none when
// no unit's tag does.
std::optional<UnitRef> FindUnitByTag(UnitRef window, std::int32_t n);

// The system's handle of a loaded window, for a system function that the
// program calls itself; the program only passes it on.
using SystemHandle = void*;
SystemHandle WindowHandle(UnitRef window);

// Pseudo-random numbers. Without a seed the seed is the millisecond tick
// count plus a running value, which grows by 100 plus the seed's low 8 bits
// at every such call, so calls within one millisecond still differ.
void SetRandomSeed(std::optional<std::int32_t> seed = std::nullopt);
// min + r mod (max - min + 1), r the generator's next value, never negative.
std::int32_t RandomNumber(std::int32_t min, std::int32_t max);
// red + green * 256 + blue * 65536, each from its low 8 bits.
std::int32_t RgbColour(std::int32_t red, std::int32_t green, std::int32_t blue);

// System functions that the program declares and calls itself, by number
// (the declaration's place in the list): bound by name at the first call and
// kept for the run. A function that cannot be bound is a run-time error.
struct DllCommandDeclaration {
    std::string_view library;   // GBK
    std::string_view function;
};
void DeclareDllCommands(std::span<const DllCommandDeclaration> commands);
// Calls the command with one pointer-sized argument and gives its result.
std::int32_t CallDllCommand(std::int32_t number, void* argument);
