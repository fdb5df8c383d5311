// Watches for a program's main window from outside, as a tool of the user's
// would, and notes when it is shown and answering with its forms filled:
// visible, and its message loop replying to a message of ours (WM_GETTEXT of
// one edit box, which must hold the expected text, or WM_NULL). A reply can
// only come once the program's thread takes messages again, that is, after it
// has built, filled and first painted its window.
//
//   startup_probe watch  --class C [--text-id ID --text T] --runs N
//       For each run: prints "ready i", waits for the window, prints
//       "seen i <ns since 1970>", closes it and waits for its process to end.
//       The launching script notes its own clock before it spawns the program.
//   startup_probe launch --class C [--text-id ID --text T] --runs N --warmup W
//                        --name NAME --exe PATH
//       Starts PATH itself (CreateProcess) W + N times and prints one result
//       line for the N timed runs, in milliseconds.
//   startup_probe tree   --class C [--text-id ID --text T]
//       Waits until the window answers, then prints its window tree: one line
//       per window, depth first in stacking order (top first), with class,
//       control id, styles and rectangle in the parent's client coordinates,
//       and leaves the window open (to compare two builds' trees).
#include "bench/timing.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Target {
    std::wstring windowClass;
    int textId = 0;
    std::wstring text;
};

struct ChildSearch {
    int id;
    HWND found;
};

HWND FindChildById(HWND top, int id)
{
    ChildSearch search{id, nullptr};
    ::EnumChildWindows(top, [](HWND h, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<ChildSearch*>(lp);
        if (::GetDlgCtrlID(h) != s->id) return TRUE;
        s->found = h;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Answers(HWND top, const Target& t)
{
    if (!::IsWindowVisible(top)) return false;
    DWORD_PTR result = 0;
    if (t.textId == 0) return ::SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    const HWND box = FindChildById(top, t.textId);
    if (!box) return false;
    wchar_t buffer[64]{};
    if (!::SendMessageTimeoutW(box, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &result))
        return false;
    return t.text == buffer;
}

// Polls once a millisecond: often enough for start-ups of tenths of a
// second, and too seldom to slow the program down through the wineserver.
HWND WaitUntilAnswering(const Target& t, DWORD timeoutMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (::GetTickCount64() < deadline) {
        const HWND h = ::FindWindowW(t.windowClass.c_str(), nullptr);
        if (h && Answers(h, t)) return h;
        ::Sleep(1);
    }
    return nullptr;
}

bool CloseAndWait(HWND top)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(top, &pid);
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    ::PostMessageW(top, WM_CLOSE, 0, 0);
    if (!process) return false;
    const bool ended = ::WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// The same clock as the launching script's (the system's real-time clock).
long long UnixNs()
{
    FILETIME ft;
    ::GetSystemTimePreciseAsFileTime(&ft);
    const long long since1601 = (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (since1601 - 116444736000000000LL) * 100;
}

int Watch(const Target& t, int runs)
{
    for (int i = 0; i < runs; ++i) {
        std::printf("ready %d\n", i);
        std::fflush(stdout);
        const HWND h = WaitUntilAnswering(t, 30000);
        if (!h) {
            std::printf("timeout %d\n", i);
            std::fflush(stdout);
            return 2;
        }
        std::printf("seen %d %lld\n", i, UnixNs());
        std::fflush(stdout);
        if (!CloseAndWait(h)) {
            std::printf("stuck %d\n", i);
            std::fflush(stdout);
            return 3;
        }
    }
    return 0;
}

int Launch(const Target& t, int warmup, int runs, const std::string& name, const std::wstring& exe)
{
    std::vector<double> ms;
    for (int i = 0; i < warmup + runs; ++i) {
        std::wstring commandLine = L"\"" + exe + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        const LONGLONG t0 = bench::Ticks();
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            std::fprintf(stderr, "cannot start the program (error %lu)\n", ::GetLastError());
            return 2;
        }
        const HWND h = WaitUntilAnswering(t, 30000);
        const LONGLONG t1 = bench::Ticks();
        if (!h) {
            ::TerminateProcess(pi.hProcess, 1);
            std::fprintf(stderr, "the program's window did not answer\n");
            return 2;
        }
        CloseAndWait(h);
        ::WaitForSingleObject(pi.hProcess, 10000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        if (i >= warmup) ms.push_back(bench::TicksToNs(t1 - t0) / 1e6);
    }
    bench::Report(name.c_str(), "ms", bench::Summarise(ms));
    return 0;
}

void PrintTree(HWND h, int depth)
{
    wchar_t cls[64]{};
    ::GetClassNameW(h, cls, 64);
    RECT r{};
    ::GetWindowRect(h, &r);
    const HWND parent = ::GetAncestor(h, GA_PARENT);
    if (depth > 0) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%*s%ls id=%04x style=%08lx ex=%08lx rect=%ld,%ld,%ld,%ld\n", depth * 2, "", cls,
                static_cast<unsigned>(::GetDlgCtrlID(h)) & 0xFFFFu, static_cast<unsigned long>(::GetWindowLongW(h, GWL_STYLE)),
                static_cast<unsigned long>(::GetWindowLongW(h, GWL_EXSTYLE)), static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) PrintTree(c, depth + 1);
}

int Tree(const Target& t)
{
    const HWND h = WaitUntilAnswering(t, 30000);
    if (!h) return 2;
    PrintTree(h, 0);
    return 0;
}

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (const wchar_t c : w) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

int Usage()
{
    std::fprintf(stderr, "usage: startup_probe watch|launch|tree --class C [--text-id ID --text T] --runs N "
                         "[--warmup W --name NAME --exe PATH]\n");
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return Usage();
    const std::wstring mode = argv[1];
    Target t;
    int runs = 10, warmup = 1;
    std::wstring name = L"startup", exe;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::wstring key = argv[i];
        const wchar_t* value = argv[i + 1];
        if (key == L"--class") t.windowClass = value;
        else if (key == L"--text-id") t.textId = static_cast<int>(std::wcstol(value, nullptr, 0));
        else if (key == L"--text") t.text = value;
        else if (key == L"--runs") runs = static_cast<int>(std::wcstol(value, nullptr, 10));
        else if (key == L"--warmup") warmup = static_cast<int>(std::wcstol(value, nullptr, 10));
        else if (key == L"--name") name = value;
        else if (key == L"--exe") exe = value;
        else return Usage();
    }
    if (t.windowClass.empty() || runs <= 0) return Usage();
    if (mode == L"watch") return Watch(t, runs);
    if (mode == L"tree") return Tree(t);
    if (mode == L"launch" && !exe.empty()) return Launch(t, warmup, runs, Narrow(name), exe);
    return Usage();
}
