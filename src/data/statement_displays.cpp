// The DISPLAY branch of ZVSCRS and the WRITE of one set or of all sets.
#include <algorithm>

#include "data/statement_parts.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/work_arrays.hpp"
#include "text/display_file.hpp"
#include "text/labelled_writes.hpp"

namespace qm::statement {

// The display reads either the coefficient's own memory or, for an argument kind "S", a packed
// copy of the chosen elements in the work array. one_statement sizes that array for the whole
// coefficient beforehand and gives it back afterwards.
void do_display(Statement& s, StatementRun& r, Chr err) {
  DisplayData d;
  d.dtype = s.CSTP;
  d.name = s.name;
  d.ndim = s.NARG;
  const bool subsets = eq(s.ACTP, "S");
  if (eq(s.CSTP, "r")) {
    if (s.CSPOS < 1 || s.CSPOS > JVINC4::DRCMEM)
      return position_out_of_range(s.CSPOS, JVINC4::DRCMEM, "DRCMEM", err);
    d.rdata = JVINC4::RCMEM.data();
    if (subsets) {
      move_real(s, "f", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC4::RCMEM.data(), err);
      if (failed(err, kWho)) return;
      d.rdata = KQRWK::RWORK.data();
    }
  } else {
    if (!integer_checks(s, err)) return;
    d.idata = JVINC4::ICMEM.data();
    if (subsets) {
      move_int(s, "f", KQIWK::IWORK.data(), KQIWK::DIWORK, JVINC4::ICMEM.data(), err);
      if (failed(err, kWho)) return;
      d.idata = KQIWK::IWORK.data();
    }
  }
  for (int32_t k = 0; k < 7; ++k) {
    const size_t u = static_cast<size_t>(k);
    // The layout must match the source chosen above. In coefficient memory, an argument of
    // declared size 10 fixed at element 4 has D 10, T 4 and S 1; a packed range of 3 elements has
    // D 3, T 1 and S 3. An empty range keeps D at 1 but S at 0.
    d.D[k] = subsets ? std::max(1, s.N[u]) : s.D[u];
    d.T[k] = subsets ? 1 : s.S[u];
    d.S[k] = s.N[u];
    d.csize[k] = s.setsize[k];
    d.cset[k] = k < s.NARG ? s.sets[k] : 0;
    d.dset[k] = k < s.NARG ? s.ranged[k] : 0;
    d.dsev[k] = s.fixed[k];
  }
  d.usework = true;
  d.rwsize = KQRWK::DRWORK;
  d.rwork = KQRWK::RWORK.data();
  d.iwsize = KQIWK::DIWORK;
  d.iwork = KQIWK::IWORK.data();
  CharArray text(80, {1});
  text(1).assign(s.label);
  DisplayOptions fallback;
  // Without counters from the caller, both counts start at 0 and are lost on return.
  int32_t page = 0, lines = 0;
  ZVDSP("zv", r.dspunit, d, model_sets(), 1, text, r.dopt != nullptr ? *r.dopt : fallback,
        r.pageno != nullptr ? *r.pageno : page, r.lines != nullptr ? *r.lines : lines, err);
  if (failed(err, kWho)) return;
}

void do_set_write(Statement& s, StatementRun& r, Chr err) {
  (void)r;
  if (eq(s.CSTP, "s")) {
    if (!s.write || s.CSNO >= 0) return internal_error("E-Unexpected when CSTP=s", kWho, err);
    // Sets are held as negative numbers, so CSNO -3 means set 3.
    const int32_t set = -s.CSNO;
    if (set > JVINC5::NUMST) return internal_error("E-Unexpected set number", kWho, err);
    // lnblank is taken before the marker for a deliberately blank long name is cleared, so such a
    // name stays blank here and only a truly empty one gets this default.
    if (s.ha && s.lnblank) {
      const std::string ln = "Set " + JVINC5::STNM(set).trimmed() + " " + JVINC5::STLB(set).str();
      s.longname = CChr(ln.substr(0, 70));
    }
    if (!s.ha && !eq(s.form, "g")) {
      KQTOG("u", s.unit, R"(\n! Elements of the set '%t')", R"(\n! -------------------------\n)",
            R"(\x)", s.name, " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
    }
    ZVWSE(s.ha ? "h" : s.form, s.unit, set, JVINC5::SSZ.data(), model_sets(), s.header,
          s.longname, err);
    if (failed(err, kWho)) return;
    return;
  }
  // values_ok passes over statements that are not from the Auxiliary Statement file, so the form
  // and the sign of CSNO are tested here for those as well.
  if (!s.write || !s.ha || !eq(s.form, "h") || s.CSNO >= 0)
    return internal_error("E-Problem when CSTP=S", kWho, err);
  ZVWASE("h", s.unit, 0, JVINC5::NUMST, JVINC5::SSZ.data(), model_sets(), JVINC5::STLB,
         JVINC5::STELHD, err);
  if (failed(err, kWho)) return;
}

}  // namespace qm::statement
