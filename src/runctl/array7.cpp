/*
 * Prints a bad array rank or index to standard error and aborts, so the caller never goes on with
 * it.
 */
#include "runctl/array7.hpp"

namespace qm {

void array_index_fault(int dim, int64_t index, int64_t lo, int64_t hi) {
  // Dimension 0 marks a rank fault, since real dimensions count from 1.
  if (dim == 0)
    std::fprintf(stderr, "qm4471: internal fault: array rank %lld outside 0 to 7\n",
                 static_cast<long long>(index));
  else
    std::fprintf(stderr, "qm4471: internal fault: index %lld of dimension %d outside %lld to %lld\n",
                 static_cast<long long>(index), dim, static_cast<long long>(lo),
                 static_cast<long long>(hi));
  std::abort();
}

}  // namespace qm
