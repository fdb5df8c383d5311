// The refresh and one drag step through the run time, with MainWindow built
// from the program's own template and handler table, in one process.
//
//   refresh.writes  RefreshRepresentations(SourceNone, v), v alternating
//                   between two colours that differ in every channel, so that
//                   each of the ten writes changes what its form shows. The
//                   paints it asks for are done between timed runs.
//   refresh.paint   the same, then every message it left (the repaints of
//                   the preview, boxes, bars and swatches) dispatched.
//   drag.step       the left button held on 多能条1's thumb, the pointer moved
//                   by one pixel (the smallest drag step, two or three
//                   positions), posted as input is: the bar, the handler, the
//                   refresh of the other forms, the swatch and every repaint.
//
// With the argument "startup" it instead times, once, the start-up of a fresh
// process with the program's imports and resources: from its creation to
// main(), then the platform set-up and the templates (LoadWindowTemplates),
// then MainWindow built, filled, shown and its queue emptied, split at its
// Created handler (OnMainCreated: shape, themed look, focus, first refresh)
// into the window and its units, the handler, and the show with its paints.
// run.sh starts it many times.
//
// With "decode embedded" or "decode system" it decodes every picture the
// program embeds (each file once a run) with one of the two decoders the run
// time has: the embedded one (GIF, BMP; the icon through WIC) or WIC alone
// (one factory, each decoder created directly). decode.*.first is the first
// run of a fresh process, which pays for loading what the decoder needs, as a
// start-up does; decode.* the runs after it.
#include "bench/timing.h"
#include "colour/colour.h"
#include "mainwindow/handlers.h"
#include "mainwindow/main_window_units.h"
#include "mainwindow/refresh.h"
#include "mainwindow/startup.h"
#include "runtime/runtime_internal.h"
#include "runtime/win32/runtime_win32.h"

#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr ColourValue kColours[2] = {0x123456, 0x654321};

int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (ok) return;
    ++g_failures;
    bench::Note(what);
}

void BenchRefresh(int warmup, int runs)
{
    auto refresh = [](int i) { RefreshRepresentations(SourceNone, kColours[i & 1]); };
    auto checkShown = [](int i) {
        if (i % 64 != 63) return;
        PumpMessagesForTests();
        Check(ReadText(编辑框_16R, Property::Content) == RgbHexText(kColours[i & 1]), "refresh: 编辑框_16R not written");
    };
    bench::Measure("refresh.writes", warmup, runs, refresh, checkShown);

    auto refreshAndPaint = [&](int i) {
        refresh(i);
        PumpMessagesForTests();
    };
    auto checkPosition = [](int i) {
        Check(ReadInteger(多能条3, Property::Position) == ((kColours[i & 1] >> 16) & 0xFF), "refresh: 多能条3 not moved");
    };
    bench::Measure("refresh.paint", warmup, runs, refreshAndPaint, checkPosition);
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void BenchDragStep(int warmup, int runs)
{
    // At the middle position the thumb's middle is the bar's middle, whatever
    // the thumb picture's width.
    RefreshRepresentations(SourceNone, 0x204080);
    PumpMessagesForTests();
    const HWND bar = UnitHandle(多能条1);
    const int x = ReadInteger(多能条1, Property::Width) / 2, y = ReadInteger(多能条1, Property::Height) / 2;
    ::PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    PumpMessagesForTests();

    std::int32_t before = ReadInteger(多能条1, Property::Position);
    int unchanged = 0;
    auto step = [&](int i) {
        ::PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(x + (i % 2 == 0 ? 1 : 0), y));
        PumpMessagesForTests();
    };
    auto check = [&](int) {
        const std::int32_t now = ReadInteger(多能条1, Property::Position);
        if (now == before) ++unchanged;
        before = now;
        Check(ReadText(编辑框_R, Property::Content) == std::to_string(now), "drag: 编辑框_R does not follow the bar");
    };
    bench::Measure("drag.step", warmup, runs, step, check);
    ::PostMessageW(bar, WM_LBUTTONUP, 0, At(x, y));
    PumpMessagesForTests();
    if (unchanged) {
        char text[96];
        std::snprintf(text, sizeof text, "drag: %d of %d steps left the position unchanged", unchanged, warmup + runs);
        bench::Note(text);
        ++g_failures;
    }
}

// Created's handler, timed: where the window's build ends and its shown part
// begins.
LONGLONG g_createdEntered = 0, g_createdLeft = 0;

void TimedMainCreated()
{
    g_createdEntered = bench::Ticks();
    OnMainCreated();
    g_createdLeft = bench::Ticks();
}

std::vector<HandlerBinding> HandlersWithTimedCreated()
{
    std::vector<HandlerBinding> handlers(MainWindowHandlers().begin(), MainWindowHandlers().end());
    for (auto& h : handlers)
        if (h.name == "OnMainCreated") h.handler = TimedMainCreated;
    return handlers;
}

