/*
 * Reports how well extrapolated results converged, by subinterval and then overall. ZVEXSL walks
 * the reported components, judges each by ZVTDS, writes lines and tables, and for column 1 merges
 * the judgement into six characters per component in vnfga. That record carries the state between
 * calls: subinterval 1 fills it, later ones update it, forget_redone_judgement steps it back
 * before a subinterval is repeated, and ZVWOAS tabulates it at the end. Both reports share
 * for_reported for the walk and ZVWEXS and levels_lines for the tables. ZVWMVE separately lists
 * components with convergence problems.
 */
#include "update/accuracy_reports.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "closure/pointer_blocks.hpp"
#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "update/accuracy_codes.hpp"

namespace qm {
namespace {

// A number wider than w is kept whole, so it pushes the rest of its line to the right instead of
// losing digits.
std::string right(int64_t v, int w) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
  return s;
}

std::string str(CChr t) { return std::string(t.data(), static_cast<size_t>(t.len())); }

// One character of vnfga holds one number. Values above 9 use the characters after '9', so code 18
// is character 66; reader and writer must both use this pair.
int32_t from_char(char c) { return static_cast<unsigned char>(c) - 48; }
char to_char(int32_t n) { return static_cast<char>(48 + n); }

// One record of the XAC file: mode "x" gives the one-blank left margin.
bool xac_line(int32_t unit, CChr mode, const std::string& text, Chr err) {
  KQTOW("f", unit, mode, text, err);
  return !failed(err, "ZVEXSL");
}

// The lines after a summary table: the levels-figure counts and the note
// of what the summary covers.
void levels_lines(CChr dest, int32_t unit, CChr which, int32_t m, Arr<const int32_t> levs,
                  bool retained, Chr err) {
  if (which.blank()) {
    KQTOG(dest, unit, " Above is for linearised variables.",
          R"(\n Below are for levels values of percent-change %s.)", R"(\n)",
          "and change results", " ", " ", 0, 0, 0.0f, 0.0f, err);
  } else {
    KQTOG(dest, unit, " Above is for linearised variables.",
          R"(\n Below are for %s levels values of percent-change %s.)", R"(\n)", which,
          "and change results", " ", 0, 0, 0.0f, 0.0f, err);
  }
  // Only an error stops the lines; a warning in err lets them go on. The callers test err again
  // after the return.
  if (err.first() == 'E') return;
  for (int32_t f = 0; f <= m; ++f) {
    if (levs(f) <= 0) continue;
    KQTOG(dest, unit, "  %i results are judged accurate to %i figures.", R"(\x)", R"(\x)", " ",
          " ", " ", levs(f), f, 0.0f, 0.0f, err);
    if (err.first() == 'E') return;
  }
  KQTOG(dest, unit, R"(\n (The summary above covers %s.)\n)", R"(\x)", R"(\x)",
        retained ? "the XAC-retained variables" : "all endogenous variables", " ", " ", 0, 0,
        0.0f, 0.0f, err);
}

// Walks the reported components: f(variable, component j, global index k).
// Returns the number of list entries consumed.
template <class F>
int32_t for_reported(const ReportedResults& res, F f) {
  // k0 counts the components of the variables already passed, including those with nothing
  // reported. A fully reported variable takes no list entries. With ncomp 3, 4, nrep 3, 2 and list
  // 2, 4, the walk visits k = 1, 2, 3, 5, 7 and returns 2.
  int32_t k0 = 0, used = 0;
  for (int32_t v = 1; v <= res.nvres; ++v) {
    const int32_t n = res.ncomp(v), nr = res.nrep(v);
    if (nr > 0) {
      // The call with j = 0 lets f write a heading before the components; f must not use k there.
      if (!f(v, 0, 0)) return -1;  // start of a variable
      for (int32_t i = 1; i <= nr; ++i) {
        int32_t j = i;
        if (nr != n) {
          ++used;
          j = res.slxlst(used);
        }
        if (!f(v, j, k0 + j)) return -1;
      }
    }
    k0 += n;
  }
  return used;
}

}  // namespace

