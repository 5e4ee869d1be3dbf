// One-letter answers and the case twins of letters.
#pragma once

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads one answer (KQINCS) into the one-character field answer and accepts
// it when it, or its case twin, is one of the characters of allowed; the
// answer is returned in the case in which it stands in allowed (a blank in
// allowed accepts the empty answer).  Otherwise the choices are shown and,
// in recovery mode, the answer is asked for again; in non-recovery mode the
// run ends ("E-Unexpected choice in batch").
void ANSCK(Chr answer, CChr allowed, Chr err);

// result(i) := the case twin of text(i) for every position of text; the rest
// of result is left as it is.  result must be at least as long as text.
void CHCS(CChr text, Chr result, Chr err);

// The case twin of one character: a-z and A-Z swap case, every other
// character is its own twin.  Both fields must be one character long.
void CHCS1(CChr ch, Chr twin, Chr err);

}  // namespace qm
