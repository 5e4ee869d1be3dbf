// The checker of an extra FILE statement: reads the statement after its
// keyword and enters the file it declares into row NUMFL+1 of the file
// tables of JVINC5; the row is counted only when the whole statement is
// sound.  No token records and no action: the row is the statement's
// whole effect.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// ZPSFL
//   eotf    out     1 when the statement text ended before the statement
//   numfl   in/out  logical files in use; grows by one for a sound statement
//   newfl   out     the new file's number (numfl after the increment), else
//                   unchanged
//   info    out     the statement's #information# (80 characters, blank if
//                   none)
//   sc      in      the statement in the Command-file store
//   err     in/out  error string (user errors never set it)
void ZPSFL(int32_t& eotf, int32_t& numfl, int32_t& newfl, Chr info, const StmtContext& sc,
           Chr err);

}  // namespace qm
