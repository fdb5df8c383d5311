// The same work as the run time's refresh and drag step, written straight on
// Win32 over equivalent plain windows: the main window's geometry, system
// EDIT controls with the same font and colours, our own small colour-swatch
// class for the preview and the channel swatches, and trackbars for the bars.
//
//   raw10.writes / raw10.paint  the ten writes of one refresh: preview colour
//       and invalidation, six SetWindowTextW, three TBM_SETPOS with redraw;
//       .paint then dispatches the repaints.
//   raw13.writes / raw13.paint  the same and the three swatch colours, which
//       the run time's refresh writes too (its bar events do).
//   raw.drag.trackbar  left button held on the first trackbar's thumb, the
//       pointer moved by one pixel, posted as input is; its WM_HSCROLL makes
//       the writes of the run time's drag step (preview, six texts, swatch).
//   raw.drag.writes  the same writes without the trackbar's input handling:
//       TBM_SETPOS, UpdateWindow of the bar, the eight writes, repaints.
//   calib.invalidate / calib.settext  one InvalidateRect (about one wineserver
//       round trip) and one SetWindowTextW into an EDIT, to read the others by.
#include "bench/timing.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// All three channels differ between the two, so alternating them changes every box, bar and
// swatch.
constexpr int kColours[2] = {0x123456, 0x654321};

struct Forms {
    HWND top = nullptr, panel = nullptr, preview = nullptr;
    HWND decimal = nullptr, red = nullptr, green = nullptr, blue = nullptr, rgbHex = nullptr, valueHex = nullptr;
    HWND bars[3]{};
    HWND swatches[3]{};
};

Forms g_forms;
HFONT g_font = nullptr;
// Made in BuildWindows and kept for the whole run: WM_CTLCOLOREDIT hands them to the edit
// controls, which paint with them after the call returns.
HBRUSH g_channelBoxBrush = nullptr, g_whiteBrush = nullptr;
// Raised by Check and by the drag benchmark; any failure makes the exit code 1.
int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (ok) return;
    ++g_failures;
    bench::Note(what);
}

// ---- the swatch: a rectangle of one colour, with or without a sunken edge --

constexpr int kColourSlot = 0, kEdgeSlot = sizeof(LONG_PTR);

// Colour and edge flag live in the window's extra bytes, so one class serves the preview and the
// three channel swatches without a lookup. The class must be registered with room for two LONG_PTR
// slots.
LRESULT CALLBACK SwatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(h, &ps);
        RECT rc;
        ::GetClientRect(h, &rc);
        ::SetDCBrushColor(dc, static_cast<COLORREF>(::GetWindowLongPtrW(h, kColourSlot)));
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        // Drawn after the fill, which covers the whole client area and would hide the edge.
        if (::GetWindowLongPtrW(h, kEdgeSlot)) ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
        ::EndPaint(h, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcW(h, msg, wp, lp);
    }
}

// Only stores the colour and marks the window invalid; the drawing waits until the WM_PAINT is
// dispatched.
void SetColour(HWND swatch, int colour)
{
    ::SetWindowLongPtrW(swatch, kColourSlot, colour);
    ::InvalidateRect(swatch, nullptr, FALSE);
}

void SetNumber(HWND edit, const wchar_t* format, int value)
{
    // Room enough for any int: the longest decimal has 11 characters and the longest hex form 9,
    // each plus the terminator.
    wchar_t text[16];
    std::swprintf(text, 16, format, value);
    ::SetWindowTextW(edit, text);
}

// ---- the writes --------------------------------------------------------------

void WriteColourForms(int v, bool bars, bool swatches)
{
    // Red is the low byte, as in a COLORREF: 0x123456 splits into r = 0x56 (86), g = 0x34 (52), b
    // = 0x12 (18).
    const int r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    SetColour(g_forms.preview, v);
    SetNumber(g_forms.decimal, L"%d", v);
    SetNumber(g_forms.red, L"%d", r);
    SetNumber(g_forms.green, L"%d", g);
    SetNumber(g_forms.blue, L"%d", b);
    // Red moves to the top byte here, so 0x123456 reads #563412 in this box and #123456 in the
    // next.
    SetNumber(g_forms.rgbHex, L"#%06X", (r << 16) | (g << 8) | b);
    SetNumber(g_forms.valueHex, L"#%06X", v);
    // Bar i takes byte i of the colour: 0x123456 sets 86, 52 and 18. A position set by message
    // raises no WM_HSCROLL, so this does not come back through WriteBarMoved.
    if (bars)
        for (int i = 0; i < 3; ++i) ::SendMessageW(g_forms.bars[i], TBM_SETPOS, TRUE, (v >> (8 * i)) & 0xFF);
    // The mask leaves the channel in its own byte, which shows it as a shade of pure red, green or
    // blue: 0x000056, 0x003400, 0x120000.
    if (swatches)
        for (int i = 0; i < 3; ++i) SetColour(g_forms.swatches[i], v & (0xFF << (8 * i)));
}

