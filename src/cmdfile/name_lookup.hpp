// A name looked up in a list of names without regard to case, trailing
// blanks ignored: sets, variables, coefficients, files and elements are
// found this way throughout the program.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// found := whether one of the entries first .. first+count-1 of list (cap
// entries) equals name; index := the first such entry.  An entry equals the
// name when its characters after the name's length L (ZPSLL) are blank, its
// character L is not blank and its first L characters agree with the
// name's, letters in either case.  first must be at least 1 ("E 1 110") and
// first+count-1 at most cap ("E 1 120"); count below 1 finds nothing.  A
// name of length 0 finds the first blank entry; a blank name of positive
// length, or one longer than the entries, finds nothing.  A name longer
// than 200 characters is refused (parameter "MMLEN").
void GICFD(CChr name, int32_t cap, const CharArray& list, int32_t first, int32_t count,
           bool& found, int32_t& index, Chr err);
// The same over entries of entrylen characters stored one after another
// from list (cap entries).
void GICFD(CChr name, int32_t cap, const char* list, int32_t entrylen, int32_t first,
           int32_t count, bool& found, int32_t& index, Chr err);

}  // namespace qm
