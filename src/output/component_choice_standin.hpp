// Stand-ins for the choice of components from a universe (their owner is
// the closure work: choices at the terminal and from Command-file
// statements).  They cover what the Solution file's set-up needs now; the
// owner replaces this file and removes it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A component list (closure/component_lists.hpp layout) as a choice works
// on it.
struct ChoiceList {
  Arr<int32_t> COUNTS;  // 1..NVAR
  int32_t T = 0;
  Arr<int32_t> LIST;    // 1..MMLIST
};
struct ConstChoiceList {
  Arr<const int32_t> COUNTS;
  int32_t T = 0;
  Arr<const int32_t> LIST;
};

// CMCHSS: the statement beginning with `words` chooses from the universe.
// Without it: default letter "a" the universe, "n" none, "d" the default
// choice, "?" "\n The %t variables have not been specified." and "E-set not
// specified"; another letter "E-Unexpected DEFLT" (banner).  With it, this
// stand-in takes whole variables named after the words (case-blind), each
// with its universe components; another word is "E-Unknown variable in
// choice" after a message.  Then prints the total chosen.
void CMCHSS(CChr universe, CChr words, CChr deflt, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, const ConstChoiceList& from, const ConstChoiceList& dflt,
            int32_t MMLIST, ChoiceList& out, Chr err);

// CHSS: the terminal choice; this stand-in reads one answer: "a" (or blank
// with "a" offered) the universe, "n" none; another answer is "E-Unexpected
// input in non-recovery mode".  Prints the total chosen.
void CHSS(CChr universe, CChr words, CChr letters, int32_t NVAR, const ConstChoiceList& from,
          int32_t MMLIST, ChoiceList& out, Chr err);

}  // namespace qm
