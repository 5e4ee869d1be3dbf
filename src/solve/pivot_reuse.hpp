// Pivot reuse between the steps of a simulation: whether a later step's LHS
// can be factorised with the pivot sequence of an earlier analysis, the
// remap of its values onto the analysed structure (ZVSIM3), the analysis or
// its read-back from the pivot work file (ZVSIM5), the decision of the MA28
// family (ZVSIM4), the rebuilding of the entries after a failed reuse
// (ZVOLHS, rebuild_after_failed_reuse) and the debugging comparison of two
// matrices (ZVCSP).
//
// State kept by the step solve between steps (invariants):
//  1. NZold is the entry count of the LHS the last fresh analysis was made
//     on; that LHS (rows, column pointers) stands in the LHS section named
//     by the LHS section name, its analysis in the pivot section named by
//     the pivot section name ("????" before the first analysis of a run).
//  2. NZ1 is the entry count of step 1 of pass 1; at step 2 of every later
//     pass the names go back to "LH1 "/"PIV1" and NZold to NZ1.
//  3. Reuse is tried at most once per step, never at step 1 and never in a
//     redo after the store was too small.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The LHS arrays of the sparse equation store: EQCOEF and EQCOL (MMNZ1
// entries), EQROW (MMNZ), COLPTR (at least N + 1); IKEEP1 the keep array
// (saved column pointers during the remap, then KEEP).
struct LhsArrays {
  Arr<float> EQCOEF;
  Arr<int32_t> EQROW, EQCOL, COLPTR, IKEEP1;
  int32_t MMNZ() const { return static_cast<int32_t>(EQROW.size()); }
  int32_t MMNZ1() const { return static_cast<int32_t>(EQCOEF.size()); }
};

// Where the run stands and what it allows (1 = true).
struct ReuseContext {
  int32_t reuse_on = 1;      // pivot reuse (cleared by option NRP)
  int32_t not_a_redo = 1;    // clear when the step is redone after a store too small
  int32_t reuse_failed = 0;  // a reuse of this step has failed already
  int32_t lu_from_file = 0;  // step 1 of pass 1 of subinterval 1 took its factors from an LU file
  int32_t cpu = 0;           // CPU reports
  int32_t step = 1, subinterval = 1, pass = 1;
  int32_t unit = 0;   // the pivot work file
  // The fresh analysis of this step makes the step-1 sections ("LH1 ",
  // "PIV1"): set by the caller from the LHS section name ZVSIM3 chose.
  int32_t step1_sections = 0;
  Arr<int32_t> DEBG;  // debug options (200): 3 notes, 53 no JOB 2, 54 old-LHS check
};

// Decides whether reuse can be tried at this step (afresh := 0) and then
// remaps the new values onto the analysed structure (NZ := NZold, the
// analysed positions no new entry reached hold 0); otherwise (afresh := 1)
// writes the current LHS (rows, COLPTR(1..N)) as the LHS section of the
// coming analysis and sets NZold := NZ (and NZ1 at step 1 of pass 1).
// Nothing kept yet in the run (LHS section name "????" and no LU file
// behind step 1: the first solving call of the method "path", which solves
// nothing at its first call, is not step 1 of pass 1 of subinterval 1):
// no reuse is tried and the LHS goes to the step-1 section "LH1 " at the
// start of the file, whatever the step.
// Refusals print "(Unable to reuse pivots - ...)": more LHS entries, MMNZ
// too small (NZold + NZ >= MMNZ, or 2 NZold > MMNZ, the room ZVOLHS needs),
// one entry in new position (the arrays are restored first).  The new
// matrix is sorted by column with its starts in COLPTR(1..N) (entries of
// column N up to NZ).  Read counts: assertions "E 1 642", "E 1 643"; a
// section whose column pointers or rows do not describe NZold entries of
// order N: "E--READ ERROR".  Debug 54 writes "zvxxx.olh" ("E-OLH not open").
void ZVSIM3(const ReuseContext& c, int32_t N, int32_t& NZ, int32_t& NZold, int32_t& NZ1,
            const LhsArrays& s, int32_t& afresh, Chr lhsname, Chr err);

