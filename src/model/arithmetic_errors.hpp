// The reports of arithmetic errors met by generated code (formulas,
// submatrices, backsolves, updates): a division by zero where it is not
// allowed and the like (ZVIER), and the counts of divisions by zero that a
// formula allowed, with the default values used (ZPEDZ).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Prints the explanation of arithmetic error `ier` met while doing a
// routine of kind `kind` and leaves the error's code.
//
//   kind  in   "fm" a formula, "eq" a submatrix, "bs" a backsolve, "ud" an
//              update, blank: no kind named
//   ier   in   1 disk full; 2 division by zero; 3 zero by zero; 4 nonzero
//              by zero; 11/21 zero to the power zero; 12/22 zero to a
//              negative power; 13/23 negative number to the power zero; 14
//              negative to a non-integer power; 24 integer to a negative
//              power in an integer expression; 31 square root of a
//              negative number; 32 log of zero or of a negative number
//   err   out  the error's code ("E=Write error", "E-Division by zero",
//              ...); the caller adds its trace-back line with PERET.
//              Another kind: "E-Unexpected IGTYPE", another number:
//              "E-Unexpected IER" (each after the banner, with the origin
//              lines of ZVIER).
// Unless the kind is blank or ier is 1, the line "(This occurred while
// doing ...)" follows the explanation.
void ZVIER(CChr kind, int32_t ier, Chr err);

// Reports the divisions by zero a formula allowed: nzero0 divisions of
// zero by zero (default value def0) and nzero1 of a nonzero by zero
// (default value def1); counts of 0 or less print nothing.
void ZPEDZ(int32_t nzero0, float def0, int32_t nzero1, float def1, Chr err);

}  // namespace qm
