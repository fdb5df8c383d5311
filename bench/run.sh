#!/bin/bash
# Builds tintora.exe and the benchmarks for Windows, runs them under Wine in a
# private Xvfb (with a window manager and one long-lived wineserver, as the
# tests run), and prints a table: medians with the 10th and 90th percentiles,
# and for the in-process work the wineserver requests each run makes. Times
# depend on the machine and on Wine: compare rows of one run, not runs of
# different machines.
#   BENCH_BUILD       build folder             (default build/bench)
#   BENCH_WINE        Wine session folder      (default build/bench-wine)
#   BENCH_STARTS      timed start-ups per program and way (default 20, after one untimed)
#   BENCH_ITERATIONS  timed runs of each in-process benchmark (default 2000)
set -Eeuo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
starts=${BENCH_STARTS:-20}
iterations=${BENCH_ITERATIONS:-2000}
jobs=$(nproc 2>/dev/null || echo 4)

echo "building in $build ..." >&2
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTINTORA_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tintora tintora_bench_minimal_window tintora_bench_startup_probe \
  tintora_bench_runtime tintora_bench_raw >/dev/null

tintora=$build/tintora.exe
minimal=$build/bench/tintora_bench_minimal_window.exe
probe=$build/bench/tintora_bench_startup_probe.exe

export WINE_SESSION_DIR=${BENCH_WINE:-$root/build/bench-wine} WINE_SESSION_XVFB=1
. "$root/scripts/wine-session.sh"
results=$(mktemp -d)
trap 'wine_session_end; rm -rf "$results"' EXIT
trap 'echo "bench/run.sh: line $LINENO failed" >&2' ERR
status=0

# What a finished start-up is for each program, in the probe's terms: the
# window of that class visible and answering; for Tintora, its RGB hex box
# (control id 0x1F2, 编辑框_16R) holding the start colour's text.
tintora_target=(--class TintoraWindow --text-id 0x1F2 --text '#B0E11E')
minimal_target=(--class TintoraBenchMinimal)

# median p10 p90 mean n of the numbers on standard input, as the C++ side
# summarises them.
summarise() {
  sort -g | awk '{ v[n++] = $1; s += $1 }
    END { if (!n) exit 1
          m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
          printf "%.1f\t%.1f\t%.1f\t%.1f\t%d\n", m, v[int(0.1 * (n - 1) + 0.5)], v[int(0.9 * (n - 1) + 0.5)], s / n, n }'
}

# Start-ups as a user's launcher makes them: the shell's clock is read just
# before `wine program.exe` is spawned; a probe, already running in the same
# wineserver, notes (on the same real-time clock) when the window answers,
# then closes it and waits for the process to end. Tintora and the minimal
# program take turns, so that a change in the machine's load falls on both.
probe_fd=()
probe_pid=()
start_probe() {  # slot, probe target options...
  local slot=$1 fifo=$results/probe$1.fifo fd; shift
  mkfifo "$fifo"
  wine "$probe" watch --runs $((starts + 1)) "$@" >"$fifo" &
  probe_pid[$slot]=$!
  exec {fd}<"$fifo"
  probe_fd[$slot]=$fd
}

one_start() {  # slot, exe, name, timed?
  local fd=${probe_fd[$1]} word run seen t0 pid
  read -r word run <&"$fd" && [ "$word" = ready ] || { echo "$3: the probe is not ready" >&2; exit 1; }
  t0=$EPOCHREALTIME
  wine "$2" {fd}<&- &
  pid=$!
  # Windows programs end their lines with CR LF.
  read -r word run seen <&"$fd" && seen=${seen%$'\r'} && [ "$word" = seen ] ||
    { echo "$3: no window (probe: ${word:-gone})" >&2; kill "$pid"; exit 1; }
  wait "$pid" || true
  if [ "$4" = timed ]; then echo $((seen - ${t0/./}000)) | awk '{ printf "%.3f\n", $1 / 1e6 }' >>"$results/$3.samples"; fi
}

