/*
 * Drives the program's real windows for the tests and reads back what they show. StartWindow loads
 * templates with a handler table; the table from RecordingHandlers notes each call, with the
 * refresh flag and the unit's value at that moment, before passing it on if asked. The user
 * helpers send or post messages to the controls, and ReadForms and FormsOf give the actual and the
 * expected state for comparison. The recorder slots, the call list, the probe and the started
 * window are shared by the whole process, so StartWindow must run before a test looks at recorded
 * calls. RunChild covers cases that end the process.
 */
#include "support.h"

#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "runtime/codepage.h"
#include "runtime/win32/codepage_win32.h"
#include "runtime/win32/runtime_win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <thread>
#include <utility>

std::string G(std::u8string_view utf8) { return Gbk(utf8); }
std::wstring W(std::u8string_view utf8) { return WideFromGbk(Gbk(utf8)); }
std::string Readable(std::string_view gbk) { return Utf8FromGbk(gbk); }

std::string MainWindowTemplateJson()
{
    const Bytes b = ResourceBytes(L"TEMPLATE_MAIN_WINDOW");
    // The length comes from the resource, so the bytes need no terminating zero.
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

namespace {
// The window whose template ValueOfUnitBoundTo searches for the unit behind a handler.
WindowId g_started = 0;
// Optional extra reading taken at each recorded call; while it is null, an empty text is recorded.
std::string (*g_probe)() = nullptr;
}  // namespace

// A small window with one edit box for each input mode used here, a bar, a label, a picture box
// and a balloon. Each handler named in its events has an entry in IdleTestHandlers, so keep the
// two in step.
std::string TestWindowJson()
{
    return R"({
 "name": "TestWindow", "id": "0x7E570001", "item": "0x7E570000",
 "left": 40, "top": 40, "width": 300, "height": 200, "caption": "TintoraTests",
 "events": {"Created": "OnTestCreated"},
 "units": [
  {"name": "整数框", "id": "0x7E570010", "type": "EditBox", "left": 10, "top": 10, "width": 80, "height": 20,
   "tabStop": true, "content": "12", "maxLength": 3, "inputMode": "integer",
   "events": {"ContentChanged": "OnTestIntegerBoxChanged"}},
  {"name": "整数文本框", "id": "0x7E570011", "type": "EditBox", "left": 10, "top": 40, "width": 80, "height": 20,
   "tabStop": true, "content": "", "maxLength": 8, "inputMode": "integerText",
   "events": {"ContentChanged": "OnTestIntegerTextBoxChanged"}},
  {"name": "文本框", "id": "0x7E570012", "type": "EditBox", "left": 10, "top": 70, "width": 80, "height": 20,
   "tabStop": true, "content": "abc", "inputMode": "normal",
   "events": {"ContentChanged": "OnTestPlainBoxChanged"}},
  {"name": "滑条", "id": "0x7E570020", "type": "SuperBar", "left": 100, "top": 10, "width": 120, "height": 17,
   "tabStop": true, "minimum": 0, "maximum": 255, "position": 100, "smallStep": 1, "largeStep": 10,
   "events": {"PositionChanged": "OnTestBarMoved"}},
  {"name": "色块", "id": "0x7E570030", "type": "Label", "left": 100, "top": 40, "width": 40, "height": 20,
   "backColour": "0x102030", "border": 3},
  {"name": "图框", "id": "0x7E570031", "type": "PicBox", "left": 150, "top": 40, "width": 20, "height": 20,
   "backColour": "0x102030"},
  {"name": "提示", "id": "0x7E570040", "type": "Q_tip"}
 ]
})";
}

namespace {
void Idle() {}
}  // namespace

std::span<const HandlerBinding> IdleTestHandlers()
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const HandlerBinding handlers[] = {
        {"OnTestCreated", Idle},         {"OnTestIntegerBoxChanged", Idle}, {"OnTestIntegerTextBoxChanged", Idle},
        {"OnTestPlainBoxChanged", Idle}, {"OnTestBarMoved", Idle},
    };
    return handlers;
}

