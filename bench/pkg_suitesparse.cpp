// UMFPACK and KLU, double precision.
// UMFPACK: umfpack_di_symbolic (analysis), umfpack_di_numeric (factorisation;
// the refactorisation is another numeric factorisation with the same
// symbolic analysis, which chooses its pivots again), umfpack_di_solve
// without refinement; unsymmetric strategy, no scaling, threshold 0.1.
// KLU: klu_analyze (block triangular form and AMD), klu_factor,
// klu_refactor (same pivots), klu_solve; threshold 0.1, no scaling.
#include <vector>

#include "bench.hpp"

#include <suitesparse/klu.h>
#include <suitesparse/umfpack.h>

namespace bench {

// Each stage is repeated and its best time kept, and the handles of the last repetition serve the
// next stage. The solve therefore uses the factors of d2, left by the refactorisation.
Result run_umfpack(const Csc& a, int reps) {
  Result r;
  r.package = "UMFPACK (double)";
  const int n = a.n;
  // The di routines take int indices, hence the copies, made outside the timed parts.
  std::vector<int> Ap(a.colptr.begin(), a.colptr.end()), Ai(a.rowind.begin(), a.rowind.end());
  double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
  umfpack_di_defaults(control);
  control[UMFPACK_STRATEGY] = UMFPACK_STRATEGY_UNSYMMETRIC;
  control[UMFPACK_SCALE] = UMFPACK_SCALE_NONE;
  control[UMFPACK_PIVOT_TOLERANCE] = 0.1;
  // UMFPACK refines the solution by default; zero steps leave the plain triangular solves to be
  // timed.
  control[UMFPACK_IRSTEP] = 0;
  void* symbolic = nullptr;
  void* numeric = nullptr;
  int status = 0;
  r.analyse = best_of(reps, [&]() {
    // The call below stores a new object in the handle, so the one from the previous repetition is
    // freed first or it would leak.
    if (symbolic) umfpack_di_free_symbolic(&symbolic);
    status = umfpack_di_symbolic(n, n, Ap.data(), Ai.data(), a.d1.data(), &symbolic, control, info);
  });
  if (status != UMFPACK_OK) {
    r.note = "symbolic status " + std::to_string(status);
    return r;
  }
  r.factorise = best_of(reps, [&]() {
    if (numeric) umfpack_di_free_numeric(&numeric);
    status = umfpack_di_numeric(Ap.data(), Ai.data(), a.d1.data(), symbolic, &numeric, control, info);
  });
  r.refactorise = best_of(std::max(reps, 3), [&]() {
    if (numeric) umfpack_di_free_numeric(&numeric);
    status = umfpack_di_numeric(Ap.data(), Ai.data(), a.d2.data(), symbolic, &numeric, control, info);
  });
  if (status != UMFPACK_OK) r.note = "numeric status " + std::to_string(status);
  int lnz = 0, unz = 0, nrow = 0, ncol = 0, nzud = 0;
  umfpack_di_get_lunz(&lnz, &unz, &nrow, &ncol, &nzud, numeric);
  // Widening lnz first makes the whole sum 64-bit, so that two large int counts cannot overflow.
  r.factor_entries = int64_t{lnz} + unz - n;  // L's unit diagonal not counted
  const std::vector<double> b = right_hand_side(a);
  std::vector<double> x(static_cast<size_t>(n));
  r.solve = best_of(std::max(reps, 5), [&]() {
    // The matrix passed here has to be the one that was factorised, hence d2 and not d1.
    umfpack_di_solve(UMFPACK_A, Ap.data(), Ai.data(), a.d2.data(), x.data(), b.data(), numeric, control, info);
  });
  r.backward_error = backward_error(a, x, b);
  umfpack_di_free_numeric(&numeric);
  umfpack_di_free_symbolic(&symbolic);
  return r;
}

// Follows the same stages as for UMFPACK, but refactorises within the existing numeric object,
// keeping its pivot order.
Result run_klu(const Csc& a, int reps) {
  Result r;
  r.package = "KLU (double)";
  const int n = a.n;
  std::vector<int> Ap(a.colptr.begin(), a.colptr.end()), Ai(a.rowind.begin(), a.rowind.end());
  klu_common common;
  klu_defaults(&common);
  common.tol = 0.1;
  common.scale = 0;
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;
  r.analyse = best_of(reps, [&]() {
    if (symbolic) klu_free_symbolic(&symbolic, &common);
    symbolic = klu_analyze(n, Ap.data(), Ai.data(), &common);
  });
  if (!symbolic) {
    r.note = "analysis failed";
    return r;
  }
  // KLU takes non-const value pointers, so it is given copies of the constant input.
  std::vector<double> v1 = a.d1, v2 = a.d2;
  r.factorise = best_of(reps, [&]() {
    if (numeric) klu_free_numeric(&numeric, &common);
    numeric = klu_factor(Ap.data(), Ai.data(), v1.data(), symbolic, &common);
  });
  if (!numeric) {
    r.note = "factorisation failed";
    return r;
  }
  int ok = 1;
  r.refactorise = best_of(std::max(reps, 3), [&]() {
    // The new values overwrite the factors in place, so nothing is freed between repetitions; a
    // zero return means failure.
    ok = klu_refactor(Ap.data(), Ai.data(), v2.data(), symbolic, numeric, &common);
  });
  if (!ok) r.note = "refactorisation failed";
  // Two dense 2 by 2 blocks with 3 entries between them give lnz = 6, unz = 6, n = 4 and nzoff =
  // 3, so 6 + 6 - 4 + 3 = 11.
  r.factor_entries = int64_t{numeric->lnz} + numeric->unz - n + symbolic->nzoff;
  const std::vector<double> b = right_hand_side(a);
  std::vector<double> x(static_cast<size_t>(n));
  r.solve = best_of(std::max(reps, 5), [&]() {
    // klu_solve replaces the right-hand side by the solution, so x is set back to b each time.
    x = b;
    klu_solve(symbolic, numeric, n, 1, x.data(), &common);
  });
  r.backward_error = backward_error(a, x, b);
  klu_free_numeric(&numeric, &common);
  klu_free_symbolic(&symbolic, &common);
  return r;
}

}  // namespace bench
