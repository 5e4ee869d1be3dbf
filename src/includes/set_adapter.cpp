/*
 * Builds one set from its statement: ZVRSTI reads three coefficient numbers, their integer values
 * go into the first places of ICMEM, and ZVST builds the set with ICMEM at hand. The copies must
 * therefore come before ZVST.
 */
#include "includes/set_adapter.hpp"

#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/sets.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"

namespace qm {

void SSST(CChr kind, int32_t unit, int32_t SETNO, SweepContext& ctx, Chr err) {
  int32_t n1 = 0, coef[3] = {0, 0, 0};
  ZVRSTI(kind, unit, n1, coef[0], coef[1], coef[2], err);
  if (failed(err, "SSST")) return;
  // Grown once before the loop, so that all three places exist when pointers into ICMEM are
  // formed.
  ALLICM("?", 3, err);
  if (failed(err, "SSST")) return;
  for (int32_t k = 1; k <= 3; ++k) {
    // A skipped place keeps its old content and the others do not move up: numbers 0, 8, 0 write
    // only the second place.
    if (coef[k - 1] <= 0) continue;
    // One integer value into place k; no room for a real one.
    SSCTRI(JVINC5::MMNST, JVINC5::SSZ, coef[k - 1], 0, nullptr, 1, JVINC4::ICMEM.data() + (k - 1),
           err);
    if (failed(err, "SSST")) return;
  }
  int32_t setno = SETNO;
  ZVST(kind, unit, setno, JVINC5::NUMST, JVINC5::SSZ, JVINC5::SZUB, JVINC5::STIST, JVINC5::ELAD,
       JVINC5::STNM, JVINC4::ICMEM, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, read_unit_file(ctx),
       read_unit_version(ctx), ctx.version, read_unit(ctx), false, JVINC6::DSSMP, JVINC6::SSMP, JVINC5::SSMPST,
       ctx.check_names, ctx.NELUSE, ctx.NSSMP, err);
  if (failed(err, "SSST")) return;
}

void SSST(SweepContext& ctx, int32_t SETNO, Chr err) { SSST("zv", ctx.AXSUN, SETNO, ctx, err); }

}  // namespace qm
