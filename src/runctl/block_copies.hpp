// Blocks of seven-dimensional arrays: copy a block of one array into the
// same place of another of the same shape (KQEQAR), or set every element of
// a block to one value (KQCVAR).
//
// An array is given with its seven declared extents D1 ... D7 (trailing
// extents 1 for fewer dimensions) and stored column-major: element
// (i1, ..., i7) is at 1-based position i1 + D1*(i2 - 1) + ... +
// D1*...*D6*(i7 - 1).  A block is given by its first positions S1 ... S7 and
// its sizes N1 ... N7.  The block is checked before anything is written;
// a failed check leaves its assertion code ("E 1 110" ... "E 1 370") in the
// error string and both arrays untouched.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// target(i1, ..., i7) = source(i1, ..., i7) over the block.  Sizes of 0
// are allowed and copy nothing.
void KQEQAR(int32_t D1, int32_t D2, int32_t D3, int32_t D4, int32_t D5, int32_t D6, int32_t D7,
            const float* source, float* target, int32_t S1, int32_t S2, int32_t S3, int32_t S4,
            int32_t S5, int32_t S6, int32_t S7, int32_t N1, int32_t N2, int32_t N3, int32_t N4,
            int32_t N5, int32_t N6, int32_t N7, Chr err);

// array(i1, ..., i7) = value over the block.  Every size must be at least 1.
void KQCVAR(int32_t D1, int32_t D2, int32_t D3, int32_t D4, int32_t D5, int32_t D6, int32_t D7,
            float* array, float value, int32_t S1, int32_t S2, int32_t S3, int32_t S4, int32_t S5,
            int32_t S6, int32_t S7, int32_t N1, int32_t N2, int32_t N3, int32_t N4, int32_t N5,
            int32_t N6, int32_t N7, Chr err);

}  // namespace qm
