// Stand-in for the executor SSSCRS (executors_standin.hpp).
#include "model/formulas/executors_standin.hpp"

#include "files/record_layout.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"

namespace qm {

void SSSCRS(SweepContext& ctx, Chr err) {
  // With a hook set, no record is consumed here, so the hook answers for the file position.
  if (executors_standin::statement_hook != nullptr) {
    executors_standin::statement_hook(ctx, err);
    return;
  }
  unsigned char act[6] = {};
  int32_t st = records::read(ctx.AXSUN, act, sizeof act);
  if (st != 0) {
    statement_read_failure(ctx.AXSUN, st, "SSSCRS", err);
    return;
  }
  // The action letters are the fifth and sixth bytes; 'wr', 'wm', 'rd' and 'ds' pass.
  const char a0 = static_cast<char>(act[4]), a1 = static_cast<char>(act[5]);
  const bool write = (a0 == 'w' && (a1 == 'r' || a1 == 'm'));
  if (!write && !(a0 == 'r' && a1 == 'd') && !(a0 == 'd' && a1 == 's')) {
    internal_error("E-Expected RD, WR, DS or WM", "SSSCRS", err);
    return;
  }
  st = records::skip(ctx.AXSUN);
  // A write has one record more than the others; skipping too few would leave the next reader in
  // the middle of this statement.
  if (st == 0 && write) st = records::skip(ctx.AXSUN);
  if (st != 0) statement_read_failure(ctx.AXSUN, st, "SSSCRS", err);
}

}  // namespace qm
