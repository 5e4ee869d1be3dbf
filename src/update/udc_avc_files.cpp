/*
 * Makes the post-simulation coefficient values by extrapolating from up to three temporary files,
 * then, when AVCFLG is set, averages them with the SLC file's values. Both jobs run through the
 * same walk, pass, with different source units, number of copies and formula. UdcRun carries the
 * weights, the accuracy counts and the problem mark through the call. The order is fixed: weights
 * and figure limits are set before the first pass, and the UDC file is finished and closed before
 * the second pass reads it back.
 */
#include "update/udc_avc_files.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/ask_file_names.hpp"
#include "files/file_names.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "update/accuracy_codes.hpp"
#include "update/accuracy_reports.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVWUDC";

// The state of one call.
struct UdcRun {
  // The tables are held by reference, so they must outlive the run; it is a local of ZVWUDC, whose
  // arguments they are.
  UdcRun(const BcvTables& tt, const CoefficientViews& cc, int32_t ns, Arr<const int32_t> st, CChr me)
      : t(tt), c(cc), nsol(ns), mstsl(st), method(me) {}
  const BcvTables& t;
  const CoefficientViews& c;
  int32_t nsol = 1;
  Arr<const int32_t> mstsl;
  CChr method;
  int32_t m = 6, r = 0, limit = 8000;
  // The weights are stored without their signs; pass subtracts the w2 term for three solutions and
  // the w1 term for two.
  double w1 = 0, w2 = 0, w3 = 0;
  int32_t count[kLmmres + 1] = {}, minfig[kLmmres + 1] = {}, figs[kLmmfig + 1] = {};
  bool problem = false;
  std::vector<float> work;
  std::vector<int32_t> iwork;
};

