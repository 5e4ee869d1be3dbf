// The control of one pass after its reads and formulas: the equations of a
// step (pass_equations), the solve, backsolve and update (pass_solve), and
// the end of a step with the sparse-store redo and the Newton corrections
// (pass_step_end).  They decide what runs and in which order, set the
// pass's words and write the pass's messages; the work itself is done by
// the routines behind PassServices (the program's own set in
// phases_solve.cpp; a scripted set in the tests).
#pragma once

#include <cstdint>

#include "driver/pass_words.hpp"
#include "driver/phases.hpp"
#include "driver/run_state.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What a pass calls; every call takes the error string last.
struct PassServices {
  virtual ~PassServices() = default;
  // The equations of a step.
  virtual void step_preparation(RunState&, PassWords&, Chr) {}   // ZVPRS
  // Group g (1..6) is M00006+g-1; POSFIL("BEQS") before group 1.
  virtual void equation_group(int32_t, RunState&, PassWords&, Chr) {}
  virtual void save_coefficients(RunState&, PassWords&, Chr) {}  // SSRWCV("w", "b")
  // The solve and the columns.
  virtual void prepare_pn(RunState&, PassWords&, Chr) {}         // ZVCEPS
  virtual void organise_and_solve(RunState&, PassWords&, Chr) {} // SSEQB
  // After a failed solve: ZVCPMS, ALLRCM("?"), ALLUCM("?"), ZVCPSC("rep-states"),
  // errors not tested.
  virtual void complementarity_states(RunState&, PassWords&, Chr) {}
  virtual void rewind_pn_en(RunState&, PassWords&, Chr) {}       // KQREW PN, EN
  // A column outside the final cycle: ZVPBU, SSVFTS("f"), SSRWCV("r", "b")
  // when the pass took its equations over (RDFORM false), M00012,
  // SSVFTS("t"); then ZVCMPV, the change record ZVSMV (the cumulative
  // column only, so that the subtotals do not spoil it) and ZVCBSL.
  virtual void column_solution(int32_t, RunState&, PassWords&, Chr) {}
  virtual void pack(int32_t, RunState&, PassWords&, Chr) {}        // ZVCMPV
  virtual void change_record(RunState&, PassWords&, Chr) {}        // ZVSMV
  virtual void accumulate(int32_t, RunState&, PassWords&, Chr) {}  // ZVCBSL
  virtual void column_handoff(int32_t, RunState&, PassWords&, Chr) {}   // ZVPEXT
  virtual void column_results(int32_t, RunState&, PassWords&, Chr) {}   // INTTOT, ZVRWSB, ZVWCNS
  // The update.
  virtual void raise_read_limits(RunState&, PassWords&, Chr) {}  // ZVRLUT
  // ZVOCUF with WRFSNO, POSFIL("BUPD"), M00013, M00014.
  virtual void update(RunState&, PassWords&, Chr) {}
  // POSFIL("BUPD"), M00013, M00014 with their updated-data writes off: the
  // coefficients' updated values in memory, no updated version written.
  virtual void update_in_memory(RunState&, PassWords&, Chr) {}
  virtual void data_work_file(RunState&, PassWords&, Chr) {}     // SSWDWK
  // KQIEFN "Deleted new Base Coefficient Values file", CLSEQ "delete",
  // the file's open switch cleared.
  virtual void delete_temporary_bcv(RunState&, PassWords&, Chr) {}
  virtual void complementarity_checks(RunState&, PassWords&, Chr) {}  // ZVCPMS ... ZVCPRS
  virtual void close_data_files(RunState&, PassWords&, Chr) {}   // ZVCDF("u")
  // The end of a step.
  // ALLMNZ("e") with the sizes the solve recorded.
  virtual void reallocate_store(RunState&, PassWords&, Chr) {}
  virtual void rewind_ewk(RunState&, PassWords&, Chr) {}         // KQREW(EWKUN)
  virtual void individual_solution(RunState&, PassWords&, Chr) {}  // ZVWCNS "STLS"
};

// The heading of the pass and its Newton choice (ZVNEWT) from the run
// state; NEED is the per-variable needed flags (NUMVC of VCNM's entries).
void pass_heading(RunState& s, PassWords& w, int32_t NUMVC, const CharArray& VCNM,
                  CharArray& NEED, Chr err);

// Equations of a step: the closure and shocks (when simulating or with
// shock statements), EQNZ := 0, the six groups, the CPU report, the
// Header Array echo off, and at the first pass of a cycle the coefficient
// values to the Base Coefficient Values file.
void pass_equations(RunState& s, PassWords& w, PassServices& p, Chr err);

// The solve, the columns (2, ..., NSUBTO+1, then 1; statement actions
// echoed for column 1 only) and the update; sets w.solved.  An error of
// the organisation and solve is left in err for the error exit, after the
// complementarity states when the approximate run found the matrix
// singular.
void pass_solve(RunState& s, PassWords& w, PassServices& p, Chr err);

// The end of a step: after a too small store the reallocation and the
// redo; after an update the CPU report, the end of an approximate
// complementarity run, the Newton count and the individual solution.
StepNext pass_step_end(RunState& s, PassWords& w, PassServices& p, Chr err);

// WRFSNO of the update of pass KSTEPA of NSTEP: 3 and 4 alternately
// before the last pass; at the last pass 2, or KMSTSL+4 when extrapolating.
int32_t update_slot(int32_t KSTEPA, int32_t NSTEP, bool EXTRAP, int32_t KMSTSL);

}  // namespace qm
