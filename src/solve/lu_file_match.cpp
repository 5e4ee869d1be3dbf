// The comparison of the run's LHS with an old MA48 LU file's matrix (see
// lu_file_match.hpp).
#include "solve/lu_file_match.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_solve.hpp"

namespace qm {
namespace {

// Value k (from 1) of a vector of values from 1 to 2 no two of which are
// alike (the fractions of multiples of the golden ratio): a vector of ones
// meets a factor only in sums the model's equations may cancel.
double unlike_value(int32_t k) {
  const double spread = double(k) * 0.6180339887498949;
  return 1.0 + (spread - std::floor(spread));
}

}  // namespace

OwnLhs keep_own_lhs(int32_t N, int32_t NZ, Arr<const float> A, Arr<const int32_t> IRN,
                    Arr<const int32_t> JCN, bool scaled, Arr<const float> RSCAL, Arr<const float> CSCAL) {
  OwnLhs own;
  own.N = N;
  own.value.assign(A.data(), A.data() + NZ);
  own.row.assign(IRN.data(), IRN.data() + NZ);
  own.col.assign(JCN.data(), JCN.data() + NZ);
  if (scaled) {
    own.rscal.assign(RSCAL.data(), RSCAL.data() + N);
    own.cscal.assign(CSCAL.data(), CSCAL.data() + N);
  }
  return own;
}

int64_t entries_not_in_lu_file(const OwnLhs& own, Arr<const float> A, Arr<const int32_t> IRN,
                               Arr<const int32_t> KEEP, bool scaled, Arr<const float> RSCAL,
                               Arr<const float> CSCAL) {
  const int32_t N = own.N;
  const int64_t NZ = static_cast<int64_t>(own.value.size());
  const Ma48KeepOffsets o = ma48_keep_offsets(N, N, KEEP(6 * N + 5));
  // The unscaled value of an entry scaled by r and c.
  const auto raw = [](float v, float r, float c) { return double(v) / (double(r) * double(c)); };
  const bool own_scaled = !own.rscal.empty();

  // The run's entries by column, in the given numbering.
  std::vector<int64_t> start(static_cast<size_t>(N) + 2, 0), order(static_cast<size_t>(NZ));
  for (int64_t k = 0; k < NZ; ++k) ++start[static_cast<size_t>(own.col[k]) + 1];
  for (int32_t j = 1; j <= N + 1; ++j) start[j] += start[j - 1];
  {
    std::vector<int64_t> next(start.begin(), start.end());
    for (int64_t k = 0; k < NZ; ++k) order[static_cast<size_t>(next[static_cast<size_t>(own.col[k])]++)] = k;
  }
  // The row of the given numbering at each permuted position.
  std::vector<int32_t> row_at(static_cast<size_t>(N) + 1, 0);
  for (int32_t i = 1; i <= N; ++i) row_at[static_cast<size_t>(KEEP(i))] = i;

  std::vector<double> value(static_cast<size_t>(N) + 1, 0.0);
  std::vector<int32_t> mark(static_cast<size_t>(N) + 1, 0);  // the column whose entry a row holds
  int64_t unmatched = NZ;
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t c = KEEP(N + j);
    for (int64_t q = start[static_cast<size_t>(c)]; q < start[static_cast<size_t>(c) + 1]; ++q) {
      const size_t k = static_cast<size_t>(order[static_cast<size_t>(q)]);
      const int32_t i = own.row[k];
      const double v = own_scaled ? raw(own.value[k], own.rscal[static_cast<size_t>(i) - 1],
                                        own.cscal[static_cast<size_t>(c) - 1])
                                  : double(own.value[k]);
      if (mark[static_cast<size_t>(i)] == c) {
        value[static_cast<size_t>(i)] += v;  // entries of one place are summed, as the analysis does
        --unmatched;                         // the place is matched once
      } else {
        mark[static_cast<size_t>(i)] = c;
        value[static_cast<size_t>(i)] = v;
      }
    }
    for (int part = 0; part < 2; ++part) {
      const int32_t p0 = part == 0 ? KEEP(o.IPTRD + j) : KEEP(o.IPTRO + j);
      const int32_t p1 = part == 0 ? KEEP(o.IPTRD + j + 1) : KEEP(o.IPTRO + j + 1);
      for (int32_t p = p0; p < p1; ++p) {
        const int32_t i = row_at[static_cast<size_t>(IRN(p))];
        if (mark[static_cast<size_t>(i)] != c) continue;  // not the run's: left unmatched
        mark[static_cast<size_t>(i)] = -c;                // a second entry of the place is not matched again
        const double f = scaled ? raw(A(p), RSCAL(i), CSCAL(c)) : double(A(p));
        const double r = value[static_cast<size_t>(i)];
        if (std::fabs(f - r) <= 1.0e-6 * std::max(std::fabs(f), std::fabs(r))) --unmatched;
      }
    }
  }
  return unmatched;
}

