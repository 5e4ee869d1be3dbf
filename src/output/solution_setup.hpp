// ZVSSIM: the set-up records of the Solution file, written once per run
// at the first solve, after the opening records of the set-up:
//
//   "MODL"  [4 blanks, model name (8), version (i4), identifier (60)]
//   "VDSC"  the verbal description, 79-character strings (lines 1..NUMDES)
//   "VARS"  names (15) and sizes of the reported variables (status "c" or
//           "b", table order)
//   "OREX"  exogenous components (component-pointer block, EXLST)
//   "ORND"  endogenous components (ENDLST)
//   "UVAL"  [4 blanks, pivoting parameter U (r4)]
//   "SHCK"  shocked components (SHLST), then at once the TSHOCK shock
//           values as blocked reals
//   "CINA"  [4 blanks, "y" (only the cumulative solution: SSL NONE and no
//           subtotals) or "b", "n"]
//   "CMND"  the cumulatively-retained endogenous components (CNDLST)
//   "STNM" "STSZ" "STLB", "ELST"+"Ennn", "VCNA" "VCAR" "VCLB" "VCST",
//   "STTP" "SSI1" "SSMP"  (output/model_info_blocks.hpp)
//
// Closure counts of a reported variable: status "c" (the n-th condensed
// variable) the closure's n-th exogenous, endogenous and shocked counts;
// status "b" 0 exogenous, all components endogenous, 0 shocked.  The
// closure's lists serve unchanged ("b" variables need no entries).
//
// State: a flag that the top has been written (reset_solution_setup_state
// for tests and a new run); a second writing is "E-Top of Solution file
// written twice" (banner).
#pragma once

#include <cstdint>

#include "closure/interactive_choice.hpp"
#include "output/bcv_file.hpp"
#include "output/verbal_description.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

void reset_solution_setup_state();

// The variable tables of the model (as read from the Auxiliary Table file).
struct ModelVariables {
  int32_t nvar = 0;
  const CharArray* names = nullptr;   // 15 characters
  Arr<const int32_t> sizes;           // components of each variable
  const CharArray* status = nullptr;  // "c", "b", "B", "s"
  Arr<const int32_t> narg;            // VNIN
  int32_t mmarg = 0;
  Arr<const int32_t> args;            // VSTN, list after list
  const CharArray* labels = nullptr;  // 80 characters
};

// The reported variables (out), built by ZVSSIM.
struct ReportedVariables {
  int32_t mmrep = 0;                  // capacity of the tables
  int32_t nrep = 0;
  CharArray* names = nullptr;         // 15 characters
  Arr<int32_t> sizes, narg;
  int32_t mmdbv = 175;                // capacity of DBVCSN
  Arr<int32_t> DBVCSN;
  Arr<int32_t> exo, endo, shk;        // closure counts
};

// The closure and the shocks of the condensed variables (in order).
struct ClosureAndShocks {
  Arr<const int32_t> exo, endo, shk;  // counts per condensed variable
  int32_t MMLIST = 0;
  Arr<const int32_t> EXLST;  int32_t TEXLST = 0;
  Arr<const int32_t> ENDLST; int32_t TNDLST = 0;
  Arr<const int32_t> SHLST;  int32_t TSHLST = 0;
  int32_t MMSHK = 0;
  Arr<float> SHOCK;          int32_t TSHOCK = 0;  // read back when readshocks
};

// The retained choices (out).
struct RetainedChoices {
  ChoiceList cum;   // "CMND": counts, TCNLST, CNDLST
  ChoiceList xac;   // XAC-retained: counts, TSXLST, SLXLST
};

// The run as ZVSSIM needs it.
struct SolutionSetupRun {
  int32_t slnunit = 0, axtunit = 0, shunit = 0;
  int32_t mmrli = 8000, mmrlr = 8000, mmrlch = 30000;
  DescribedMethod method;          // the run's (or the approximate run's)
  char SSL = 'n';                  // "n", "a" or "l"
  int32_t NSUBTO = 0;
  bool XACFLG = false, AUTACC = false, svx = false;
  bool accurate_run = false;       // the accurate run after an approximate one
  bool approximate_run = false;
  bool CPRDOS = false, SCSHM = false;
  bool readshocks = false;         // reread the shocks from the shock work file
  float U = 0.1f;                  // pivoting parameter
  CChr modelname, identifier;
  int32_t version = 1;
  const BcvTables* sets = nullptr; // set and subset tables for the blocks
  const CharArray* STLB = nullptr; // set labels (80 characters)
};

// ZVSSIM: see the file head.  needed (out): per variable "y" when its
// status is "c" and it has an endogenous or a shocked component, else "n".
void ZVSSIM(const SolutionSetupRun& run, const ModelVariables& vars, ReportedVariables& rep,
            ClosureAndShocks& cl, RetainedChoices& keep, CharArray& needed, Chr err);

}  // namespace qm
