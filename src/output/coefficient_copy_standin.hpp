// Stand-in for the model's copy of one coefficient into the front of the
// coefficient transfer areas, until the coefficient tables of the model
// land: the values come from the tables below, which tests fill.
#pragma once

#include <cstdint>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm {

namespace coefficient_copy_standin {
// Values of coefficient c in column-major order of its size upper bounds
// (index c; an empty entry holds nothing).
inline std::vector<std::vector<float>> REAL;
inline std::vector<std::vector<int32_t>> INT;
}  // namespace coefficient_copy_standin

// SSCTRI: copies coefficient c into the front of RCMEM (real values) or
// ICMEM (integer values); the areas must be large enough ("E-SSCTRI room",
// banner).
void SSCTRI(int32_t c, Chr err);

}  // namespace qm
