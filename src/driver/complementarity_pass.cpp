// The complementarity checks of a step of the approximate run, as the
// program's pass services run them: after the update the states of the
// step ("end-step") and the length of the next or the redone step
// (ZVCPRS); after a singular matrix the states that led to it
// ("rep-states").
#include "closure/complementarity_runs.hpp"
#include "driver/complementarity_phases.hpp"
#include "driver/model_state.hpp"
#include "driver/program_pass_services.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

void ProgramPassServices::complementarity_checks(RunState& s, PassWords& w, Chr err) {
  w.CPRDST = false;
  if (JVCOMP::NUMCP <= 0) return;
  if (model == nullptr || env == nullptr)
    return internal_error("E-Complementarity tables not set up", "Main Program", err);
  ComplementarityTables c;
  complementarity_tables(model->tables, *env, model->files.SWKUN, c, err);
  if (isfatal(err)) return;
  ComplementarityCheck k;
  k.step = s.ISTEP;
  complementarity_state_check("end-step", s, c, k, err);
  if (isfatal(err)) return;
  if (!s.CPSCTL) return;
  complementarity_step_control(s, w.CPRDST, err);
  if (isfatal(err)) return;
  // A redone step takes the first attempt's step solution scaled to the
  // new length.
  if (w.CPRDST && full != nullptr) full->fraction = CPRUNW::STEPW.frac;
}

void ProgramPassServices::complementarity_states(RunState& s, PassWords&, Chr err) {
  if (JVCOMP::NUMCP <= 0 || model == nullptr || env == nullptr) return;
  ComplementarityTables c;
  complementarity_tables(model->tables, *env, model->files.SWKUN, c, err);
  if (isfatal(err)) return;
  ComplementarityCheck k;
  k.step = s.ISTEP;
  complementarity_state_check("rep-states", s, c, k, err);
}

}  // namespace qm
