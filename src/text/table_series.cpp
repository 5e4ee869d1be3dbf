// WR7DMT: a part of an array of up to seven dimensions as tables.
#include "text/table_series.hpp"

#include <algorithm>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "text/index_texts.hpp"

namespace qm {
namespace {

// Puts the three heading counts back however WR7DMT returns.
struct CountsKeeper {
  // Error returns between raising nband and lowering it again would otherwise hand the caller's
  // headings back with the submatrix lines still counted.
  TableHeadings& h;
  int32_t npage, nfoot, nband;
  explicit CountsKeeper(TableHeadings& x) : h(x), npage(x.npage), nfoot(x.nfoot), nband(x.nband) {}
  ~CountsKeeper() {
    h.npage = npage;
    h.nfoot = nfoot;
    h.nband = nband;
  }
};

// The page mode of one table of a series asked to print in mode `mode`.
int32_t table_mode(int32_t mode, bool first, bool last) {
  // Mode 1 stays with the first table of a series and mode 2 with the last; mode 3 is divided,
  // giving 1, 0, 0, 2 over four tables. A series of one table keeps the mode unchanged.
  if (first && last) return mode;
  if (first) return mode == 2 ? 0 : (mode == 3 ? 1 : mode);
  if (last) return mode == 1 ? 0 : (mode == 3 ? 2 : mode);
  return 0;
}

}  // namespace

void WR7DMT(const SeriesData& d, int32_t pagectl[6], int32_t layctl[4], int32_t numctl[5],
            TableHeadings& headings, int32_t unit, Chr message, bool& pausing, Chr answer,
            bool& firsttable, int32_t ndisplay, bool labels, CChr name, const int32_t sets[7],
            const int32_t sev[7], const SetLabels& setlabels, bool onerow, Chr err) {
  static constexpr const char* kWho = "WR7DMT";
  CountsKeeper keep(headings);
  const bool real = eq(d.dtype, "r");
  if (!real && !eq(d.dtype, "i")) {
    internal_error("E-Unexpected DTYPE", kWho, err);
    return;
  }
  for (int32_t k = 0; k < 7; ++k) {
    // A size of 0 passes this test and is reported separately below. Start 3 with size 4 needs an
    // extent of at least 6.
    if (d.D[k] < 1 || d.S[k] < 0 || d.T[k] < 1 || int64_t{d.T[k]} + d.S[k] - 1 > d.D[k]) {
      error_return("E-Check failure on inputs", kWho, err);
      return;
    }
  }
  for (int32_t k = 0; k < 7; ++k) {
    if (d.S[k] == 0) {
      KQTOG("u", unit, R"(\n\n %s%s\n)", R"(\x)", R"(\x)",
            "This array has a zero dimension and hence", " contains no data.", " ", 0, 0, 0.0f,
            0.0f, err);
      failed(err, kWho);
      return;
    }
  }

  // The varying dimensions and the dimensions shown in the headings.
  int32_t vd[7];
  int32_t nv = 0;
  // The first two dimensions with two or more positions become rows and columns; the others go
  // through their positions from table to table. Sizes 1, 3, 1, 4, 2, 1, 1 give rows from the
  // second dimension, columns from the fourth, and two tables.
  for (int32_t k = 0; k < 7; ++k)
    if (d.S[k] >= 2) vd[nv++] = k;
  const int32_t row = nv >= 1 ? vd[0] : -1;
  const int32_t col = nv >= 2 ? vd[1] : -1;
  int32_t nshown = std::min(d.ndim, 7);
  if (nshown < 1) {
    nshown = 0;
    for (int32_t k = 0; k < 7; ++k)
      if (d.S[k] > 1 || d.T[k] > 1) nshown = k + 1;
  }
  const bool onedim = onerow && nv == 1;
  if (onedim && col >= 0) {
    internal_error("E-MDO(1) error", kWho, err);
    return;
  }

  // The index text of the whole part, each argument as its set.
  Text<128> wholetext;
  int32_t wholelen = 0;
  if (labels && nshown > 0) {
    int32_t codes[7];
    for (int32_t k = 0; k < 7; ++k) codes[k] = sets[k] > 0 ? 0 : d.T[k];
    KQSESZ(nshown, sets, codes, setlabels.nsets, *setlabels.setnames, *setlabels.kinds,
           setlabels.firstelem, setlabels.nnames, *setlabels.names, wholetext, wholelen, err);
    if (failed(err, kWho)) return;
  }
  const int32_t need = nshown > 0 ? (labels ? 2 : 1) : 0;
  if (need > 0) {
    // The room for the heading lines is checked once, before the first table: the lines are
    // released after each table and used again for the next.
    const char* problem = nullptr;
    if (headings.band.len() < 70) problem = "E-Matrix headers too short";
    else if (headings.nband + need > headings.band.size())
      problem = "E-Too many matrix headers already defined";
    if (problem != nullptr) {
      message.assign(problem);
      error_return(problem, kWho, err);
      return;
    }
  }

  int64_t stride[7];
  int64_t s = 1;
  bool whole = true;
  for (int32_t k = 0; k < 7; ++k) {
    stride[k] = s;
    s *= d.D[k];
    whole = whole && d.T[k] == 1 && d.S[k] == d.D[k];
  }
  // Data used in place are handed on with the row count as leading dimension, which relies on the
  // part being the whole array; any other part must first be packed into the work array.
  if (!d.usework && !whole) {
    internal_error("E-USEWK problem", kWho, err);
    return;
  }
  const int32_t rows = row >= 0 ? d.S[row] : 1;
  const int32_t cols = col >= 0 ? d.S[col] : 1;
  const int64_t cells = int64_t{rows} * cols;
  if (d.usework) {
    const int32_t room = real ? d.rwsize : d.iwsize;
    // The work array holds one table at a time, so it needs room for rows times columns, not for
    // the whole part.
    INCPAR(static_cast<int32_t>(std::min<int64_t>(cells, INT32_MAX)), room,
           real ? CChr(d.rwname) : CChr(d.iwname), err);
    if (failed(err, kWho)) return;
  }

  int64_t ntables = 1;
  for (int32_t f = 2; f < nv; ++f) ntables *= d.S[vd[f]];
  const int32_t callermode = pagectl[3];
  const std::string nm = CChr(name).trimmed();
  int32_t pos[7];
  for (int64_t t = 0; t < ntables; ++t) {
    for (int32_t k = 0; k < 7; ++k) pos[k] = d.T[k];
    // t is split into positions with the earliest dimension fastest: with two more dimensions of
    // sizes 2 and 3, t = 3 gives offsets 1 and 1 from their starts.
    int64_t rest = t;
    for (int32_t f = 2; f < nv; ++f) {
      pos[vd[f]] = d.T[vd[f]] + static_cast<int32_t>(rest % d.S[vd[f]]);
      rest /= d.S[vd[f]];
    }
    int64_t base = 0;
    for (int32_t k = 0; k < 7; ++k) base += int64_t{pos[k] - 1} * stride[k];
    const float* rm = nullptr;
    const int32_t* im = nullptr;
    if (d.usework) {
      const int64_t rs = row >= 0 ? stride[row] : 0;
      const int64_t cs = col >= 0 ? stride[col] : 0;
      for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r) {
          const int64_t from = base + r * rs + c * cs;
          if (real) d.rwork[r + int64_t{c} * rows] = d.rdata[from];
          else d.iwork[r + int64_t{c} * rows] = d.idata[from];
        }
      rm = d.rwork;
      im = d.iwork;
    } else {
      rm = real ? d.rdata + base : nullptr;
      im = real ? nullptr : d.idata + base;
    }

    // The submatrix heading of this table.
    if (need > 0) {
      std::string text;
      for (int32_t j = 0; j < nshown; ++j) {
        const bool named = labels && sev[j] != 0;
        std::string item;
        if (d.S[j] == 1) {
          item = std::to_string(named ? sev[j] : d.T[j]);
        } else if (j == row || j == col) {
          const int32_t first = named ? sev[j] : d.T[j];
          item = std::to_string(first) + "-" + std::to_string(int64_t{first} + d.S[j] - 1);
        } else {
          item = std::to_string(named ? sev[j] : pos[j]);
        }
        // The opening parenthesis is in the heading texts below, so the list here just closes it,
        // as in 2-4, 1, 1-5).
        text += item + (j + 1 < nshown ? ", " : ")");
      }
      if (!labels) {
        headings.band(headings.nband + 1).assign("Next submatrix contains numbers from (" + text);
      } else {
        int32_t codes[7];
        for (int32_t k = 0; k < 7; ++k) {
          // Code 0 lets a row or column argument appear as its set; the other arguments are given
          // a number, sev where it is set and the position otherwise.
          const int32_t p = sev[k] != 0 ? sev[k] : pos[k];
          codes[k] = (k == row || k == col) && sets[k] > 0 ? 0 : p;
        }
        Text<128> tabletext;
        int32_t tablelen = 0;
        KQSESZ(nshown, sets, codes, setlabels.nsets, *setlabels.setnames, *setlabels.kinds,
               setlabels.firstelem, setlabels.nnames, *setlabels.names, tabletext, tablelen, err);
        if (failed(err, kWho)) return;
        headings.band(headings.nband + 1)
            .assign(" Next submatrix contains numbers from " + nm + tabletext.sub(1, tablelen).str() +
                    " part, which are");
        headings.band(headings.nband + 2)
            .assign("  positions (" + text + " of " + nm + wholetext.sub(1, wholelen).str() + ".");
      }
      headings.nband += need;
    }

    pagectl[3] = table_mode(callermode, t == 0, t == ntables - 1);
    // lc is a copy, so the starting row and column numbers set below do not reach the caller's
    // layctl.
    int32_t lc[4] = {layctl[0], 1, 1, 1};
    int32_t mr = rows, mc = cols, rowset = 0, colset = 0, rowsev = 0, colsev = 0;
    if (onedim) {
      // A vector shown on one row is the same consecutive values read as a 1 by n matrix, so its
      // start, set and element number move to the column side.
      mr = 1;
      mc = rows;
      lc[2] = d.T[row];
      colset = sets[row];
      colsev = sev[row];
    } else {
      lc[1] = row >= 0 ? d.T[row] : 1;
      lc[2] = col >= 0 ? d.T[col] : 1;
      rowset = row >= 0 ? sets[row] : 0;
      rowsev = row >= 0 ? sev[row] : 0;
      colset = col >= 0 ? sets[col] : 0;
      colsev = col >= 0 ? sev[col] : 0;
    }
    WR2DMT(d.dtype, rm, im, mr, mc, mr, mc, 1, 1, pagectl, lc, numctl, headings, unit, message,
           pausing, answer, firsttable, ndisplay, labels, rowset, colset, rowsev, colsev,
           setlabels, err);
    // Restored before the error test, so the caller's page mode comes back on failure too.
    pagectl[3] = callermode;
    if (failed(err, kWho)) return;
    headings.nband -= need;
    firsttable = false;
    // The answer "f" while pausing ends the rest of the series; nband and the page mode are
    // already back by then.
    if (pausing && eq(answer, "f")) break;
  }
}

}  // namespace qm
