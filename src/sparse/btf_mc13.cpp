// Strong components of the directed graph of a square pattern (an edge i -> j
// for every entry j of row i) by Tarjan's algorithm without recursion, giving
// a symmetric permutation to block lower triangular form.
#include "btf_pattern_check.hpp"
#include "sparse/btf.hpp"

namespace qm {

void MC13D(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> ORDER, Arr<int32_t> BLKSTART, int32_t& NBLK, Arr<int32_t> WORK) {
  if (N < 0) {
    NBLK = -1;
    return;
  }
  if (N == 0) {
    NBLK = 0;
    return;
  }
  if (ORDER.size() < N || BLKSTART.size() < N || WORK.size() < 3 * int64_t{N} ||
      !btf_detail::pattern_ok(N, COLS, LCOLS, ROWBEG, ROWCNT)) {
    NBLK = -1;
    return;
  }
  using btf_detail::section;
  MC13E(N, COLS, LCOLS, ROWBEG, ROWCNT, ORDER, BLKSTART, NBLK, section(WORK, 1, N),
        section(WORK, N + 1, N), section(WORK, 2 * int64_t{N} + 1, N));
}

// During the search ORDER(v) is the number of entries of v not yet scanned
// (-1 when done), VISITNO(v) the stack depth at which v was pushed (0: not yet
// visited) and, once v's component is complete, v's final position; LOWLINK(v)
// is the smallest depth v reaches (N + 1 once v is complete, so that it takes
// no further part in minima).  The stack of visited, uncompleted indices
// grows down from BLKSTART(N) while block starts fill BLKSTART from 1: the
// stack depth plus the completed count never exceeds N, so they never meet.
void MC13E(int32_t N, Arr<int32_t> COLS, int32_t /*LCOLS*/, Arr<int32_t> ROWBEG,
           Arr<int32_t> ROWCNT, Arr<int32_t> ORDER, Arr<int32_t> BLKSTART, int32_t& NBLK,
           Arr<int32_t> LOWLINK, Arr<int32_t> VISITNO, Arr<int32_t> PARENT) {
  NBLK = 0;
  int32_t done = 0;
  for (int32_t i = 1; i <= N; ++i) {
    VISITNO(i) = 0;
    ORDER(i) = ROWCNT(i) - 1;
  }

  for (int32_t s = 1; s <= N && done < N; ++s) {
    if (VISITNO(s) != 0) continue;
    int32_t depth = 1;
    BLKSTART(N) = s;
    LOWLINK(s) = VISITNO(s) = 1;
    int32_t v = s;
    for (int64_t round = 0; round < 2 * int64_t{N} - 1; ++round) {
      // Scan on from where v's scan stopped, descending at the first index
      // not yet visited.
      if (ORDER(v) >= 0) {
        const int32_t end = ROWBEG(v) + ROWCNT(v) - 1;
        int32_t found = 0;
        for (int32_t p = end - ORDER(v); p <= end; ++p) {
          const int32_t w = COLS(p);
          if (VISITNO(w) == 0) {
            ORDER(v) = end - p;
            found = w;
            break;
          }
          if (LOWLINK(w) < LOWLINK(v)) LOWLINK(v) = LOWLINK(w);
        }
        if (found != 0) {
          PARENT(found) = v;
          ++depth;
          BLKSTART(N + 1 - depth) = found;
          LOWLINK(found) = VISITNO(found) = depth;
          v = found;
          continue;
        }
        ORDER(v) = -1;
      }
      // v is finished.  A root of a component pops it off the stack.
      if (LOWLINK(v) >= VISITNO(v)) {
        const int32_t first = done + 1;
        for (;;) {
          const int32_t w = BLKSTART(N + 1 - depth);
          --depth;
          LOWLINK(w) = N + 1;
          VISITNO(w) = ++done;
          if (w == v) break;
        }
        // Written only now: before the pops this slot may still hold the
        // top of the stack.
        BLKSTART(++NBLK) = first;
        if (depth == 0) break;
      }
      // Back to the parent, which inherits the low link.
      const int32_t w = v;
      v = PARENT(v);
      if (LOWLINK(w) < LOWLINK(v)) LOWLINK(v) = LOWLINK(w);
    }
  }

  for (int32_t i = 1; i <= N; ++i) ORDER(VISITNO(i)) = i;
}

}  // namespace qm
