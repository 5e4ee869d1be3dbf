// Stand-in for module ZVMNZ, the sparse equation store, until the owner of
// the model tables provides it.  Only the tables themselves are here; the
// allocator is ALLMNZ (allmnz_standin.hpp).
//
//   EQCOEF(1..MMNZ1)  value of each entry (4-byte reals)
//   EQROW(1..MMNZ)    global row (equation component) of each entry
//   EQCOL(1..MMNZ1)   column of each entry: the LHS column in reduced mode,
//                     the global component in full mode
//   EQNZ              entries accepted in this step, spilled ones included
//   MMNZ, MMNZ1       the allocated lengths; MMNZ1 >= MMNZ
//   MMNZ48            min(MMNZ, MMNZ1), the length the sparse LU may use
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::ZVMNZ {

inline Array<float> EQCOEF;
inline Array<int32_t> EQROW;
inline Array<int32_t> EQCOL;
inline int32_t EQNZ = 0;
inline int32_t MMNZ = 0;
inline int32_t MMNZ1 = 0;
inline int32_t MMNZ48 = 0;

}  // namespace qm::ZVMNZ
