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
# The same MA48 and KLU runs with Debian's single-threaded OpenBLAS in place
# of the reference BLAS (the package is unpacked into the build folder and
# loaded through the library path for this run only; the machine's BLAS
# is left as it is).  Its ratios are appended to the table.
ob="$build/openblas"
if [ ! -f "$ob/usr/lib/x86_64-linux-gnu/openblas-serial/libblas.so.3" ]; then
  mkdir -p "$ob"
  (cd "$ob" && apt-get download libopenblas0-serial >/dev/null 2>&1 && dpkg-deb -x libopenblas0-serial_*.deb .) || true
fi
if [ -f "$ob/usr/lib/x86_64-linux-gnu/openblas-serial/libblas.so.3" ]; then
  BENCH_PACKAGES=MA48,KLU LD_LIBRARY_PATH="$ob/usr/lib/x86_64-linux-gnu/openblas-serial" \
    "$build/sparse_bench" "$build/RESULTS-openblas.md" "$@" >/dev/null
  {
    echo
    echo "## With OpenBLAS (libopenblas0-serial), MA48 and KLU only"
    echo
    sed -n '/^Machine:/p' "$build/RESULTS-openblas.md"
    echo
    sed -n '/^## MA48 against KLU/,$p' "$build/RESULTS-openblas.md" | tail -n +2
  } >> "$out"
  echo "OpenBLAS ratios appended to $out"
fi
