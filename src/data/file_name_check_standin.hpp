// Stand-in for the check that a version of a logical file has a name,
// until the routines of flat positions and file-name entries land.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// 1 <= row <= MMNFL ("E-ARG1 problem"), 1 <= version <= 9 ("E-ARG2
// problem") and AFN(row, version) not blank ("E-AFN problem"); all three
// internal errors.
void ZVCFN(int32_t MMNFL, const CharArray& AFN, int32_t row, int32_t version, Chr err);

}  // namespace qm
