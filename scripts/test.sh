#!/usr/bin/env bash
# Builds everything and runs every test, the phases timed:
#  1. the users' build (build/, as README.md and scripts/example.sh build
#     it: no index checks) and the bundled example run with it;
#  2. the test build (build-asan/: index checks, ASan and UBSan) and each
#     test program run whole as one process under the sanitizers;
#  3. the whole suite under the sanitizers through ctest, the short
#     fuzzing runs among it, whose closing lines are the run's figures.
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
example() {
  local log=build/example-sim.out
  mkdir -p build
  if ! bash scripts/example.sh >"$log" 2>&1 || ! grep -q "(The program has completed without error.)" "$log"; then
    tail -n 40 "$log"
    echo "The bundled example failed in the users' build (build/, log $log)"
    return 1
  fi
}
start=$SECONDS
phase "users' build and the bundled example" example
phase "test build (sanitizers, index checks)" bash scripts/sanitize.sh build
phase "each test program as one process" bash scripts/sanitize.sh one-process
phase "ctest (every test, fuzzing runs)" bash scripts/sanitize.sh ctest
printf '%s\n' "${times[@]}"
printf '%-40s %4d s\n' "total" $((SECONDS - start))