// Gives six significant figures in 15 characters: fixed point followed by four blanks for
// exponents -1 to 5, else exponent form. 12.3456 has exponent 1, hence 4 decimals. Zero also takes
// the exponent form, and an infinite or not-a-number value becomes 15 asterisks.
std::string xac_value_field(float x) {
  const double a = std::fabs(double{x});
  char buf[64];
  int e = 0;
  if (a > 0 && std::isfinite(a)) {
    // The exponent is read after rounding to six figures. 999999.7 prints here as 1.00000e+06, so
    // it gets exponent 6 and not the fixed form, which would show seven digits.
    std::snprintf(buf, sizeof buf, "%.5e", a);
    e = std::atoi(std::strchr(buf, 'e') + 1);
  }
  std::string s;
  if (a > 0 && std::isfinite(a) && e >= -1 && e <= 5) {
    // The # flag keeps the decimal point when exponent 5 leaves no decimals.
    std::snprintf(buf, sizeof buf, "%#.*f", 5 - e, double{x});
    s = std::string(buf) + "    ";
  } else if (!std::isfinite(a)) {
    s = std::string(15, '*');
  } else {
    std::snprintf(buf, sizeof buf, "%.6E", double{x});
    s = buf;
  }
  if (s.size() < 15) s.insert(0, 15 - s.size(), ' ');
  return s;
}

// Merges the code so far with that of a further subinterval; the order of the two does not matter.
// Mostly the higher number wins, but the listed pairs soften or mix that: 4 with 14 gives 8, 5
// with 3 gives 7, and 10 with 14 gives 14, while 4 with 12 stays 12.
int32_t combine_accuracy_codes(int32_t p, int32_t c) {
  auto in = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
  auto either = [&](auto a, auto b) { return (a(p) && b(c)) || (a(c) && b(p)); };
  auto is = [](int32_t n) { return [n](int32_t v) { return v == n; }; };
  auto is34 = [](int32_t v) { return v == 3 || v == 4; };
  if (in(p, 3, 6) && in(c, 3, 6)) {
    if (either(is(5), is34)) return 7;
    if (either(is(6), is34)) return 8;
  }
  auto low = [&](int32_t v) { return in(v, 1, 8); };
  auto odd = [](int32_t v) { return v == 9 || v == 14 || v == 15; };
  if (either(low, odd)) return 8;
  if (either(is(9), is(10))) return 9;
  if (either(is(10), is(14))) return 14;
  if (either(is(15), is(9)) || either(is(15), is(14))) return 14;
  return std::max(p, c);
}

