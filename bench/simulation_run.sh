#!/usr/bin/env bash
# Times whole simulations on the generated bench data bases (not a test):
# builds the program as modellers build it (scripts/example.sh's
# RelWithDebInfo, no index checks), writes each case's data
# base with the instance generator, and runs its simulation Command file
# with Johansen's method and with Gragg 2-4-6, the CPU report on
# ("CPU = yes ;").  Prints one table row per run: wall time and peak
# resident memory (/usr/bin/time -v), and the program's own CPU lines summed
# over the run by phase.  The Johansen run also writes the debug LHS file
# "model.lh" of its step (debug option 101) for bench/step_solve.
#
#   bench/simulation_run.sh [case ...]       default: bench-m bench-l bench-xl
#
# Environment:
#   BUILD=dir          build directory (default build-bench)
#   METHODS="..."      methods to run (default "johansen gragg"); a method
#                      written "gragg+kz2" adds "KZ2 = yes ;" (zero
#                      coefficients kept in steps 2, 3, ..., so that the
#                      LHS keeps its pattern and the pivots can be reused)
#   TIMEOUT=seconds    each run is stopped after this (default 1800)
#   START_<case>=S     "start with MMNZ = S ;" and "start with MMNZ1 = S ;"
#                      (case with "-" as "_", e.g. START_bench_m); default from
#                      the table below, sized from the "minimum size of MMNZ
#                      and MMNZ1" the program reports, so that no run
#                      redoes its equations for a larger store; 0: the
#                      program's default store
#   NOBUILD=1          use the build as it is
#   TABLE_ONLY=1       run nothing: tabulate the runs left in the build
#                      directory (bench-sim/<case>/<method>/)
#
# Phases (seconds of CPU, the program's own lines summed over the steps):
#   formulas  "[CPU for reads, formulas etc ...]" (the preliminary pass too)
#   equations "[CPU for equations ...]"
#   MA48A / MA48B  "[CPU time for MA48A/MA48B ...]" (analysis; factorisation,
#             fresh or with reused pivots)
#   LU        "[CPU time for LU decomposition ...]" (checks, scaling, MA48A,
#             MA48B, pivot work file)
#   solve     "[CPU time for MA48C/MA28I ...]" + "[... solution accuracy check ...]"
#   simulation "[CPU for simulation ...]" (the whole step solve: LU and solves)
#   backsolve, update, extrapolation: their lines
#   rest      "[Total CPU ...]" minus formulas, equations, simulation,
#             backsolve, update and extrapolation (the set-up, the closure,
#             the writes of the Solution file and the updated data)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$top/build-bench}"
methods="${METHODS:-johansen gragg}"
limit="${TIMEOUT:-1800}"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(bench-m bench-l bench-xl)

# Store sizes that hold each case's factors (bench-m: the program reports a
# minimum of 4 025 329 at step 1 and up to 4 396 384 at later steps of
# Gragg 2-4-6; bench-l: 223 029 622 at step 1 of Johansen; bench-xl:
# 854 640 427 at step 1 of Johansen, 2026-12-28).
declare -A start=([bench-m]=4600000 [bench-l]=245000000 [bench-xl]=940000000)

if [ "${NOBUILD:-0}" != 1 ] && [ "${TABLE_ONLY:-0}" != 1 ]; then
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_CHECKED=OFF \
    -DQM_BENCH_STEP=ON "${launcher[@]}" >/dev/null
  cmake --build "$build" -j 4 --target qm4471 qm4471_auxiliary qm4471inst step_solve_bench >/dev/null
fi
exe="$build/src/driver/qm4471"
inst="$build/tools/instance/qm4471inst"
for f in "$exe" "$inst"; do
  [ -x "$f" ] || { echo "not built: $f"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time) for the peak memory"; exit 1; }

# The sum of the seconds of the CPU lines matching the pattern.
sum() { { grep -F "$1" "$2" || true; } | sed -n 's/.* is *\([-0-9.E+]*\) seconds.*/\1/p' |
        awk '{ s += $1 } END { printf "%.2f", s + 0 }'; }

