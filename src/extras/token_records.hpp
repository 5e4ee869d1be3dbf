// The token records of a checked extra WRITE or DISPLAY statement: each
// token that the code stage needs (operators, numbers, headers, long
// names) is kept as a group of 4-character records in the statement's
// token-record buffer, in statement order, and read back by the token
// reader (extras/token_reader.hpp).
//
// First record of a group: the record letter of its kind, then the first 3
// payload characters.  A text payload goes on in continuation records "*"
// followed by 3 characters; an integer payload of 4 to 6 characters (its
// decimal text, "-" included) takes two records: letter, 2 characters and
// "*", then the rest in all 4 positions.  An operator is always one record,
// "O" and its name, or "X" and the 3-character stem of a longer name of the
// operator-name table below.
//
// Record kinds (integer payload): "rv" C, "ar" A, "vv" V, "ln" F, "st" S,
// "in" I, "el" E, "jn" J, "os" o, "i*" i, "j*" j, "ex" e, "df" d, "mp" m,
// "np" n.  Text payload: "op" O/X, "rc" R, "fn" f, "hd" H, "lg" L, "$p" p
// (no payload).
//
// Calling order for every writer: the position is the count of records in
// use plus one; the count grows by the records written.  An integer token
// passes a text of one blank, a text token 0 as its integer; texts are
// passed with the length meant (no trailing blanks).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The records of one WRITE or DISPLAY statement (the front end's buffer).
inline constexpr int32_t kMMREC = 50;

// The operator-name table: 20 stems of 3 characters and the names (5
// characters each, blank-padded) they stand for, in the same order.
inline constexpr const char* kOperatorStems =
    "RSUVSUESUEALBREEREBWREWRBDIEDIBFAEFABCOECORPREPRMAXEMAMINEMI";
inline constexpr const char* kOperatorNames =
    "RSUM VSUM ESUM EALL BREADEREADBWRITEWRITBDISPEDISPBFARGEFARGBCONDECONDRPRODEPRODMAXS EMAXSMINS "
    "EMINS";

// Encodes one token as its record group (the routine behind ZPTTK1/ZPTTK):
//   tkstor   in   token-record storage switch; 0: the records go to buf (any
//                 other value is the translator's own store: ZPTTK9)
//   cap      in   records of buf (kMMREC)
//   capname  in   the capacity's name for INCPAR ("MMREC")
//   buf      in/out  the records (4 characters, 1..cap)
//   pos      in   the first record of the group, 1..cap+1
//   kind     in   the record kind (2 characters, table above)
//   integer  in   the payload of an integer kind
//   text     in   the payload of a text kind, at most 128 characters
//   nrec     out  records written
// Refusals (internal errors: banner, origin lines "ZPTTK0"): "E-Impossible
// starting position", "E-Unexpected TKTP", "E-TKCHA2 too short" (text above
// 128), "E-TKINT too large" (decimal text above 6 characters).  A group
// that would end beyond cap fails INCPAR before any record is written.
void ZPTTK0(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
            int32_t integer, CChr text, int32_t& nrec, Chr err);
// The checkers' entry: ZPTTK0, trace-back "ZPTTK1".
void ZPTTK1(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
            int32_t integer, CChr text, int32_t& nrec, Chr err);
// The same for the capacity "MMREC"; any other capacity name belongs to a
// store of the translator's own (ZPTTK9, which fails).
void ZPTTK(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
           int32_t integer, CChr text, int32_t& nrec, Chr err);
// The group(s) of one index argument through ZPTTK: offset 0 gives "in"
// (pointer: "i*") with the index number; otherwise "jn" ("j*") with the
// index number followed by "os" with the offset.  nrec: records of both.
void ZPTIO(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, bool pointer,
           int32_t index, int32_t offset, int32_t& nrec, Chr err);

}  // namespace qm
