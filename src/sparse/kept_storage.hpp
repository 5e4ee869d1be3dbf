// Scratch arrays that a routine keeps from call to call, so that the
// factorisation of each step allocates nothing once the first has run: they
// only grow, when a larger matrix comes.
#pragma once

#include <cstddef>
#include <vector>

namespace qm::kept {

// Grows v to n elements when it has fewer (new elements value-initialised).
template <class T, class A>
void at_least(std::vector<T, A>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// Empties each vector and gives its memory back.
template <class... V>
void release(V&... v) {
  (V().swap(v), ...);
}

}  // namespace qm::kept
