// Stand-in for KQLSTC, the running list of numbers printed compactly, until
// the owner of the closure routines provides it.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// more = 1: adds number to the list, consecutive numbers joining into one
// range; more = 0: prints what is pending and ends the list.  A piece is a
// number or "first-last"; pieces are separated by ", " and the list begins
// with a blank.  When a piece and its separator would make the line longer
// than width - 1, the line ends with "," and is printed (unit 0: the
// terminal) and the piece begins the next line.  line (80 characters),
// started, last, first and length are the caller's running state; started
// is 0 for a new list.
void KQLSTC(int32_t unit, int32_t width, Chr line, int32_t more, int32_t number, int32_t& started,
            int32_t& last, int32_t& first, int32_t& length, Chr err);

}  // namespace qm
