// The main program's complementarity phases over the run's own tables: the
// closure and shocks of a further approximate run (ZVCPEP), the state
// checks after every step of the approximate run (ZVCPSC "end-step", then
// ZVCPRS), the states report after a singular matrix ("rep-states"), the
// start of the accurate run (ZVCPSI, then ZVCPSC "acc"), the check at the
// end of a subinterval's accurate run ("end-subint") and at the end of the
// run ("end").
//
// What the phases read and write:
//   - the model's fixed tables (coefficients: CSNM, CNIN, CSTNST, CSTN,
//     CSDI; variables: VCST, VNIN, VSTN, VCLV) and the shared set tables
//     (JVINC5 SSZ, STNM, ELAD, the subset tables; JVINC3 STEL; JVINC6 SSMP);
//   - the condensed variables and the closure counts of the environment
//     (EnvironmentSetup: names, types, sizes, offsets, exocounts,
//     endcounts, shkcounts);
//   - the lists, letters and shocks of JVINC5 (EXLST/TEXLST,
//     ENDLST/TNDLST, SHLST/TSHLST, BGSET1, SBSET1, CPXNAP, CPSHAP,
//     SHOCK/TSHOCK, CMPWK1) and the levels arrays PRELEV, PSTLEV, PRELVI,
//     PSTLVI;
//   - the run words of CPRUNW (closure/complementarity_runs.hpp).
// Every state check is preceded, as the checks require, by ZVCPMS and the
// growth of RCMEM and UCMEM to the size it returns.
#pragma once

#include <cstdint>
#include <vector>

#include "closure/complementarity_checks.hpp"
#include "driver/pass_words.hpp"
#include "driver/run_state.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct EnvironmentSetup;
struct ModelState;

// The run's tables as ZVCPSC reads them, with the arrays derived for it
// (the model variables' component counts, the element status of the sets).
// Valid while the tables it views are not reallocated.
struct ComplementarityTables {
  CompModelTables t;
  CompSystem sys;
  CompClosureLists lists;
  std::vector<int32_t> vncomp;   // (1..NUMVC of the model) component counts
  CharArray known;               // *1 per set: "k" when its element names are in place
};

// Builds c over the model's tables m, the environment e and the shock work
// file swkun.  "E-Complementarity tables not set up" (banner) when the
// closure or the simulation tables are missing.
void complementarity_tables(const ModelTables& m, EnvironmentSetup& e, int32_t swkun,
                            ComplementarityTables& c, Chr err);

// The words of a state check besides the tables.
//
// | field    | meaning |
// |----------|---------|
// | step     | the step within its pass ("end-step") |
// | pre/post | the PRE and POST levels arrays (MMLVAL values) |
// | slc      | the SLC file and its state words ("end") |
// | accepted | in/out: the subinterval-accepted flag (cleared by "end-subint"/"end" with automatic accuracy) |
struct ComplementarityCheck {
  int32_t step = 1;
  const float* pre = nullptr;
  const float* post = nullptr;
  CompSlcFile slc;
  int32_t accepted = 1;
};

// ZVCPMS, ALLRCM("?") and ALLUCM("?") to its size, then ZVCPSC(action) with
// the run's words: KSINT is not read, NSUBIN, the option
// "complementarity do_approx_run" (CPAPRX), AUTOAC, the option
// "complementarity state/bound_error", CPRUNW::STEPW (its cpslen :=
// CPRUNW::CPSLEN first) and the debug options.  A warning ("W-...") is
// left in err.
void complementarity_state_check(CChr action, const RunState& s, ComplementarityTables& c,
                                 ComplementarityCheck& k, Chr err);

// ZVCPEP over the environment's closure counts and the lists of JVINC5:
// the closure and shocks of the approximate run from CPXNAP and CPSHAP.
void complementarity_closure_reset(EnvironmentSetup& e, Chr err);

// The approximate run's step control after the "end-step" check: ZVCPRS
// with CPRUNW's words, CPDONE and CPNEXT of s (kept equal to CPRUNW's),
// CPSTLN, CPNOAC, NSUBTO and the option redo_step_min_fraction.
// CPRDST := the redo-step flag.
void complementarity_step_control(RunState& s, bool& CPRDST, Chr err);

// The start of the approximate run's words (after ZVCPPR("approx")):
// CPVRSL := 0; CPCASE := 1, or 0 with debug option 182; CPDONE := 0 and
// CPSLEN := the standard step 1/MSTSL(1) when CPCASE is set; the step
// words cleared and the option redo_steps taken.
void start_approximate_words(const RunState& s, Chr err);

// The check at the end of the simulation: ZVCPSC("end") with the pre- and
// post-simulation levels PRELEV and PSTLEV, writing the "$CPINFO" arrays
// to the SLC file when the run has one (its state words SLCOPN and SLCDON;
// results on the Solution file: SLNDON).
void complementarity_end_check(ModelState& m, EnvironmentSetup& e, const RunState& s, Chr err);

// The levels after the subinterval (ZVFNLV with its first argument true):
// PSTLVI from PRELEV and the cumulative results ENDSOL.
void subinterval_levels(const ModelTables& m, Chr err);

}  // namespace qm