spawned_startups() {
  local i
  start_probe 0 "${tintora_target[@]}"
  start_probe 1 "${minimal_target[@]}"
  : >"$results/startup.spawn.tintora.samples"
  : >"$results/startup.spawn.minimal.samples"
  # The first round fills the caches of a cold prefix; it is not timed.
  for ((i = 0; i <= starts; i++)); do
    one_start 0 "$tintora" startup.spawn.tintora "$( ((i > 0)) && echo timed)"
    one_start 1 "$minimal" startup.spawn.minimal "$( ((i > 0)) && echo timed)"
  done
  wait "${probe_pid[@]}"
  for name in startup.spawn.tintora startup.spawn.minimal; do
    printf '%s\tms\t%s\n' "$name" "$(summarise <"$results/$name.samples")"
  done
}

# The same, timed inside Wine: the probe starts the program with CreateProcess.
launched_startups() {
  local name=$1 exe=$2; shift 2
  wine "$probe" launch --runs "$starts" --warmup 1 --name "$name" --exe "$(winepath -w "$exe")" "$@"
}

echo "start-up: $starts runs each ..." >&2
{
  spawned_startups
  launched_startups startup.launch.tintora "$tintora" "${tintora_target[@]}"
  launched_startups startup.launch.minimal "$minimal" "${minimal_target[@]}"
} >"$results/startup.tsv"

echo "start-up split inside the process: $starts runs ..." >&2
: >"$results/split.samples"
wine "$build/bench/tintora_bench_runtime.exe" startup >/dev/null  # untimed, as above
for ((i = 0; i < starts; i++)); do
  wine "$build/bench/tintora_bench_runtime.exe" startup >>"$results/split.samples" ||
    { status=1; printf '#\tstart-up split: run %d ended with an error\n' "$i" >>"$results/split.samples"; }
done
tr -d '\r' <"$results/split.samples" | awk -F'\t' '$1 == "#"' >"$results/split.tsv"
for part in tomain templates window units created shown; do
  printf 'startup.%s\tms\t%s\n' "$part" \
    "$(tr -d '\r' <"$results/split.samples" | awk -F'\t' -v k="startup.$part" '$1 == k { print $3 }' | summarise)"
done >>"$results/split.tsv"

echo "refresh and drag step: $iterations runs each ..." >&2
wine "$build/bench/tintora_bench_runtime.exe" "$iterations" >"$results/runtime.tsv" || status=1
wine "$build/bench/tintora_bench_raw.exe" "$iterations" >"$results/raw.tsv" || status=1

# The same in-process work once more, counted instead of timed: a wineserver
# that traces every request (-d1) shows which each marked run made. Counts do
# not depend on this machine's speed or load; they exclude the X server's part.
echo "wineserver requests per run ..." >&2
wineserver -k 2>/dev/null || true
wineserver -f -d1 -p 2>"$results/trace.log" &
tracer=$!
wine "$build/bench/tintora_bench_runtime.exe" count 50 >/dev/null || status=1
wine "$build/bench/tintora_bench_raw.exe" count 50 >/dev/null || status=1
wine "$build/bench/tintora_bench_runtime.exe" startup count >/dev/null || status=1
wineserver -k 2>/dev/null || true
wait "$tracer" || true
awk '
  /name=L"tintora-bench-begin:/ { n = $0; sub(/.*tintora-bench-begin:/, "", n); sub(/".*/, "", n); open[$1] = n; next }
  /name=L"tintora-bench-end:/ { if (open[$1] != "") runs[open[$1]]++; open[$1] = ""; next }
  open[$1] != "" && $2 ~ /^[a-z_0-9]+\(/ && $0 !~ /\) = / { requests[open[$1]]++ }
  END { for (k in runs) printf "=req\t%s\t%.1f\n", k, requests[k] / runs[k] }' "$results/trace.log" >"$results/requests.tsv"
