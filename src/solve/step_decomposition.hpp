// The LU decomposition of a step: the MA48 family (analysis, factorisation,
// refactorisation with the pivots of an earlier step) or the MA28 family
// (MA28AX, MA28BX with kept pivots), with the recoveries from a store too
// small, a failed reuse and a structurally singular LHS, and the writing
// of the pivot work file after a fresh decomposition.
//
// State kept between steps (DecompositionWords), invariants:
//  1. storage_small is cleared at every entry and set at most once per
//     call; a call that sets it returns at once with a blank error string
//     and NWMNZ, NWMNZ1 the sizes of MMNZ and MMNZ1 the redo needs (at
//     least 1.5 times the present sizes, so that a run reaches the size it
//     needs in a few redos).
//  2. step_words::MINNZ and MINNZ1 only grow; they hold the sizes the
//     decompositions of the run asked for (never the growth margin).
//  3. NZold, NZ1, lhsname and pivname are the pivot reuse state of
//     pivot_reuse.hpp; pivname names the section of the pivot work file
//     holding the latest fresh decomposition ("????" before the first).
#pragma once

#include <cstdint>
#include <vector>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_names.hpp"
#include "solve/pivot_reuse.hpp"

namespace qm {

struct DecompositionWords {
  int32_t storage_small = 0, NWMNZ = 0, NWMNZ1 = 0;
  int32_t NZold = 0, NZ1 = 0;
  Text<4> lhsname{"????"}, pivname{"????"};
};

// The run's method words that the modified solve of a structurally
// singular LHS turns into one Euler step of one pass and one subinterval
// (the caller's words; the main program takes them over when the solve
// reports SNGMOD).
struct RunMethodWords {
  Chr METHOD;  // 6 characters
  int32_t* nsteps = nullptr;
  int32_t* npasses = nullptr;
  int32_t* nsubint = nullptr;
  int32_t* autoacc = nullptr;
  int32_t* EQNZ = nullptr;
};

// | field | meaning |
// |---|---|
// | USE48 | 1 the MA48 family, 0 the MA28 family |
// | N | order of the LHS |
// | s, MMNZ48 | the sparse store (entries sorted by columns, COLPTR) and min(MMNZ1, MMNZ) |
// | LHSCST, LHSRST | the MA28 copy of the LHS (ma28_lhs_layout); 1 with the MA48 family |
// | U | the pivot threshold |
// | CNTL, ICNTL, INFO, RINFO | MA48 controls and information (set by MA48I at entry) |
// | IWW, SIMRW | integer work (9N) and real work (5N) of the sparse routines |
// | ctx | position in the run, reuse words, the pivot work file, the debug options |
// | redo_allowed | the main program may enlarge the store and redo the step |
// | first_attempt | step 1 of pass 1 of the first subinterval attempt |
// | solve_modified | "structurally singular solve modified equations = yes ;" |
// | refine_or_warn | iterative refinement or equation warnings are on |
// | autoacc, FRDONE, FRSUBI, subint | automatic accuracy and its fractions, the subinterval |
// | REDO1 | the subinterval is being redone |
// | SCALEQ, RSCAL, CSCAL | the LHS is scaled; its factors (kept in the pivot work file) |
// | RHS, slnunit | the right-hand side the modified solve clears; the Solution file |
// | vars, closure, sets, eqs | the namers of LHS columns and rows |
// | method | the run's method words (modified solve) |
// | SNGMOD | (out) the structurally singular LHS was replaced by the modified system (cleared by ZVSIM at its start) |
// | altered_rows | (out, with SNGMOD) the rows of the modified equations, whose right-hand sides are zero |
struct DecompositionArgs {
  int32_t USE48 = 1;
  int32_t N = 0;
  LhsArrays s;
  int32_t MMNZ48 = 0;
  int32_t LHSCST = 1, LHSRST = 1;
  float U = 0.1f;
  Arr<float> CNTL;
  Arr<int32_t> ICNTL, INFO;
  float* RINFO = nullptr;
  Arr<int32_t> IWW;
  Arr<float> SIMRW;
  ReuseContext ctx;
  int32_t redo_allowed = 1, first_attempt = 1, solve_modified = 0, refine_or_warn = 1;
  int32_t autoacc = 0, subint = 1, REDO1 = 0;
  double FRDONE = 0.0, FRSUBI = 1.0;
  int32_t SCALEQ = 0;
  Arr<float> RSCAL, CSCAL;
  Arr<float> RHS;
  int32_t slnunit = 0;
  const ObjectNames* vars = nullptr;
  const ClosurePointers* closure = nullptr;
  const SetNames* sets = nullptr;
  const ObjectNames* eqs = nullptr;
  RunMethodWords method;
  int32_t SNGMOD = 0;
  std::vector<int32_t> altered_rows;
};

// The MA28 layout of the store: with refine_or_warn a copy of the NZ
// entries at the top (LHSCST = MMNZ1 - NZ + 1, LHSRST = MMNZ - NZ + 1;
// "E-MMNZ,MMNZ1 problem" when MMNZ > MMNZ1, INCPAR "MMNZ" when 2 NZ >
// MMNZ), else no copy (MMNZ1 + 1, MMNZ + 1).  With the MA48 family both 1.
void lhs_store_layout(int32_t USE48, int32_t refine_or_warn, int32_t NZ, const LhsArrays& s,
                      int32_t& LHSCST, int32_t& LHSRST, Chr err);

// The MA48 controls of a call: MA48I, then under debug option 49 or 50
// with the log in a file the printing units and level.
void set_ma48_controls(const DecompositionArgs& a);

// Obtains the LU factors of the step's LHS (NZ entries; NZ changes after a
// failed reuse or a modified system).  Returns with a blank err and the
// factors, or with w.storage_small set (no factors), or with an error.
void decompose_step(DecompositionArgs& a, DecompositionWords& w, int32_t& NZ, Chr err);

}  // namespace qm
