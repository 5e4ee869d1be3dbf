// The structure and the values of one column of MA50B's sparse phase (see
// ma50_factorise.cpp): the depth-first search over the L columns it reaches
// and the sparse triangular solve in the dense work vector.  Shared by the
// column loop and by the columns of the full block, which are computed in
// parallel (ma50_full_columns.cpp).  Arrays are reached through plain
// pointers and indexed as the Fortran-style arrays are, from 1 (at(p, i) is
// element i of an array whose first element p points to).
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "runctl/array7.hpp"

namespace qm::ma50col {

template <class T>
inline T& at(T* p, int64_t i) {
  return p[i - 1];
}

// Column K of the permuted matrix (column IQ(K), or K when IQ(1) is not
// positive): its entries are AROW/AVAL(a .. e-1); returns its number.
inline int32_t column_range(Arr<const int32_t> IQ, Arr<const int32_t> ACOLST, int32_t N, int32_t NE,
                            int32_t K, int32_t& a, int32_t& e) {
  const int32_t j = IQ(1) > 0 ? IQ(K) : K;
  a = ACOLST(j);
  e = j < N ? ACOLST(j + 1) : NE + 1;
  return j;
}

// The factors built so far and the row positions (shared by all columns).
struct Arrays {
  int32_t* irnf;
  float* fval;
  const int32_t* ip;     // negative: -step of a pivoted row
  int32_t* iptrl;
  int32_t* iptru;
  const int32_t* lend;   // end of the part of each L column that searches scan (negated once pruned)
};

// What one column works in: resume positions (N), row marks (M), values (M).
struct Work {
  int32_t* resume;
  int32_t* mark;
  float* wrk;
};

// Where the search reads column jc: its row at position pos is
// base[pos - off], up to position end.
struct Source {
  const int32_t* base;
  int64_t off;
  int32_t end;
};

// Depth-first search of column K, whose rows have been loaded and marked -1
// and sit at positions cs..cend (copy[pos - cs]).  The pivot rows reached
// go to ulist[0..] in finishing order (their count is returned); the
// unpivoted rows are put in front of lbeg (lbeg[-1], lbeg[-2], ...; their
// count in nl).  source(jc) says where L column jc is read.
template <class SourceOf>
int32_t search(const Arrays& a, const Work& w, int32_t K, const int32_t* copy, int32_t cs,
               int32_t cend, int32_t* ulist, int32_t* lbeg, int32_t& nl, SourceOf&& source) {
  int32_t* const mark = w.mark;
  int32_t* const resume = w.resume;
  const int32_t* const ip = a.ip;
  at(resume, K) = cs;
  int32_t nu = 0;
  nl = 0;
  int32_t jc = K;
  for (;;) {
    const Source s = jc == K ? Source{copy, cs, cend} : source(jc);
    int32_t pos = at(resume, jc);
    bool down = false;
    while (pos <= s.end) {
      const int32_t I = s.base[pos - s.off];
      ++pos;
      if (at(mark, I) >= K) continue;
      if (at(ip, I) > 0) {
        at(mark, I) = K;
        *(lbeg - ++nl) = I;
      } else {
        at(mark, I) = -jc;
        at(resume, jc) = pos;
        jc = -at(ip, I);
        at(resume, jc) = at(a.iptru, jc) + 2;
        down = true;
        break;
      }
    }
    if (down) continue;
    if (jc == K) break;
    const int32_t I = at(a.irnf, at(a.iptru, jc) + 1);
    ulist[nu++] = I;
    jc = -at(mark, I);
    at(mark, I) = K;
  }
  return nu;
}

// The source of L column jc as the column loop reads it: the factors, up
// to the end of the scanned part.
inline Source stored(const Arrays& a, int32_t jc) {
  const int32_t e = at(a.lend, jc);
  return Source{a.irnf, 1, e < 0 ? -e : e};
}

// The entries of L column J after its pivot as the solve reads them: the
// factors' positions IPTRU(J)+2 .. IPTRL(J).
struct Entries {
  const int32_t* rows;
  const float* vals;
};
inline Entries stored_entries(const Arrays& a, int32_t J) {
  const int64_t p = at(a.iptru, J) + 1;
  return Entries{a.irnf + p, a.fval + p};
}

// wrk(rows[q]) += m * vals[q] for q < len, the rows distinct (wrk indexed
// from 1).  Eight entries are loaded before any is stored, so that their
// loads of the scattered work vector overlap instead of each waiting for
// the store before it; each entry gets the loop's two operations, so the
// values are the same bits (of two NaN operands, which one an addition
// passes on is the compiler's choice here as in the plain loop).  The group
// is written out by hand: at -O2 the compiler keeps loops over eight
// temporaries as loops through the stack, which made the update twice as
// slow as at -O3.
inline void axpy(float* wrk, const int32_t* rows, const float* vals, int32_t len, float m) {
  float* const w = wrk - 1;
  int32_t q = 0;
  for (; q + 8 <= len; q += 8) {
    const int32_t* const r = rows + q;
    const float* const x = vals + q;
    const int32_t r0 = r[0], r1 = r[1], r2 = r[2], r3 = r[3];
    const int32_t r4 = r[4], r5 = r[5], r6 = r[6], r7 = r[7];
    const float v0 = w[r0], v1 = w[r1], v2 = w[r2], v3 = w[r3];
    const float v4 = w[r4], v5 = w[r5], v6 = w[r6], v7 = w[r7];
    w[r0] = v0 + m * x[0];
    w[r1] = v1 + m * x[1];
    w[r2] = v2 + m * x[2];
    w[r3] = v3 + m * x[3];
    w[r4] = v4 + m * x[4];
    w[r5] = v5 + m * x[5];
    w[r6] = v6 + m * x[6];
    w[r7] = v7 + m * x[7];
  }
  for (; q < len; ++q) w[rows[q]] += m * vals[q];
}

// One step of the solve: the multiplier of step Jp (pivot row I) is
// stored at I and L column Jp (its entries e) is added with it; returns
// the number of entries.
template <class E>
inline int32_t apply_column(const Arrays& a, float* wrk, int32_t I, int32_t Jp, const E& e) {
  const int32_t p = at(a.iptru, Jp) + 1;
  const float m = -at(wrk, I) * at(a.fval, p);
  at(wrk, I) = m;
  const int32_t len = at(a.iptrl, Jp) - p;
  axpy(wrk, e.rows, e.vals, len, m);
  return len;
}

// The sparse triangular solve of a column whose U list is ulist[0..nu-1]:
// the pivot rows in reverse finishing order, each pivot's L column applied
// to the work vector (entries(J) says where its entries are read; their
// order does not matter, each goes to a row of its own).  With a drop
// tolerance, an entry below it is left as it is and not applied.  RINFO
// counts the operations.
template <class EntriesOf>
void solve(const Arrays& a, const Work& w, const int32_t* ulist, int32_t nu, bool dropping,
           float droptol, float& RINFO, EntriesOf&& entries) {
  float* const wrk = w.wrk;
  for (int32_t t = nu - 1; t >= 0; --t) {
    const int32_t I = ulist[t];
    const int32_t Jp = -at(a.ip, I);
    if (dropping && !(std::fabs(at(wrk, I)) >= droptol)) continue;
    const int32_t len = apply_column(a, wrk, I, Jp, entries(Jp));
    RINFO += static_cast<float>(1 + 2 * len);
  }
}

// Partitions rows(lo..hi), with their values when vals is not null, so
// that the rows `pivoted` says come first, exchanging from both ends as the
// pruning does; returns the position after them.
template <class Pivoted>
int32_t partition_pivoted(int32_t* rows, float* vals, int32_t lo, int32_t hi, Pivoted&& pivoted) {
  while (lo <= hi) {
    if (pivoted(at(rows, lo))) {
      ++lo;
    } else if (!pivoted(at(rows, hi))) {
      --hi;
    } else {
      std::swap(at(rows, lo), at(rows, hi));
      if (vals != nullptr) std::swap(at(vals, lo), at(vals, hi));
      ++lo;
      --hi;
    }
  }
  return lo;
}

// Symmetric pruning of L column J: its entries after the pivot are
// partitioned in place, exchanging from both ends, so that the pivoted rows
// come first; the searches scan only those from now on (lend(J) negated).
inline void prune(const Arrays& a, int32_t* lend, int32_t J) {
  const int32_t* const ip = a.ip;
  const int32_t end = partition_pivoted(a.irnf, a.fval, at(a.iptru, J) + 2, at(a.iptrl, J),
                                        [ip](int32_t row) { return at(ip, row) < 0; });
  at(lend, J) = -(end - 1);
}

}  // namespace qm::ma50col
