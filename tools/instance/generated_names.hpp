// Helpers shared by the writers of the generated model headers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qm::instance {

// The five-digit number of a generated name: 7 gives "00007" (C00007,
// V00007); a larger number keeps all its digits.
inline std::string number5(int32_t n) {
  char b[12];
  std::snprintf(b, sizeof b, "%05d", static_cast<int>(n));
  return b;
}

}  // namespace qm::instance
