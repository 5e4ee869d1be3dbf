// Diagnostic listings shared by the MA50 factorisation and solve: the
// factors column by column and the full block (internal to the library).
#pragma once

#include <cstdint>
#include <string>

#include "runctl/array7.hpp"

namespace qm::ma50_print {

// (value, index) pairs, three to a line, after a heading line.
void put_pairs(int32_t unit, const std::string& heading, const float* val, const int32_t* idx,
               int64_t n);

// The factors of MA50B: " Column K of U" and " Column K of L" for every
// column, then " Full part" with the interchange record and each row of the
// full block (row index, then its values).
void put_factors(int32_t unit, int32_t N, int32_t NP, Arr<const float> FVAL,
                 Arr<const int32_t> IRNF, Arr<const int32_t> IPTRL, Arr<const int32_t> IPTRU);

}  // namespace qm::ma50_print
