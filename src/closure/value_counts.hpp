// The count of values a shock file or closure-values file holds against the
// components of its variable.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"

namespace qm {

// "Expected N values but found M.", M in full: a file's size line may
// declare more values than 32 bits count ("more than ..." past 64 bits).
void say_value_count(int64_t expected, int64_t found, Chr err);

// Whether a read refused by its reader (its vector too small for the sizes
// the file declared) deserves the count too: the reader asks only for a
// larger vector (MMSHK), which no user can give, while the file holds more
// values than the variable has components.  room: the values the vector
// had room for.
bool count_refused_read(int64_t declared, int64_t room, int64_t expected);

}  // namespace qm
