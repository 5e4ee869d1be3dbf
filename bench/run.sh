#!/usr/bin/env bash
# Builds and runs the sparse LU benchmark (not part of the program's build or
# tests): installs the comparison packages when they are missing, configures
# the separate CMake project in bench/, builds it and writes bench/RESULTS.md.
#   bench/run.sh [--quick]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
need=()
for pkg in libsuperlu-dev libsuitesparse-dev libblas-dev cmake g++; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
out="$here/RESULTS.md"
[ "${1:-}" = "--quick" ] && out="$build/RESULTS-quick.md"
"$build/sparse_bench" "$out" "$@"
echo "table written to $out"