void ZVWEXS(CChr dest, int32_t unit, int32_t m, bool legend, bool summary, int32_t lmmres,
            Arr<const int32_t> counts, Arr<const int32_t> minfig, CharArray& texts,
            int32_t lmmfig, Arr<const int32_t> figs, Chr err) {
  // texts is filled for codes 1 to 18 and figs is read from 0 to m, so both sizes are checked
  // before anything is written.
  if (lmmres != kLmmres || lmmfig < m) {
    internal_error("E-Dim error", "ZVWEXS", err);
    return;
  }
  for (int32_t c = 1; c <= kLmmres; ++c) texts(c).assign(accuracy_code(c));
  if (legend) {
    for (const char* line : {" ", " CODE      MEANING", " -----------------", "  "}) {
      KQTOW("f", unit, "x", line, err);
      if (failed(err, "ZVWEXS")) return;
    }
    // Starts at 3 because ZVTDS never gives codes 1 and 2.
    for (int32_t c = 3; c <= kLmmres; ++c) {
      KQTOW("f", unit, "x", "  " + str(accuracy_code(c)) + "      " + str(accuracy_meaning(c)),
            err);
      if (failed(err, "ZVWEXS")) return;
    }
  }
  if (!summary) return;
  // Title and blanks make 37 + 17 = 54 characters, the width of the code and meaning columns (2 +
  // 3 + 2 + 47), so "Number" ends where the 7-wide counts end.
  const std::string blanks17(17, ' ');
  KQTOG(dest, unit, R"(\n       SUMMARY OF CONVERGENCE RESULTS)", blanks17, " Number   Min Figs Agree",
        " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVWEXS")) return;
  KQTOG(dest, unit, "       ------------------------------", blanks17, " ------   --------------",
        " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVWEXS")) return;
  for (int32_t c = 1; c <= kLmmres; ++c) {
    if (counts(c) <= 0) continue;
    std::string line = "  " + str(accuracy_code(c)) + "  " + str(accuracy_meaning(c)) + right(counts(c), 7);
    // Codes 5 and 6 carry no linear figures, so their minfig would merely show its starting value.
    if (c != 5 && c != 6) line += "       " + right(minfig(c), 3);
    KQTOG(dest, unit, line, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "ZVWEXS")) return;
  }
  KQTOG(dest, unit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVWEXS")) return;
  for (int32_t f = 0; f <= m; ++f) {
    if (figs(f) <= 0) continue;
    KQTOG(dest, unit, "  %i results are judged accurate to %i figures.", R"(\x)", R"(\x)", " ",
          " ", " ", figs(f), f, 0.0f, 0.0f, err);
    if (failed(err, "ZVWEXS")) return;
  }
  KQTOG(dest, unit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVWEXS")) return;
}

// Handles one solution column of one subinterval. Column 1 holds the cumulative results and alone
// updates vnfga, mvxtpc, codes and levs; further columns are subtotals, which are written only
// when debg(164) is set. With two solutions there is no judgement, just the solutions and the
// extrapolated value for the file.
void ZVEXSL(int32_t xacun, bool xacflg, int32_t maxsol, int32_t nsol, Arr<const int32_t> mstsl,
            int32_t /*mbncol*/, Arr<const float> mstsol, Arr<const float> extsol,
            ReportedResults& res, CChr method, int32_t& r, int32_t swkun, bool reread,
            int32_t ksint, int32_t nsubin, int32_t lmmres, Arr<int32_t> codes, int32_t lmmfig,
            Arr<int32_t> levs, bool autoacc, CharArray& mvxtpc, int32_t /*mmsbt*/, int32_t nsubto,
            int32_t col, CharArray& vnfga, Arr<const int32_t> debg, Chr err) {
  const bool written = col == 1 || (debg.size() >= 164 && debg(164) != 0);
  const bool xacout = xacflg && written;
  if (lmmres != kLmmres || lmmfig != kLmmfig) {
    internal_error("E-LMMRES,LMMFIG problem", "ZVEXSL", err);
    return;
  }
  if (nsol == 2 && !xacout) return;
  int32_t m = 0;
  KQBNF1("machf", m, err);
  if (failed(err, "ZVEXSL")) return;
  // r is passed by reference, so the caller sees the limited value too. More figures than the
  // machine has could never be reached, and 0 means no requirement.
  r = std::clamp(r, 0, m);
  const CChr dest = xacout ? CChr("b") : CChr("t");
  const int32_t unit = xacout ? xacun : 0;
  if (ksint == 1) {
    const char* line = nullptr;
    if (eq(method, "gragg")) line = " Gragg's Method.";
    else if (eq(method, "midpt")) line = " Midpoint Method.";
    else if (eq(method, "euler")) line = " Euler's Method.";
    if (line == nullptr) {
      internal_error("E-Unexpected method", "ZVEXSL", err);
      return;
    }
    if (xacout && !xac_line(xacun, "x", line, err)) return;
  }
  // Counts of this report.
  int32_t count[kLmmres + 1] = {}, minfig[kLmmres + 1] = {};
  // Indexed by figures from 0, whereas count and minfig are indexed by code from 1; hence the
  // different ways they are handed to ZVWEXS.
  int32_t lin[kLmmfig + 1] = {}, lev[kLmmfig + 1] = {};
  CharArray texts(3, {kLmmres});
  if (nsol == 3 && xacflg) {
    ZVWEXS("f", xacun, m, ksint == 1 && written, false, kLmmres, Arr<const int32_t>(count + 1, kLmmres),
           Arr<const int32_t>(minfig + 1, kLmmres), texts, kLmmfig, Arr<const int32_t>(lin, Shape({Dim(0, kLmmfig)})), err);
    if (failed(err, "ZVEXSL")) return;
  }
  // Starting from m, the largest possible number of figures, lets the walk take a running minimum.
  for (int32_t c = 1; c <= kLmmres; ++c) minfig[c] = m;
  TSTLEI(m, kLmmfig, "E 1 861", err);
  if (failed(err, "ZVEXSL")) return;
  if (xacout) {
    if (!xac_line(xacun, "x", " ", err)) return;
    std::string head = " ---> EXTRAPOLATION RESULTS.";
    if (nsubin > 1) head = " ---> EXTRAPOLATION RESULTS for SUBINTERVAL number " + std::to_string(ksint) + ".";
    if (!xac_line(xacun, "x", head, err)) return;
    if (nsubto != 1) {
      if (!xac_line(xacun, "x", " ", err)) return;
      const std::string c = col == 1 ? "       Cumulative results."
                                     : "       SUBTOTAL number " + std::to_string(col - 1) + ".";
      if (!xac_line(xacun, "x", c, err)) return;
    }
    if (!xac_line(xacun, "x", "  ", err)) return;
  }
  if (reread) {
    KQREW(swkun, err);
    if (failed(err, "ZVEXSL")) return;
    Text<4> tagbuf;
    RPTRD(swkun, "SLXR", res.nvres, res.ncomp, res.nrep, *res.tsxlst, res.mmlist, "MMLIST",
          res.slxlst, "    ", tagbuf, err);
    if (failed(err, "ZVEXSL")) return;
  }
  const int32_t used = for_reported(res, [&](int32_t v, int32_t j, int32_t k) {
    if (j == 0) {
      if (!xacout) return true;
      const CChr name = (*res.names)(v);
      return xac_line(xacun, "x", " ", err) &&
             xac_line(xacun, "x", " -->  Variable '" + std::string(name.data(), static_cast<size_t>(name.len_trim())) + "'", err);
    }
    const float s1 = mstsol(k, col, 1), s2 = mstsol(k, col, 2);
    if (nsol == 2) {
      if (!xacout) return true;
      return xac_line(xacun, "a", " " + xac_value_field(s1) + " " + xac_value_field(s2) + " " + xac_value_field(extsol(k)), err);
    }
    const float s3 = mstsol(k, col, 3);
    const char type = (*res.types)(v).first();
    int32_t code = -1, f = -1, fl = -1;
    ZVTDS(maxsol, nsol, mstsl, s1, s2, s3, method, m, r, code, f, type == 'p' ? CChr("p") : CChr(" "), fl, err);
    // This test must precede the counting: after an error code is still -1 and would index in
    // front of count.
    if (failed(err, "ZVEXSL")) return false;
    ++count[code];
    if (f >= 0) {
      minfig[code] = std::min(minfig[code], f);
      ++lin[f];
    }
    ++lev[std::clamp(fl, 0, kLmmfig)];
    if (col == 1) {
      // Marks a result that oscillates with growing changes and whose last two solutions share no
      // figure. The mark is only set here, never cleared.
      if (code == 18 && f == 0) mvxtpc(k).assign("b");
      // Characters 2, 4 and 6 hold the linear figures, levels figures and code over the
      // subintervals so far; 1, 3 and 5 hold what they were before the latest one.
      Chr g = vnfga(k);
      if (ksint == 1) {
        g.at(1) = to_char(m);
        g.at(3) = to_char(m);
        g.at(2) = to_char(f < 0 ? m : f);
        g.at(4) = to_char(fl);
        g.at(5) = to_char(code);
        g.at(6) = to_char(code);
      } else {
        const int32_t o2 = from_char(g.at(2)), o4 = from_char(g.at(4)), o6 = from_char(g.at(6));
        g.at(1) = to_char(o2);
        g.at(3) = to_char(o4);
        // A result near zero has f = -1 and leaves the earlier minimum alone. For instance,
        // figures 5 followed by 3 leave 5 in character 1 and 3 in character 2.
        if (f >= 0) g.at(2) = to_char(std::min(o2, f));
        g.at(4) = to_char(std::min(o4, fl));
        g.at(5) = to_char(o6);
        g.at(6) = to_char(combine_accuracy_codes(o6, code));
      }
    }
    if (!xacout) return true;
    std::string line = right(j, 5) + " " + xac_value_field(s1) + " " + xac_value_field(s2) + " " +
                       xac_value_field(s3) + " " + xac_value_field(extsol(k)) + " " +
                       str(accuracy_code(code));
    if (code != 5 && code != 6) line += right(f, 2);
    if (type == 'p') {
      // Lines without linear figures end at column 73, the others at 75; filling up to 75 keeps
      // the levels figures in one column.
      line.resize(75, ' ');
      line += " L" + std::to_string(fl);
    }
    return xac_line(xacun, "a", line, err);
  });
  // The walk was broken off by a failure, which err already holds.
  if (used < 0) return;
  // The partly reported variables must use up the list exactly; otherwise the lists and counts do
  // not belong together and components were mislabelled.
  TSTEQI(used, *res.tsxlst, "E 1 250", err);
  if (failed(err, "ZVEXSL")) return;
  if (nsol == 3 && written) {
    ZVWEXS(dest, unit, m, false, true, kLmmres, Arr<const int32_t>(count + 1, kLmmres),
           Arr<const int32_t>(minfig + 1, kLmmres), texts, kLmmfig, Arr<const int32_t>(lin, Shape({Dim(0, kLmmfig)})), err);
    if (failed(err, "ZVEXSL")) return;
    levels_lines(dest, unit, " ", m, Arr<const int32_t>(lev, Shape({Dim(0, kLmmfig)})), xacout || autoacc, err);
    if (failed(err, "ZVEXSL")) return;
  }
  // Subtotals and two-solution runs leave the caller's counts as they were.
  if (col == 1 && nsol == 3) {
    for (int32_t c = 1; c <= kLmmres; ++c) codes(c) = count[c];
    for (int32_t f = 0; f <= m; ++f) levs(f) = lev[f];
  }
}

// Copies the earlier values back over the latest for every component, reported or not, so that
// repeating the subinterval does not merge it twice. A repeated first subinterval rewrites all six
// characters anyway. Records shorter than six characters are left alone.
void forget_redone_judgement(CharArray& vnfga) {
  if (vnfga.len() < 6) return;
  for (int64_t k = 0; k < vnfga.size(); ++k) {
    char* g = vnfga.data() + k * vnfga.len();
    g[1] = g[0];
    g[3] = g[2];
    g[5] = g[4];
  }
}

// Counts the merged judgements left in vnfga by ZVEXSL without judging anything again, so it
// belongs after the last subinterval. A component near zero in each subinterval has m linear
// figures there, so it is counted among the figures here although ZVEXSL leaves it out.
void ZVWOAS(int32_t xacun, bool xacflg, int32_t nsol, bool autoacc, const ReportedResults& res,
            int32_t /*mbncol*/, const CharArray& vnfga, int32_t lmmres, Arr<int32_t> /*codes*/,
            int32_t lmmfig, Arr<int32_t> /*figs*/, Chr err) {
  if (lmmres != kLmmres || lmmfig != kLmmfig) {
    internal_error("E-LMMRES,LMMFIG problem", "ZVWOAS", err);
    return;
  }
  if (nsol != 3) return;
  int32_t m = 0;
  KQBNF1("machf", m, err);
  if (failed(err, "ZVWOAS")) return;
  const CChr dest = xacflg ? CChr("b") : CChr("t");
  const int32_t unit = xacflg ? xacun : 0;
  int32_t count[kLmmres + 1] = {}, minfig[kLmmres + 1] = {};
  int32_t lin[kLmmfig + 1] = {}, lev[kLmmfig + 1] = {};
  for (int32_t c = 1; c <= kLmmres; ++c) minfig[c] = m;
  const int32_t used = for_reported(res, [&](int32_t, int32_t j, int32_t k) {
    if (j == 0) return true;
    const CChr g = vnfga(k);
    const int32_t f = from_char(g.at(2)), fl = from_char(g.at(4)), code = from_char(g.at(6));
    // A component never judged can hold other characters, a blank for example reading as -16; it
    // is left out of the counts but its list entry is still consumed.
    if (code < 1 || code > kLmmres) return true;
    ++count[code];
    if (f >= 0 && f <= kLmmfig) {
      minfig[code] = std::min(minfig[code], f);
      ++lin[f];
    }
    ++lev[std::clamp(fl, 0, kLmmfig)];
    return true;
  });
  if (used != *res.tsxlst) {
    internal_error("E-LISTUS problem", "ZVWOAS", err);
    return;
  }
  KQTOG(dest, unit, R"(\n-----------------------------------------------------)",
        R"(\n ACCURACY SUMMARY FOR OVERALL RESULTS)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVWOAS")) return;
  CharArray texts(3, {kLmmres});
  ZVWEXS(dest, unit, m, false, true, kLmmres, Arr<const int32_t>(count + 1, kLmmres),
         Arr<const int32_t>(minfig + 1, kLmmres), texts, kLmmfig, Arr<const int32_t>(lin, Shape({Dim(0, kLmmfig)})), err);
  if (failed(err, "ZVWOAS")) return;
  levels_lines(dest, unit, "overall", m, Arr<const int32_t>(lev, Shape({Dim(0, kLmmfig)})), xacflg || autoacc, err);
  if (failed(err, "ZVWOAS")) return;
  KQTOG(dest, unit, " END OF ACCURACY SUMMARY FOR OVERALL RESULTS",
        R"(\n------------------------------------------------------)", R"(\x)", " ", " ", " ", 0, 0,
        0.0f, 0.0f, err);
  if (failed(err, "ZVWOAS")) return;
}