void StartWindow(std::span<const std::string> jsons, std::span<const HandlerBinding> handlers, WindowId start)
{
    // The old calls, the probe and the window id are settled before loading, because handlers
    // already run and record while the start window is being created. A probe therefore has to be
    // set after this call.
    RecordedCalls().clear();
    g_probe = nullptr;
    g_started = start;
    LoadWindowTemplatesFrom(jsons, handlers);
    LoadStartWindow(start);
}

HWND Hwnd(UnitRef unit)
{
    const HWND h = UnitHandle(unit);
    // An EXPECT, since a fatal assertion cannot be used in a function that returns a value. The
    // test goes on with a null handle.
    EXPECT_NE(h, nullptr) << "unit 0x" << std::hex << unit.unit << " has no window";
    return h;
}

std::wstring WindowText(HWND h)
{
    const int n = ::GetWindowTextLengthW(h);
    // GetWindowTextW also writes a terminating zero, hence one extra place. The resize then drops
    // it, and leaves an empty text when nothing was read.
    std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = ::GetWindowTextW(h, w.data(), n + 1);
    w.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return w;
}

// ---- the user ---------------------------------------------------------------

void UserReplacesAll(HWND edit, std::wstring_view text)
{
    // A view need not end in a zero, which EM_REPLACESEL requires, so the text is copied first.
    // The range 0 to -1 selects everything, and the replacement then goes in as a single edit.
    const std::wstring t(text);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
}

void UserTypes(HWND edit, std::wstring_view chars)
{
    // Sends characters only, with no key-down before them, so this exercises the box's character
    // filter and not its key handling.
    for (const wchar_t c : chars) ::SendMessageW(edit, WM_CHAR, c, 1);
}

void PutOnClipboard(HWND owner, std::wstring_view text)
{
    const std::wstring t(text);
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    // CF_UNICODETEXT needs the terminating zero, and the size is in bytes: "50" takes 3 * 2 = 6.
    const std::size_t size = (t.size() + 1) * sizeof(wchar_t);
    // SetClipboardData requires movable memory, which is why it has to be locked for the copy.
    HGLOBAL g = ::GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(g, nullptr);
    std::memcpy(::GlobalLock(g), t.c_str(), size);
    ::GlobalUnlock(g);
    // The clipboard owns the memory once it is set.
    if (!::SetClipboardData(CF_UNICODETEXT, g)) ::GlobalFree(g);
    ::CloseClipboard();
}

void UserPastes(HWND edit, std::wstring_view clipboardText)
{
    // This paste arrives as the Ctrl+V character, while the menu variant below sends WM_PASTE
    // directly. They enter the box by different messages, so a filter has to handle both.
    PutOnClipboard(edit, clipboardText);
    ::SendMessageW(edit, WM_CHAR, 0x16 /* Ctrl+V */, 1);
}

void UserPastesFromTheMenu(HWND edit, std::wstring_view clipboardText)
{
    PutOnClipboard(edit, clipboardText);
    ::SendMessageW(edit, WM_PASTE, 0, 0);
}

void PostInputAndPump(HWND target, UINT message, WPARAM wp, LPARAM lp)
{
    ::PostMessageW(target, message, wp, lp);
    // Unlike the sent messages above, a posted one passes through the message loop, where keys can
    // be handled before the control gets them.
    PumpMessagesForTests();
}

// ---- balloon ----------------------------------------------------------------

BalloonState Balloon(UnitRef balloonUnit)
{
    BalloonState s;
    // The tooltip window is made at the balloon's first show: none yet is
    // none shown.
    const HWND tip = BalloonWindowForTests(balloonUnit);
    if (!tip) return s;
    s.visible = ::IsWindowVisible(tip) != FALSE;
    ::GetWindowRect(tip, &s.rect);
    TTTOOLINFOW ti{};
    // The tooltip control goes by this size to tell which layout of the structure it was given, so
    // it is set before the first message.
    ti.cbSize = sizeof(ti);
    // Index 0 is the first tool. The call fills in the window and id that TTM_GETTEXTW needs to
    // find the text, so it must come first, and the buffer is attached only after it.
    if (::SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti))) {
        std::array<wchar_t, 512> buffer{};
        ti.lpszText = buffer.data();
        ::SendMessageW(tip, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&ti));
        s.text = buffer.data();
    }
    return s;
}

