// The tables that name a component of a result in a message (for KQAPSC),
// as one view: the caller's tables of the variables whose results are
// combined, and the set tables that name their elements.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

struct ResultNames {
  int32_t capargc = 0;                 // capacity of nargs (and names)
  int32_t numvar = 0;                  // variables in use
  const CharArray* names = nullptr;    // (1..numvar) variable names (15 characters)
  const int32_t* nargs = nullptr;      // [0..numvar-1] argument counts
  int32_t capargs = 0;                 // capacity of argsets
  const int32_t* argsets = nullptr;    // argument set numbers, in variable order
  int32_t capsets = 0;                 // MMNST
  const CharArray* stelst = nullptr;   // (1..MMNST) "k" when a set's element names are known
  const int32_t* ssz = nullptr;        // [0..MMNST-1] current set sizes
  int32_t capel = 0;                   // MMEL
  const CharArray* stel = nullptr;     // (1..MMEL) element names
};

}  // namespace qm
