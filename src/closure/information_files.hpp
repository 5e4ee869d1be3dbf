// The sections shared by the Closure Information file and the
// Set/Variable Information file: two text files that list the model's sets
// with their elements and the listed variables with their sizes and
// arguments, and (Closure Information file) which components of each
// variable are exogenous.  The listing step opens the file (line width 132
// in the unit pool, so that no line is wrapped), gathers the tables and
// closes it.
//
// Sections, in order (columns 1-based, numbers right-justified):
//
//   #SETS        the number of sets (5 columns); per set its set line and,
//                when its element-status letter is "k", its element names,
//                one per line, each in its full 12 characters
//     set line   1-5 number | 7-18 name | 19-24 size | 27 element-status
//                letter | 28- label up to its last non-blank
//   #VARIABLES   the number listed (10 columns); per variable its line, its
//                argument line (when it has arguments) and, in the Closure
//                Information file, its exogenous ranges (when partly
//                exogenous)
//     variable line  1-5 position | 7-21 name | 23-32 components | 34-38
//                arguments | 40 mark | 41- label up to its last non-blank;
//                mark "X" all exogenous (tested first, so a variable of no
//                components is "X"), "N" none, "x" some; "?" in the
//                Set/Variable Information file
//     argument line  the argument set numbers, 5 columns each (at most 7)
//     exogenous ranges  the count (9 columns); per maximal run of
//                consecutive exogenous components its first and last (9
//                columns each); then 0 and 0 the same way
//   #VCSTAT      (status sections asked for, and the first listed
//                variable's status letter is not "?") the status letters,
//                40 to a line, each "B" written as "s"
//   #VCTP        (status sections asked for) the change-type letters, 40 to
//                a line
//   #SUBSETS     (subset section asked for) the number of subsets (6
//                columns); per subset: number, small set, big set (6
//                columns each)
//
// Lines with names and labels are written through the message formatter
// ("%t": no trailing blanks); the rest, element names among them, are
// plain lines.  No line is longer than 120 characters for names of 12
// (sets) and 15 (variables) characters and labels of 80.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ENWCLI: writes the sections above on unit.
//
//  1 action      "cli" Closure Information file, "svi" Set/Variable
//                Information file
//  2 unit        the open text file
//  3 mmnst       capacity of the set tables (MMNST)
//  4 numst       number of sets (NUMST)
//  5 stnm        set names (12 characters)
//  6 ssz         set sizes
//  7 stlb        set labels (80 characters)
//  8 stelst      element-status letters (1 character)
//  9 elad        position in stel of each set's first element name
// 10 stelst2     the element-status letters again (not read)
// 11 mmel        capacity of the element names (MMEL)
// 12 stel        element names (12 characters)
// 13 otherunit   not used by these two actions
// 14 mmvar       declared number of variables
// 15 nvar        number of listed variables
// 16 vnames      their names (15 characters)
// 17 vnargs      their numbers of arguments
// 18 vlabels     their labels (80 characters)
// 19 vncomp      their numbers of components
// 20 vexo        their exogenous counts
// 21 mmargs      declared length of argsets
// 22 argsets     the argument set numbers of the listed variables, one
//                variable after another
// 23 mmlist      capacity of exolist (MMLIST)
// 24 exolist     exogenous component numbers: with vexo the exogenous
//                component list of the listed variables
// 25 withstatus  nonzero: write #VCSTAT and #VCTP
// 26 vstatus     variable status letters (1 character)
// 27 vctp        change-type letters (1 character)
// 28 withsubsets nonzero: write #SUBSETS
// 29 mmnss       capacity of the subset tables (MMNSS)
// 30 numss       number of subsets (NUMSS)
// 31 ssltsn      small-set number of each subset
// 32 ssbgsn      big-set number of each subset
// 33 err         error string
//
// Errors (what was written stays in the file; the caller closes it):
//   another action        "E-Unexpected ACTION" (banner)
//   a negative set size   "E-SSZ negative" (banner)
//   a failed write        KQWERR's report, "E-WRITE ERROR"
//   a number too wide for its column, more than 7 arguments
//                         KQIWER's report, "E-Internal write error"
//   tables that do not fit their capacities (the assertions): "E 1 110"
//   numst, "E 1 120" nvar, "E 1 130" numss; "E 2 110" / "E 2 120" a set's
//   element names outside 1..mmel; "E 2 130" argument set numbers beyond
//   mmargs; "E 2 140" exogenous entries beyond mmlist
void ENWCLI(CChr action, int32_t unit, int32_t mmnst, int32_t numst, const CharArray& stnm,
            Arr<const int32_t> ssz, const CharArray& stlb, const CharArray& stelst,
            Arr<const int32_t> elad, const CharArray& stelst2, int32_t mmel,
            const CharArray& stel, int32_t otherunit, int32_t mmvar, int32_t nvar,
            const CharArray& vnames, Arr<const int32_t> vnargs, const CharArray& vlabels,
            Arr<const int32_t> vncomp, Arr<const int32_t> vexo, int32_t mmargs,
            Arr<const int32_t> argsets, int32_t mmlist, Arr<const int32_t> exolist,
            int32_t withstatus, const CharArray& vstatus, const CharArray& vctp,
            int32_t withsubsets, int32_t mmnss, int32_t numss, Arr<const int32_t> ssltsn,
            Arr<const int32_t> ssbgsn, Chr err);

}  // namespace qm
