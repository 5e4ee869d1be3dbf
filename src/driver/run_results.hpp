// The results written at the end of a run that simulated, after its last
// subinterval and before the end-of-run reports: the results automatic
// accuracy kept back, the variable types of the Solution file, the UDC and
// AVC files, the accuracy summary of the whole simulation, the levels
// results and the complementarity states at the end.
//
// run_results holds the order and the conditions; the callees are reached
// through RunResultsCalls, which the main program binds (main_program.cpp)
// and the tests script.
#pragma once

#include "driver/run_state.hpp"
#include "runctl/errstr.hpp"

namespace qm {

struct RunResultsCalls {
  virtual ~RunResultsCalls() = default;
  // Under automatic accuracy: the subtotal blocks "STLS" (kind "S") from
  // the EN work file and the block "CUMS"; sets SLNDON.
  virtual void kept_results(RunState& s, Chr err) = 0;
  virtual void variable_types(Chr err) = 0;          // WRVCTP: block "VCTP"
  virtual void udc_files(Chr err) = 0;               // ZVWACV "top" (UDC, AVC), ZVWUDC
  virtual void accuracy_summary(RunState& s, Chr err) = 0;  // ZVWOAS
  virtual void final_levels(Chr err) = 0;            // ZVFNLV with its first argument false
  virtual void levels_blocks(Chr err) = 0;           // "STLV" columns 1 to 3, then WRLSL4
  virtual void complementarity_end(Chr err) = 0;     // ZVCPSC("end")
};

struct RunResultsWords {
  bool LEVCAL = false;  // levels results are computed
  bool LEVOUT = false;  // option "levels results": they go on the Solution file
  int32_t NUMCP = 0;    // complementarities of the model
};

// Steps in order: kept results (AUTOAC), "VCTP" (DOSIM), the UDC and AVC
// files (XTRAWN), the accuracy summary (DOSIM and NSUBIN > 1), then, only
// with LEVCAL, the final levels, their blocks (LEVOUT) and the
// complementarity states (NUMCP > 0).
void run_results(RunState& s, const RunResultsWords& w, RunResultsCalls& c, Chr err);

}  // namespace qm
