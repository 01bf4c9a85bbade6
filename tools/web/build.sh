#!/usr/bin/env bash
# Builds the web page into build-web/site: the libraries (built once from
# Debian's sources, tools/web/build-deps.sh), the game data (made by the
# desktop build's tools), the program twice (with threads for a
# cross-origin isolated page, without for any other) and the page itself.
# VORNA_WEB_JOBS sets the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${VORNA_WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
out=build-web
site=$out/site

deps=$(tools/web/build-deps.sh | tail -n 1)

# The data: what the desktop build makes. Its folder keeps its options.
echo "== web page: the game data ==" >&2
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_TESTS=OFF >/dev/null
cmake --build build -j "$jobs" --target vorna_data >/dev/null

mkdir -p "$out"
for variant in single threads; do
  echo "== web page: the program, $variant ==" >&2
  threads=OFF
  [ "$variant" = threads ] && threads=ON
  emcmake cmake -S . -B "$out/$variant" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNA_TESTS=OFF \
    -DVORNA_BENCHMARKS=OFF -DVORNA_WEB_DEPS="$deps/$variant" -DVORNA_WEB_THREADS=$threads \
    >"$out/configure-$variant.log" 2>&1 || { cat "$out/configure-$variant.log" >&2; exit 1; }
  cmake --build "$out/$variant" -j "$jobs"
done

# The Glide board's WebAssembly kernels against its scalar ones, under node
# (tests/web): built with the page's options (Release's -O3, the SIMD of
# cmake/VornaWeb.cmake).
echo "== web page: the span kernels' test ==" >&2
kernels=plugins/glide/glide3x
mkdir -p "$out/tests"
em++ -std=c++20 -O3 -DNDEBUG -msimd128 -msse2 -Wall -Wextra -Werror -I"$kernels" \
  tests/web/wasm_span_kernels_test.cpp "$kernels/span_kernels_scalar.cpp" "$kernels/span_kernels_wasm.cpp" \
  -sENVIRONMENT=node -o "$out/tests/wasm_span_kernels_test.js"

echo "== web page: the site ==" >&2
rm -rf "$site.new"
mkdir -p "$site.new/single" "$site.new/threads"
cp tools/web/page/index.html tools/web/page/vorna-page.js tools/web/page/vorna-page.css "$site.new/"
cp "$out/single/vorna.js" "$out/single/vorna.wasm" "$site.new/single/"
cp "$out/threads/vorna.js" "$out/threads/vorna.wasm" "$out/threads/vorna.worker.js" "$site.new/threads/"
# The packer's one remark (the program must have a file system) is answered
# by the program's link; its output is shown only when it fails. The setup
# window's banner stays out: the page's setup is a form.
python3 /usr/share/emscripten/tools/file_packager.py "$site.new/vorna.data" --preload build/data@/data \
  --exclude '*/banner.bmp' --js-output="$site.new/vorna-data.js" --no-node >"$out/pack.log" 2>&1 ||
  { cat "$out/pack.log" >&2; exit 1; }
rm -rf "$site"
mv "$site.new" "$site"
echo "$site"
