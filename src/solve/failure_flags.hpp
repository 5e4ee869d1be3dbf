// Explanations of the failure flags of the sparse routines (FXIFLG): a
// structurally or numerically singular LHS, a sparse store too small for
// the analysis or the factorisation (with the sizes to ask for), a failed
// iterative refinement (a warning) and any other failure.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// | argument | meaning |
// |---|---|
// | CALLER | kind of the calling program: "zv", "jv" or "fx" |
// | WHICHR | the routine whose flag is reported: "ma28a", "ma48a", "ma48b", "ma48c" |
// | IFLAG  | the flag of MA28AX ("ma28a") |
// | INFO   | the information array of MA48A/B/C (at least 10 words): (1) flag, (3) storage the
// analysis needs, (4) storage the factorisation needs, (5) numerical rank, (10) structural rank |
// | CALCTP | "m" multi-step, "1" one-step calculation |
// | value1, name1 | current value and user-visible name of the value and column capacity (MMNZ1) |
// | value2, name2 | the same for the row capacity (MMNZ) |
// | need1, need2 | the sizes MA28AX found sufficient (MINICN, MINIRN) |
// | err | on exit: unchanged for a zero flag; "W-Iterative refinement in MA48C did not converge"
// for "ma48c" -8 (one warning counted); else a fatal code with the origin lines |
//
// Codes: "E-LHS structurally singular", "E-LHS numerically singular" (both
// set the singular-matrix flag step_words::LHSSNG), "E-Must increase " with
// the names (cut to 70 characters), "E--Problem detected in MA28A",
// "E--Problem detected in MA48A/MA48B", "E--Problem detected in MA48C";
// "E-Unexpected WHICHR", "E-Unexpected CALCTP", "E-Unexpected CALLER" (banner).
void FXIFLG(CChr CALLER, CChr WHICHR, int32_t IFLAG, Arr<int32_t> INFO, CChr CALCTP, int32_t value1,
            CChr name1, int32_t value2, CChr name2, int32_t need1, int32_t need2, Chr err);

}  // namespace qm
