#!/bin/sh
# Configures the asset embedding twice with nothing changed in between; the
# resource script must keep its time stamp, or every build relinks the exe.
#   embed_assets_unchanged.sh SOURCE_ROOT WORK_DIR
set -eu
root=$1
work=$2
rm -rf "$work"
cmake -S "$root/tests/build/embed_assets" -B "$work" -DTINTORA_ROOT="$root" >/dev/null
rc="$work/out/assets.rc"
grep -q '^TEMPLATE_MAIN_WINDOW RCDATA' "$rc" || { echo "no main window template in $rc"; exit 1; }
before=$(stat -c %Y.%y "$rc")
cmake "$work" >/dev/null
after=$(stat -c %Y.%y "$rc")
[ "$before" = "$after" ] || { echo "assets.rc rewritten with nothing changed ($before, then $after)"; exit 1; }
