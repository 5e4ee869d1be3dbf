// KQEQN1: the name of the equation that owns a row of the LHS matrix, for
// the solve's reports that know only the row (the residual checks FXRSID
// and the Newton terms ZVRELE).  It names the row through KQEQN0 with the
// model's set, element and equation tables, which the main program joins
// here once the step's solve tables are built (join_step_solve).
//
// Module table (row_namer):
// | word | meaning |
// |---|---|
// | sets | the model's set tables: per set "k" when its elements have names, the set sizes SSZ, the element names (the caller's storage, for the run) |
// | eqs | the model's equations: count, names EQNM, argument counts ENIN, argument sets ESTN, status letters EQST (the caller's storage, for the run) |
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_names.hpp"

namespace qm {

namespace row_namer {
inline const SetNames* sets = nullptr;
inline const ObjectNames* eqs = nullptr;
}  // namespace row_namer

// Joins the model's tables (they must live as long as they are joined);
// leave_row_namer clears them.
void join_row_namer(const SetNames& sets, const ObjectNames& eqs);
void leave_row_namer();

// The name of the equation that owns LHS row `row` with the elements of its
// arguments (as KQEQN0 makes it), and the length of that name.  Without
// joined tables: "E-KQEQN1 tables not set" (banner).
void KQEQN1(int32_t row, Chr name, int32_t& len, Chr err);

}  // namespace qm
