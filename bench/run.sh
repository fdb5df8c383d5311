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
  tintora_bench_runtime tintora_bench_raw tintora_bench_twin >/dev/null

tintora=$build/tintora.exe
minimal=$build/bench/tintora_bench_minimal_window.exe
twin=$build/bench/tintora_bench_twin.exe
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
twin_target=(--class TintoraTwin --text-id 0x1F2 --text '#B0E11E')

# median p10 p90 mean n of the numbers on standard input, as the C++ side
# summarises them.
summarise() {
  sort -g | awk '{ v[n++] = $1; s += $1 }
    END { if (!n) exit 1
          m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
          printf "%.3f\t%.3f\t%.3f\t%.3f\t%d\n", m, v[int(0.1 * (n - 1) + 0.5)], v[int(0.9 * (n - 1) + 0.5)], s / n, n }'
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
  start_probe 2 "${twin_target[@]}"
  : >"$results/startup.spawn.tintora.samples"
  : >"$results/startup.spawn.minimal.samples"
  : >"$results/startup.spawn.twin.samples"
  # The first round fills the caches of a cold prefix; it is not timed.
  for ((i = 0; i <= starts; i++)); do
    one_start 0 "$tintora" startup.spawn.tintora "$( ((i > 0)) && echo timed)"
    one_start 2 "$twin" startup.spawn.twin "$( ((i > 0)) && echo timed)"
    one_start 1 "$minimal" startup.spawn.minimal "$( ((i > 0)) && echo timed)"
  done
  wait "${probe_pid[@]}"
  for name in startup.spawn.tintora startup.spawn.twin startup.spawn.minimal; do
    printf '%s\tms\t%s\n' "$name" "$(summarise <"$results/$name.samples")"
  done
  # Each Tintora run divided by the mean of the floor's runs just before and
  # just after it (rounds run Tintora, twin, minimal): the machine's load
  # changes between rounds, hardly within one.
  local pair
  for pair in "tintora twin" "tintora minimal" "twin minimal"; do
    set -- $pair
    paste "$results/startup.spawn.$1.samples" "$results/startup.spawn.$2.samples" |
      awk 'NR > 1 { print $1 / ((before + $2) / 2) } { before = $2 }' | summarise |
      awk -v k="startup.ratio.$1.$2" '{ printf "%s\tx\t%s\n", k, $0 }'
  done
}

# Resident memory of each program once its window has answered for a second:
# the probe waits for the answer, the shell reads /proc (a Wine process is a
# Linux process of the same id), then the probe closes the window.
idle_memory() {  # name, exe, probe target options...
  local name=$1 exe=$2 i pid; shift 2
  for ((i = 0; i < 5; i++)); do
    wine "$exe" & pid=$!
    wine "$probe" tree "$@" >/dev/null
    sleep 1
    awk '/^VmRSS:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$pid/status"
    wine "$probe" watch --runs 1 "$@" >/dev/null
    wait "$pid" || true
  done | summarise | awk -v k="$name" '{ printf "%s\tMB\t%s\n", k, $0 }'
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
  launched_startups startup.launch.twin "$twin" "${twin_target[@]}"
} >"$results/startup.tsv"

echo "idle memory ..." >&2
{
  idle_memory memory.tintora "$tintora" "${tintora_target[@]}"
  idle_memory memory.twin "$twin" "${twin_target[@]}"
  idle_memory memory.minimal "$minimal" "${minimal_target[@]}"
} >"$results/memory.tsv"

# The two decoders over every embedded picture: the first run of a fresh
# process (what a start-up pays), then warm runs; fresh processes alternate.
echo "decoders ..." >&2
: >"$results/decode.samples"
for ((i = 0; i < 10; i++)); do
  for way in embedded system; do
    wine "$build/bench/tintora_bench_runtime.exe" decode "$way" 200 >>"$results/decode.samples" || status=1
  done
done
tr -d '\r' <"$results/decode.samples" | awk -F'\t' '$1 == "#"' | sort -u >"$results/decode.tsv"
for way in embedded system; do
  tr -d '\r' <"$results/decode.samples" | awk -F'\t' -v k="decode.$way.first" '$1 == k { print $3 }' | summarise |
    awk -v k="decode.$way.first" '{ printf "%s\tns\t%s\n", k, $0 }'
  tr -d '\r' <"$results/decode.samples" | awk -F'\t' -v k="decode.$way" '$1 == k' | tail -1
done >>"$results/decode.tsv"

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
wine "$build/bench/tintora_bench_runtime.exe" decode embedded 20 count >/dev/null || status=1
wine "$build/bench/tintora_bench_runtime.exe" decode system 20 count >/dev/null || status=1
# Whole start-ups, each left alone until it waits for input, then closed.
for ((i = 0; i < 3; i++)); do
  for run in "tintora ${tintora_target[*]}" "twin ${twin_target[*]}" "minimal ${minimal_target[*]}"; do
    set -- $run
    exe=${!1}; shift
    wine "$exe" & pid=$!
    sleep 2
    wine "$probe" watch --runs 1 "$@" >/dev/null || status=1
    wait "$pid" || true
  done
done
wineserver -k 2>/dev/null || true
wait "$tracer" || true
awk '
  /name=L"tintora-bench-begin:/ { n = $0; sub(/.*tintora-bench-begin:/, "", n); sub(/".*/, "", n); open[$1] = n; next }
  /name=L"tintora-bench-end:/ { if (open[$1] != "") runs[open[$1]]++; open[$1] = ""; next }
  open[$1] != "" && $2 ~ /^[a-z_0-9]+\(/ && $0 !~ /\) = / { requests[open[$1]]++ }
  END { for (k in runs) printf "=req\t%s\t%.1f\n", k, requests[k] / runs[k] }' "$results/trace.log" >"$results/requests.tsv"
