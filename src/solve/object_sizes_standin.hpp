// Stand-ins for ZVOBSZ and ZVRCBF (sizes and offsets of the model's
// objects), until the owner of the data-file routines provides them.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// For each of the n objects: with flag "y" the product of the sizes of its
// counts(i) argument sets, taken consecutively from argsets(1..listlen);
// with "n" 0; any other flag "E-Unexpected OBINCH" (banner).  An argument
// list longer than listlen or a set number outside 1..nsets is the
// assertion "E 1 206" / "E 2 206".
void ZVOBSZ(int32_t n, Arr<int32_t> counts, int32_t listlen, Arr<int32_t> argsets,
            const CharArray& flags, int32_t nsets, Arr<int32_t> SSZ, Arr<int32_t> sizes, Chr err);

// Offsets (from 0) of the variables (columns) and the equations (rows): each
// adds the size of the preceding object of status "c"; the totals NCOL and
// NROW add the last object when it has status "c".  An empty system: "E-No
// vectors in condensed system" / "E-No equations in condensed system".
void ZVRCBF(int32_t nvar, Arr<int32_t> varsizes, const CharArray& varstatus, int32_t neq,
            Arr<int32_t> eqsizes, const CharArray& eqstatus, Arr<int32_t> coloff,
            Arr<int32_t> rowoff, int32_t& NCOL, int32_t& NROW, Chr err);

}  // namespace qm
