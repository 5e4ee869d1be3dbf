// The subset walk over inclusion pairs and the integer search.
#include "runctl/subset_walk.hpp"

#include "runctl/errors.hpp"

namespace qm {

namespace {

// Whether set s is on the path of the first k pairs: the start set or the
// FROM set of one of them.
bool on_path(int32_t s, int32_t start, int32_t k, const int32_t* from, int32_t offset,
             const int32_t* stack) {
  if (s == start) return true;
  for (int32_t j = 1; j <= k; ++j)
    if (from[stack[offset + j - 1] - 1] == s) return true;
  return false;
}

}  // namespace

void KQNSS(int32_t start, int32_t& level, int32_t size, int32_t npairs, const int32_t* from,
           const int32_t* to, int32_t maxstack, CChr maxname, int32_t offset, int32_t* stack,
           bool& found, Chr err) {
  found = false;
  if (npairs <= 0) return;
  if (level < 0) {
    error_return("E-CURLEV must not be negative", "KQNSS", err);
    return;
  }
  // The pairs in use lie inside the arrays, and the path the caller hands
  // back lies inside the stack and names pairs in use.
  TSTLEI(npairs, size, "E 1 100", err);
  if (failed(err, "KQNSS")) return;
  TSTLEI(0, offset, "E 1 110", err);
  if (failed(err, "KQNSS")) return;
  if (static_cast<int64_t>(offset) + level > maxstack) {
    TSTLEI(level, maxstack - offset, "E 1 120", err);
    if (failed(err, "KQNSS")) return;
  }
  for (int32_t j = 1; j <= level; ++j) {
    const int32_t p = stack[offset + j - 1];
    TSTLEI(1, p, "E 1 130", err);
    if (failed(err, "KQNSS")) return;
    TSTLEI(p, npairs, "E 1 130", err);
    if (failed(err, "KQNSS")) return;
  }

  int32_t l = level;
  // Descend from the set reached.
  const int32_t current = l == 0 ? start : to[stack[offset + l - 1] - 1];
  for (int32_t i = 1; i <= npairs; ++i) {
    if (from[i - 1] != current || on_path(to[i - 1], start, l, from, offset, stack)) continue;
    const int64_t need = static_cast<int64_t>(offset) + l + 1;
    INCPAR(need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need), maxstack, maxname, err);
    if (failed(err, "KQNSS")) return;
    ++l;
    stack[offset + l - 1] = i;
    level = l;
    found = true;
    return;
  }
  // Backtrack: the next pair from the same parent, or one level lower.
  while (l > 0) {
    const int32_t p = stack[offset + l - 1];
    const int32_t parent = from[p - 1];
    for (int32_t i = p + 1; i <= npairs; ++i) {
      if (from[i - 1] != parent || on_path(to[i - 1], start, l - 1, from, offset, stack)) continue;
      stack[offset + l - 1] = i;
      level = l;
      found = true;
      return;
    }
    --l;
  }
  level = 0;
}

void KQISS(int32_t set1, int32_t set2, int32_t size, int32_t npairs, const int32_t* from,
           const int32_t* to, bool& included, int32_t& level, int32_t maxstack, CChr maxname,
           int32_t offset, int32_t* stack, Chr err) {
  included = false;
  if (set1 == set2) {
    included = true;
    level = 0;
    return;
  }
  int32_t l = 0;
  for (;;) {
    bool found = false;
    KQNSS(set1, l, size, npairs, from, to, maxstack, maxname, offset, stack, found, err);
    if (failed(err, "KQISS")) return;
    if (!found) return;
    if (to[stack[offset + l - 1] - 1] == set2) {
      included = true;
      level = l;
      return;
    }
  }
}

void IARFD(int32_t value, int32_t size, const int32_t* array, int32_t first, int32_t count,
           bool& found, int32_t& pos, Chr err) {
  found = false;
  pos = 0;
  if (static_cast<int64_t>(first) + count - 1 > size) {
    internal_error("E-END too large", "IARFD", err);
    return;
  }
  if (count <= 0) return;
  if (first < 1) {
    internal_error("E-START too small", "IARFD", err);
    return;
  }
  for (int32_t i = first; i <= first + count - 1; ++i) {
    if (array[i - 1] == value) {
      found = true;
      pos = i;
      return;
    }
  }
}

}  // namespace qm
