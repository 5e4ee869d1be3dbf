// Stand-in for the main program's two coefficient copies that the
// complementarity checks use, until the main program provides them: the
// current values (ZVCTRI) and the values after the step's update (ZVUTV)
// of one coefficient, into a real area from position pos on.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// SSCTRI of coefficient csno into area(pos ..), room = places from area(1).
void ZVCTRI(int32_t mmnst, const Array<int32_t>& ssz, int32_t csno, int32_t room, float* area,
            int32_t pos, Chr err);
// SSCTU of coefficient csno into area(pos ..).
void ZVUTV(int32_t mmnst, const Array<int32_t>& ssz, int32_t csno, int32_t room, float* area,
           int32_t pos, Chr err);

}  // namespace qm
