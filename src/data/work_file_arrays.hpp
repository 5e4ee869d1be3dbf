// Real arrays of up to seven dimensions read back from direct-access work
// files (the Data Work file among them), each array starting at a known
// record in the direct form of the real-array records.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads the array stored from record recno of the direct-access file on
// unit into a (extents d), its first element at position s, and insists
// that the stored sizes are exactly e.
//
//   unit, recno  in   the open work file and the array's first record
//   d            in   the extents of a
//   a            out  receives the values
//   s            in   where the stored array's first element goes in a
//   e            in   the sizes the stored array must have
//   err          in/out  unchanged on success
// Codes: those of RD7RM (its message stands, a trace-back line is added);
// "E-Sizes not as expected" when the stored sizes differ from e (the
// values have been placed in a all the same; they must not be used).
void R7RDC(int32_t unit, int32_t recno, const Dims7& d, float* a, const Dims7& s, const Dims7& e,
           Chr err);

}  // namespace qm
