// The Set/Variable Information file and the Closure Information file: two
// text listings of the model's sets and variables (and, in the second,
// which components the closure makes exogenous) for the user and for other
// programs of the suite.  ZVWCLI opens the listing and has ENWCLI
// (closure/information_files.hpp) write its main sections for the
// reported variables (status "c" or "b"); VNCSVI then adds the section
// "#NCVARIABLES" of the other variables; the caller closes the file
// ("keep") and gives its unit back.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The set tables as the listings read them.
struct ListingSets {
  int32_t mmnst = 0;                    // capacity of the set tables
  int32_t numst = 0;                    // sets in use
  const CharArray* stnm = nullptr;      // names (12)
  const int32_t* ssz = nullptr;         // ssz[s-1]: sizes
  const CharArray* stlb = nullptr;      // labels (80)
  const CharArray* stelst = nullptr;    // element-status letters (1)
  const int32_t* elad = nullptr;        // elad[s-1]: first element name in stel
  int32_t mmel = 0;                     // capacity of stel
  const CharArray* stel = nullptr;      // element names (12)
};

// The variable tables of the model, in variable-number order.
struct ListingVariables {
  int32_t nvar = 0;                     // number of variables
  const CharArray* names = nullptr;     // names (15)
  const int32_t* sizes = nullptr;       // sizes[j-1]: components
  const CharArray* status = nullptr;    // status letters: "c" condensed, "b"
                                        // backsolved and reported, "B"
                                        // backsolved, "s" substituted
  const int32_t* nargs = nullptr;       // nargs[j-1]: arguments
  const CharArray* labels = nullptr;    // labels (80)
  int32_t mmargs = 0;                   // length of argsets
  const int32_t* argsets = nullptr;     // argument set numbers, one variable
                                        // after another
};

// The subset tables for "#SUBSETS".
struct ListingSubsets {
  int32_t mmnss = 0;
  int32_t numss = 0;
  const int32_t* ssltsn = nullptr;      // small set of each subset
  const int32_t* ssbgsn = nullptr;      // big set of each subset
};

// The reported-variable tables built by ZVWCLI: the variables of status
// "c" or "b", in table order.
struct ReportedVariables {
  int32_t n = 0;
  CharArray names;        // (15)
  CharArray labels;       // (80)
  CharArray status;       // (1)
  Array<int32_t> sizes;
  Array<int32_t> nargs;
  Array<int32_t> exo;     // exogenous components (0 for status "b")
  Array<int32_t> argsets; // DBVCSN: their argument sets, appended in order
  int32_t nargsets = 0;
};

// ZVWCLI opens the listing `filename` as a new text file on a unit of the
// pool (line width 132; unit out), builds `reported` and writes the main
// sections, then reports the file's name on the terminal.
//
// | argument  | meaning                                                   |
// |-----------|-----------------------------------------------------------|
// | action    | "cli" Closure Information file, "svi" Set/Variable        |
// |           | Information file                                          |
// | exocounts | exocounts[n-1]: the closure's exogenous count of the n-th |
// |           | condensed variable ("c")                                  |
// | dbvcsn    | capacity of the argument list of the reported variables   |
// |           | (175 in this model)                                       |
// | types     | types(i): change-type letter of reported variable i       |
// | mmlist, exlst | the closure's exogenous component list                |
//
// Errors: another action "E-Unexpected ACTION " and the action, an
// argument list too long "E-DBVCSN error" (both internal); a file that
// cannot be opened "E-Unable to open Closure Info file" (the unit is then
// given back and 0); ENWCLI's and KQIEFN's errors (the listing stays as
// far as written, the unit open).
void ZVWCLI(CChr action, CChr filename, int32_t& unit, const ListingSets& sets,
            const ListingVariables& vars, const int32_t* exocounts, ReportedVariables& reported,
            int32_t dbvcsn, const CharArray& types, int32_t mmlist, Arr<const int32_t> exlst,
            const ListingSubsets& subsets, Chr err);

// VNCSVI adds "#NCVARIABLES": the number of variables of status other
// than "c" and "b" (I5), then for each its line (I5 number, name, I10
// size, I5 arguments, "s", label) and, when it has arguments, their set
// numbers five columns each.  Another action than "svi" is the internal
// error "E-Unexpected ACTION".
void VNCSVI(CChr action, int32_t unit, const ListingVariables& vars, Chr err);

}  // namespace qm
