// The variables of an old closure file (Environment, LU, Solution or
// Equations file) and their comparison with the model's, and the component
// list of the complement of a part of a closure.
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// RDVARS: finds the header "VARS" and reads the names and sizes written by
// WRVARS (closure/pointer_blocks.hpp); the file stays after the sizes.
//
//   unit       unformatted sequential file open for reading
//   mmvar, mmvarname   capacity of names and sizes and its name ("NUMCVC")
//   mmcomp, mmcompname largest variable size allowed and its name ("MMCOMP")
//   NVAR       number of variables (out)
//   names      variable names (out; elements of 15 characters)
//   sizes      variable sizes (out)
//   tag        expected record tag (four blanks)
//   tagbuf     work field as long as tag
// Errors: those of the header search and the blocked readers (too many
// names: INCPAR's report naming mmvarname); sizes not as many as names, the
// assertion "E 2 110"; a variable larger than mmcomp (the last of equal
// largest ones is named), " **STOP because must increase the parameter
// ..." and "E-MMAXLE too small".
void RDVARS(int32_t unit, int32_t mmvar, CChr mmvarname, int32_t mmcomp, CChr mmcompname,
            int32_t& NVAR, CharArray& names, Arr<int32_t> sizes, CChr tag, Chr tagbuf, Chr err);

// COMPAT: whether an old file's variables are the model's: the same number
// and, in order, the same names (all their characters, letters in either
// case) and sizes.  result "ok", or "no" after the report of the first
// difference (the number, a name or a size).
//
//   NVAR, names, sizes     the model's variables (1..NVAR)
//   oNVAR, onames, osizes  the old file's
//   own                    the kind of file of the model's variables
//                          ("Equations"), for the messages
//   filename               the old file's name
//   kind                   its kind letter ("e", "s", "l"; not used)
// The error string is set only by the message formatter.
void COMPAT(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes, int32_t oNVAR,
            const CharArray& onames, Arr<const int32_t> osizes, CChr own, CChr filename,
            CChr kind, Chr result, Chr err);

// OPPTR: the complement of the component list `given` (counts 1..NVAR,
// its list variable after variable) into `comp`: counts size - given
// count, the list emptied first, each partly given variable's missing
// numbers in increasing order.  work: at least as long as the largest
// variable.  A full list: INCPAR's report naming "MMLIST"; a variable whose
// complement does not come to size - count (a given list with repeated or
// impossible numbers): "E-addition check failed".
void OPPTR(int32_t NVAR, Arr<const int32_t> sizes, const ConstChoiceList& given, int32_t mmlist,
           Arr<int32_t> work, ChoiceList& comp, Chr err);

}  // namespace qm
