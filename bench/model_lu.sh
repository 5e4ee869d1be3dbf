#!/usr/bin/env bash
# The LU of the model's own left-hand sides, and the whole simulations, in
# one run (not a test).  Writes the section "Model matrices and whole
# simulations" of bench/RESULTS.md (between its two marker lines).
#
#   bench/model_lu.sh [case ...]    default: bench-m c30 c50 bench-l bench-xl
#
# 1. Builds the program as modellers build it (scripts/example.sh's
#    RelWithDebInfo, no index checks) in BUILD and the benchmark project in
#    bench/ (RelWithDebInfo, the same compiler flags) in BENCH_BUILD;
#    installs Debian's libsuitesparse-dev when missing and unpacks Debian's
#    threaded OpenBLAS (libopenblas0-pthread) into BENCH_BUILD for UMFPACK,
#    without installing it (the machine's BLAS stays as it is).
# 2. Whole simulations (bench/simulation_run.sh) from each case's generated
#    Command file with the default store: Johansen on every case (with
#    "debug options = 101 ;", so that the run writes its left-hand side
#    "model.lh"), Gragg 2-4-6 on the cases in GRAGG.  Wall time and peak
#    memory from /usr/bin/time -v, the number of analyses from the output.
# 3. Each case's "model.lh" factorised by the program's MA48A + MA48B (as
#    the step solve calls them, with the store the Johansen run ended with),
#    by UMFPACK and by KLU, each in a process of its own, at 1 thread and at
#    THREADS threads (UMFPACK's threads are OpenBLAS's; KLU has none).
#
# Environment:
#   BUILD=dir        program build (default build-bench)
#   BENCH_BUILD=dir  benchmark build (default bench/build-bench)
#   THREADS=n        the machine's thread count (default nproc)
#   GRAGG="..."      cases with a Gragg 2-4-6 run too (default "bench-m bench-l"; "" none)
#   TIMEOUT=s        each whole run is stopped after this (default 7200)
#   XL_FREE_GB=g     bench-xl runs only with this much memory available (default 14)
#   RESULTS=file     where the section goes (default bench/RESULTS.md)
#   NOBUILD=1        use the builds as they are
#   SKIP_WHOLE=1     no whole runs: the LU table from the files left by earlier ones
#   KLU=0            no KLU factorisations (the longest part on c50 and bench-l)
#
# It takes about as long as the whole runs (bench-l's and bench-xl's
# Johansen and bench-l's Gragg run most of it), plus some minutes of
# factorisations per large case; see bench/RESULTS.md for the time it took.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$top/build-bench}"
bbuild="${BENCH_BUILD:-$top/bench/build-bench}"
threads="${THREADS:-$(nproc)}"
gragg="${GRAGG-bench-m bench-l}"  # (GRAGG="" runs none)
results="${RESULTS:-$top/bench/RESULTS.md}"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(bench-m c30 c50 bench-l bench-xl)
started=$(date +%s)

# The generated sizes between bench-m and bench-l.
declare -A params=([c30]="n1=30 n2=40 n7=2 n8=3 n9=1 n10=1 seed=3"
                   [c50]="n1=50 n2=55 n7=2 n8=3 n9=1 n10=1 seed=3")

if [ "${NOBUILD:-0}" != 1 ]; then
  need=()
  for p in libsuitesparse-dev libblas-dev; do dpkg -s "$p" >/dev/null 2>&1 || need+=("$p"); done
  if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=OFF -DQM_TESTS=OFF \
    -DQM_BENCH_STEP=ON >/dev/null
  cmake --build "$build" -j 8 --target qm4471 qm4471_auxiliary qm4471inst >/dev/null
  cmake -S "$top/bench" -B "$bbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$bbuild" -j 8 --target model_lu >/dev/null
fi
ob="$bbuild/openblas"
oblib="$ob/usr/lib/x86_64-linux-gnu/openblas-pthread"
if [ ! -f "$oblib/libblas.so.3" ]; then
  mkdir -p "$ob"
  (cd "$ob" && apt-get download libopenblas0-pthread >/dev/null 2>&1 && dpkg-deb -x libopenblas0-pthread_*.deb .)
