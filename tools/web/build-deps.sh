#!/usr/bin/env bash
# Builds the libraries of the web build (zlib, libpng, libxmp, SDL2,
# SDL2_mixer) with emscripten from Debian's own source packages, once for a
# page with threads and once for a page without, into a cache outside the
# tree. A second run finds the cache and does nothing. Prints the cache
# folder (the prefix of the two builds) on its last line.
#
# Needs the deb-src entry that tools/install-deps.sh --web adds and emcc.
set -euo pipefail

# The versions Debian 12 ships; the cache folder is named after them, the
# compiler's version and the recipe's number (raise it when a recipe below
# changes), so a change to any builds anew.
recipe=1
sources=(
  zlib=1:1.2.13.dfsg-1+deb12u1
  libpng1.6=1.6.39-2+deb12u6
  libxmp=4.5.0-2
  libsdl2=2.26.5+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
)
variants=(single threads)

jobs=${VORNA_WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcc_version=$(emcc -dumpversion)
key=$(printf '%s\n' "${sources[@]}" "$emcc_version" "$recipe" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorna-web/deps-$emcc_version-$key

if [ -f "$cache/complete" ]; then
  echo "$cache"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorna-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
step() { echo "== web libraries: $* ==" >&2; }

step "fetching the Debian source packages"
(cd "$work" && apt-get source --download-only "${sources[@]}" >/dev/null 2>"$work/fetch.log") || {
  cat "$work/fetch.log" >&2
  echo "could not fetch the Debian sources: is the deb-src entry there (tools/install-deps.sh --web)?" >&2
  exit 1
}
for dsc in "$work"/*.dsc; do
  (cd "$work" && dpkg-source --no-check -x "$dsc" >/dev/null)
done
source_dir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# One library by its configure script, static only.
build_configure() {
  local src=$1 prefix=$2 flags=$3; shift 3
  (cd "$src" && make distclean >/dev/null 2>&1 || true)
  (cd "$src" && CFLAGS="-O2 $flags" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
      emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" "$@" >"$work/configure.log" 2>&1) ||
    { cat "$work/configure.log" >&2; return 1; }
  (cd "$src" && emmake make -j "$jobs" >"$work/make.log" 2>&1 && emmake make install >>"$work/make.log" 2>&1) ||
    { tail -n 40 "$work/make.log" >&2; return 1; }
}

# One library by its CMake build, static only, in a folder of its own.
build_cmake() {
  local src=$1 prefix=$2 flags=$3; shift 3
  local dir="$work/build-$(basename "$src")-$(basename "$prefix")"
  emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; return 1; }
  cmake --build "$dir" -j "$jobs" >"$work/make.log" 2>&1 && cmake --install "$dir" >>"$work/make.log" 2>&1 ||
    { tail -n 40 "$work/make.log" >&2; return 1; }
}

# zlib's CMake build fails on Debian's tarball; its configure works.
build_zlib() {
  local src=$1 prefix=$2 flags=$3
  (cd "$src" && make distclean >/dev/null 2>&1 || true)
  (cd "$src" && CFLAGS="-O2 $flags" emconfigure ./configure --static --prefix="$prefix" >"$work/configure.log" 2>&1) ||
    { cat "$work/configure.log" >&2; return 1; }
  (cd "$src" && emmake make -j "$jobs" libz.a >"$work/make.log" 2>&1 && emmake make install >>"$work/make.log" 2>&1) ||
    { tail -n 40 "$work/make.log" >&2; return 1; }
}

# SDL2_mixer's finder of libxmp uses find_package_handle_standard_args
# without including it.
echo 'include(FindPackageHandleStandardArgs)' >"$work/standard-args.cmake"

# Each library is built once per variant; a run cut short goes on from the
# first library not yet built.
once() {
  local library=$1; shift
  [ -f "$prefix/.built-$library" ] && return 0
  step "$variant: $library"
  "$@"
  touch "$prefix/.built-$library"
}

for variant in "${variants[@]}"; do
  prefix=$cache/$variant
  flags=
  [ "$variant" = threads ] && flags=-pthread
  mkdir -p "$prefix"
  once zlib build_zlib "$(source_dir zlib)" "$prefix" "$flags"
  once libpng build_cmake "$(source_dir libpng1.6)" "$prefix" "$flags" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  once libxmp build_configure "$(source_dir libxmp)" "$prefix" "$flags" --disable-shared --enable-static
  once SDL2 build_cmake "$(source_dir libsdl2)" "$prefix" "$flags" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  once SDL2_mixer build_cmake "$(source_dir libsdl2-mixer)" "$prefix" "$flags" \
    -DCMAKE_PROJECT_INCLUDE="$work/standard-args.cmake" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=OFF -DSDL2MIXER_MOD_XMP=ON -DSDL2MIXER_MOD_XMP_SHARED=OFF \
    -Dlibxmp_LIBRARY="$prefix/lib/libxmp.a" -Dlibxmp_INCLUDE_PATH="$prefix/include" \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
done

touch "$cache/complete"
echo "$cache"
