// Stand-in for the complementarity tables (module JVCOMP) and their
// allocator ZVALCP, until the simulation bookkeeping tables are built.  It
// holds what the Auxiliary files' readers fill: NUMCP (ZVRAXS) and CPINT,
// CPCHAR (ZVRXT2); the full module replaces this file.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace JVCOMP {
inline Array<int32_t> CPINT;  // (11, MMNCP) eleven integers per complementarity ["CPIN"]
inline Array<float> CPREAL;   // (2, MMNCP) two reals per complementarity
inline CharArray CPCHAR;      // *63 (MMNCP) a text per complementarity ["CPCH"]
inline int32_t NUMCP = 0;     // complementarities of the model (ZVRAXS)
inline int32_t MMNCP = 0;     // allocated complementarities
}  // namespace JVCOMP

// action "p" or "d" (the allocation protocol, model/shared_tables.hpp);
// MMNCP := n (no entries for n below 0).
void ZVALCP(CChr action, int32_t n, Chr err);

// Frees the tables and clears the sizes and NUMCP (for tests).
void reset_complementarity_tables();

}  // namespace qm
