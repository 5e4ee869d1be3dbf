// Stand-in for a service of the data subsystem that the spread of results
// calls, until its owner builds it:
//
//   ZPDFOR  the column-major position of an element in a box of up to ten
//           dimensions.
//
// It lives in namespace qm::update_standin; the owner's routine replaces it
// (same arguments, in the owner's header).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::update_standin {

// kind: "fm" a formula, "eq" a submatrix, "bs" a backsolve, "ud" an update,
// blank none (anything else: "E-Unexpected IGTYPE").  code 2 prints the
// division-by-zero message and sets "E-Division by zero"; then, unless the
// kind is blank, "   (This occurred while doing <kind's text>.)".  The
// caller adds its trace-back line.
// The 1-based position of (idx[0], ..., idx[n-1]) in a box of extents
// ext[0 .. n-1], first index fastest; n = 0 gives 1.  n outside 0 .. 10:
// "Not implemented for N = %i.", "E-NOT YET IMPLEMENTED", origin lines, 0.
int32_t ZPDFOR(int32_t n, const int32_t* idx, const int32_t* ext, Chr err);

}  // namespace qm::update_standin
