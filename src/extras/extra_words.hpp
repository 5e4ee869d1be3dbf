// The words shared by the extra-statement pass, its front ends, the
// statement checkers, the tokeniser and the diagnostics (module ZPXCOM),
// one of each for the program, and the statement context that every
// checker passes unchanged to the tokeniser and the error reports.
//
//   RDCPOS   position in CMCH of the last character the tokeniser read.  The
//            pass sets it behind a statement's keyword before the statement's
//            front end runs; only the tokeniser moves it on (ZPSGNC), back by
//            one when a token ends on the next token's character (ZPSNT2),
//            and ZPSRRP puts it back.
//   SVRDCP   the one saved copy of RDCPOS (ZPSSRP), valid while SVSAVD
//   SVSAVD   true from ZPSSRP until ZPSRRP
//   STMTOK   the statement in hand has had no error: set by the pass before
//            each statement, cleared by ZPSSE2 and ZPSME2 (and by front ends
//            for errors of their own); the code stage runs only while set
//   PASSOK   no extra statement has had an error: set once when the pass
//            starts (ZVPEAC, ZVPEBG), only ever cleared (with STMTOK); read
//            by ZVPEND, which stops the run when it is clear
//   SEMCHK   semantic checks are made: set when the pass starts and never
//            cleared here; ZPSME2 refuses to report while it is clear
//   INFUN    unit of the INF scratch file, taken by the pass; every checker
//            explanation goes to the terminal and to this unit ("b")
//   EL2UN    unit of the element-name scratch file, copied in by the pass
//   TKSTOR   token-record storage switch: 0, the records are kept in memory
//   NSSBEF   NUMSS as it stood when the statement in hand was reached
//
// Invariants between calls: SVSAVD false means SVRDCP is not to be used;
// PASSOK false implies some report was made since the pass began; while a
// statement is checked, RDCPOS lies in |CMST(num)|-1 .. CMEN(num).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

namespace ZPXCOM {
inline int32_t RDCPOS = 0;
inline int32_t SVRDCP = 0;
inline bool SVSAVD = false;
inline bool STMTOK = false;
inline bool PASSOK = false;
inline bool SEMCHK = false;
inline int32_t INFUN = 0;
inline int32_t EL2UN = 0;
inline int32_t TKSTOR = 0;
inline int32_t NSSBEF = 0;
}  // namespace ZPXCOM

// Every word of ZPXCOM back to its value before any pass (for tests).
void reset_extra_words();

// The statement context: statement num of the Command-file store, read up
// to endpos (its CMEN entry, the position of its ";").  EXTRAS marks a
// statement read from the Command file and is always true in this program;
// the translator's own statement source is never reached.
struct StmtContext {
  int32_t MMCM = 0;        // statement slots: the length of CMST and CMEN
  Arr<int32_t> CMST;       // start of each stored statement (negative: taken)
  Arr<int32_t> CMEN;       // end (the ";") of each stored statement
  int32_t num = 0;         // the statement's number in the store
  int32_t MMCMCH = 0;      // the length of CMCH
  Arr<char> CMCH;          // the stored characters
  int32_t endpos = 0;      // CMEN(num)
  bool EXTRAS = true;
};

// The context of statement num of the Command-file store (model/
// command_store.hpp).
StmtContext command_store_context(int32_t num);

}  // namespace qm
