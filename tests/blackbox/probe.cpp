// Reads what Tintora's main window shows, from a second process under the
// same wineserver, and prints it as one JSON object per request:
//   probe.exe          one snapshot, then exit
//   probe.exe serve    one snapshot for every line read from stdin (so a test
//                      can poll without starting a process each time); EOF ends
//   probe.exe backdrop RRGGBB
//                      a screen-sized window of that colour, to lie behind the
//                      program's window; prints "ready" once shown, and goes
//                      when stdin ends
//   probe.exe blocks   the same with four colour blocks of 100 x 100 along the
//                      top edge (see kBlocks); the line "swap" on stdin paints
//                      them all in the swap colour
// A snapshot holds the window's screen rect, the text of every EDIT keyed by
// control id, the sliders' TBM_GETPOS, the focus of the app's GUI thread and
// every tooltip window of the app's process and the number of its open menus;
// whether the window is minimised and the size of its shape; the About
// window, when it is open; every system dialog (#32770) of the app's
// process with its Red, Green and Blue boxes (706..708) and whether its
// custom-colour button (719) is enabled; its own units' window texts and
// its message boxes. A line "ping" asks only whether the window answers.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The sliders answer TBM_GETPOS like a trackbar; other units are not asked.
constexpr int kSliderIds[] = {0x01FF, 0x0200, 0x0201};
constexpr UINT kTimeoutMs = 2000;

std::string Utf8(const std::wstring& w)
{
    if (w.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Hex(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"0x%04X\"", static_cast<unsigned>(v) & 0xFFFFu);
    return buf;
}

std::string RectJson(const RECT& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%ld,%ld,%ld,%ld]", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

std::wstring ClassOf(HWND h)
{
    wchar_t buf[64] = {};
    ::GetClassNameW(h, buf, 64);
    return buf;
}

// WM_GETTEXT is marshalled across processes; a hung target must not hang us.
std::wstring TextOf(HWND h)
{
    std::vector<wchar_t> buf(1024, L'\0');
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                               kTimeoutMs, &got))
        return {};
    return std::wstring(buf.data(), std::min<std::size_t>(got, buf.size() - 1));
}

struct Snapshot {
    std::vector<HWND> children;
    std::vector<HWND> tips;
    std::vector<HWND> dialogs;
    int menus = 0;  // open menus (class #32768) of the app's process
    DWORD pid = 0;
};

BOOL CALLBACK CollectChild(HWND h, LPARAM lp)
{
    reinterpret_cast<Snapshot*>(lp)->children.push_back(h);
    return TRUE;
}

BOOL CALLBACK CollectTip(HWND h, LPARAM lp)
{
    auto* s = reinterpret_cast<Snapshot*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid == s->pid && ClassOf(h) == TOOLTIPS_CLASSW) s->tips.push_back(h);
    if (pid == s->pid && ClassOf(h) == L"#32770") s->dialogs.push_back(h);
    if (pid == s->pid && ClassOf(h) == L"#32768" && ::IsWindowVisible(h)) ++s->menus;
    return TRUE;
}

std::string DialogJson(HWND h, HWND main)
{
    RECT r{};
    ::GetWindowRect(h, &r);
    std::string out = "{\"visible\":" + std::string(::IsWindowVisible(h) ? "true" : "false") +
                      ",\"owned\":" + (::GetWindow(h, GW_OWNER) == main ? "true" : "false") +
                      ",\"rect\":" + RectJson(r);
    const HWND define = ::GetDlgItem(h, 719);
    out += ",\"define_enabled\":" + std::string(define && ::IsWindowEnabled(define) ? "true" : "false");
    const char* names[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        const HWND e = ::GetDlgItem(h, 706 + i);
        RECT er{};
        if (e) ::GetWindowRect(e, &er);
        out += std::string(",\"") + names[i] + "\":{\"text\":" + Quoted(Utf8(e ? TextOf(e) : L"")) +
               ",\"rect\":" + RectJson(er) + "}";
    }
    return out + "}";
}

std::string Describe(HWND h)
{
    if (!h) return "null";
    return "{\"class\":" + Quoted(Utf8(ClassOf(h))) + ",\"id\":" + Hex(::GetDlgCtrlID(h)) + "}";
}

struct Boxes {
    DWORD pid = 0;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBox(HWND h, LPARAM lp)
{
    auto* b = reinterpret_cast<Boxes*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid == b->pid && ClassOf(h) == L"#32770") b->found.push_back(h);
    return TRUE;
}

// The process's dialog windows (message boxes): caption, owner, and the
// texts of their controls in order.
std::string MessageBoxes(DWORD pid)
{
    Boxes b;
    b.pid = pid;
    ::EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&b));
    std::string out;
    for (const HWND h : b.found) {
        Snapshot controls;
        ::EnumChildWindows(h, CollectChild, reinterpret_cast<LPARAM>(&controls));
        std::string texts;
        for (const HWND c : controls.children)
            texts += (texts.empty() ? "" : ",") + Quoted(Utf8(TextOf(c)));
        out += std::string(out.empty() ? "" : ",") + "{\"caption\":" + Quoted(Utf8(TextOf(h))) +
               ",\"visible\":" + (::IsWindowVisible(h) ? "true" : "false") +
               ",\"owned\":" + (::GetWindow(h, GW_OWNER) ? "true" : "false") + ",\"texts\":[" + texts + "]}";
    }
    return out;
}

