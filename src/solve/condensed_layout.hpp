// The rows and columns of the condensed system: the layout of the
// variables and equations (ZVPREQ) and the lists of the variables of the
// condensed system (ZVCVC).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// One kind of object (the variables or the equations) as ZVPREQ takes it.
struct ObjectLayout {
  int32_t count = 0;                    // number of objects
  Arr<int32_t> nargs;                   // (count) number of argument sets of each
  const CharArray* insystem = nullptr;  // (count) "y" in the system, "n" not
  Arr<int32_t> sizes;                   // (count) out: product of the argument set sizes, 0 for "n"
  const CharArray* status = nullptr;    // (count) status letter ("c" condensed)
  int32_t listlen = 0;                  // length of the argument-set list
  Arr<int32_t> argsets;                 // (listlen) argument sets, object after object
};

// Lays out the condensed system once the sets are known: the sizes of the
// variables and equations, the column offset of each variable and the row
// offset of each equation (offsets from 0 over the objects of status "c"),
// NCOL and NROW; then checks NROW <= MMNROW and NCOL <= MMNCOL.  A failed
// check prints the parameter problem (INCPAR) and, after both checks, fails
// with "E-At least one of MMNROW,MMNCOL is too small".
void ZVPREQ(const ObjectLayout& vars, const ObjectLayout& eqs, int32_t nsets, Arr<int32_t> SSZ,
            int32_t MMNCOL, int32_t MMNROW, Arr<int32_t> coloff, int32_t& NCOL, Arr<int32_t> rowoff,
            int32_t& NROW, Chr err);

// The variables of the condensed system: action "c" those of status "c",
// action "b" those of status "c" or "b"; the k-th such variable's name (15
// characters) into names_out(k) and its size into sizes_out(k).  The count
// must equal expected (assertion "E 1 100"); another action is "E-Unexpected
// ACTION" (banner).  At most the length of the outputs is filled.
void ZVCVC(CChr action, int32_t nvar, const CharArray& names, Arr<int32_t> sizes,
           const CharArray& status, int32_t expected, CharArray& names_out, Arr<int32_t> sizes_out,
           Chr err);

}  // namespace qm
