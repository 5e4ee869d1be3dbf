// WR2DMT, CHKNPG, WR2DRS, WR2D1R: labelled two-dimensional tables.
#include "text/labelled_tables.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/prompted_input.hpp"
#include "text/layout_templates.hpp"
#include "text/size_texts.hpp"

namespace qm {
namespace {

// Prints a window of a real or integer matrix as paged bands of columns, with labels, totals, and
// notes in place of repeated rows. WR2DMT checks the controls, derives the column width and band
// count, then walks each band row by row. For each row CHKNPG first decides on a page break and
// writes feet, page headings and band headers; WR2DRS then builds the label, and WR2D1R formats
// and writes the line. All of it hangs on one PageCheck, whose line count must grow with the
// printed lines or later breaks fall in the wrong place. Errors travel up through err and end the
// table.
constexpr int32_t kLabel = 17;     // the row-label field
constexpr int32_t kMaxColumns = 100;  // MMNCE
constexpr int32_t kLineBuffer = 200;  // TMPLIN

// A string already longer than w comes back whole, so callers that need an exact width test the
// size themselves. WR2DRS relies on this growth for row numbers above 999.
std::string rjust(const std::string& s, size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Zero or negative n gives 1. In real_table_field that makes the limit 0, so no value takes the
// fixed form.
double ten_to(int32_t n) {
  double p = 1.0;
  for (int32_t i = 0; i < n; ++i) p *= 10.0;
  return p;
}

// A number that does not fit its field: the internal-write report.
void internal_write_failure(CChr routine, Chr err) {
  KQTO2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.) )", " ", " ",
        EOVERFLOW, 0, err);
  // If the report itself fails, that error is passed on and the write error is not set on top of
  // it.
  if (failed(err, routine)) return;
  error_return("E-INTERNAL WRITE ERROR", routine, err);
}

// The text travels as an argument of the format, not as the format itself.
void put_line(int32_t unit, const std::string& text, Chr err) {
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// The exponent form [-]0.ddd E+xx with d significant digits, right-
// justified in w; the leading 0 is left out when the field is too narrow.
bool exponent_field(double v, int32_t d, int32_t w, std::string& field) {
  char buf[64];
  std::string digits;
  int32_t e10 = 0;
  if (d >= 1) {
    // One digit stands before the point here, but the field puts all digits after "0.", hence the
    // exponent plus 1. With d = 2, 123456 prints as 1.2e+05, giving digits "12" and exponent 6:
    // 0.12E+06.
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(d - 1), std::fabs(v));
    const std::string e(buf);
    const size_t epos = e.find('e');
    for (size_t i = 0; i < epos; ++i)
      if (e[i] != '.') digits += e[i];
    e10 = std::stoi(e.substr(epos + 1)) + 1;
  } else {
    std::snprintf(buf, sizeof buf, "%.0e", std::fabs(v));
    const std::string e(buf);
    e10 = std::stoi(e.substr(e.find('e') + 1)) + 1;
  }
  const int32_t ae = e10 < 0 ? -e10 : e10;
  // The form has room for two exponent digits only.
  if (ae > 99) return false;
  char ex[16];
  std::snprintf(ex, sizeof ex, "E%c%02d", e10 < 0 ? '-' : '+', ae);
  std::string s = std::string(v < 0 ? "-" : "") + "0." + digits + ex;
  // Drops the leading 0 but keeps the sign: with w = 8, -0.12E+06 has 9 characters and becomes
  // -.12E+06.
  if (static_cast<int32_t>(s.size()) > w) s.erase(v < 0 ? 1 : 0, 1);
  if (static_cast<int32_t>(s.size()) > w) return false;
  field = rjust(s, static_cast<size_t>(w));
  return true;
}

}  // namespace