// Whether the main window's thread handles a message within `ms`.
std::string Answers(UINT ms)
{
    const HWND main = ::FindWindowW(L"TintoraWindow", L"TintoraV1.3");
    DWORD_PTR r = 0;
    const bool answers = main && ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, ms, &r);
    return std::string("{\"answers\":") + (answers ? "true" : "false") + "}";
}

// The window's shape as the number of pixels it keeps, or -1 without one.
long RegionArea(HWND h)
{
    const HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    long area = -1;
    if (::GetWindowRgn(h, rgn) != ERROR) {
        const DWORD size = ::GetRegionData(rgn, 0, nullptr);
        std::vector<char> buf(size);
        auto* data = reinterpret_cast<RGNDATA*>(buf.data());
        if (size && ::GetRegionData(rgn, size, data)) {
            area = 0;
            const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
            for (DWORD i = 0; i < data->rdh.nCount; ++i) area += (r[i].right - r[i].left) * (r[i].bottom - r[i].top);
        }
    }
    ::DeleteObject(rgn);
    return area;
}

// The About window, when it is open: its place, state, shape and owner.
std::string AboutState()
{
    const HWND about = ::FindWindowW(L"TintoraWindow", L"\u5173\u4e8e" /* 关于 */);
    if (!about) return "null";
    const HWND owner = ::GetWindow(about, GW_OWNER);
    RECT r{};
    ::GetWindowRect(about, &r);
    const LONG_PTR ex = ::GetWindowLongPtrW(about, GWL_EXSTYLE);
    return std::string("{\"visible\":") + (::IsWindowVisible(about) ? "true" : "false") +
           ",\"enabled\":" + (::IsWindowEnabled(about) ? "true" : "false") + ",\"rect\":" + RectJson(r) +
           ",\"region\":" + std::to_string(RegionArea(about)) + ",\"appWindow\":" +
           ((ex & WS_EX_APPWINDOW) ? "true" : "false") + ",\"owner\":" +
           (owner ? std::string("{\"visible\":") + (::IsWindowVisible(owner) ? "true" : "false") + "}" : "null") +
           "}";
}

std::string State()
{
    const HWND main = ::FindWindowW(L"TintoraWindow", L"TintoraV1.3");
    if (!main) return "{\"found\":false}";
    Snapshot s;
    const DWORD tid = ::GetWindowThreadProcessId(main, &s.pid);
    RECT wr{};
    ::GetWindowRect(main, &wr);
    std::string out = "{\"found\":true,\"pid\":" + std::to_string(s.pid) + ",\"visible\":" +
                      (::IsWindowVisible(main) ? "true" : "false") + ",\"enabled\":" +
                      (::IsWindowEnabled(main) ? "true" : "false") + ",\"rect\":" + RectJson(wr) +
                      ",\"iconic\":" + (::IsIconic(main) ? "true" : "false") +
                      ",\"region\":" + std::to_string(RegionArea(main)) + ",\"about\":" + AboutState();

    ::EnumChildWindows(main, CollectChild, reinterpret_cast<LPARAM>(&s));
    std::string edits, bars;
    for (const HWND h : s.children) {
        const int id = ::GetDlgCtrlID(h);
        const std::wstring cls = ClassOf(h);
        if (_wcsicmp(cls.c_str(), L"EDIT") == 0) {
            edits += (edits.empty() ? "" : ",") + Hex(id) + ":" + Quoted(Utf8(TextOf(h)));
        } else if (cls == L"TintoraUnit") {
            for (const int bar : kSliderIds) {
                if (bar != id) continue;
                DWORD_PTR pos = 0;
                if (::SendMessageTimeoutW(h, TBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &pos))
                    bars += (bars.empty() ? "" : ",") + Hex(id) + ":" + std::to_string(static_cast<LONG>(pos));
            }
        }
    }
    out += ",\"edits\":{" + edits + "},\"bars\":{" + bars + "}";

    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    if (!::GetGUIThreadInfo(tid, &gi)) gi = GUITHREADINFO{};
    out += ",\"focus\":" + Describe(gi.hwndFocus) + ",\"active\":" + (gi.hwndActive == main ? "true" : "false") +
           ",\"capture\":" + Describe(gi.hwndCapture);

    // The message boxes first, then our own units' window texts (a link's is
    // its caption): a snapshot that shows a box holds texts read after it.
    const std::string boxes = MessageBoxes(s.pid);
    std::string texts;
    for (const HWND h : s.children) {
        if (ClassOf(h) != L"TintoraUnit") continue;
        const std::wstring t = TextOf(h);
        if (!t.empty()) texts += (texts.empty() ? "" : ",") + Hex(::GetDlgCtrlID(h)) + ":" + Quoted(Utf8(t));
    }
    out += ",\"texts\":{" + texts + "}";
    out += ",\"boxes\":[" + boxes + "]";

    ::EnumWindows(CollectTip, reinterpret_cast<LPARAM>(&s));
    std::string tips;
    for (const HWND h : s.tips) {
        RECT r{};
        ::GetWindowRect(h, &r);
        tips += std::string(tips.empty() ? "" : ",") + "{\"visible\":" + (::IsWindowVisible(h) ? "true" : "false") +
                ",\"rect\":" + RectJson(r) + ",\"text\":" + Quoted(Utf8(TextOf(h))) + "}";
    }
    std::string dialogs;
    for (const HWND h : s.dialogs) dialogs += (dialogs.empty() ? "" : ",") + DialogJson(h, main);
    out += ",\"tips\":[" + tips + "],\"menus\":" + std::to_string(s.menus) + ",\"dialogs\":[" + dialogs + "]";

    // The picking window: the program's other window of its class, captionless.
    HWND picker = nullptr;
    for (HWND h = nullptr; (h = ::FindWindowExW(nullptr, h, L"TintoraWindow", nullptr)) != nullptr;) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        if (h != main && pid == s.pid && ::IsWindowVisible(h)) picker = h;
    }
    out += ",\"picker\":";
    if (!picker) return out + "null}";
    RECT pr{};
    ::GetWindowRect(picker, &pr);
    const HWND panel1 = ::GetDlgItem(picker, 0x0172);
    const HWND panel2 = panel1 ? ::GetDlgItem(panel1, 0x017E) : nullptr;
    RECT r1{}, r2{};
    if (panel1) ::GetWindowRect(panel1, &r1);
    if (panel2) ::GetWindowRect(panel2, &r2);
    return out + "{\"rect\":" + RectJson(pr) + ",\"panel1\":" + RectJson(r1) + ",\"panel2\":" + RectJson(r2) +
           ",\"owned\":" + (::GetWindow(picker, GW_OWNER) ? "true" : "false") + "}}";
}

