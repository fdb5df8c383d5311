#!/bin/sh
# Builds Tintora and starts it under Wine. With no display, it starts in a
# private virtual screen, saves a screenshot of its window, closes it and says
# where the screenshot is.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build-windows.sh" --target tintora
export WINE_SESSION_DIR="$root/build/wine-run"
. "$root/scripts/wine-session.sh"
trap wine_session_end EXIT
if [ -z "${WINE_SESSION_PRIVATE_DISPLAY:-}" ]; then
  wine "$root/build/win/tintora.exe"
  exit 0
fi
wine "$root/build/win/tintora.exe" &
pid=$!
i=0
until xdotool search --name '^TintoraV1\.3$' >/dev/null 2>&1; do
  i=$((i + 1))
  if [ $i -gt 300 ]; then echo "Tintora did not open its window" >&2; exit 1; fi
  sleep 0.1
done
sleep 1
xid=$(xdotool search --name '^TintoraV1\.3$' | head -n 1)
# The main window's own rectangle, not the whole (mostly empty) screen.
eval "$(xdotool getwindowgeometry --shell "$xid")"
shot="$root/build/tintora-screenshot.png"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
xdotool windowfocus --sync "$xid" key Escape
wait $pid || true
echo "No display: Tintora ran on a virtual screen; a screenshot of its window is saved to $shot"
