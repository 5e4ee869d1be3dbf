// The basic options: how a run talks to its user.
//
//   bat  run in batch (non-recovery mode)     bpr  brief prompts
//   sti  answers from a Stored-input file     sif  store the answers on a file
//   log  output to a log file                 asi  add to an incomplete
//                                                  Stored-input file
//   rpt  a report file                        klg  keep the temporary log
//   dro  a file to delete if the run ends without error
//   dre  a file to delete if the run ends with an error
//
// They are chosen at start-up from the command line (KQCBOP, with or without
// the menu) and later in the options menu of the simulation, which hands
// basic codes to KQPBOP.  The selection state lives with the caller from
// the first KQPBOP to KQSBOP.  Codes are matched in lower case.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The state of one selection, held by its caller.  A fresh selection has
// every flag false, no Stored-input file and the temporary log running.
struct BasicOptions {
  bool batch = false;
  bool brief = false;
  Text<1> sti = "n";      // 'n' none, 'u' taking answers, 'a' adding
  bool storing = false;
  bool logging = false;
  Text<70> status;        // what the last KQPBOP did
  bool tmplog = true;     // the temporary log is still the log
  bool report = false;
  bool keep_tmplog = false;
};

// Whether code (3 characters) is one of the ten basic options.
void KQBOP(CChr code, bool& isbasic, Chr err);

// Selects ("+") or deselects ("-") one option; the state items are in and
// out; identification: the program's identification line (the heading of a
// new log file).
void KQPBOP(CChr sign, CChr code, bool& batch, bool& brief, Chr sti, bool& storing, bool& logging,
            Chr status, CChr identification, bool& tmplog, bool& report, bool& keep_tmplog,
            Chr err);
// The same with the state in one record.
void KQPBOP(CChr sign, CChr code, BasicOptions& o, CChr identification, Chr err);

// Ends a selection: batch gives non-recovery mode, brief brief prompts; the
// report file receives the release and the Stored-input file's name.
void KQSBOP(bool batch, bool brief, Chr err);

// The basic options at start-up: those of the command line (without the
// menu when "-sti" or "-cmf" was given), then, unless cmdonly, the menu.
void KQCBOP(CChr identification, bool cmdonly, Chr err);

// The log file named on the command line whose opening start-up deferred
// (KQBAS1::LOGDEF): made new now, once the files the run reads are noted
// (runctl/input_files.hpp), and given what the temporary log holds.  One
// of those files is refused ("E-Unable to open log file"), and the
// temporary log stays the run's log.  Nothing when nothing was deferred.
void open_deferred_log(Chr err);

// In a run without a Command file the prompts after the Auxiliary files
// still name files to read (the data files, the file the closure is taken
// from, a file of shocks) and to make: the deferred log is not made yet.
// Its name, refused already when it is one of the files the run reads so
// far ("E-Unable to open log file"), becomes a planned output
// (runctl/input_files.hpp), which those prompts neither read nor make, and
// the temporary log stays the run's log (KQBAS1::LOGWAIT).  Nothing when
// nothing was deferred.
void hold_deferred_log(Chr err);

// The log held by hold_deferred_log is made, as open_deferred_log makes it,
// once the run has named every file it reads: after the shocks are set up,
// or at the end of a run that sets up none.  Nothing held: nothing is done.
void place_waiting_log(Chr err);

// The basic-options menu: part "top" (the options with those in effect
// marked) or "bot" (how to select).  title: "KORVANE".
void KQDBOP(CChr title, CChr part, bool batch, bool brief, CChr sti, bool storing, bool logging,
            Chr err);

// Asks for the DEBUG options: how many (at most min(count, 100)) and which;
// switches(1..count) become 0 or 1.
void KQDBSL(int32_t count, int32_t* switches, Chr err);

}  // namespace qm
