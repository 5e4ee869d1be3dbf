// Real arrays in text data files: RWR7TX and the reading of the values.
#include "text/real_arrays.hpp"

#include <string>
#include <vector>

#include "files/checked_sizes.hpp"
#include "files/ha_header_list.hpp"
#include "files/unit_io.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_numbers.hpp"
#include "text/array_headings.hpp"
#include "text/free_format.hpp"
#include "text/how_much_data.hpp"
#include "text/size_texts.hpp"

namespace qm {

namespace {

constexpr int32_t kValueWidth = 16;  // 1PG15.8E2 and its separator

// The product of sizes from..6: sizes read from a file may be as large as
// 4-byte integers go, so it is formed checked (beyond 64 bits: kBeyond).
int64_t product(const Dims7& n, int32_t from = 0) {
  return checked::product_or_beyond(n.data() + from, 7 - from);
}

// One spreadsheet line: on the terminal through the formatter, in a file
// as it is (it may be longer than the formatter's lines).
bool spreadsheet_line(int32_t unit, const std::string& line, Chr err) {
  // A failed terminal write leaves its error in err, while a failed file write just returns false.
  // Callers therefore test isfatal(err) first and print their own message in the other case.
  if (unit == 0) {
    KQTOG("t", 0, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    return !isfatal(err);
  }
  return unitio::write_line(unit, line) == 0;
}

void blank_line(int32_t unit, Chr err) {
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// The indices of shown dimensions 3 to 7 of matrix m (0-based), m = 0 the
// first, the later dimensions varying slowest.
void matrix_indices(const Dims7& shown, int64_t m, int32_t idx[7]) {
  idx[0] = idx[1] = 1;
  for (int32_t k = 2; k < 7; ++k) {
    // A size of 0 is taken as 1 so that the remainder and the division are defined. With shown
    // sizes 3x4x2x3 and m = 4 the third index is 4 % 2 + 1 = 1, m becomes 2, and the fourth is 2 %
    // 3 + 1 = 3.
    const int64_t n = shown[k] > 0 ? shown[k] : 1;
    idx[k] = static_cast<int32_t>(m % n) + 1;
    m /= n;
  }
}

}  // namespace

void R7RVTX(int32_t unit, CChr order, const Dims7& shown, int32_t nshown, float* work,
            int32_t worklen, int32_t start, bool& valid, Chr err) {
  // valid starts false and turns true only where a read has completed or there was nothing to
  // read, so each early return below already reports failure.
  valid = false;
  const int64_t total = product(shown);
  if (total == 0) {
    valid = true;
    return;
  }
  // This check must come before total is narrowed to count, and before the 32-bit positions in the
  // loop are formed, since both rely on the values ending within worklen.
  if (!checked::fits(start, total, worklen)) {
    internal_error("E-Not enough room in array", "R7RVTX", err);
    return;
  }
  const bool terminal = unit == 0;
  const int32_t count = static_cast<int32_t>(total);
  bool done = false;
  // Values in spreadsheet or column order from a file: a refused line names
  // the file, as one in row order does (the line reader does not).
  const auto from_file = [&](int32_t first, int32_t n, int32_t stride) {
    KQINRA(unit, "kq", worklen, work, first, n, stride, done, err);
    // The file is named after an error and also after bad values without one. The name goes
    // through a separate ErrText, so the state of err that the caller tests stays that of the
    // read.
    if (isfatal(err) || !done) {
      ErrText own;
      name_file_read(unit, own);
    }
  };
  // A vector in a file is one run of count values, read in a single call with stride 1. A vector
  // at the terminal goes through the loop below, which issues the prompt.
  if (!terminal && nshown <= 1) {
    if (product(shown, 1) != 1) {
      internal_error("E-Unexpected RDSZ(2..7)", "R7RVTX", err);
      return;
    }
    if (eq(order, "sso")) {
      from_file(start, count, 1);
    } else {
      free_format_read(unit, worklen, work, start, count, 1, done, err);
    }
    if (failed(err, "R7RVTX")) return;
    valid = done;
    return;
  }
  const bool by_rows = eq(order, "row") || eq(order, "sso");
  if (!by_rows && !eq(order, "col")) {
    internal_error("E- Bad value of data format option DFTOPT on file", "R7RVTX", err);
    return;
  }
  const int32_t r = shown[0], c = shown[1];
  const int64_t matrices = product(shown, 2);
  const int32_t nd = nshown < 1 ? 1 : nshown;
  Text<128> part;
  int32_t plen = 0;
  for (int64_t m = 0; m < matrices; ++m) {
    const int64_t off = m * r * c;
    int32_t idx[7], cnt[7];
    matrix_indices(shown, m, idx);
    for (int32_t k = 0; k < 7; ++k) cnt[k] = 1;
    const int32_t lines = by_rows ? r : c;
    for (int32_t i = 1; i <= lines; ++i) {
      // Work holds each matrix column by column. For r = 3, c = 4 and the first matrix, row 2
      // begins at start + 1 and steps by 3, while column 2 begins at start + 3 and steps by 1.
      const int32_t first = static_cast<int32_t>(start + off + (by_rows ? i - 1 : int64_t{i - 1} * r));
      const int32_t n = by_rows ? c : r;
      const int32_t stride = by_rows ? r : 1;
      if (terminal) {
        // idx and cnt describe the part being asked for: row i has one index in the first
        // dimension and all c in the second, a column the reverse. The later dimensions keep the
        // matrix's index with count 1.
        idx[0] = by_rows ? i : 1;
        cnt[0] = by_rows ? 1 : r;
        idx[1] = by_rows ? 1 : i;
        cnt[1] = by_rows ? c : 1;
        KQCPSZ(nd, idx, cnt, part, plen, err);
        if (failed(err, "R7RVTX")) return;
        KQTOG("t", 0, R"(\n%s)", R"(\x)", R"(\x)",
              " Please input the " + part.sub(1, plen).str() + " entries.", " ", " ", 0, 0, 0.0f,
              0.0f, err);
        if (failed(err, "R7RVTX")) return;
        KQINRA(0, "kq", worklen, work, first, n, stride, done, err);
      } else if (eq(order, "row")) {
        free_format_read(unit, worklen, work, first, n, stride, done, err);
      } else {
        from_file(first, n, stride);
      }
      if (failed(err, "R7RVTX")) return;
      if (!done) return;
    }
  }
  valid = true;
}

namespace {

// RWR7TX but for its last step: valid is cleared when the error string is
// set.
void read_or_write(CChr action, int32_t unit, CChr kind, bool known, bool keepall, int32_t ndecl,
                   const Dims7& extents, float* array, const Dims7& starts, int32_t worklen,
                   CChr workname, float* work, int32_t workstart, Dims7& sizes, Chr order,
                   CChr separator, bool sollayout, int32_t reclen, bool nolabels, bool setlabels,
                   CChr coefname, const Dims7& sets, const Dims7& fixed, int32_t nsets,
                   const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
                   int32_t nnames, const CharArray& names, bool echo, bool& valid, bool hgiven,
                   CChr header, CChr longname, Chr err) {
  valid = true;
  const bool section = eq(kind, "a");
  if (!section && !eq(kind, "v")) {
    internal_error("E-Unexpected AVCH", "RWR7TX", err);
    return;
  }
  const bool write = eq(action, "w");
  if (!write && !eq(action, "r")) {
    internal_error("E-Unexpected ACTTP", "RWR7TX", err);
    return;
  }
  const bool sse = eq(order, "sse");
  const bool plain_spreadsheet = eq(order, "sso") || (sse && !setlabels);
  const bool labelled_spreadsheet = sse && setlabels;
  const char sep = separator.len() > 0 ? separator.at(1) : ' ';
  // The separator between indices in a matrix heading becomes a colon in comma-separated
  // spreadsheets, so that the indices do not use the character that divides the values.
  const char* index_sep = write && (eq(order, "sso") || sse) && sep == ',' ? ":" : ",";

  const bool sizes_known = known || write;
  Dims7 declared;
  declared.fill(1);
  bool shapenote = false;
  if (sizes_known) {
    declared = sizes;
    if (section) {
      for (int32_t k = 0; k < 7; ++k) {
        if (starts[k] < 1) {
          internal_error("E-Start pos error", "RWR7TX", err);
          return;
        }
      }
    }
    if (write) {
      for (int32_t k = 0; k < ndecl && k < 7; ++k) shapenote = shapenote || sizes[k] == 1;
    }
  }
  const bool labelled = ndecl > 0 && !nolabels;

  bool reading = false, writing = false, terminal = false, contiguous = false, ok = false;
  Dims7 shown, map;
  int32_t nshown = 1;
  // This call deals with the how-much-data statement and settles what the rest depends on: the
  // direction, whether the unit is the terminal, the shown sizes and, in map, the declared
  // dimension behind each shown one.
  TXPHMD(action, unit, "r", sizes_known, keepall, order, separator, sollayout, shapenote, declared,
         reading, writing, terminal, shown, nshown, map, labelled, contiguous, ok, hgiven, header,
         longname, err);
  if (failed(err, "RWR7TX")) return;
  if (!ok) {
    valid = false;
    return;
  }
  if (reading && !sizes_known) sizes = shown;
  if (reading && terminal) {
    TXORTR(nshown, order, err);
    if (failed(err, "RWR7TX")) return;
  }

  const int64_t total = product(sizes);
  // need is the last position of work that would be used: 24 values from position 11 need 34. A
  // sum that cannot be formed becomes kBeyond, the same value product gives for sizes that are too
  // large.
  int64_t need = checked::kBeyond;
  if (!checked::add(total, int64_t{workstart} - 1, need)) need = checked::kBeyond;
  if (need > worklen) {
    KQTO2(R"(\n The vector array in subroutine '%s' is not large )",
          R"(\n  enough to complete this read/write.)", "RWR7TX", " ", 0, 0, err);
    if (failed(err, "RWR7TX")) return;
    KQTO2(R"(\n For this to succeed, the value of the parameter '%s' %s)", R"(\x)", workname,
          "would need to", 0, 0, err);
    if (failed(err, "RWR7TX")) return;
    KQTO2(R"(  be increased from its present value of %i %s %i.)", R"(\x)", "to at least", " ",
          worklen, static_cast<int32_t>(need > INT32_MAX ? INT32_MAX : need), err);
    if (failed(err, "RWR7TX")) return;
    valid = false;
    return;
  }
  if (section) {
    for (int32_t k = 0; k < 7; ++k) {
      // The sum is formed in 64 bits because start and size may each be near the 32-bit limit.
      // Start 3 with size 4 ends at 6, which an extent of 6 just admits.
      if (int64_t{starts[k]} + sizes[k] - 1 > extents[k]) {
        KQTO2(R"(\n The array in subroutine '%s' is not large )",
              R"(\n  enough to complete this read/write.)", "RWR7TX", " ", 0, 0, err);
        if (failed(err, "RWR7TX")) return;
        KQTO1(R"(\n For this to succeed, at least one of its %s)",
              "dimesnions would need to be increased.", 0, err);
        if (failed(err, "RWR7TX")) return;
        valid = false;
        return;
      }
    }
  }

  // The block of the array and the work vector, value by value in the
  // order of the block (first dimension fastest).
  auto copy_block = [&](bool to_work) {
    // An empty block has to leave here: the loop below copies a value before it looks at the
    // sizes.
    if (total == 0) return;
    int32_t i[7] = {0, 0, 0, 0, 0, 0, 0};
    int64_t w = int64_t{workstart} - 1;
    for (;;) {
      // a is the zero-based place in the whole array, w the one in work. With extents 5x6 and
      // starts 2 and 3 the first value is at 1 + 2 * 5 = 11.
      int64_t a = 0, stride = 1;
      for (int32_t k = 0; k < 7; ++k) {
        a += (int64_t{starts[k]} - 1 + i[k]) * stride;
        stride *= extents[k];
      }
      if (to_work) {
        work[w] = array[a];
      } else {
        array[a] = work[w];
      }
      ++w;
      // The indices advance like an odometer: one that reaches its size returns to 0 and carries
      // into the next. When all seven have wrapped, k is 7 and the block is finished.
      int32_t k = 0;
      while (k < 7 && ++i[k] == sizes[k]) i[k++] = 0;
      if (k == 7) break;
    }
  };

  if (reading) {
    bool done = false;
    R7RVTX(unit, order, shown, nshown, work, worklen, workstart, done, err);
    if (failed(err, "RWR7TX")) return;
    if (!done) {
      valid = false;
      return;
    }
    // The block goes into the array after the full read has succeeded, so refused input leaves
    // array unchanged although work may be partly overwritten. Kind "v" leaves the values in work.
    if (section) copy_block(false);
  } else {
    if (section) copy_block(true);

    // Writing.
    if (nshown >= 3 && !plain_spreadsheet) {
      Text<64> s;
      // KQCXSZ takes the count by reference, hence a variable. A count of 2, being positive, keeps
      // a second size of 1, so the text can read 3x1.
      int32_t two = 2, slen = 0;
      KQCXSZ(two, shown.data(), s, slen, err);
      if (failed(err, "RWR7TX")) return;
      KQTOG("u", unit, R"(%t\n)", R"(\x)", R"(\x)",
            " ! (This array is shown as " + std::to_string(product(shown, 2)) +
                " matrices - each of size " + s.sub(1, slen).str() + ".)",
            " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, "RWR7TX")) return;
    }
    int32_t current[7];
    for (int32_t k = 0; k < 7; ++k) {
      const int32_t start = section ? starts[k] : 1;
      current[k] = setlabels && fixed[k] > 0 ? fixed[k] : start;
      if (setlabels && k < ndecl) {
        if (fixed[k] > 0 && sizes[k] != 1) {
          internal_error("E-Expect ORSZ=1", "RWR7TX", err);
          return;
        }
        // Labels along a dimension are looked up from the set's first element on, without regard
        // to a start position, so a dimension that is not fixed has to begin at 1.
        if (fixed[k] <= 0 && start != 1) {
          internal_error("E-Expect ORST=1", "RWR7TX", err);
          return;
        }
      }
    }
    // A vector in row order has c = 1, so row layout would put one value on each line. Unless
    // size-1 dimensions are kept, it is written as a single column of r values instead.
    const bool column_layout = eq(order, "col") || (eq(order, "row") && nshown == 1 && !keepall);
    if (!column_layout && !eq(order, "row") && !eq(order, "sso") && !sse) {
      internal_error("E-Bad value of data format option DFTOPT", "RWR7TX", err);
      return;
    }
    const int32_t r = shown[0], c = shown[1];
    const int64_t matrices = product(shown, 2);
    auto set_of = [&](int32_t shown_dim) {
      const int32_t d = shown_dim <= nshown ? map[shown_dim - 1] : 0;
      if (d < 1) return 0;
      return sets[d - 1] > 0 ? sets[d - 1] : 0;
    };
    auto start_of = [&](int32_t shown_dim) {
      const int32_t d = shown_dim <= nshown ? map[shown_dim - 1] : 0;
      return d < 1 ? 1 : (section ? starts[d - 1] : 1);
    };
    const int32_t set1 = set_of(1), set2 = set_of(2);
    const int32_t dim1 = map[0], dim2 = nshown >= 2 ? map[1] : 0;
    // One column is kept for the leading blank: a record length of 80 gives 79 / 16 = 4 values a
    // line. A very short record still gets one.
    int32_t perline = (reclen - 1) / kValueWidth;
    if (perline < 1) perline = 1;

    for (int64_t m = 0; m < matrices; ++m) {
      const int32_t first = static_cast<int32_t>(workstart + m * r * c);
      int32_t idx[7];
      matrix_indices(shown, m, idx);
      for (int32_t k = 3; k <= nshown; ++k) {
        const int32_t d = map[k - 1];
        // In a block the element number counts from the block's start: start 2 and third matrix
        // index 3 give element 4.
        if (d >= 1) current[d - 1] = start_of(k) + idx[k - 1] - 1;
      }
      const bool heading =
          nshown >= 2 && !plain_spreadsheet && (!labelled_spreadsheet || nshown >= 3);
      if (heading) {
        TXSMHD(unit, ndecl, setlabels, coefname, index_sep, sets.data(), current, dim1, dim2,
               shown, nsets, setnames, kinds, firstelem, nnames, names, err);
        if (failed(err, "RWR7TX")) return;
      }
      if (column_layout) {
        for (int32_t j = 1; j <= c; ++j) {
          if (dim2 >= 1) current[dim2 - 1] = start_of(2) + j - 1;
          KQOARE("u", unit, worklen, work, first + (j - 1) * r, r, 1, labelled, setlabels, j == 1,
                 "2", nshown == 1 ? " " : "1", set2, dim2 >= 1 ? current[dim2 - 1] : 0, set1,
                 nsets, kinds, firstelem, nnames, names, err);
          if (failed(err, "RWR7TX")) return;
        }
      } else if (eq(order, "row")) {
        for (int32_t i = 1; i <= r; ++i) {
          if (dim1 >= 1) current[dim1 - 1] = start_of(1) + i - 1;
          KQOARE("u", unit, worklen, work, first + i - 1, c, r, labelled, setlabels, i == 1, "1",
                 nshown == 1 ? " " : "2", set1, dim1 >= 1 ? current[dim1 - 1] : 0, set2, nsets,
                 kinds, firstelem, nnames, names, err);
          if (failed(err, "RWR7TX")) return;
        }
      } else {
        // Spreadsheet rows: plain, or with element labels in a heading line
        // and a first column.
        const Arr<const int32_t> fe(firstelem, nsets > 0 ? nsets : 1);
        auto known_set = [&](int32_t s) { return s >= 1 && s <= nsets && eq(kinds(s), "k"); };
        bool row_labels = false;
        int32_t n = perline;
        if (labelled_spreadsheet) {
          row_labels = nshown >= 2 || shown[0] >= 2 || known_set(set1);
          // 14 is the leading blank, the 12-character row label and its separator: a record length
          // of 120 leaves 106 / 16 = 6 values, against 7 without labels.
          n = (reclen - 14) / kValueWidth;
          if (n < 1) n = 1;
        }
        const bool col_labels = labelled_spreadsheet && known_set(set2);
        // With labels the columns are split into groups, each with all r rows: 10 columns at 4 a
        // line give 1-4, 5-8 and 9-10.
        for (int32_t j0 = 1; j0 <= c; j0 += n) {
          const int32_t jn = j0 + n - 1 < c ? j0 + n - 1 : c;
          if (col_labels) {
            std::string line = " ";
            if (row_labels) line += std::string(12, ' ') + sep;
            for (int32_t j = j0; j <= jn; ++j) {
              line += names(int64_t{fe(set2)} + j - 1).str() + "   " + sep;
            }
            if (!spreadsheet_line(unit, line, err)) {
              if (isfatal(err)) return;
              KQTO(R"(\n Error writing data to a text file.)", err);
              if (failed(err, "RWR7TX")) return;
              valid = false;
              return;
            }
          }
          const bool bounded = labelled_spreadsheet;
          for (int32_t i = 1; i <= r; ++i) {
            // Without labels each row is written whole over as many lines
            // as it needs; with labels the rows of this group of columns.
            const int32_t from = bounded ? j0 : 1;
            const int32_t to = bounded ? jn : c;
            for (int32_t l0 = from; l0 <= to; l0 += n) {
              std::string line = " ";
              if (row_labels) {
                std::string label(12, ' ');
                if (l0 == from) {
                  if (known_set(set1)) {
                    label = names(int64_t{fe(set1)} + i - 1).str();
                  } else {
                    // Rows without element names are numbered, padded to the label width: row 7
                    // becomes #7 and ten blanks.
                    label = ("#" + std::to_string(i) + std::string(12, ' ')).substr(0, 12);
                  }
                }
                line += label + sep;
              }
              const int32_t l1 = l0 + n - 1 < to ? l0 + n - 1 : to;
              for (int32_t j = l0; j <= l1; ++j) {
                // Work is indexed by columns within the matrix: with first = 1, r = 3, i = 2 and j
                // = 4 the index is 0 + 9 + 1 = 10.
                line += real_field15(work[first - 1 + int64_t{j - 1} * r + i - 1]).str() + sep;
              }
              if (!spreadsheet_line(unit, line, err)) {
                if (isfatal(err)) return;
                KQTO(R"(\n Error writing data to a text file.)", err);
                if (failed(err, "RWR7TX")) return;
                valid = false;
                return;
              }
            }
          }
          // Without labels the inner loop has already written every column of each row, so a
          // second group would repeat them.
          if (!bounded) break;
        }
      }
      blank_line(unit, err);
      if (failed(err, "RWR7TX")) return;
    }
  }
  if (!terminal && echo) {
    RPRWHS(action, "r", nshown, shown.data(), hgiven, header, 78, err);
    if (failed(err, "RWR7TX")) return;
  }
}

}  // namespace

void RWR7TX(CChr action, int32_t unit, CChr kind, bool known, bool keepall, int32_t ndecl,
            const Dims7& extents, float* array, const Dims7& starts, int32_t worklen,
            CChr workname, float* work, int32_t workstart, Dims7& sizes, Chr order,
            CChr separator, bool sollayout, int32_t reclen, bool nolabels, bool setlabels,
            CChr coefname, const Dims7& sets, const Dims7& fixed, int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nnames, const CharArray& names, bool echo, bool& valid, bool hgiven,
            CChr header, CChr longname, Chr err) {
  read_or_write(action, unit, kind, known, keepall, ndecl, extents, array, starts, worklen,
                workname, work, workstart, sizes, order, separator, sollayout, reclen, nolabels,
                setlabels, coefname, sets, fixed, nsets, setnames, kinds, firstelem, nnames, names,
                echo, valid, hgiven, header, longname, err);
  // Error returns in read_or_write can leave valid true, as it was set at the start, so this step
  // is what keeps valid from being true together with an error.
  if (isfatal(err)) valid = false;
}

}  // namespace qm
