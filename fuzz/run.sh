#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, ASan and UBSan, in
# build-fuzz/) and runs each for SECONDS from its seed corpus and with its
# dictionary, a few at a time. Prints each target's executions and the
# coverage it reached (libFuzzer's cov and ft); exits non-zero when any
# target crashed, broke a promise, leaked, hung or allocated past the limit,
# naming the input kept in build-fuzz/fuzz-findings/<target>/.
#   fuzz/run.sh SECONDS [TARGET...]
# VORNA_FUZZ_JOBS: targets run at once (default 2); VORNA_FUZZ_RUNS: stop
# each target after that many executions too; VORNA_FUZZ_BUILD: another
# build folder.
set -euo pipefail

# One input that takes longer than this, or a run that allocates more, is a
# finding of its own.
input_seconds=10
memory_mb=1024

# Runs target $1; its output goes to $work/$1.log.
fuzz_one() {
  local target=$1
  local corpus=$work/corpus/$target
  rm -rf "${findings:?}/$target"
  mkdir -p "$corpus" "$work/tmp/$target" "$findings/$target"
  cp fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  local dict=() kept=()
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  [ -d "fuzz/regressions/$target" ] && kept=("fuzz/regressions/$target")
  # The entries' scratch files stay inside the run's own folder.
  TMPDIR=$work/tmp/$target "$build/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -runs="$runs" \
    -timeout="$input_seconds" -rss_limit_mb="$memory_mb" -print_final_stats=1 \
    -artifact_prefix="$findings/$target/" "$corpus" "${kept[@]}" > "$work/$target.log" 2>&1
}

# Prints the line of target $1 that ended with status $2; false when failed.
report() {
  local target=$1 status=$2 log=$work/$1.log
  local executions coverage
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 | sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1 ft \2/p')
  printf '%-20s %12s executions  %-20s' "$target" "${executions:-?}" "${coverage:-cov ? ft ?}"
  if [ "$status" -eq 0 ]; then
    echo " ok"
    return 0
  fi
  echo " FAILED (exit $status)"
  grep -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|broken promise|Test unit written' "$log" | head -n 8 |
    sed 's/^/    /'
  return 1
}

main() {
  cd "$(dirname "$0")/.."
  if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
    exit 2
  fi
  seconds=$1
  shift
  jobs=${VORNA_FUZZ_JOBS:-2}
  runs=${VORNA_FUZZ_RUNS:--1}
  build=${VORNA_FUZZ_BUILD:-build-fuzz}
  findings=$build/fuzz-findings

  work=$(mktemp -d "${TMPDIR:-/tmp}/vorna-fuzz-run.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNA_FUZZ=ON -DVORNA_TESTS=OFF -DVORNA_BENCHMARKS=OFF > "$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; echo "fuzz: configuring $build failed" >&2; exit 1; }
  cmake --build "$build" -j6 --target vorna_fuzzers > "$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; echo "fuzz: building the targets in $build failed" >&2; exit 1; }

  local targets=()
  if [ $# -gt 0 ]; then
    targets=("$@")
  else
    for entry in fuzz/entries/*.cpp; do
      targets+=("$(basename "$entry" .cpp)")
    done
  fi
  local target pids=()
  for target in "${targets[@]}"; do
    [ -x "$build/fuzz_$target" ] || { echo "fuzz: no target '$target'" >&2; exit 2; }
  done
  for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    fuzz_one "$target" &
    pids+=($!)
  done

  local failed=0 i status
  for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$i]}" "$status" || failed=1
  done
  [ "$failed" -eq 0 ] || { echo "fuzz: a target failed; its input is in $findings/" >&2; exit 1; }
}

# The whole file is read before it runs, so editing it meanwhile is safe.
main "$@"
exit
