#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Vorna need,
# when any is missing. Uses sudo when not run as root. With --packaging, also
# what building and checking the Debian package needs; with --fuzz, clang and
# its libFuzzer and sanitizer runtimes for fuzz/run.sh; with --web, what the
# web page needs (emscripten, Chromium for its tests, the source packages of
# its libraries: a deb-src entry for the machine's own mirror is added), and
# then the web libraries themselves (tools/web/build-deps.sh, cached).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libxmp-dev libgl-dev libglu1-mesa-dev libegl-dev libpng-dev
  libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libgtest-dev libgmock-dev
  xvfb xauth
)
web=false
for option in "$@"; do
  case $option in
    --packaging) packages+=(debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream man-db) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --web) packages+=(emscripten chromium dpkg-dev python3 python3-websocket); web=true ;;
    *) echo "usage: tools/install-deps.sh [--packaging] [--fuzz] [--web]" >&2; exit 2 ;;
  esac
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
update_needed=false

# The web libraries are built from Debian's source packages, fetched from
# the mirror the machine already uses.
if $web && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    source_list=/etc/apt/sources.list.d/vorna-deb-src.sources
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    source_list=/etc/apt/sources.list.d/vorna-deb-src.list
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list
  fi >/tmp/vorna-deb-src.$$
  echo "Adding the Debian source packages of this machine's mirror ($source_list)"
  "${sudo_cmd[@]}" cp /tmp/vorna-deb-src.$$ "$source_list"
  rm -f /tmp/vorna-deb-src.$$
  update_needed=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || $update_needed; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $web; then
  tools/web/build-deps.sh >/dev/null
fi
