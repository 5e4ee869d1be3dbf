#!/usr/bin/env bash
# Builds what the bundled example needs (the program, its Auxiliary files
# and the example's data base; not the test programs) the way users build
# the program: in build/, RelWithDebInfo without the array-index checks
# (QM_CHECKED=OFF), so that large runs go at full speed.  The tests have
# build folders of their own (scripts/test.sh), so neither script changes
# the other's configuration.  Then runs the example from examples/: by
# default the simulation example-sim.cmf; with the argument "check", the
# run without a simulation example.cmf; with "extra", that run with every
# kind of extra statement (example-extra.cmf); with "sti", example.cmf
# through the options menu replayed from the Stored-input file example.sti.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Ninja builds the subsystem libraries side by side; a build folder made
# earlier keeps the generator it was made with.
gen=(); [ -f "build/CMakeCache.txt" ] || gen=(-G Ninja)
cmake "${gen[@]}" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=OFF -DQM_SANITIZE=OFF >/dev/null
cmake --build build -j "${QM_JOBS:-$(nproc)}" --target qm4471 qm4471_auxiliary qm4471_example_data
cd examples
case "${1:-}" in
  check) exec ../build/src/driver/qm4471 -cmf example.cmf ;;
  extra) exec ../build/src/driver/qm4471 -cmf example-extra.cmf ;;
  sti) exec ../build/src/driver/qm4471 -sti example.sti ;;
  *) exec ../build/src/driver/qm4471 -cmf example-sim.cmf ;;
esac
