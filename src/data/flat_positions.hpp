// Flat positions in column-major blocks and packed copies of a variable's
// components.
//
// Every array of the model (coefficient, variable, update array) is one
// flat block, first index fastest.  With indices i1..in and extents d1..dn
// the position is i1 + (i2-1)*d1 + (i3-1)*d1*d2 + ... ; the last extent
// never enters it and a scalar (n = 0) is at position 1.  Indices are not
// checked against their extents (callers give indices inside them).
#pragma once

#include <array>
#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Ten (index, extent) pairs; pairs beyond the number of dimensions are not
// read.  Entry k-1 is dimension k.
using Index10 = std::array<int32_t, 10>;

// The flat position of one element of an array of n dimensions (0 to 10).
// Worked in 64 bits.  n outside 0..10: " Not implemented for N = %i." and
// "E-NOT YET IMPLEMENTED"; a position outside the 4-byte integers
// "E-Flat position too large"; the result is then 0.
int32_t ZPDFOR(int32_t n, const Index10& index, const Index10& extent, Chr err);

// The position of a component among the components of its variable (1 for
// the first): pos := ZPDFOR(n, index, extent); the caller adds the
// variable's column offset.
void ZPVCCL(int32_t n, const Index10& index, const Index10& extent, int32_t& pos, Chr err);

// Copies the components of one variable of m arguments (0 to 7), in
// column-major order of the current set sizes, from a block laid out with
// (possibly larger) storage extents into consecutive target positions.
//
//   m         in   number of arguments, 0..7 (above 7: "E-Not implemented")
//   listlen   in   declared length of the argument-set list
//   argsets   in   argument-set list: the set of argument k is argsets(p + k)
//   p         in   position in argsets before the variable's first argument
//   nsets     in   declared length of the two set tables
//   SSZ       in   current size of each set (loop bounds), 1..nsets
//   EXT       in   storage extent of each set (the source layout), 1..nsets
//   srclen    in   declared length of the source array
//   source    in   4-byte values; component (i1..im) is at position
//                  offset + ZPDFOR(m, i, EXT)
//   offset    in   offset of the variable in the source
//   tgtlen    in   declared length of the target array
//   target    out  receives the values at t0 + 1, t0 + 2, ...
//   t0        in   target position before the first value (not changed)
//   err       in/out
//
// A set of current size 0 or less gives no components.  Every set number
// and position is checked before it is used: an argument beyond listlen or
// a set outside 1..nsets is "E-Set number out of range"; a source position
// outside 1..srclen "E-Component outside the source array"; a target
// position outside 1..tgtlen "E-Component outside the target array" (the
// values before it are then copied).  The values are moved bit for bit.
void ZVCMP1(int32_t m, int32_t listlen, const int32_t* argsets, int32_t p, int32_t nsets,
            const int32_t* SSZ, const int32_t* EXT, int32_t srclen, const float* source,
            int32_t offset, int32_t tgtlen, float* target, int32_t t0, Chr err);
// The same for integer values.
void ZVCMP1(int32_t m, int32_t listlen, const int32_t* argsets, int32_t p, int32_t nsets,
            const int32_t* SSZ, const int32_t* EXT, int32_t srclen, const int32_t* source,
            int32_t offset, int32_t tgtlen, int32_t* target, int32_t t0, Chr err);

}  // namespace qm