// ---- recorded handlers --------------------------------------------------------

namespace {

// The most handlers one table can have. A handler is not told under which name it was called, so
// each slot gets a recorder function of its own, made from a template.
constexpr std::size_t kSlots = 64;

struct Slot {
    std::string name;
    // The handler being replaced; its kind decides which recorder array serves the slot.
    std::variant<PlainHandler, MouseHandler> real;
    bool passThrough = false;
};
std::array<Slot, kSlots> g_slots;

// Finds the first unit with an event bound to the handler and gives its current value as text: the
// content of an edit box or the position of a bar. Other units, and handlers of the window itself
// such as OnMainCreated, give an empty text.
std::string ValueOfUnitBoundTo(const std::string& handler)
{
    const WindowTemplate* t = FindWindowTemplate(g_started);
    // A handler may be called while the window has no handle, and then there is no value to read.
    if (!t || !WindowHandle(g_started)) return {};
    for (const auto& u : t->units) {
        for (const auto& [event, name] : u.events) {
            if (name != handler) continue;
            const UnitRef ref{g_started, u.id};
            if (u.type == UnitType::EditBox) return ReadText(ref, Property::Content);
            if (u.type == UnitType::SuperBar) return std::to_string(ReadInteger(ref, Property::Position));
            return {};
        }
    }
    return {};
}

void Record(std::size_t slot)
{
    RecordedCalls().push_back(
        {g_slots[slot].name, UpdatingFlag, ValueOfUnitBoundTo(g_slots[slot].name), g_probe ? g_probe() : ""});
}

template <std::size_t I>
void PlainRecorder()
{
    // Recorded before the real handler runs, so the flag and value are those at entry, and nested
    // calls follow their cause in the list.
    Record(I);
    // std::get throws on the wrong kind; RecordingHandlers prevents that by picking the recorder
    // that fits the handler stored in the slot.
    if (g_slots[I].passThrough) std::get<PlainHandler>(g_slots[I].real)();
}

template <std::size_t I>
void MouseRecorder(MouseArgs args)
{
    Record(I);
    if (g_slots[I].passThrough) std::get<MouseHandler>(g_slots[I].real)(args);
}

template <std::size_t... I>
constexpr std::array<PlainHandler, kSlots> PlainRecorders(std::index_sequence<I...>)
{
    // Expands to one function for each index, so entry 5 is the recorder that reads slot 5.
    return {PlainRecorder<I>...};
}

template <std::size_t... I>
constexpr std::array<MouseHandler, kSlots> MouseRecorders(std::index_sequence<I...>)
{
    return {MouseRecorder<I>...};
}

constexpr auto kPlainRecorders = PlainRecorders(std::make_index_sequence<kSlots>());
constexpr auto kMouseRecorders = MouseRecorders(std::make_index_sequence<kSlots>());

}  // namespace

std::vector<HandlerBinding> RecordingHandlers(std::span<const HandlerBinding> real, bool passThrough)
{
    EXPECT_LE(real.size(), kSlots);
    std::vector<HandlerBinding> out;
    // A table longer than the slots has already failed the check above; the loop bound keeps it
    // from writing past them.
    for (std::size_t i = 0; i < real.size() && i < kSlots; ++i) {
        // The update check's one tick, 2 s after start, answers no input that
        // a test gives: it runs as it is, unrecorded (its read finds a closed port).
        if (real[i].name == "OnUpdateTimer") {
            // Slot i stays unused here, so positions in the table and in the slots still match for
            // the handlers that follow.
            out.push_back(real[i]);
            continue;
        }
        // The slots are shared, so a second call takes them over: recorders handed out earlier
        // would then note the newer names and call the newer handlers.
        g_slots[i] = Slot{std::string(real[i].name), real[i].handler, passThrough};
        if (std::holds_alternative<PlainHandler>(real[i].handler))
            out.push_back({g_slots[i].name, kPlainRecorders[i]});
        else
            out.push_back({g_slots[i].name, kMouseRecorders[i]});
    }
    return out;
}