# From a process's first request to its first thread's first get_message
# (GetMessage of its message loop): the requests of every thread of the
# process whose main thread opened the program's file.
for name in tintora twin minimal; do
  exe=${!name}
  awk -v exe="\\\\$(basename "$exe")\"" -v k="launch.$name" '
    $2 == "init_first_thread(" { owner[$1] = $1 }
    { o = owner[$1] }
    o == "" { next }
    $2 == "new_thread()" && match($0, /tid=[0-9a-f]+/) { owner[substr($0, RSTART + 4, RLENGTH - 4) ":"] = o }
    done[o] { next }
    $2 == "create_file(" && index($0, exe) { ours[o] = 1 }
    $0 !~ /\) = / && $2 ~ /^[a-z_0-9]+\($/ { n[o]++ }
    o == $1 && $2 == "get_message(" { done[o] = 1; if (ours[o]) { total += n[o]; runs++ } }
    END { if (runs) printf "=req\t%s\t%.1f\n", k, total / runs }' "$results/trace.log"
done >>"$results/requests.tsv"
rm -f "$results/trace.log"

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
echo "Tintora benchmarks — $(wine --version 2>/dev/null | head -1), Xvfb + openbox, persistent wineserver"
echo "machine: ${cpu:-unknown}, $(nproc) CPUs, $(uname -r)"
cat "$results"/requests.tsv "$results"/startup.tsv "$results"/memory.tsv "$results"/decode.tsv "$results"/split.tsv "$results"/runtime.tsv "$results"/raw.tsv | tr -d '\r' | awk -F'\t' '
  $1 == "#" { notes = notes "  note: " $2 "\n"; next }
  $1 == "=req" { req[$2] = $3; next }
  { med[$1] = $3; p10[$1] = $4; p90[$1] = $5; n[$1] = $7; unit[$1] = $2 }
  function row(label, key,   k, f) {
    if (!(key in med)) { printf "  %-46s %12s\n", label, "(missing)"; return }
    f = unit[key] == "ns" ? 1000 : 1
    k = unit[key] == "ns" ? "us" : unit[key]
    if (k == "x") printf "  %-52s %9.2f %-2s  [%8.2f - %8.2f]  n=%-5d", label, med[key], k, p10[key], p90[key], n[key]
    else printf "  %-52s %9.1f %-2s  [%8.1f - %8.1f]  n=%-5d", label, med[key] / f, k, p10[key] / f, p90[key] / f, n[key]
    if (key in req) printf " %7.1f", req[key]
    printf "\n"
  }
  function ratio(label, a, b) {
    if (!((a in med) && (b in med) && med[b] > 0)) return
    printf "  %-52s %9.2f x %34s", label, med[a] / med[b], ""
    if ((a in req) && (b in req) && req[b] > 0) printf " %7.2f x", req[a] / req[b]
    printf "\n"
  }
  function count(label, key) {
    if (key in req) printf "  %-52s %9.0f\n", label, req[key]
    else printf "  %-52s %12s\n", label, "(missing)"
  }
  function countratio(label, a, b) {
    if ((a in req) && (b in req) && req[b] > 0) printf "  %-52s %9.2f x\n", label, req[a] / req[b]
  }
  function diff(label, a, b) {
    if ((a in med) && (b in med)) printf "  %-52s %9.1f ms\n", label, med[a] - med[b]
  }
  END {
    printf "\n  %-52s %12s  %-21s  %-7s %s\n", "benchmark", "median", "[p10 - p90]", "", "wineserver requests"
    print "start-up: spawn `wine X.exe` -> window shown, answering, forms filled"
    row("tintora.exe (RGB hex box reads #B0E11E)", "startup.spawn.tintora")
    row("raw twin (the same window straight on Win32)", "startup.spawn.twin")
    row("minimal window program", "startup.spawn.minimal")
    diff("tintora - twin", "startup.spawn.tintora", "startup.spawn.twin")
    diff("tintora - minimal", "startup.spawn.tintora", "startup.spawn.minimal")
    row("tintora / twin, each run by its neighbours", "startup.ratio.tintora.twin")
    row("tintora / minimal, each run by its neighbours", "startup.ratio.tintora.minimal")
    row("twin / minimal (what the window costs Wine)", "startup.ratio.twin.minimal")
    print "start-up: CreateProcess inside Wine -> the same"
    row("tintora.exe", "startup.launch.tintora")
    row("raw twin", "startup.launch.twin")
    row("minimal window program", "startup.launch.minimal")
    diff("tintora - minimal", "startup.launch.tintora", "startup.launch.minimal")
    print "wineserver requests from launch to the first GetMessage (mean of 3)"
    count("tintora.exe", "launch.tintora")
    count("raw twin", "launch.twin")
    count("minimal window program", "launch.minimal")
    countratio("tintora / twin", "launch.tintora", "launch.twin")
    countratio("tintora / minimal", "launch.tintora", "launch.minimal")
    countratio("twin / minimal", "launch.twin", "launch.minimal")
    print "idle memory: resident set 1 s after the window answers"
    row("tintora.exe", "memory.tintora")
    row("raw twin", "memory.twin")
    row("minimal window program", "memory.minimal")
    ratio("tintora / twin", "memory.tintora", "memory.twin")
    ratio("tintora / minimal", "memory.tintora", "memory.minimal")
    ratio("twin / minimal", "memory.twin", "memory.minimal")
    print "decoding every embedded picture once a run"
    row("embedded decoder (GIF, BMP; the icon by WIC), first run", "decode.embedded.first")
    row("embedded decoder, warm", "decode.embedded")
    row("WIC alone, decoders created directly, first run", "decode.system.first")
    row("WIC alone, warm", "decode.system")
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
