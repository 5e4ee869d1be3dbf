// FXRSID, FXRSOS: residuals of the equations and their relative test.
#include "solve/residual_checks.hpp"

#include <cmath>

#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "solve/equation_namer.hpp"
#include "solve/step_words.hpp"

namespace qm {
namespace {

// Used in two ways: a term sum below it is too small to test, and a row with zero right-hand side
// is skipped unless a solution value above it meets a non-zero coefficient.
constexpr float kTiny = 1.0E-5f;

// Whether an equation with residual res and term sum T fails its band.
bool inaccurate(float res, float T) {
  // The allowed residual is 2% of T from 1 up, 10% from 0.01 and 20% from 1e-5, so the relative
  // band widens as the terms shrink. For T = 2 the limit is 0.04 and a residual of 0.05 fails; for
  // T = 0.5 the limit is 0.05 and 0.04 passes. A residual equal to the limit fails.
  if (T >= 1.0f) return res >= T / 50.0f;
  if (T >= 0.01f) return res >= T / 10.0f;
  if (T >= kTiny) return res >= T / 5.0f;
  return false;
}

// Puts a vector gathered per permuted row back into the given row order,
// through the single-precision work vector w.
template <class T>
void unpermute(int32_t N, Arr<T> v, Arr<float> w, Arr<int32_t> IKEEP1) {
  // The full copy comes first because permuting v in place would overwrite values still to be
  // read. With IKEEP1(1) = 3, v(1) takes the old v(3). A double v, such as R, comes back rounded
  // to single precision.
  for (int32_t p = 1; p <= N; ++p) w(p) = static_cast<float>(v(p));
  for (int32_t i = 1; i <= N; ++i) v(i) = w(IKEEP1(i));
}

// The maximum, sum and average of the residuals cover all N rows, while the ratios leave out rows
// with a zero right-hand side and no solution value above kTiny, as the test in FXRSID does. A
// failed print ends it with false.
bool print_statistics(int32_t N, Arr<float> b, Arr<float> r, Arr<float> TERMSUM, Arr<float> XPOSMAX,
                      Chr err) {
  float maxres = 0.0f, sumres = 0.0f, maxrat = 0.0f, sumrat = 0.0f;
  int32_t nrat = 0;
  for (int32_t i = 1; i <= N; ++i) {
    const float res = std::fabs(r(i));
    if (res > maxres) maxres = res;
    sumres += res;
    if (b(i) == 0.0f && !(XPOSMAX(i) > kTiny)) continue;
    const float T = std::fabs(b(i)) + TERMSUM(i);
    // Products can underflow to zero even in a row that passed the filter above; this keeps the
    // division defined.
    if (T == 0.0f) continue;
    const float ratio = res / T;
    ++nrat;
    if (ratio > maxrat) maxrat = ratio;
    sumrat += ratio;
  }
  KQTOG("t", 0, R"(\n Max (absolute) residual is %r.)", R"(\n Sum of (absolute) residuals is %r.)",
        R"(\x)", " ", " ", " ", 0, 0, maxres, sumres, err);
  if (failed(err, "FXRSID")) return false;
  KQTOG("t", 0, R"( Average (absolute) residual is %r.)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
        sumres / static_cast<float>(N), 0.0f, err);
  if (failed(err, "FXRSID")) return false;
  KQTOG("t", 0, R"(\n Number of residual ratios is %i.\n Max residual )",
        R"(ratio is %r.\n Sum of residual ratios is %r.)", R"(\x)", " ", " ", " ", nrat, 0, maxrat,
        sumrat, err);
  if (failed(err, "FXRSID")) return false;
  if (nrat >= 1) {
    KQTOG("t", 0, R"( Average residual ratio is %r.)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
          sumrat / static_cast<float>(nrat), 0.0f, err);
    if (failed(err, "FXRSID")) return false;
  }
  return true;
}

// Applies f(position in EQCOEF, given row, given column) to every kept entry.
// MA48 family: the given row of a permuted row comes from inv, the inverse
// of the row permutation.
template <class F>
void each_kept_entry(int32_t N, int32_t LHSCST, int32_t NZLHS, Arr<int32_t> EQCOL,
                     Arr<int32_t> EQROWL, int32_t USE48, Arr<int32_t> IKEEP1, Arr<double> inv,
                     F f) {
  if (USE48 == 0) {
    // EQROWL is indexed from the first kept entry but EQCOL and EQCOEF from the front of the
    // store, hence k for the one and LHSCST + k - 1 for the others.
    for (int32_t k = 1; k <= NZLHS; ++k) f(LHSCST + k - 1, EQROWL(k), EQCOL(LHSCST + k - 1));
    return;
  }
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t col = IKEEP1(N + j);
    // A permuted column has its entries in two separate ranges; both loops are needed to reach the
    // whole column.
    for (int32_t p = IKEEP1(4 * N + j); p < IKEEP1(4 * N + j + 1); ++p)
      f(LHSCST + p - 1, static_cast<int32_t>(inv(EQROWL(p))), col);
    for (int32_t p = IKEEP1(5 * N + 1 + j); p < IKEEP1(5 * N + 2 + j); ++p)
      f(LHSCST + p - 1, static_cast<int32_t>(inv(EQROWL(p))), col);
  }
}

}  // namespace

