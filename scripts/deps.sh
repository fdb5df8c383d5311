#!/bin/sh
# Installs what building, running and testing Tintora need on Debian.
set -eu
PKGS="cmake make g++ g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
googletest nlohmann-json3-dev libstb-dev libbenchmark-dev clang-14 libclang-rt-14-dev \
wine wine64 xvfb xauth xdotool xclip openbox x11-utils imagemagick fonts-wqy-microhei python3 python3-pil"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
