// FXWLU, FXRNLU, FXRLU, FXRLHS: the LU file.
#include "solve/lu_file.hpp"

#include <algorithm>
#include <cstdlib>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {
namespace {

constexpr const char* kBlank = "    ";

void put_header(int32_t unit, CChr h, CChr who, Chr err) {
  Text<4> t(h);
  const int32_t st = records::write(unit, t.data(), 4);
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM(who, err);
}

void put_value(int32_t unit, const void* v, CChr who, Chr err) {
  const int32_t st = records::write(unit, {{kBlank, 4}, {v, 4}});
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM(who, err);
}

// The lines of a failed direct read.
void read_failure(int32_t unit, int32_t st, CChr who, Chr err) {
  if (st == -1 || st == records::kShortRecord) {
    KQTO2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", unit, 0, err);
    if (failed(err, who)) return;
    return error_return("E--END OF FILE DURING READ", who, err);
  }
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (IOSTAT value is %i.))", " ", " ", unit, st, err);
  if (failed(err, who)) return;
  error_return("E--READ ERROR", who, err);
}

// A record of a tag and one 4-byte value.
template <class T>
void get_value(int32_t unit, T& v, CChr who, Chr err) {
  char tag[4];
  const int32_t st = records::read(unit, {{tag, 4}, {&v, 4}});
  if (st != 0) read_failure(unit, st, who, err);
}

// Contents that cannot be a decomposition of this system.
void damaged(int32_t unit, CChr what, CChr who, Chr err) {
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (The LU file holds an impossible %t.))", what, " ", unit, 0, err);
  if (failed(err, who)) return;
  error_return("E--READ ERROR", who, err);
}

bool in_range(Arr<int32_t> v, int32_t first, int32_t n, int32_t N) {
  for (int32_t k = first; k < first + n; ++k)
    if (std::abs(v(k)) < 1 || std::abs(v(k)) > N) return false;
  return true;
}

int32_t limit(CChr key, Chr err) {
  int32_t v = 0;
  KQBNF1(key, v, err);
  return v;
}

// Reads a blocked real array into a(1..) (declared size, its name).
void reals(int32_t unit, Arr<float> a, int32_t size, CChr name, int32_t& n, CChr who, Chr err) {
  Text<4> tw;
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(size, a.size()));
  R1R1BD(unit, room, name, a.data(), 1, n, kBlank, tw, err);
  (void)failed(err, who);
}
void ints(int32_t unit, Arr<int32_t> a, int32_t size, CChr name, int32_t& n, CChr who, Chr err) {
  Text<4> tw;
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(size, a.size()));
  R1I1BD(unit, room, name, a.data(), 1, n, kBlank, tw, err);
  (void)failed(err, who);
}

void find(int32_t unit, CChr header, bool& found, CChr who, Chr err) {
  records::rewind(unit);
  Text<4> work;
  PSFILS(unit, header, work, found, err);
  (void)failed(err, who);
}
void position(int32_t unit, CChr header, CChr who, Chr err) {
  records::rewind(unit);
  Text<4> work;
  POSFIL(unit, header, work, err);
  (void)failed(err, who);
}

}  // namespace

