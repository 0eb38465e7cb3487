#!/usr/bin/env bash
# Runs scripts/test-whole over a planted build of stand-in test binaries and checks what it
# hands them, what it says of the ones that fail, its logs and its status. Then runs stages
# (scripts/budget's runStages, as .ci/run and scripts/test do) under a deadline a few seconds
# away, one of them scripts/test-whole over a stand-in that never ends: the run must end, name
# where the time ran out and what was not run, at each level, and exit 124.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
whole="$root/scripts/test-whole"
# shellcheck source=scripts/budget
source "$root/scripts/budget"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
build="$tmp/build"
mkdir -p "$build/bin"
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# Each stand-in writes its arguments and the planted environment, then ends its way.
plant() {
  printf '#!/usr/bin/env bash\necho "args: $*; mark: $QUILLOR_TEST_MARK"\n%s\n' "$2" >"$build/bin/$1"
  chmod +x "$build/bin/$1"
}
plant passes 'exit 0'
plant fails 'echo "[  FAILED  ] Suite.Broken (3 ms)"; echo "[  FAILED  ] 1 test, listed below:"; echo "[  FAILED  ] Suite.Broken"; exit 1'
plant crashes 'kill -SEGV $$'
echo "QUILLOR_TEST_MARK=planted" >"$build/test-environment"

printf '%s\n' "$build/bin/passes" "$build/bin/fails" "$build/bin/crashes" >"$build/test-binaries"
QUILLOR_BUILD_DIR="$build" QUILLOR_JOBS=2 "$whole" --gtest_repeat=2 --gtest_shuffle >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "two of three failing: exit $rc, expected 1"
[ "$(cat "$build/test-whole/passes.log")" = "args: --gtest_filter=-*FreshProcessTest.* --gtest_repeat=2 --gtest_shuffle; mark: planted" ] ||
  fail "the arguments and environment: $(cat "$build/test-whole/passes.log")"
for line in \
  "test-whole: fails exited with status 1 (log: $build/test-whole/fails.log)" \
  "[  FAILED  ] Suite.Broken" \
  "test-whole: crashes was killed by SIGSEGV (log: $build/test-whole/crashes.log)" \
  "test-whole: 2 of 3 test binaries failed run whole"; do
  grep -qxF -- "$line" "$tmp/err" || fail "no line '$line' in: $(cat "$tmp/err")"
done
grep -q "passes" "$tmp/err" && fail "a binary that passed is named: $(cat "$tmp/err")"

printf '%s\n' "$build/bin/passes" >"$build/test-binaries"
QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "all passing: exit $rc, expected 0"
[ "$(cat "$tmp/out")" = "test-whole: all 1 test binaries passed, each run whole" ] || fail "all passing said: $(cat "$tmp/out")"

printf '%s\n' "$build/bin/passes" "$build/bin/fails" >"$build/test-binaries"
QUILLOR_WHOLE_SKIP="other fails" QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "the failing one left out: exit $rc, expected 0"
grep -qxF "test-whole: fails is not run whole (QUILLOR_WHOLE_SKIP)" "$tmp/err" || fail "the left-out one is not said: $(cat "$tmp/err")"
[ -e "$build/test-whole/fails.log" ] && fail "the left-out one ran"

printf '%s\n' "$build/bin/passes" "$build/bin/fails" "$build/bin/crashes" >"$build/test-binaries"
(cd "$tmp" && touch A-file && QUILLOR_WHOLE_ONLY="passes:A* fails:-B* crashes:C*:D*-E*" \
  QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err")
rc=$?
[ $rc -eq 1 ] || fail "the named ones, two failing: exit $rc, expected 1"
[ "$(cat "$build/test-whole/passes.log")" = "args: --gtest_filter=A*-*FreshProcessTest.*; mark: planted" ] ||
  fail "a positive filter: $(cat "$build/test-whole/passes.log")"
grep -qxF "args: --gtest_filter=-B*:*FreshProcessTest.*; mark: planted" "$build/test-whole/fails.log" ||
  fail "a negative filter: $(cat "$build/test-whole/fails.log")"
grep -qxF "args: --gtest_filter=C*:D*-E*:*FreshProcessTest.*; mark: planted" "$build/test-whole/crashes.log" ||
  fail "a filter of both: $(cat "$build/test-whole/crashes.log")"
QUILLOR_WHOLE_ONLY="passes" QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "only the passing one: exit $rc, expected 0"
[ -e "$build/test-whole/fails.log" ] && fail "one not named ran"
QUILLOR_WHOLE_ONLY="passes other" QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] && grep -qxF "test-whole: other is no test binary of $build" "$tmp/err" ||
  fail "a name of no binary: exit $rc, said $(cat "$tmp/err")"