// Four blocks along the top edge of the screen, each 100 x 100, as RGB; and
// the colour they all take on "swap".
constexpr COLORREF kBlocks[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(18, 52, 86)};
constexpr COLORREF kSwapColour = RGB(250, 250, 0);
constexpr UINT kSwapMessage = WM_APP + 7;
bool g_blocks = false, g_swapped = false;

LRESULT CALLBACK BackdropProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (msg == kSwapMessage) {
        g_swapped = true;
        ::InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    if (msg == WM_PAINT && g_blocks) {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(h, &ps);
        for (int i = 0; i < 4; ++i) {
            const RECT r{i * 100, 0, i * 100 + 100, 100};
            HBRUSH b = ::CreateSolidBrush(g_swapped ? kSwapColour : kBlocks[i]);
            ::FillRect(dc, &r, b);
            ::DeleteObject(b);
        }
        ::EndPaint(h, &ps);
        return 0;
    }
    return ::DefWindowProcW(h, msg, wp, lp);
}

HWND g_backdrop = nullptr;

DWORD WINAPI QuitAtEndOfInput(LPVOID mainThread)
{
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (std::strncmp(line, "swap", 4) == 0 && g_backdrop) {
            ::SendMessageW(g_backdrop, kSwapMessage, 0, 0);
            std::fputs("swapped\n", stdout);
            std::fflush(stdout);
        }
    }
    ::PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainThread)), WM_QUIT, 0, 0);
    return 0;
}

int Backdrop(const char* rrggbb)
{
    const unsigned long rgb = std::strtoul(rrggbb, nullptr, 16);
    WNDCLASSW wc{};
    wc.lpfnWndProc = BackdropProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    wc.lpszClassName = L"ProbeBackdrop";
    if (!::RegisterClassW(&wc)) return 1;
    const HWND h = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"probe backdrop",
                                     WS_POPUP, 0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                                     ::GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, wc.hInstance, nullptr);
    if (!h) return 1;
    g_backdrop = h;
    ::ShowWindow(h, SW_SHOWNOACTIVATE);
    ::UpdateWindow(h);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const DWORD self = ::GetCurrentThreadId();
    const HANDLE reader = ::CreateThread(nullptr, 0, QuitAtEndOfInput,
                                         reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(self)), 0, nullptr);
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
    if (reader) ::CloseHandle(reader);
    ::DestroyWindow(h);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "serve") == 0) {
        char line[256];
        while (std::fgets(line, sizeof line, stdin)) {
            // "ping" asks only whether the window answers, which a busy window cannot stall.
            const bool ping = std::strncmp(line, "ping", 4) == 0;
            std::fputs(((ping ? Answers(200) : State()) + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "backdrop") == 0) return Backdrop(argv[2]);
    if (argc > 1 && std::strcmp(argv[1], "blocks") == 0) {
        g_blocks = true;
        return Backdrop("FFFFFF");
    }
    std::fputs((State() + "\n").c_str(), stdout);
    return 0;
}
