// M4828I: first solve and iterative refinement.
#include "solve/refinement.hpp"

#include <algorithm>
#include <cmath>

#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "solve/failure_flags.hpp"
#include "solve/lu_file_match.hpp"
#include "solve/residual_checks.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48_solve.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "M4828I";

bool debug(const SolveFactors& f, int32_t k) { return f.DEBG.size() >= k && f.DEBG(k) == 1; }

// One solve with the factors: MA28C in place on v, or MA48C of rhs into v.
bool solve_once(const SolveFactors& f, const SolveWork& w, int32_t JOB, Arr<float> rhs,
                Arr<float> v, Chr err) {
  if (f.USE48 == 0) {
    MA28C(f.N, Arr<const float>(f.EQCOEF.data(), f.EQCOEF.size()),
          static_cast<int32_t>(f.EQCOEF.size()), Arr<const int32_t>(f.EQCOL.data(), f.EQCOL.size()),
          f.IKEEP1, v, w.SIMRW, 1);
    return true;
  }
  MA48C(f.N, f.N, false, JOB, f.MMNZ48, f.EQCOEF, f.EQROWL, f.IKEEP1, f.CNTL, f.ICNTL, rhs, v,
        f.ERRS, w.SIMRW, f.IWW, f.INFO);
  if (f.INFO(1) != 0) {
    FXIFLG(" ", "ma48c", 0, f.INFO, " ", 0, " ", 0, " ", 0, 0, err);
    if (failed(err, kWho)) return false;
  }
  return true;
}

// Whether the solution the factors gave looks inaccurate, warning when it
// does: the equations' residual tests test no row whose terms sum to less
// than 1e-5, so they say nothing of an LHS of very small entries, whose
// elimination can reach the subnormal range.  `first` is the sum of the two
// backward errors of the first solve; `refined` the largest ratio of a
// row's residual to the sum of its absolute terms and right-hand side for
// the solution the refinement kept (negative when none ran).
// Without refinement the first solve decides, against the bound of the
// pivot threshold.  With it, the refined ratio must be beyond
// kRefinedRatio and the first solve beyond what rounding alone gives
// (kRoundingBackwardError): a good solution's ratio stays below about 3e-3
// (rows whose terms nearly cancel), an inaccurate one's is 2e-2 to 1 while
// its first solve's backward error is only 1e-4 to 1e-2 (below the bound
// of a small pivot threshold, which the factors' growth of a good solve can
// reach).  A warning, counted with the others; err holds a failed write.
constexpr double kRefinedRatio = 1.0e-2;
constexpr double kRoundingBackwardError = 1.0e-5;
// Below the default pivot threshold the hint names the Harwell parameter too.
constexpr float kDefaultThreshold = 0.1f;

// The warning itself, of the first or the refined solution; hint: what may
// mend it.
void say_inaccurate(bool of_refined, double value, const char* hint, CChr name, Chr err) {
  KQTOG("t", 0, R"(\n \%\%WARNING. The LU decomposition may be %t:)",
        of_refined ? R"(\n  the backward error of its refined solution for %t is %r.)"
                   : R"(\n  the backward error of its first solution for %t is %r.)",
        hint, "inaccurate", name, " ", 0, 0, static_cast<float>(value), 0.0f, err);
  if (failed(err, kWho)) return;
  KQWRN("in", 1);
}

void warn_if_inaccurate(const SolveFactors& f, double first, double refined, CChr name, Chr err) {
  if (refined < 0.0 ? first <= factors_backward_bound(f.CNTL(2))
                    : refined <= kRefinedRatio || first <= kRoundingBackwardError)
    return;
  static constexpr const char* kSmallOrThreshold =
      R"(\n  (Entries of the LHS, or the Harwell parameter, may be too small: try "scale equations = yes ;".))";
  static constexpr const char* kSmall = R"(\n  (Entries of the LHS may be too small: try "scale equations = yes ;".))";
  say_inaccurate(refined >= 0.0, refined < 0.0 ? first : refined,
                 f.CNTL(2) < kDefaultThreshold ? kSmallOrThreshold : kSmall, name, err);
}

