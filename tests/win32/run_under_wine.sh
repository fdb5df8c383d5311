#!/bin/sh
# Runs a Windows test program under Wine. Once in some thousand starts a Wine
# process ends at once with no output at all: the program's own code never
# ran (a Google Test program always prints first). Only such a start is tried
# once more, and it is written down for the test command to report; any
# other failure stands.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" </dev/null >"$out" 2>"$err"
rc=$?
if [ "$rc" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "$* ended at once with exit code $rc and no output (a Wine start-up fault): started again" \
    >>"${TINTORA_RETRY_LOG:-/dev/null}"
  wine "$@" </dev/null >"$out" 2>"$err"
  rc=$?
fi
cat "$out"
cat "$err" >&2
exit "$rc"
