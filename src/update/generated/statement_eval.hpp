// What every generated backsolve and update routine shares besides the
// arithmetic of model/formulas/evaluation.hpp (the set tables, wide
// evaluation, sums and guarded quotients): the floating-point checks
// around a statement.
#pragma once

#include <cstdint>

#include "model/formulas/evaluation.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::generated {

// A location text: a, then b up to its last non-blank, then c (cut at 96
// characters).
Text<96> joined(CChr a, CChr b, CChr c);

// The checks around one backsolve of variable `var` from equation `eqn`
// (model names): KQAPRW before the loops (false after the trace-back line
// of `routine` when it fails), and after them either the report of the
// division code through ZVIER or KQAPRW once more.
bool backsolve_begin(CChr routine, CChr var, CChr eqn, Chr err);
void backsolve_end(CChr routine, CChr var, CChr eqn, int32_t code, Chr err);

// The same for the update of coefficient `coef` (model name): KQAPRW
// before the loops.
bool update_begin(CChr routine, CChr coef, Chr err);

}  // namespace qm::generated
