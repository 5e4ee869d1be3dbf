// Stand-in for the model's variable arrays, until the variable tables
// (module QM4471_V1) are built; the coefficient and update arrays are the
// model's own (modules QM4471_C1, QM4471_U1).
//
// Only the variables that the generated backsolve and update routines of
// update/generated/ read or write are here.  Each is a 4-byte real array,
// first argument fastest, with the current sizes SSZ of its argument sets
// as extents (allocated by the caller; the tests allocate them from the
// instance's catalogue); the two variables without arguments, V00065 and
// V00070, are single reals.  Nothing here allocates, resets or reads a file.
//
// The generated code reaches the arrays only through the three aliases at
// the end of this file (`V1`, `C1`, `U1`): the owner of the variable
// tables replaces `V1` by its own module and deletes the stand-in.
#pragma once

#include "model/generated/model_arrays.hpp"
#include "runctl/array7.hpp"

namespace qm::update_standin {

namespace QM4471_V1 {
// Condensed variables read by the backsolves and the updates.
inline Array<float> V00001, V00003, V00004, V00019, V00029, V00033, V00037, V00039, V00043, V00051,
    V00052, V00061, V00071, V00077, V00078, V00079, V00080, V00081, V00090, V00091, V00092, V00093,
    V00104, V00106, V00107;
inline float V00065 = 0.0f;
inline float V00070 = 0.0f;
// The 24 backsolved variables (written by S00427 .. S00450).
inline Array<float> V00006, V00007, V00008, V00009, V00010, V00011, V00012, V00013, V00014,
    V00015, V00016, V00038, V00040, V00041, V00042, V00044, V00045, V00046, V00048, V00049,
    V00050, V00062, V00063, V00064;
}  // namespace QM4471_V1

// The coefficient and update arrays are the model's own modules
// (model/generated/model_arrays.hpp); the two names stay for the tests that
// fill them.
namespace QM4471_C1 = ::qm::QM4471_C1;
namespace QM4471_U1 = ::qm::QM4471_U1;

}  // namespace qm::update_standin

namespace qm::generated {
namespace V1 = qm::update_standin::QM4471_V1;
namespace C1 = qm::QM4471_C1;
namespace U1 = qm::QM4471_U1;
}  // namespace qm::generated