void FXWLU(int32_t unit, int32_t USE48, float U, int32_t N, Arr<const int32_t> LUPOS,
           const LuArrays& x, int32_t scaled, Chr err) {
  constexpr const char* who = "FXWLU";
  const int32_t mmrli = limit("mmrli", err);
  if (failed(err, who)) return;
  const int32_t mmrlr = limit("mmrlr", err);
  if (failed(err, who)) return;
  put_header(unit, "UVAL", who, err);
  if (isfatal(err)) return;
  put_value(unit, &U, who, err);
  if (isfatal(err)) return;
  if (USE48 == 0) {
    put_header(unit, "MA28", who, err);
    if (isfatal(err)) return;
    put_value(unit, &LUPOS(1), who, err);
    if (isfatal(err)) return;
    WR1R1B(unit, x.MMNZ1, x.A.data(), 1, LUPOS(2), mmrlr, kBlank, err);
    if (failed(err, who)) return;
    WR1I1B(unit, x.MMNZ1, x.ICN.data(), 1, LUPOS(2), mmrli, kBlank, err);
    if (failed(err, who)) return;
    WR1I1B(unit, 5 * x.MMNROW, x.KEEP.data(), 1, 5 * N, mmrli, kBlank, err);
    if (failed(err, who)) return;
  } else {
    if (x.MMNZ1 < x.MMNZ48) return internal_error("E-MMNZ48,LLICN error", who, err);
    const int32_t NF = LUPOS(2);
    const int32_t NB = x.KEEP(6 * N + 5);
    if (NB < 0 || NB > N) return internal_error("E-NBLOCK problem", who, err);
    put_header(unit, "MA48", who, err);
    if (isfatal(err)) return;
    put_value(unit, &NF, who, err);
    if (isfatal(err)) return;
    WR1R1B(unit, x.MMNZ48, x.A.data(), 1, NF, mmrlr, kBlank, err);
    if (failed(err, who)) return;
    WR1I1B(unit, x.MMNZ48, x.IRN.data(), 1, NF, mmrli, kBlank, err);
    if (failed(err, who)) return;
    WR1I1B(unit, 10 * x.MMNROW + 7, x.KEEP.data(), 1, 6 * N + 2 + 3 * NB, mmrli, kBlank, err);
    if (failed(err, who)) return;
  }
  if (scaled == 0) return;
  put_header(unit, "SCAL", who, err);
  if (isfatal(err)) return;
  WR1R1B(unit, x.MMNROW, x.RSCAL.data(), 1, N, mmrlr, kBlank, err);
  if (failed(err, who)) return;
  WR1R1B(unit, x.MMNROW, x.CSCAL.data(), 1, N, mmrlr, kBlank, err);
  (void)failed(err, who);
}

void FXRNLU(int32_t unit, int32_t& family, int32_t& length, Chr err) {
  constexpr const char* who = "FXRNLU";
  bool found = false;
  find(unit, "MA48", found, who, err);
  if (isfatal(err)) return;
  if (found) {
    family = 1;
    get_value(unit, length, who, err);
    return;
  }
  family = 0;
  position(unit, "MA28", who, err);
  if (isfatal(err)) return;
  int32_t first = 0;
  get_value(unit, first, who, err);
  if (isfatal(err)) return;
  RHMD1(unit, true, length, err);
  (void)failed(err, who);
}