double factors_backward_bound(float U) {
  if (!(U > 0.0f)) return std::numeric_limits<double>::infinity();
  return kFactorsBackwardError * std::max(1.0, 0.1 / double(U));
}

bool factors_solve_kept_matrix(int32_t unit, int32_t N, int32_t NZ, int32_t LA, Arr<float> A, Arr<int32_t> IRN,
                               Arr<int32_t> KEEP, Arr<float> CNTL, Arr<int32_t> ICNTL, float U, Chr err) {
  // The backward errors measure the residual of a solution against the
  // matrix the factors keep.  Two right-hand sides: ones, and values that
  // differ from row to row (a factor that a solve of ones meets only with
  // a zero, by the model's sums, is met by the other).
  std::vector<float> rhs(static_cast<size_t>(N), 1.0f), x(static_cast<size_t>(N), 0.0f), error(3, 0.0f);
  std::vector<float> wrk(static_cast<size_t>(ma48c_wrk_length(N, N, 2)), 0.0f);
  std::vector<int32_t> iw(static_cast<size_t>(N), 0), info(20, 0);
  std::vector<int32_t> icntl(ICNTL.data(), ICNTL.data() + ICNTL.size());
  icntl[0] = icntl[1] = icntl[2] = 0;  // (no printing)
  double backward = 0.0, amax = 0.0;
  for (int32_t k = 1; k <= std::min(NZ, LA); ++k) amax = std::max(amax, std::fabs(double(A(k))));
  bool finite = true;
  for (int pass = 1; pass <= 2 && info[0] == 0 && finite && backward <= factors_backward_bound(U); ++pass) {
    for (int32_t i = 0; i < N; ++i) {
      rhs[static_cast<size_t>(i)] = pass == 1 ? 1.0f : float(unlike_value(i + 1));
    }
    MA48C(N, N, false, 2, LA, A, IRN, KEEP, CNTL, Arr<int32_t>(icntl.data(), ICNTL.size()),
          Arr<float>(rhs.data(), N), Arr<float>(x.data(), N), Arr<float>(error.data(), 3),
          Arr<float>(wrk.data(), static_cast<int64_t>(wrk.size())), Arr<int32_t>(iw.data(), N),
          Arr<int32_t>(info.data(), 20));
    backward = double(error[0]) + double(error[1]);
    // A huge factor can give a solution whose residual is beyond the range
    // of reals, which the backward errors pass over as no error: taken, the
    // run stopped later with an arithmetic failure in a backsolve, naming
    // no file.  Such a solution, or one whose terms with the largest entry
    // of the matrix could not be summed in reals, is refused.
    double xmax = 0.0;
    for (const float v : x) xmax = std::isfinite(v) ? std::max(xmax, std::fabs(double(v))) : HUGE_VAL;
    finite = std::isfinite(backward) && xmax * amax * double(N) < double(std::numeric_limits<float>::max());
  }
  if (info[0] == 0 && finite && backward <= factors_backward_bound(U)) return true;
  std::string what = "its factors do not solve the matrix it keeps";
  if (info[0] == 0 && !finite) {
    what += " (a solve with them gives values beyond the range of reals)";
  } else if (info[0] == 0) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1E", backward);
    what += std::string(" (the backward error of a solve with them is ") + number + ")";
  }
  damaged_file(unit, "LU", what, "FXRLU", err);
  return false;
}

