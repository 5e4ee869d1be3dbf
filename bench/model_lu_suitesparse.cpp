// UMFPACK and KLU on a model's left-hand side, double precision, 64-bit
// indices: umfpack_dl_symbolic + umfpack_dl_numeric (default strategy and
// scaling, pivot tolerance 0.1; its threads are those of the BLAS it
// loads), klu_l_analyze (COLAMD order) + klu_l_factor (tolerance 0.1).
#include <chrono>
#include <cstdlib>
#include <string>

#include "model_lu.hpp"

#include <suitesparse/klu.h>
#include <suitesparse/umfpack.h>

namespace modellu {
namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Times one symbolic and one numeric factorisation, without repetition. On a failure the status
// goes into the note, and the fields not yet reached keep the -1 that Run starts with.
Run run_umfpack(const Matrix& a) {
  Run r;
  const int64_t n = a.n;
  double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
  umfpack_dl_defaults(control);
  control[UMFPACK_PIVOT_TOLERANCE] = 0.1;
  void* symbolic = nullptr;
  void* numeric = nullptr;
  const int64_t* Ap = reinterpret_cast<const int64_t*>(a.colptr.data());
  const int64_t* Ai = reinterpret_cast<const int64_t*>(a.rowind.data());
  double t0 = now();
  int64_t status = umfpack_dl_symbolic(n, n, Ap, Ai, a.dval.data(), &symbolic, control, info);
  double t1 = now();
  r.analyse = t1 - t0;
  if (status != UMFPACK_OK) {
    r.note = "symbolic status " + std::to_string(status);
    return r;
  }
  status = umfpack_dl_numeric(Ap, Ai, a.dval.data(), symbolic, &numeric, control, info);
  r.factorise = now() - t1;
  // A singular matrix is only a warning to UMFPACK: a numeric object still exists, so its counts
  // can be read below and the note says "singular".
  if (status != UMFPACK_OK && status != UMFPACK_WARNING_singular_matrix) {
    r.note = "numeric status " + std::to_string(status);
  } else {
    int64_t lnz = 0, unz = 0, nrow = 0, ncol = 0, nzud = 0;
    umfpack_dl_get_lunz(&lnz, &unz, &nrow, &ncol, &nzud, numeric);
    // Both counts include the diagonal. For a dense matrix with n = 3, lnz = 6 and unz = 6 give 6
    // + 6 - 3 = 9 entries.
    r.factor_entries = lnz + unz - n;  // the unit diagonal of L not counted
    r.flops = info[UMFPACK_FLOPS];
    if (status == UMFPACK_WARNING_singular_matrix) r.note = "singular";
  }
  // After a failed numeric step the handle is null, and the free routine then does nothing.
  umfpack_dl_free_numeric(&numeric);
  umfpack_dl_free_symbolic(&symbolic);
  return r;
}

// The same two timed steps with KLU. No operation count is filled in, so flops stays at -1.
Run run_klu(const Matrix& a) {
  Run r;
  const int64_t n = a.n;
  klu_l_common common;
  klu_l_defaults(&common);
  common.tol = 0.1;
  // Text that is not a number becomes 0 through atoi, the same as leaving the variable unset.
  common.ordering = std::getenv("KLU_ORDERING") ? std::atoi(std::getenv("KLU_ORDERING")) : 0;  // 0 AMD, 1 COLAMD
  // KLU's interface takes non-const pointers but only reads the pattern, so the caller's matrix
  // stays as it was.
  int64_t* Ap = const_cast<int64_t*>(reinterpret_cast<const int64_t*>(a.colptr.data()));
  int64_t* Ai = const_cast<int64_t*>(reinterpret_cast<const int64_t*>(a.rowind.data()));
  double t0 = now();
  klu_l_symbolic* symbolic = klu_l_analyze(n, Ap, Ai, &common);
  double t1 = now();
  r.analyse = t1 - t0;
  if (symbolic == nullptr) {
    r.note = "analysis failed, status " + std::to_string(common.status);
    return r;
  }
  klu_l_numeric* numeric = klu_l_factor(Ap, Ai, const_cast<double*>(a.dval.data()), symbolic, &common);
  r.factorise = now() - t1;
  if (numeric == nullptr) {
    r.note = "factorisation failed, status " + std::to_string(common.status);
  } else {
    // KLU factorises only the diagonal blocks; the entries outside them are stored unfactorised
    // and counted by nzoff.
    r.factor_entries = numeric->lnz + numeric->unz - n + symbolic->nzoff;
    klu_l_free_numeric(&numeric, &common);
  }
  klu_l_free_symbolic(&symbolic, &common);
  return r;
}

}  // namespace modellu
