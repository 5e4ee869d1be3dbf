// The sparse library's link to the system BLAS (see blas.hpp).
#include "sparse/blas.hpp"

namespace qm::blas {
// Index of the largest magnitude among n values (1-based, 0 for n < 1): a
// use of the library that keeps the BLAS on the link line of every user.
int32_t blas_linked_check(int32_t n, const float* x) { return n < 1 ? 0 : ISAMAX(n, x, 1); }
}  // namespace qm::blas
