#!/usr/bin/env bash
# Builds the program and runs the bundled example: with the Command file
# named on the command line, or, with the argument "sti", through the
# options menu replayed from the Stored-input file example.sti.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Ninja builds the subsystem libraries side by side; a build folder made
# earlier keeps the generator it was made with.
gen=(); [ -f "build/CMakeCache.txt" ] || gen=(-G Ninja)
cmake "${gen[@]}" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/src/driver/qm4471 ]; then
  cd examples
  if [ "${1:-}" = "sti" ]; then
    ../build/src/driver/qm4471 -sti example.sti
  else
    ../build/src/driver/qm4471 -cmf example.cmf
  fi
else
  echo "The program qm4471 is not built yet: the shared building blocks and their tests are."
  ctest --test-dir build -N | tail -n 1
fi
