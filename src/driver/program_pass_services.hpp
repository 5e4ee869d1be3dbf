// The program's own routines behind a pass (PassServices of
// driver/pass_control.hpp).  Each service works on the tables it is given
// here; the preparation sets them once they exist (the equation groups'
// argument list and the organisation's argument list come with the memory
// plan and the sparse equation store).  A service whose tables are not
// given yet does nothing, so that a run whose earlier phases are still
// being joined goes on as before.
//
// Joined so far: the equation groups M00006 to M00011 after POSFIL("BEQS"),
// the organisation and solve SSEQB, the reallocation of the store
// (ALLMNZ "e" with the sizes the solve recorded) and the rewind of the
// equations work file.  Not yet joined (they need the step preparation,
// the step-solve tables and the data units): ZVPRS, SSRWCV, ZVCEPS, the
// column work (ZVPBU, SSVFTS, M00012, ZVCMPV, ZVSMV, ZVCBSL), ZVPEXT, the
// Solution-file blocks, ZVRLUT, the update groups, SSWDWK, the temporary
// BCV file, the complementarity checks and ZVCDF.
#pragma once

#include <cstdint>

#include "driver/equation_system.hpp"
#include "driver/pass_control.hpp"
#include "model/equations/equation_args.hpp"

namespace qm {

struct ProgramPassServices : PassServices {
  int32_t AXSUN = 0;                           // the Auxiliary Statement file
  equations::EquationArgs* eqargs = nullptr;   // the groups' argument list
  EquationSystemArgs* system = nullptr;        // SSEQB's arguments
  EquationSystemParts* parts = nullptr;        // SSEQB's writers and solve
  // The sizes of MMNZ and MMNZ1 the solve found it needs (its redo words).
  const int32_t* NWMNZ = nullptr;
  const int32_t* NWMNZ1 = nullptr;

  void equation_group(int32_t g, RunState& s, PassWords& w, Chr err) override;
  void organise_and_solve(RunState& s, PassWords& w, Chr err) override;
  void reallocate_store(RunState& s, PassWords& w, Chr err) override;
  void rewind_ewk(RunState& s, PassWords& w, Chr err) override;
};

// The program's set, used by MainPhases without services of its own.
ProgramPassServices& program_pass_services();

}  // namespace qm
