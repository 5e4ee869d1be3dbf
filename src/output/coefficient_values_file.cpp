#include "output/coefficient_values_file.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "files/file_names.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/open_sequential.hpp"
#include "files/ask_file_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVWACV";

// The table part, from "VRNO" to "CSMC".
void write_tables(int32_t u, int32_t lcnh, const CoefficientViews& c, const BcvTables& t,
                  const SlcExtraTables& x, Chr err) {
  const int32_t vrno = 3;
  PUTIM(u, "VRNO", &vrno, 1, 1, 1, 1, "SLC version number", err);
  if (failed(err, kWho)) return;
  const int32_t ns = t.NUMST;
  for (auto [h, v, ln] : {std::tuple{"SZUB", t.SZUB.data(), "SZUB"}, std::tuple{"SSZ ", t.SSZ.data(), "SSZ"},
                          std::tuple{"SIST", t.STIST.data(), "STIST"}}) {
    PUTIV(u, h, v, t.MMNST, 1, ns, 1, ln, err);
    if (failed(err, kWho)) return;
  }
  PUTCV(u, "STNM", *t.STNM, t.MMNST, 1, ns, 12, "STNM", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "STTP", *t.STTP, t.MMNST, 1, ns, 1, "STTP", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "ELST", *t.STELST, t.MMNST, 1, ns, 1, "STELST", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "STLB", *x.STLB, t.MMNST, 1, ns, 80, "STLB", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "ELAD", t.ELAD.data(), t.MMNST, 1, ns, 1, "ELAD", err);
  if (failed(err, kWho)) return;
  int32_t nel = 0;
  for (int32_t i = 1; i <= ns; ++i)
    if ((*t.STELST)(i).first() == 'k') nel = std::max(nel, t.ELAD(i) + t.SSZ(i) - 1);
  PUTCV(u, "STEL", *t.STEL, t.MMEL, 1, nel, 12, "STEL", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "SSMP", t.SSMP.data(), t.MMSSMP, 1, t.NSSMP, 1, "SSMAP", err);
  if (failed(err, kWho)) return;
  const int32_t nss = t.NUMSS;
  PUTIV(u, "SSIO", t.SSIOS.data(), t.MMNSS, 1, nss, 1, "SSIOS", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "SSMS", t.SSMPST.data(), t.MMNSS + 1, 1, nss + 1, 1, "SSMPST", err);
  if (failed(err, kWho)) return;
  if (nss > 999) {
    internal_error("E - too many subset maps", kWho, err);
    return;
  }
  std::vector<int32_t> map;
  for (int32_t s = 1; s <= nss; ++s) {
    const int32_t small = t.SSLTSN(s), big = t.SSBGSN(s), n = t.SSZ(small);
    map.assign(static_cast<size_t>(std::max(n, 1)), 0);
    const char type = (*t.STTP)(small).first();
    if (type == 'n') {
      for (int32_t j = 1; j <= n; ++j) map[static_cast<size_t>(j - 1)] = t.SSMP(t.SSMPST(s) + j - 1);
    } else if (type == 'i') {
      for (int32_t j = 1; j <= n; ++j) map[static_cast<size_t>(j - 1)] = j + t.SSIOS(s);
    } else {
      internal_error("E-Unexpected STTP", kWho, err);
      return;
    }
    char head[8], ln[32];
    std::snprintf(head, sizeof head, "S%03d", s);
    std::snprintf(ln, sizeof ln, "0%6d %6d %6d", s, small, big);
    const std::string longname = std::string(ln) + " " + (*t.STNM)(small).str() + " subset of " +
                                 (*t.STNM)(big).str();
    PUTIV(u, head, map.data(), static_cast<int32_t>(map.size()), 1, n, 1, longname, err);
    if (failed(err, kWho)) return;
  }
  PUTIV(u, "SSLS", t.SSLTSN.data(), t.MMNSS, 1, nss, 1, "SSLTSN", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "SSBS", t.SSBGSN.data(), t.MMNSS, 1, nss, 1, "SSBGSN", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "RDTX", *t.RDTX, t.MMRD, 1, t.NRD, 1, "RDTXOR", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "RDLN", *t.RDLN, t.MMRD, 1, t.NRD, 70, "RDLNM", err);
  if (failed(err, kWho)) return;
  PUTIM(u, "LCNH", &lcnh, 1, 1, 1, 1, "Last coefficient number which may be here", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "CSNM", *c.CSNM, c.MMCS, 1, lcnh, 12, "CSNAM", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "CSNI", c.CSNIND.data(), c.MMCS, 1, lcnh, 1, "CSNIND", err);
  if (failed(err, kWho)) return;
  int32_t nargs = 0;
  for (int32_t i = 1; i <= lcnh; ++i) nargs += c.CSNIND(i);
  PUTIV(u, "CSSN", c.CSSTN.data(), c.MMCSST, 1, nargs, 1, "CSSTN", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "CSLB", *c.CSLB, c.MMCS, 1, lcnh, 80, "CSLB", err);
  if (failed(err, kWho)) return;
  PUTCV(u, "CSTP", *c.CSTP, c.MMCS, 1, lcnh, 1, "CSTP", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "CSMD", c.CSMD.data(), c.MMCS, 1, lcnh, 1, "CSMPDM", err);
  if (failed(err, kWho)) return;
  PUTIV(u, "CSMC", c.CSMC.data(), c.MMCS, 1, lcnh, 1, "CSMPCD", err);
  if (failed(err, kWho)) return;
}

