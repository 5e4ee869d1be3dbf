// Stand-ins for the statement executors of the group routines, until the
// model-bound adapters of the main program replace them (and delete these
// two files):
//   SSSCRS  one READ, WRITE or DISPLAY statement: consumes the statement's
//           records (action record, statement record, and a WRITE's long-
//           name record) from the Auxiliary Statement file and carries
//           nothing out;
//   SSST    one SET statement: ZVST on the statement file with the
//           sweep's words.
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

// Set SETNO, its record next in the file; ZVST's codes.
void SSST(SweepContext& ctx, int32_t SETNO, Chr err);

}  // namespace qm