// Tries the fixed form, then the general form, then the exponent form. On true the field has
// exactly w characters; on false it is left untouched and the caller reports the failure.
bool real_table_field(float value, int32_t d, int32_t w, std::string& field) {
  char buf[96];
  if (!std::isfinite(value)) {
    std::string s = non_finite_word(value);
    if (static_cast<int32_t>(s.size()) > w) s = value < 0 ? "-Inf" : "Inf";
    if (static_cast<int32_t>(s.size()) > w) return false;
    field = rjust(s, static_cast<size_t>(w));
    return true;
  }
  const double v = value;
  // Taking 1 off leaves room for rounding up, and a tenth of the limit on the negative side leaves
  // room for the sign. With w = 8 and d = 2 the limit is 99999: 99998.999 still fits as 99999.00,
  // while negative values must lie above -9999.9.
  const double limit = ten_to(w - d - 1) - 1.0;
  if (v < limit && v > -limit / 10.0) {
    std::snprintf(buf, sizeof buf, "%#.*f", static_cast<int>(d), v);
    const std::string s(buf);
    if (static_cast<int32_t>(s.size()) > w) return false;
    field = rjust(s, static_cast<size_t>(w));
    return true;
  }
  // The general form: fixed point with d significant digits in w - 4
  // characters and four blanks while the magnitude allows, else exponent.
  if (d >= 1 && std::fabs(v) < ten_to(d) - 0.5) {
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(d - 1), std::fabs(v));
    const std::string e(buf);
    // Read from the rounded text, not from a logarithm, so that a value such as 9.99 with d = 2,
    // which rounds to 10, counts as having two digits before the point.
    const int32_t before = std::stoi(e.substr(e.find('e') + 1)) + 1;
    const int32_t dec = d - before;
    if (dec >= 0) {
      std::snprintf(buf, sizeof buf, "%#.*f", static_cast<int>(dec), v);
      const std::string s(buf);
      if (static_cast<int32_t>(s.size()) <= w - 4) {
        field = rjust(s, static_cast<size_t>(w - 4)) + "    ";
        return true;
      }
    }
  }
  return exponent_field(v, d, w, field);
}

// Builds the whole line in memory and writes it once, so a value that does not fit leaves no
// partial row. Only the value array that matches dtype is read, and integers ignore w and use 11
// characters.
void WR2D1R(CChr dtype, int32_t unit, int32_t decimals, int32_t w, CChr label,
            const float* rvalues, const int64_t* ivalues, int32_t n, Chr err) {
  const bool real = eq(dtype, "r");
  if (!real && !eq(dtype, "i")) {
    internal_error("E-Unexpected DTYPE", "WR2D1R", err);
    return;
  }
  if (w + 1 >= 41) {
    internal_error("E-VALWID problem", "WR2D1R", err);
    return;
  }
  std::string line = label.str();
  // Both pads and cuts, so the first value starts in position 18 whatever the label's length.
  line.resize(kLabel, ' ');
  for (int32_t k = 0; k < n; ++k) {
    std::string field;
    if (real) {
      if (!real_table_field(rvalues[k], decimals, w, field)) {
        internal_write_failure("WR2D1R", err);
        return;
      }
      field += ' ';
      if (rvalues[k] == 0.0f) {
        // The mark of an exact zero.
        const size_t at = decimals >= 1 ? field.size() - 2 : field.size() - 1;
        const char want = decimals >= 1 ? '0' : ' ';
        if (field[at] != want) {
          internal_error(decimals >= 1 ? "E-Expect 0" : "E-Expect blank", "WR2D1R", err);
          return;
        }
        field[at] = '*';
      }
    } else {
      field = std::to_string(ivalues[k]);
      if (field.size() > 11) {
        internal_write_failure("WR2D1R", err);
        return;
      }
      field = rjust(field, 11) + " ";
    }
    line += field;
  }
  // With integers at 12 characters each, 15 values make 17 + 180 = 197 and pass, while 16 make 209
  // and are refused before anything is written.
  if (line.size() > kLineBuffer) {
    internal_error("E-TMPLIN too short", "WR2D1R", err);
    return;
  }
  put_line(unit, line, err);
  if (failed(err, "WR2D1R")) return;
}

