#!/usr/bin/env bash
# Times the check run (reads, formulas, display and writes without a
# simulation or equations) on the larger generated data bases: wall time,
# peak resident memory, and the program's own estimate of its coefficient
# and simulation arrays (the "approximately ... MB" line).  Not a test.
#   bench/check_run.sh [build-dir] [case ...]   (default: build, bench-m bench-l bench-xl)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(bench-m bench-l bench-xl)
exe="$build/src/driver/qm4471"
inst="$build/tools/instance/qm4471inst"
for f in "$exe" "$inst"; do
  [ -x "$f" ] || { echo "not built: $f (run bash scripts/example.sh first)"; exit 1; }
done
work="$build/bench-check"
mkdir -p "$work"
printf '%-9s %10s %12s %14s  %s\n' case seconds "peak MB" "estimate MB" status
for c in "${cases[@]}"; do
  d="$work/$c"
  rm -rf "$d"
  mkdir -p "$d"
  "$inst" data "$d" "$c" >/dev/null
  (
    cd "$d"
    /usr/bin/time -f '%e %M' -o time.txt "$exe" -cmf "$c-check.cmf" >out.txt 2>&1 && echo 0 >rc.txt || echo $? >rc.txt
  )
  read -r secs kb <"$d/time.txt"
  est=$(grep -A1 'arrays (ZVMEM1 part)' "$d/out.txt" | sed -n 's/.*approximately *\([0-9.*]*\) MB.*/\1/p' | head -n 1)
  printf '%-9s %10s %12.1f %14s  %s\n' "$c" "$secs" "$(echo "$kb / 1024" | bc -l)" "${est:-?}" \
    "$(tail -n 5 "$d/out.txt" | grep -q 'completed without error' && echo ok || echo "exit $(cat "$d/rc.txt")")"
done
