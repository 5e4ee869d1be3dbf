#include "driver/run_end.hpp"

namespace qm {
namespace {

// The first fatal error wins; a warning is kept when nothing failed.
void keep_first(Chr err, const ErrText& e) {
  if (isfatal(err) || e.trimmed().empty()) return;
  if (isfatal(e) || err.trimmed().empty()) err.assign(e);
}

}  // namespace

void close_run(const RunEndWords& w, RunEndCalls& c, Chr err) {
  ErrText e24, e25, e26;
  c.close_files(e24);
  keep_first(err, e24);
  if (w.DOSIM && w.WARNEQ) {
    c.warn_equations(e25);
    keep_first(err, e25);
  }
  if (w.MEMREP) {
    c.memory_report(e26);
    keep_first(err, e26);
  }
  if (w.SNGMOD && !isfatal(err)) {
    err.assign("E-LHS Structurally Singular");
    c.origin(err);
  }
}

}  // namespace qm
