// Stand-in for the reader of the VARS record group of an old closure file
// (its owner is the work on closures from the Command file and old closure
// files).  It behaves as its owner will, so that the Environment file can
// be read back and tested now; the owner replaces this file and removes it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// RDVARS: finds the header "VARS" and reads the names and sizes written by
// WRVARS (closure/pointer_blocks.hpp).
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
// assertion "E 2 110"; a variable larger than mmcomp, " **STOP because must
// increase the parameter ..." and "E-MMAXLE too small".
void RDVARS(int32_t unit, int32_t mmvar, CChr mmvarname, int32_t mmcomp, CChr mmcompname,
            int32_t& NVAR, CharArray& names, Arr<int32_t> sizes, CChr tag, Chr tagbuf, Chr err);

}  // namespace qm
