// Statement selection and the per-step resets (see statement_selection.hpp).
#include "model/statement_selection.hpp"

#include <algorithm>

#include "files/ha_char_arrays.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// The state of one ZVRFTD call: the flags, the tables and the marks.
struct Selection {
  const SweepFlags& f;
  const CoefficientTables& cs;
  CharArray& CSRC;
  bool first;

  bool is_coef(int32_t c) const { return c >= 1 && c <= cs.NUMCS; }
  bool required(int32_t c) const { return eq(CSRC(c), "y"); }
  // Marks coefficient c required; entries that are no coefficient numbers
  // (-1, -100, 0) mark nothing.
  void mark(int32_t c) const {
    if (is_coef(c)) CSRC(c).assign("y");
  }
  // A read or formula of coefficient c that runs only when required.
  bool on_demand(int32_t c) const { return cs.CSMD(c) < 1 || cs.CSMC(c) < 1; }
  // Whether a display (or write) of group g is due: the flag, for a model
  // group its kept copy too, and the first pass or DWS.
  bool due(bool flag, bool kept, int32_t g) const {
    return flag && (g > f.NUMIG0 || kept) && (first || f.DWS);
  }
};

// The number of entries of all groups.
int64_t all_entries() {
  using namespace JVINC5;
  int64_t n = 0;
  for (int32_t g = 1; g <= NUMIG; ++g) n += std::max(NCSRIG(g), 0);
  return n;
}

// Step 9: the backward walk over the groups.
void walk_groups(const Selection& s, Chr err) {
  using namespace JVINC5;
  const SweepFlags& f = s.f;
  int64_t q = all_entries();  // the entries before group g
  for (int32_t g = NUMIG; g >= 1; --g) {
    const int32_t n = NCSRIG(g);
    q -= std::max(n, 0);
    auto entry = [q](int32_t k) { return CSRIG(q + k); };
    const CChr type = IGTP(g);
    if (eq(type, "ds") || eq(type, "wr")) {
      TSTEQI(n, 1, "E 1 110", err);
      if (failed(err, "ZVRFTD")) return;
    }
    if (eq(type, "ds")) {
      if (!f.PRELIM && s.due(f.DODSP, f.KDSP, g)) s.mark(entry(1));
    } else if (eq(type, "wr")) {
      if (!f.PRELIM && s.due(f.DOWR, f.KWR, g) && entry(1) > 0) s.mark(entry(1));
    } else if (eq(type, "zd")) {
      if (n > 0) {
        if (n != 1) {
          internal_error("E-NCSIV/zd problem", "ZVRFTD", err);
          return;
        }
        s.mark(entry(1));
      }
    } else if (eq(type, "st")) {
      if (s.first || f.PRELIM)
        for (int32_t k = 1; k <= n; ++k) s.mark(entry(k));
    } else if (eq(type, "rd") || eq(type, "fm")) {
      const bool read = eq(type, "rd");
      const int32_t c = n >= 1 ? entry(1) : 0;
      bool runs = false;
      if (!read && c == -1) {
        runs = f.PRELIM;
      } else if (!read && c == -100) {
        runs = !f.PRELIM && f.DOASRT && (g > f.NUMIG0 || f.KASRT);
      } else if (!s.is_coef(c)) {
        internal_error("E-Unexpected CSNO here", "ZVRFTD", err);
        return;
      } else if (s.on_demand(c)) {
        runs = f.DOALLI || s.required(c);
        if (read && !runs) runs = n == 2 && f.PRELIM && entry(2) == -1;
      } else {
        runs = s.first || f.PRELIM;
      }
      if (runs) {
        DOIG(g).assign("y");
        if (!read)
          for (int32_t k = 2; k <= n; ++k) s.mark(entry(k));
      }
    }
  }
}

// Step 10: related reads (the same read number as their second entry) run
// together with a read that runs.
void related_reads(const Selection& s) {
  using namespace JVINC5;
  auto paired = [&](int32_t g) { return eq(IGTP(g), "rd") && NCSRIG(g) == 2; };
  int64_t q = all_entries();  // the entries before group g
  for (int32_t g = NUMIG; g >= 1; --g) {
    q -= std::max(NCSRIG(g), 0);
    if (!paired(g) || !eq(DOIG(g), "y")) continue;
    const int32_t r = CSRIG(q + 2);
    const int32_t last = s.f.PRELIM ? NUMIG : g - 1;
    int64_t p = 0;  // the entries before group h
    for (int32_t h = 1; h <= last; ++h) {
      if (paired(h) && CSRIG(p + 2) == r) DOIG(h).assign("y");
      p += std::max(NCSRIG(h), 0);
    }
  }
}

}  // namespace

