// The checker of an extra SUBSET statement:
//   [(BY_ELEMENTS | BY_NUMBERS)] small IS SUBSET OF big
//       [READ ELEMENT NUMBERS FROM FILE f HEADER "h"] ;
// checked against the set tables and the subset declarations before it,
// and recorded in row NUMSS+1 of the subset tables, counted only when the
// statement is sound.  A relation that follows from earlier declarations
// is reported for information and counted.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// ZPSSS
//   eotf    out  1 when the statement text ended before the statement
//   numfl   in   logical files in use
//   newss   out  NUMSS after the increment; unchanged for a refused one
//   kind    out  (1) "e" BY_ELEMENTS (default), "n" BY_NUMBERS
//   elfile  out  logical file of READ ELEMENT NUMBERS, else 0
//   elhead  out  (4) its header, else blank
// Limit: a chain of more than 100 declarations, INCPAR's report for
// "MSSDEC declared locally in ZPSSS".
void ZPSSS(int32_t& eotf, int32_t numfl, int32_t& newss, Chr kind, int32_t& elfile, Chr elhead,
           const StmtContext& sc, Chr err);

}  // namespace qm
