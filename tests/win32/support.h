// What the Win32 tests share: loading windows from templates, acting as the
// user does (keys, pastes, clicks as window messages), reading what the
// units show, recording the handlers that events run, and starting this
// program again as a child for the cases that must end the process.
#pragma once

#include "runtime/runtime.h"
#include "runtime/runtime_internal.h"
#include "runtime/win32/runtime_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- texts ------------------------------------------------------------------

// A UTF-8 literal as the GBK text the program holds and as the UTF-16 text a
// window holds.
std::string G(std::u8string_view utf8);
std::wstring W(std::u8string_view utf8);
// GBK, shown readably in failure messages.
std::string Readable(std::string_view gbk);

// ---- windows ----------------------------------------------------------------

// A small window of the tests' own: boxes in the three input modes, a bar, a
// label, a picture box and a balloon, each event bound to a handler named in
// the template (OnTest...).
inline constexpr WindowId TestWindow = 0x7E570001;
inline constexpr UnitRef TestWindowItem{TestWindow, 0x7E570000};
inline constexpr UnitRef TestIntegerBox{TestWindow, 0x7E570010};      // integer input, 3 bytes
inline constexpr UnitRef TestIntegerTextBox{TestWindow, 0x7E570011};  // integer text input, 8 bytes
inline constexpr UnitRef TestPlainBox{TestWindow, 0x7E570012};        // normal input, no limit
inline constexpr UnitRef TestBar{TestWindow, 0x7E570020};             // 0..255, at 100
inline constexpr UnitRef TestLabel{TestWindow, 0x7E570030};
inline constexpr UnitRef TestPicBox{TestWindow, 0x7E570031};
inline constexpr UnitRef TestBalloon{TestWindow, 0x7E570040};
std::string TestWindowJson();
// Every handler name of TestWindowJson bound to a function that does nothing.
std::span<const HandlerBinding> IdleTestHandlers();


// MainWindow's template as the program embeds it (resource TEMPLATE_MAIN_WINDOW).
std::string MainWindowTemplateJson();

// Loads the templates and the start window; torn down by ResetRunTimeForTests.
void StartWindow(std::span<const std::string> jsons, std::span<const HandlerBinding> handlers, WindowId start);

HWND Hwnd(UnitRef unit);  // fails the test when the unit has no window
std::wstring WindowText(HWND h);

// ---- the user ---------------------------------------------------------------

// Selects the whole text and replaces it, as a paste over a selection does:
// the control reports the change as typing would.
void UserReplacesAll(HWND edit, std::wstring_view text);
// One WM_CHAR per character, at the caret.
void UserTypes(HWND edit, std::wstring_view chars);
// Puts the text on the clipboard and pastes it into the box: with Ctrl+V,
// or as the box's context menu does, with WM_PASTE.
void PutOnClipboard(HWND owner, std::wstring_view text);
void UserPastes(HWND edit, std::wstring_view clipboardText);
void UserPastesFromTheMenu(HWND edit, std::wstring_view clipboardText);
// A key press or mouse-button press taken from the queue, as real input is.
// Dispatches what arrives for about `ms` milliseconds.
void PumpFor(int ms);
void PostInputAndPump(HWND target, UINT message, WPARAM wp = 0, LPARAM lp = 0);

// ---- balloon ----------------------------------------------------------------

struct BalloonState {
    bool visible = false;
    std::wstring text;
    RECT rect{};
};
BalloonState Balloon(UnitRef balloonUnit);

// ---- recorded handlers --------------------------------------------------------

// One handler run: its name, UpdatingFlag at entry, and what its own unit
// (the unit whose event names it) showed at entry: the text of a box, the
// position of a bar in decimal.
struct HandlerCall {
    std::string name;
    std::int32_t updatingFlag = 0;
    std::string unitValue;
    std::string probe;  // what the probe, if one is set, gave at entry
};

// The same names bound to recorders; with passThrough each recorder then
// calls the real handler.
std::vector<HandlerBinding> RecordingHandlers(std::span<const HandlerBinding> real, bool passThrough);
std::vector<HandlerCall>& RecordedCalls();
std::vector<std::string> RecordedNames();
// Called at each recorded entry; nullptr for none. Reset by StartWindow.
void SetRecordingProbe(std::string (*probe)());

// ---- MainWindow's forms --------------------------------------------------------

struct Forms {
    std::int32_t preview = 0;
    std::string decimal, red, green, blue;
    std::int32_t bar1 = 0, bar2 = 0, bar3 = 0;
    std::string rgbHex, valueHex;
    std::int32_t swatchRed = 0, swatchGreen = 0, swatchBlue = 0;
    friend bool operator==(const Forms&, const Forms&) = default;
};
void PrintTo(const Forms& f, std::ostream* os);

Forms ReadForms();
// What every form shows for a colour, written out from the forms' definitions.
Forms FormsOf(std::int32_t colour);
constexpr std::int32_t Rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return r + g * 256 + b * 65536; }

// ---- the main window with its real handlers, each run recorded ----------------

inline constexpr std::int32_t kStartColour = 0x1EE1B0;  // 176, 225, 30

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<HandlerBinding> handlers_;
};

// ---- child processes ---------------------------------------------------------

// In the child: runs the named case, which is meant to end the process.
int RunChildCase(std::string_view name);

struct ChildReport {
    bool boxSeen = false;
    std::wstring caption;
    std::wstring text;  // the message box's text
    DWORD exitCode = 0;
    bool exited = false;
};
// Starts this program with --child-case=<name>, waits for its message box
// captioned "错误", reads and closes it, and waits for the child to end.
ChildReport RunChild(std::string_view name);