std::vector<HandlerCall>& RecordedCalls()
{
    // Made at the first use and kept for the whole run, so one test's calls stay until someone
    // clears them.
    static std::vector<HandlerCall> calls;
    return calls;
}

void SetRecordingProbe(std::string (*probe)()) { g_probe = probe; }

std::vector<std::string> RecordedNames()
{
    std::vector<std::string> names;
    for (const auto& c : RecordedCalls()) names.push_back(c.name);
    return names;
}

// ---- MainWindow's forms --------------------------------------------------------

void PrintTo(const Forms& f, std::ostream* os)
{
    *os << "{preview 0x" << std::hex << f.preview << std::dec << ", decimal \"" << Readable(f.decimal) << "\", R \""
        << Readable(f.red) << "\" G \"" << Readable(f.green) << "\" B \"" << Readable(f.blue) << "\", bars " << f.bar1
        << "," << f.bar2 << "," << f.bar3 << ", hex \"" << Readable(f.rgbHex) << "\" \"" << Readable(f.valueHex)
        << "\", swatches 0x" << std::hex << f.swatchRed << ",0x" << f.swatchGreen << ",0x" << f.swatchBlue << std::dec
        << "}";
}

Forms ReadForms()
{
    Forms f;
    f.preview = ReadInteger(标签_预览, Property::BackColour);
    f.decimal = ReadText(编辑框_10, Property::Content);
    f.red = ReadText(编辑框_R, Property::Content);
    f.green = ReadText(编辑框_G, Property::Content);
    f.blue = ReadText(编辑框_B, Property::Content);
    f.bar1 = ReadInteger(多能条1, Property::Position);
    f.bar2 = ReadInteger(多能条2, Property::Position);
    f.bar3 = ReadInteger(多能条3, Property::Position);
    f.rgbHex = ReadText(编辑框_16R, Property::Content);
    f.valueHex = ReadText(编辑框_16B, Property::Content);
    f.swatchRed = ReadInteger(图片框_R色, Property::BackColour);
    f.swatchGreen = ReadInteger(图片框_G色, Property::BackColour);
    f.swatchBlue = ReadInteger(图片框_B色, Property::BackColour);
    return f;
}

// Works out each form from the colour alone, without asking the program, so it can serve as the
// expected side of a comparison. The colour should lie in 0 to 0xFFFFFF.
Forms FormsOf(std::int32_t colour)
{
    // 0x1EE1B0 splits into r = 176, g = 225 and b = 30, which gives "#B0E11E" in channel order and
    // "#1EE1B0" as the value.
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    char rgbHex[16], valueHex[16];
    std::snprintf(rgbHex, sizeof rgbHex, "#%02X%02X%02X", r, g, b);
    // Padded to six digits, so pure red 176 gives "#0000B0".
    std::snprintf(valueHex, sizeof valueHex, "#%06X", static_cast<unsigned>(colour));
    Forms f;
    f.preview = colour;
    f.decimal = std::to_string(colour);
    f.red = std::to_string(r);
    f.green = std::to_string(g);
    f.blue = std::to_string(b);
    f.bar1 = r;
    f.bar2 = g;
    f.bar3 = b;
    f.rgbHex = rgbHex;
    f.valueHex = valueHex;
    f.swatchRed = r;
    // The swatches show a channel in its own byte: 225 in green is 225 * 256 = 0xE100.
    f.swatchGreen = g * 256;
    f.swatchBlue = b * 65536;
    return f;
}

// ---- child processes ---------------------------------------------------------

