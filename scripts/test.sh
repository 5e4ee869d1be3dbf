#!/usr/bin/env bash
# Builds everything and runs every test: first the readers of outside input
# and short fuzzing runs under the sanitizers (scripts/sanitize.sh), then
# each test program run whole as one process, then the whole suite, whose
# closing lines are the run's figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/sanitize.sh
jobs=$(nproc)
# Ninja builds the subsystem libraries side by side; a build folder made
# earlier keeps the generator it was made with.
gen=(); [ -f "build/CMakeCache.txt" ] || gen=(-G Ninja)
cmake "${gen[@]}" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=ON >/dev/null
cmake --build build -j "$jobs"
# ctest gives every test a process of its own, which hides shared tables,
# open units or allocated areas that one test leaves to the next: each
# test program also runs whole, in its own folder as ctest runs it (some
# seconds in all).
bad=()
for exe in build/tests/*/*_tests; do
  [ -x "$exe" ] || continue
  log="$exe.one_process.log"
  if ! (cd "$(dirname "$exe")" && "./$(basename "$exe")" --gtest_brief=1) >"$log" 2>&1; then
    tail -n 30 "$log"
    bad+=("$exe")
  fi
done
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
if [ "${#bad[@]}" -gt 0 ]; then
  echo "Failed when run as one process: ${bad[*]}"
  exit 1
fi
