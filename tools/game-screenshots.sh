#!/usr/bin/env bash
# Takes the game's pictures for docs/ from a build in build/ (or the folder
# given), headless, at 640 x 480:
#   docs/game-*.png            a level's title, play with the mini-map, the
#                              bonus screen, an explosion, RAGE (OpenGL)
#   docs/menu*.png, docs/setup-page*.png, docs/credits*.png
#                              the front end through both renderers
#   docs/scene-*.png           four environments of the start-up flight
# Level 1 is played by the level checker's route; the RAGE picture plays the
# shipped third level, put first in a copy of the level file. Every run has a
# fixed seed and time step, so the pictures are the same on every machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
run() { "$build/vorna" --no-setup --windowed --resolution 640x480 --fixed-step 0.02 "$@"; }
game() { run --renderer opengl --seed 7 "$@"; }

# A level's title: Start Game, then the title panel while the camera circles.
printf '5 Enter down\n6 Enter up\n' > "$tmp/title.script"
game --frames 90 --script "$tmp/title.script" --screenshot "90:$out/game-title.png"

# Level 1 with the mini-map, then its bonus screen.
{ cat tests/game/fixtures/level1.script; echo "175 Tab down"; echo "176 Tab up"; } > "$tmp/level1.script"
game --frames 600 --script "$tmp/level1.script" \
    --screenshot "330:$out/game-play-map.png" --screenshot "580:$out/game-bonus.png"

# An explosion: after the first tag the ball rolls up into the enemy.
{ head -19 tests/game/fixtures/level1.script
  for f in 264 276 288 300 312; do echo "$f Up down"; echo "$((f + 1)) Up up"; done; } > "$tmp/die.script"
game --frames 350 --script "$tmp/die.script" --screenshot "340:$out/game-explosion.png"

# RAGE: level 3 of the shipped file played first.
mkdir -p "$tmp/data"
for d in textures sfx Music resources; do ln -s "$PWD/$build/data/$d" "$tmp/data/$d"; done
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
game --data "$tmp/data" --frames 260 --script "$tmp/rage.script" --screenshot "250:$out/game-rage.png"

# The front end: the menu (from frame 2 on the frame rate reads 50), then
# Setup with two steps of the sound volume, then the credits.
cat > "$tmp/walk.script" <<'S'
12 Down down
13 Down up
14 Down down
15 Down up
16 Enter down
17 Enter up
18 Right down
19 Right up
20 Right down
21 Right up
22 Esc down
23 Esc up
24 Down down
25 Down up
26 Down down
27 Down up
28 Down down
29 Down up
30 Enter down
31 Enter up
S
for renderer in opengl glide; do
    suffix=$([ "$renderer" = glide ] && echo -glide || true)
    run --renderer "$renderer" --seed 3 --script "$tmp/walk.script" --frames 480 \
        --screenshot "10:$out/menu$suffix.png" --screenshot "20:$out/setup-page$suffix.png" \
        --screenshot "480:$out/credits$suffix.png"
done

# Environments of the start-up flight.
run --renderer opengl --seed 8 --frames 200 --screenshot "200:$out/scene-water-opengl.png"
run --renderer opengl --seed 5 --frames 200 --screenshot "200:$out/scene-desert-opengl.png"
run --renderer glide --seed 15 --frames 700 --screenshot "700:$out/scene-lunar-glide.png"
run --renderer glide --seed 2 --frames 1400 --screenshot "1400:$out/scene-grass-glide.png"
echo "pictures written to $out/"
