// Shared by the benchmark programs: the performance counter, a summary of
// timed runs (median and spread), and one tab-separated result line each,
// which bench/run.sh collects into its table.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

inline LONGLONG Ticks()
{
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return c.QuadPart;
}

inline double TicksToNs(LONGLONG ticks)
{
    static const double nsPerTick = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return 1e9 / static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(ticks) * nsPerTick;
}

struct Summary {
    double median = 0, p10 = 0, p90 = 0, mean = 0;
    std::size_t runs = 0;
};

inline Summary Summarise(std::vector<double> v)
{
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)]; };
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.p10 = at(0.10);
    s.p90 = at(0.90);
    double sum = 0;
    for (const double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    s.runs = v.size();
    return s;
}

// name, median, p10, p90, mean (all in the unit given), number of runs.
inline void Report(const char* name, const char* unit, const Summary& s)
{
    std::printf("%s\t%s\t%.1f\t%.1f\t%.1f\t%.1f\t%zu\n", name, unit, s.median, s.p10, s.p90, s.mean, s.runs);
    std::fflush(stdout);
}

// A remark that the table shows under the numbers (a check that failed, a
// count worth knowing).
inline void Note(const char* text)
{
    std::printf("#\t%s\n", text);
    std::fflush(stdout);
}

// Counting instead of timing: each measured run is bracketed by two marker
// requests to the wineserver (a window property lookup under a name of its
// own), so that a server started with -d1 shows which requests each run made.
// run.sh counts them: a measure of the work that this machine's noise and
// speed leave untouched.
inline bool& Counting()
{
    static bool counting = false;
    return counting;
}

inline void Mark(const char* edge, const char* name)
{
    std::wstring marker = L"tintora-bench-";
    for (const char* c : {edge, ":", name})
        for (; *c; ++c) marker += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    ::GetPropW(::GetDesktopWindow(), marker.c_str());
}

// Runs `op` untimed `warmup` times, then `runs` times each timed on its own,
// and reports them under `name`; `between` runs untimed after every run
// (checks, pumping). When counting, the runs are marked instead.
template <class Op, class Between>
void Measure(const char* name, int warmup, int runs, Op op, Between between)
{
    for (int i = 0; i < warmup; ++i) {
        op(i);
        between(i);
    }
    std::vector<double> ns;
    ns.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        if (Counting()) Mark("begin", name);
        const LONGLONG t0 = Ticks();
        op(warmup + i);
        const LONGLONG t1 = Ticks();
        if (Counting()) Mark("end", name);
        ns.push_back(TicksToNs(t1 - t0));
        between(warmup + i);
    }
    if (!Counting()) Report(name, "ns", Summarise(ns));
}

}  // namespace bench
