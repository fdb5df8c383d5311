#!/bin/sh
# Builds and runs every test: the portable code natively (with AddressSanitizer
# and UBSan), the fuzz targets' corpora, and the Windows program and its run
# time under Wine on a private virtual screen.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 4)
"$root/scripts/deps.sh"

echo "== native tests (ASan, UBSan)"
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Debug -DTINTORA_SANITIZE=ON >/dev/null
cmake --build "$root/build/native" -j "$jobs"
ctest --test-dir "$root/build/native" -L native -j "$jobs" --output-on-failure

echo "== fuzz corpora"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTORA_FUZZ=ON >/dev/null
cmake --build "$root/build/fuzz" -j "$jobs"
ctest --test-dir "$root/build/fuzz" -L fuzz -j "$jobs" --output-on-failure

echo "== Windows tests under Wine"
"$root/scripts/build-windows.sh"
export WINE_SESSION_DIR="$root/build/wine-test" WINE_SESSION_XVFB=1
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
# No test reaches past this machine: the update check's request goes to a
# closed local port through the proxy setting, which Wine's WinINet honours,
# instead of looking the update host up; the tests of the request itself set
# their own.
export http_proxy=http://127.0.0.1:9
# One display and one wineserver for all: these tests run one at a time, and
# each runs once: a failure is a failure. Only a start that Wine loses before
# the program has run is repeated (tests/win32/run_under_wine.sh), and listed.
export TINTORA_RETRY_LOG="$WINE_SESSION_DIR/started-again.log"
rm -f "$TINTORA_RETRY_LOG"
status=0
ctest --test-dir "$root/build/win" -L 'win32|blackbox' --output-on-failure || status=$?
if [ -s "$TINTORA_RETRY_LOG" ]; then
  echo "== Wine lost these starts before the program ran; each was started once more:"
  cat "$TINTORA_RETRY_LOG"
fi
exit $status