// One pass over the coefficients: avc false reads the temporary files on
// src[0..nsol-1] and writes the UDC file; avc true reads the SLC file
// (src[0]) and the UDC file (src[1]) and writes the AVC file.
void pass(UdcRun& s, bool avc, const int32_t* src, int32_t out, CChr suffix, Chr err) {
  const int32_t ncopies = avc ? 2 : s.nsol;
  CoefficientSets cs;
  int32_t first = 1;
  // The advance of first sits in the loop header so that a skipped coefficient still moves it past
  // its CSNIND entries; otherwise the later coefficients would be gathered with the wrong sets.
  for (int32_t k = 1; k <= s.c.NUCS; first += s.c.CSNIND(k), ++k) {
    if (s.c.CSOW(k) != 0 || (*s.c.CSCALC)(k).first() == 'n') continue;
    gather_coefficient_sets(s.c, s.t, k, first, cs);
    const Text<4> head = slc_coefficient_header(k);
    const CChr name = (*s.c.CSNM)(k);
    Text<70> longname;
    longname = name.str() + Text<30>(suffix).str();
    const char type = (*s.c.CSTP)(k).first();
    if (type == 'r') {
      // Starting from 1 gives a coefficient without arguments its single value. A set of size 0
      // makes n zero: the buffer still gets one place per copy, and the element loop does nothing.
      int64_t n = 1;
      for (int32_t x : cs.ssz) n *= x;
      s.work.assign(static_cast<size_t>(std::max<int64_t>(n, 1) * ncopies), 0.0f);
      // The copies lie one after another in work, so element e of copy p is x[n * p + e]. With n =
      // 6, the second file's values start at x[6].
      for (int32_t p = 0; p < ncopies; ++p) {
        int32_t sizes[7] = {};
        Text<70> ln;
        GTRVAD(src[p], head, s.work.data() + n * p, static_cast<int32_t>(std::max<int64_t>(n, 1)),
               "DTEMP declared locally in ZVWUDC", 1, sizes, 7, ln, false, err);
        if (failed(err, kWho)) return;
        for (int32_t j = 0; j < 7; ++j) {
          // The element loop pairs values by position alone, so each file's array must have
          // exactly the current set sizes in all seven dimensions.
          if (sizes[j] != cs.ssz[j]) {
            internal_error("E-RDSZ() and N() differ", kWho, err);
            return;
          }
        }
      }
      float* x = s.work.data();
      for (int64_t e = 0; e < n; ++e) {
        const float v1 = x[e];
        if (avc) {
          // The sum is formed in double, so two large floats cannot overflow before they are
          // halved. The result replaces copy 0, which is the part written out below.
          x[e] = static_cast<float>((double{v1} + double{x[n + e]}) / 2.0);
          continue;
        }
        // With one solution, copy 0 already holds the answer.
        if (s.nsol == 1) continue;
        const double d1 = v1, d2 = x[n + e];
        if (s.nsol == 3) {
          const float v3 = x[2 * n + e];
          x[e] = static_cast<float>(s.w1 * d1 - s.w2 * d2 + s.w3 * double{v3});
          int32_t code = -1, f = -1, fl = -1;
          ZVTDS(3, 3, s.mstsl, v1, static_cast<float>(d2), v3, s.method, s.m, s.r, code, f, " ", fl, err);
          if (failed(err, kWho)) return;
          ++s.count[code];
          // A negative f means no figure count was given: the element is counted under its code
          // but enters neither the minimum nor the figs table.
          if (f >= 0) {
            s.minfig[code] = std::min(s.minfig[code], f);
            ++s.figs[f];
          }
        } else {
          x[e] = static_cast<float>(s.w2 * d2 - s.w1 * d1);
        }
        // Checked straight after each extrapolation, so that a message can name the element.
        // Averages and single-solution copies do not come here; the KQAPRB test after each
        // coefficient follows them too.
        KQAPSC(k, static_cast<int32_t>(e + 1), " The problem occurred while extrapolating",
               R"(\n  to find updated values of %t.\n)", s.c.MMCS, s.c.NUMCS, *s.c.CSNM,
               s.c.CSNIND.data(), s.c.MMCSST, s.c.CSSTN.data(), s.t.MMNST, *s.t.STELST,
               s.t.SSZ.data(), s.t.MMEL, *s.t.STEL, true, 0, 0, s.problem, err);
        if (failed(err, kWho)) return;
      }
      const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
      PUT7RE(out, head, x, cs.ssz, ones, cs.ssz, true, true, cs.nargs, name, true, 7, cs.names,
             cs.stelst, cs.ssz.data(), cs.elad, s.t.MMEL, *s.t.STEL, longname, s.limit, false, err);
      if (failed(err, kWho)) return;
    } else if (type == 'i') {
      // Integer coefficients of more than two arguments are not on the
      // temporary or SLC files (ZVWACV skips them): skipped here too.
      if (cs.nargs > 2) continue;
      const int32_t r1 = cs.ssz[0], c1 = cs.ssz[1];
      s.iwork.assign(static_cast<size_t>(std::max(r1 * c1, 1)), 0);
      Text<70> ln;
      // Integers are not extrapolated or averaged: only src[0] is read, and the matrix is copied
      // as it is.
      GETISC(src[0], head, s.iwork.data(), std::max(r1, 1), std::max(c1, 1), 1, 1, r1, c1, ln, err);
      if (failed(err, kWho)) return;
      PUTIM(out, head, s.iwork.data(), std::max(r1, 1), std::max(c1, 1), r1, c1, longname, err);
      if (failed(err, kWho)) return;
    } else {
      internal_error(std::string("E-Unexpected CSTP: ") + type, kWho, err);
      return;
    }
    bool any = false;
    Text<128> problems;
    KQAPRB(true, any, problems, err);
    if (any) {
      // The mark does not stop the walk, so one pass can report problems in several coefficients.
      s.problem = true;
      KQTO1(R"( \n \%\% Arithmetic problem: %t)", problems, 0, err);
      if (failed(err, kWho)) return;
      KQTO2(" The problem occurred while extrapolating",
            R"(\n  to find updated values of coefficient "%t".)", name, " ", 0, 0, err);
      if (failed(err, kWho)) return;
    }
  }
}

}  // namespace

