// Reports of floating-point problems.  The program never traps on an
// overflow, a division by zero or an invalid operation: each leaves a
// sticky flag, and these checks turn the flags into reports.  The three
// flags counted are overflow, division by zero and invalid operation; the
// others (underflow, inexact, denormal) are never reported and are cleared
// with the rest.
//
// KQAPRW is the check that the model's code makes before and after every
// formula, submatrix, backsolve and update; its path without a problem is a
// single read-and-clear of the flags.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads the flags (and clears all of them when clear is true).  any: one of
// the three is set; problems: their names in the order "arithmetic
// overflow", "division by zero", "invalid operation", joined by ", " (blank
// when none).  The error string is not used.
void KQAPRB(bool clear, bool& any, Chr problems, Chr err);

// Reads and clears the flags; on a problem prints the report with the two
// location texts (the second may be blank) and sets "E-Arithmetic problem -"
// followed by the problem names.
void KQAPRW(CChr location1, CChr location2, Chr err);

// The check of the solution-combining code: on a problem (flags read, and
// cleared when clear is true) prints the problem names and text1/text2 with
// the name of component cmpno of variable vcno for their "%t", and sets
// found; the error string is not set.  The tables are those of KQCTA2
// (closure/component_names.hpp); unused1 and unused2 play no part.
void KQAPSC(int32_t vcno, int32_t cmpno, CChr text1, CChr text2, int32_t capargc, int32_t numvar,
            const CharArray& names, const int32_t* nargs, int32_t capargs, const int32_t* argsets,
            int32_t capsets, const CharArray& stelst, const int32_t* ssz, int32_t capel,
            const CharArray& stel, bool clear, int32_t unused1, int32_t unused2, bool& found,
            Chr err);

}  // namespace qm
