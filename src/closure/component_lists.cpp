// Component lists and letter vectors: conversion both ways, copy, clear,
// the choice of the one-component variables and the compact print.
#include "closure/component_lists.hpp"

#include <algorithm>
#include <cstdint>

#include "closure/number_list_printing.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

bool stopped(CChr routine, Chr err) {
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

}  // namespace

void SSLTC(CChr chosen, CChr other, Arr<const int32_t> COUNTS, Arr<const int32_t> LIST,
           Arr<const int32_t> NCOMP, int32_t NUM, int32_t NVAR, int32_t /*mmvar*/, int32_t mmlet,
           int32_t START, CharArray& letters, Chr err) {
  const int64_t last = int64_t{START} + NUM - 1;
  TSTLEI(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)), mmlet, "E 1 110", err);
  if (stopped("SSLTC", err)) return;
  if (NUM > 0) {
    TSTLEI(1, START, "E 1 110", err);
    if (stopped("SSLTC", err)) return;
  }
  const char c = chosen.first();
  for (int64_t k = START; k <= last; ++k) letters(k).at(1) = other.first();

  // A letter goes only to a position inside the vector ("E 1 120"), and
  // only for a component number of its variable: a list that breaks its
  // invariants is refused before it writes anywhere it should not.
  auto refuse = [&](int32_t entry, int32_t var) {
    KQTO2(R"(\n List entry %i is not a component number of variable %i.)", R"(\x)", " ", " ",
          entry, var, err);
    if (failed(err, "SSLTC")) return;
    internal_error("E-Component number out of range", "SSLTC", err);
  };
  auto short_list = [&](int32_t var) {
    KQTO1(R"(\n The list ends inside the entries of variable %i.)", " ", var, err);
    if (failed(err, "SSLTC")) return;
    internal_error("E-Component number out of range", "SSLTC", err);
  };
  auto inside = [&](int64_t position) {
    TSTLEI(static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)), mmlet, "E 1 120", err);
    return !stopped("SSLTC", err);
  };
  int64_t f = START;
  int32_t p = 0;
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t n = NCOMP(i);
    if (COUNTS(i) == n) {
      if (n > 0 && !inside(f + n - 1)) return;
      for (int64_t k = f; k < f + n; ++k) letters(k).at(1) = c;
    } else if (COUNTS(i) > 0) {
      if (p + int64_t{COUNTS(i)} > LIST.size()) return short_list(i);
      for (int32_t k = 1; k <= COUNTS(i); ++k) {
        const int32_t entry = LIST(p + k);
        if (entry < 1 || entry > n) return refuse(entry, i);
        if (!inside(f + entry - 1)) return;
        letters(f + entry - 1).at(1) = c;
      }
      p += COUNTS(i);
    }
    f += n;
  }
}

void SSCTL(CChr letter, int32_t mmlet, int32_t START, const CharArray& letters, int32_t NVAR,
           Arr<const int32_t> NCOMP, int32_t /*mmvar*/, int32_t offc, Arr<const int32_t> COUNTS,
           int32_t mmlist, CChr listname, int32_t offl, Arr<int32_t> LIST, int32_t& T, Chr err) {
  T = 0;
  const char want = letter.first();
  // The letters read must lie inside the vector.
  int64_t total = 0;
  for (int32_t i = 1; i <= NVAR; ++i) total += std::max(NCOMP(i), 0);
  const int64_t last = START + total - 1;
  TSTLEI(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)), mmlet, "E 1 110", err);
  if (stopped("SSCTL", err)) return;
  if (total > 0) {
    TSTLEI(1, START, "E 1 110", err);
    if (stopped("SSCTL", err)) return;
  }

  int64_t pos = START;
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t n = NCOMP(i);
    int32_t count = 0;
    if (n > 0) {
      // (A variable of no components takes no position and counts 0,
      // whatever letter stands at its place.)
      const char first = letters(pos).at(1);
      bool mixed = false;
      for (int64_t k = pos + 1; k < pos + n && !mixed; ++k) mixed = letters(k).at(1) != first;
      if (mixed) {
        for (int32_t k = 1; k <= n; ++k) {
          if (letters(pos + k - 1).at(1) != want) continue;
          ++count;
          ++T;
          INCPAR(T + offl, mmlist, listname, err);
          if (failed(err, "SSCTL")) return;
          LIST(offl + T) = k;
        }
      } else if (first == want) {
        count = n;
      }
      pos += n;
    }
    if (count != COUNTS(offc + i)) {
      KQPGER(0, err);
      error_return("E-Count mismatch", "SSCTL", err);
      return;
    }
  }
}

void EQPTR(int32_t NVAR, Arr<const int32_t> COUNTS, int32_t mmlist, int32_t T,
           Arr<const int32_t> LIST, Arr<int32_t> COUNTS2, int32_t& T2, Arr<int32_t> LIST2,
           Chr err) {
  // T beyond the capacity cannot come from a list built by these routines
  // or read by RPTRD: a fault of the program, never copied past the end.
  TSTLEI(0, T, "E 1 110", err);
  if (stopped("EQPTR", err)) return;
  TSTLEI(T, mmlist, "E 1 110", err);
  if (stopped("EQPTR", err)) return;
  for (int32_t i = 1; i <= NVAR; ++i) COUNTS2(i) = COUNTS(i);
  T2 = T;
  for (int32_t k = 1; k <= T; ++k) LIST2(k) = LIST(k);
}

void ZROPTR(int32_t NVAR, Arr<int32_t> COUNTS, int32_t& T, Chr /*err*/) {
  for (int32_t i = 1; i <= NVAR; ++i) COUNTS(i) = 0;
  T = 0;
}

void MCPTR(int32_t NVAR, Arr<const int32_t> NCOMP, Arr<const int32_t> available,
           Arr<int32_t> chosen, int32_t& chosenT, int32_t& nchosen, Chr /*err*/) {
  chosenT = 0;
  nchosen = 0;
  for (int32_t i = 1; i <= NVAR; ++i) {
    if (NCOMP(i) == 1 && available(i) == 1) {
      chosen(i) = 1;
      ++nchosen;
    } else {
      chosen(i) = 0;
    }
  }
}

void PRCMP(int32_t unit, int32_t mmlist, Arr<const int32_t> LIST, int32_t N, int32_t OFFSET,
           int32_t width, Chr err) {
  const int32_t w = std::min(width, 200);
  Text<200> buffer;
  int32_t left = N;
  int32_t offset = OFFSET;
  for (;;) {
    int32_t len = 0, taken = 0;
    PRCMPC(mmlist, LIST, left, offset, w, buffer, len, taken, err);
    if (failed(err, "PRCMP")) return;
    if (taken <= 0) {
      error_return("E-No room to write next part", "PRCMP", err);
      return;
    }
    KQTOG("u", unit, " %s", R"(\x)", R"(\x)", buffer.sub(1, std::max(len, 0)), " ", " ", 0, 0,
          0.0f, 0.0f, err);
    if (failed(err, "PRCMP")) return;
    if (taken >= left) return;
    offset += taken;
    left -= taken;
  }
}

}  // namespace qm
