// Simple submatrices computed generically from their description records
// in the "BEQS" block of the Auxiliary Statement file.
//
// Each call reads two records: the marker (4-byte integer, "sf") and the
// description:
//
//    1 4-byte integer (not used)    10 NALL set numbers: R row, S summation
//    2 sign "+" or "-"              11 4-byte integer (not used)
//    3 kind: "cf" a coefficient,    12 the variable's name (15)
//      otherwise a constant         13 NV (at most 10)
//    4 length of the constant       14 NV sources of the variable's indices
//    5 the constant's text (20)     15 NV set numbers of the variable's indices
//    6 20 characters (not used)     16 NC (at most 7)
//    7 R (at most 4)                17 NC sources of the coefficient's indices
//    8 S (at most 4)                18 NC set numbers of the coefficient's indices
//    9 NALL = R + S
//
// A source p of 1 to 8 is an index position: 1 to 4 the row indices
// (position 1 outermost), 5 to 8 the summation indices; a position beyond
// R (or 4 + S) runs over one value.  A negative source -e is the fixed
// element e.  A record that breaks these limits, or whose set numbers or
// fixed elements are outside the sets, or whose indices would run outside
// the coefficient, the rows or the components, is a read error.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/equation_store.hpp"

namespace qm {

// What the generated equation group passes for one simple submatrix.
struct SimpleSubmatrixArgs {
  CChr tag;                        // program kind ("zv")
  bool equations_computed = true;  // the run computes the equations
  int32_t aux_unit = 0;            // Auxiliary Statement file, at the next marker
  Arr<int32_t> SSZ;                // set sizes; the capacity is its extent
  char needed = 'y';               // the variable's needed flag ("n": nothing to do)
  bool logging = false;            // equation logging
  int32_t rowoff = 0;              // row offset of the equation
  int32_t coloff = 0;              // column offset of the variable
  Arr<float> coef;                 // the coefficient; its shape gives its seven extents
  bool work_file = false;          // LHS entries go to the equation work file
};

// Computes one simple submatrix and files its entries by the rules of the
// store (ZVANZ2's classification), or to the equation work file when the
// work-file flag is set.  The full-mode flag is !ctx.reduced.  Two records
// are consumed also when nothing is computed.
//   store, EQNZ  the sparse equation store and its running count (in/out)
//   reccount     records of shocked entries written (in/out)
//   ndebg, DEBG  debug options (64: CPU time of the call when logging)
// Errors: "E-STRHS/NDEWK problem" (banner); "E-Expected SF", "E-NALL
// problem", "E-Unexpected SIGN", "E-Conversion to real failed" (banner)
// unless the unit is the Auxiliary Statement file, whose records holding
// them are a damaged file ("E-Damaged file", naming it); "E--READ ERROR",
// "E--END OF FILE DURING READ"; "E-WRITE ERROR".
void ZVCSM2(const SimpleSubmatrixArgs& a, const EquationStore& store, int32_t& EQNZ,
            const StepContext& ctx, int32_t& reccount, int32_t ndebg, Arr<int32_t> DEBG, Chr err);

}  // namespace qm
