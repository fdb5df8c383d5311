// Screen picking timed in-process, against raw Win32 twins that do the same
// visible work in the plainest way:
//   pick.start   click -> picker shown with the frozen image painted: the
//                program's StartPickFromButton (its 5 ms wait included) up to
//                the end of 画板1's first paint, against one BitBlt capture
//                shown in one full-screen window (its first paint done)
//   pick.move    one pointer move over 画板1: the handler's pixel read and
//                colour write and 画板2's repaint, against reading the pixel
//                from the capture's bits and repainting a 62 x 60 child
// Usage: tintora_bench_pick.exe [runs]; one result line per benchmark.
#include "bench/timing.h"
#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "picker/picker.h"
#include "picker/picker_window_units.h"
#include "runtime/runtime_internal.h"
#include "runtime/win32/runtime_win32.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ---- the program ------------------------------------------------------------

LONGLONG g_start = 0;
// TimedPanelProc adds one start sample a pick and one move sample a move; ProgramPicks empties
// both after the warm-up round.
std::vector<double> g_startNs, g_moveNs;
int g_moves = 0;
// The procedure 画板1 had before the hook went in; TimedPanelProc passes every message on to it.
WNDPROC g_panelProc = nullptr;

// Sits in front of 画板1's own procedure and takes the times from inside the message loop. g_start
// is non-zero only from the click to the first paint, so later repaints add no start sample. That
// paint posts WM_APP + 40, whose handling makes the moves and then posts the right button's
// release.
LRESULT CALLBACK TimedPanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // The panel's own procedure goes first, so at WM_PAINT the image is already drawn when the
    // clock is read.
    const LRESULT r = ::CallWindowProcW(g_panelProc, h, msg, wp, lp);
    if (msg == WM_PAINT && g_start) {
        ::GdiFlush();
        g_startNs.push_back(bench::TicksToNs(bench::Ticks() - g_start));
        g_start = 0;
        // The moves, then the end of the pick, from the queue.
        ::PostMessageW(h, WM_APP + 40, 0, 0);
    }
    if (msg == WM_APP + 40) {
        // Looked up before the loop, which keeps the lookup out of the move times.
        const HWND small = UnitHandle(画板2);
        for (int i = 0; i < g_moves; ++i) {
            // Each axis wraps on its own: move 0 is at (100, 100), move 299 at (399, 399), move
            // 300 at (400, 100).
            const LPARAM at = MAKELPARAM(100 + i % 500, 100 + i % 300);
            // SendMessageW returns once the handler is done, UpdateWindow paints what is invalid
            // in 画板2 at once, and GdiFlush sends off batched drawing, so the interval holds the
            // whole move.
            const LONGLONG t0 = bench::Ticks();
            ::SendMessageW(h, WM_MOUSEMOVE, 0, at);
            ::UpdateWindow(small);
            ::GdiFlush();
            g_moveNs.push_back(bench::TicksToNs(bench::Ticks() - t0));
        }
        ::PostMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    return r;
}

// Takes OnPickerCreated's place in the handler table. The real handler runs first, inside the
// timed interval; then 画板1's procedure is swapped for the timed one.
void TimedPickerCreated()
{
    OnPickerCreated();
    const HWND panel = UnitHandle(画板1);
    g_panelProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimedPanelProc)));
}