namespace {

// Passed through the LPARAM of the enumeration: the process id goes in, the window found comes
// out.
struct FoundBox {
    DWORD pid;
    HWND box;
};

BOOL CALLBACK FindErrorBox(HWND h, LPARAM lp)
{
    auto* f = reinterpret_cast<FoundBox*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    // The process id keeps out boxes with the same title from other programs, and only a visible
    // window counts as shown.
    if (pid == f->pid && ::IsWindowVisible(h) && WindowText(h) == L"\u9519\u8bef" /* 错误 */) {
        f->box = h;
        // FALSE ends the enumeration and makes EnumWindows itself return FALSE, so the caller
        // looks at the box field instead of the result.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectTexts(HWND h, LPARAM lp)
{
    auto* texts = reinterpret_cast<std::vector<std::wstring>*>(lp);
    wchar_t cls[64]{};
    ::GetClassNameW(h, cls, 64);
    // A message box's icon is a Static as well; it adds an empty text, which RunChild passes over.
    if (std::wstring_view(cls) == L"Static") texts->push_back(WindowText(h));
    return TRUE;
}

}  // namespace

// Runs this same executable again with one named case, for behaviour that ends in an error box or
// in the end of the process. It reads the box, answers it with OK and reports how the child ended.
ChildReport RunChild(std::string_view name)
{
    ChildReport report;
    wchar_t exe[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The name is widened character by character, which is right only for ASCII names. The quotes
    // keep a path with spaces in one piece.
    std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --child-case=" + std::wstring(name.begin(), name.end());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "CreateProcessW failed: " << ::GetLastError();
        return report;
    }
    // One limit of 30 seconds covers both the wait for the box and the wait for the exit.
    const ULONGLONG deadline = ::GetTickCount64() + 30000;
    FoundBox found{pi.dwProcessId, nullptr};
    while (!found.box && ::GetTickCount64() < deadline) {
        ::EnumWindows(FindErrorBox, reinterpret_cast<LPARAM>(&found));
        if (found.box) break;
        // The wait also serves as the 20 ms pause between two looks, and it notices at once when
        // the child ends.
        if (::WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) break;  // ended without a box
    }
    if (found.box) {
        report.boxSeen = true;
        report.caption = WindowText(found.box);
        std::vector<std::wstring> texts;
        ::EnumChildWindows(found.box, CollectTexts, reinterpret_cast<LPARAM>(&texts));
        for (const auto& t : texts)
            if (!t.empty()) report.text += t;
        ::PostMessageW(found.box, WM_COMMAND, IDOK, 0);
    }
    const ULONGLONG now = ::GetTickCount64();
    // The tick counts are unsigned, so subtracting after the deadline would wrap to a huge wait;
    // then it is 0 and only checks the child's state.
    const DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    if (::WaitForSingleObject(pi.hProcess, wait) == WAIT_OBJECT_0) {
        // The exit code is read only in this case. A child still running at the deadline is
        // terminated, and exited keeps its initial value.
        report.exited = true;
        ::GetExitCodeProcess(pi.hProcess, &report.exitCode);
    } else {
        ::TerminateProcess(pi.hProcess, 1);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return report;
}

void MainWindowTest::SetUp()
{
    handlers_ = RecordingHandlers(MainWindowHandlers(), /*passThrough=*/true);
    const std::string json = MainWindowTemplateJson();
    StartWindow({&json, 1}, handlers_, MainWindow);
    // A fatal failure in SetUp skips the test body, so no test runs from a wrong starting state.
    ASSERT_EQ(ReadForms(), FormsOf(kStartColour));
    // The start itself records OnMainCreated and the events of its refresh; clearing them leaves
    // each test with its own calls only.
    RecordedCalls().clear();
}

// GoogleTest calls this even when SetUp failed, so a half-started window is cleared away too.
void MainWindowTest::TearDown() { ResetRunTimeForTests(); }

void PumpFor(int ms)
{
    // The steady clock is not moved by changes to the system time. The pumping lets timers fire,
    // the short sleep keeps the loop from using a whole core, and the last round may overrun the
    // end slightly.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        PumpMessagesForTests();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