# A sanitizer's report is shown from its first line, whatever follows it.
plant reports 'echo "[ RUN      ] Suite.Writes"; echo "==77==ERROR: AddressSanitizer: heap-use-after-free"; echo "    #0 0x1 in Suite_Writes_Test::TestBody() a_test.cpp:12"; for i in $(seq 40); do echo "more $i"; done; exit 1'
printf '%s\n' "$build/bin/reports" >"$build/test-binaries"
QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "a sanitizer's report: exit $rc, expected 1"
grep -qxF -- "--- the sanitizer's report (line 3 of its log):" "$tmp/err" &&
  grep -qxF "    #0 0x1 in Suite_Writes_Test::TestBody() a_test.cpp:12" "$tmp/err" ||
  fail "the report is not shown: $(cat "$tmp/err")"

printf '%s\n' "$build/bin/missing" >"$build/test-binaries"
QUILLOR_BUILD_DIR="$build" "$whole" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] && grep -qF "test-whole: $build/bin/missing is missing; build first" "$tmp/err" ||
  fail "a missing binary: exit $rc, said $(cat "$tmp/err")"

# A binary that hangs, the bigger file: run whole one at a time, it goes first.
plant hangs 'sleep 600'
plant later 'exit 0'
printf '%s\n' "$build/bin/hangs" "$build/bin/later" >"$build/test-binaries"
stage="\"$whole\""
expectLine() {  # case, line
  grep -qxF -- "$2" "$tmp/err" || fail "$1: no line '$2' in: $(cat "$tmp/err")"
}

# Nothing stops a run without a deadline but a stage that fails, with its status.
(
  unset QUILLOR_DEADLINE
  runStages ci "touch $tmp/first" "exit 3" "touch $tmp/third" 2>"$tmp/err"
)
rc=$?
[ $rc -eq 3 ] || fail "a failing stage: exit $rc, expected 3"
[ -e "$tmp/first" ] || fail "a failing stage: the stage before it did not run"
[ -e "$tmp/third" ] && fail "a failing stage: the stage after it ran"
[ -s "$tmp/err" ] && fail "a failing stage: said $(cat "$tmp/err")"

# A deadline that has passed runs nothing.
(
  export QUILLOR_DEADLINE=$(($(date +%s) - 1))
  runStages ci "touch $tmp/never" "touch $tmp/nor" 2>"$tmp/err"
)
rc=$?
[ $rc -eq 124 ] || fail "a passed deadline: exit $rc, expected 124"
[ -e "$tmp/never" ] || [ -e "$tmp/nor" ] && fail "a passed deadline: a stage ran"
expectLine "a passed deadline" "ci: the run's time ran out at: touch $tmp/never"
expectLine "a passed deadline" "ci: not run: touch $tmp/nor"

# A hung binary in a stage of several: each level names what it left.
(
  export QUILLOR_DEADLINE=$(($(date +%s) + 12)) QUILLOR_BUILD_DIR="$build" QUILLOR_JOBS=1
  runStages ci "touch $tmp/before" "$stage" "touch $tmp/after" 2>"$tmp/err"
)
rc=$?
[ $rc -eq 124 ] || fail "a hung binary: exit $rc, expected 124"
[ -e "$tmp/before" ] || fail "a hung binary: the stage before it did not run"
[ -e "$tmp/after" ] && fail "a hung binary: the stage after it ran"
[ -e "$build/test-whole/later.log" ] && fail "a hung binary: the binary after it ran"
grep -qF "test-whole: hangs was ended when the run's time ran out, after " "$tmp/err" ||
  fail "a hung binary: it is not named: $(cat "$tmp/err")"
expectLine "a hung binary" "test-whole: later was not run: the run's time ran out"
expectLine "a hung binary" "test-whole: 2 of 2 test binaries not run to their end: the run's time ran out"
expectLine "a hung binary" "ci: the run's time ran out at: $stage"
expectLine "a hung binary" "ci: not run: touch $tmp/after"

[ $failures -eq 0 ] && echo "scripts/test-whole: all cases pass"
exit $((failures > 0))