// mvsint(k) is the subinterval to name for global component k, and 0 or less means nothing to
// report. The heading is written once, before the first such component. Without any, nothing is
// printed and err keeps its content.
void ZVWMVE(int32_t nvres, const CharArray& names, Arr<const int32_t> ncomp, int32_t zpcol,
            Arr<const int32_t> mvsint, Chr err) {
  bool any = false;
  for (int32_t k = 1; k <= zpcol; ++k) {
    if (mvsint(k) <= 0) continue;
    // Passes over whole variables until the next one contains k. With ncomp 3, 4 and k = 5, one
    // variable with sum = 3 is passed, giving variable 2, component 2. Variables without
    // components are skipped, and a k beyond the last component ends in the error below.
    int32_t v = 0, sum = 0;
    while (v < nvres && sum + ncomp(v + 1) < k) sum += ncomp(++v);
    if (v >= nvres) {
      internal_error("E-I,BVC problem", "ZVWMVE", err);
      return;
    }
    ++v;
    const int32_t j = k - sum;
    if (!any) {
      KQTO2(R"(\%\%WARNING. One or more convergence problems have %s;)",
            R"(\n search for '\%\%Convergence problem' in your log %s.)", "been reported",
            "file to see them", 0, 0, err);
      if (failed(err, "ZVWMVE")) return;
      any = true;
    }
    KQTO2(R"( \%\% Component number %i of variable '%t' in)", " subinterval number %i.",
          names(v), " ", j, mvsint(k), err);
    if (failed(err, "ZVWMVE")) return;
  }
  // Set only after the listing, so that the warning is what the caller finds in err.
  if (any) err.assign("W-Convergence problems");
}

}  // namespace qm
