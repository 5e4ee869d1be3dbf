#include "driver/run_results.hpp"

namespace qm {

void run_results(RunState& s, const RunResultsWords& w, RunResultsCalls& c, Chr err) {
  // Without automatic accuracy the final cycle of the last subinterval has
  // already written these.
  if (s.AUTOAC) {
    c.kept_results(s, err);
    if (isfatal(err)) return;
  }
  if (s.DOSIM) {
    c.variable_types(err);
    if (isfatal(err)) return;
  }
  if (s.XTRAWN) {
    c.udc_files(err);
    if (isfatal(err)) return;
  }
  if (s.DOSIM && s.NSUBIN > 1) {
    c.accuracy_summary(s, err);
    if (isfatal(err)) return;
  }
  if (!w.LEVCAL) return;
  c.final_levels(err);
  if (isfatal(err)) return;
  if (w.LEVOUT) {
    c.levels_blocks(err);
    if (isfatal(err)) return;
  }
  if (w.NUMCP > 0) c.complementarity_end(err);
}

}  // namespace qm
