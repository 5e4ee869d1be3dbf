// Compact listings of character, integer and real arrays.
#include "runctl/compact_listings.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "text/size_texts.hpp"

namespace qm {

namespace {

// One width for the line buffer, the default cut of put() and the file copy; the column sums in
// listing() are laid out for it.
constexpr int32_t kLineLen = 80;

// A line buffer of 80 columns, 1-based, blank at first.
struct Line {
  Text<kLineLen> buf;
  // Puts s at column col on, cut at column last (at most 80).
  void put(int32_t col, CChr s, int32_t last = kLineLen) {
    // Text that would start beyond the last column is dropped whole, without an error, so a long
    // tag can push labels or the row name off the line.
    if (col < 1 || col > last) return;
    // The sum is taken in 64 bits so that a long text cannot overflow it. An 11-character label
    // put at column 77 ends at min(80, 87) = 80 and keeps its first 4 characters; an empty text
    // gives end = col - 1 and is dropped by the next test.
    const int32_t end = std::min<int64_t>(last, int64_t{col} + s.len() - 1);
    if (end < col) return;
    buf.sub(col, end).assign(s.sub(1, end - col + 1));
  }
};

// The formatter's "%t" of one line to one destination.
void print(CChr dest, int32_t unit, CChr text, Chr err) {
  KQTOG(dest, unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// Where the lines of a listing go: the terminal, the unit, or both.
struct Where {
  bool terminal = false;
  bool file = false;
  bool other = false;  // a destination the formatter will refuse
};

Where where(CChr dest, int32_t unit) {
  Where w;
  if (eq(dest, "t")) {
    w.terminal = true;
  } else if (eq(dest, "f")) {
    w.file = true;
  } else if (eq(dest, "b")) {
    w.terminal = w.file = true;
  } else if (eq(dest, "u")) {
    (unit == 0 ? w.terminal : w.file) = true;
  } else {
    w.other = true;
  }
  return w;
}

// One line of a listing: on the terminal as it is, in the file shifted
// right by one blank and cut to 80 characters.
void emit(CChr dest, int32_t unit, const Where& w, CChr line, CChr routine, Chr err) {
  // An unknown destination is handed on unchanged, so that the formatter raises its own error for
  // it instead of the listing silently printing nothing.
  if (w.other) {
    print(dest, unit, line, err);
    failed(err, routine);
    return;
  }
  if (w.terminal) {
    print("t", 0, line, err);
    if (failed(err, routine)) return;
  }
  if (w.file) {
    Text<kLineLen> shifted;
    // Columns 1 to 79 of the line land in columns 2 to 80, so whatever stands in column 80 on the
    // terminal is missing from the file.
    shifted.sub(2, kLineLen).assign(line);
    print("f", unit, shifted, err);
    if (failed(err, routine)) return;
  }
}

// An integer right-aligned in a field of `width` columns, or asterisks
// when it needs more.
std::string int_field(int32_t v, int32_t width) {
  char b[16];
  const int n = std::snprintf(b, sizeof b, "%*d", static_cast<int>(width), static_cast<int>(v));
  // snprintf returns the length the number needs, which exceeds the width when it does not fit:
  // -1000000000 needs 11 characters and becomes ten asterisks in a field of 10. A width of 11
  // holds every 32-bit integer. The width must stay below 16, the size of the buffer that is
  // copied from.
  if (n > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(b, static_cast<size_t>(n));
}

// The kind of listing: what differs between integers and reals.
struct Style {
  const char* routine;
  bool reals;
  int32_t perline;  // values per line
};

// The listing engine.  value(k) gives the field text of value k (1-based
// within the slice).
template <class ValueText>
void listing(const Style& st, CChr dest, int32_t unit, int32_t count, bool labels, bool usenames,
             bool alwayshead, CChr rowtag, CChr coltag, int32_t rowset, int32_t rowindex,
             int32_t colset, int32_t nsets, const CharArray& kinds, const int32_t* firstelem,
             const CharArray& names, ValueText value, Chr err) {
  const CChr routine(st.routine);
  // Without labels the set numbers are not looked at, so the plain forms can pass zeros and empty
  // tables.
  if (labels && (rowset < 0 || colset < 0)) {
    err.assign("E-Bad SETNO");
    KQPGER(0, err);
    PERETM(routine, err);
    return;
  }
  const Arr<const int32_t> fe(firstelem, nsets);
  auto kind_k = [&](int32_t set) { return eq(kinds(set), "k"); };
  // The set number is tested before kind_k, because the tables start at 1 and set 0 has no entry
  // in them.
  const bool rownames = labels && rowset > 0 && usenames && kind_k(rowset);
  const bool colnames = labels && colset > 0 && usenames && kind_k(colset);
  int64_t coloff = colnames ? int64_t{fe(colset)} - 1 : 0;

  const int32_t p = st.perline;
  // 12 values at 5 to a line give 11 / 5 + 1 = 3 lines, the last with 12 - 10 = 2 values. A count
  // of 0 gives -1 / 5 + 1 = 1, since division truncates toward zero, and so one line without
  // values.
  const int32_t nlines = (count - 1) / p + 1;
  // Headings are left out when all values fit on one line, unless alwayshead asks for them; when
  // present they are repeated above each values line.
  const bool head = labels && colset > 0 && (count > p || alwayshead);
  const Where w = where(dest, unit);

  for (int32_t l = 1; l <= nlines; ++l) {
    const int32_t nvals = l < nlines ? p : count - (nlines - 1) * p;
    const int32_t k0 = (l - 1) * p;  // values before this line

    if (head) {
      if (l == 1) {
        emit(dest, unit, w, " ", routine, err);
        // Tested with isfatal, not failed: emit has already passed the error through failed with
        // this routine's name, and a second call would repeat the trace-back line.
        if (isfatal(err)) return;
      }
      Line h;
      if (coltag.blank()) {
        h.put(1, "!   ");
      } else {
        h.put(1, "!%" + coltag.str() + "=");
      }
      // The length of what was just put: four characters, or the tag with its "!", "%" and "=".
      // The two must be changed together.
      const int32_t prefix = coltag.blank() ? 4 : 3 + coltag.len();
      // Label columns: integers after the prefix, each label followed by a
      // blank; reals at their fixed places behind the prefix and a blank.
      static const int32_t real_gap[4] = {1, 3, 2, 4};
      int32_t col = prefix + 1;
      for (int32_t c = 1; c <= nvals; ++c) {
        const int64_t number = coloff + c;
        if (!st.reals) {
          Text<11> label;
          if (colnames) {
            KQPTCS("r", names(number), label, err);
          } else {
            Text<12> digits;
            int32_t len = 0;
            KQPITC(static_cast<int32_t>(number), digits, len, err);
            if (failed(err, routine)) return;
            KQPTCS("r", "#" + digits.sub(1, len).str(), label, err);
          }
          if (failed(err, routine)) return;
          // With a prefix of 4 the labels fill columns 5-15, 17-27 and so on, exactly over the
          // 11-column number fields of the values line. A longer tag shifts the labels to the
          // right of their values.
          h.put(col, label);
          col += 12;
        } else {
          // The index stays within the four gaps because headings need labels, and KQOARE sets
          // four values to a line with labels. After a prefix of 4 the labels start at columns 6,
          // 21, 35 and 51.
          col += real_gap[c - 1];
          Text<12> label;
          if (colnames) {
            const CChr name = names(number);
            // The length counts stored characters, trailing blanks included. A longer name keeps
            // its first 12; one of 8 is set right-aligned in columns 5 to 12.
            if (name.len() >= 12) {
              label = name.sub(1, 12);
            } else {
              label.sub(12 - name.len() + 1, 12).assign(name);
            }
          } else {
            Text<12> digits;
            int32_t len = 0;
            KQPITC(static_cast<int32_t>(number), digits, len, err);
            if (failed(err, routine)) return;
            KQPTCS("c", digits.sub(1, len), label, err);
            if (failed(err, routine)) return;
          }
          h.put(col, label);
          col += 12;
        }
      }
      emit(dest, unit, w, h.buf, routine, err);
      if (isfatal(err)) return;
    }

    Line v;
    // Labelled integers start at column 4 to leave room for the start of the heading above; reals
    // start at column 1 with or without labels.
    int32_t col = st.reals ? 1 : (labels ? 4 : 1);
    for (int32_t c = 1; c <= nvals; ++c) {
      const std::string f = value(k0 + c, labels);
      v.put(col, f);
      col += static_cast<int32_t>(f.size()) + (st.reals ? 1 : 0);
    }
    if (l == 1 && labels && rowset > 0) {
      // The row comment goes just behind the values. Five labelled integers end at column 3 + 5 *
      // 12 = 63, and the mark starts at 65 with a blank of its own.
      const int32_t at = st.reals ? 16 * nvals : 12 * nvals + 5;
      const std::string mark = " !%" + rowtag.str() + "=";
      v.put(at, mark);
      const int32_t from = at + static_cast<int32_t>(mark.size());
      if (rownames) {
        // An integer listing cuts the row name at column 79, the last one that survives the shift
        // in the file, so terminal and file show the same name.
        v.put(from, names(int64_t{fe(rowset)} - 1 + rowindex), st.reals ? kLineLen : kLineLen - 1);
      } else {
        Text<12> digits;
        int32_t len = 0;
        KQAITC(rowindex, digits, len, err);
        if (failed(err, routine)) return;
        v.put(from, digits.sub(1, len));
      }
    }
    emit(dest, unit, w, v.buf, routine, err);
    if (isfatal(err)) return;
    coloff += p;
  }
}

}  // namespace

void KQTOAC(CChr dest, int32_t unit, int32_t size, const CharArray& lines, int32_t first,
            int32_t count, Chr err) {
  // TSTLEI demands value <= limit, so the three tests read 0 <= count, 1 <= first and last line <=
  // size. They run before any line is printed, so a bad range prints nothing of the array.
  TSTLEI(0, count, "E 1 110", err);
  if (isfatal(err)) {
    PERETM("KQTOAC", err);
    return;
  }
  TSTLEI(1, first, "E 1 120", err);
  if (isfatal(err)) {
    PERETM("KQTOAC", err);
    return;
  }
  // The last line number is formed in 64 bits and capped, since first + count - 1 may exceed an
  // int32_t. With a count of 0, first may be as high as size + 1.
  TSTLEI(static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count - 1, INT32_MAX)), size,
         "E 1 130", err);
  if (isfatal(err)) {
    PERETM("KQTOAC", err);
    return;
  }
  for (int32_t i = first; i < first + count; ++i) {
    print(dest, unit, lines(i), err);
    if (failed(err, "KQTOAC")) return;
  }
}

void KQOAIE(CChr dest, int32_t unit, int32_t size, const int32_t* array, int32_t first,
            int32_t count, int32_t stride, bool labels, bool usenames, bool alwayshead,
            CChr rowtag, CChr coltag, int32_t rowset, int32_t rowindex, int32_t colset,
            int32_t nsets, const CharArray& kinds, const int32_t* firstelem, int32_t /*nnames*/,
            const CharArray& names, Chr err) {
  const Arr<const int32_t> a(array, size);
  // The field width is tied to the column sums in listing(): 1 + 11 = 12 columns with labels, 11
  // without. Value 3 of a slice with first 3 and stride 4 is element 3 + 2 * 4 = 11. The caller
  // must keep the whole slice within 1 ... size.
  auto value = [&](int32_t k, bool lab) {
    const int32_t v = a(int64_t{first} + int64_t{k - 1} * stride);
    return " " + int_field(v, lab ? 11 : 10);
  };
  listing(Style{"KQOAIE", false, 5}, dest, unit, count, labels, usenames, alwayshead, rowtag,
          coltag, rowset, rowindex, colset, nsets, kinds, firstelem, names, value, err);
}

void KQOARE(CChr dest, int32_t unit, int32_t size, const float* array, int32_t first,
            int32_t count, int32_t stride, bool labels, bool usenames, bool alwayshead,
            CChr rowtag, CChr coltag, int32_t rowset, int32_t rowindex, int32_t colset,
            int32_t nsets, const CharArray& kinds, const int32_t* firstelem, int32_t /*nnames*/,
            const CharArray& names, Chr err) {
  const Arr<const float> a(array, size);
  auto value = [&](int32_t k, bool) {
    return real_field15(a(int64_t{first} + int64_t{k - 1} * stride)).str();
  };
  // Four values instead of five when labelled, which frees the columns from 64 on for the row
  // comment.
  listing(Style{"KQOARE", true, labels ? 4 : 5}, dest, unit, count, labels, usenames, alwayshead,
          rowtag, coltag, rowset, rowindex, colset, nsets, kinds, firstelem, names, value, err);
}

void KQTOAI(CChr dest, int32_t unit, int32_t size, const int32_t* array, int32_t first,
            int32_t count, int32_t stride, Chr err) {
  // Empty tables suffice here: with labels false and both set numbers 0, listing() reads no kind,
  // no first element and no name.
  const CharArray none;
  const int32_t dummy = 1;
  KQOAIE(dest, unit, size, array, first, count, stride, false, false, false, " ", " ", 0, 0, 0, 0,
         none, &dummy, 1, none, err);
  // Adds this routine to the trace-back after KQOAIE's own line; the result is not needed because
  // nothing follows.
  failed(err, "KQTOAI");
}

void KQTOAR(CChr dest, int32_t unit, int32_t size, const float* array, int32_t first,
            int32_t count, int32_t stride, Chr err) {
  const CharArray none;
  const int32_t dummy = 1;
  KQOARE(dest, unit, size, array, first, count, stride, false, false, false, " ", " ", 0, 0, 0, 0,
         none, &dummy, 1, none, err);
  failed(err, "KQTOAR");
}

}  // namespace qm
