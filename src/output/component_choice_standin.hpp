// Stand-in for the terminal choice of components from a universe (its
// owner is the closure work).  It covers what the Solution file's set-up
// needs now; the owner replaces this file and removes it.
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CHSS: the terminal choice; this stand-in reads one answer: "a" (or blank
// with "a" offered) the universe, "n" none; another answer is "E-Unexpected
// input in non-recovery mode".  Prints the total chosen.
void CHSS(CChr universe, CChr words, CChr letters, int32_t NVAR, const ConstChoiceList& from,
          int32_t MMLIST, ChoiceList& out, Chr err);

}  // namespace qm
