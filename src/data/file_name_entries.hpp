// Guards of the actual-file-name table and the sizes of the condensed
// system: which objects (variables, equations) belong to it, how many
// components each has, and where each starts among the columns and rows.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Checks that AFN(row, version) exists and holds a name before a logical
// file is opened, read or repositioned.  MMNFL is the first extent of AFN
// (JVINC5::AFN, *512, MMNFL x 9).  row outside 1..MMNFL: "E-ARG1 problem";
// version outside 1..9: "E-ARG2 problem" (neither looks at the table); a
// blank entry: " [AFN(%i,%i) is blank.]" and "E-AFN problem".  All three
// are internal errors (banner and origin lines).
void ZVCFN(int32_t MMNFL, const CharArray& AFN, int32_t row, int32_t version, Chr err);

// The number of components of each object of the condensed system, 0 for
// the others.
//
//   n         in   number of objects
//   counts    in   number of arguments of each object, 1..n
//   listlen   in   entries of argsets in use
//   argsets   in   argument sets of all objects one after another
//   flags     in   *1 per object: "y" in the condensed system, "n" not
//   nsets     in   number of sets (length of SSZ)
//   SSZ       in   current size of each set
//   sizes     out  product of the sizes of the object's argument sets (1
//                  without arguments) for "y", 0 for "n"
//   err       in/out
// Codes: another flag "E-Unexpected OBINCH" (internal); an argument list
// beyond listlen the assertion "E 1 206", a set outside 1..nsets "E 2 206"
// (each checked before it is used).
void ZVOBSZ(int32_t n, Arr<int32_t> counts, int32_t listlen, Arr<int32_t> argsets,
            const CharArray& flags, int32_t nsets, Arr<int32_t> SSZ, Arr<int32_t> sizes, Chr err);

// Column offsets of the variables and row offsets of the equations in the
// condensed system, and the numbers of columns and rows.
//
//   nvar, varsizes, varstatus   in   variables: size, *1 status ("c" in
//                                    the condensed system)
//   neq, eqsizes, eqstatus      in   equations likewise
//   coloff, rowoff              out  offset (from 0): the sizes of the
//                                    objects of status "c" before it
//   NCOL, NROW                  out  the totals
//   err                         in/out
// An empty condensed system is reported whatever the number of objects:
// no columns "E-No vectors in condensed system", else no rows "E-No
// equations in condensed system" (internal errors; the offsets and totals
// are set all the same).
void ZVRCBF(int32_t nvar, Arr<int32_t> varsizes, const CharArray& varstatus, int32_t neq,
            Arr<int32_t> eqsizes, const CharArray& eqstatus, Arr<int32_t> coloff,
            Arr<int32_t> rowoff, int32_t& NCOL, int32_t& NROW, Chr err);

}  // namespace qm
