// The checker of extra SET statements (ZPSST): one "xset" statement of the
// Command file read token by token and, when it is sound, entered into the
// JVINC5 set tables at once as set NUMST + 1, with its element names (when
// they are known now) on the element-name scratch file and the subsets the
// statement implies in the subset tables.
//
// Accepted forms (keywords in any case; "xset" already read):
//   [(INTERTEMPORAL) | (NON_INTERTEMPORAL)] name [#info#] then
//     ( list ) ;                        names and ranges such as c1 - c10
//     SIZE n [READ ELEMENTS FROM FILE f HEADER "h"] ;
//     SIZE coef ;   MAXIMUM SIZE n SIZE coef ;   MAXIMUM SIZE coef ;
//     MAXIMUM SIZE n READ ELEMENTS FROM FILE f HEADER "h" ;
//     READ ELEMENTS FROM FILE f HEADER "h" ;
//     intertemporal: [SIZE n | MAXIMUM SIZE n] ( p[o1] [- p[o2]] ) ;
//     = set2 ;   = set2 op set3 ;  op: -  UNION  +  INTERSECT  x
//
// While the statement is read the checker writes the new row NUMST + 1 and
// the element records behind the nelnm stored names; it raises NUMST and
// nelnm only at a sound ";" (the closing step).  A refused statement leaves
// a scratch row and scratch records that the next SET statement overwrites.
// The subset and "ss" group entries of a complement, union or intersection
// are made whether or not the statement failed (the pass stops at its end
// when one failed).  Every comparison with an earlier element name reads its
// record from the scratch file; nothing is copied into memory.
//
// Errors in the statement are reported (location report, then the
// explanation on the terminal and in the INF file) and clear STMTOK and
// PASSOK; the error string is set only by internal faults and failed calls.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The statement description (for the code stage of SET statements) and the
// subset description; initial values in brackets, set when ZPSST starts
// (the subset description is left alone unless the statement defines the
// set from other sets).
struct SetDescription {
  int32_t setno = 0;      // [0] NUMST after the set was entered, else 0
  Text<1> eltsrc{"u"};    // ["u"] element source: "f" fixed, "c" SIZE coefficient, "e" read
                          // with no fixed size, "i" intertemporal depending on coefficients,
                          // "C" "U" "I" "p" from other sets; set2's code for "set1 = set2"
  int32_t elfile = 0;     // [0] logical file of READ ELEMENTS
  Text<4> elhead;         // [blank] header of READ ELEMENTS
  int32_t sizecoef = 0;   // [0] coefficient of SIZE coef
  int32_t startcoef = -1; // [-1] coefficient in the first intertemporal element (0 none), or
                          // the construction code (-130 =, -100 -, -110 UNION, -112 +,
                          // -120 INTERSECT, -140 x)
  int32_t endcoef = -1;   // [-1] the same for the last element
  int32_t startint = 0;   // [0] offset of the first intertemporal element, or set2
  int32_t endint = 0;     // [0] offset of the last intertemporal element, or set3
  Text<6> stem;           // [blank] stem of the intertemporal elements
  Text<1> construct;      // [blank] "=", "c", "u", "i", "p"
  int32_t condition = 0;  // [0] 1: a set defined by a condition (refused)
  int32_t endflag = 0;    // [0] 1: the text ended before the statement was complete
  // Subset description.
  int32_t lastss = 0;     // NUMSS after the subsets the statement implies
  Text<4> sshead;         // header (blank)
  int32_t ssfile = 0;     // file number (0)
  Text<1> sscode;         // "e" or "C"
};

// The tables ZPSST reads besides JVINC5 (sets, subsets, groups, files) and
// the words it changes.
struct SetCheckTables {
  const CoefficientTables* cs = nullptr;  // names, CNIN, CSTP, CSDI (0: a parameter),
                                          // CSOW (1: values not in memory)
  const VariableTables* vc = nullptr;     // names, told apart from coefficients
  int32_t numfl = 0;                      // logical files in use (JVINC5 file tables)
  int32_t* nelnm = nullptr;               // in/out: element names stored on the scratch file
  const CharArray* eltsrc = nullptr;      // (1 per set, 1..NUMST) element-source code of each
                                          // set, read by "set1 = set2"
  bool prelim = false;                    // the main program's preliminary-step switch: when
                                          // off, sets of status "C" and "i" get their records
                                          // reserved too
};

// Checks one extra SET statement (see above).
//   t    in/out  the tables and words (nelnm raised by the set's records)
//   d    out     the statement and subset descriptions
//   sc   in      the statement context
// Capacities: "MMNIG", "MMNSS" (INCPAR), subset chains "MSSDEC declared
// locally in ZPSST" (30); the unequal count of a complement "E 1 640".
void ZPSST(SetCheckTables& t, SetDescription& d, const StmtContext& sc, Chr err);

}  // namespace qm
