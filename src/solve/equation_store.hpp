// The sparse equation store as the assembly fills it: one buffered row of a
// generated submatrix at a time (ZVANZ2), the count messages of one
// submatrix (ZPECNZ, ZVENZ2) and the check of the two capacities (ZVTZZ1).
//
// Each entry of a row is classified by the column closure letter of its
// variable component in slice 0 of SHENV: "n" (endogenous) entries are LHS
// entries and go to the store, or to the spill file once the store holds
// MMNZ entries; "s" (shocked) entries are multiplied by the component's
// shock and added into the right-hand sides; "x" entries are dropped.  In
// full mode every entry goes to the store with its global component as the
// column, and no right-hand side is touched.
//
// Spill file and equation work file records (record layer, one 12-byte
// record per entry): value (4-byte real), global row, column (4-byte
// integers).  In the spill file the column is the one EQCOL would hold; in
// the equation work file it is the global component number.
//
// The per-entry paths allocate nothing and search nothing.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The store as the assembly routines reach it (the tables of module ZVMNZ
// and the spill file).
struct EquationStore {
  int32_t MMNZ = 0;        // entries held in memory
  Arr<float> EQCOEF;       // (MMNZ1) values
  Arr<int32_t> EQROW;      // (MMNZ) global rows
  Arr<int32_t> EQCOL;      // (MMNZ1) columns
  int32_t spill_unit = 0;  // the spill file ("E2KUN"), positioned for writing
};

// The step context of the classification, rebuilt for every step by the
// step preparation.  The capacities are those of the views' shapes.
struct StepContext {
  bool reduced = true;         // reduced mode; false: full mode
  Arr<float> XSHOCK;           // (MMNCOL) shock of each component, solution 1
  Arr<float> XSHOC2;           // (MMNCOL) the same for solution 2
  Arr<float> XSHOC3;           // (MMNCOL) the same for solution 3
  Arr<int32_t> LHSMAP;         // (MMNCOL) LHS column of each endogenous component
  Arr<char> SHENV;             // (MMNCOL, 0:MMSBT) letters "n", "x", "s"
  Arr<float> CUMCOL;           // (MMNROW, 0:MMSBT) right-hand sides, col 0 whole shock
  Arr<float> MSTSOL;           // (MBNCOL, 0:MMSBT, 3) slabs 2, 3 at step 1
  int32_t step = 1;            // step number within the pass
  int32_t nsolutions = 1;      // number of multi-step solutions of the run (1 to 3)
  int32_t NSUBTO = 0;          // subtotals in use
  bool keep_zeros = false;     // store entries whose value is exactly 0.0
  int32_t ewk_unit = 0;        // the equation work file ("EWKUN")
  bool record_shocks = false;  // write shocked entries to the equation work file
  bool whole = false;          // also the right-hand sides of the shocks taken whole:
  Arr<float> XWHOLE;           // (MMNCOL) each component's shock taken whole in one step
  Arr<float> WHOLE;            // (MMNROW, 0:MMSBT) their right-hand sides
};

// Appends one buffered row of a generated submatrix.
//   MCO        capacity of the row buffer
//   nbuf       entries in the buffer (in; 0 on return)
//   rowno      row number within the equation (1-based)
//   ENT, ICN   buffer values and component numbers within the variable
//   store      the store; EQNZ its running count (in/out)
//   rowoff     row offset of the equation; coloff column offset of the variable
//   lhscount   the submatrix's LHS count (in/out, + entries stored or spilled)
//   ctx        the step context
//   shockcount the submatrix's shocked count (in/out, reduced mode)
//   reccount   records written to the equation work file (in/out)
// A failed write: "E-WRITE ERROR" (KQWERR).
void ZVANZ2(int32_t MCO, int32_t& nbuf, int32_t rowno, Arr<float> ENT, Arr<int32_t> ICN,
            const EquationStore& store, int32_t rowoff, int32_t coloff, int32_t& EQNZ,
            int32_t& lhscount, const StepContext& ctx, int32_t& shockcount, int32_t& reccount,
            Chr err);

// "    (Number of nonzeros is %i.)" with the LHS count of one submatrix.
void ZPECNZ(int32_t count, Chr err);
// The counts of one submatrix in reduced mode.
void ZVENZ2(int32_t lhscount, int32_t shockcount, Chr err);

// Checks MMNZ1 >= MMNZ; the explanation and "E-MMNZ1 less than MMNZ"
// otherwise.  tag: the program kind ("zv").
void ZVTZZ1(CChr tag, int32_t MMNZ1, int32_t MMNZ, Chr err);

}  // namespace qm
