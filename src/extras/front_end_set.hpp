// The front end of an extra SET statement: runs the checker ZPSST; for a
// sound statement it makes the values-assigned checks of the coefficients
// the set depends on, completes the new set's row (intertemporal start and
// end, stem, element file and header), gives the statement's group its
// records in CSRIG, writes the set's "st" action and the "ss" actions of
// the subsets the statement implies (moving the subset map starts so that
// SSMPST(NUMSS+1) is again the first free map place) and sets the
// have-actions flag.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// ZVPEST
//   exsun   in      the EXS unit
//   numfl   in      logical files in use
//   nelnm   in/out  element names on the scratch file (raised by the set)
//   mt      in      coefficient (CSNM, CSAS, ...) and variable tables
//   ncsrus  in/out  used length of JVINC5::CSRIG
//   sc      in      the statement
//   hasxtr  out     1 once an action is written
//   err     in/out  "W-Only some values assigned to coefficient in "extra"
//                   set statement" stays in it for an accepted statement
// Internal errors: "E-EOF error", "E-Unexpected CSAS", "E-Unexpected
// STTP"; INCPAR for "DCSRIG".
void ZVPEST(int32_t exsun, int32_t numfl, int32_t& nelnm, const ModelTables& mt,
            int32_t& ncsrus, const StmtContext& sc, int32_t& hasxtr, Chr err);

}  // namespace qm
