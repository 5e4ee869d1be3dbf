// Stand-in for KQEQN1, the namer of the equation that owns a row of the
// LHS matrix, until the main program provides it with the model's tables.
// It names the row through KQEQN0 with the tables registered here.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_names.hpp"

namespace qm {

namespace kqeqn1_standin {
// The set and equation tables KQEQN1 names rows with (the caller's
// storage; both must be set before the first call).
inline const SetNames* sets = nullptr;
inline const ObjectNames* eqs = nullptr;
}  // namespace kqeqn1_standin

// The name of the equation that owns LHS row `row` with the elements of its
// arguments, and the length of that name.  No tables registered: "E-KQEQN1
// tables not set" (banner).
void KQEQN1(int32_t row, Chr name, int32_t& len, Chr err);

}  // namespace qm
