// The compact forms of a number list (see the header).
#include "closure/number_list_printing.hpp"

#include <algorithm>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// Turns component numbers into compact text in two separate ways. PRCMPC cuts a slice of a list
// into consecutive runs and hands each to PRSEQC, which uses PRNUMC for one or two numbers and
// PRDSHC for longer runs; the room left in the text is the state they share, and an item that does
// not fit ends the work. KQLSTC instead takes one number per call, holds back the current run and
// lets KQLSPR add it to a line that is printed when full. Its last call must have more false, or
// the held run stays unprinted.
bool stopped(CChr routine, Chr err) {
  if (!isfatal(err))
    return false;
  PERETM(routine, err);
  return true;
}

// Writes s at the next free position of text (the caller checked the room).
void put(Chr text, int32_t cap, int32_t &room, const char *s, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    text.at(cap - room + 1 + k) = s[k];
  // room drops only after the loop, because the write position is computed from its old value.
  room -= n;
}

void print_line(int32_t unit, CChr text, Chr err) {
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f,
        err);
}

} // namespace

int32_t NUMLEN(int32_t number, Chr err) {
  if (number >= 1000000) {
    error_return("E-NUMBER too large", "NUMLEN", err);
    return 0;
  }
  int32_t d = 1;
  // p reaches 1000000 at most, since larger numbers were refused above. A negative number skips
  // the loop and counts as one digit; PRNUMC is what rejects it.
  for (int32_t p = 10; p <= number; p *= 10)
    ++d;
  return d;
}

void PRNUMC(int32_t number, int32_t sep, int32_t cap, int32_t &room, Chr text,
            bool &fitted, Chr err) {
  fitted = false;
  if (number < 0) {
    error_return("E-NUMBER expected positive", "PRNUMC", err);
    return;
  }
  // The separator goes in before the number is tested, so its room is spent either way: with room
  // 2 the text gets ", ", room becomes 0 and fitted stays false.
  if (sep == 1 && room < cap) {
    if (room >= 2) {
      put(text, cap, room, ", ", 2);
    } else if (room == 1) {
      put(text, cap, room, ",", 1);
    } else {
      return;
    }
  }
  const int32_t d = NUMLEN(number, err);
  if (failed(err, "PRNUMC"))
    return;
  // The extra position means that a number that fitted leaves room of at least 1, enough for the
  // lone "," of a following item.
  if (room < d + 1)
    return;
  int32_t left = number;
  int32_t power = 1;
  for (int32_t k = 1; k < d; ++k)
    power *= 10;
  char digits[8];
  // Digits come off from the highest power down: 305 starts with power 100 and gives 3, then 0,
  // then 5, leaving 0.
  for (int32_t k = 0; k < d; ++k) {
    digits[k] = static_cast<char>('0' + left / power);
    left %= power;
    power /= 10;
  }
  if (left != 0) {
    internal_error("E-Error converting integer to character", "PRNUMC", err);
    return;
  }
  put(text, cap, room, digits, d);
  fitted = true;
}

void PRDSHC(int32_t M, int32_t N, int32_t cap, int32_t &room, Chr text,
            bool &fitted, Chr err) {
  fitted = false;
  const int32_t dm = NUMLEN(M, err);
  if (failed(err, "PRDSHC"))
    return;
  const int32_t dn = NUMLEN(N, err);
  if (failed(err, "PRDSHC"))
    return;
  const bool empty = room == cap;
  // Both numbers, " - " and one free position make 4 extra, and ", " makes 6. For 8 and 11 after
  // other items that is 1 + 2 + 6 = 9: eight characters written, one left free.
  const int32_t need = dm + dn + (empty ? 4 : 6);
  if (need > room) {
    if (!empty && room >= 1)
      put(text, cap, room, ",", 1);
    return;
  }
  bool ok = false;
  PRNUMC(M, 1, cap, room, text, ok, err);
  if (failed(err, "PRDSHC"))
    return;
  if (!ok || room < 3) {
    internal_error("E-Expected room", "PRDSHC", err);
    return;
  }
  put(text, cap, room, " - ", 3);
  // Any sep but 1 suppresses the ", " that would otherwise split the range, as the text is no
  // longer empty here.
  PRNUMC(N, 2, cap, room, text, ok, err);
  if (failed(err, "PRDSHC"))
    return;
  if (!ok) {
    internal_error("E-Expected room", "PRDSHC", err);
    return;
  }
  fitted = true;
}

