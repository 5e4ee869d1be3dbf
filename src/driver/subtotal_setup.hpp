// The run's subtotal work file and what the set-up of the subtotals
// (MainPhases::set_up_subtotals, FXUIST) reads besides the shared lists of
// JVINC5 (EXLST/TEXLST, SHLST/TSHLST, SBLIST/TSUBLI, capacity MMLIST).
//
// | word | meaning | set by |
// |---|---|---|
// | SBTUN | unit of the subtotal work file (0: none taken yet) | set_up_subtotals (from the unit pool) |
// | SBTOPN | the subtotal work file is open | FXUIST |
// | SLNAME | the Solution file's name | the opening of the run's output files |
// | NVAR, sizes, names | the condensed variables (names 15 characters) | the closure set-up |
// | nargs, argsets | (NVAR) arguments of each condensed variable; their set numbers, variable after variable | the closure set-up |
// | exocounts, shkcounts | (NVAR) exogenous and shocked components of each | the closure and shock set-up |
// | subcounts | (NVAR) the last subtotal's counts | set_up_subtotals (allocates), FXUIST, ZVPRS |
// | SBDESC | the last subtotal's description | FXUIST, ZVPRS |
// reset_subtotal_setup() clears them all (tests).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm::SBTRUN {

inline int32_t SBTUN = 0;
inline bool SBTOPN = false;
inline Text<512> SLNAME;
inline int32_t NVAR = 0;
inline Arr<const int32_t> sizes, nargs, argsets, exocounts, shkcounts;
inline const CharArray* names = nullptr;
inline Array<int32_t> subcounts;
inline Text<77> SBDESC;

inline void reset_subtotal_setup() {
  SBTUN = 0;
  SBTOPN = false;
  SLNAME = " ";
  NVAR = 0;
  sizes = nargs = argsets = exocounts = shkcounts = Arr<const int32_t>();
  names = nullptr;
  subcounts = Array<int32_t>();
  SBDESC = " ";
}

}  // namespace qm::SBTRUN
