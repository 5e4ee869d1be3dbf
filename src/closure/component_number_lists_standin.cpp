// Stand-in: one line of a compact number list, and the marking of one
// variable's components (see the header).
#include "closure/component_number_lists_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

namespace {

bool stopped(CChr routine, Chr err) {
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

// The number of decimal digits of 0 .. 999999; a larger number is "E-NUMBER
// too large" (value 0).
int32_t NUMLEN(int32_t number, Chr err) {
  if (number >= 1000000) {
    error_return("E-NUMBER too large", "NUMLEN", err);
    return 0;
  }
  int32_t d = 1;
  for (int32_t p = 10; p <= number; p *= 10) ++d;
  return d;
}

// The state of the line being written: text positions 1..cap, room left.
struct Line {
  Chr text;
  int32_t cap;
  int32_t room;
  bool empty() const { return room == cap; }
  void put(const char* s, int32_t n) {
    for (int32_t k = 0; k < n; ++k) text.at(cap - room + 1 + k) = s[k];
    room -= n;
  }
};

// One number; separator 1: ", " (or a lone "," with one position left)
// first when the line is not empty.  One position always stays free behind
// the number.
void PRNUMC(int32_t number, int32_t separator, Line& line, bool& fitted, Chr err) {
  fitted = false;
  if (number < 0) {
    error_return("E-NUMBER expected positive", "PRNUMC", err);
    return;
  }
  if (separator == 1 && !line.empty()) {
    if (line.room >= 2) {
      line.put(", ", 2);
    } else if (line.room == 1) {
      line.put(",", 1);
    } else {
      return;
    }
  }
  const int32_t d = NUMLEN(number, err);
  if (failed(err, "PRNUMC")) return;
  if (line.room < d + 1) return;
  char digits[8];
  int32_t v = number;
  for (int32_t k = d - 1; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  line.put(digits, d);
  fitted = true;
}

// The item "M - N", whole or not at all; a line that holds something and
// cannot take it gets a lone "," to show that the list goes on.
void PRDSHC(int32_t m, int32_t n, Line& line, bool& fitted, Chr err) {
  fitted = false;
  const int32_t dm = NUMLEN(m, err);
  if (failed(err, "PRDSHC")) return;
  const int32_t dn = NUMLEN(n, err);
  if (failed(err, "PRDSHC")) return;
  const int32_t need = dm + dn + (line.empty() ? 4 : 6);
  if (need > line.room) {
    if (!line.empty() && line.room >= 1) line.put(",", 1);
    return;
  }
  bool ok = false;
  PRNUMC(m, 1, line, ok, err);
  if (failed(err, "PRDSHC")) return;
  if (!ok || line.room < 3) {
    internal_error("E-Expected room", "PRDSHC", err);
    return;
  }
  line.put(" - ", 3);
  PRNUMC(n, 2, line, ok, err);
  if (failed(err, "PRDSHC")) return;
  if (!ok) {
    internal_error("E-Expected room", "PRDSHC", err);
    return;
  }
  fitted = true;
}

// The consecutive run LIST(first..last): one or two numbers one by one,
// three or more as a range.
void PRSEQC(Arr<const int32_t> LIST, int32_t first, int32_t last, Line& line, int32_t& written,
            bool& fitted, Chr err) {
  written = 0;
  fitted = false;
  TSTLEI(1, first, "E 1 110", err);
  if (stopped("PRSEQC", err)) return;
  TSTLEI(first, last, "E 1 120", err);
  if (stopped("PRSEQC", err)) return;
  if (last - first + 1 >= 3) {
    PRDSHC(LIST(first), LIST(last), line, fitted, err);
    if (failed(err, "PRSEQC")) return;
    if (fitted) written = last - first + 1;
    return;
  }
  for (int32_t k = first; k <= last; ++k) {
    PRNUMC(LIST(k), 1, line, fitted, err);
    if (failed(err, "PRSEQC")) return;
    if (!fitted) return;
    ++written;
  }
}

}  // namespace

void PRCMPC(int32_t mmlist, Arr<const int32_t> LIST, int32_t n, int32_t base, int32_t width,
            Chr text, int32_t& len, int32_t& taken, Chr err) {
  len = 0;
  taken = 0;
  TSTLEI(0, base, "E 1 110", err);
  if (stopped("PRCMPC", err)) return;
  TSTLEI(1, n, "E 1 120", err);
  if (stopped("PRCMPC", err)) return;
  TSTLEI(base + n, mmlist, "E 1 130", err);
  if (stopped("PRCMPC", err)) return;
  TSTLEI(1, width, "E 1 140", err);
  if (stopped("PRCMPC", err)) return;
  TSTLEI(width, text.len(), "E 1 150", err);
  if (stopped("PRCMPC", err)) return;
  text.blank_out();
  Line line{text, width, width};
  int32_t k = base + 1;
  const int32_t end = base + n;
  while (k <= end) {
    int32_t j = k;
    while (j < end && LIST(j + 1) == LIST(j) + 1) ++j;
    int32_t written = 0;
    bool fitted = false;
    PRSEQC(LIST, k, j, line, written, fitted, err);
    if (failed(err, "PRCMPC")) return;
    taken += written;
    if (!fitted) break;
    k = j + 1;
  }
  len = width - line.room;
}

void VLSET(int32_t size, int32_t count, int32_t value, int32_t /*mmlist*/, int32_t /*inuse*/,
           Arr<const int32_t> LIST, int32_t& pos, Arr<int32_t> work) {
  if (count == size) {
    for (int32_t k = 1; k <= size; ++k) work(k) = value;
  } else if (count < size) {
    for (int32_t k = 1; k <= count; ++k) work(LIST(pos + k)) = value;
    pos += count;
  }
}

}  // namespace qm
