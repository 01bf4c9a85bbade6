#!/usr/bin/env bash
# Sets everything up, builds the game and its data, and starts it.
# Any options are passed on to the game (see ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/vorna "$@"
