// The file clause of SET, SUBSET and WRITE statements, checked token by
// token: FROM FILE name [HEADER "hdr"] or FROM TERMINAL (kind "r"), TO FILE
// name [HEADER "hdr" [LONGNAME "long name"]] or TO TERMINAL (kind "w"), TO
// FILE name or TO TERMINAL (kind "S", all sets at once).
//
// Calling protocol: substate := 1; for each token read, call ZPSLOC.
// refused 1: the clause was reported as faulty, abandon the statement.
// complete 1: take the results; with used 0 the same token is the first
// one after the clause and is examined again.  Otherwise read the next
// token and call again.  Faults of substates 3 to 7 (unknown or unsuitable
// file, header and long-name rules) are reported and the clause goes on.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The marker kept for a blank long name asked for on a write.
inline constexpr const char* kBlankLongName = " % Blank long name %";

//   kind      in   "r", "w" or "S" ("E-Unexpected type" otherwise)
//   substate  in/out  1..7 ("E-Unexpected substate" otherwise): 1 FROM/TO,
//                  2 FILE/TERMINAL, 3 logical name, 4 HEADER?, 5 header,
//                  6 LONGNAME?, 7 long name
//   text      in   the token (its length meant)
//   tkind     in   its kind (tokeniser)
//   start     in   its position in the statement
//   harq      in   nonzero: a Header Array file is required (TERMINAL
//                  refused)
//   fileno    out  0 unknown, -1 TERMINAL, else the logical file
//   header    out  (4) blank unless given
//   longname  out  (70) blank unless given; kBlankLongName for a blank one
//                  on a write
//   complete, refused, used  out  the three flags of the protocol
//   numfl     in   logical files in use (names FLLNAM, types FLTYP, forms
//                  FLFM of JVINC5)
void ZPSLOC(CChr kind, int32_t& substate, CChr text, CChr tkind, int32_t start, int32_t harq,
            int32_t& fileno, Chr header, Chr longname, int32_t& complete, int32_t& refused,
            int32_t& used, int32_t numfl, const StmtContext& sc, Chr err);

}  // namespace qm
