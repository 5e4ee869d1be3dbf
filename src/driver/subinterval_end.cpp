#include "driver/subinterval_end.hpp"

#include "runctl/clock.hpp"
#include "runctl/messages.hpp"

namespace qm {

bool update_due(const RunState& s, bool DOUD) {
  return (s.EXTRAP && (s.KSINT < s.NSUBIN || DOUD)) ||
         (s.NMSOL == 1 && DOUD && (!s.CPAPPR || s.CPNOAC));
}

void end_subinterval(RunState& s, bool DOUD, SubintervalEndCalls& c, Chr err) {
  s.SIREJ = false;
  s.SICONT = true;
  // After a singular left-hand side (automatic accuracy, a later step) the
  // subinterval has no solutions to update from: straight to the accuracy
  // check, which rejects it.
  if (s.LHSSNG) s.SICONT = false;
  else if (update_due(s, DOUD)) {
    c.update(s, err);
    if (isfatal(err)) return;
  } else if (s.EXTRAP) {
    c.discard_solution_versions(s, err);
    if (isfatal(err)) return;
  }
  // A range test that failed under automatic accuracy goes straight to the
  // accuracy check, which rejects the subinterval.
  if (s.SICONT && s.CPACCR) {
    c.complementarity_check(s, err);
    if (isfatal(err)) return;
  }

  // The convergence record weighs by the subinterval just done, before
  // the accuracy check moves the fractions on.
  const double start = s.SISTRT, length = s.SILEN;
  if (!s.AUTOAC) {
    // After the singular-system fallback the start stays at 1.0.
    if (!s.SNGMOD) s.SISTRT = s.SIEND;
  } else {
    SubintervalChecks checks;
    checks.ok = s.UPDOK && s.CPOK && !s.LHSSNG;
    checks.solved = !s.LHSSNG;
    c.accuracy(s, checks, err);
    if (isfatal(err)) return;
  }
  if (s.NSUBIN > 1 || s.AUTOSV) {
    c.convergence(s, start, length, err);
    if (isfatal(err)) return;
  }
  if ((s.KSINT > 1 || s.AUTOAC) && s.EXTPAS) {
    c.close_data_files(s, err);
    if (isfatal(err)) return;
  }
  KQCPU(s.CPUNOW, err);
  if (isfatal(err)) return;
  if ((s.NSUBIN > 1 || s.AUTOSV) && s.CPUREP) {
    KQTOG("t", 0, "[CPU for subinterval number %i is %r seconds.]", R"(\x)", R"(\x)", " ", " ",
          " ", s.KSINT, 0, s.CPUNOW - s.SICPU0, 0.0f, err);
    if (isfatal(err)) return;
  }
  s.SIREJ = s.AUTOAC && !s.ACCSUB;
}

}  // namespace qm
