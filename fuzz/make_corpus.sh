#!/usr/bin/env bash
# Remakes the seed inputs of fuzz/corpus/ from a normal build of the game
# (default: build/): small files the game's writers make (vorna_fuzz_seeds),
# small pieces of the generated data, the start of a renderer plug-in and a
# replay the game records. Inputs kept in fuzz/regressions/ are not touched.
#   fuzz/make_corpus.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
corpus=fuzz/corpus

cmake --build "$build" -j6 --target vorna_fuzz_seeds vorna vorna3dfx glide3x vorna_data
rm -rf "$corpus"
"$build/vorna_fuzz_seeds" "$corpus"

data=$build/data
mkdir -p "$corpus/level" "$corpus/library_file"
cp "$data/ldata.txt" "$corpus/level/all_levels.txt"
# The first level alone: a count of 1, then its record (one line of time,
# one of texts, fifteen of cells).
{ echo 1; tail -n +2 "$data/ldata.txt" | head -n 17; } > "$corpus/level/first_level.txt"
head -c 700 "$data/ldata.txt" > "$corpus/level/cut_short.txt"
cp "$data/resources/icon.bmp" "$corpus/bitmap/icon.bmp"
cp "$data/sfx/taghit.wav" "$corpus/wav/taghit.wav"
# The plug-in's headers and segment table, without the rest: refused.
head -c 4096 "$build/vorna3dfx.so" > "$corpus/library_file/glide_plugin_cut_short.so"
head -c 2048 "$build/libglide3x.so" > "$corpus/library_file/glide_layer_cut_short.so"

# A short game played by script and recorded, as a player's replay would be.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VORNA_NO_MESSAGE_BOX=1 \
  "$build/vorna" --no-setup --renderer glide --frames 60 --fixed-step 0.02 \
  --script tests/game/fixtures/level1.script --record "$corpus/replay/level1_60_frames.replay" > /dev/null
cp tests/game/fixtures/level1.script "$corpus/key_script/level1.script"
du -sh "$corpus"
