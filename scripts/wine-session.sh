#!/bin/sh
# Sourced by the run and test scripts: a private Wine prefix under the build
# folder, an X display (the user's, or a private Xvfb with a window manager),
# and one long-lived wineserver so each Wine process starts quickly.
#   WINE_SESSION_DIR  folder for the prefix (required)
#   WINE_SESSION_XVFB 1 to force a private Xvfb even when DISPLAY is set
#   WINE_SESSION_SCREEN  WxH of the private screen (default 1280x1024)

: "${WINE_SESSION_DIR:?}"
export WINEPREFIX="$WINE_SESSION_DIR/prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
mkdir -p "$WINE_SESSION_DIR"

wine_session_xvfb_pid=""
wine_session_wm_pid=""

if [ -z "${DISPLAY:-}" ] || [ "${WINE_SESSION_XVFB:-0}" = 1 ]; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${WINE_SESSION_SCREEN:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  wine_session_xvfb_pid=$!
  export DISPLAY=":$n"
  i=0
  until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  # Without a window manager every Wine process that made a window lingers
  # about two seconds at exit, and X focus follows the pointer.
  openbox >/dev/null 2>&1 &
  wine_session_wm_pid=$!
  export WINE_SESSION_PRIVATE_DISPLAY=1
fi

if [ ! -f "$WINEPREFIX/.tintora-ready" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # Chinese captions need a CJK font behind the names Windows programs ask for.
  for f in Tahoma SimSun "宋体" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$f" /t REG_SZ /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
  done
  wineserver -w
  touch "$WINEPREFIX/.tintora-ready"
fi
wineserver -p >/dev/null 2>&1 || true
# The first Wine program after the server starts also starts Wine's own
# services, which keep its standard error open while the server lives: let
# that be a program whose output nobody waits for.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

wine_session_end() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$wine_session_wm_pid" ] && kill "$wine_session_wm_pid" 2>/dev/null
  [ -n "$wine_session_xvfb_pid" ] && kill "$wine_session_xvfb_pid" 2>/dev/null
  return 0
}
