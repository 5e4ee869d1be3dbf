// The Environment file (suffix ".en4"): a closure saved with the identity
// of its model and the list of the model's variables, so that a later run
// can take the closure over.  An unformatted sequential file of the record
// layer, in this order:
//
//   "MODL"                 header record
//   model record           tag (4 blanks) | model name (8 characters) |
//                          version (4-byte integer) | identifier (60
//                          characters): 76 bytes
//   VARS record group      names and sizes of the NVAR variables
//   "OREX" block           the exogenous component list
//   "ORND" block           the endogenous component list
//
// (the groups and blocks of closure/pointer_blocks.hpp).  The LU file
// begins with the same records (written through WREN4) and the Solution
// file holds them too; since every group is found by its header, RDEN4
// reads the closure of any of the three.  Neither routine compares the
// closure with the running model or checks that the two lists complement
// each other: the closure driver does.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// WREN4: writes the records above at the unit's position (a new file).
//
//   unit          open for writing, at its start
//   modelname     model name (written as 8 characters, blank-padded)
//   version       version number
//   identifier    model identifier (written as 60 characters)
//   NVAR          number of variables
//   names, sizes  variable names (15 characters) and sizes; NVAR each
//   exocounts, endcounts   the two count arrays (NVAR each)
//   mmlist        capacity of the lists (MMLIST)
//   exoT, exolist the exogenous list
//   endT, endlist the endogenous list
//   mmrli, mmrlch record capacities (KQBNF1 "mmrli", "mmrlch")
// Errors: those of WRVARS and WRPTR; a failed write of the model record,
// KQWERR's report.  The caller closes the file.
void WREN4(int32_t unit, CChr modelname, int32_t version, CChr identifier, int32_t NVAR,
           const CharArray& names, Arr<const int32_t> sizes, Arr<const int32_t> exocounts,
           Arr<const int32_t> endcounts, int32_t mmlist, int32_t exoT,
           Arr<const int32_t> exolist, int32_t endT, Arr<const int32_t> endlist, int32_t mmrli,
           int32_t mmrlch, Chr err);

// RDEN4: reads a closure back from an Environment, LU or Solution file.
//
//   unit          open for reading
//   modelname     model name (out; 8 characters read)
//   version       version number (out)
//   identifier    model identifier (out; 60 characters read)
//   mmvar, mmvarname   greatest number of variables and its name
//   mmcomp, mmcompname greatest variable size and its name
//   NVAR, names, sizes the variables (out)
//   exocounts, endcounts the counts (out)
//   mmlist, listname   capacity of the lists and its name ("MMLIST")
//   exoT, exolist, endT, endlist the lists (out)
//   echo          true: " INFORMATION FROM THE OLD FILE IS AS FOLLOWS:" and
//                 the model's identity (TMODEL) on the terminal
// Errors: a missing header, the header search's message and "E--TYPE: 5";
// a damaged or short file, "E--READ ERROR" / "E--END OF FILE DURING READ";
// too many or too large variables, RDVARS's reports; an inconsistent block,
// RPTRD's codes.  RPTRD's warning "W-Components not in increasing order"
// stays in the error string.
void RDEN4(int32_t unit, Chr modelname, int32_t& version, Chr identifier, int32_t mmvar,
           CChr mmvarname, int32_t mmcomp, CChr mmcompname, int32_t& NVAR, CharArray& names,
           Arr<int32_t> sizes, Arr<int32_t> exocounts, Arr<int32_t> endcounts, int32_t mmlist,
           CChr listname, int32_t& exoT, Arr<int32_t> exolist, int32_t& endT,
           Arr<int32_t> endlist, bool echo, Chr err);

}  // namespace qm