void FXRSID(int32_t N, int32_t LHSCST, int32_t NZLHS, int32_t check, CChr name, Arr<float> EQCOEF,
            Arr<int32_t> EQCOL, Arr<int32_t> EQROWL, Arr<float> b, Arr<float> x, Arr<float> r,
            Arr<double> R, Arr<float> TERMSUM, Arr<float> XPOSMAX, int32_t stats, int32_t USE48,
            Arr<int32_t> IKEEP1, Chr err) {
  for (int32_t i = 1; i <= N; ++i) {
    R(i) = 0.0;
    TERMSUM(i) = 0.0f;
    XPOSMAX(i) = 0.0f;
  }
  auto add = [&](int32_t row, float a, float xj) {
    const float t = a * xj;
    // The product is formed in single precision but summed in double, so a row whose large terms
    // nearly cancel loses little more in the summing.
    R(row) += static_cast<double>(t);
    TERMSUM(row) += std::fabs(t);
    if (a != 0.0f && xj > XPOSMAX(row)) XPOSMAX(row) = xj;
  };
  if (USE48 == 0) {
    for (int32_t k = 1; k <= NZLHS; ++k) {
      const int32_t pos = LHSCST + k - 1;
      add(EQROWL(k), EQCOEF(pos), x(EQCOL(pos)));
    }
  } else {
    for (int32_t j = 1; j <= N; ++j) {
      const float xj = x(IKEEP1(N + j));
      for (int32_t p = IKEEP1(4 * N + j); p < IKEEP1(4 * N + j + 1); ++p)
        add(EQROWL(p), EQCOEF(LHSCST + p - 1), xj);
      for (int32_t p = IKEEP1(5 * N + 1 + j); p < IKEEP1(5 * N + 2 + j); ++p)
        add(EQROWL(p), EQCOEF(LHSCST + p - 1), xj);
    }
    // Up to here the sums are indexed by permuted row, while b and the equation numbers follow the
    // given order. r is the scratch vector of all three calls, so the residuals can be stored in
    // it only afterwards.
    unpermute(N, R, r, IKEEP1);
    unpermute(N, TERMSUM, r, IKEEP1);
    unpermute(N, XPOSMAX, r, IKEEP1);
  }
  for (int32_t i = 1; i <= N; ++i) r(i) = static_cast<float>(static_cast<double>(b(i)) - R(i));
  // M4828I leaves here and reads r and TERMSUM, both now in given row order. The statistics lie
  // beyond this point, so stats has no effect when check is 0.
  if (check == 0) return;

  int32_t NBADEQ = 0;
  for (int32_t i = 1; i <= N; ++i) {
    if (b(i) == 0.0f && !(XPOSMAX(i) > kTiny)) continue;
    const float res = std::fabs(r(i));
    const float T = std::fabs(b(i)) + TERMSUM(i);
    if (!inaccurate(res, T)) continue;
    ++NBADEQ;
    if (NBADEQ == 1) {
      KQTO1(R"(\n %t)", name, 0, err);
      if (failed(err, "FXRSID")) return;
    }
    // Rows past the tenth are counted but not printed. With 14 failing rows, ten warnings appear,
    // the closing line reports 4 suppressed, and NBDEQT rises by 14.
    if (NBADEQ > 10) continue;
    Text<128> eqname;
    int32_t len = 0;
    KQEQN1(i, eqname, len, err);
    if (failed(err, "FXRSID")) return;
    KQTOG("t", 0, R"( \%\%WARNING. Equation %t is not satisfied %s.)",
          R"(\n (Sum of its terms is %r while\b %s is %r.))", R"(\x)", eqname, "very accurately",
          "sum of their absolute values", 0, 0, r(i), T, err);
    if (failed(err, "FXRSID")) return;
    KQTO1(R"( This is serious (see section 12.6.1 of KQD-3) since it\n%s)",
          "  means that the LHS matrix may not be really invertible.", 0, err);
    if (failed(err, "FXRSID")) return;
    KQWRN("in", 1);
    err.assign("W-One equation is not satisfied very accurately");
  }
  if (NBADEQ > 10) {
    KQTO1(R"( (\%\% Another %i such warnings %s.))", "for this RHS have been suppressed",
          NBADEQ - 10, err);
    if (failed(err, "FXRSID")) return;
  }
  step_words::NBDEQT += NBADEQ;
  if (stats != 0 && !print_statistics(N, b, r, TERMSUM, XPOSMAX, err)) return;
}

