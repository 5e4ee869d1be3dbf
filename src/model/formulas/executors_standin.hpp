// Stand-in for the statement executor of the group routines, until the
// model-bound adapter of the main program (includes/statement_adapter.hpp)
// replaces it and deletes these two files:
//   SSSCRS  one READ, WRITE or DISPLAY statement: consumes the statement's
//           records (action record, statement record, and a WRITE's long-
//           name record) from the Auxiliary Statement file and carries
//           nothing out.
// SSST, one SET statement, is the real adapter (includes/set_adapter.hpp).
// A test may put its own action in `executors_standin::statement_hook`:
// SSSCRS then calls it in place of reading records.
#pragma once

#include <cstdint>

#include "model/formulas/sweep.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace executors_standin {
inline void (*statement_hook)(SweepContext& ctx, Chr err) = nullptr;
}  // namespace executors_standin

// Codes: "E-Expected RD, WR, DS or WM" (internal error) for another
// action; the read failures of the statement readers.  Origin "SSSCRS".
void SSSCRS(SweepContext& ctx, Chr err);

}  // namespace qm