std::string Resource(const wchar_t* name)
{
    const Bytes b = ResourceBytes(name);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void ProgramPicks(int runs, int moves)
{
    // A copy of the program's table, in which only the entry of OnPickerCreated is changed.
    std::vector<HandlerBinding> handlers(MainWindowHandlers().begin(), MainWindowHandlers().end());
    for (auto& h : handlers)
        if (h.name == "OnPickerCreated") h.handler = TimedPickerCreated;
    const std::string jsons[] = {Resource(L"TEMPLATE_MAIN_WINDOW"), Resource(L"TEMPLATE_PICKER_WINDOW")};
    LoadWindowTemplatesFrom(jsons, handlers);
    LoadStartWindow(MainWindow);
    // Empties the queue of the main window's start, so that its paints do not fall into the first
    // pick.
    PumpMessagesForTests();
    // Round 0 is the warm-up: runs = 20 makes 21 picks and keeps 20 start samples.
    for (int i = 0; i <= runs; ++i) {
        g_moves = i == 0 ? 0 : moves;
        g_start = bench::Ticks();
        StartPickFromButton();
        // Carries the pick through: the first paint, the WM_APP + 40 it posts, the moves, and the
        // posted button release.
        PumpMessagesForTests();
        if (i == 0) {  // the first capture and decode warm caches up: not counted
            g_startNs.clear();
            g_moveNs.clear();
        }
    }
    bench::Report("pick.start.program", "ms", bench::Summarise([] {
        std::vector<double> ms;
        for (const double ns : g_startNs) ms.push_back(ns / 1e6);
        return ms;
    }()));
    bench::Report("pick.move.program", "ns", bench::Summarise(g_moveNs));
    // ModuleEntry registers this as an exit callback; it does not run here, so the call is made
    // directly.
    ReleaseSnapshot();
    ResetRunTimeForTests();
}

// ---- the raw twin -------------------------------------------------------------

struct Raw {
    HBITMAP shot = nullptr;
    // Points into the memory of shot, so it holds only until shot is deleted at the end of the
    // round.
    const BYTE* bits = nullptr;
    int w = 0, h = 0;
    COLORREF colour = RGB(255, 255, 255);
    HWND small = nullptr;
};
Raw g_raw;

// Serves both the full-screen window and its small child, which share one class; the handle in
// g_raw.small tells them apart.
LRESULT CALLBACK RawProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(h, &ps);
        if (h == g_raw.small) {
            HBRUSH b = ::CreateSolidBrush(g_raw.colour);
            ::FillRect(dc, &ps.rcPaint, b);
            ::DeleteObject(b);
        } else {
            HDC mem = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(mem, g_raw.shot);
            ::BitBlt(dc, 0, 0, g_raw.w, g_raw.h, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::EndPaint(h, &ps);
        return 0;
    }
    if (msg == WM_MOUSEMOVE) {
        // The pixel from the capture's own bits (top-down, 24-bit).
        const int x = LOWORD(lp), y = HIWORD(lp);
        // Rows of a DIB are padded to a multiple of four bytes: a width of 1366 gives 4098 bytes
        // of pixels and a stride of 4100.
        const int stride = (g_raw.w * 3 + 3) & ~3;
        const BYTE* p = g_raw.bits + static_cast<std::size_t>(y) * stride + x * 3;
        // A 24-bit DIB stores a pixel as blue, green, red.
        g_raw.colour = RGB(p[2], p[1], p[0]);
        ::InvalidateRect(g_raw.small, nullptr, FALSE);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcW(h, msg, wp, lp);
}

void RawPicks(int runs, int moves)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = RawProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TintoraBenchRawPick";
    ::RegisterClassW(&wc);
    std::vector<double> startMs, moveNs;
    for (int i = 0; i <= runs; ++i) {
        const LONGLONG t0 = bench::Ticks();
        g_raw.w = ::GetSystemMetrics(SM_CXSCREEN);
        g_raw.h = ::GetSystemMetrics(SM_CYSCREEN);
        HDC screen = ::GetDC(nullptr);
        BITMAPINFO bi{};
        // The negative height makes the bitmap top-down, so that y * stride in RawProc finds the
        // row under the pointer.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), g_raw.w, -g_raw.h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        g_raw.shot = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        g_raw.bits = static_cast<const BYTE*>(bits);
        HDC mem = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(mem, g_raw.shot);
        ::BitBlt(mem, 0, 0, g_raw.w, g_raw.h, screen, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::ReleaseDC(nullptr, screen);
        // WS_CLIPCHILDREN keeps the full-screen BitBlt from drawing over the small child.
        const HWND win = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, g_raw.w,
                                           g_raw.h, nullptr, nullptr, wc.hInstance, nullptr);
        g_raw.small = ::CreateWindowExW(WS_EX_STATICEDGE, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 730, 426, 62,
                                        60, win, nullptr, wc.hInstance, nullptr);
        ::ShowWindow(win, SW_SHOW);
        ::UpdateWindow(win);
        ::GdiFlush();
        if (i > 0) startMs.push_back(bench::TicksToNs(bench::Ticks() - t0) / 1e6);
        for (int m = 0; i > 0 && m < moves; ++m) {
            const LPARAM at = MAKELPARAM(100 + m % 500, 100 + m % 300);
            const LONGLONG t1 = bench::Ticks();
            ::SendMessageW(win, WM_MOUSEMOVE, 0, at);
            ::UpdateWindow(g_raw.small);
            ::GdiFlush();
            moveNs.push_back(bench::TicksToNs(bench::Ticks() - t1));
        }
        ::DestroyWindow(win);
        ::DeleteObject(g_raw.shot);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    bench::Report("pick.start.raw", "ms", bench::Summarise(startMs));
    bench::Report("pick.move.raw", "ns", bench::Summarise(moveNs));
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 200;
    // The raw picks go first, while the program's main window does not exist yet.
    RawPicks(runs, moves);
    ProgramPicks(runs, moves);
    return 0;
}
