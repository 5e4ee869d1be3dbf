// Checks shared by the statement checkers: a quoted element against the
// set its argument ranges over (ZPSCEN), a quantifier's index name made
// active (ZPSMIX), and a name told apart as coefficient or variable
// (ZPSMCV).
//
// ZPSCEN works on the set, subset and statement-group tables of JVINC5 and
// on the element-name scratch file (unit ZPXCOM::EL2UN; record r holds the
// 12-character name r, a set's names are ELAD .. ELAD+SZUB-1).  For a set
// whose elements are known only during the run it stands for the element
// by a set of one element, "S@" and the name (or a free "S@xxxx1" ...
// "S@99999"), made during the pass and declared a subset of the argument's
// set; the rows and records it adds stay for the run.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The active-index table of the statement being checked: the indices of
// its quantifiers, in order.  Emptied (TPINSK = 0) at the statement's start.
struct ActiveIndices {
  static constexpr int32_t MMINSK = 7;
  int32_t TPINSK = 0;                                  // entries in use
  Array<int32_t> INSKNO{Dim(MMINSK)};                  // index number (index-name table)
  Array<int32_t> INSKST{Dim(MMINSK)};                  // the index's set, -1 unknown
  CharArray INSKNM = CharArray(12, {Dim(MMINSK)});     // the index's name
};

// A quoted element name as an argument ranging over set argset:
//   elname  in   the name (the token's text, its length meant)
//   argset  in   the argument's set, 1..NUMST
//   elpos   out  the element's position in elset; 0 after a reported error
//   elset   out  argset itself (status "f"), or the single-element set
//                that lies inside it (run-time elements); 0 after an error
//   pos     in   the element's position in the statement (reports)
//   nelnm   in/out  the element names on the element-name scratch file
//   sc      in   the statement context
// Status "f": the name must be one of the set's (" Expected an element of
// the set '%t'.").  "r", "=", "C", "U", "I", "p", "F": a single-element set
// inside argset is found or made (capacities "MMNST", "MMNIG", "MMNSS";
// subset chains "MSSDEC declared locally in ZPSCEN").  "i" and "u" are
// refused with their messages; any other status is "E-Unexpected STELST".
void ZPSCEN(CChr elname, int32_t argset, int32_t& elpos, int32_t& elset, int32_t pos,
            int32_t& nelnm, const StmtContext& sc, Chr err);

// A quantifier's index name made active:
//   name     in   the token's text
//   len      in   its length
//   pos      in   its position in the statement
//   indexno  out  the index's number in the index-name table
//   innames  in/out  the pass's index-name table (12 characters; its size
//                    is MMNIN) ...
//   ninnames in/out  ... and its count
//   act      in/out  the statement's active-index table (number and name
//                    of the new entry; its set is the quantifier's)
// Reports " Index names must begin with a letter.", " Indices are limited
// to %i characters." (the first 12 are used), " Index is already active."
// and goes on; an eighth active index fails INCPAR ("MMINSK"), a new name
// beyond the table ("MMNIN declared locally in ZVPEAC").
void ZPSMIX(CChr name, int32_t len, int32_t pos, int32_t& indexno, CharArray& innames,
            int32_t& ninnames, ActiveIndices& act, const StmtContext& sc, Chr err);

// Whether name is a coefficient (kind "c", pos its number) or else a
// variable ("v"); otherwise found false, kind blank, pos 0.  Names are
// compared without regard to case and trailing blanks (GICFD).
//   numcs, csnm  the coefficients in use and their names (12)
//   numvc, vcnm  the variables in use and their names (15)
void ZPSMCV(CChr name, bool& found, Chr kind, int32_t& pos, int32_t numcs, const CharArray& csnm,
            int32_t numvc, const CharArray& vcnm, Chr err);

}  // namespace qm
