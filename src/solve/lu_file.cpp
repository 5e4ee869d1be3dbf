// FXWLU, FXRNLU, FXRLU, FXRLHS: the LU file.
#include "solve/lu_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/checked_sizes.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48_record.hpp"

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
void damaged(int32_t unit, const std::string& what, CChr who, Chr err) {
  damaged_file(unit, "LU", what, who, err);
}

std::string str(int64_t v) { return std::to_string(v); }

// The most positions the factors of an LHS of NZ entries in N equations
// can take: the entries themselves, the L and U parts and full blocks of
// the diagonal blocks (at most N squared each), the room of the
// factorisation around them and the two heads of each block; at least the
// 2 NZ the factorisation asks for.
int64_t factor_length_bound(int32_t N, int32_t NZ) {
  const int64_t n = std::max(N, 0), nz = std::max(NZ, 0);
  int64_t square = 0, bound = 0;
  if (!checked::mul(n, 4 * n, square) || !checked::add(square, nz + 16 * n + 16, bound))
    return checked::kBeyond;
  return std::max(2 * nz, bound);
}

// The length of the factors, read from the file, against what the file
// holds from the value array on (values and indices, 8 bytes a position)
// and what an LHS of NZ entries can need.
bool length_ok(int32_t unit, int32_t length, const BlockedHead& values, int32_t N, int32_t NZ,
               CChr who, Chr err) {
  if (length < 1) {
    damaged(unit, "the length of the factors is " + str(length), who, err);
    return false;
  }
  if (8 * int64_t{length} > values.bytes_left) {
    damaged(unit,
            "the length of the factors is " + str(length) + ", more than the " +
                str(values.bytes_left) + " bytes of their values and indices can hold",
            who, err);
    return false;
  }
  if (length > factor_length_bound(N, NZ)) {
    damaged(unit,
            "the length of the factors is " + str(length) + ", more than the factors of " +
                str(N) + " equations with " + str(NZ) + " entries can take",
            who, err);
    return false;
  }
  return true;
}

// The head of the blocked array next on the unit (the read-failure
// report when it cannot be read).
bool peek(int32_t unit, BlockedHead& h, CChr who, Chr err) {
  const int32_t st = peek_blocked_head(unit, 4, h);
  if (st == 0) return true;
  blocked_read_failure(unit, st, who, err);
  return false;
}

// The MA48 record of the factors (KEEP, the entries and the factor areas
// in A/IRN(1..NF)) checked as deeply as the solve will use it: the block
// table, both permutations, the entry pointers, the row of every entry,
// every index and pointer of each block's factors, the rows each block's
// factors take and, as a saved decomposition is of a nonsingular LHS, its
// sparse columns all pivoted and its full block square and of full rank.
// The first fault found is reported.
bool ma48_record_ok(int32_t unit, int32_t N, int32_t NF, const LuArrays& x, int32_t NB,
                    int32_t& NEP, CChr who, Chr err) {
  const char* fault = nullptr;
  int64_t total = 0;
  if (!ma48rec::block_table_ok(N, N, NB, x.KEEP, false)) {
    fault = "the orders of its diagonal blocks do not make up the matrix";
  } else if (!ma48rec::permutations_ok(N, N, x.KEEP)) {
    fault = "the positions of its rows or columns are not a permutation";
  } else if (!ma48rec::pointers_ok(N, N, NB, x.KEEP, NF, NEP)) {
    fault = "the column pointers of its entries are out of order or beyond the factors";
  } else if (!ma48rec::rows_ok(N, N, NB, x.KEEP, x.IRN)) {
    fault = "a row index of its entries lies outside the rows of its block";
  } else if (!ma48rec::factors_ok(N, N, NB, x.KEEP, NEP, NF, x.IRN, true, total)) {
    fault = "an index or pointer of the factors of a block is out of range";
  } else if (!ma48rec::factor_rows_ok(N, N, NB, x.KEEP, NEP, x.IRN)) {
    fault = "the pivot rows, full-block rows or L entries of the factors of a block do not take its rows once";
  } else if (!ma48rec::factors_nonsingular(N, N, NB, x.KEEP, NEP, x.IRN)) {
    fault = "the sparse and full parts of the factors of a block do not make up a nonsingular block";
  }
  if (fault == nullptr) return true;
  damaged(unit, std::string(fault) + " (N = " + str(N) + ", NB = " + str(NB) + ")", who, err);
  return false;
}