void PRSEQC(Arr<const int32_t> LIST, int32_t first, int32_t last, int32_t cap,
            int32_t &room, Chr text, int32_t &written, bool &fitted, Chr err) {
  written = 0;
  fitted = false;
  TSTLEI(1, first, "E 1 110", err);
  if (stopped("PRSEQC", err))
    return;
  TSTLEI(first, last, "E 1 120", err);
  if (stopped("PRSEQC", err))
    return;
  if (last - first + 1 >= 3) {
    PRDSHC(LIST(first), LIST(last), cap, room, text, fitted, err);
    if (failed(err, "PRSEQC"))
      return;
    if (fitted)
      written = last - first + 1;
    return;
  }
  // A pair may be split between lines: if only the first number fits, written is 1 and fitted is
  // false.
  for (int32_t k = first; k <= last; ++k) {
    PRNUMC(LIST(k), 1, cap, room, text, fitted, err);
    if (failed(err, "PRSEQC"))
      return;
    if (!fitted)
      return;
    ++written;
  }
}

void PRCMPC(int32_t mmlist, Arr<const int32_t> LIST, int32_t n, int32_t base,
            int32_t cap, Chr text, int32_t &len, int32_t &taken, Chr err) {
  len = 0;
  taken = 0;
  TSTLEI(0, base, "E 1 110", err);
  if (stopped("PRCMPC", err))
    return;
  TSTLEI(1, n, "E 1 120", err);
  if (stopped("PRCMPC", err))
    return;
  // The sum is formed in 64 bits so that a large base and n do not wrap, and is clipped to mmlist
  // + 1, which is enough to fail the test.
  TSTLEI(static_cast<int32_t>(
             std::min<int64_t>(int64_t{base} + n, int64_t{mmlist} + 1)),
         mmlist, "E 1 130", err);
  if (stopped("PRCMPC", err))
    return;
  TSTLEI(1, cap, "E 1 140", err);
  if (stopped("PRCMPC", err))
    return;
  TSTLEI(cap, text.len(), "E 1 150", err);
  if (stopped("PRCMPC", err))
    return;
  text.blank_out();
  int32_t room = cap;
  int32_t k = base + 1;
  const int32_t end = base + n;
  while (k <= end) {
    // j < end is tested first, so no entry beyond the slice is read and a run stops at its edge.
    // Repeated or falling numbers start a new run.
    int32_t j = k;
    while (j < end && LIST(j + 1) == LIST(j) + 1)
      ++j;
    int32_t written = 0;
    bool fitted = false;
    PRSEQC(LIST, k, j, cap, room, text, written, fitted, err);
    if (failed(err, "PRCMPC"))
      return;
    // Counted before the break, so that half a pair is included; entry base + taken + 1 is then
    // the first one not written.
    taken += written;
    if (!fitted)
      break;
    k = j + 1;
  }
  len = cap - room;
}

void KQLSPR(int32_t unit, Chr line, int32_t width, int32_t &pos, int32_t first,
            int32_t last, bool final, Chr err) {
  std::string item = std::to_string(first);
  if (last > first)
    item += "-" + std::to_string(last);
  // The limit of one less than the line's length keeps a position for the closing "," even when
  // the item fills the line.
  const size_t most =
      static_cast<size_t>(std::max(1, std::min(80, line.len() - 1)));
  if (item.size() > most)
    item.resize(most);
  const int32_t n = static_cast<int32_t>(item.size());
  // The 2 stands for ", ". With width 20 and pos 12, a five-character item gives 19 and still
  // fits; at pos 13 it gives 20, so the line is printed first.
  if (pos + n + 2 > width - 1) {
    line.at(pos + 1) = ',';
    print_line(unit, line.sub(1, pos + 1), err);
    if (failed(err, "KQLSPR"))
      return;
    line.blank_out();
    line.sub(1, n).assign(item);
    pos = n;
  } else if (pos == 0) {
    line.blank_out();
    line.sub(1, n + 1).assign(" " + item);
    pos = n + 1;
  } else {
    line.sub(pos + 1, pos + n + 2).assign(", " + item);
    pos += n + 2;
  }
  if (final) {
    print_line(unit, line.sub(1, std::max(pos, 1)), err);
    if (failed(err, "KQLSPR"))
      return;
    pos = 0;
  }
}

void KQLSTC(int32_t unit, int32_t width, Chr line, bool more, int32_t number,
            bool &started, int32_t &last, int32_t &first, int32_t &pos,
            Chr err) {
  const int32_t w = std::min(width, line.len());
  if (more) {
    if (!started) {
      started = true;
      first = last = number;
      pos = 0;
      return;
    }
    // The run only grows here and nothing is written yet: after 1, 2, 3 the number 5 sends out
    // "1-3" and becomes the new pending run.
    if (number == last + 1) {
      last = number;
      return;
    }
    KQLSPR(unit, line, w, pos, first, last, false, err);
    if (failed(err, "KQLSTC"))
      return;
    first = last = number;
    return;
  }
  // A list that received no number prints nothing, not even an empty line.
  if (!started)
    return;
  KQLSPR(unit, line, w, pos, first, last, true, err);
  if (failed(err, "KQLSTC"))
    return;
  started = false;
}

} // namespace qm