work="$build/bench-sim"
mkdir -p "$work"
echo "| case | method | rows | LHS entries | wall s | peak MB | formulas | equations | MA48A | MA48B | LU | solve | simulation | backsolve | update | extrapolation | rest | total CPU | analyses | status |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
for c in "${cases[@]}"; do
  d="$work/$c"
  mkdir -p "$d"
  [ -f "$d/$c-sim.cmf" ] || [ "${TABLE_ONLY:-0}" = 1 ] || "$inst" data "$d" "$c" >/dev/null
  key="START_${c//-/_}"
  s="${!key:-${start[$c]:-0}}"
  for m in $methods; do
    r="$d/$m"
    rc=0
    if [ "${TABLE_ONLY:-0}" = 1 ]; then
      [ -f "$r/out.txt" ] || continue
      rc=$(sed -n 's/.*Command exited with non-zero status //p' "$r/time.txt" 2>/dev/null)
      rc=${rc:-0}
    else
      rm -rf "$r"
      mkdir -p "$r"
      {
        sed -e "s|^file SETDEFS = |file SETDEFS = ../|" -e "s|^file BASEDATA = |file BASEDATA = ../|" \
            -e '/^method = /d' -e '/^steps = /d' "$d/$c-sim.cmf"
        if [ "$m" = johansen ]; then
          echo "method = johansen ;"
          echo "debug options = 101 ;"
        else
          echo "method = ${m%+kz2} ;"
          echo "steps = 2 4 6 ;"
        fi
        [ "${m%+kz2}" = "$m" ] || echo "KZ2 = yes ;"
        echo "CPU = yes ;"
        if [ "$s" -gt 0 ]; then
          echo "start with MMNZ = $s ;"
          echo "start with MMNZ1 = $s ;"
        fi
      } >"$r/run.cmf"
      (cd "$r" && /usr/bin/time -v -o time.txt timeout "$limit" "$exe" -cmf run.cmf >out.txt 2>&1) || rc=$?
    fi
    wall=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$r/time.txt" |
           awk -F: '{ t = 0; for (i = 1; i <= NF; ++i) t = 60 * t + $i; printf "%.1f", t }')
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$r/time.txt")
    o="$r/out.txt"
    rows=$(sed -n 's/.*(Total number of endogenous variables is \([0-9]*\)\.).*/\1/p' "$o" | head -n 1)
    nz=$({ grep -A1 'Total number of nonzero entries' "$o" || true; } | sed -n 's/.*matrix is \([0-9]*\).*/\1/p' | tail -n 1)
    f=$(sum "[CPU for reads, formulas etc" "$o"); e=$(sum "[CPU for equations is" "$o")
    a=$(sum "CPU time for MA48A is" "$o"); b=$(sum "CPU time for MA48B is" "$o")
    lu=$(sum "CPU time for LU decomposition" "$o")
    sv=$(echo "$(sum "CPU time for MA48C/MA28I" "$o") + $(sum "CPU time for solution accuracy check" "$o")" | bc -l)
    sim=$(sum "[CPU for simulation is" "$o"); bs=$(sum "[CPU for backsolve is" "$o")
    up=$(sum "[CPU for update is" "$o"); ex=$(sum "[CPU for extrapolation is" "$o")
    tot=$(sum "[Total CPU is" "$o")
    rest=$(echo "$tot - $f - $e - $sim - $bs - $up - $ex" | bc -l)
    redo=$(grep -c "Redoing submatrices" "$o" || true)
    # Analyses (MA48A calls): the successful ones print their CPU line; a
    # decomposition that ends in a redo of the step without that line was
    # an analysis that found the store too small.
    nan=$(awk '/Calculating the LU decomposition\.\)/ { lu = 1; a = 0 }
               /CPU time for MA48A is/ { n++; a = 1 }
               /Redoing submatrices/ { if (lu && !a) n++; lu = 0 }
               END { print n + 0 }' "$o")
    done_ok=0
    if grep -q "completed without error" "$o"; then st=ok; done_ok=1; elif [ "$rc" = 124 ]; then st="stopped after $limit s"; else st="exit $rc"; fi
    [ "$redo" -gt 0 ] && st="$st, $redo store redos"
    [ "$done_ok" = 1 ] || rest="-"
    printf '| %s | %s | %s | %s | %s | %.0f | %s | %s | %s | %s | %s | %.2f | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
      "$c" "$m" "${rows:--}" "${nz:--}" "${wall:--}" "$(echo "${kb:-0} / 1024" | bc -l)" "$f" "$e" "$a" "$b" \
      "$lu" "$sv" "$sim" "$bs" "$up" "$ex" "$( [ "$rest" = - ] && echo - || printf '%.2f' "$rest")" "$tot" "$nan" "$st"
  done
done
