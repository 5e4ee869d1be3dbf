// The model-bound copies of one coefficient into a real area at a given
// position, for the complementarity check: its present values (ZVCTRI) and
// its update-time values (ZVUTV).  The caller leaves room for the values
// from the start position to the end of the area.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

//   MMNST, SSZ    in   the set sizes that give the coefficient's extents
//   CSNO          in   the coefficient
//   DRA, RA, RPOS in   the real area, its length and the position (from 1)
//                      where a real coefficient's values begin
//   DIA, IA, IPOS in   the same for an integer coefficient
//   err           in/out; SSCTRI's codes, trace-back "ZVCTRI"; a start
//                      position outside its area is "E-Unexpected start
//                      position" (banner)
void ZVCTRI(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRA, float* RA,
            int32_t RPOS, int32_t DIA, int32_t* IA, int32_t IPOS, Chr err);

// The update-time values of CSNO into A from position POS on (SSCTU's
// codes, trace-back "ZVUTV").
void ZVUTV(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DA, float* A,
           int32_t POS, Chr err);

}  // namespace qm
