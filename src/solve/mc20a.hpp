// In-place sort of a coordinate-form matrix by one of its index arrays.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Sorts the NE entries (A(k), IRN(k)) by their key JCN(k) + JDISP, which
// must lie in 1..NC, by following permutation cycles.  On exit the entries
// of key j occupy positions JPTR(j) .. JPTR(j+1) - 1 (the caller supplies
// JPTR(NC+1) = NE + 1 where it needs it), in the order the cycles placed
// them, and every JCN(k) holds -JDISP: the keys are known only through JPTR.
// Lengths: A, IRN, JCN NE; JPTR NC.
void MC20A(int32_t NC, int32_t NE, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> JPTR,
           Arr<int32_t> JCN, int32_t JDISP);

}  // namespace qm