// rownum is the number shown and place the position within the set; the two differ when the shown
// numbering does not start at 1.
void WR2DRS(Chr label, int32_t rownum, int32_t place, int32_t rowset, int32_t rowsev,
            bool labels, const SetLabels& sets, Chr err) {
  label.blank_out();
  if (rownum < 1) {
    internal_error("E-ROWINT problem", "WR2DRS", err);
    return;
  }
  const std::string digits = std::to_string(rownum);
  const bool named = labels && rowset > 0 && rowset <= sets.nsets && rowsev == 0 &&
                     eq((*sets.kinds)(rowset), "k");
  if (!named) {
    // The field holds 99999 at most; a larger number is an error, not a cut number.
    if (digits.size() > 5) {
      internal_write_failure("WR2DRS", err);
      return;
    }
    label.sub(6, 10).assign(rjust(digits, 5));
    return;
  }
  const std::string head = " " + rjust(digits, 3) + " ";
  // Element numbers count from 1 across all sets: a set starting at 5 has its third element at 5 +
  // 3 - 1 = 7. The sum is 64-bit so that the bound test cannot be defeated by overflow.
  const int64_t at = int64_t{sets.firstelem[rowset - 1]} + place - 1;
  if (sets.firstelem[rowset - 1] < 1 || place < 1 || at > sets.nnames) {
    internal_error("E-Bad set or element number", "WR2DRS", err);
    return;
  }
  // Normally 5, leaving 12 characters for the name. A four-digit row number makes it 6 and leaves
  // 11.
  const int32_t h = static_cast<int32_t>(head.size());
  label.sub(1, h).assign(head);
  KQPTCS("l", (*sets.names)(at), label.sub(h + 1, label.len()), err);
  if (failed(err, "WR2DRS")) return;
}

// Works in up to three stages: decide on a break, close the old page and open a new one, then
// write the band's headers. newpage is set only when a page was really opened, which tells WR2DMT
// to print the row in full even if it repeats the one above.
void CHKNPG(PageCheck& pc, int32_t row, Chr err) {
  pc.newpage = false;
  TableHeadings& h = *pc.h;
  // While firsttable is on, all band headings are printed; afterwards the leading ndisplay ones
  // are left out. The value is taken before the flag is cleared below.
  const int32_t shown = *pc.firsttable ? 0 : pc.ndisplay;
  const int32_t L = pc.usable, M = pc.minrows, H = h.nband;
  const bool firstrow = row == 1;
  const bool labelled = !pc.labelline.empty();

  // Values for the heading templates: 1 page, 2 row, 4 and 5 the band's first and last column.
  // Slot 3 stays empty.
  CharArray params(200, {5});
  int32_t lengths[5] = {0, 0, 0, 0, 0};
  auto set_param = [&](int32_t k, int32_t value) {
    const std::string s = std::to_string(value);
    params(k).assign(s);
    lengths[k - 1] = static_cast<int32_t>(s.size());
  };
  // Refilled at each use because the page number changes between the feet and the next page's
  // headings.
  auto page_params = [&]() {
    set_param(1, pc.pageno);
    set_param(2, pc.rowbase + row);
    set_param(4, pc.colbase + pc.bfirst);
    set_param(5, pc.colbase + pc.blast);
  };
  auto templates = [&](const CharArray& lines, int32_t first, int32_t last) {
    page_params();
    WRPARL(pc.unit, static_cast<int32_t>(lines.size()), lines, first, last, params, 5, lengths,
           pc.width, err);
  };

  if (pc.pagestate == 0) {
    const int32_t N = pc.lines;
    bool brk = false;
    if (firstrow) {
      // The first row needs its headers and some rows on the same page. With L = 50, M = 2, one
      // band heading and no column labels, a band may start at N = 45 but breaks at 46.
      brk = N + (H - shown) + (labelled ? 1 : 0) + 3 > L - M + 1;
    } else if (L - N <= pc.nrows - row) {
      // Rows that would spill onto the next page. With L = 50, M = 3, N = 47 and 5 rows to go, 3
      // fit and 2 would spill; as 2 is less than M, the break comes now and all 5 move together.
      const int32_t left = (pc.nrows - row + 1) - (L - N);
      brk = (N >= L - M && left < M) || N >= L;
    }
    if (brk) pc.pagestate = 1;
  }
  const bool brk = pc.pagestate == 1;
  if (pc.pagestate == 1 || pc.pagestate == 2) {
    if (pc.inprogress && h.nfoot > 0) {
      // Blank lines push the feet to the bottom of the page: L = 50 and N = 40 give 12. Column
      // totals can carry N past L, so the difference is held at 0 or more.
      const int32_t blanks = pc.unit == 0 ? 1 : std::max(L - pc.lines + 1, 0) + 1;
      for (int32_t k = 0; k < blanks; ++k) {
        put_line(pc.unit, " ", err);
        if (failed(err, "CHKNPG")) return;
      }
      templates(h.foot, 1, h.nfoot);
      if (failed(err, "CHKNPG")) return;
    }
    // Finishing a table writes the feet but opens no page; the count is set to L to mark the page
    // as full.
    if (pc.pagestate == 2) {
      pc.lines = L;
      pc.pagestate = 0;
      return;
    }
    // Raised after the feet, which carry the old number, and before the page headings, which carry
    // the new one.
    ++pc.pageno;
    if (pc.unit == 0 && *pc.pausing) {
      Text<80> reply;
      KQPAUS(reply, err);
      if (failed(err, "CHKNPG")) return;
      const char c = reply.first();
      if (c == 'f' || c == 'F') {
        pc.answer.assign("f");
        // Leaves before any heading is written, with newpage still off. The caller must test the
        // answer after each call, since err shows nothing.
        return;
      }
      if (c == 'n' || c == 'N') {
        pc.answer.assign("n");
        *pc.pausing = false;
        // Changes the caller's headings, so no feet are printed from here on.
        h.nfoot = 0;
      }
    } else {
      put_line(pc.unit, pc.unit == 0 ? std::string(" ") : std::string(1, pc.ff), err);
      if (failed(err, "CHKNPG")) return;
    }
    pc.inprogress = true;
    pc.newpage = true;
    templates(h.page, 1, h.npage);
    if (failed(err, "CHKNPG")) return;
    pc.lines = h.npage;
  }
  if (brk || firstrow) {
    if (H > shown) {
      put_line(pc.unit, " ", err);
      if (failed(err, "CHKNPG")) return;
      templates(h.band, shown + 1, H);
      if (failed(err, "CHKNPG")) return;
      pc.lines += H - shown + 1;
      *pc.firsttable = false;
    }
    // One blank line goes above the pair, which makes the 3 lines counted below.
    for (const std::string* l : {&pc.head1, &pc.head2}) {
      if (l == &pc.head1) {
        put_line(pc.unit, " ", err);
        if (failed(err, "CHKNPG")) return;
      }
      put_line(pc.unit, *l, err);
      if (failed(err, "CHKNPG")) return;
    }
    pc.lines += 3;
    if (labelled) {
      put_line(pc.unit, pc.labelline, err);
      if (failed(err, "CHKNPG")) return;
      pc.lines += 1;
    }
  }
  pc.pagestate = 0;
}

