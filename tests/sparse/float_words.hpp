// The words of a vector of floats for comparing results bit for bit, every
// NaN as one word: which of two NaN operands an addition passes on is the
// compiler's choice of operand order, so only NaN-ness is compared.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testwords {

inline std::vector<uint32_t> bits(const std::vector<float>& v) {
  std::vector<uint32_t> b(v.size());
  if (!v.empty()) std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
  for (size_t k = 0; k < v.size(); ++k)
    if (std::isnan(v[k])) b[k] = 0x7fc00000u;
  return b;
}

}  // namespace testwords