// The MA28 factors: LUPOS, the row lengths and both permutations of IKEEP
// and the column indices (ma28_factors_consistent), and, as the solve
// relies on, the pivot in every row of a usable pivot and the rows without
// one only at the end of their diagonal block.
bool ma28_record_ok(int32_t unit, int32_t N, Arr<const int32_t> LUPOS, const LuArrays& x,
                    CChr who, Chr err) {
  std::vector<int32_t> marks(static_cast<size_t>(std::max(N, 1)));
  const Arr<const int32_t> keep(x.KEEP.data(), 5 * int64_t{N});
  bool ok = ma28_factors_consistent(N, LUPOS(2), Arr<const int32_t>(x.ICN.data(), x.ICN.shape()),
                                    keep, LUPOS, Arr<int32_t>(marks.data(), N));
  bool singular_seen = false;  // a row without a pivot earlier in the block
  for (int32_t k = 1; ok && k <= N; ++k) {
    const int32_t rowlen = keep(k), rowprm = keep(N + k), colprm = keep(2 * N + k),
                  llen = keep(3 * N + k);
    if (colprm >= 1) ok = !singular_seen && llen < rowlen;
    singular_seen = colprm < 1;
    if (rowprm < 0) singular_seen = false;  // the block ends here
  }
  if (ok) return true;
  damaged(unit, "the lengths, permutations or column indices of its factors are inconsistent (N = " +
                    str(N) + ")",
          who, err);
  return false;
}

