#!/usr/bin/env bash
# The test build: everything, with the array-index checks (QM_CHECKED=ON),
# AddressSanitizer and UndefinedBehaviorSanitizer (QM_SANITIZE=ON), in
# build-asan/, and the tests in it.  Any sanitizer report fails: the
# sanitizers end the process with status 86, which no test expects (the
# program's own ends are 0 and 1), also in the program runs of the driver
# tests, which inherit these settings.
#   scripts/sanitize.sh [build|one-process|ctest|tests]...   (default: build tests)
# one-process: each test program run whole as one process, the programs
# side by side; ctest: the whole suite, one process per test (the short
# fuzzing runs Fuzz.* among it); tests: both at once (the one-process runs
# wait mostly on the driver tests, whose run is the longest), each timed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${QM_JOBS:-$(nproc)}  # QM_JOBS: fewer on a shared machine
dir=build-asan
steps=("$@")
[ "${#steps[@]}" -gt 0 ] || steps=(build tests)
# Leaks are reported too: what a run still holds when it ends through
# exit() (KQSTOP) is in the module tables, reachable, so a report is memory
# that nothing can free any more.
export ASAN_OPTIONS=exitcode=86:detect_leaks=1
export UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1

build() {
  # Ninja builds the subsystem libraries side by side; a build folder made
  # earlier keeps the generator it was made with.
  local gen=()
  [ -f "$dir/CMakeCache.txt" ] || gen=(-G Ninja)
  cmake "${gen[@]}" -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=ON -DQM_SANITIZE=ON >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# ctest gives every test a process of its own, which hides shared tables,
# open units or allocated areas that one test leaves to the next: each test
# program also runs whole, in its own folder as ctest runs it.  The driver
# tests' program, whose whole runs take most of the time, runs as
# $driver_shards processes side by side, each one process over its share of
# the tests (GoogleTest's shards: every n-th test), so that it does not
# bound the phase alone; every test there still follows others in one
# process.
driver_shards=${QM_DRIVER_SHARDS:-8}
one_process() {
  local runs=() t=$SECONDS st=0 k
  for exe in "$dir"/tests/*/*_tests; do
    [ -x "$exe" ] || continue
    if [ "$(basename "$exe")" = driver_tests ]; then
      for ((k = 0; k < driver_shards; k++)); do runs+=("$exe $k $driver_shards"); done
    else
      runs+=("$exe 0 1")
    fi
  done
  printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 sh -c \
    'cd "$(dirname "$1")" && log="$(basename "$1").one_process.$2.log" &&
     GTEST_SHARD_INDEX=$2 GTEST_TOTAL_SHARDS=$3 "./$(basename "$1")" --gtest_brief=1 > "$log" 2>&1 \
     || { tail -n 30 "$log"; echo "Failed when run as one process: $1 (shard $2 of $3)"; exit 1; }' \
    sh || st=1
  echo "(Each test program as one process: $((SECONDS - t)) s.)"
  return "$st"
}

run_ctest() {
  local t=$SECONDS st=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 || st=1
  echo "(ctest: $((SECONDS - t)) s.)"
  return "$st"
}

for step in "${steps[@]}"; do
  case "$step" in
    build) build ;;
    one-process) one_process ;;
    ctest) run_ctest ;;
    tests)
      one_process > "$dir/one_process.out" 2>&1 &
      pid=$!
      status=0
      run_ctest || status=1
      wait "$pid" || status=1
      cat "$dir/one_process.out"
      [ "$status" -eq 0 ]
      ;;
    *)
      echo "sanitize.sh: unknown step $step" >&2
      exit 2
      ;;
  esac
done