long long FileTimeValue(const FILETIME& ft)
{
    return (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

int TimeStartup()
{
    // From the process's creation (the wineserver's clock) to here: loading
    // the exe and the DLLs it imports, and the C++ start-up.
    FILETIME now, created, exited, kernel, user;
    ::GetSystemTimePreciseAsFileTime(&now);
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const std::vector<HandlerBinding> handlers = HandlersWithTimedCreated();
    const bool counting = bench::Counting();
    if (counting) bench::Mark("begin", "startup.templates");
    const LONGLONG t0 = bench::Ticks();
    LoadWindowTemplates(handlers);
    const LONGLONG t1 = bench::Ticks();
    if (counting) bench::Mark("end", "startup.templates");
    if (counting) bench::Mark("begin", "startup.window");
    LoadStartWindow(MainWindow);
    PumpMessagesForTests();
    const LONGLONG t2 = bench::Ticks();
    if (counting) bench::Mark("end", "startup.window");
    Check(ReadText(编辑框_16R, Property::Content) == "#B0E11E", "startup: 编辑框_16R does not read #B0E11E");
    std::printf("startup.tomain\tms\t%.3f\n", static_cast<double>(FileTimeValue(now) - FileTimeValue(created)) / 1e4);
    std::printf("startup.templates\tms\t%.3f\n", bench::TicksToNs(t1 - t0) / 1e6);
    std::printf("startup.window\tms\t%.3f\n", bench::TicksToNs(t2 - t1) / 1e6);
    std::printf("startup.units\tms\t%.3f\n", bench::TicksToNs(g_createdEntered - t1) / 1e6);
    std::printf("startup.created\tms\t%.3f\n", bench::TicksToNs(g_createdLeft - g_createdEntered) / 1e6);
    std::printf("startup.shown\tms\t%.3f\n", bench::TicksToNs(t2 - g_createdLeft) / 1e6);
    std::fflush(stdout);
    ResetRunTimeForTests();
    return g_failures == 0 ? 0 : 1;
}

std::vector<Bytes> EmbeddedPictures()
{
    std::vector<std::wstring> names;
    ::EnumResourceNamesW(nullptr, RT_RCDATA, [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR lp) -> BOOL {
        if (IS_INTRESOURCE(name)) return TRUE;
        const std::wstring n = name;
        const bool picture = n.rfind(L"TEMPLATE_", 0) != 0 && n.size() > 4 && n.compare(n.size() - 4, 4, L"_CUR") != 0;
        if (picture) reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(n);
        return TRUE;
    }, reinterpret_cast<LONG_PTR>(&names));
    std::vector<Bytes> pictures;
    for (const auto& n : names) pictures.push_back(ResourceBytes(n));
    return pictures;
}

int BenchDecode(const std::string& way, int runs)
{
    const std::vector<Bytes> pictures = EmbeddedPictures();
    const bool system = way == "system";
    if (!system && way != "embedded") return 2;
    auto decodeAll = [&](int) {
        for (const Bytes& p : pictures) {
            DecodedPixels px;
            const bool ok = system ? DecodePictureWithSystem(p, px) : DecodePicture(p, px);
            Check(ok && px.width > 0, "decode: a picture did not decode");
        }
    };
    auto nothing = [](int) {};
    const std::string name = "decode." + way;
    bench::Measure((name + ".first").c_str(), 0, 1, decodeAll, nothing);
    bench::Measure(name.c_str(), runs / 10 + 1, runs, decodeAll, nothing);
    char text[64];
    std::snprintf(text, sizeof text, "decode: %zu pictures a run", pictures.size());
    if (!bench::Counting() && way == "embedded") bench::Note(text);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace

// Arguments: the number of timed runs (default 2000), "startup" for the
// start-up split, "decode embedded|system" for the decoders, "count" to mark
// the runs for request counting.
int main(int argc, char** argv)
{
    int runs = 2000;
    bool startup = false;
    std::string decode;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "startup") startup = true;
        else if (arg == "decode" && i + 1 < argc) decode = argv[++i];
        else if (arg == "count") bench::Counting() = true;
        else runs = std::atoi(argv[i]);
    }
    if (startup) return TimeStartup();
    if (!decode.empty()) {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // as the run time's set-up does
        return BenchDecode(decode, runs);
    }
    const int warmup = runs / 10 + 1;
    LoadWindowTemplates(MainWindowHandlers());
    LoadStartWindow(MainWindow);
    PumpMessagesForTests();
    BenchRefresh(warmup, runs);
    BenchDragStep(warmup, runs);
    ResetRunTimeForTests();
    return g_failures == 0 ? 0 : 1;
}
