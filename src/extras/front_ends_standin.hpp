// Stand-in for the front end of extra SUBSET statements,
// until their code stages exist: each reads its statement's
// tokens up to the ";" (or up to the first lexical error, which the
// tokeniser has reported), writes no action and leaves the have-actions
// flag alone.  A statement read without an error cannot be carried out
// yet: "E-Extra statement not carried out" ends the run (exit status 1).
//
// Replaced by ZVPESS with the tables of
// their kind.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

void ZVPESS(const StmtContext& sc, int32_t& hasxtr, Chr err);

}  // namespace qm