void ZVRFTD(const SweepFlags& f, int32_t AXTUN, const CoefficientTables& cs,
            const VariableTables& vc, const CharArray& VNEED, CharArray& CSRC, Chr err) {
  using namespace JVINC5;
  Text<8> echo;
  KQEHA(echo, err);
  if (failed(err, "ZVRFTD")) return;
  KQSEHA("off", err);
  if (failed(err, "ZVRFTD")) return;
  if (f.DOALLI && f.PRELIM) {
    internal_error("E-PRELIM/DOALLI problem", "ZVRFTD", err);
    return;
  }
  const Selection s{f, cs, CSRC, f.KPASS == 1 && f.KMSOL == 1 && f.KSUBIN == 1};
  const int32_t ncs = std::min<int64_t>(cs.NUMCS, CSRC.size());
  for (int32_t g = 1; g <= NUMIG; ++g) DOIG(g).assign("n");
  for (int32_t c = 1; c <= ncs; ++c) CSRC(c).assign("n");

  if (!eq(f.RNGINI, "n") && s.first) {
    Text<70> longname;
    GETCVC(AXTUN, "CSRC", CSRC, static_cast<int32_t>(CSRC.size()), 1, cs.NUMCS, 1, longname, err);
    if (failed(err, "ZVRFTD")) return;
  }
  if (f.KEEP1 || f.KEEP2) {
    const int32_t last = f.ALLCS ? cs.NUMCS : std::min(cs.NUCS, cs.NUMCS);
    for (int32_t c = 1; c <= last; ++c)
      if (cs.CSOW(c) == 0) s.mark(c);
  }
  if (f.LEVCAL && s.first)
    for (int32_t v = 1; v <= vc.NUMVC; ++v)
      if (vc.VCLV(v) > 0) s.mark(vc.VCLV(v));
  const bool simneed =
      f.MULTI || (f.WSIMST && s.first && f.DOEQ && !f.USEEQF && !f.RUNFLG);
  if (simneed && !f.PRELIM)
    for (int32_t c = 1; c <= ncs; ++c)
      if (eq(cs.CSNU(c), "y")) s.mark(c);
  if (!f.PRELIM && f.DOEQ) {
    int64_t p = 0;
    for (int32_t v = 1; v <= vc.NUMVC; ++v) {
      const int32_t k = std::max(vc.NCSV(v), 0);
      if (eq(VNEED(v), "y"))
        for (int64_t j = p + 1; j <= std::min<int64_t>(p + k, vc.NCSMV); ++j) s.mark(vc.CSMV(j));
      p += k;
    }
  }
  walk_groups(s, err);
  if (isfatal(err)) return;
  if (s.first || f.PRELIM) related_reads(s);
  KQSEHA(echo, err);
  if (failed(err, "ZVRFTD")) return;
}

void ZVBPRE(bool prelim, bool useeqf, int32_t& nxrcm, int32_t& nxicm, CoefficientTables& cs,
            int32_t& nssmp, Chr /*err*/) {
  if (useeqf || !prelim) return;
  nxrcm = 0;
  nxicm = 0;
  for (int32_t c = 1; c <= cs.NUMCS; ++c) cs.CSPS(c) = cs.CSPS(c) == 0 ? -1 : 0;
  nssmp = 0;
  for (int32_t k = 1; k <= JVINC5::NUMSS; ++k) JVINC5::SSMPST(k) = 0;
}

void ZVIAFS(int32_t MMNFL, CharArray& AFS, Chr /*err*/) {
  for (int32_t k = 1; k <= 9; ++k)
    for (int32_t i = 1; i <= MMNFL; ++i) AFS(i, k).assign("n");
}

void ZVMELS(int32_t NUMST, CharArray& STELST, Chr /*err*/) {
  for (int32_t s = 1; s <= NUMST; ++s)
    if (!eq(STELST(s), "u")) STELST(s).assign("k");
}

namespace {

bool set_kind(CChr type) { return eq(type, "st") || eq(type, "ss"); }

// The number of groups of type `type` from group 1 to group g.
int32_t count_of(const CharArray& IGTP, CChr type, int32_t g) {
  int32_t n = 0;
  for (int32_t h = 1; h <= g; ++h)
    if (eq(IGTP(h), type)) ++n;
  return n;
}

}  // namespace

void ZVLSS(int32_t NUMIG, const CharArray& IGTP, int32_t NUMIG0, Chr lastkind, int32_t& count,
           bool& noafter, Chr /*err*/) {
  lastkind.assign("1 ");
  count = 0;
  for (int32_t g = NUMIG; g >= 1; --g) {
    if (!set_kind(IGTP(g))) continue;
    lastkind.assign(IGTP(g));
    count = count_of(IGTP, IGTP(g), g);
    break;
  }
  noafter = true;
  for (int32_t g = std::max(NUMIG0, 1); g <= NUMIG; ++g)
    if (set_kind(IGTP(g))) noafter = false;
}

void ZVLSSW(int32_t NUMIG, const CharArray& IGTP, int32_t NUMIG0, int32_t MMNWR,
            const Array<int32_t>& WRFLN, int32_t MMNFL, const CharArray& FLTYP,
            const CharArray& FLFM, bool shocks, Chr lastkind, int32_t& pos, bool& noextra,
            Chr /*err*/) {
  // The ordinal of each "wr" group among the "wr" groups, and whether a
  // group matters.
  auto matters = [&](int32_t g, int32_t ordinal) {
    if (set_kind(IGTP(g))) return true;
    if (!eq(IGTP(g), "wr") || ordinal < 1 || ordinal > MMNWR) return false;
    const int32_t fl = WRFLN(ordinal);
    if (fl == -1) return true;
    return fl >= 1 && fl <= MMNFL && eq(FLTYP(fl), "new") && eq(FLFM(fl), "t");
  };
  int32_t writes = 0;
  for (int32_t g = 1; g <= NUMIG; ++g)
    if (eq(IGTP(g), "wr")) ++writes;
  lastkind.assign("1 ");
  pos = 0;
  noextra = true;
  int32_t ordinal = writes;  // the ordinal of the last "wr" group at or before g
  bool found = false;
  for (int32_t g = NUMIG; g >= 1; --g) {
    const bool wr = eq(IGTP(g), "wr");
    if (matters(g, wr ? ordinal : 0)) {
      if (g > NUMIG0) noextra = false;
      if (!found) {
        found = true;
        lastkind.assign(IGTP(g));
        pos = wr ? g : count_of(IGTP, IGTP(g), g);
      }
    }
    if (wr) --ordinal;
  }
  if (shocks) {
    lastkind.assign("dn");
    pos = NUMIG + 1;
  }
}

}  // namespace qm
