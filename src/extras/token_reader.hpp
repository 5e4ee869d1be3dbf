// The token reader: the code stage of extra WRITE and DISPLAY statements
// reads a statement's token records (extras/token_records.hpp) back, one
// record group (token) at a time with ZPNXPT, or at the code stage's own
// level with ZPNXT2, which also gathers a quantifier's index and set and an
// operand's whole argument list.
//
// Positions are record numbers in the buffer; a call reads from pos on and
// hands back the next position, the record after what it read.  The end
// position is the statement's last record: nothing beyond it is read.
//
// The records are written by this program's own checkers, so every refusal
// is an internal error (banner, origin lines of the routine that refuses).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// One token at pos:
//   tkstor   in   token-record storage switch (0: buf)
//   cap      in   records of buf
//   buf      in   the records (4 characters each)
//   pos      in   first record of the group
//   endpos   in   the statement's last record (at most cap)
//   nextpos  out  pos + the records read
//   kind     out  (2) record kind: "in" for I and J, "i*" for i and j, "mp"
//                 for m and n, otherwise the letter's own kind
//   integer  out  integer payload (0 for a text)
//   opname   out  (6) for "op" the operator name, an "X" stem restored from
//                 the operator-name table; a blank for an integer kind;
//                 left alone for the other text kinds
//   offset   out  the "o" group read behind J, j and n; else 0
//   text     out  text payload (3 characters per record, padding included)
//   textlen  out  its length (1 for an integer)
// Refusals: "E-Unexpected next token", "E-Expected offset", "E-Unexpected
// operator", and those of ZPNXTC and ZPNXTI.
void ZPNXPT(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            int32_t& nextpos, Chr kind, int32_t& integer, Chr opname, int32_t& offset, Chr text,
            int32_t& textlen, Chr err);

// The text payload of the group whose first record (first) is at pos; a
// continuation "*" record at pos+1, pos+2, ... up to endpos belongs to it.
// "E-MAXPOS too small" (pos beyond endpos), "E-No room for continuation"
// (a continuation after text is full), "E-CHAR not long enough" (the last
// record's characters do not fit).  Nothing is stored beyond text.
void ZPNXTC(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            CChr first, Chr text, int32_t& textlen, int32_t& nread, Chr err);
// The integer payload of the group whose first record (first) is at pos:
// one record, or two when its 4th character is "*".  "E-MAXPOS too small"
// when a record needed lies beyond endpos; "E-Bad integer in token record"
// for characters that are not an optionally signed decimal integer.
void ZPNXTI(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            CChr first, int32_t& integer, int32_t& nread, Chr err);

// The argument description and mapping list of one operand (ZPNXT2).
// Entries 1..nargs; at most kArgCap arguments.
struct TokenOperand {
  static constexpr int32_t kArgCap = 10;
  int32_t nargs = 0;
  CharArray argkind = CharArray(1, {Dim(kArgCap)});  // "i" index, "e" element, "*" pointer
  Array<int32_t> argnum{Dim(kArgCap)};   // index number, or element position
  Array<int32_t> argoff{Dim(kArgCap)};   // offset, 0 when none
  Array<int32_t> elset{Dim(kArgCap)};    // set of an element, else 0
  Array<int32_t> nmapsof{Dim(kArgCap)};  // set mappings applied to the argument
  int32_t nmaps = 0;                     // set mappings of the operand
  Array<int32_t> mapnum;                 // (mapcap) mapping numbers
  Array<int32_t> mapoff;                 // (mapcap) their offsets
  // mapcap: the caller's mapping capacity (DSTMAP = 1 in the code stage).
  explicit TokenOperand(int32_t mapcap) : mapnum{Dim(mapcap)}, mapoff{Dim(mapcap)} {}
};

// One token at the level of the code stage:
//   tkstor, cap, buf, pos, endpos  as ZPNXPT
//   nextpos     in/out  set behind what was read
//   kind        out  as ZPNXPT, but "ie" for an index, element or mapping
//                    expression (read as one argument)
//   integer     out  the token's integer
//   opname      out  (6) operator name
//   qindex      out  for ALL, VSUM, RSUM, RPROD, MAXS, MINS: the index
//                    number (negated for an index pointer); else unchanged
//   qset        out  the quantifier's set (for "$p" the set behind it)
//   condfl      out  1 when an "op" BCOND follows the quantifier, else 0;
//                    unchanged for other operators
//   od          out  for "rv", "vv", "$p", "ie": the arguments
//   text        out  (80) text payload
//   textlen     out  its length
//   mapcapname  in   the name of od's mapping capacity for INCPAR
//   cnin        in   the coefficients' argument counts (CNIN)
//   vnin        in   the variables' argument counts (VNIN)
// Reads the set tables NUMST, STELST, SZUB, STNM of JVINC5.  An element
// argument must name a set 1..NUMST ("E-ELSTN out of range") with fixed
// elements ("E-STELST not fixed") and a position 1..SZUB ("E-IEINT(INDREC)
// out of range"), each after its terminal message.  Other refusals:
// "E-Index expected", "E-Set expected", "E-Expect set following element",
// "E-Expect set for $POS", "E-Unexpected TKTP1", "E-Index pointers not
// expected here", "E-Coefficient number out of range", "E-Variable number
// out of range", "E-Too many arguments".
void ZPNXT2(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            int32_t& nextpos, Chr kind, int32_t& integer, Chr opname, int32_t& qindex,
            int32_t& qset, int32_t& condfl, TokenOperand& od, Chr text, int32_t& textlen,
            CChr mapcapname, const Array<int32_t>& cnin, const Array<int32_t>& vnin, Chr err);

}  // namespace qm
