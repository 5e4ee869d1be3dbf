// Stand-in for the model's variable, coefficient and update arrays, until
// the model tables (modules QM4471_V1, QM4471_C1, QM4471_U1) are built.
//
// Only the arrays that the generated backsolve and update routines of
// update/generated/ read or write are here.  Each is a 4-byte real array,
// first argument fastest, with the current sizes SSZ of its argument sets
// as extents (allocated by the caller; the tests allocate them from the
// instance's catalogue); the two variables without arguments, V00065 and
// V00070, are single reals.  Nothing here allocates, resets or reads a file.
//
// The generated code reaches the arrays only through the three aliases at
// the end of this file (`V1`, `C1`, `U1`): the owner of the model tables
// replaces the aliases by its own modules and deletes the stand-in.
#pragma once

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

namespace QM4471_C1 {
// Updated coefficients (read by the updates).
inline Array<float> C00001, C00002, C00003, C00004, C00005, C00006, C00007, C00008, C00009,
    C00010, C00011, C00012, C00013, C00014, C00015, C00016, C00017, C00018, C00019, C00020,
    C00021, C00022, C00023, C00025, C00026;
// Coefficients read by the backsolves.
inline Array<float> C00029, C00031, C00042, C00043, C00046, C00047, C00069, C00071, C00072,
    C00082, C00083, C00084, C00085;
}  // namespace QM4471_C1

namespace QM4471_U1 {
// The update arrays, one per updated coefficient, of its shape (24 unused).
inline Array<float> U00001, U00002, U00003, U00004, U00005, U00006, U00007, U00008, U00009,
    U00010, U00011, U00012, U00013, U00014, U00015, U00016, U00017, U00018, U00019, U00020,
    U00021, U00022, U00023, U00025, U00026;
}  // namespace QM4471_U1

}  // namespace qm::update_standin

namespace qm::generated {
namespace V1 = qm::update_standin::QM4471_V1;
namespace C1 = qm::update_standin::QM4471_C1;
namespace U1 = qm::update_standin::QM4471_U1;
}  // namespace qm::generated