void ZVWUDC(RunFiles& f, EndOfRunFlags& g, int32_t /*maxsol*/, int32_t nsol, Arr<const int32_t> mstsl,
            CChr method, int32_t& r, const BcvTables& t, const CoefficientViews& c,
            int32_t lmmres, int32_t lmmfig, Arr<const int32_t> debg, Chr err) {
  Text<5> saved;
  KQEHA(saved, err);
  if (failed(err, kWho)) return;
  // Stays "off" while both files are made; the setting kept in saved is put back near the end.
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  Text<63> where;
  where = "before calling subroutine ZVWUDC";
  KQAPRW(where, " ", err);
  if (failed(err, kWho)) return;
  UdcRun s(t, c, nsol, mstsl, method);
  KQBNF1("mmrlr", s.limit, err);
  if (failed(err, kWho)) return;
  int32_t tmp[3] = {0, 0, 0};
  // Three units are taken whatever nsol is, because the AVC pass needs two even after a single
  // solution.
  for (int32_t p = 0; p < 3; ++p) {
    Text<6> desc;
    desc = "TMPUN" + std::to_string(p + 1);
    KQUNI2("new", tmp[p], desc, err);
    if (failed(err, kWho)) return;
  }
  KQTO1(R"(\n (Writing post-simulation values of all %t.)\n)", "Coefficients to UDC file", 0, err);
  if (failed(err, kWho)) return;
  FileName stem = f.UDCNAME;
  KQOMSF(stem, ".udc", err);
  if (failed(err, kWho)) return;
  for (int32_t p = 1; p <= nsol; ++p) {
    FileName name;
    bool ok = false;
    OPFLPS(tmp[p - 1], "old", "unformatted", stem, ".uc" + std::to_string(p + 4), name, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Temporary UDC file not opened", kWho, err);
      return;
    }
  }
  double n[3] = {0, 0, 0};
  for (int32_t p = 0; p < nsol && p < 3; ++p) {
    n[p] = mstsl(p + 1);
    // Euler's error falls with the step count n, that of the other methods with its square, so the
    // weights use n or n * n: 4 steps count as 16.
    if (!eq(method, "euler")) n[p] *= n[p];
  }
  if (nsol == 3) {
    // The step counts must differ, or d is zero. Steps 2, 4, 6 without Euler give n = 4, 16, 36
    // and d = 32 * 12 * 20 = 7680, so w1 is about 0.0417, w2 1.0667 and w3 2.025; w1 - w2 + w3 =
    // 1, which leaves equal solutions unchanged.
    const double d = (n[2] - n[0]) * (n[1] - n[0]) * (n[2] - n[1]);
    s.w1 = n[0] * n[0] * (n[2] - n[1]) / d;
    s.w2 = n[1] * n[1] * (n[2] - n[0]) / d;
    s.w3 = n[2] * n[2] * (n[1] - n[0]) / d;
  } else if (nsol == 2) {
    // Euler with steps 1 and 2 gives w1 = 1 and w2 = 2, so the result is 2 * d2 - d1.
    const double d = n[1] - n[0];
    s.w1 = n[0] / d;
    s.w2 = n[1] / d;
  }
  // The count arrays in UdcRun have fixed sizes, so the caller's sizes must match them.
  if (lmmres != kLmmres || lmmfig != kLmmfig) {
    internal_error("E-LMMRES,LMMFIG problem", kWho, err);
    return;
  }
  KQBNF1("machf", s.m, err);
  if (failed(err, kWho)) return;
  r = std::clamp(r, 0, s.m);
  s.r = r;
  // Each minimum starts at the highest figure count, m, so that std::min can only lower it.
  for (int32_t k = 1; k <= kLmmres; ++k) s.minfig[k] = s.m;
  TSTLEI(s.m, kLmmfig, "E 1 861", err);
  if (failed(err, kWho)) return;
  pass(s, false, tmp, f.UDCUN, "  (post-simulation values)", err);
  // pass has already given its errors the name kWho, so a plain test is enough here.
  if (isfatal(err)) return;
  KQFNRP("UDC file", f.UDCUN, err);
  if (failed(err, kWho)) return;
  CLNWHF(f.UDCUN, "keep", err);
  if (failed(err, kWho)) return;
  f.UDCOPN = false;
  // The size is tested first, so a shorter debug table is not read past its end.
  const bool keep = debg.size() >= 161 && debg(161) != 0;
  for (int32_t p = 0; p < nsol; ++p) {
    // (Kept files are named: nothing else tells what the run left.)
    if (keep) {
      KQIEFN(0, tmp[p], "Debug option 161 keeps the UDC file's temporary file", err);
      if (failed(err, kWho)) return;
    }
    // Closing also frees tmp[0] and tmp[1] for the SLC and UDC files of the second pass.
    CLSEQ(tmp[p], keep ? "keep" : "delete", err);
    if (failed(err, kWho)) return;
  }
  int32_t judged = 0;
  for (int32_t x : s.figs) judged += x;
  // The total is above zero only if three solutions were judged and some element got a figure
  // count, so the summary is never printed empty.
  if (judged > 0) {
    KQTOG("t", 0, R"(\n NEXT SUMMARY IS FOR %s\n)", R"(\x)", R"(\x)",
          "EXTRAPOLATING VALUES OF ALL COEFFICIENTS ON UDC FILE ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    CharArray texts(3, {kLmmres});
    // The codes count from 1, so those two views skip slot 0; the figure counts start at 0 and
    // keep it.
    ZVWEXS("t", 0, s.m, false, true, kLmmres, Arr<const int32_t>(s.count + 1, kLmmres),
           Arr<const int32_t>(s.minfig + 1, kLmmres), texts, kLmmfig,
           Arr<const int32_t>(s.figs, Shape({Dim(0, kLmmfig)})), err);
    if (failed(err, kWho)) return;
  }
  g.UDCDON = !s.problem;
  if (f.AVCFLG) {
    KQTO1(R"(\n (Writing Average values of all %t.)\n)", "Coefficients to AVC file", 0, err);
    if (failed(err, kWho)) return;
    bool ok = false;
    OPFLPN(tmp[0], f.SLCNAME, "old", "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to reopen SLC file", kWho, err);
      return;
    }
    OPFLPN(tmp[1], f.UDCNAME, "old", "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to reopen UDC file", kWho, err);
      return;
    }
    pass(s, true, tmp, f.AVCUN, "  (Average values)", err);
    if (isfatal(err)) return;
    KQFNRP("AVC file", f.AVCUN, err);
    if (failed(err, kWho)) return;
    CLNWHF(f.AVCUN, "keep", err);
    if (failed(err, kWho)) return;
    f.AVCOPN = false;
    for (int32_t p = 0; p < 2; ++p) {
      CLSEQ(tmp[p], "keep", err);
      if (failed(err, kWho)) return;
    }
    // The mark is not reset between the passes, so a problem in the UDC pass also keeps AVCDON
    // false.
    g.AVCDON = !s.problem;
  }
  for (int32_t& u : tmp) {
    KQUNIT("end", u, err);
    if (failed(err, kWho)) return;
  }
  // Done before the problem test, so that the error exit below also leaves the setting as it was
  // found.
  KQSEHA(saved, err);
  if (failed(err, kWho)) return;
  if (s.problem) {
    // Files with values spoilt by an arithmetic problem are not left as if
    // they were whole.
    unitio::remove_file(std::string(f.UDCNAME.data(), static_cast<size_t>(f.UDCNAME.len_trim())));
    if (f.AVCFLG) unitio::remove_file(std::string(f.AVCNAME.data(), static_cast<size_t>(f.AVCNAME.len_trim())));
    error_return("E-Arithmetic problem encountered during routine ZVWUDC", kWho, err);
    return;
  }
  where = "while updating coefficients in subroutine ZVWUDC";
  KQAPRW(where, " ", err);
  if (failed(err, kWho)) return;
}

}  // namespace qm
