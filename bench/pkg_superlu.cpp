// SuperLU in single precision: COLAMD column order (the analysis), sgssvx
// with DOFACT and no right-hand side (the factorisation), sgssvx with
// SamePattern_SameRowPerm (the refactorisation: same column order and row
// pivots), sgstrs (one solve).  Threshold 0.1, no equilibration, no
// refinement.
#include <vector>

#include "bench.hpp"

extern "C" {
#include <superlu/slu_sdefs.h>
}

namespace bench {

// Times the four stages on one matrix and returns the times, the size of the factors and the
// backward error. The stages share one SuperMatrix that points into local vectors, so new values
// reach SuperLU by overwriting val. Order matters: the column order feeds the factorisation, whose
// row pivots, L, U and Glu the refactorisation takes over, and the solve uses the refactorised L
// and U. A nonzero info goes into the note; after the factorisation it also ends the run.
Result run_superlu(const Csc& a, int reps) {
  Result r;
  r.package = "SuperLU (single)";
  const int n = a.n, nz = a.nnz();
  std::vector<float> val = a.v1;
  std::vector<int> rowind(a.rowind.begin(), a.rowind.end()), colptr(a.colptr.begin(), a.colptr.end());
  SuperMatrix A, L, U, B, X;
  sCreate_CompCol_Matrix(&A, n, n, nz, val.data(), rowind.data(), colptr.data(), SLU_NC, SLU_S, SLU_GE);
  std::vector<int> perm_c(static_cast<size_t>(n)), perm_r(static_cast<size_t>(n)), etree(static_cast<size_t>(n));
  std::vector<float> R(static_cast<size_t>(n)), C(static_cast<size_t>(n));
  std::vector<float> rhs(static_cast<size_t>(n)), xs(static_cast<size_t>(n));
  superlu_options_t options;
  set_default_options(&options);
  // MY_PERMC makes sgssvx take perm_c as given; with another setting DOFACT would order the
  // columns again inside the factorisation time.
  options.ColPerm = MY_PERMC;
  options.DiagPivotThresh = 0.1;
  options.Equil = NO;
  options.IterRefine = NOREFINE;
  options.PrintStat = NO;
  options.ConditionNumber = NO;
  options.PivotGrowth = NO;
  SuperLUStat_t stat;
  StatInit(&stat);
  GlobalLU_t Glu;
  mem_usage_t mem;
  char equed[1] = {'N'};
  float rpg = 0, rcond = 0, ferr = 0, berr = 0;
  int info = 0;
  r.analyse = best_of(reps, [&]() { get_perm_c(3, &A, perm_c.data()); });  // 3: COLAMD
  // Zero columns tell sgssvx to factorise only, so it does not solve.
  sCreate_Dense_Matrix(&B, n, 0, rhs.data(), n, SLU_DN, SLU_S, SLU_GE);
  sCreate_Dense_Matrix(&X, n, 0, xs.data(), n, SLU_DN, SLU_S, SLU_GE);
  bool have = false;
  r.factorise = best_of(reps, [&]() {
    // DOFACT allocates new L and U on each call, so those of the previous repetition are freed
    // first; on the first there are none.
    if (have) {
      Destroy_SuperNode_Matrix(&L);
      Destroy_CompCol_Matrix(&U);
    }
    options.Fact = DOFACT;
    sgssvx(&options, &A, perm_c.data(), perm_r.data(), etree.data(), equed, R.data(), C.data(), &L, &U,
           nullptr, 0, &B, &X, &rpg, &rcond, &ferr, &berr, &Glu, &mem, &stat, &info);
    have = true;
  });
  if (info != 0) {
    r.note = "factorisation info " + std::to_string(info);
    return r;
  }
  // A points at val, so this copy alone gives it the second set of values; the pattern stays.
  std::copy(a.v2.begin(), a.v2.end(), val.begin());
  r.refactorise = best_of(std::max(reps, 3), [&]() {
    options.Fact = SamePattern_SameRowPerm;
    sgssvx(&options, &A, perm_c.data(), perm_r.data(), etree.data(), equed, R.data(), C.data(), &L, &U,
           nullptr, 0, &B, &X, &rpg, &rcond, &ferr, &berr, &Glu, &mem, &stat, &info);
  });
  if (info != 0) r.note = "refactorisation info " + std::to_string(info);
  r.factor_entries = static_cast<int64_t>(static_cast<SCformat*>(L.Store)->nnz) +
                     static_cast<NCformat*>(U.Store)->nnz;
  const std::vector<double> b = right_hand_side(a);
  SuperMatrix B1;
  sCreate_Dense_Matrix(&B1, n, 1, rhs.data(), n, SLU_DN, SLU_S, SLU_GE);
  r.solve = best_of(std::max(reps, 5), [&]() {
    // sgstrs overwrites rhs with the solution, so each repetition needs the right-hand side
    // afresh.
    for (int i = 0; i < n; ++i) rhs[static_cast<size_t>(i)] = static_cast<float>(b[static_cast<size_t>(i)]);
    sgstrs(NOTRANS, &L, &U, perm_c.data(), perm_r.data(), &B1, &stat, &info);
  });
  r.backward_error = backward_error(a, std::vector<double>(rhs.begin(), rhs.end()), b);
  Destroy_SuperNode_Matrix(&L);
  Destroy_CompCol_Matrix(&U);
  // These free only the descriptors; the arrays belong to the vectors.
  Destroy_SuperMatrix_Store(&A);
  Destroy_SuperMatrix_Store(&B);
  Destroy_SuperMatrix_Store(&X);
  Destroy_SuperMatrix_Store(&B1);
  StatFree(&stat);
  return r;
}

}  // namespace bench
