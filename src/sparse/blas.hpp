// The single-precision BLAS routines the sparse factorisation uses, from the
// system's reference BLAS.  The wrappers take every argument by reference or
// value as C++ does and pass the hidden lengths of character arguments.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Gives C++ callers single-precision BLAS through thin inline wrappers over the Fortran symbols.
// Fortran takes arguments by address, so each wrapper passes the addresses of its own by-value
// copies, while arrays go through as the caller's pointers. No wrapper checks sizes or allocates.
int isamax_(const int* n, const float* x, const int* incx);
void saxpy_(const int* n, const float* a, const float* x, const int* incx, float* y, const int* incy);
float sdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy);
void sscal_(const int* n, const float* a, float* x, const int* incx);
void sswap_(const int* n, float* x, const int* incx, float* y, const int* incy);
void sgemv_(const char* trans, const int* m, const int* n, const float* alpha, const float* a,
            const int* lda, const float* x, const int* incx, const float* beta, float* y,
            const int* incy, size_t trans_len);
// The unnamed trailing arguments are the hidden lengths, one for each character argument and in
// the same order.
void strsv_(const char* uplo, const char* trans, const char* diag, const int* n, const float* a,
            const int* lda, float* x, const int* incx, size_t, size_t, size_t);
void strsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m,
            const int* n, const float* alpha, const float* a, const int* lda, float* b,
            const int* ldb, size_t, size_t, size_t, size_t);
void sgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const float* alpha, const float* a, const int* lda, const float* b, const int* ldb,
            const float* beta, float* c, const int* ldc, size_t, size_t);
}

namespace qm::blas {

// The result is a 1-based position: for 1, -5, 3 it is 2, which is x[1] in C++.
inline int32_t ISAMAX(int32_t n, const float* x, int32_t incx) { return isamax_(&n, x, &incx); }
// Adds a times x to y in place. With a negative increment BLAS starts from the far end of that
// vector.
inline void SAXPY(int32_t n, float a, const float* x, int32_t incx, float* y, int32_t incy) {
  saxpy_(&n, &a, x, &incx, y, &incy);
}
inline float SDOT(int32_t n, const float* x, int32_t incx, const float* y, int32_t incy) {
  return sdot_(&n, x, &incx, y, &incy);
}
inline void SSCAL(int32_t n, float a, float* x, int32_t incx) { sscal_(&n, &a, x, &incx); }
inline void SSWAP(int32_t n, float* x, int32_t incx, float* y, int32_t incy) {
  sswap_(&n, x, &incx, y, &incy);
}
// Matrices are stored by columns, so 0-based element (i, j) is a[i + j * lda] and lda must be at
// least m. With trans 'T', x has m elements and y has n.
inline void SGEMV(char trans, int32_t m, int32_t n, float alpha, const float* a, int32_t lda,
                  const float* x, int32_t incx, float beta, float* y, int32_t incy) {
  sgemv_(&trans, &m, &n, &alpha, a, &lda, x, &incx, &beta, y, &incy, 1);
}
// The solution overwrites the right-hand side in x. BLAS makes no test for a zero diagonal, so the
// caller must rule it out.
inline void STRSV(char uplo, char trans, char diag, int32_t n, const float* a, int32_t lda, float* x,
                  int32_t incx) {
  strsv_(&uplo, &trans, &diag, &n, a, &lda, x, &incx, 1, 1, 1);
}
// The triangle is m by m for side 'L' and n by n for 'R'; b is m by n and is overwritten.
inline void STRSM(char side, char uplo, char transa, char diag, int32_t m, int32_t n, float alpha,
                  const float* a, int32_t lda, float* b, int32_t ldb) {
  strsm_(&side, &uplo, &transa, &diag, &m, &n, &alpha, a, &lda, b, &ldb, 1, 1, 1, 1);
}
// Here k is the inner dimension, and c must not overlap a or b. With beta zero, c need not be set
// beforehand.
inline void SGEMM(char transa, char transb, int32_t m, int32_t n, int32_t k, float alpha,
                  const float* a, int32_t lda, const float* b, int32_t ldb, float beta, float* c,
                  int32_t ldc) {
  sgemm_(&transa, &transb, &m, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &ldc, 1, 1);
}

}  // namespace qm::blas
