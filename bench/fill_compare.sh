#!/bin/sh
# Fill rate of the software Glide layer beside the OpenGL plug-in on Mesa's
# llvmpipe, on the same quads, thread count by thread count, with ratios.
#
#   bench/fill_compare.sh [BUILD_DIR] [THREADS]     (THREADS: 1,2,4,... default 1 and all CPUs)
#
# Glide's N threads are N that draw, the caller's included; llvmpipe's are
# LP_NUM_THREADS=N rasterizer threads.
set -eu
build=${1:-build}
cpus=$(nproc)
threads=${2:-1,$cpus}
export LIBGL_ALWAYS_SOFTWARE=1
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/glide_fill" --seconds 2 --threads "$threads" | grep threads >"$out/glide"
for n in $(echo "$threads" | tr ',' ' '); do
    LP_NUM_THREADS=$n "$build/opengl_fill" 60 | grep threads >>"$out/opengl"
done

# Lines read "CASE N threads VALUE UNIT".
awk '
    FNR == NR { glide[$1 " " $2] = $4; unit[$1] = $5; order[++n] = $1 " " $2; next }
    { opengl[$1 " " $2] = $4 }
    END {
        printf "%-14s %7s %14s %14s %8s\n", "case", "threads", "Glide", "llvmpipe", "ratio"
        for (i = 1; i <= n; ++i) {
            k = order[i]; split(k, p, " ")
            if (!(k in opengl)) continue
            printf "%-14s %7s %14.2f %14.2f %7.2fx  %s\n", p[1], p[2], glide[k], opengl[k], glide[k] / opengl[k], unit[p[1]]
        }
    }' "$out/glide" "$out/opengl"