void FXRSOS(int32_t N, int32_t LHSCST, int32_t NZLHS, int32_t check, CChr name, Arr<float> EQCOEF,
            Arr<int32_t> EQCOL, Arr<int32_t> EQROWL, Arr<float> b, Arr<float> x, Arr<float> r,
            Arr<double> R, Arr<float> TERMSUM, Arr<float> XPOSMAX, int32_t stats, int32_t USE48,
            Arr<int32_t> IKEEP1, Arr<float> RSCAL, Arr<float> CSCAL, Chr err) {
  (void)check;
  // The inverse of the row permutation (MA48 family), kept in R until
  // FXRSID needs R and rebuilt afterwards.
  auto invert = [&]() {
    // R(p) becomes the given row at permuted position p: if IKEEP1(3) = 5, then R(5) = 3, and an
    // entry with EQROWL 5 belongs to row 3. A double holds these integers exactly. The MA28 family
    // already stores given rows and needs no inverse.
    if (USE48 == 0) return;
    for (int32_t i = 1; i <= N; ++i) R(IKEEP1(i)) = i;
  };
  invert();
  each_kept_entry(N, LHSCST, NZLHS, EQCOL, EQROWL, USE48, IKEEP1, R,
                  [&](int32_t pos, int32_t row, int32_t col) {
                    // This changes the store itself, which FXRSID then reads, so the factors in
                    // RSCAL and CSCAL must be non-zero.
                    EQCOEF(pos) = EQCOEF(pos) / (RSCAL(row) * CSCAL(col));
                  });
  for (int32_t i = 1; i <= N; ++i) b(i) = b(i) / RSCAL(i);
  KQTO(R"(\n [Above relates to scaled problem, below to original.])", err);
  if (!failed(err, "FXRSOS")) {
    FXRSID(N, LHSCST, NZLHS, 1, name, EQCOEF, EQCOL, EQROWL, b, x, r, R, TERMSUM, XPOSMAX, stats,
           USE48, IKEEP1, err);
    (void)failed(err, "FXRSOS");
  }
  // The entries go back even after a failure: the store stays as it was.
  invert();
  // FXRSID has used R for its row sums, so the inverse had to be rebuilt before this walk. It must
  // visit the same positions with the same factors as the division above, or later solves would
  // work with a mixed LHS.
  each_kept_entry(N, LHSCST, NZLHS, EQCOL, EQROWL, USE48, IKEEP1, R,
                  [&](int32_t pos, int32_t row, int32_t col) {
                    EQCOEF(pos) = EQCOEF(pos) * (RSCAL(row) * CSCAL(col));
                  });
}

}  // namespace qm
