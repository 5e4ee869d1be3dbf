// The quantifier checker: one quantifier (ALL, index, set) of an extra
// WRITE or DISPLAY statement, read from its "(" on once the quantifier
// look-ahead (ZPSIQ) has seen "(", "ALL" and ",".
#pragma once

#include <cstdint>

#include "extras/element_index_checks.hpp"
#include "extras/extra_words.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads "(" "ALL" "," index-name "," set-name ( ")" | ":" ):
//   stkind   in   statement kind "wr" or "ds" (of the group "rd" "wr" "ds",
//                 where a condition ":" is refused)
//   end      out  the statement ended inside the quantifier
//   synerr   out  a syntax error was reported: the caller abandons the
//                 statement
//   idxname  out  (80) the index name as written, idxlen its length
//   idxno    out  its index number (ZPSMIX)
//   setname  out  (80) the set name as written, setlen its length
//   setno    out  its set number, 0 when unknown (" Unknown set.", -1 as
//                 the set of the active index)
//   cond     out  ":" closed the quantifier
//   innames, ninnames  in/out  the pass's index-name table
//   act      in/out  the statement's active-index table: one entry more
//                    once the index name was read
//   mmrec    in   the token-record capacity (kMMREC)
//   nrec     in/out  records in use; "op" ALL, "in", "st" are added while
//                    ZPXCOM::PASSOK is set
//   buf      in/out  the token records
// A wrong token: " Expecting '%s' as part of a quantifier." with what was
// expected (the tokeniser's own error token is not reported again).  Set
// tables: MMNST, NUMST, STNM of JVINC5.
void ZPSGQ(CChr stkind, bool& end, bool& synerr, Chr idxname, int32_t& idxlen, int32_t& idxno,
           Chr setname, int32_t& setlen, int32_t& setno, bool& cond, CharArray& innames,
           int32_t& ninnames, ActiveIndices& act, int32_t mmrec, int32_t& nrec, CharArray& buf,
           const StmtContext& sc, Chr err);

}  // namespace qm
