// The shared steps of the generated updates: the final-step flag of the
// groups and the end of each update (ZVUDA between the taking and giving
// back of RWORK, and the closing floating-point check).
#include "data/statement_executor.hpp"
#include "includes/statement_adapter.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/work_arrays.hpp"
#include "update/coefficient_update.hpp"
#include "update/generated/update.hpp"

namespace qm::generated {

bool update_record(const UpdateGroup& g, int32_t fin, CChr group, Chr err) {
  if (g.run == nullptr) {
    internal_error("E-No statement run", group, err);
    return false;
  }
  StatementRun& r = *g.run;
  const int32_t finalstep = r.finalstep;
  const bool report = r.report;
  r.finalstep = fin;
  r.report = g.echo != 0;
  SSSCRS("zv", 1, g.axsunit, false, r, err);
  r.finalstep = finalstep;
  r.report = report;
  return !failed(err, group);
}

int32_t final_step_flag(const UpdateGroup& g) {
  if (g.approx && g.approxonly) return g.approxdone == 1.0 ? 1 : 0;
  return g.stepctr == g.nstepsol && !g.approx ? 1 : 0;
}

void update_finish(CChr routine, CChr name, int32_t n, const Array<float>& c, Array<float>& u,
                   const Dims7& ext, const UpdateStep& step, Chr err) {
  KQARW(static_cast<int32_t>(c.size()), err);
  if (failed(err, routine)) return;
  ZVUDA(step.dwkunit, step.dwkp(n), step.step, step.nsteps, step.method, ext, ext,
        c.data(), u.data(), KQRWK::RWORK.data(), 1, "p", err);
  if (isfatal(err)) {
    ErrText spare;  // RWORK is given back also when the update failed
    KQDRW(spare);
    PERET(routine);
    return;
  }
  KQDRW(err);
  if (failed(err, routine)) return;
  const Text<96> where = joined(R"( while calculating update of coefficient ")", name, R"(")");
  KQAPRW(where, " ", err);
  if (failed(err, routine)) return;
}

}  // namespace qm::generated