// The model's copy of coefficient k into the front of the transfer areas,
// at the current set sizes.
void copy_to_front(const BcvTables& t, const Array<int32_t>& SSZ, int32_t k, Chr err) {
  SSCTRI(t.MMNST, SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
         JVINC4::ICMEM.data(), err);
}

// The coefficient arrays.
void write_coefficients(CChr kind, int32_t u, int32_t lcnh, const CoefficientViews& c,
                        const BcvTables& t, const Array<int32_t>& SSZ, int32_t limit, bool echo,
                        Chr err) {
  int32_t first = 1;
  CoefficientSets cs;
  for (int32_t k = 1; k <= lcnh; first += c.CSNIND(k), ++k) {
    if ((*c.CSCALC)(k).first() == 'n') continue;
    if (c.CSOW(k) != 0) {
      internal_error("E-CSCALC,CSOW mismatch", kWho, err);
      return;
    }
    gather_coefficient_sets(c, t, k, first, cs);
    const Text<4> head = slc_coefficient_header(k);
    const char type = (*c.CSTP)(k).first();
    const bool zv = eq(kind, "zv");
    if (type == 'r') {
      ALLRCM("?", static_cast<int32_t>(cs.room), err);
      if (failed(err, kWho)) return;
      ALLICM("?", 1, err);
      if (failed(err, kWho)) return;
      if (zv) {
        copy_to_front(t, SSZ, k, err);
        if (failed(err, kWho)) return;
      }
      const float* a = JVINC4::RCMEM.data() + (zv ? 0 : c.CSMP(k) - 1);
      const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
      // The copy packs the values at the current sizes; in place they are
      // laid out at the upper bounds.
      PUT7RE(u, head, a, zv ? cs.ssz : cs.szub, ones, cs.ssz, true, true, cs.nargs, (*c.CSNM)(k), true, 7, cs.names,
             cs.stelst, cs.ssz.data(), cs.elad, t.MMEL, *t.STEL, (*c.CSNM)(k), limit, echo, err);
      if (failed(err, kWho)) return;
    } else if (type == 'i' && cs.nargs <= 2) {
      ALLICM("?", static_cast<int32_t>(cs.room), err);
      if (failed(err, kWho)) return;
      ALLRCM("?", 1, err);
      if (failed(err, kWho)) return;
      if (zv) {
        copy_to_front(t, SSZ, k, err);
        if (failed(err, kWho)) return;
      }
      const int32_t* a = JVINC4::ICMEM.data() + (zv ? 0 : c.CSMP(k) - 1);
      PUTIM(u, head, a, zv ? cs.ssz[0] : cs.szub[0], zv ? cs.ssz[1] : cs.szub[1], cs.ssz[0], cs.ssz[1], (*c.CSNM)(k), err);
      if (failed(err, kWho)) return;
    }
  }
}

}  // namespace

void gather_coefficient_sets(const CoefficientViews& c, const BcvTables& t, int32_t coef,
                             int32_t first, CoefficientSets& out) {
  out.nargs = c.CSNIND(coef);
  out.room = 1;
  for (int32_t j = 1; j <= 7; ++j) {
    if (j <= out.nargs) {
      const int32_t s = c.CSSTN(first + j - 1);
      out.ssz[j - 1] = t.SSZ(s);
      out.szub[j - 1] = t.SZUB(s);
      out.elad[j - 1] = t.ELAD(s);
      out.names(j).assign((*t.STNM)(s));
      out.stelst(j).assign((*t.STELST)(s));
    } else {
      out.ssz[j - 1] = out.szub[j - 1] = out.elad[j - 1] = 1;
      out.names(j).blank_out();
      out.stelst(j).assign("u");
    }
    out.room *= out.szub[j - 1];
  }
}

