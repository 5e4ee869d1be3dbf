// The choice of components at the terminal (or from the Stored-input
// file): the one-letter menu (CHSS) and its command loop of lists (CHSSL).
#pragma once

#include <cstdint>

#include "closure/choice_dialogues.hpp"
#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CHSS: the menu of ways to choose components of the pool.
//
//   pooladj    what the pool's components are ("exogenous", "endogenous",
//              "all", or a blank)
//   purpose    what the chosen components become ("shocked", ...)
//   letters    the offered menu letters, from "amn1fsLw", in menu order
//   NVAR, names, sizes   the variables (names 15 characters)
//   MMLIST, listname     capacity of the lists and its name ("MMLIST")
//   pool       the pool's component list (unchanged)
//   out, total (out) the chosen components and their number
//   width      line width of the messages (80)
// The letter vectors are kept inside the call.  A letter outside
// "amn1fsLw": "E--UNEXPECTED CHOICE IN GLOBANSCHOICE".  An unsuccessful
// choice is asked again in recovery mode; otherwise "E-Unexpected input in
// non-recovery mode".  F is left out of the menu when no variable has a
// pool component.  The loop's command m (variables without arguments)
// needs args; with a null args it says so and does nothing.
void CHSS(CChr pooladj, CChr purpose, CChr letters, int32_t NVAR, const CharArray& names,
          Arr<const int32_t> sizes, int32_t MMLIST, CChr listname, const ConstChoiceList& pool,
          ChoiceList& out, int32_t& total, int32_t width, const ChoiceArguments* args,
          Chr err);

// CHSSL: the command loop of lists; commands one per line until f (finish)
// or q (quit: quit := true, after "[y/n]" in recovery mode).  The target
// becomes out either way; total is its number of components.  width is also
// the length of an input line (at most 200, "E-Variable LINE not long
// enough").  A line that is not a command: "E - Error in non-recovery mode"
// in non-recovery mode, else the offer of the list of commands.
void CHSSL(int32_t NVAR, Arr<const int32_t> sizes, const CharArray& names,
           const ConstChoiceList& pool, int32_t MMLIST, CChr listname, CChr pooladj,
           CChr purpose, bool& quit, int32_t& total, ChoiceList& out, int32_t width,
           const ChoiceArguments* args, Chr err);

}  // namespace qm
