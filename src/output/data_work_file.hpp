// The Data Work file of midpoint and Gragg runs: after the updates of each
// step but the last of a solution the driver keeps there the values that
// every updated coefficient had at the start of the step (K), and the next
// step's updates read them back (new value K + 2U).
//
// Direct-access file of MMRECL = 200 four-byte words a record (KQBNF1
// "mmrdr"), unit DWKUN, opened new by ZVONDF for "gragg" and "midpt" only.
// Coefficient c occupies the records from DWKP(c) on (Auxiliary Table file;
// 0: not kept), in the direct form of the real-array records
// (files/ha_real_write.hpp, WR7RM "dir"):
//   record DWKP(c)      NREC | 7 | N1 .. N7   (current set sizes, padded 1)
//   one record a piece  to come | box (first, last of each dimension) |
//                       the piece's values, column-major
// With C = 180 values a record and k the largest number with N1..Nk <= C,
// a piece holds dimensions 1..k whole, a run of at most C div (N1..Nk)
// indices of dimension k+1 and one index of each later dimension; NREC is
// the number of pieces plus 1.  Each step overwrites the records of the
// step before; step 1 of every solution reads nothing.
//
// Writing after a step: ZVWDWK (here), then the driver's SSWDWK writes
// every kept coefficient with WR7RM; reading: the driver's ZVUDA with
// R7RDC.  dwk_write_step tells whether a step writes.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Whether step `step` of a solution of `nsteps` steps writes the file:
// steps 1..n of a Gragg solution (which has n + 1 steps), 1..n-1 of a
// midpoint one; never for another method or without updates.
bool dwk_write_step(CChr method, bool updating, int32_t step, int32_t nsteps);

// ZVWDWK: the preparation of the writing after a step.
//   kind       program kind tag ("zv")
//   formulas   the step ran its reads and formulas (the coefficient arrays
//              hold the step's values); false: the values are taken from
//              the file of the start of the subinterval, rewound here: the
//              BCV file (bcvunit) in subinterval 1, the Interval Work file
//              (iwkunit) later
//   ksint      the subinterval number
//   selector   message selector (1: "\n (Writing the Data Work file.)")
//   echo       print the progress line
// The Header Array echo is off while the file is rewound and set back.
void ZVWDWK(CChr kind, bool formulas, int32_t bcvunit, int32_t ksint, int32_t iwkunit,
            int32_t selector, bool echo, Chr err);

}  // namespace qm
