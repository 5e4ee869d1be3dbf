#!/usr/bin/env bash
# Builds the readers of outside input with AddressSanitizer and
# UndefinedBehaviorSanitizer (QM_SANITIZE=ON, build directory build-asan)
# and runs their test programs and the short fuzzing runs under them: any
# sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
dir=build-asan
# Ninja builds the subsystem libraries side by side; a build folder made
# earlier keeps the generator it was made with.
gen=(); [ -f "$dir/CMakeCache.txt" ] || gen=(-G Ninja)
cmake "${gen[@]}" -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=ON -DQM_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target runctl_tests files_tests cmdfile_tests fuzz_inputs
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=0
for t in runctl files cmdfile; do
  (cd "$dir/tests/$t" && "./${t}_tests" --gtest_brief=1)
done
ctest --test-dir "$dir" --output-on-failure -R '^Fuzz\.' -j 3 --timeout 600
