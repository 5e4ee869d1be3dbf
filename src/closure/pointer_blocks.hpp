// The file forms of component lists and of the model's variable list, one
// definition for every binary file that holds them (Environment, LU,
// Equations and Solution files).  Records are those of the record layer
// (marked layout); integers 4-byte little-endian; tag = four blanks.
//
// Component-pointer block (WRPTR writes, RPTRD reads):
//   header record      4 characters: "OREX", "ORND", "SHCK", "CMND", "SLXR"
//   blocked integers   COUNTS(1..NVAR)
//   blocked integers   LIST(1..T) (one record with count 0 when T = 0)
//
// VARS record group (WRVARS writes; RDVARS reads it back):
//   header record      "VARS"
//   blocked characters the NVAR variable names, 15 characters each
//   blocked integers   the NVAR variable sizes (numbers of components)
//
// A blocked array is a run of records [tag, records to come, total, count,
// values] (files/blocked_records.hpp): 7996 integers or 1999 names of 15
// characters to a record with the capacities of KQBNF1 ("mmrli" 8000,
// "mmrlch" 30000).  Readers find a group by its header (one rewind), so
// the order of the groups in a file is free.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// WRPTR: one component list as a block at the unit's position.
//
//   unit     unformatted sequential file open for writing
//   header   the block's name (4 characters)
//   tag      record tag (four blanks)
//   mmrli    integer record capacity (KQBNF1 "mmrli")
//   NVAR     number of variables (at least 1)
//   mmvar    declared length of COUNTS (at least NVAR)
//   COUNTS   the counts
//   T        list length (at most mmlist)
//   mmlist   capacity of LIST
//   LIST     the list
// Errors: the assertions "E 1 110" (T), "E 1 120" (NVAR >= 1), "E 1 130"
// (NVAR <= mmvar); a failed write, KQWERR's report ("E-WRITE ERROR").
void WRPTR(int32_t unit, CChr header, CChr tag, int32_t mmrli, int32_t NVAR, int32_t mmvar,
           Arr<const int32_t> COUNTS, int32_t T, int32_t mmlist, Arr<const int32_t> LIST,
           Chr err);

// RPTRD: finds the block `header` (searching on, rewinding once), reads it
// and checks it against the variable sizes.
//
//   unit       unformatted sequential file open for reading
//   header     the block's name (4 characters)
//   NVAR       number of variables (at least 1)
//   sizes      the variable sizes
//   COUNTS     the counts (out; NVAR of them)
//   T          list length (out)
//   mmlist, listname  capacity of LIST and its name ("MMLIST")
//   LIST       the list (out)
//   tag        expected record tag (four blanks)
//   tagbuf     work field as long as tag
// Errors (each with the origin lines of RPTRD): the header missing, the
// search's "E--TYPE: 5"; a damaged or short file, "E--READ ERROR" or
// "E--END OF FILE DURING READ"; a list beyond the capacity, INCPAR's
// "E-Parameter value problem"; a wrong tag, "E--TYPE: 2"; and the
// assertions
//   "E 1 110" NVAR < 1              "E 1 130" tag and tagbuf differ in length
//   "E 2 150" counts read != NVAR   "E 3 160" T above the capacity
//   "E 2 210" a count below 0       "E 2 220" a count above its size
//   "E 4 230" entries beyond T      "E 2 230" an entry below 1
//   "E 2 240" an entry above its variable's size
//   "E 4 240" T is not the sum of the partly chosen counts
// Entries of one variable that do not increase strictly are reported pair
// by pair (the warning lines, one warning counted each) and leave
// "W-Components not in increasing order"; when one of them names a
// component a second time the block is refused after those warnings:
// "E--REPEATED COMPONENT IN LIST" (a list that counts a component twice
// would make a closure look complete that is not).
void RPTRD(int32_t unit, CChr header, int32_t NVAR, Arr<const int32_t> sizes,
           Arr<int32_t> COUNTS, int32_t& T, int32_t mmlist, CChr listname, Arr<int32_t> LIST,
           CChr tag, Chr tagbuf, Chr err);

// WRVARS: the VARS record group at the unit's position.  Also written by
// the Equations-file and Solution-file writers.
//
//   unit     unformatted sequential file open for writing
//   mmvar    declared length of names and sizes (at least NVAR)
//   NVAR     number of variables
//   names    the variable names (elements of 15 characters)
//   sizes    the numbers of components
//   mmrli    integer record capacity (KQBNF1 "mmrli")
//   mmrlch   character record capacity (KQBNF1 "mmrlch")
//   tag      record tag (four blanks)
// Errors: a failed write, KQWERR's report ("E-WRITE ERROR"); the blocked
// writers' assertions.
void WRVARS(int32_t unit, int32_t mmvar, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, int32_t mmrli, int32_t mmrlch, CChr tag, Chr err);

}  // namespace qm
