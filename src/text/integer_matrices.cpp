// Integer matrices in text data files.
#include "text/integer_matrices.hpp"

#include <cstdio>
#include <string>

#include "files/ha_header_list.hpp"
#include "files/ha_real_blocks.hpp"
#include "files/unit_io.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_numbers.hpp"
#include "text/array_headings.hpp"
#include "text/free_format.hpp"
#include "text/how_much_data.hpp"

namespace qm {

namespace {

// Moves a rectangular part of an integer matrix, stored column by column, to or from text. RWI2TX
// checks the range and has TXPHMD deal with the heading and the direction; it then reads through
// R2IATX, or writes through KQOAIE or, for the order "sso", TXWISS. Values are addressed by a
// one-based start position, a count and a stride: stride 1 goes down a column, stride drows along
// a row. valid is cleared on entry and set near the end, so callers need to test it as well as
// err.
constexpr int32_t kValueWidth = 12;  // the record length taken by one value

// Ten columns, right-justified. A value such as -1234567890 needs eleven and becomes ten
// asterisks, so the columns keep their width.
std::string i10(int32_t v) {
  char b[16];
  const int n = std::snprintf(b, sizeof b, "%10d", static_cast<int>(v));
  if (n > 10) return std::string(10, '*');
  return std::string(b, static_cast<size_t>(n));
}

}  // namespace

// Writes count values as one run, broken into lines of at most perline values. A separator follows
// each value, the last on a line included. A count of 0 writes nothing and is valid.
void TXWISS(int32_t unit, int32_t length, const int32_t* matrix, int32_t start, int32_t count,
            int32_t stride, int32_t reclen, CChr separator, bool& valid, Chr err) {
  valid = false;
  // One column is set aside for the leading blank: reclen 80 gives 79 / 12 = 6 values a line. A
  // reclen below 13 would give 0, and the loop below would never advance, hence the minimum of 1.
  int32_t perline = (reclen - 1) / kValueWidth;
  if (perline < 1) perline = 1;
  const char sep = separator.len() > 0 ? separator.at(1) : ' ';
  for (int32_t k0 = 1; k0 <= count; k0 += perline) {
    std::string line = " ";
    // The last line may be shorter: 14 values at 6 a line give 1-6, 7-12 and 13-14.
    const int32_t k1 = k0 + perline - 1 < count ? k0 + perline - 1 : count;
    for (int32_t k = k0; k <= k1; ++k) {
      // Zero-based index in 64 bits: start 3, stride 10 and k 2 give 2 + 10 = 12. The check is
      // made value by value, so earlier lines may already be in the file when it fails.
      const int64_t at = int64_t{start} - 1 + int64_t{k - 1} * stride;
      if (at < 0 || at >= length) {
        internal_error("E-Not enough room in array", "TXWISS", err);
        return;
      }
      line += i10(matrix[at]) + sep;
    }
    if (unitio::write_line(unit, line) != 0) {
      KQTO1(R"(\n Error writing integer data to text file in %s)", "spreadsheet form.", 0, err);
      failed(err, "TXWISS");
      return;
    }
  }
  valid = true;
}

// Chooses the order in which values are read: from prompts when unit is 0, otherwise from the
// shape shown in the heading. A failure part way leaves the values already read in matrix, with
// valid false.
void R2IATX(int32_t unit, int32_t drows, int32_t dcols, int32_t* matrix, int32_t srow,
            int32_t scol, int32_t rows, int32_t cols, int32_t nshown, int32_t shown1,
            int32_t shown2, CChr order, bool& valid, Chr err) {
  valid = false;
  const bool row = eq(order, "row"), col = eq(order, "col"), sso = eq(order, "sso");
  if (!row && !col && !sso) {
    internal_error("E-Unexpected DFTOPT", "R2IATX", err);
    return;
  }
  if (srow < 1 || scol < 1 || int64_t{srow} + rows - 1 > drows ||
      int64_t{scol} + cols - 1 > dcols) {
    internal_error("E-Not enough room in array", "R2IATX", err);
    return;
  }
  const int64_t len64 = int64_t{drows} * dcols;
  const int32_t length = len64 > INT32_MAX ? INT32_MAX : static_cast<int32_t>(len64);
  // One-based position of element (i,j) of the rectangle in the whole matrix: with drows 10, srow
  // 2 and scol 3, pos(1,1) is 2 + 2 * 10 = 22.
  auto pos = [&](int32_t i, int32_t j) {
    return static_cast<int32_t>(int64_t{srow} + i - 1 + (int64_t{scol} + j - 2) * drows);
  };
  bool done = false;
  // count values from first on with the stride, in one read.
  auto read_all = [&](int32_t first, int32_t count, int32_t stride, bool free_form) {
    if (free_form) {
      free_format_read(unit, length, matrix, first, count, stride, done, err);
    } else {
      KQINI2(unit, "kq", length, matrix, first, count, stride, done, err);
    }
    // False without an error is possible when done stays false; the callers then return with valid
    // still false.
    return !failed(err, "R2IATX") && done;
  };
  // An empty rectangle is valid and takes no input from the unit.
  if (rows == 0 || cols == 0) {
    valid = true;
    return;
  }

  if (unit == 0) {
    if (rows > 1 && cols > 1) {
      // Only "col" is prompted by columns; "row" and "sso" both go by rows.
      const int32_t lines = col ? cols : rows;
      for (int32_t i = 1; i <= lines; ++i) {
        KQTO2(R"(\n Please input the %i entries in)",
              col ? " column %i of this matrix." : " row %i of this matrix.", " ", " ",
              col ? rows : cols, i, err);
        if (failed(err, "R2IATX")) return;
        const bool ok = col ? read_all(pos(1, i), rows, 1, false)
                            : read_all(pos(i, 1), cols, drows, false);
        if (!ok) return;
      }
    } else {
      KQTO1(R"(\n Please input the %i integers. )", " ", rows * cols, err);
      if (failed(err, "R2IATX")) return;
      const bool ok = rows == 1 ? read_all(pos(1, 1), cols, drows, false)
                                : read_all(pos(1, 1), rows, 1, false);
      if (!ok) return;
    }
    valid = true;
    return;
  }

  // The heading shows a single dimension, so its size decides the stride: 5 matches a 5 by 1 part
  // as a column and a 1 by 5 part as a row.
  if (nshown <= 1) {
    if (shown2 != 1) {
      internal_error("E-Unexpected FLSZ2", "R2IATX", err);
      return;
    }
    bool ok = false;
    if (shown1 == rows) {
      ok = read_all(pos(1, 1), rows, 1, !sso);
    } else if (shown1 == cols) {
      ok = read_all(pos(1, 1), cols, drows, !sso);
    } else {
      internal_error("E-FLSZ1 problem", "R2IATX", err);
      return;
    }
    if (!ok) return;
    valid = true;
    return;
  }
  // Each row or column is a separate read here. Free format is used for "row" only, while "col"
  // and "sso" go through KQINI2.
  if (shown1 == rows && shown2 == cols) {
    const int32_t lines = col ? cols : rows;
    for (int32_t i = 1; i <= lines; ++i) {
      const bool ok = col ? read_all(pos(1, i), rows, 1, false)
                          : read_all(pos(i, 1), cols, drows, row);
      if (!ok) return;
    }
  } else if (rows == 1) {
    if (!read_all(pos(1, 1), cols, drows, row)) return;
  } else if (cols == 1) {
    if (!read_all(pos(1, 1), rows, 1, row)) return;
  } else {
    internal_error("E-FLSZ1 problem", "R2IATX", err);
    return;
  }
  valid = true;
}

// Both directions share the range checks and the heading call; the branches after it move the
// data. The optional echo comes last, once the transfer has succeeded.
void RWI2TX(CChr action, int32_t unit, Chr order, int32_t ndecl, int32_t* matrix,
            CChr separator, int32_t reclen, int32_t drows, int32_t dcols, int32_t srow,
            int32_t scol, int32_t rows, int32_t cols, bool nolabels, bool setlabels,
            CChr coefname, int32_t rowset, int32_t colset, int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nnames, const CharArray& names, bool echo, bool& valid, bool hgiven,
            CChr header, CChr longname, Chr err) {
  valid = false;
  if (srow < 1 || scol < 1) {
    internal_error("E-Start pos error", "RWI2TX", err);
    return;
  }
  if (int64_t{srow} + rows - 1 > drows || int64_t{scol} + cols - 1 > dcols) {
    internal_error("E-End pos error", "RWI2TX", err);
    return;
  }
  const bool write = eq(action, "w");
  const char sep = separator.len() > 0 ? separator.at(1) : ' ';
  const char* index_sep = write && eq(order, "sso") && sep == ',' ? ":" : ",";
  const Dims7 declared{rows, cols, 1, 1, 1, 1, 1};
  // Set when writing if either of the first two declared dimensions has size 1.
  bool shapenote = false;
  if (write) {
    for (int32_t k = 0; k < ndecl && k < 2; ++k) shapenote = shapenote || declared[k] == 1;
  }
  const bool labelled = ndecl > 0 && !nolabels;

  bool reading = false, writing = false, terminal = false, contiguous = false, ok = false;
  Dims7 shown, map;
  int32_t nshown = 1;
  TXPHMD(action, unit, "i", true, false, order, separator, false, shapenote, declared, reading,
         writing, terminal, shown, nshown, map, setlabels, contiguous, ok, hgiven, header,
         longname, err);
  if (failed(err, "RWI2TX")) return;
  // TXPHMD can decline without an error; valid is then false and no matrix data have been moved.
  if (!ok) return;
  const int64_t len64 = int64_t{drows} * dcols;
  const int32_t length = len64 > INT32_MAX ? INT32_MAX : static_cast<int32_t>(len64);
  auto pos = [&](int32_t i, int32_t j) {
    return static_cast<int32_t>(int64_t{srow} + i - 1 + (int64_t{scol} + j - 2) * drows);
  };

  if (reading) {
    if (terminal) {
      TXORTR(nshown, order, err);
      if (failed(err, "RWI2TX")) return;
    }
    bool done = false;
    R2IATX(unit, drows, dcols, matrix, srow, scol, rows, cols, nshown, shown[0], shown[1], order,
           done, err);
    if (failed(err, "RWI2TX")) return;
    if (!done) return;
  } else if (eq(order, "row") || eq(order, "col")) {
    const int32_t rs = rowset > 0 ? rowset : 0, cs = colset > 0 ? colset : 0;
    if (rows > 1 && cols > 1) {
      const bool by_rows = eq(order, "row");
      const int32_t sets[7] = {rs, cs, 0, 0, 0, 0, 0};
      // The fixed positions start at the rectangle's first row and column, not at 1.
      int32_t current[7] = {srow, scol, 1, 1, 1, 1, 1};
      TXSMHD(unit, ndecl < 2 ? 2 : ndecl, setlabels, coefname, index_sep, sets, current, 1, 2,
             Dims7{rows, cols, 1, 1, 1, 1, 1}, nsets, setnames, kinds, firstelem, nnames, names,
             err);
      if (failed(err, "RWI2TX")) return;
      const int32_t lines = by_rows ? rows : cols;
      // One KQOAIE call per row or column, with i == 1 true for the first line only. The element
      // number passed refers to the whole matrix: srow 4 and i 2 give 5.
      for (int32_t i = 1; i <= lines; ++i) {
        if (by_rows) {
          KQOAIE("u", unit, length, matrix, pos(i, 1), cols, drows, labelled, setlabels, i == 1,
                 "1", "2", rs, srow + i - 1, cs, nsets, kinds, firstelem, nnames, names, err);
        } else {
          KQOAIE("u", unit, length, matrix, pos(1, i), rows, 1, labelled, setlabels, i == 1, "2",
                 "1", cs, scol + i - 1, rs, nsets, kinds, firstelem, nnames, names, err);
        }
        if (failed(err, "RWI2TX")) return;
      }
    } else if (rows == 1) {
      KQOAIE("u", unit, length, matrix, pos(1, 1), cols, drows, labelled, setlabels, true, " ",
             " ", 0, 0, cs, nsets, kinds, firstelem, nnames, names, err);
      if (failed(err, "RWI2TX")) return;
    } else {
      KQOAIE("u", unit, length, matrix, pos(1, 1), rows, 1, labelled, setlabels, true, " ", " ",
             0, 0, rs, nsets, kinds, firstelem, nnames, names, err);
      if (failed(err, "RWI2TX")) return;
    }
  } else if (eq(order, "sso")) {
    if (terminal) {
      internal_error("E-Spreadsheet to terminal not allowed", "RWI2TX", err);
      return;
    }
    bool done = false;
    // A single column goes out as one run with several values on a line, where the loop below
    // would start a new line for each value.
    if (cols == 1) {
      TXWISS(unit, length, matrix, pos(1, 1), rows, 1, reclen, separator, done, err);
      if (failed(err, "RWI2TX")) return;
    } else {
      for (int32_t i = 1; i <= rows; ++i) {
        TXWISS(unit, length, matrix, pos(i, 1), cols, drows, reclen, separator, done, err);
        if (failed(err, "RWI2TX")) return;
        if (!done) break;
      }
    }
    // With no rows the loop above never runs and done stays false, yet nothing was left unwritten,
    // so that case goes on to valid.
    if (!done && rows > 0) return;
  }
  valid = true;
  if (!terminal && echo) {
    RPRWHS(action, "i", nshown, shown.data(), hgiven, header, 78, err);
    // Withdraws valid when the echo fails, although the data have already been moved.
    if (failed(err, "RWI2TX")) valid = false;
  }
}

}  // namespace qm
