#!/bin/sh
# The Glide layer of two builds side by side, round after round, each round
# running both builds (in turn first) and printing their figures and
# after / before; the end prints min / median / max of each.
#
#   bench/glide_builds.sh game BEFORE_BUILD AFTER_BUILD [ROUNDS] [CPUS] [RESOLUTION]
#   bench/glide_builds.sh fill BEFORE_BUILD AFTER_BUILD [ROUNDS] [CPUS] [CASE] [THREADS]
#
# game: the whole game with the Glide renderer, the session of game_fps (200
# frames of the menu's attract flight, then level 1 by the solver's key
# script), offscreen, unpaced, 760 frames at --fixed-step 0.02 --seed 7,
# frames a second: 759 / (time of the 760-frame run - time of a 1-frame
# run), so start-up and exit cancel out. The board takes one raster helper
# per usable CPU but the caller's.
# fill: glide_fill's CASE (default bilinear) with THREADS drawing threads
# (default 1), 2 seconds a run.
#
# CPUS is a taskset list (default 0-7).
set -eu
mode=$1
before=$2
after=$3
rounds=${4:-5}
cpus=${5:-0-7}
resolution=${6:-1024x768}
fillCase=${6:-bilinear}
fillThreads=${7:-1}
menu=200
frames=760
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ "$mode" != game ] || "$after/vorna-levels" --script "$after/data/ldata.txt" |
    awk -v m=$menu '/^#/ || NF == 0 {next} {$1 += m; print}' >"$work/session.script"

now() { date +%s.%N; }

# run BUILD FRAMES: seconds the run took
run() {
    home=$work/home
    rm -rf "$home"
    mkdir -p "$home"
    start=$(now)
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state \
        XDG_CACHE_HOME=$home/cache SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VORNA_NO_MESSAGE_BOX=1 \
        taskset -c "$cpus" "$1/vorna" --no-setup --renderer glide --resolution "$resolution" \
        --fixed-step 0.02 --seed 7 --frames "$2" --script "$work/session.script" >"$work/log" 2>&1 ||
        { echo "glide_builds: $1/vorna failed:" >&2; cat "$work/log" >&2; exit 1; }
    end=$(now)
    echo "$start $end" | awk '{printf "%.6f\n", $2 - $1}'
}

fps() {
    full=$(run "$1" $frames)
    one=$(run "$1" 1)
    echo "$full $one" | awk -v f=$frames '{printf "%.1f\n", (f - 1) / ($1 - $2)}'
}

# fill BUILD: glide_fill's figure for the case
fill() {
    taskset -c "$cpus" "$1/glide_fill" --seconds 2 --threads "$fillThreads" --cases "$fillCase" |
        awk -v c="$fillCase" '$1 == c {print $4}'
}

case $mode in
game)
    measure=fps
    echo "Glide, $resolution, offscreen, unpaced, CPUs $cpus: frames a second"
    ;;
fill)
    measure=fill
    echo "glide_fill $fillCase, $fillThreads threads, CPUs $cpus"
    ;;
*)
    echo "glide_builds: the mode is game or fill" >&2
    exit 2
    ;;
esac
printf "%-6s %10s %10s %8s\n" round before after ratio
: >"$work/figures"
i=1
while [ "$i" -le "$rounds" ]; do
    if [ $((i % 2)) -eq 1 ]; then
        b=$($measure "$before")
        a=$($measure "$after")
    else
        a=$($measure "$after")
        b=$($measure "$before")
    fi
    r=$(echo "$a $b" | awk '{printf "%.3f", $1 / $2}')
    printf "%-6s %10s %10s %8s\n" "$i" "$b" "$a" "$r"
    echo "$b $a $r" >>"$work/figures"
    i=$((i + 1))
done

# min / median / max of column $1 of the figures
summary() {
    cut -d' ' -f"$1" "$work/figures" | sort -g |
        awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
             printf "%s / %s / %s", v[1], m, v[NR]}'
}
echo "min / median / max: before $(summary 1), after $(summary 2), after / before $(summary 3)"
