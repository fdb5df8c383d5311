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
  # Xvfb picks a free display number itself and writes it once it listens:
  # choosing one here could race another session starting at the same time.
  rm -f "$WINE_SESSION_DIR/display"
  Xvfb -displayfd 3 -screen 0 "${WINE_SESSION_SCREEN:-1280x1024}x24" -nolisten tcp \
    3>"$WINE_SESSION_DIR/display" >/dev/null 2>&1 &
  wine_session_xvfb_pid=$!
  i=0
  until [ -s "$WINE_SESSION_DIR/display" ]; do
    i=$((i + 1)); [ $i -gt 200 ] && { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(cat "$WINE_SESSION_DIR/display")"
  # Without a window manager every Wine process that made a window lingers
  # about two seconds at exit, and X focus follows the pointer.
  openbox >/dev/null 2>&1 &
  wine_session_wm_pid=$!
  i=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1)); [ $i -gt 200 ] && { echo "openbox did not start" >&2; exit 1; }
    sleep 0.05
  done
  export WINE_SESSION_PRIVATE_DISPLAY=1
fi

# The font behind the names that Windows programs ask for (宋体 for the
# captions, Tahoma and MS Shell Dlg for the balloon and message boxes): its
# 12-pixel Chinese glyphs are whole and its Latin capitals fit the captions'
# widths. The marker holds it, so that a prefix made with another one is set
# again.
wine_session_font="WenQuanYi Micro Hei"
wine_session_ready="$WINEPREFIX/.tintora-ready"
if [ ! -f "$wine_session_ready" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
if [ "$(cat "$wine_session_ready" 2>/dev/null)" != "$wine_session_font" ]; then
  for f in Tahoma SimSun "宋体" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$f" /t REG_SZ /d "$wine_session_font" /f >/dev/null 2>&1
  done
  wineserver -w
  printf '%s\n' "$wine_session_font" >"$wine_session_ready"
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
