#!/usr/bin/env bash
# Sets everything up, builds the game and its data, and starts it.
# Any options are passed on to the game (see ./play.sh --help). Only the
# game, its plug-ins, its data and its tools are built (no tests, no
# benchmarks); VORNA_BUILD_JOBS sets how many compile at once (all the
# processors, unless set).
#
# ./play.sh --web builds the game as a web page instead and serves it on
# localhost (the address is printed; further options go to
# tools/web/serve.py, e.g. --port N).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  ./tools/install-deps.sh --web
  VORNA_WEB_JOBS=${VORNA_BUILD_JOBS:-$(nproc)} ./tools/web/build.sh >/dev/null
  exec python3 tools/web/serve.py "$@" build-web/site
fi
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_TESTS=OFF -DVORNA_BENCHMARKS=OFF >/dev/null
cmake --build build -j "${VORNA_BUILD_JOBS:-$(nproc)}"
exec ./build/vorna "$@"
