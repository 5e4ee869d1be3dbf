// The argument checker: the argument list after the coefficient's name in
// an extra WRITE or DISPLAY statement, C(c, r) or C(c, "usa"), or no list
// for the whole coefficient.  Each argument is an active quantifier index
// or a quoted element; index offsets, repeated or inactive indices, an
// index whose set does not fit, a wrong count and a quantifier index that
// no argument uses are all reported (semantic errors, reading goes on);
// a malformed list is a syntax error that ends the check.
#pragma once

#include <cstdint>

#include "extras/element_index_checks.hpp"
#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The argument tables of the caller.  Only the first kCap arguments are
// recorded: a name that is neither coefficient nor variable may have up to
// 20, and nothing is recorded for its arguments 11 to 20.
struct CheckedArguments {
  static constexpr int32_t kCap = 10;
  int32_t count = 0;                               // arguments read
  Array<int32_t> num{Dim(kCap)};                   // index number, element position, or 0
  CharArray kind = CharArray(1, {Dim(kCap)});      // "i" index, "e" element
  Text<1> whole;                                   // "a" the whole coefficient, "s" a part
};

//   stkind   in   "wr" or "ds"
//   coef     in   the coefficient's number; 0 when the name is a variable
//                 or neither (already reported by the caller)
//   refkind  in   "c" coefficient, "v" variable, " " neither (limit 20
//                 arguments instead of 10)
//   end      out  the statement ended inside the list
//   synerr   out  a syntax error was reported; the caller abandons the
//                 statement (no end checks were made)
//   args     out  the arguments and the whole-coefficient flag
//   cs       in   CNIN, CSTNST (first position of each coefficient's
//                 sets in CSTN), CSTN, NCSTN
//   innames  in   the pass's index-name table (names in the messages)
//   act      in   the statement's active-index table
//   mmrec    in   token-record capacity
//   nrec     in/out  records in use: "in" per index, "el" and "st" per
//                    element, while ZPXCOM::PASSOK is set
//   buf      in/out  the token records
//   nelnm    in/out  element names stored (ZPSCEN may add one)
// Set tables STNM, STTP, the subset table and those of ZPSCEN (JVINC5).
// Subset chains are searched up to "DSSDEC declared locally in ZPSGA".
void ZPSGA(CChr stkind, int32_t coef, CChr refkind, bool& end, bool& synerr,
           CheckedArguments& args, const CoefficientTables& cs, const CharArray& innames,
           const ActiveIndices& act, int32_t mmrec, int32_t& nrec, CharArray& buf,
           int32_t& nelnm, const StmtContext& sc, Chr err);

}  // namespace qm
