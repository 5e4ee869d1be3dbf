// Component membership flags: which components of an outer component list
// an inner list also chooses.  The results writer passes as the outer list
// every component of every variable (outer counts = sizes) and as the inner
// list the cumulatively-retained components, and walks its vector of all
// results with the flags to pick out the retained ones.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// SBSET: one flag per component that either list chooses, for the
// variables with a nonzero outer count, in variable order and within a
// variable in component order: 1 when the inner list chooses it, 0 when
// only the outer list does.
//
//   NVAR                  number of variables
//   sizes                 size of each variable
//   outcounts             outer counts
//   mmlist                capacity of both lists
//   outT                  outer list length (not used)
//   outlist               outer list of component numbers
//   incounts              inner counts
//   inT                   inner list length (not used)
//   inlist                inner list of component numbers
//   mmflag                capacity of the flags
//   mmwork                capacity of the work vector
//   flags                 the flags (out)
//   nflags, nones         number of flags, number of ones (out)
//   work                  one integer per component of a variable (work)
// Errors (the assertion report, then the origin lines of SBSET; the flags
// written so far stay):
//   "E 3 110" a variable larger than the work vector, before any of its
//             flags is written
//   "E 3 120" more flags than their capacity
//   "E 3 130" a negative count, or a list's entries run past its capacity
//   "E 3 140" a list entry outside 1..size of its variable
//   "E 3 150" the inner list has entries for a variable that the outer
//             list does not touch (every later flag would be shifted)
void SBSET(int32_t NVAR, Arr<const int32_t> sizes, Arr<const int32_t> outcounts, int32_t mmlist,
           int32_t outT, Arr<const int32_t> outlist, Arr<const int32_t> incounts, int32_t inT,
           Arr<const int32_t> inlist, int32_t mmflag, int32_t mmwork, Arr<int32_t> flags,
           int32_t& nflags, int32_t& nones, Arr<int32_t> work, Chr err);

}  // namespace qm
