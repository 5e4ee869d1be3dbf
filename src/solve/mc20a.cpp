// Column sort of the sparse equation store (and row sort for the MA28
// driver, which passes the row numbers as the keys).
#include "solve/mc20a.hpp"

namespace qm {

void MC20A(int32_t NC, int32_t NE, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> JPTR,
           Arr<int32_t> JCN, int32_t JDISP) {
  // Count the entries of every key, then turn the counts into starts.
  for (int32_t j = 1; j <= NC; ++j) JPTR(j) = 0;
  for (int32_t k = 1; k <= NE; ++k) ++JPTR(JCN(k) + JDISP);
  int32_t start = 1;
  for (int32_t j = 1; j <= NC; ++j) {
    const int32_t t = JPTR(j);
    JPTR(j) = start;
    start += t;
  }
  // Follow the cycles: each entry taken out goes to the next free place of
  // its key, and the entry found there is carried on.  A placed entry has
  // the key -JDISP.
  const int32_t placed = -JDISP;
  for (int32_t e = 1; e <= NE; ++e) {
    if (JCN(e) + JDISP == 0) continue;
    float a = A(e);
    int32_t i = IRN(e);
    int32_t col = JCN(e) + JDISP;
    JCN(e) = placed;
    for (int32_t step = 1; step <= NE; ++step) {
      const int32_t loc = JPTR(col);
      ++JPTR(col);
      const float sa = A(loc);
      const int32_t si = IRN(loc);
      const int32_t sj = JCN(loc);
      A(loc) = a;
      IRN(loc) = i;
      JCN(loc) = placed;
      if (sj == placed) break;
      a = sa;
      i = si;
      col = sj + JDISP;
    }
  }
  // Each JPTR(j) now points one past its key's entries: shift back.
  start = 1;
  for (int32_t j = 1; j <= NC; ++j) {
    const int32_t t = JPTR(j);
    JPTR(j) = start;
    start = t;
  }
}

}  // namespace qm