fi
[ -f "$oblib/libblas.so.3" ] || { echo "could not unpack libopenblas0-pthread"; exit 1; }
exe="$bbuild/model_lu"
work="$build/bench-sim"
mkdir -p "$work"

# Data bases (the named bench cases and the generated sizes).
for c in "${cases[@]}"; do
  d="$work/$c"
  mkdir -p "$d"
  [ -f "$d/$c-sim.cmf" ] || "$build/tools/instance/qm4471inst" data "$d" "$c" ${params[$c]:-} >/dev/null
done

# Whole simulations with the default store.
whole="$work/whole.md"
if [ "${SKIP_WHOLE:-0}" != 1 ]; then
  : >"$whole"
  for c in "${cases[@]}"; do
    if [ "$c" = bench-xl ]; then
      free_gb=$(awk '/MemAvailable/ { printf "%d", $2 / 1048576 }' /proc/meminfo)
      if [ "$free_gb" -lt "${XL_FREE_GB:-14}" ]; then
        echo "| bench-xl | johansen | | | | | not run: $free_gb GB available |" >>"$whole"
        continue
      fi
    fi
    m=johansen
    case " $gragg " in *" $c "*) m="johansen gragg" ;; esac
    key="START_${c//-/_}"
    env NOBUILD=1 BUILD="$build" METHODS="$m" TIMEOUT="${TIMEOUT:-7200}" "$key=0" \
      bash "$top/bench/simulation_run.sh" "$c" | tail -n +3 >>"$whole"
  done
fi

# The store the Johansen run ended with (the LA the step solve passed).
store_of() {
  sed -n 's/.*ALLMNZ\. Trying (to be used) MMNZ=\([0-9]*\),.*/\1/p' "$1" | tail -n 1
}
first_store_of() {
  sed -n 's/.*ALLMNZ\. Trying MMNZ=\([0-9]*\),.*/\1/p' "$1" | head -n 1
}
# One line "key=value ..." of a factorisation, with the peak memory added.
measure() {
  local log="$1"; shift
  /usr/bin/time -v -o "$log.time" "$@" >"$log" 2>&1 || true
  local kb
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log.time")
  echo "$(grep '^package=' "$log" | tail -n 1) peak_mb=$(( ${kb:-0} / 1024 ))"
}
word() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }

lu="$work/lu.md"
: >"$lu"
for c in "${cases[@]}"; do
  r="$work/$c/johansen"
  lh="$r/model.lh"
  [ -f "$lh" ] || { echo "| $c | no model.lh (the Johansen run did not write it) |" >>"$lu"; continue; }
  la=$(store_of "$r/out.txt")
  [ -n "$la" ] || la=$(first_store_of "$r/out.txt")
  la=${la:-0}
  rows=$(od -An -t d4 -N 4 "$lh" | tr -d ' ')
  nz=$(od -An -t d4 -j 4 -N 4 "$lh" | tr -d ' ')
  lines=()
  for t in 1 "$threads"; do
    lines+=("$(QM_THREADS=$t measure "$r/lu-ours-$t" "$exe" "$lh" ours "$la") threads=$t")
    lines+=("$(LD_LIBRARY_PATH="$oblib" OPENBLAS_NUM_THREADS=$t measure "$r/lu-umfpack-$t" "$exe" "$lh" umfpack) threads=$t")
  done
  [ "${KLU:-1}" = 0 ] || lines+=("$(measure "$r/lu-klu" "$exe" "$lh" klu) threads=1")
  declare -A tot=()
  for l in "${lines[@]}"; do
    p=$(word package "$l"); t=$(word threads "$l" | tail -n 1)
    tot[$p-$t]=$(echo "$(word analyse "$l") + $(word factorise "$l")" | bc -l)
  done
  for l in "${lines[@]}"; do
    p=$(word package "$l"); t=$(word threads "$l" | tail -n 1)
    a=$(word analyse "$l"); f=$(word factorise "$l"); e=$(word entries "$l"); pk=$(word peak_mb "$l")
    ratio="-"
    if [ "$p" = ours ] && [ -n "${tot[umfpack-$t]:-}" ]; then
      ratio=$(echo "${tot[ours-$t]} / ${tot[umfpack-$t]}" | bc -l | xargs printf '%.2f')
    fi
    note=""
    [ "$p" = ours ] && note="store $(word la "$l"), checksum $(word checksum "$l")"
    [ -n "$(word note "$l")" ] && note="$(word note "$l")"
    printf '| %s | %s | %s | %s | %s | %.1f | %.1f | %.1f | %s | %s | %s | %s |\n' "$c" "$rows" "$nz" "$p" "$t" \
      "${a:--1}" "${f:--1}" "${tot[$p-$t]:--1}" "${e:--}" "$pk" "$ratio" "$note" >>"$lu"
  done
  unset tot