int64_t ma28_rows_not_of_own_lhs(const OwnLhs& own, Arr<const float> A, Arr<const int32_t> ICN,
                                 Arr<const int32_t> IKEEP, int32_t first_factor, bool scaled,
                                 Arr<const float> RSCAL, Arr<const float> CSCAL) {
  const int32_t N = own.N;
  const size_t NZ = own.value.size();
  // The keep array's columns: row lengths, row and column permutations, L
  // lengths, off-diagonal lengths.
  const auto keep = [&](int32_t c, int32_t k) { return IKEEP(k + int64_t{c - 1} * N); };
  for (int32_t k = 1; k <= N; ++k)
    if (keep(3, k) < 1) return 0;  // (a singular block: its columns have no pivot to multiply with)
  // A vector of the run's columns with no two values alike, and its
  // product with the run's entries (unscaled by the run's factors, scaled
  // by the file's when the file is scaled), with the sums of the terms'
  // sizes.
  std::vector<double> v(static_cast<size_t>(N) + 1), own_y(static_cast<size_t>(N) + 1, 0.0),
      own_size(static_cast<size_t>(N) + 1, 0.0);
  for (int32_t j = 1; j <= N; ++j) v[static_cast<size_t>(j)] = unlike_value(j);
  const bool own_scaled = !own.rscal.empty();
  for (size_t k = 0; k < NZ; ++k) {
    const int32_t i = own.row[k], j = own.col[k];
    double a = own.value[k];
    if (own_scaled) a /= double(own.rscal[static_cast<size_t>(i) - 1]) * double(own.cscal[static_cast<size_t>(j) - 1]);
    if (scaled) a *= double(RSCAL(i)) * double(CSCAL(j));
    own_y[static_cast<size_t>(i)] += a * v[static_cast<size_t>(j)];
    own_size[static_cast<size_t>(i)] += std::fabs(a * v[static_cast<size_t>(j)]);
  }
  // The same product by the factors, block by block of the permuted
  // matrix: a row is its off-diagonal entries and the row of (I - L) U
  // (L stored as the multipliers the forward solve adds, U with its pivot
  // first), as the solve reads them.
  std::vector<double> xp(static_cast<size_t>(N) + 1), u(static_cast<size_t>(N) + 1), usize(static_cast<size_t>(N) + 1);
  for (int32_t k = 1; k <= N; ++k) xp[static_cast<size_t>(k)] = v[static_cast<size_t>(std::abs(keep(3, k)))];
  const bool offdiag = keep(5, 1) >= 0;
  int64_t off = 1, fac = first_factor, differ = 0;
  for (int32_t k = 1; k <= N; ++k) {
    const int64_t rs = fac, piv = rs + keep(4, k), end = rs + keep(1, k) - 1;
    double uk = double(A(piv)) * xp[static_cast<size_t>(k)], us = std::fabs(uk);
    for (int64_t t = piv + 1; t <= end; ++t) {
      const double term = double(A(t)) * xp[static_cast<size_t>(ICN(t))];
      uk += term;
      us += std::fabs(term);
    }
    u[static_cast<size_t>(k)] = uk;
    usize[static_cast<size_t>(k)] = us;
    double y = uk, size = us;
    for (int64_t t = rs; t < piv; ++t) {
      y -= double(A(t)) * u[static_cast<size_t>(ICN(t))];
      size += std::fabs(double(A(t))) * usize[static_cast<size_t>(ICN(t))];
    }
    if (offdiag) {
      for (int64_t t = off; t < off + keep(5, k); ++t) {
        const double term = double(A(t)) * xp[static_cast<size_t>(ICN(t))];
        y += term;
        size += std::fabs(term);
      }
      off += keep(5, k);
    }
    fac = end + 1;
    const size_t row = static_cast<size_t>(std::abs(keep(2, k)));
    // (Single-precision factors reproduce their matrix to a few roundings
    // of the terms they sum; another matrix's differ by its changes.)
    if (!(std::fabs(y - own_y[row]) <= 1.0e-4 * (size + own_size[row]))) ++differ;
  }
  return differ;
}

void lu_file_of_another_lhs(int32_t unit, int64_t differ, int32_t NZ, CChr what, Chr err) {
  constexpr const char* who = "FXRLU";
  KQTO(R"(\n \%\% Cannot use this LU file since the LHS matrix when the)", err);
  if (failed(err, who)) return;
  KQTO("  LU decomp was calculated is different from the current LHS matrix:", err);
  if (failed(err, who)) return;
  KQTO2("   %i of its %i %t differ (the data or the Equations file", R"(\n%s)", what,
        "   are not those the factors were calculated from).", static_cast<int32_t>(std::min<int64_t>(differ, NZ)),
        NZ, err);
  if (failed(err, who)) return;
  error_return("E-LHS mismatch on LU file", who, err);
  name_refused_file(unit, err);
}

}  // namespace qm