Text<4> slc_coefficient_header(int32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d", c);
  return Text<4>(b);
}

void ZVWACV(CChr kind, CChr action, CChr filekind, int32_t unit, int32_t pass, int32_t ksint,
            const CoefficientViews& c, const BcvTables& t, const SlcExtraTables& x,
            const Array<int32_t>& SSZ, RunFiles& f, EndOfRunFlags& g, int32_t limit, bool echo,
            int32_t numcp, bool accurate, Chr err) {
  const bool slc = eq(filekind, "slc"), tmp = eq(filekind, "udctmp"), top = eq(filekind, "top");
  if (!slc && !tmp && !top) {
    internal_error("E-Unexpected ACTTP: " + filekind.trimmed(), kWho, err);
    return;
  }
  if (!eq(action, "w")) {
    internal_error("E-Unexpected ACT", kWho, err);
    return;
  }
  int32_t u = unit;
  if (tmp) {
    Text<6> desc = "UDCTUN";
    KQUNI2("new", u, desc, err);
    if (failed(err, kWho)) return;
    FileName stem = f.UDCNAME;
    KQOMSF(stem, ".udc", err);
    if (failed(err, kWho)) return;
    const std::string suffix = ".uc" + std::to_string(pass + 4);
    // (Named at set-up as a file the run makes later: it is made now.)
    forget_planned_output(stem.trimmed() + suffix);
    FileName name;
    bool ok = false;
    OPFLPS(u, "new", "unformatted", stem, suffix, name, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Could not open temporary UDC file", kWho, err);
      return;
    }
  } else if (slc) {
    if (!f.SLCOPN) {
      if (!f.CVLFLG || !f.CVLOPN) return;
      KQIEFN(0, f.SLCUN, "CVL (Coefficient Values) file [for Pellucora] is", err);
      if (failed(err, kWho)) return;
    }
    if (accurate) return;
    u = f.SLCUN;
  }
  if (echo && slc) {
    if (ksint != 1) {
      internal_error("E-Expect KSINT=1", kWho, err);
      return;
    }
    if (f.SLCOPN) {
      KQTO(R"(\n (Writing the Solution Coefficients (SLC) file.))", err);
    } else {
      KQTO(R"(\n (Writing the Coefficient Values (CVL) file.))", err);
    }
    if (failed(err, kWho)) return;
  }
  if (tmp) {
    KQTO(R"(\n (Writing Coefficient values to temporary UDC file.)\n)", err);
    if (failed(err, kWho)) return;
  }
  const int32_t lcnh = f.SYSCOF ? c.NUMCS : c.NUCS;
  Text<5> saved;
  KQEHA(saved, err);
  if (failed(err, kWho)) return;
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  if ((slc || top) && ksint == 1) {
    write_tables(u, lcnh, c, t, x, err);
    if (isfatal(err)) return;
  }
  if (!top) {
    write_coefficients(kind, u, lcnh, c, t, SSZ, limit, echo, err);
    if (isfatal(err)) return;
  }
  KQSEHA(saved, err);
  if (failed(err, kWho)) return;
  if (top) return;
  if (tmp) {
    CLNWHF(u, "keep", err);
    if (failed(err, kWho)) return;
    KQUNIT("end", u, err);
    if (failed(err, kWho)) return;
  } else if (!f.SLCOPN) {
    KQFNRP("cvl file", u, err);
    if (failed(err, kWho)) return;
    const std::string written = unitio::name_of(u);
    CLNWHF(u, "keep", err);
    if (failed(err, kWho)) return;
    // Kept from now on: no later new file of the run may take its name.
    note_kept_output(written, "the CVL file of this run");
    f.CVLOPN = false;
    g.CVLDON = true;
    KQUNIT("end", f.SLCUN, err);
    if (failed(err, kWho)) return;
  } else {
    g.SLCDON = true;
    if (numcp == 0) {
      KQFNRP("SLC file", u, err);
      if (failed(err, kWho)) return;
      const std::string written = unitio::name_of(u);
      CLNWHF(u, "keep", err);
      if (failed(err, kWho)) return;
      note_kept_output(written, "the SLC file of this run");
      f.SLCOPN = false;
    }
  }
}

}  // namespace qm
