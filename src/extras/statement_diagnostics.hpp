// The diagnostics of extra statements: every error that the tokeniser and
// the statement checkers find is reported the same way, as a location
// report against the Command-file statement (CMSEP, always with the word
// "Semantic") followed by the caller's explanation on the terminal and in
// the INF file.  A report clears ZPXCOM::STMTOK and ZPXCOM::PASSOK and
// leaves the error string blank: the checking goes on, and the pass stops
// the run only once every extra statement has been checked (ZVPEND).
//
// Calling order in a checker: ZPSSE2 or ZPSME2, then the explanation
// (extra_message); ZPSXW and ZPSMST do both.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A syntax error at position pos of CMCH in the statement of sc.
void ZPSSE2(int32_t pos, const StmtContext& sc, Chr err);
// A semantic error: the same report.  With ZPXCOM::SEMCHK clear it is the
// internal error "E-Cannot be semantic error if SEMCHK is FALSE".
void ZPSME2(int32_t pos, const StmtContext& sc, Chr err);

// Expects the word `expected` (without regard to case, same length):
//   text      in   the token's characters (exactly its length)
//   kind      in   the token kind; only "n" can match
//   pos       in   the position to report
//   expected  in   the word as it is printed (OF, IS, TO, FROM, ...)
//   unit      in   unit of the explanation's second copy (the INF unit)
//   bad       out  false when the word was found; otherwise the report and
//                  " Expecting '%s'." were made
void ZPSXW(CChr text, CChr kind, int32_t pos, CChr expected, int32_t unit, bool& bad,
           const StmtContext& sc, Chr err);

// Looks a set name up:
//   name      in   the token's characters (exactly its length)
//   pos       in   the position to report
//   cap       in   entries of list (MMNST for the set table)
//   nused     in   entries in use (NUMST)
//   list      in   the names (STNM)
//   store     in   record the result in storelist(storeidx)
//   storecap  in   length of storelist
//   storeidx  in   place in storelist (1..storecap when store is set)
//   storelist out  the set number, or -1 when the name is unknown
//   unit      in   unit of the explanation's second copy (the INF unit)
//   setnum    out  the set's number; 0 after " Unknown set."
void ZPSMST(CChr name, int32_t pos, int32_t cap, int32_t nused, const CharArray& list, bool store,
            int32_t storecap, int32_t storeidx, Arr<int32_t> storelist, int32_t unit,
            int32_t& setnum, const StmtContext& sc, Chr err);

// An explanation of a checker: KQTOG with destination "b" and the INF unit,
// one text with up to one string and one integer.
void extra_message(CChr text, CChr string, int32_t integer, Chr err);
// An internal fault of the extra-statement code: the code into the error
// string, the internal-error banner on the terminal and in the INF file
// (when it is open), then the origin lines of routine.
void extra_internal_error(CChr code, CChr routine, Chr err);

}  // namespace qm