// Scale factors are positive numbers (they divide the equations).
bool scales_ok(int32_t unit, Arr<float> s, int32_t N, CChr who, Chr err) {
  for (int32_t i = 1; i <= N; ++i) {
    if (std::isfinite(s(i)) && s(i) > 0.0f) continue;
    damaged(unit, "scale factor " + str(i) + " is not a positive number", who, err);
    return false;
  }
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

void FXRNLU(int32_t unit, int32_t N, int32_t NZ, int32_t& family, int32_t& length, Chr err) {
  constexpr const char* who = "FXRNLU";
  [&] {
    bool found = false;
    find(unit, "MA48", found, who, err);
    if (isfatal(err)) return;
    BlockedHead values;
    if (found) {
      family = 1;
      get_value(unit, length, who, err);
      if (isfatal(err) || !peek(unit, values, who, err)) return;
      if (!length_ok(unit, length, values, N, NZ, who, err)) return;
      if (values.total != length) {
        damaged(unit,
                "the length of the factors is " + str(length) + " but their values number " +
                    str(values.total),
                who, err);
      }
      return;
    }
    family = 0;
    position(unit, "MA28", who, err);
    if (isfatal(err)) return;
    int32_t first = 0;
    get_value(unit, first, who, err);
    if (isfatal(err) || !peek(unit, values, who, err)) return;
    RHMD1(unit, true, length, err);
    if (failed(err, who)) return;
    (void)length_ok(unit, length, values, N, NZ, who, err);
  }();
  name_refused_file(unit, err);
}

namespace {

void read_lu(int32_t unit, CChr action, int32_t N, Arr<int32_t> LUPOS, const LuArrays& x,
             int32_t LLICN, int32_t NZ, int32_t& family, int32_t& scaled, Chr err) {
  constexpr const char* who = "FXRLU";
  const bool all = eq(action, "all");
  if (!all && !eq(action, "pivot")) return internal_error("E-Unexpected action", who, err);
  bool found = false;
  find(unit, "MA48", found, who, err);
  if (isfatal(err)) return;
  family = found ? 1 : 0;
  scaled = 0;
  int32_t n = 0, total = 0;
  // A blocked array of the file that must fit its array (no banner when
  // it does not: the file is at fault).
  auto fits = [&](CChr name, int64_t capacity, CChr capname) {
    return blocked_array_fits(unit, "LU", name, 4, capacity, capname, total, who, err);
  };
  if (found) {
    if (!all) return internal_error("E-cannot read pivots from MA48 LU file", who, err);
    int32_t NF = 0;
    get_value(unit, NF, who, err);
    if (isfatal(err)) return;
    if (NF < 1 || NF > x.MMNZ48)
      return damaged(unit, "the length of the factors is " + str(NF) + ", outside 1 to " + str(x.MMNZ48),
                     who, err);
    LUPOS(2) = NF;
    if (!fits("A", x.MMNZ48, "MMNZ48")) return;
    reals(unit, x.A, x.MMNZ48, "MMNZ48", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, NF, "E 2 110", err);
    if (failed(err, who)) return;
    if (!values_finite(unit, "LU", "factor values", x.A.data(), NF, who, err)) return;
    if (!fits("IRN", x.MMNZ48, "MMNZ48")) return;
    ints(unit, x.IRN, x.MMNZ48, "MMNZ48", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, NF, "E 2 120", err);
    if (failed(err, who)) return;
    if (!fits("KEEP", x.DKEEP1, "DKEEP1")) return;
    ints(unit, x.KEEP, x.DKEEP1, "DKEEP1", n, who, err);
    if (isfatal(err)) return;
    if (n < 6 * N + 5)
      return damaged(unit, "the KEEP record holds " + str(n) + " values, fewer than " + str(6 * N + 5),
                     who, err);
    const int32_t NB = x.KEEP(6 * N + 5);
    if (NB < 1 || NB > N)
      return damaged(unit, "the number of blocks is " + str(NB) + ", outside 1 to " + str(N), who, err);
    TSTEQI(n, 6 * N + 2 + 3 * NB, "E 2 130", err);
    if (failed(err, who)) return;
    int32_t NEP = 0;
    if (!ma48_record_ok(unit, N, NF, x, NB, NEP, who, err)) return;
    if (NZ != NEP) {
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
    const int64_t need = int64_t{x.MMNZ1} + LUPOS(2) - LLICN + 1;
    if (need > x.MMNZ1) {
      file_needs_more(static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)), x.MMNZ1, "MMNZ1", who,
                      err);
      return;
    }
    if (LUPOS(1) < 1 || LUPOS(1) > LUPOS(2))
      return damaged(unit, "the factors begin at " + str(LUPOS(1)) + ", outside 1 to " + str(LUPOS(2)), who,
                     err);
    position(unit, "MA28", who, err);
    if (isfatal(err)) return;
    int32_t again = 0;
    get_value(unit, again, who, err);
    if (isfatal(err)) return;
    TSTEQI(again, LUPOS(1), "E 2 183", err);
    if (failed(err, who)) return;
    int32_t na = 0;
    if (!fits("A", LLICN, "?LLICN")) return;
    if (all) {
      reals(unit, x.A, LLICN, "?LLICN", na, who, err);
    } else {
      Text<4> tw;
      SKARB(unit, 1, kBlank, tw, err);
      (void)failed(err, who);
    }
    if (isfatal(err)) return;
    if (!fits("ICN", LLICN, "?LLICN")) return;
    ints(unit, x.ICN, LLICN, "?LLICN", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, LUPOS(2), "E 2 212", err);
    if (failed(err, who)) return;
    if (all) {
      TSTEQI(na, LUPOS(2), "E 2 210", err);
      if (failed(err, who)) return;
      if (!values_finite(unit, "LU", "factor values", x.A.data(), na, who, err)) return;
    }
    if (!fits("IKEEP", x.DKEEP1, "DKEEP1")) return;
    ints(unit, x.KEEP, x.DKEEP1, "DKEEP1", n, who, err);
    if (isfatal(err)) return;
    TSTEQI(n, 5 * N, "E 2 220", err);
    if (failed(err, who)) return;
    if (!ma28_record_ok(unit, N, Arr<const int32_t>(LUPOS.data(), 2), x, who, err)) return;
    if (!all) return;
  }
  find(unit, "SCAL", found, who, err);
  if (isfatal(err)) return;
  scaled = found ? 1 : 0;
  if (found) {
    for (const char* name : {"RSCAL", "CSCAL"}) {
      const Arr<float> s = name[0] == 'R' ? x.RSCAL : x.CSCAL;
      if (!fits(name, x.MMNROW, "MMNROW")) return;
      reals(unit, s, x.MMNROW, "MMNROW", n, who, err);
      if (isfatal(err)) return;
      TSTEQI(n, N, "E 2 370", err);
      if (failed(err, who)) return;
      if (!scales_ok(unit, s, N, who, err)) return;
    }
  }
  KQTO(R"(\n  (Old LU decomposition read.))", err);
  if (failed(err, who)) return;
  if (found) {
    KQTO("  (Equations are scaled.)", err);
    (void)failed(err, who);
  }
}

}  // namespace

void FXRLU(int32_t unit, CChr action, int32_t N, Arr<int32_t> LUPOS, const LuArrays& x,
           int32_t LLICN, int32_t NZ, int32_t& family, int32_t& scaled, Chr err) {
  read_lu(unit, action, N, LUPOS, x, LLICN, NZ, family, scaled, err);
  name_refused_file(unit, err);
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
