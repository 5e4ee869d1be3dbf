// Small helpers shared by the MA28 and MA30 routines: column views of
// two-dimensional work arrays, read-only views, and the 79-character message
// lines with right-aligned integer fields.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm::ma28_detail {

// Column j (1-based) of an array of n rows held column by column: a view of
// n elements.  The array must hold at least j*n elements (a fault of the
// program otherwise).
template <class T>
Arr<T> column(Arr<T> a, int32_t n, int32_t j) {
  const int64_t need = static_cast<int64_t>(j) * n;
  if (j < 1 || need > a.size()) array_index_fault(2, j, 1, n > 0 ? a.size() / n : 0);
  return Arr<T>(a.data() + static_cast<int64_t>(j - 1) * n, n);
}

// The elements from position `from` on (1-based) of a one-dimensional view.
template <class T>
Arr<T> tail(Arr<T> a, int64_t from) {
  if (from < 1 || from > a.size() + 1) array_index_fault(1, from, 1, a.size() + 1);
  return Arr<T>(a.data() + (from - 1), a.size() - (from - 1));
}

template <class T>
Arr<const T> ro(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// A message line of 79 characters, blank at first.
using Line79 = Text<79>;

// Puts `s` into the line from column `col` on (cut at column 79); returns
// the column after it.
inline int32_t put_text(Line79& line, int32_t col, CChr s) {
  for (int32_t i = 1; i <= s.len() && col + i - 1 <= 79; ++i) line.at(col + i - 1) = s.at(i);
  return col + s.len();
}

// Puts `value` right-aligned in `width` columns from column `col`; asterisks
// when it does not fit, as a fixed-width integer field does.  Returns the
// column after the field.
int32_t put_int(Line79& line, int32_t col, int32_t width, int64_t value);

// Prints the line (trailing blanks dropped) through the formatter.
void print_line(const Line79& line, Chr err);

}  // namespace qm::ma28_detail
