#include "output/coefficient_copy_standin.hpp"

#include <algorithm>

#include "model/coefficient_memory.hpp"
#include "runctl/errors.hpp"

namespace qm {

void SSCTRI(int32_t c, Chr err) {
  using namespace coefficient_copy_standin;
  const size_t i = static_cast<size_t>(c);
  if (i < REAL.size() && !REAL[i].empty()) {
    if (static_cast<int64_t>(REAL[i].size()) > JVINC4::DRCMEM) return internal_error("E-SSCTRI room", "SSCTRI", err);
    std::copy(REAL[i].begin(), REAL[i].end(), JVINC4::RCMEM.data());
  }
  if (i < INT.size() && !INT[i].empty()) {
    if (static_cast<int64_t>(INT[i].size()) > JVINC4::DICMEM) return internal_error("E-SSCTRI room", "SSCTRI", err);
    std::copy(INT[i].begin(), INT[i].end(), JVINC4::ICMEM.data());
  }
}

}  // namespace qm
