// One buffered row into the sparse equation store, the count messages of a
// submatrix and the check of the store's capacities.
#include "solve/equation_store.hpp"

#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "solve/entry_filing.hpp"

namespace qm {

void ZVANZ2(int32_t MCO, int32_t& nbuf, int32_t rowno, Arr<float> ENT, Arr<int32_t> ICN,
            const EquationStore& store, int32_t rowoff, int32_t coloff, int32_t& EQNZ,
            int32_t& lhscount, const StepContext& ctx, int32_t& shockcount, int32_t& reccount,
            Chr err) {
  (void)MCO;  // the buffer's views carry its capacity
  // rowno counts within the equation, so with rowoff 20 its third row is global row 23.
  const int32_t row = rowoff + rowno;
  const int32_t before = EQNZ;
  const int32_t count = nbuf;
  // The buffer is marked empty at once, so the caller can start the next row even though the
  // entries are still read below through count.
  nbuf = 0;
  int32_t failunit = 0, st = 0;
  if (ctx.reduced) {
    const bool second = filing::second_solution(ctx);
    const bool third = filing::third_solution(ctx);
    for (int32_t i = 1; i <= count && st == 0; ++i) {
      const float v = ENT(i);
      // Exact zeros are skipped before they are counted, unless the context asks to keep them.
      if (v == 0.0f && !ctx.keep_zeros) continue;
      const int32_t comp = coloff + ICN(i);
      const char letter = ctx.SHENV(comp, 0);
      if (letter == 'n') {
        // store_entry raises EQNZ before choosing the place. With MMNZ = 100, the 101st entry goes
        // to the spill file and EQNZ becomes 101.
        st = filing::store_entry(store, EQNZ, v, row, ctx.LHSMAP(comp));
        failunit = store.spill_unit;
      } else if (letter == 's' && v != 0.0f) {
        ++shockcount;
        filing::add_shock(ctx, second, third, v, row, comp);
        if (ctx.record_shocks) {
          st = filing::write_entry(ctx.ewk_unit, v, row, comp);
          failunit = ctx.ewk_unit;
          ++reccount;
        }
      }
    }
  } else {
    // In full mode a shocked entry is stored like any other and may also be recorded; shockcount
    // and the right-hand sides stay as they were.
    for (int32_t i = 1; i <= count && st == 0; ++i) {
      const float v = ENT(i);
      if (v == 0.0f && !ctx.keep_zeros) continue;
      const int32_t comp = coloff + ICN(i);
      st = filing::store_entry(store, EQNZ, v, row, comp);
      failunit = store.spill_unit;
      // Recording waits for a successful store, so failunit still names the spill unit if that
      // write failed.
      if (st == 0 && v != 0.0f && ctx.record_shocks && ctx.SHENV(comp, 0) == 's') {
        st = filing::write_entry(ctx.ewk_unit, v, row, comp);
        failunit = ctx.ewk_unit;
        ++reccount;
      }
    }
  }
  // EQNZ counts stored and spilled entries alike, so its growth is this row's share: from 250 to
  // 257 adds 7.
  lhscount += EQNZ - before;
  if (st == 0) return;
  KQWERR(failunit, st, err);
  PERETM("ZVANZ2", err);
}

void ZPECNZ(int32_t count, Chr err) {
  KQTO1(R"(    (Number of nonzeros is %i.))", " ", count, err);
  if (failed(err, "ZPECNZ")) return;
}

void ZVENZ2(int32_t lhscount, int32_t shockcount, Chr err) {
  // The wording depends on which counts are positive, so that a zero count is not printed beside
  // the other.
  if (lhscount > 0 && shockcount == 0) {
    KQTO1(R"(    (Number of nonzeros is %i, all on the LHS.))", " ", lhscount, err);
  } else if (lhscount == 0 && shockcount > 0) {
    KQTO1(R"(    (Number of nonzeros is %i, %s.))", "all corresponding to shocks", shockcount, err);
  } else if (lhscount > 0 && shockcount > 0) {
    KQTO2(R"(    (There are %i nonzeros on the LHS and %i %s.))", R"(\x)",
          "corresponding to shocks", " ", lhscount, shockcount, err);
  } else {
    KQTO(R"(    (Number of nonzeros is 0.))", err);
  }
  if (failed(err, "ZVENZ2")) return;
}

void ZVTZZ1(CChr tag, int32_t MMNZ1, int32_t MMNZ, Chr err) {
  (void)tag;
  // Equal capacities pass; the 20 per cent in the message is advice and is not tested.
  if (MMNZ1 >= MMNZ) return;
  KQTO2(R"(\n The parameter MMNZ1 declared in the main program must)",
        R"(\n   be at least as large as the value of MMNZ declared there.)", " ", " ", 0, 0, err);
  if (failed(err, "ZVTZZ1")) return;
  KQTO2(R"(\n Indeed, as a rough rule of thumb, we suggest making MMNZ1)",
        R"(\n  about 20 per cent larger than MMNZ.\n%s)",
        " You should edit this ZEPLA generated program to ensure", " ", 0, 0, err);
  if (failed(err, "ZVTZZ1")) return;
  KQTO1(R"(  this and then recompile and relink the program before%s)", " running it again.", 0,
        err);
  if (failed(err, "ZVTZZ1")) return;
  error_return("E-MMNZ1 less than MMNZ", "ZVTZZ1", err);
}

}  // namespace qm