rm -f "$results/trace.log"

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
echo "Tintora benchmarks — $(wine --version 2>/dev/null | head -1), Xvfb + openbox, persistent wineserver"
echo "machine: ${cpu:-unknown}, $(nproc) CPUs, $(uname -r)"
cat "$results"/requests.tsv "$results"/startup.tsv "$results"/split.tsv "$results"/runtime.tsv "$results"/raw.tsv | tr -d '\r' | awk -F'\t' '
  $1 == "#" { notes = notes "  note: " $2 "\n"; next }
  $1 == "=req" { req[$2] = $3; next }
  { med[$1] = $3; p10[$1] = $4; p90[$1] = $5; n[$1] = $7; unit[$1] = $2 }
  function row(label, key,   k, f) {
    if (!(key in med)) { printf "  %-46s %12s\n", label, "(missing)"; return }
    f = unit[key] == "ns" ? 1000 : 1
    k = unit[key] == "ns" ? "us" : unit[key]
    printf "  %-52s %9.1f %-2s  [%8.1f - %8.1f]  n=%-5d", label, med[key] / f, k, p10[key] / f, p90[key] / f, n[key]
    if (key in req) printf " %7.1f", req[key]
    printf "\n"
  }
  function ratio(label, a, b) {
    if (!((a in med) && (b in med) && med[b] > 0)) return
    printf "  %-52s %9.2f x %34s", label, med[a] / med[b], ""
    if ((a in req) && (b in req) && req[b] > 0) printf " %7.2f x", req[a] / req[b]
    printf "\n"
  }
  function diff(label, a, b) {
    if ((a in med) && (b in med)) printf "  %-52s %9.1f ms\n", label, med[a] - med[b]
  }
  END {
    printf "\n  %-52s %12s  %-21s  %-7s %s\n", "benchmark", "median", "[p10 - p90]", "", "wineserver requests"
    print "start-up: spawn `wine X.exe` -> window shown, answering, forms filled"
    row("tintora.exe (RGB hex box reads #B0E11E)", "startup.spawn.tintora")
    row("minimal window program", "startup.spawn.minimal")
    diff("tintora - minimal", "startup.spawn.tintora", "startup.spawn.minimal")
    print "start-up: CreateProcess inside Wine -> the same"
    row("tintora.exe", "startup.launch.tintora")
    row("minimal window program", "startup.launch.minimal")
    diff("tintora - minimal", "startup.launch.tintora", "startup.launch.minimal")
    print "start-up split, timed inside a bench build of the same code (a console"
    print "program with the same imports and resources; parts do not add up to the above)"
    row("process creation -> main()", "startup.tomain")
    row("LoadWindowTemplates (platform set-up, templates)", "startup.templates")
    row("LoadStartWindow + queue emptied, of which:", "startup.window")
    row("  the window and its units created", "startup.units")
    row("  OnMainCreated (shape, style, focus, refresh)", "startup.created")
    row("  shown, first paints", "startup.shown")
    print "one full refresh: RefreshRepresentations(SourceNone, v), v alternating"
    row("run time: the writes (+ 3 swatch writes of events)", "refresh.writes")
    row("raw Win32: 10 writes", "raw10.writes")
    row("raw Win32: 13 writes (10 + the 3 swatches)", "raw13.writes")
    ratio("run time / raw 13", "refresh.writes", "raw13.writes")
    row("run time: writes + repaints dispatched", "refresh.paint")
    row("raw Win32: 10 writes + repaints", "raw10.paint")
    row("raw Win32: 13 writes + repaints", "raw13.paint")
    ratio("run time / raw 13 (with repaints)", "refresh.paint", "raw13.paint")
    print "one drag step: 1 px on the red bar -> handler -> refresh -> swatch -> repaints"
    row("run time (posted WM_MOUSEMOVE, pumped)", "drag.step")
    row("raw Win32: trackbar drag, WM_HSCROLL writes", "raw.drag.trackbar")
    row("raw Win32: the same writes, no input path", "raw.drag.writes")
    ratio("run time / raw trackbar drag", "drag.step", "raw.drag.trackbar")
    print "for scale"
    row("one InvalidateRect (about one wineserver round trip)", "calib.invalidate")
    row("one SetWindowTextW into an EDIT", "calib.settext")
    if (notes != "") printf "\n%s", notes
  }'
exit "$status"
