// Levels results of the reported variables (status "c" or "b"): which have
// levels values (ZVLEVC), their levels before the simulation (ZVORLV) and
// after it with the change of the levels (ZVFNLV).
//
// Two positions walk the reported variables in number order: the
// component position j (every reported variable's size) indexes LEVRES and
// LEVOK; the levels position l (only variables with VCLV not 0) indexes the
// levels arrays (PRELEV, PSTLEV, PRELVI, PSTLVI).  Variables of another
// status move neither.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The variable tables the three routines read (index v = 1..NUMVC).
//
// | member | meaning                                                      |
// |--------|--------------------------------------------------------------|
// | NUMVC  | variables of the model                                       |
// | VCST   | (NUMVC) *1 status; "c" and "b" are reported                  |
// | size   | size[v-1]: number of components of v                         |
// | VCLV   | VCLV[v-1]: > 0 its levels coefficient, 0 none, < 0 constant  |
// | VCLC   | (NUMVC) *16 the levels constant as text (VCLV < 0)           |
struct LevelsVariables {
  int32_t NUMVC = 0;
  const CharArray* VCST = nullptr;
  const int32_t* size = nullptr;
  const int32_t* VCLV = nullptr;
  const CharArray* VCLC = nullptr;
};

// LVFLAG(k) "y"/"n" for the k-th reported variable; TLVAL the components
// with levels.  "E-Unexpected KBVC" (banner) when the reported variables
// are not nreported.
void ZVLEVC(const LevelsVariables& v, int32_t nreported, CharArray& LVFLAG, int32_t& TLVAL, Chr err);

// Action "1": the levels of variable t before the simulation.
//   skip     true: only the levels array (PRELVI), LEVRES and LEVOK untouched
//   LEVRES   (MBNCOL, 3) column 1 set;  LEVOK (MBNCOL) *1 "y"/"n"
//   levels   levels array, levels[l+i-1] for component i
//   RCMEM    the levels coefficient's values (VCLV(t) > 0), copied in by
//            the caller
//   missing  the value of components without levels (1.0E10)
// "E-VCLEVC conversion error" (banner) for a constant that is no number.
void ZVORLV(CChr action, int32_t t, bool skip, const LevelsVariables& v, Array<float>& LEVRES,
            CharArray& LEVOK, float* levels, const float* RCMEM, float missing, Chr err);

// The levels after the simulation from ENDSOL (ENDSOL[j+i-1], the
// cumulative result of component i at component position j).
//   skip     true: only the levels array (PSTLVI)
//   BVTP     (reported) *1 "p" percentage change, "c" change
//   PRELEV   levels before the simulation, by levels position
//   levels   out: PSTLEV or PSTLVI
// "E-Unexpected TYPE,VCLEV", "E-Unexpected LEVOK value" (banner).
void ZVFNLV(bool skip, const LevelsVariables& v, const CharArray& BVTP, const float* ENDSOL,
            Array<float>& LEVRES, CharArray& LEVOK, const float* PRELEV, float* levels,
            float missing, Chr err);

}  // namespace qm
