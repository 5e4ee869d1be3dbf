// The model-bound adapter of SET statements: the values of the integer
// coefficients a set's size, start and end may depend on put in front of
// the integer working memory, then the set built by ZVST.
#pragma once

#include <cstdint>

#include "model/formulas/sweep.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// One SET statement, its records next on the statement unit.
//   kind   (2) "zv" the model's statements (action and set records), "jv"
//          the extra statements (the set record alone)
//   unit   the statement unit (the Auxiliary Statement file, or the
//          extra-statement file)
//   SETNO  the set the statement builds
//   ctx    the sweep's words: data unit and attached file, AFN column,
//          the name check and the two run-wide counters (in/out)
//   err    in/out; the codes of ZVRSTI, ALLICM, SSCTRI and ZVST, with the
//          trace-back "SSST"
// ICMEM grows to 3 places; place k gets the single value of the k-th of the
// size, start and end coefficients when that number is positive.
void SSST(CChr kind, int32_t unit, int32_t SETNO, SweepContext& ctx, Chr err);

// The model's own SET statement SETNO on the sweep's statement unit.
void SSST(SweepContext& ctx, int32_t SETNO, Chr err);

}  // namespace qm
