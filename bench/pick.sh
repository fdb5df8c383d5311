#!/bin/bash
# Screen picking at 1920 x 1080 on a private Xvfb: the in-process timings of
# tintora_bench_pick (program against raw twins), then the memory of the real
# tintora.exe: its resident set when idle and its peak during a pick, read
# from /proc (the peak mark is reset before each pick).
#   BENCH_BUILD  build folder (default build/bench)   BENCH_RUNS  picks timed (default 20)
set -Eeuo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${BENCH_RUNS:-20}
jobs=$(nproc 2>/dev/null || echo 4)

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTINTORA_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tintora tintora_bench_pick probe >/dev/null

export WINE_SESSION_DIR=$build/pick-wine WINE_SESSION_XVFB=1 WINE_SESSION_SCREEN=1920x1080
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT

echo "== timings ($runs picks, 200 moves each)"
wine "$build/bench/tintora_bench_pick.exe" "$runs" 200 | tr -d '\r' | awk -F'\t' '
  { med[$1] = $3; printf "  %-22s median %10.3f %s  [p10 %.3f, p90 %.3f]  n=%s\n", $1, $3, $2, $4, $5, $7 }
  END {
    if (med["pick.start.raw"] > 0) printf "  start: program / raw   %.2f x\n", med["pick.start.program"] / med["pick.start.raw"]
    if (med["pick.move.raw"] > 0) printf "  move:  program / raw   %.2f x\n", med["pick.move.program"] / med["pick.move.raw"]
  }'

echo "== memory of tintora.exe"
probe=$build/tests/blackbox/probe.exe
wine "$build/tintora.exe" &
for _ in $(seq 300); do xdotool search --name '^TintoraV1\.3$' >/dev/null 2>&1 && break; sleep 0.1; done
xid=$(xdotool search --name '^TintoraV1\.3$' | head -1)
pid=$(pgrep -n -f 'tintora\.exe$' || pgrep -n -f 'tintora.exe')
state() { wine "$probe" | tr -d '\r'; }
kib() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$pid/status"; }
sleep 3
idle=$(kib VmRSS)
for pick in 1 2 3; do
  echo 5 >"/proc/$pid/clear_refs"
  xdotool mousemove --window "$xid" 305 233 click 1
  for _ in $(seq 100); do state | grep -q '"picker":{' && break; sleep 0.1; done
  for x in 100 400 800 1200 1600; do xdotool mousemove "$x" 300; sleep 0.05; done
  xdotool click 1
  for _ in $(seq 100); do state | grep -q '"picker":null' && break; sleep 0.1; done
  peak=$(kib VmHWM)
  after=$(kib VmRSS)
  printf '  pick %d: peak %d KiB (%+d over idle), after %d KiB\n' "$pick" "$peak" $((peak - idle)) "$after"
done
snapshot=$(( (1920 * 3 + 3) / 4 * 4 * 1080 + 54 ))
printf '  idle %d KiB; one snapshot %d KiB; goal: peak over idle <= %d KiB (2 snapshots + 8 MiB)\n' \
  "$idle" $((snapshot / 1024)) $((2 * snapshot / 1024 + 8192))
xdotool search --name '^TintoraV1\.3$' windowfocus --sync key Escape
wait || true
