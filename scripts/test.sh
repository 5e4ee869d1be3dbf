#!/usr/bin/env bash
# Builds everything and runs every test: first the readers of outside input
# and short fuzzing runs under the sanitizers (scripts/sanitize.sh), then
# the whole suite, whose closing lines are the run's figures.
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
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
