// ZVS3C, ZVS1C: the right-hand sides of a step.
#include "solve/rhs_solve.hpp"

#include "runctl/clock.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "solve/failure_flags.hpp"
#include "solve/residual_checks.hpp"

namespace qm {
namespace {

// The factors belong to the scaled LHS, so each right-hand side must carry the same row factors
// before ZVS1C sees it. Only the first N rows of columns 0 to NSUBTO are touched.
void scale_rows(const RhsSolveArgs& a, Arr<float> cols) {
  if (a.SCALEQ == 0) return;
  for (int32_t k = 0; k <= a.NSUBTO; ++k)
    for (int32_t i = 1; i <= a.f.N; ++i) cols(i, k) *= a.RSCAL(i);
}

// Slice s of MSTSOL as a (MBNCOL, 0:MMSBT) array.
Arr<float> slice(Arr<float> MSTSOL, int32_t s) {
  // Built on the address of element (1, 0, s), so that solving in place writes the results into
  // MSTSOL.
  return Arr<float>(MSTSOL.at(1, 0, s), Shape{{1, MSTSOL.extent(1)}, {0, MSTSOL.extent(2) - 1}});
}

bool debug(const RhsSolveArgs& a, int32_t k) { return a.f.DEBG.size() >= k && a.f.DEBG(k) == 1; }

}  // namespace

void ZVS3C(const RhsSolveArgs& a, Arr<float> CUMCOL, Arr<float> MSTSOL, Chr err) {
  scale_rows(a, CUMCOL);
  ZVS1C(a, CUMCOL, err);
  if (failed(err, "ZVS3C")) return;
  KQTO(" (Cumulative solution obtained.)", err);
  if (failed(err, "ZVS3C")) return;
  if (a.ISTEP != 1 || a.IPASS != 1) return;
  static constexpr const char* kDone[2] = {" (Second cumulative solution obtained.)",
                                           " (Third cumulative solution obtained.)"};
  // NPASS = 1 solves nothing more, 2 adds slice 2, and 3 adds slices 2 and 3.
  for (int32_t s = 2; s <= 3 && a.NPASS >= s; ++s) {
    Arr<float> cols = slice(MSTSOL, s);
    scale_rows(a, cols);
    ZVS1C(a, cols, err);
    if (failed(err, "ZVS3C")) return;
    KQTO(kDone[s - 2], err);
    if (failed(err, "ZVS3C")) return;
  }
}

void ZVS1C(const RhsSolveArgs& a, Arr<float> cols, Chr err) {
  const int32_t N = a.f.N;
  const SolveFactors& f = a.f;
  const SolveWork& w = a.w;
  float t0 = 0.0f, t1 = 0.0f;
  KQCPU(t0, err);
  if (failed(err, "ZVS1C")) return;
  for (int32_t k = 0; k <= a.NSUBTO; ++k) {
    Text<64> name;
    if (k == 0) {
      name = "Cumulative solution";
    } else {
      Text<12> digits;
      int32_t len = 0;
      KQPITC(k, digits, len, err);
      if (failed(err, "ZVS1C")) return;
      name = "Subtotal number ";
      // The prefix fills 16 of the 64 characters and the digits start right after it, giving
      // "Subtotal number 7" for k = 7.
      Chr(name.data() + 16, 48).assign(CChr(digits.data(), len));
    }
    Arr<float> x(cols.at(1, k), N);
    // M4828I reads the right-hand side from RHS while it writes the solution over x, so the
    // negated column is kept in both.
    for (int32_t i = 1; i <= N; ++i) {
      x(i) = -x(i);
      a.RHS(i) = x(i);
    }
    M4828I(f, w, a.RHS, x, name, err);
    if (failed(err, "ZVS1C")) return;
    if (f.USE48 != 0 && f.INFO(1) != 0) {
      FXIFLG(" ", "ma48c", 0, f.INFO, " ", 0, " ", 0, " ", 0, 0, err);
      if (failed(err, "ZVS1C")) return;
    }
    KQCPU(t1, err);
    if (failed(err, "ZVS1C")) return;
    if (a.NSUBTO == 0 && a.CPUOPT != 0) {
      KQTOG("t", 0, " [CPU time for MA48C/MA28I is %r seconds.]", R"(\x)", R"(\x)", " ", " ", " ",
            0, 0, t1 - t0, 0.0f, err);
      if (failed(err, "ZVS1C")) return;
    }
    const int32_t stats = debug(a, 10) ? 1 : 0;
    if (f.EQWOPT != 0) {
      if (a.NSUBTO == 0) {
        // The clock restarts only for a lone right-hand side. With subtotals t0 keeps its value
        // from before the loop, which the closing report of the total time relies on.
        KQCPU(t0, err);
        if (failed(err, "ZVS1C")) return;
      }
      // This has to precede the unscaling below: the kept entries and RHS are still scaled, so x
      // must be too.
      FXRSID(N, f.LHSCST, f.NZLHS, 1, name, f.EQCOEF, f.EQCOL, f.EQROWL, a.RHS, x, w.ITREFR,
             w.ITRFDR, w.ITRFAR, w.SIMRW, stats, f.USE48, f.IKEEP1, err);
      if (failed(err, "ZVS1C")) return;
      KQCPU(t1, err);
      if (failed(err, "ZVS1C")) return;
      if (a.NSUBTO == 0 && a.CPUOPT != 0) {
        KQTOG("t", 0, " [CPU time for solution accuracy check is %r seconds.]", R"(\x)", R"(\x)",
              " ", " ", " ", 0, 0, t1 - t0, 0.0f, err);
        if (failed(err, "ZVS1C")) return;
      }
    }
    // Undoes the column scaling. With coefficient 100, RSCAL 0.1 and CSCAL 0.5 the store holds 5;
    // a right-hand side of 200 becomes 20, the solve gives 4, and 4 x 0.5 = 2 satisfies 100 x 2 =
    // 200.
    if (a.SCALEQ != 0)
      for (int32_t i = 1; i <= N; ++i) x(i) *= a.CSCAL(i);
    // Needs x unscaled, hence its place after the loop above. It leaves RHS divided by RSCAL,
    // which does not matter here because the next column refills RHS.
    if (a.SCALEQ != 0 && f.EQWOPT != 0 && stats != 0) {
      FXRSOS(N, f.LHSCST, f.NZLHS, 1, name, f.EQCOEF, f.EQCOL, f.EQROWL, a.RHS, x, w.ITREFR,
             w.ITRFDR, w.ITRFAR, w.SIMRW, stats, f.USE48, f.IKEEP1, a.RSCAL, a.CSCAL, err);
      if (failed(err, "ZVS1C")) return;
    }
  }
  KQCPU(t1, err);
  if (failed(err, "ZVS1C")) return;
  if (a.NSUBTO >= 1 && a.CPUOPT != 0) {
    KQTOG("t", 0, " [CPU time for solving all RH sides is %r seconds.]", R"(\x)", R"(\x)", " ", " ",
          " ", 0, 0, t1 - t0, 0.0f, err);
    if (failed(err, "ZVS1C")) return;
  }
}

}  // namespace qm