done

elapsed=$(( $(date +%s) - started ))
blas=$(readlink -f /usr/lib/x86_64-linux-gnu/libblas.so.3 || echo unknown)
section="$work/section.md"
{
  echo "<!-- model_lu.sh begin -->"
  echo "## Model matrices and whole simulations (\`bench/model_lu.sh\`)"
  echo
  echo "Machine: $(nproc) processors, $(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo),"
  echo "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1); date $(date -u '+%Y-%m-%d %H:%M UTC');"
  echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg). The program built as modellers build"
  echo "it (RelWithDebInfo, -O2, without index checks); its BLAS (for what the factorisation still"
  echo "asks of one) the machine's libblas.so.3: $blas."
  echo "UMFPACK with Debian's libopenblas0-pthread (loaded for its process only)."
  echo "This run of the script took $(( elapsed / 60 )) minutes."
  echo
  echo "The factorisations of each case's left-hand side (the \"model.lh\" of its Johansen run), one"
  echo "process each: wall seconds of the analysis and of the factorisation, the entries of the factors"
  echo "(for the program: L, U and the full blocks counted whole, and the off-diagonal blocks; for"
  echo "UMFPACK L + U - n; for KLU L + U - n and its off-diagonal blocks), the peak resident memory of"
  echo "the process, and the ratio of the program's total to UMFPACK's at the same number of threads."
  echo "Program: MA48A + MA48B JOB 1 with the controls of MA48I, pivot threshold 0.1, the store the run"
  echo "ended with. UMFPACK: umfpack_dl_symbolic + umfpack_dl_numeric, defaults, pivot tolerance 0.1."
  echo "KLU: klu_l_analyze (AMD) + klu_l_factor, tolerance 0.1."
  echo
  echo "| case | rows | LHS entries | package | threads | analyse s | factorise s | total s | factor entries | peak MB | program / UMFPACK | note |"
  echo "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---|"
  cat "$lu"
  echo
  echo "Whole simulations from each case's generated Command file (\`bench/simulation_run.sh\`, default"
  echo "store, Johansen with \"debug options = 101 ;\"); threads: all (QM_THREADS unset)."
  echo
  echo "| case | method | rows | LHS entries | wall s | peak MB | formulas | equations | MA48A | MA48B | LU | solve | simulation | backsolve | update | extrapolation | rest | total CPU | analyses | status |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  [ -f "$whole" ] && cat "$whole"
  echo "<!-- model_lu.sh end -->"
} >"$section"
if [ -f "$results" ] && grep -q '^<!-- model_lu.sh begin -->' "$results"; then
  awk -v f="$section" '
    /^<!-- model_lu.sh begin -->/ { while ((getline l < f) > 0) print l; skip = 1; next }
    /^<!-- model_lu.sh end -->/ { skip = 0; next }
    !skip { print }' "$results" >"$results.new" && mv "$results.new" "$results"
else
  { echo; cat "$section"; } >>"$results"
fi
echo "section written to $results ($(( elapsed / 60 )) minutes)"