int BarPosition(int i) { return static_cast<int>(::SendMessageW(g_forms.bars[i], TBM_GETPOS, 0, 0)); }

// What the drag of bar i changes: every form but the bars, and its swatch.
void WriteBarMoved(int i)
{
    // The bars hold the colour during a drag: positions 129, 64 and 32 give 0x204081.
    const int v = BarPosition(0) | (BarPosition(1) << 8) | (BarPosition(2) << 16);
    WriteColourForms(v, false, false);
    // Only the moved bar's channel has changed, so the other two swatches are left alone.
    SetColour(g_forms.swatches[i], v & (0xFF << (8 * i)));
}

// ---- the windows -------------------------------------------------------------

LRESULT CALLBACK PanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(h, &ps);
        RECT rc;
        ::GetClientRect(h, &rc);
        ::FillRect(dc, &rc, g_channelBoxBrush);
        // The frame starts 6 pixels down, after the whole area has been filled, which leaves a
        // plain strip above it.
        rc.top += 6;
        ::DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT);
        ::EndPaint(h, &ps);
        return 0;
    }
    // An edit control asks its parent for colours when it draws. The text background set here must
    // match the returned brush, or the text would stand on a band of another shade.
    case WM_CTLCOLOREDIT: {
        const HWND edit = reinterpret_cast<HWND>(lp);
        const bool channel = edit == g_forms.red || edit == g_forms.green || edit == g_forms.blue;
        ::SetTextColor(reinterpret_cast<HDC>(wp), channel ? RGB(0, 0, 0) : RGB(0x80, 0, 0));
        ::SetBkColor(reinterpret_cast<HDC>(wp), channel ? RGB(0xF1, 0xF1, 0xF1) : RGB(0xFF, 0xFF, 0xFF));
        return reinterpret_cast<LRESULT>(channel ? g_channelBoxBrush : g_whiteBrush);
    }
    // Sent by a trackbar to its parent, with the bar's handle in lp. TB_ENDTRACK only reports the
    // end of the tracking, so it makes no writes.
    case WM_HSCROLL:
        if (LOWORD(wp) != TB_ENDTRACK)
            for (int i = 0; i < 3; ++i)
                if (reinterpret_cast<HWND>(lp) == g_forms.bars[i]) WriteBarMoved(i);
        return 0;
    default:
        return ::DefWindowProcW(h, msg, wp, lp);
    }
}

// Fills its background in WM_ERASEBKGND and leaves WM_PAINT to DefWindowProcW, as it has nothing
// else to draw.
LRESULT CALLBACK TopProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND) {
        RECT rc;
        ::GetClientRect(h, &rc);
        ::FillRect(reinterpret_cast<HDC>(wp), &rc, g_channelBoxBrush);
        return 1;
    }
    return ::DefWindowProcW(h, msg, wp, lp);
}

void Register(const wchar_t* name, WNDPROC proc, int extra)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    // Zero except for BenchSwatch, whose colour and edge slots are kept there.
    wc.cbWndExtra = extra;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
}

