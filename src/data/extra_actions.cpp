// The subset and transfer actions of the extra statements (see
// extra_actions.hpp).
#include "data/extra_actions.hpp"

#include "data/subset_maps.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "model/subsets.hpp"
#include "runctl/errors.hpp"

#include <algorithm>
#include <climits>

namespace qm {

void ZVDEAC(int32_t unit, CChr ACTP, ExtraActionTables& t, Chr lastact, int32_t& number, Chr err) {
  static constexpr const char* kWho = "ZVDEAC";
  // Tested before lastact is set or a record read, so a refusal leaves the unit and both outputs
  // as they were.
  if (t.LOWMEM) return internal_error("E-Cannot work when LOWMEM is true", kWho, err);
  lastact.assign(ACTP);
  const std::string act = ACTP.trimmed();
  if (act == "ss") {
    int32_t ssno = 0, small = 0;
    Text<1> sstp, code;
    ZVRSSI(unit, false, ssno, sstp, small, code, err);
    if (failed(err, kWho)) return;
    // Set ahead of the branches, so the caller has the subset's number even when its map fails.
    number = ssno;
    using namespace JVINC5;
    // Code "C" goes to ZVSSC whatever type the record holds.
    if (code.trimmed() == "C") {
      ZVSSC("jv", unit, t.prelim, ssno, SSMPST, small, NUMST, SSZ, JVINC6::DSSMP, "DSSMP",
            JVINC6::SSMP, err);
      failed(err, kWho);
      return;
    }
    const std::string type = sstp.trimmed();
    if (type == "n") {
      if (ssno < 1 || ssno > SSMPST.size() || small < 1 || small > SSZ.size())
        return error_return("E-Damaged subset record", kWho, err);
      // Last SSMP element the map needs: start 101 and size 50 give 50 + 101 - 1 = 150. The sum is
      // taken in 64 bits and capped at INT32_MAX, so that it cannot wrap to a small or negative
      // request.
      const int64_t need = int64_t{SSZ(small)} + SSMPST(ssno) - 1;
      INCPAR(static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)), JVINC6::DSSMP, "DSSMP", err);
      if (isfatal(err)) return PERETM(kWho, err);
      int32_t dummyno = 0, dummyver = 0;
      // Without data units ZVNISS works on locals that say no file is open, and on unit 0; what it
      // stores there is dropped.
      int32_t& lfno = t.du != nullptr ? t.du->LFNORD : dummyno;
      int32_t& lfver = t.du != nullptr ? t.du->LFVORD : dummyver;
      ZVNISS("jv", unit, ssno, JVINC6::DSSMP, JVINC6::SSMP, STNM, SSZ, ELAD, JVINC3::STEL, MMNFL,
             AFN, AFS, lfno, lfver, t.version, t.du != nullptr ? t.du->RDUN : 0, SSMPST, err);
      failed(err, kWho);
      return;
    }
    if (type == "i") {
      ZVISS("jv", unit, ssno, MMNSS, SSIOS, NUMST, SSZ, STIST, ELAD, JVINC3::STEL, t.prelim, err);
      failed(err, kWho);
      return;
    }
    return internal_error("E-Unexpected SETTP", kWho, err);
  }
  if (act == "tr") {
    // The call below dereferences all three pointers. A transfer leaves number unchanged.
    if (t.du == nullptr || t.fl == nullptr || t.st == nullptr)
      return internal_error("E-Transfer tables not given", kWho, err);
    ZVTRHD("jv", unit, t.newflag, t.updflag, t.firststep, t.report, t.accnext, *t.du, *t.fl, t.nupd,
           *t.st, err);
    failed(err, kWho);
    return;
  }
  internal_error("E-Unexpected ACTP", kWho, err);
}

}  // namespace qm