void WR2DMT(CChr dtype, const float* rmat, const int32_t* imat, int32_t mrows, int32_t mcols,
            int32_t nrows, int32_t ncols, int32_t r0, int32_t c0, int32_t pagectl[6],
            int32_t layctl[4], int32_t numctl[5], TableHeadings& headings, int32_t unit,
            Chr message, bool& pausing, Chr answer, bool& firsttable, int32_t ndisplay,
            bool labels, int32_t rowset, int32_t colset, int32_t rowsev, int32_t colsev,
            const SetLabels& sets, Chr err) {
  static constexpr const char* kWho = "WR2DMT";
  const bool real = eq(dtype, "r");
  if (!real && !eq(dtype, "i")) {
    internal_error("E-Unexpected DTYPE", kWho, err);
    return;
  }
  if (mrows < 1 || mcols < 1) {
    error_return("E - Array dimensions non positive", kWho, err);
    return;
  }
  if (nrows < 0 || ncols < 0) {
    error_return("E - Sub array dimensions non positive", kWho, err);
    return;
  }
  if (r0 < 1 || c0 < 1) {
    error_return("E - Start positions non positive", kWho, err);
    return;
  }
  // Summed in 64 bits so that a large start position cannot wrap round and pass the test.
  if (int64_t{r0} + nrows - 1 > mrows || int64_t{c0} + ncols - 1 > mcols) {
    error_return("E - End positions outside array bounds", kWho, err);
    return;
  }
  // An empty window is not an error: it prints a notice and leaves the page controls unchanged.
  if (nrows == 0 || ncols == 0) {
    KQTOG("u", unit, R"(\n\n %s%s\n)", R"(\x)", R"(\x)", "This array has a zero dimension and hence",
          " contains no data.", " ", 0, 0, 0.0f, 0.0f, err);
    failed(err, kWho);
    return;
  }

  // --- the controls, normalised ------------------------------------------
  const int32_t plen = std::max(pagectl[0], 15);
  const int32_t pwid = std::max(pagectl[1], 40);
  const int32_t pmode = pagectl[3] >= 0 && pagectl[3] <= 3 ? pagectl[3] : 0;
  const bool starts_page = pmode == 1 || pmode == 3;
  const int32_t minrows = std::max(pagectl[5], 2);
  int32_t tmode = layctl[0] >= 1 && layctl[0] <= 5 ? layctl[0] : 1;
  const int32_t rowshown = std::max(layctl[1], 1);
  const int32_t colshown = std::max(layctl[2], 1);
  const int32_t minw = std::max(numctl[0], 3);
  const int32_t dec = std::max(numctl[1], 0);
  const int32_t thr = numctl[3] < 0 ? 2 : numctl[3];
  int32_t ff = 12;
  KQBNF1("ff", ff, err);
  if (failed(err, kWho)) return;

  const int32_t L = plen - headings.nfoot - headings.npage - 2;
  // Without this check a page could be too short for the band headings and the rows kept together.
  if (minrows + headings.nband > L) {
    message.assign("E-Page length too small");
    error_return("E-Page length too small", kWho, err);
    return;
  }
  if (nrows == 1) tmode = tmode == 1 ? 5 : (tmode == 4 ? 2 : tmode);
  // Works on the mode already changed above, so a 1 x 1 window goes from 1 to 5 to 2 and prints no
  // totals that merely repeat its value.
  if (ncols == 1) tmode = tmode == 1 ? 4 : (tmode == 5 ? 2 : tmode);
  const bool rowtotals = tmode == 1 || tmode == 5;
  const bool coltotals = tmode == 1 || tmode == 3 || tmode == 4;

  // Eleven characters hold the longest 32-bit integer, -2147483648. For reals, decimals + 6 leaves
  // the point and five more characters for digits and sign.
  const int32_t W = real ? std::max({6, minw, dec + 6}) : 11;
  if (W + 1 >= 41 || (pwid - kLabel) / (W + 1) < 1) {
    internal_error("E-VALWID problem", kWho, err);
    return;
  }
  int32_t ncp = (pwid - kLabel) / (W + 1);
  // The extra place lets the row total share the band. Page width 80 and W = 8 fit 7 columns; a
  // window of 5 then uses 6, and with 5 the total would be pushed into a band of its own.
  ncp = std::min(ncp, ncols + (tmode == 1 || tmode == 3 || tmode == 5 ? 1 : 0));
  INCPAR(ncp, kMaxColumns, "MMNCE", err);
  if (failed(err, kWho)) return;
  // A remainder of 0 means the last data band is full and the total needs a separate band. With 7
  // per band, 10 columns give 2 bands, the second holding columns 8 to 10 and the total; 14
  // columns give 3, the third holding only totals.
  const int32_t nrem = rowtotals ? ncols % ncp : 0;
  // Centres the 4-character column number: for W = 8, 2 + 4 + 3 fills the 9 positions of a column.
  const int32_t lpad = (W - 3) / 2;
  const int32_t rpad = W - 3 - lpad;
  const int32_t covered = rowtotals ? ncols + 1 : ncols;
  const int32_t nbands = tmode == 3 ? 1 : (covered + ncp - 1) / ncp;

  // Both indices count from 1 within the window. With mrows = 10, r0 = 3 and c0 = 2, the window's
  // first value is at offset 1 * 10 + 2 = 12.
  auto rv = [&](int32_t i, int32_t j) {  // window row i, column j
    return rmat[(int64_t{c0} + j - 2) * mrows + (r0 + i - 2)];
  };
  auto iv = [&](int32_t i, int32_t j) -> int64_t {
    return imat[(int64_t{c0} + j - 2) * mrows + (r0 + i - 2)];
  };
  // Sums across the whole window, not just the current band.
  auto rtotal = [&](int32_t i) {
    float s = 0.0f;
    for (int32_t j = 1; j <= ncols; ++j) s += rv(i, j);
    return s;
  };
  // 64-bit, since a sum of 32-bit values can outgrow their type.
  auto itotal = [&](int32_t i) {
    int64_t s = 0;
    for (int32_t j = 1; j <= ncols; ++j) s += iv(i, j);
    return s;
  };

  PageCheck pc;
  pc.unit = unit;
  pc.usable = L;
  pc.width = pwid;
  pc.minrows = minrows;
  pc.nrows = nrows;
  pc.rowbase = rowshown - 1;
  pc.colbase = colshown - 1;
  pc.ff = static_cast<char>(ff);
  pc.h = &headings;
  pc.ndisplay = ndisplay;
  pc.firsttable = &firsttable;
  pc.pausing = &pausing;
  pc.answer = answer;
  pc.pageno = std::max(pagectl[2], 0);
  pc.lines = starts_page ? 0 : std::clamp(pagectl[4], 0, plen);
  // A forced new page starts as a pending break with no page in progress, so the first check opens
  // a page without writing feet for an earlier one.
  pc.pagestate = starts_page ? 1 : 0;
  pc.inprogress = !starts_page;

  const bool rows_named = labels && rowset > 0 && rowset <= sets.nsets && rowsev == 0 &&
                          eq((*sets.kinds)(rowset), "k");
  const bool cols_named = labels && colset > 0 && colset <= sets.nsets && colsev == 0 &&
                          eq((*sets.kinds)(colset), "k");
  std::vector<float> rrow(static_cast<size_t>(ncp) + 1);
  std::vector<int64_t> irow(static_cast<size_t>(ncp) + 1);
  // Built up from the column totals of successive bands, so it is complete only in the last one,
  // where it is printed.
  float rwindow = 0.0f;
  int64_t iwindow = 0;
  bool stopped = false;
  Text<kLabel> label;

  for (int32_t b = 0; b < nbands && !stopped; ++b) {
    const int32_t bstart = 1 + b * ncp;
    const bool totonly = tmode == 3 || bstart > ncols;
    // A totals-only band ends before it starts, which makes the loops over its columns run zero
    // times.
    const int32_t bend = totonly ? bstart - 1 : std::min(bstart + ncp - 1, ncols);
    const bool hastot = !totonly && rowtotals && bend == ncols && nrem > 0;
    const bool withtot = hastot || totonly;
    const int32_t ndata = bend - bstart + 1;
    pc.bfirst = tmode == 3 ? 1 : bstart;
    pc.blast = tmode == 3 ? ncols : bend;

    // The column header and the column labels of the band.
    if (totonly) {
      pc.head1 = std::string(static_cast<size_t>(kLabel + lpad), ' ') + "ROW";
      pc.head2 = "  ROW" + std::string(static_cast<size_t>(12 + lpad), ' ') + "TOTALS";
    } else {
      pc.head1 = "  COLUMN" + std::string(9, ' ');
      for (int32_t j = bstart; j <= bend; ++j) {
        const std::string num = std::to_string(colshown + j - 1);
        if (num.size() > 4) {
          internal_write_failure(kWho, err);
          return;
        }
        pc.head1 += std::string(static_cast<size_t>(lpad), ' ') + rjust(num, 4) +
                    std::string(static_cast<size_t>(rpad), ' ');
      }
      pc.head2 = "  ROW";
      if (hastot) {
        pc.head1 += std::string(static_cast<size_t>(lpad), ' ') + "ROW";
        pc.head2 += std::string(12 + static_cast<size_t>(ndata) * (W + 1) + lpad, ' ') + "TOTALS";
      }
    }
    pc.labelline.clear();
    if (!totonly && cols_named) {
      std::string l = rows_named ? " No. Name" : " No.";
      l.resize(kLabel, ' ');
      VText cell(W + 1);
      for (int32_t j = bstart; j <= bend; ++j) {
        // Names follow the position in the window, so window column 1 takes the set's first
        // element whatever c0 is.
        const int64_t at = int64_t{sets.firstelem[colset - 1]} + j - 1;
        if (sets.firstelem[colset - 1] < 1 || at > sets.nnames) {
          internal_error("E-Bad set or element number", kWho, err);
          return;
        }
        KQPTCS("c", (*sets.names)(at), cell, err);
        if (failed(err, kWho)) return;
        l += cell.str();
      }
      pc.labelline = l;
    }

    // One row in full: its label, the band's values and its total.
    auto print_row = [&](int32_t i) {
      WR2DRS(label, rowshown + i - 1, i, rowset, rowsev, labels, sets, err);
      if (failed(err, kWho)) return false;
      int32_t n = 0;
      for (int32_t j = bstart; j <= bend; ++j, ++n) {
        if (real) rrow[static_cast<size_t>(n)] = rv(i, j);
        else irow[static_cast<size_t>(n)] = iv(i, j);
      }
      if (withtot) {
        if (real) rrow[static_cast<size_t>(n)] = rtotal(i);
        else irow[static_cast<size_t>(n)] = itotal(i);
        ++n;
      }
      WR2D1R(dtype, unit, dec, W, label, rrow.data(), irow.data(), n, err);
      if (failed(err, kWho)) return false;
      pc.lines += 1;
      return true;
    };
    auto stop_asked = [&]() { return pausing && eq(pc.answer, "f"); };
    int32_t lastp = 0;
    // Rows lastp + 1 ... upto skipped as identical: in full, or one note.
    auto flush_skipped = [&](int32_t upto) {
      const int32_t n = upto - lastp;
      if (n <= 0) return true;
      if (n < thr) {
        for (int32_t r = lastp + 1; r <= upto; ++r) {
          // The first of these rows uses the line that the caller's own check has already cleared.
          if (r > lastp + 1) {
            CHKNPG(pc, r, err);
            if (failed(err, kWho)) return false;
            if (stop_asked()) {
              stopped = true;
              return true;
            }
          }
          if (!print_row(r)) return false;
        }
        return true;
      }
      KQTOG("u", unit, R"(%s %i %s %i.\x)", R"(\x)", R"(\x)", "                      NEXT",
            "ROWS ARE IDENTICAL WITH ROW", " ", n, rowshown + lastp - 1, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return false;
      pc.lines += 1;
      return true;
    };

    for (int32_t i = 1; i <= nrows; ++i) {
      CHKNPG(pc, i, err);
      if (failed(err, kWho)) return;
      if (stop_asked()) {
        stopped = true;
        break;
      }
      // A new page prints its first row in full; rows skipped before the
      // break are still noted (or printed) first, so that none is lost.
      const bool fresh = pc.newpage || i == 1 || thr == 0;
      if (i == 1 || thr == 0) lastp = i - 1;
      bool print = fresh;
      // Rows alike in this band may differ in another, so a printed total must match too. A NaN is
      // unequal even to itself, so a row showing one is never skipped.
      if (!print && withtot)
        print = real ? rtotal(i) != rtotal(i - 1) : itotal(i) != itotal(i - 1);
      for (int32_t j = bstart; j <= bend && !print; ++j)
        print = real ? rv(i, j) != rv(i - 1, j) : iv(i, j) != iv(i - 1, j);
      if (!print) continue;
      if (thr > 0 && lastp < i - 1) {
        // Kept before the flush: the rows it prints use up lines, so row i then needs a new page
        // check.
        const bool full = i - 1 - lastp < thr;
        if (!flush_skipped(i - 1)) return;
        if (stopped) break;
        if (full) {
          CHKNPG(pc, i, err);
          if (failed(err, kWho)) return;
          if (stop_asked()) {
            stopped = true;
            break;
          }
        }
      }
      if (!print_row(i)) return;
      lastp = i;
    }
    if (stopped) break;
    // A run that reaches the last row has no later row to trigger its note, so it is settled here.
    if (thr > 0 && !flush_skipped(nrows)) return;
    if (stopped) break;

    if (coltotals) {
      int32_t n = 0;
      // Mode 3 has a single band without data columns, so it goes through every column of the
      // window just to form the window total.
      for (int32_t j = (tmode == 3 ? 1 : bstart); j <= (tmode == 3 ? ncols : bend); ++j) {
        float rs = 0.0f;
        int64_t is = 0;
        for (int32_t i = 1; i <= nrows; ++i) {
          if (real) rs += rv(i, j);
          else is += iv(i, j);
        }
        rwindow += rs;
        iwindow += is;
        if (!totonly) {
          rrow[static_cast<size_t>(n)] = rs;
          irow[static_cast<size_t>(n)] = is;
          ++n;
        }
      }
      if (withtot) {
        rrow[static_cast<size_t>(n)] = rwindow;
        irow[static_cast<size_t>(n)] = iwindow;
        ++n;
      }
      KQTOG("u", unit, R"(\n%t)", R"(\x)", R"(\x)", totonly ? "   MATRIX" : "   COLUMN", " ", " ",
            0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      WR2D1R(dtype, unit, dec, W, totonly ? "   TOTAL" : "   TOTALS", rrow.data(), irow.data(),
             n, err);
      if (failed(err, kWho)) return;
      // The blank line, the heading and the totals. No page check comes before them, so they stay
      // with the band's last rows.
      pc.lines += 3;
    }
  }
  if (!stopped && (pmode == 2 || pmode == 3)) {
    pc.pagestate = 2;
    CHKNPG(pc, nrows, err);
    if (failed(err, kWho)) return;
  }
  // Handed back so that the next table can continue on this page; also done after a stop, but not
  // after an error.
  pagectl[2] = pc.pageno;
  pagectl[4] = pc.lines;
}

}  // namespace qm
