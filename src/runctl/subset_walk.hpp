// Sets reached through inclusion pairs, and the search for an integer in a
// stretch of an integer array.
//
// Inclusion pairs: pair i (1 to npairs) of the caller's arrays from/to (each
// of declared size `size`) says that set from(i) is a subset of set to(i).
// The walk keeps its path of pair indices in stack(offset + 1) ...
// stack(offset + level) of the caller's array of maxstack entries; the
// caller keeps `level` between calls (0 to start).  Arrays are given as
// pointers to their first element and indexed from 1 in the comments.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// One step of the depth-first walk from `start` through the pairs (in index
// order, never returning to a set already on the path).  found true: a new
// set is reached, to(stack(offset + level)); found false: the walk is over.
// A negative level: "E-CURLEV must not be negative"; a path that would not
// fit in the stack: INCPAR's report naming `maxname`.
void KQNSS(int32_t start, int32_t& level, int32_t size, int32_t npairs, const int32_t* from,
           const int32_t* to, int32_t maxstack, CChr maxname, int32_t offset, int32_t* stack,
           bool& found, Chr err);

// Whether set1 is included in set2: equal sets (level 0), or set2 reached
// by the walk from set1 (level = the length in pairs of the first chain the
// walk finds).  level is set only when included is true.
void KQISS(int32_t set1, int32_t set2, int32_t size, int32_t npairs, const int32_t* from,
           const int32_t* to, bool& included, int32_t& level, int32_t maxstack, CChr maxname,
           int32_t offset, int32_t* stack, Chr err);

// The first position of `value` in array(first) ... array(first + count - 1)
// of an array of declared size `size`: found and pos, or false and 0.  A
// stretch that ends beyond the declared size: "E-END too large"; one that
// starts before position 1: "E-START too small" (banner and origin line).
void IARFD(int32_t value, int32_t size, const int32_t* array, int32_t first, int32_t count,
           bool& found, int32_t& pos, Chr err);

}  // namespace qm