// Analysis of the MA48 family or its read-back.
//
// | field | meaning |
// |---|---|
// | afresh | 1: run MA48A; 0: read the pivot section (reuse) |
// | redo_allowed | the main program may enlarge the store and redo the step |
// | JOB | the MA48A job |
// | tag, in_sseqb | program kind ("zv", "jv") and where the store is declared (names in FXIFLG) |
// | ma28_need1/2 | the MA28 size words handed to FXIFLG |
struct AnalysisInputs {
  int32_t afresh = 1, redo_allowed = 1, JOB = 1;
  const char* tag = "zv";
  int32_t in_sseqb = 1;
  int32_t ma28_need1 = 0, ma28_need2 = 0;
};

// What ZVSIM5 reports back.
struct AnalysisResult {
  int32_t stop_now = 0, analysis_done = 0, storage_small = 0;
  int32_t NWMNZ = 0, NWMNZ1 = 0;
  // After -3: a store with which the analysis cannot run short again, nor
  // fall short of the storage it recommends for MA48B (0: not known).
  int64_t store_bound = 0;
  int32_t NF = 0, NB = 0, keep_length = 0;
  int32_t rows_read = 0, cols_read = 0;
  float t0 = 0.0f, t1 = 0.0f;
};

// With afresh 0: reads "MA48", the row array (into EQROW), the entry map
// (EQCOL, NZ values: "E 1 843") and KEEP (into IKEEP1: fewer than 6N + 5
// values "E-N1 problem"; its length 6N + 2 + 3 NB "E 1 844"; NB outside
// 1..N "E-NBLOCK problem") from the pivot section.  Otherwise runs MA48A
// (LA = MMNZ48) and raises the minimum sizes to INFO(3): -3 with a redo
// allowed sets storage_small and stop_now (NWMNZ = NWMNZ1 = INFO(3), and
// store_bound from what the analysis knew when it ran short); other
// negative flags are explained by FXIFLG; positive warnings (duplicates
// summed, rank deficiency, early switch to full processing) are no failure.
// With debug 53 and reuse on it writes the pivot data at once.
void ZVSIM5(const ReuseContext& c, const AnalysisInputs& in, int32_t N, int32_t NZ, int32_t MMNZ48,
            const LhsArrays& s, Arr<float> CNTL, float& RINFO, Arr<int32_t> ICNTL,
            Arr<int32_t> INFO, Arr<int32_t> IW, AnalysisResult& out, Chr pivname, Chr err);

// MA28 family: afresh := 1 at step 1 of pass 1, with reuse off or in a
// redo; otherwise reads "MA28" ("E 1 928"), LUPOS(1) and the element count
// LUPOS(2) of the column array of the pivot section (lastpos), and asks for
// a refactorisation (afresh := 0) only when a copy of the LHS is kept above
// the factors (LHSCST <= MMNZ1 and LHSCST > LUPOS(2)).  Counts outside
// 1 <= LUPOS(1) <= LUPOS(2) <= MMNZ1: "E--READ ERROR".
void ZVSIM4(const ReuseContext& c, int32_t LHSCST, int32_t MMNZ1, int32_t& afresh,
            Arr<int32_t> LUPOS, int32_t& lastpos, CChr pivname, Chr err);

// After a failed JOB 2 factorisation (values in the analysis's position
// order): rebuilds the row and column numbers of the NE' = KEEP(6N+2) - 1
// stored entries from KEEP; NE (in: NZold) becomes NE'.  A position left
// without a column: " (EQCOL(k) is not positive.)", "E-EQCOL problem"
// (banner).  EQROW must hold 2 NE' values (assertion "E 1 645").
void ZVOLHS(int32_t& NE, int32_t N, Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
            Chr err);

// The step solve's recovery from a failed reuse: ZVOLHS, the sort by
// column (MC20A), the column starts (COLPTR(N+1) = NZ + 1) and every
// entry's column from them; NZ becomes the rebuilt count.
void rebuild_after_failed_reuse(int32_t N, int32_t& NZ, const LhsArrays& s, Chr err);

// Every non-zero entry of matrix 1 (NE1 entries, column pointers COLP1) is
// in the same column of matrix 2 with the same row and exactly the same
// value.  NE1 < NE2: "E-NZ problem"; a missing entry: its position, value,
// row and column, "E-Matrices not equal" (banner).
void ZVCSP(int32_t N, int32_t NE1, Arr<float> A1, Arr<int32_t> ROW1, Arr<int32_t> COLP1,
           int32_t NE2, Arr<float> A2, Arr<int32_t> ROW2, Arr<int32_t> COLP2, Chr err);

}  // namespace qm
