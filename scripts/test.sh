#!/usr/bin/env bash
# Builds everything and runs every test, the phases timed:
#  1. the users' build (build/, as README.md and scripts/example.sh build
#     it: no index checks), the bundled example run with it and the
#     run-control tests built the same way;
#  2. the test build (build-asan/: index checks, ASan and UBSan);
#  3. under the sanitizers, side by side: each test program run whole as
#     one process, and the whole suite through ctest, one process per
#     test, the short fuzzing runs among it.
# The time of each phase closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
times=()
phase() {
  local name=$1 t=$SECONDS
  shift
  "$@"
  times+=("$(printf '%-40s %4d s' "$name" $((SECONDS - t)))")
}
# The users' build runs the bundled example, and the run-control tests,
# whose refused-allocation test AddressSanitizer cannot run (its allocator
# ends the program instead of failing the request).
users_build() {
  local log=build/example-sim.out
  mkdir -p build
  if ! bash scripts/example.sh >"$log" 2>&1 || ! grep -q "(The program has completed without error.)" "$log"; then
    tail -n 40 "$log"
    echo "The bundled example failed in the users' build (build/, log $log)"
    return 1
  fi
  cmake --build build -j "${QM_JOBS:-$(nproc)}" --target runctl_tests
  (cd build/tests/runctl && ./runctl_tests --gtest_brief=1)
}
start=$SECONDS
phase "users' build, example, runctl tests" users_build
phase "test build (sanitizers, index checks)" bash scripts/sanitize.sh build
phase "one-process runs and ctest, side by side" bash scripts/sanitize.sh tests
printf '%s\n' "${times[@]}"
printf '%-40s %4d s\n' "total" $((SECONDS - start))