HWND Child(const wchar_t* cls, DWORD style, DWORD ex, int x, int y, int w, int h, HWND parent, int id)
{
    const HWND c = ::CreateWindowExW(ex, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, w, h,
                                     parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    // A missing control would make the timings meaningless, so the program ends with code 2, apart
    // from the 1 of a failed check.
    if (!c) {
        std::fprintf(stderr, "cannot create a %ls\n", cls);
        std::exit(2);
    }
    return c;
}

// Sets the slots directly instead of through SetColour: the top window is still hidden, so nothing
// has been painted that needs invalidating.
HWND Swatch(int x, int y, int w, int h, HWND parent, int id, int colour, bool edge)
{
    const HWND s = Child(L"BenchSwatch", 0, 0, x, y, w, h, parent, id);
    ::SetWindowLongPtrW(s, kColourSlot, colour);
    ::SetWindowLongPtrW(s, kEdgeSlot, edge ? 1 : 0);
    return s;
}

// The parent is always g_forms.panel, so the panel and g_font must exist before the first call.
HWND Edit(int x, int y, int w, int h, DWORD align, int id)
{
    const HWND e = Child(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | align, WS_EX_CLIENTEDGE, x, y, w, h, g_forms.panel, id);
    ::SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    return e;
}

// The order matters: common controls are initialised before a trackbar is made, classes registered
// before their windows, and the panel created before the controls inside it. The top window is
// shown last, with all its children in place.
void BuildWindows()
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_channelBoxBrush = ::CreateSolidBrush(RGB(0xF1, 0xF1, 0xF1));
    g_whiteBrush = ::CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    // A negative height asks for a character height of 12 units, not a cell height.
    g_font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    Register(L"BenchTop", TopProc, 0);
    Register(L"BenchPanel", PanelProc, 0);
    Register(L"BenchSwatch", SwatchProc, 2 * sizeof(LONG_PTR));

    const int width = 329, height = 273;
    // Centres the window: a 1024 x 768 screen gives x = 347, y = 247.
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    g_forms.top = ::CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, L"BenchTop", L"Raw",
                                    WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y, width, height,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!g_forms.top) std::exit(2);
    g_forms.preview = Swatch(255, 51, 62, 60, g_forms.top, 0x1DE, 0, true);
    g_forms.panel = Child(L"BenchPanel", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 10, 36, 232, 210, g_forms.top, 0x1E0);
    g_forms.decimal = Edit(75, 27, 138, 22, ES_LEFT, 0x1F4);
    g_forms.red = Edit(41, 60, 32, 17, ES_CENTER, 0x1F9);
    g_forms.green = Edit(41, 82, 32, 17, ES_CENTER, 0x1FA);
    g_forms.blue = Edit(41, 105, 32, 17, ES_CENTER, 0x1FB);
    g_forms.rgbHex = Edit(76, 140, 138, 22, ES_LEFT, 0x1F2);
    g_forms.valueHex = Edit(76, 173, 138, 22, ES_LEFT, 0x1EF);
    const int rows[3] = {60, 82, 105};
    const int swatchRows[3] = {64, 86, 109};
    // i is the channel as well as the row, so it also picks the byte: 0xFF << (8 * i) starts the
    // swatches at full red, green and blue.
    for (int i = 0; i < 3; ++i) {
        g_forms.bars[i] = Child(TRACKBAR_CLASSW, WS_TABSTOP | TBS_HORZ | TBS_NOTICKS | TBS_BOTH, 0, 78, rows[i], 120,
                                17, g_forms.panel, 0x1FF + i);
        ::SendMessageW(g_forms.bars[i], TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
        g_forms.swatches[i] = Swatch(204, swatchRows[i], 10, 10, g_forms.panel, 0x20A + i, 0xFF << (8 * i), false);
    }
    ::ShowWindow(g_forms.top, SW_SHOW);
    ::UpdateWindow(g_forms.top);
}

// Returns when the queue is empty. WM_PAINT is handed out for as long as a window has an invalid
// area, so the pending repaints are done by then.
void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

std::wstring Text(HWND h)
{
    wchar_t buffer[32]{};
    ::GetWindowTextW(h, buffer, 32);
    return buffer;
}

// ---- the benchmarks ------------------------------------------------------------

void BenchRefresh(const char* writesName, const char* paintName, bool swatches, int warmup, int runs)
{
    auto writes = [&](int i) { WriteColourForms(kColours[i & 1], true, swatches); };
    // Lets the repaints run after every 64th write; "writes" itself dispatches none.
    auto pumpNowAndThen = [](int i) {
        if (i % 64 == 63) Pump();
    };
    bench::Measure(writesName, warmup, runs, writes, pumpNowAndThen);
    auto writesAndPaint = [&](int i) {
        writes(i);
        Pump();
    };
    // Looks at the last bar and the last text box that WriteColourForms sets. For odd i the bar
    // must stand at 0x65 (101), for even i at 0x12 (18).
    auto check = [](int i) {
        Check(BarPosition(2) == ((kColours[i & 1] >> 16) & 0xFF), "raw refresh: third bar not moved");
        Check(Text(g_forms.valueHex) == (i & 1 ? L"#654321" : L"#123456"), "raw refresh: value box not written");
    };
    bench::Measure(paintName, warmup, runs, writesAndPaint, check);
}

