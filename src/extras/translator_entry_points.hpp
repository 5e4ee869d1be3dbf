// The entry points of module zpgdum: routines that the shared statement
// checkers, tokeniser and code stage call only on paths of the ZEPLA
// translator (its own input file, its own error reports, program text),
// which this program never takes.  Each reports that it was called and
// fails, so that a call can never pass unnoticed:
//
//   "\n Subroutine '%t' should not be called in this setting." (terminal),
//   "E-Routine should not be called", the internal-error banner, the origin
//   lines of KQNCAL, then the entry point's own trace-back line.
//
// The entry points use nothing but their error string, so they take
// nothing else: a caller passes only its error string.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The report of a call of a translator-only routine `name` (see above).
void KQNCAL(CChr name, Chr err);

void ZPCDFA(Chr err);  // a step of the code stage of READ statements
void ZPCDSC(Chr err);  // receives lines of program text
void ZPSAOR(Chr err);  // index offsets into intertemporal sets
void ZPSCVI(Chr err);  // a step of FORMULA and UPDATE statements
void ZPSEL(Chr err);
void ZPSESC(Chr err);  // skips a strong comment of the translator's input
void ZPSGNL(Chr err);  // reads the next line of the translator's input
void ZPSGNT(Chr err);
void ZPSGSC(Chr err);  // skips an ordinary comment of the translator's input
void ZPSME(Chr err);   // the translator's own semantic-error report
void ZPSSE(Chr err);   // the translator's own syntax-error report
void ZPSSNM(Chr err);
void ZPTTK9(Chr err);  // a token-record store for another storage limit
void ZPINCP(Chr err);
void ZPTMO(Chr err);   // a step of the argument checker for a count kept 0

// An integer function of a one-letter type and a count, without an error
// string: reports the call like the others and then ends the run at once
// through KQSTOP with exit status 1.  Never returns.
[[noreturn]] int32_t ZPCVMS(CChr type, int32_t count);

}  // namespace qm