void FXRLU(int32_t unit, CChr action, int32_t N, Arr<int32_t> LUPOS, const LuArrays& x,
           int32_t LLICN, int32_t NZ, int32_t& family, int32_t& scaled, Chr err) {
  constexpr const char* who = "FXRLU";
  const bool all = eq(action, "all");
  if (!all && !eq(action, "pivot")) return internal_error("E-Unexpected action", who, err);
  bool found = false;
  find(unit, "MA48", found, who, err);
  if (isfatal(err)) return;
  family = found ? 1 : 0;
  scaled = 0;
  int32_t n = 0;
  if (found) {
    if (!all) return internal_error("E-cannot read pivots from MA48 LU file", who, err);
    int32_t NF = 0;
    get_value(unit, NF, who, err);
    if (isfatal(err)) return;
    if (NF < 1 || NF > x.MMNZ48) return damaged(unit, "length of the factors", who, err);
    LUPOS(2) = NF;
    reals(unit, x.A, x.MMNZ48, "MMNZ48", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, NF, "E 2 110", err);
    if (failed(err, who)) return;
    ints(unit, x.IRN, x.MMNZ48, "MMNZ48", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, NF, "E 2 120", err);
    if (failed(err, who)) return;
    ints(unit, x.KEEP, x.DKEEP1, "DKEEP1", n, who, err);
    if (isfatal(err)) return;
    if (n < 6 * N + 5) return internal_error("E-N2 error", who, err);
    const int32_t NB = x.KEEP(6 * N + 5);
    if (NB < 1 || NB > N) return damaged(unit, "number of blocks", who, err);
    TSTEQI(n, 6 * N + 2 + 3 * NB, "E 2 130", err);
    if (failed(err, who)) return;
    if (!in_range(x.KEEP, 1, 2 * N, N)) return damaged(unit, "permutation", who, err);
    if (NZ != x.KEEP(6 * N + 2) - 1) {
      KQTO2(R"(\n \%\% Cannot use this LU file since the number of %s)",
            R"(\n  LU decomp was calculated is different from the \n%s\n)", "LHS nonzeros when",
            "   current number of LHS nonzeros.", 0, 0, err);
      if (failed(err, who)) return;
      return error_return("E-LHSNZ mismatch on LU file", who, err);
    }
  } else {
    position(unit, "MA28", who, err);
    if (isfatal(err)) return;
    get_value(unit, LUPOS(1), who, err);
    if (isfatal(err)) return;
    RHMD1(unit, true, LUPOS(2), err);
    if (failed(err, who)) return;
    INCPAR(x.MMNZ1 + LUPOS(2) - LLICN + 1, x.MMNZ1, "MMNZ1", err);
    if (failed(err, who)) return;
    if (LUPOS(1) < 1 || LUPOS(1) > LUPOS(2)) return damaged(unit, "factor position", who, err);
    position(unit, "MA28", who, err);
    if (isfatal(err)) return;
    int32_t again = 0;
    get_value(unit, again, who, err);
    if (isfatal(err)) return;
    TSTEQI(again, LUPOS(1), "E 2 183", err);
    if (failed(err, who)) return;
    int32_t na = 0;
    if (all) {
      reals(unit, x.A, LLICN, "?LLICN", na, who, err);
    } else {
      Text<4> tw;
      SKARB(unit, 1, kBlank, tw, err);
      (void)failed(err, who);
    }
    if (isfatal(err)) return;
    ints(unit, x.ICN, LLICN, "?LLICN", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, LUPOS(2), "E 2 212", err);
    if (failed(err, who)) return;
    if (all) {
      TSTEQI(na, LUPOS(2), "E 2 210", err);
      if (failed(err, who)) return;
    }
    ints(unit, x.KEEP, x.DKEEP1, "DKEEP1", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, 5 * N, "E 2 220", err);
    if (failed(err, who)) return;
    if (!in_range(x.KEEP, N + 1, 2 * N, N)) return damaged(unit, "permutation", who, err);
    for (int32_t k = LUPOS(1); k <= LUPOS(2); ++k)
      if (std::abs(x.ICN(k)) > N) return damaged(unit, "column index", who, err);
    if (!all) return;
  }
  find(unit, "SCAL", found, who, err);
  if (isfatal(err)) return;
  scaled = found ? 1 : 0;
  if (found) {
    reals(unit, x.RSCAL, x.MMNROW, "MMNROW", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, N, "E 2 370", err);
    if (failed(err, who)) return;
    reals(unit, x.CSCAL, x.MMNROW, "MMNROW", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, N, "E 2 370", err);
    if (failed(err, who)) return;
  }
  KQTO(R"(\n  (Old LU decomposition read.))", err);
  if (failed(err, who)) return;
  if (found) {
    KQTO("  (Equations are scaled.)", err);
    (void)failed(err, who);
  }
}

void FXRLHS(int32_t unit, CChr header, int32_t size, CChr sizename, Arr<float> A,
            Arr<int32_t> IRN, Arr<int32_t> JCN, int32_t& NZ, Chr err) {
  constexpr const char* who = "FXRLHS";
  position(unit, header, who, err);
  if (isfatal(err)) return;
  reals(unit, A, size, sizename, NZ, who, err);
  if (isfatal(err)) return;
  int32_t n = 0;
  ints(unit, IRN, size, sizename, n, who, err);
  if (isfatal(err)) return;
  TSTEQI(n, NZ, "E 2 210", err);
  if (failed(err, who)) return;
  ints(unit, JCN, size, sizename, n, who, err);
  if (isfatal(err)) return;
  TSTEQI(n, NZ, "E 2 220", err);
  (void)failed(err, who);
}

}  // namespace qm
