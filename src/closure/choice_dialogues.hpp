// The dialogues behind the menu and the command loop of the terminal
// choice: the pool and the chosen so far listed (WHICHC, CHWCH), the
// commands' help (CHHLP), one or a few whole variables (CHFEW) and the
// lists of the a and s commands (CHASL).
#pragma once

#include <cstdint>
#include <string>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What every dialogue works on (views of the caller's tables).
struct ChoiceWork {
  int32_t NVAR = 0;
  Arr<const int32_t> sizes;      // 1..NVAR components of each variable
  const CharArray* names = nullptr;  // 1..NVAR, 15 characters
  Arr<const int32_t> firsts;     // 1..NVAR components of the variables before
  ConstChoiceList pool;          // the pool's component list
  const CharArray* poolv = nullptr;  // pool letters, "y" in the pool
  CharArray* target = nullptr;   // target letters, "y" chosen
  Arr<int32_t> tcounts;          // 1..NVAR chosen so far
  std::string adj1, adj2;        // pool adjective, purpose
  std::string letter = "y";      // the target letter of a chosen component
  int32_t width = 80;
  // Set and argument information (absent: setnames null): the number of
  // arguments of each variable (1..NVAR), their set numbers variable after
  // variable, and the set names (12 characters).
  Arr<const int32_t> nargs;
  Arr<const int32_t> argsets;
  const CharArray* setnames = nullptr;
  int32_t numsets = 0;
  // Set sizes, element names and subset tables for "name(args)" (the
  // variable fields are not read); null: subset information not available.
  const ArgumentTables* elements = nullptr;
};

// The tables CLCMPA reads for an entry "name(args)" of this choice: the
// choice's variables with their argument sets, the set names, and the rest
// from w.elements (which must be given).
ArgumentTables choice_argument_tables(const ChoiceWork& w);

// WHICHC: the pool's components on unit (0 the terminal).
void WHICHC(int32_t unit, const ChoiceWork& w, Chr err);
// CHWCH: the components chosen so far (target letter "y").
void CHWCH(int32_t unit, const ChoiceWork& w, Chr err);
// CHHLP: the commands' help; `after` is the text after the "?".
void CHHLP(CChr after, const ChoiceWork& w, Chr err);
// CHFEW: all pool components of one (wanted 1) or a number (wanted 0, the
// number asked) of variables named one per line; ok false after a wrong
// name in recovery mode, "E - Error in non-recovery mode" otherwise.
void CHFEW(ChoiceWork& w, int32_t wanted, bool& ok, Chr err);
// CHSOME: variable by variable, all (a), some (s: how many and which) or
// none (n) of its pool components; w lists them first.  A wrong entry is
// asked again in recovery mode, else "E - Error in non-recovery mode".
void CHSOME(ChoiceWork& w, Chr err);
// CHSVS: all pool components of every variable whose argument sets are
// exactly sets(1..nsets) (none: the variables without arguments); nchosen
// variables.  With none, the message "There are no ...".
void CHSVS(ChoiceWork& w, int32_t nsets, const int32_t* sets, int32_t& nchosen, Chr err);
// CHASL: the items of line after position start for the command a or s.
// Command a: "(sets)" chooses the variables over exactly those sets
// (CLAS, CHSVS; needs setnames); "name(args)" the components its set,
// subset and element arguments denote (CLAS, CLCMPA, then the entry as a
// list; needs setnames and elements); otherwise a whole variable.  Without
// the tables such an item is reported ("Cannot process") and, in recovery
// mode, the next item follows (the tables are never read).  An argument
// list that cannot be read drops the rest of the line ("Ignoring the rest
// of this input line.").  Command s asks for the number and the component
// numbers of each listed variable.  Outside recovery mode a user error is
// "E-Unexpected input in non-recovery mode" (also when CLCMPA or CAI1V2
// refuse an item, without the internal-error banner).
void CHASL(CChr line, int32_t start, CChr command, ChoiceWork& w, Chr err);

}  // namespace qm
