// Stand-in for two routines of the component number lists (their owner is
// the work on entering, parsing and printing component number lists): one
// line of a compact number list, and the marking of one variable's
// components from a component list.  They behave as their owner will, so
// that the listing and the membership flags can be built and tested now;
// the owner replaces this file and removes it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// PRCMPC: writes into text (from its first position) as many of the
// entries LIST(base+1), LIST(base+2), ... of the n entries left as fit in
// `width` characters; runs of three or more consecutive numbers as "M - N",
// items separated by ", ", one position always left free behind a number.
// len: characters used; taken: entries written.  Assertions: base >= 0
// ("E 1 110"), n >= 1 ("E 1 120"), base + n <= mmlist ("E 1 130"), width >=
// 1 ("E 1 140"); a negative number "E-NUMBER expected positive", one of a
// million or more "E-NUMBER too large".  width is at most text's length.
void PRCMPC(int32_t mmlist, Arr<const int32_t> LIST, int32_t n, int32_t base, int32_t width,
            Chr text, int32_t& len, int32_t& taken, Chr err);

// VLSET: count = size: work(1..size) = value (pos unchanged); count <
// size: work(LIST(pos+k)) = value for k = 1..count and pos += count;
// count > size: nothing.  mmlist and inuse play no part.  No errors.
void VLSET(int32_t size, int32_t count, int32_t value, int32_t mmlist, int32_t inuse,
           Arr<const int32_t> LIST, int32_t& pos, Arr<int32_t> work);

}  // namespace qm
