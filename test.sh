#!/usr/bin/env bash
# Sets everything up and runs every test, headless: once in a normal build
# (with the web page's tests in headless Chromium) and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Both halves always run;
# each ends with a one-line verdict, and the script fails when either half
# failed. VORNA_TEST_JOBS sets how many tests run at once (all
# the processors this script may use, unless set).
set -uo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh || exit 1

jobs=${VORNA_TEST_JOBS:-$(nproc)}
# Only a guard against a test that hangs, many times what the slowest test
# needs on two busy processors: no verdict measures time.
hang_guard_seconds=900

# Configures, builds and tests one half; leaves "<title>: N tests passed" or
# "<title>: FAILED (...)" in $verdict and returns non-zero on failure.
verdict=
fail() { verdict="$1: FAILED ($2)"; echo "$verdict"; return 1; }
run_suite() {
  local title=$1 dir=$2; shift 2
  echo "== $title =="
  # The folder is configured here with the tests and benchmarks on, whatever
  # an earlier configuration (./play.sh builds without them) left in its
  # cache.
  if ! cmake -S . -B "$dir" -G Ninja -DVORNA_TESTS=ON -DVORNA_BENCHMARKS=ON "$@" >/dev/null; then
    fail "$title" configuring; return
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    fail "$title" building; return
  fi
  local log status
  log=$(mktemp)
  # A virtual X server lets the OpenGL tests open real windows too.
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure --no-tests=error -j "$jobs" --timeout "$hang_guard_seconds") 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  # ctest's summary: "N% tests passed, K tests failed out of T".
  local summary failed total
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")
  if [ -z "$summary" ]; then
    fail "$title" "no tests ran"; return
  fi
  if [ "$failed" -ne 0 ]; then
    fail "$title" "$failed of $total"; return
  fi
  if [ "$status" -ne 0 ]; then
    fail "$title" "ctest exit status $status"; return
  fi
  verdict="$title: $total tests passed"
  echo "$verdict"
}

export LIBGL_ALWAYS_SOFTWARE=1
# Sanitized programs keep the runtime's __tls_get_addr interceptor off (the
# programs' own defaults say so too): with it, the leak checker's tracer can
# fault at exit inside llvmpipe's dynamic TLS, depending on the core count.
for options in ASAN_OPTIONS LSAN_OPTIONS; do
  export "$options=${!options:+${!options}:}intercept_tls_get_addr=0"
done

verdicts=()
result=0
# The web page (tools/web/build.sh: its libraries are built once from
# Debian's sources and cached); the normal half tests it in headless
# Chromium against the desktop build.
echo "== web page =="
web_site=
if ./tools/install-deps.sh --web && VORNA_WEB_JOBS=$jobs ./tools/web/build.sh >/dev/null; then
  web_site=$PWD/build-web/site
  verdicts+=("web page: built")
else
  verdicts+=("web page: FAILED (building)")
  result=1
fi
run_suite "normal build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_WEB_SITE="$web_site" || result=1
verdicts+=("$verdict")
run_suite "sanitizer build" build-asan -DCMAKE_BUILD_TYPE=Debug -DVORNA_SANITIZE=ON || result=1
verdicts+=("$verdict")

echo "== verdict =="
printf '%s\n' "${verdicts[@]}"
exit "$result"
