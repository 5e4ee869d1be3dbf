// The per-component logic of the complementarity checks (ZVCPS1): the
// state of every component before and after a stretch of the simulation,
// where in a step of the approximate run a state changes and whether the
// step is redone, the closure swap and the shocks that hold each state in
// the accurate run, the comparison of the accurate run's states with the
// approximate run's, the bound and accuracy checks, the "$CPINFO" values
// and the summaries of state changes.
//
// States, with D = VAR - EXP in double precision:
//   kind "B": 1 when LB > D, 3 when UB < D, else 2;
//   kind "L": 1 when LB > D, else 2;     kind "U": 3 when UB < D, else 2.
// A state's own condition (state 1: VAR = LB, 2: EXP = 0, 3: VAR = UB) is
// taken as holding within TOL = 0.00002 (0 with debug option 186).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The words of the simulation driver for the steps of the approximate run.
struct CompStepWords {
  int32_t redo = 0;        // redo-step flag
  int32_t lengthen = 0;    // lengthen flag
  double frac = 1.0;       // state-change fraction
  double cpslen = 0.0;     // CPSLEN
  int32_t redo_steps = 1;  // option "complementarity redo_steps"
};

// The condensed variables, the closure and shocks (as letters and counts)
// and the shock values that ZVCPS1 reads and, for "acc", changes.
struct CompSystem {
  int32_t numvc = 0;
  Arr<const int32_t> ncomp;     // (numvc) component counts
  Arr<const int32_t> offset;    // (numvc) components of variables 1..v-1
  const CharArray* cvtype = nullptr;  // *1 change-type letters
  const CharArray* names = nullptr;   // *15 names
  const int32_t* nargs = nullptr;     // argument counts
  int32_t dargs = 0;
  const int32_t* args = nullptr;      // argument set numbers, variable after variable
  int32_t mmnst = 0;
  const CharArray* stelst = nullptr;  // *1 "k" when a set's element names are known
  const int32_t* ssz = nullptr;       // set sizes
  int32_t mmel = 0;
  const CharArray* stel = nullptr;    // *12 element names
  Arr<int32_t> exo, endo, shk;  // (numvc) exogenous, endogenous, shocked counts
  int32_t mmncol = 0;
  CharArray* bgset1 = nullptr;  // *1 "x"/"n" per global component
  CharArray* sbset1 = nullptr;  // *1 "y"/"n" per global component
  int32_t mmshk = 0;
  int32_t* tshock = nullptr;
  float* shock = nullptr;       // (mmshk) ordered by global component number
  Arr<const int32_t> cmpwk1;    // complementarity component -> VAR component
};

// One complementarity as ZVCPSC hands it over.
struct CompOne {
  std::string name;             // 20 characters at most
  int32_t j = 1, numcp = 1;
  char kind = 'L', lbform = 's', ubform = 's';
  float lbc = 0.0f, ubc = 0.0f; // constant bounds
  int32_t lblev = 0, lbvar = 0, lbdif = 0;  // levels-variable lower bound: flag, its
  int32_t ublev = 0, ubvar = 0, ubdif = 0;  // condensed variable, difference variable
  int32_t sizes[7] = {1, 1, 1, 1, 1, 1, 1}; // the complementarity's set sizes, padded
  // NCOMP values each; a bound pointer may be null for a constant bound.
  const float *varpre = nullptr, *exppre = nullptr, *varpost = nullptr, *exppost = nullptr;
  const float *lbpre = nullptr, *ubpre = nullptr, *lbpost = nullptr, *ubpost = nullptr;
  int32_t cvar = 0, cexp = 0, cdum = 0;     // condensed numbers
  char vartype = 'c', exptype = 'c';       // their change-type letters (VAR, EXP)
  std::string varcoef;                      // VAR coefficient's name
  int32_t cppos = 0;                        // position before its components in CPCST
  int32_t step = 1;                         // STEP of "end-step"
  float* cpinfo = nullptr;                  // "end": the "$CPINFO" values
  int32_t cpinfosize = 0;
};

// The "$CPINFO" item names of a complementarity of the given kind, in the
// order of the array (debug option 181 gives the other order).
std::vector<std::string> cpinfo_items(char kind, bool other_order);

// ZVCPS1: the work of one complementarity for action ACTION ("acc",
// "end-step", "end-subint", "end", "rep-states").  cpcst/dcpcst: the
// post-states of the approximate run ('1', '2', '3' as character codes).
// problem (out at j = 1 of "end"/"end-subint", then raised): a state or
// bound problem; summary: print the "end-subint" summary; approx: the
// approximate-run option.
// Internal errors (banner): "E-Unexpected ACTION", "E-CVCNCP problem",
// "E-Dummy variable was shocked in approx sim", "E-Division by zero 1/2/3",
// "E-STFRA0 problem", "E-Unexpected APRPST value", "E-Unexpected DPOS
// value ", "E-Unexpected VPOS/EPOS value ", "E-Expect no shock in approx
// run to dummy variable/lower-bound-diff/upper-bound-diff".  User errors:
// "E-Division by zero getting Comp Var shock"; INCPAR's naming "MMSHK"
// when SHOCK lacks room for the shocks of "acc" (checked before any is
// added).  Warnings: "W-At least one pre-sim state not very accurate",
// "W-At least one post-sim state not very accurate".
void ZVCPS1(CChr action, const CompOne& c, CompSystem& sys, CompStepWords& w, int32_t dcpcst,
            int32_t* cpcst, int32_t& problem, int32_t summary, int32_t approx,
            Arr<const int32_t> debg, Chr err);

}  // namespace qm
