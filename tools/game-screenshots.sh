#!/usr/bin/env bash
# Takes the game's screenshots for docs/ (docs/game-*.png) with the OpenGL
# renderer, headless, from a build in build/. Level 1 is played by the level
# checker's route; the RAGE picture plays the shipped third level, put first
# in a copy of the level file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
run() { "$build/vorna" --no-setup --windowed --renderer opengl --fixed-step 0.02 --seed 7 "$@"; }

# The title screen: the menu over the attract flight.
run --frames 120 --screenshot "110:$out/game-title.png"

# Level 1 with the mini-map, then its bonus screen.
{ cat tests/game/fixtures/level1.script; echo "175 Tab down"; echo "176 Tab up"; } > "$tmp/level1.script"
run --frames 600 --script "$tmp/level1.script" \
    --screenshot "330:$out/game-play-map.png" --screenshot "580:$out/game-bonus.png"

# An explosion: after the first tag the ball rolls up into the enemy.
{ head -19 tests/game/fixtures/level1.script
  for f in 264 276 288 300 312; do echo "$f Up down"; echo "$((f + 1)) Up up"; done; } > "$tmp/die.script"
run --frames 350 --script "$tmp/die.script" --screenshot "340:$out/game-explosion.png"

# RAGE: level 3 of the shipped file played first.
mkdir -p "$tmp/data"
for d in textures sfx Music; do ln -s "$PWD/$build/data/$d" "$tmp/data/$d"; done
python3 - "$build/data/ldata.txt" "$tmp/data/ldata.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
count, rest = text.split("\n", 1)
levels = re.findall(r"\d+\n[^*]*\*\d+ \d+[^*]*\*\n(?:.{15}\n){15}", rest)
open(sys.argv[2], "w").write(count + "\n" + levels[2] + "".join(l for i, l in enumerate(levels) if i != 2))
PY
cat > "$tmp/rage.script" <<'S'
5 Enter down
6 Enter up
20 Space down
21 Space up
180 Right down
181 Right up
192 Down down
193 Down up
204 Down down
205 Down up
S
run --data "$tmp/data" --frames 260 --script "$tmp/rage.script" --screenshot "250:$out/game-rage.png"
echo "screenshots written to $out/"
