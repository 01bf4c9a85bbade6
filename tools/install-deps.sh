#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Vorna need,
# when any is missing. Uses sudo when not run as root. With --packaging, also
# what building and checking the Debian package needs; with --fuzz, clang and
# its libFuzzer and sanitizer runtimes for fuzz/run.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libxmp-dev libgl-dev libglu1-mesa-dev libegl-dev libpng-dev
  libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libgtest-dev libgmock-dev
  xvfb xauth
)
for option in "$@"; do
  case $option in
    --packaging) packages+=(debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream man-db) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "usage: tools/install-deps.sh [--packaging] [--fuzz]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
