#!/usr/bin/env bash
# Runs a copy of test.sh with stand-ins for cmake, ctest and xvfb-run that
# log how they were called and answer as a passing, failing or empty suite
# would. Checks that both halves always run, each configured with the tests
# on, that an empty suite fails, and the one-line verdicts and exit status.
# Usage: test_script_test.sh PATH/TO/test.sh
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/tools/web" "$work/bin"
cp "$script" "$work/tree/test.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/tools/install-deps.sh"
# The web page's build: fails when $WEB_FAILS is set.
printf '#!/bin/sh\n[ -z "${WEB_FAILS:-}" ]\n' > "$work/tree/tools/web/build.sh"

# cmake: logs its arguments and makes the build folder; a build of the
# folder named in $BUILD_FAILS fails.
cat > "$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >> "$STUB_LOG"
if [ "$1" = -S ]; then mkdir -p "$4"; fi
if [ "$1" = --build ] && [ "$(basename "$2")" = "${BUILD_FAILS:-}" ]; then exit 1; fi
exit 0
STUB
# xvfb-run -a -s SCREEN COMMAND...: runs the command.
cat > "$work/bin/xvfb-run" <<'STUB'
#!/usr/bin/env bash
shift 3
exec "$@"
STUB
# ctest: answers as $SUITE_<folder> says: pass, fail or none.
cat > "$work/bin/ctest" <<'STUB'
#!/usr/bin/env bash
folder=$(basename "$PWD")
echo "ctest in $folder: $*" >> "$STUB_LOG"
var="SUITE_${folder//-/_}"
case "${!var:-pass}" in
  pass) echo "100% tests passed, 0 tests failed out of 7"; exit 0 ;;
  fail) echo "71% tests passed, 2 tests failed out of 7"; exit 8 ;;
  none) echo "No tests were found!!!"
        for a in "$@"; do [ "$a" = --no-tests=error ] && exit 8; done
        exit 0 ;;
esac
STUB
chmod +x "$work/bin/"* "$work/tree/tools/install-deps.sh" "$work/tree/tools/web/build.sh"

failures=0
check() {  # check DESCRIPTION COMMAND...
  if ! "${@:2}"; then
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

# run_case NAME EXPECTED_STATUS VAR=VALUE...: runs the copy, keeps its output.
run_case() {
  local name=$1 expected=$2; shift 2
  export STUB_LOG="$work/$name.log"
  : > "$STUB_LOG"
  local status=0
  env PATH="$work/bin:$PATH" "$@" bash "$work/tree/test.sh" > "$work/$name.out" 2>&1 || status=$?
  if [ "$expected" = 0 ]; then
    check "$name: exit status 0 (got $status)" test "$status" -eq 0
  else
    check "$name: a failing exit status" test "$status" -ne 0
  fi
}
has_line() { grep -qxF -- "$2" "$1"; }
has_text() { grep -qF -- "$2" "$1"; }

run_case all_pass 0
check "all_pass: normal verdict" has_line "$work/all_pass.out" "normal build: 7 tests passed"
check "all_pass: sanitizer verdict" has_line "$work/all_pass.out" "sanitizer build: 7 tests passed"
for dir in build build-asan; do
  check "$dir is configured with the tests on" \
    grep -qE -- "^cmake -S \. -B $dir .*-DVORNA_TESTS=ON" "$work/all_pass.log"
  check "ctest in $dir fails when it finds no tests" \
    grep -qE -- "^ctest in $dir: .*--no-tests=error" "$work/all_pass.log"
done

check "all_pass: web verdict" has_line "$work/all_pass.out" "web page: built"
check "the normal half tests the page" grep -qE -- "^cmake -S \. -B build .*-DVORNA_WEB_SITE=/.*/build-web/site" \
  "$work/all_pass.log"

run_case web_breaks 1 WEB_FAILS=1
check "web_breaks: web verdict" has_line "$work/web_breaks.out" "web page: FAILED (building)"
check "web_breaks: the normal half still runs" has_line "$work/web_breaks.out" "normal build: 7 tests passed"
check "web_breaks: the sanitizer half still runs" has_line "$work/web_breaks.out" "sanitizer build: 7 tests passed"

run_case normal_fails 1 SUITE_build=fail
check "normal_fails: normal verdict" has_line "$work/normal_fails.out" "normal build: FAILED (2 of 7)"
check "normal_fails: the sanitizer half still runs" has_line "$work/normal_fails.out" "sanitizer build: 7 tests passed"

run_case sanitizer_fails 1 SUITE_build_asan=fail
check "sanitizer_fails: normal verdict" has_line "$work/sanitizer_fails.out" "normal build: 7 tests passed"
check "sanitizer_fails: sanitizer verdict" has_line "$work/sanitizer_fails.out" "sanitizer build: FAILED (2 of 7)"

run_case no_tests 1 SUITE_build=none
check "no_tests: an empty suite fails" has_text "$work/no_tests.out" "normal build: FAILED"
check "no_tests: the sanitizer half still runs" has_line "$work/no_tests.out" "sanitizer build: 7 tests passed"

run_case build_breaks 1 BUILD_FAILS=build
check "build_breaks: normal verdict" has_line "$work/build_breaks.out" "normal build: FAILED (building)"
check "build_breaks: no tests run in the broken folder" bash -c "! grep -q '^ctest in build:' '$work/build_breaks.log'"
check "build_breaks: the sanitizer half still runs" has_line "$work/build_breaks.out" "sanitizer build: 7 tests passed"

if [ "$failures" -ne 0 ]; then
  for f in "$work"/*.out; do echo "--- $(basename "$f")"; cat "$f"; done
  exit 1
fi
echo "test.sh: all cases behave"
