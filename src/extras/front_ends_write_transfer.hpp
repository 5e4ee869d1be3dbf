// The front ends of extra WRITE, DISPLAY and TRANSFER statements: each runs
// its statement's checker, completes the table entries the checker leaves
// to it and, while no extra statement so far has been in error, writes the
// statement's actions to the EXS file (extras/code_stage.hpp) and sets the
// have-actions flag.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// "xwrite" and "xdisplay":
//   kindtag     in   "zv" or "jv" ("E-unexpected caller")
//   code        in   "wr" or "ds" ("E-Unexpected IGTYPE"); the statement's
//                    group is JVINC5::NUMIG, already typed by the pass
//   exsun       in   the EXS unit
//   indexnames, nindex  in/out  the pass's index-name table (kMMNIN)
//   mt          in   the coefficient, variable and READ tables
//   numfl       in   logical files in use
//   nelnm       in/out  element names stored (single-element sets added)
//   numdsp      in/out  DISPLAY statements
//   ncsrus      in/out  used length of JVINC5::CSRIG
//   hasxtr      in/out  set to 1 when the actions are written
// With the pass sound (ZPXCOM::PASSOK) after the check: WRFLN and WRHD of
// the new write, NCSRIG 1 for the group and one CSRIG entry holding the
// coefficient (the operand code of a set write), NCSRIG 0 for the groups
// the checker added; each added subset k gets SSMPST(k+1) = SSMPST(k) +
// SZUB(SSLTSN(k)); then the "st" and "ss" actions of the added sets and
// subsets in group order, and the statement's "3t" action.
// Internal errors (banner): "E-Expect EXTRAS true", "E-EOF encountered",
// "E - Unexpected IGTP"; INCPAR for "MMNWR" and "DCSRIG".
void ZVPE3T(CChr kindtag, CChr code, int32_t exsun, CharArray& indexnames, int32_t& nindex,
            const ModelTables& mt, int32_t numfl, int32_t& nelnm, int32_t& numdsp,
            int32_t& ncsrus, const StmtContext& sc, int32_t& hasxtr, Chr err);

// "xtransfer": runs ZPSTR; a transfer to the updated version of a file of
// which no updated version is made is a semantic problem (reported, the
// statement and the pass cleared, no action); a sound statement gets its
// "tr" action and sets hasxtr.  "E-EOF error" for a text ending early.
void ZVPETR(int32_t exsun, const ModelTables& mt, int32_t numfl, const StmtContext& sc,
            int32_t& hasxtr, Chr err);

}  // namespace qm