void BenchCalibration(int warmup, int runs)
{
    auto none = [](int) {};
    auto invalidate = [](int) { ::InvalidateRect(g_forms.preview, nullptr, FALSE); };
    bench::Measure("calib.invalidate", warmup, runs, invalidate, none);
    // The text alternates, so each call really changes the box.
    auto setText = [](int i) { ::SetWindowTextW(g_forms.red, i & 1 ? L"12" : L"34"); };
    bench::Measure("calib.settext", warmup, runs, setText, none);
    // Clears the repaints left by both loops before the next benchmark starts.
    Pump();
}

void BenchTrackbarDrag(int warmup, int runs)
{
    // Puts the first bar at 0x80 (128), the middle of its range, with room to move either way.
    WriteColourForms(0x204080, true, true);
    Pump();
    const HWND bar = g_forms.bars[0];
    RECT thumb{};
    ::SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The middle of the thumb: a press beside it would page the bar instead of taking hold of the
    // thumb.
    const int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Pump();
    int before = BarPosition(0), unchanged = 0;
    // Even steps go one pixel right and odd ones back, so the pointer never drifts. Pumping runs
    // the whole chain: the bar's move, its WM_HSCROLL to the panel, the writes of WriteBarMoved
    // and the repaints.
    auto step = [&](int i) {
        ::PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + (i % 2 == 0 ? 1 : 0), y));
        Pump();
    };
    // Counts steps that left the bar where it was, and compares the red box with the bar, which
    // shows that WM_HSCROLL reached the panel.
    auto check = [&](int) {
        const int now = BarPosition(0);
        if (now == before) ++unchanged;
        before = now;
        Check(Text(g_forms.red) == std::to_wstring(now), "raw drag: red box does not follow the bar");
    };
    bench::Measure("raw.drag.trackbar", warmup, runs, step, check);
    ::PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
    // A step that moves nothing does less work than the one meant to be timed, so it is reported.
    // However many there are, they count as one failure.
    if (unchanged) {
        char text[96];
        std::snprintf(text, sizeof text, "raw drag: %d of %d steps left the position unchanged", unchanged,
                      warmup + runs);
        bench::Note(text);
        ++g_failures;
    }
}

void BenchDragWrites(int warmup, int runs)
{
    // TBM_SETPOS sends no WM_HSCROLL, so WriteBarMoved is called by hand. 129 and 126 alternate to
    // make each step change the red channel; the other two bars keep their positions.
    auto step = [](int i) {
        ::SendMessageW(g_forms.bars[0], TBM_SETPOS, TRUE, i % 2 == 0 ? 129 : 126);
        ::UpdateWindow(g_forms.bars[0]);
        WriteBarMoved(0);
        Pump();
    };
    auto check = [](int i) { Check(Text(g_forms.red) == (i % 2 == 0 ? L"129" : L"126"), "raw drag writes: red box"); };
    bench::Measure("raw.drag.writes", warmup, runs, step, check);
}

}  // namespace

// Arguments: the number of timed runs (default 2000), "count" to mark the
// runs for request counting.
int main(int argc, char** argv)
{
    int runs = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "count") bench::Counting() = true;
        else runs = std::atoi(argv[i]);
    }
    // A tenth of the runs and one more, so there is a warm-up even for a few runs: 2000 gives 201,
    // 5 gives 1.
    const int warmup = runs / 10 + 1;
    BuildWindows();
    Pump();
    BenchCalibration(warmup, runs);
    BenchRefresh("raw10.writes", "raw10.paint", false, warmup, runs);
    BenchRefresh("raw13.writes", "raw13.paint", true, warmup, runs);
    BenchTrackbarDrag(warmup, runs);
    BenchDragWrites(warmup, runs);
    ::DestroyWindow(g_forms.top);
    return g_failures == 0 ? 0 : 1;
}
