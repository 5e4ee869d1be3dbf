#!/usr/bin/env bash
# The long fuzzing campaign (tests/fuzz/README.md): every harness for
# MINUTES minutes under the sanitizers, one process per harness, each with
# the random stream SEED (default 1).  Finds are kept in fuzz-finds/, with
# the figures of each harness (HARNESS-SEED.txt).  Harnesses named after
# the seed run alone (fuzz_inputs --list names them all).
#   scripts/fuzz.sh MINUTES [SEED [HARNESS...]]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/fuzz.sh MINUTES [SEED [HARNESS...]]}
seed=${2:-1}
shift $(($# < 2 ? $# : 2))
dir=$(pwd)/build-asan
# Ninja builds the subsystem libraries side by side; a build folder made
# earlier keeps the generator it was made with.
gen=(); [ -f "$dir/CMakeCache.txt" ] || gen=(-G Ninja)
cmake "${gen[@]}" -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=ON -DQM_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "${QM_JOBS:-$(nproc)}" --target fuzz_inputs
out=$(pwd)/fuzz-finds
mkdir -p "$out"
cd "$out"  # the harnesses' scratch directories are made here
seconds=$((minutes * 60))
status=0
pids=()
harnesses=("$@")
[ "${#harnesses[@]}" -gt 0 ] || mapfile -t harnesses < <("$dir/tests/fuzz/fuzz_inputs" --list)
for h in "${harnesses[@]}"; do
  "$dir/tests/fuzz/fuzz_inputs" "$h" --inputs 1000000000000 --seconds "$seconds" --seed "$seed" \
    --out "$out" > "$out/$h-$seed.txt" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
for h in "${harnesses[@]}"; do cat "$out/$h-$seed.txt"; done
exit $status