// The largest ratio of a row's residual r to the sum of its absolute terms
// and right-hand side b (terms: the sums FXRSID leaves).
double largest_residual_ratio(int32_t N, Arr<float> b, Arr<float> r, Arr<float> terms) {
  double ratio = 0.0;
  for (int32_t i = 1; i <= N; ++i) {
    const double sum = std::fabs(static_cast<double>(b(i))) + static_cast<double>(terms(i));
    if (sum > 0.0) ratio = std::max(ratio, std::fabs(static_cast<double>(r(i))) / sum);
  }
  return ratio;
}

// Whether a component's correction d of the estimate r looks suspect.
bool suspect(float r, float d) {
  const float ar = std::fabs(r);
  if (ar <= 0.01f) return ar > 1.0E-5f && std::fabs(d) > 2.0f * ar;
  const float s = r + d;
  return s == 0.0f || (s > 0.0f) != (r > 0.0f) || std::fabs(s) < 0.8f * ar ||
         std::fabs(s) > 1.2f * ar;
}

}  // namespace

void M4828I(const SolveFactors& f, const SolveWork& w, Arr<float> b, Arr<float> x, CChr name,
            Chr err) {
  const int32_t N = f.N;
  MA28H::RFITER = 0;
  MA28H::RFERR = 0.0f;
  int32_t NBAD = 0, NWARN = 0;
  if (f.USE48 != 0) MA28H::RFMAXI = f.ICNTL(9);
  const bool inside = f.IROPT != 0 && debug(f, 77);

  // The backward errors of the first solve (MA48C's; none with MA28) and
  // the refined solution's ratio (below).
  double first = 0.0, refined = -1.0;
  auto finish = [&]() {
    if (NWARN > 10) {
      KQTO1(R"( (\%\% Another %i possible ill-condition warnings\n%s)",
            "  for this RHS have been suppressed.)", NWARN - 10, err);
      if (failed(err, kWho)) return;
    }
    if (f.USE48 != 0) warn_if_inaccurate(f, first, refined, name, err);
  };

  // First solve.
  if (f.USE48 == 0) {
    if (MA28H::RFSTRT != 1) {
      for (int32_t i = 1; i <= N; ++i) x(i) = b(i);
      solve_once(f, w, 1, x, x, err);
    }
  } else {
    for (int32_t i = 1; i <= N; ++i) w.ITRFAR(i) = b(i);
    if (!solve_once(f, w, inside ? 4 : 2, w.ITRFAR, x, err)) return;
    first = double(f.ERRS(1)) + double(f.ERRS(2));
    if (inside) return finish();
  }
  if (MA28H::RFMAXI == 0 || f.IROPT == 0) {
    // MA28 gives no backward errors: without the refinement, the first
    // solution's residual ratio tells an inaccurate decomposition (its
    // growth can reach 1e12 at the default threshold, and the results be
    // wrong in the third figure, which the equations' residual tests let
    // pass).  Good solutions' ratios stay below about 1e-3, inaccurate ones'
    // are 2e-2 to 1.  The residual needs the copy of the left-hand side,
    // which the store holds only for the refinement or the equations'
    // warnings: a run without both goes without the check.
    if (f.USE48 == 0 && (f.IROPT != 0 || f.EQWOPT != 0)) {
      for (int32_t i = 1; i <= N; ++i) w.ITREFY(i) = x(i);
      FXRSID(N, f.LHSCST, f.NZLHS, 0, name, f.EQCOEF, f.EQCOL, f.EQROWL, b, w.ITREFY, w.ITREFR,
             w.ITRFDR, w.ITRFAR, w.SIMRW, 0, f.USE48, f.IKEEP1, err);
      if (failed(err, kWho)) return;
      const double ratio = largest_residual_ratio(N, b, w.ITREFR, w.ITRFAR);
      if (ratio > kRefinedRatio) {
        say_inaccurate(false, ratio, R"(\n  (The iterative refinement, which this run goes without, may mend it.))",
                       name, err);
        if (isfatal(err)) return;
      }
    }
    return finish();
  }

  float XMAX0 = 0.0f, BMAX = 0.0f;
  for (int32_t i = 1; i <= N; ++i) {
    w.ITREFY(i) = x(i);
    XMAX0 = std::max(XMAX0, std::fabs(x(i)));
    BMAX = std::max(BMAX, std::fabs(b(i)));
  }
  double SUMRS0 = 0.0, MAXRS0 = 0.0;
  const int32_t limit = MA28H::RFMAXI;
  for (int32_t k = 1; k <= limit + 1; ++k) {
    FXRSID(N, f.LHSCST, f.NZLHS, 0, name, f.EQCOEF, f.EQCOL, f.EQROWL, b, w.ITREFY, w.ITREFR,
           w.ITRFDR, w.ITRFAR, w.SIMRW, 0, f.USE48, f.IKEEP1, err);
    if (failed(err, kWho)) return;
    // FXRSID left the residuals in ITREFR and the sums of the rows'
    // absolute terms in ITRFAR.
    double SUMRES = 0.0, MAXRES = 0.0;
    for (int32_t i = 1; i <= N; ++i) {
      const double a = std::fabs(static_cast<double>(w.ITREFR(i)));
      SUMRES += a;
      MAXRES = std::max(MAXRES, a);
    }
    const double RATIO = largest_residual_ratio(N, b, w.ITREFR, w.ITRFAR);
    if (k >= 2) {
      const bool improved =
          (SUMRES < SUMRS0 && MAXRES == MAXRS0) || (SUMRES == SUMRS0 && MAXRES < MAXRS0);
      if (!improved) {
        if (SUMRES >= SUMRS0) ++NBAD;
        if (MAXRES >= MAXRS0) ++NBAD;
      }
      if (debug(f, 10)) {
        KQTOG("t", 0, "ITERATION number %i. NBAD = %i.", "SUMRES = %r, SUMRS0 = %r.", R"(\x)", " ",
              " ", " ", k, NBAD, static_cast<float>(SUMRES), static_cast<float>(SUMRS0), err);
        if (failed(err, kWho)) return;
        KQTOG("t", 0, "MAXRES = %r, MAXRS0 = %r.", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
              static_cast<float>(MAXRES), static_cast<float>(MAXRS0), err);
        if (failed(err, kWho)) return;
      }
      if (MAXRES != 0.0 && XMAX0 != 0.0f && BMAX != 0.0f) {
        const float ratio = (MA28H::RFERR / XMAX0) / (static_cast<float>(MAXRES) / BMAX);
        if (debug(f, 7)) {
          KQTOG("t", 0, R"(("Condition" estimate = %r.))", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
                ratio, 0.0f, err);
          if (failed(err, kWho)) return;
        }
      }
      if (NBAD >= 2) return finish();
    }
    SUMRS0 = SUMRES;
    MAXRS0 = MAXRES;
    if (k == 1) refined = RATIO;  // the first solution, kept unless a correction is accepted
    if (k >= 2) {
      refined = RATIO;
      ++MA28H::RFITER;
      for (int32_t i = 1; i <= N; ++i) x(i) = w.ITREFY(i);
      if (MA28H::RFITER == limit) return finish();
    }
    if (MAXRES == 0.0) return finish();

    // The correction.
    if (f.USE48 == 0) {
      solve_once(f, w, 1, w.ITREFR, w.ITREFR, err);
    } else {
      for (int32_t i = 1; i <= N; ++i) w.ITRFAR(i) = w.ITREFR(i);
      if (!solve_once(f, w, 2, w.ITRFAR, w.ITREFR, err)) return;
    }
    if (f.EQWOPT != 0) {
      for (int32_t i = 1; i <= N; ++i) {
        const float r = w.ITREFY(i), d = w.ITREFR(i);
        if (!suspect(r, d) || !debug(f, 42)) continue;
        ++NWARN;
        if (NWARN == 1) {
          KQTO1(R"(\n %t)", name, 0, err);
          if (failed(err, kWho)) return;
        }
        if (NWARN <= 10) {
          KQTOG("t", 0, R"( \%\%WARNING. Possible ill-conditioned LHS matrix.)",
                R"(\n %s %i result is %r and correction is %r.)", R"(\x)", "Endogenous variable",
                " ", " ", i, 0, r, d, err);
          if (failed(err, kWho)) return;
        }
        KQWRN("in", 1);
        err.assign("W-Possible ill-conditioned matrix");
      }
    }
    float corr = 0.0f;
    for (int32_t i = 1; i <= N; ++i) {
      corr = std::max(corr, std::fabs(w.ITREFR(i)));
      w.ITREFY(i) += w.ITREFR(i);
    }
    MA28H::RFERR = corr;
  }
  err.assign("E-Should not reach here");
  KQPGER(0, err);
  PERETM(kWho, err);
}

}  // namespace qm
