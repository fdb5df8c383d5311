// Commands the program calls on loaded windows and the random numbers.
#include "runtime/codepage.h"
#include "runtime/random_source.h"
#include "runtime/unit_rules.h"
#include "runtime/win32/runtime_win32.h"

namespace {

TopWindow& LoadedOrFail(WindowId id)
{
    TopWindow* w = LoadedWindow(id);
    if (!w || !w->alive()) ReportRuntimeError(Gbk(u8"窗口未载入"));
    return *w;
}

RandomSource& Random()
{
    static RandomSource source;
    return source;
}

}  // namespace

std::optional<UnitRef> FindUnitByTag(UnitRef window, std::int32_t n)
{
    TopWindow& w = LoadedOrFail(window.window);
    // The template's list is the window's order; the tag is the unit's own,
    // which a write may have changed.
    for (const UnitTemplate& t : w.settings().units) {
        Unit* u = w.FindUnit(t.id);
        if (u && TagNumber(u->settings().tag) == n) return UnitRef{window.window, t.id};
    }
    return std::nullopt;
}

SystemHandle WindowHandle(UnitRef window) { return LoadedOrFail(window.window).hwnd(); }

void SetRandomSeed(std::optional<std::int32_t> seed)
{
    if (seed) Random().Seed(static_cast<std::uint32_t>(*seed));
    else Random().SeedFromClock(::GetTickCount());
}

std::int32_t RandomNumber(std::int32_t min, std::int32_t max) { return Random().Next(min, max); }
