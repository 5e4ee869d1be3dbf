// The complementarity state checks (ZVCPSC) at the five points of a
// simulation, and the levels values of one levels variable (ZVCPLV).
//
//   action        when                                  PRE / POST values
//   "end-step"    after every step of the approximate   current / after the update
//   "acc"         end of the approximate run            PRELVI / after the update
//   "end-subint"  end of a subinterval's accurate run   PRELVI / PSTLVI
//   "end"         end of the run ("$CPINFO" arrays)      PRELEV / PSTLEV
//   "rep-states"  singular system in the approximate    current / none
//
// The "$CPINFO" array of complementarity j, written at "end" to the SLC
// file: header "C" and j in three digits ("C001"), coefficient name the
// first 12 characters of the complementarity's name, long name
// "Complementarity " + name; NARGS + 1 dimensions (NARGS the EXP
// coefficient's argument count): the sizes of its argument sets, then 8
// (kind "L" or "U") or 10 (kind "B") items; sets the argument sets and
// "$CPINFO" (letter "k", element names the items of cpinfo_items,
// complementarity_states.hpp); value (c, m) at c + (m - 1) NCOMP.
#pragma once

#include <cstdint>

#include "closure/complementarity_states.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The model tables the checks read (all 1-based through the pointers:
// x[i - 1] is entry i).
struct CompModelTables {
  // sets
  int32_t mmnst = 0;
  const Array<int32_t>* SSZ = nullptr;  // the model's set sizes (JVINC5::SSZ layout)
  const CharArray* stnm = nullptr;      // *12 set names
  const CharArray* stelst = nullptr;    // *1 "k": element names known
  const int32_t* elad = nullptr;        // first element name of each set in stel
  int32_t mmel = 0;
  const CharArray* stel = nullptr;      // *12 element names
  // subsets: small set, big set, start of the map in ssmp
  int32_t numss = 0;
  const int32_t* ssltsn = nullptr;
  const int32_t* ssbgsn = nullptr;
  const int32_t* ssmpst = nullptr;
  int32_t dssmp = 0;
  const int32_t* ssmp = nullptr;
  // coefficients
  int32_t ncoef = 0;
  const CharArray* csnm = nullptr;      // *12 names
  const int32_t* csnarg = nullptr;      // argument counts
  const int32_t* csarg1 = nullptr;      // position of the first argument in csargs (1-based)
  const int32_t* csdif = nullptr;       // model variable whose levels it holds, 0 none
  int32_t dcsarg = 0;
  const int32_t* csargs = nullptr;      // argument set numbers
  // model variables
  int32_t nvar = 0;
  const CharArray* vstat = nullptr;     // *1 status: "c" condensed, "b" backsolved
  const int32_t* vncomp = nullptr;      // component counts
  const int32_t* vclev = nullptr;       // coefficient holding its levels values, 0 none
};

// The closure lists that "acc" rebuilds from the letters, and the place of
// the accurate run's shocks.
struct CompClosureLists {
  int32_t mmlist = 0;
  int32_t* texlst = nullptr;
  Arr<int32_t> exlst;
  int32_t* tndlst = nullptr;
  Arr<int32_t> endlst;
  int32_t* tshlst = nullptr;
  Arr<int32_t> shlst;
  int32_t swkun = 0;                    // the shock work file
};

// The SLC file and its two state words; solwritten: results are already on
// the Solution file; present: the run has an SLC file (without one,
// "slc file = no ;", "end" writes no "$CPINFO" arrays and closes nothing).
struct CompSlcFile {
  int32_t unit = 0;
  bool* opened = nullptr;
  bool* written = nullptr;
  bool solwritten = false;
  bool present = true;
};

// ZVCPSC.
//
//   action      the action (trailing blanks aside)
//   step        STEP of "end-step"
//   nsubint     subintervals
//   approx      the approximate-run option
//   autoac      automatic accuracy
//   accepted    out: 0 when the subinterval is to be redone shorter
//   t           the model tables
//   sys         condensed variables, counts, letters BGSET1/SBSET1, SHOCK
//               and the component map CMPWK1 (sys.cmpwk1 views cmpwk1)
//   cmpwk1      the component map work array (mmcomp)
//   lists       closure lists and shock work file ("acc")
//   mmlval, pre, post   the PRE and POST levels arrays (as the table says)
//   slc         the SLC file ("end")
//   w           the step words
//   sbfatal     option "complementarity state/bound_error": fatal
//   debg        the debug options
// Errors: those of the table in complementarity_checks.cpp's routines:
// "E-Unexpected ACTION", "E-Error converting LB/UB to real", "E-Unexpected
// CPLBT0 /CPUBT0 " + letter, "E-Var assoc with complementarity not in
// condensed", "E-ADCIM problem", "E-DRCMEM too small", "E-DUCMEM too
// small", "E-NCOMP/ESIZE problem", "E-ARGOK problem", "E-ACDIM=7 so cannot
// write CPINFO to SLC file" (banner); "E-Element order problem for a
// Complementarity", "E-Problem with closure/shocks and complementarities",
// "E-Need to do approx and accurate runs", "E-Problem with accurate
// simulation"; warnings "W-Need to do approx and accurate runs", "W-Problem
// with accurate simulation"; ZVCPS1's and ZVCPLV's.
void ZVCPSC(CChr action, int32_t step, int32_t nsubint, int32_t approx, int32_t autoac,
            int32_t& accepted, const CompModelTables& t, CompSystem& sys, Arr<int32_t> cmpwk1,
            CompClosureLists& lists, int32_t mmlval, const float* pre, const float* post,
            CompSlcFile& slc, CompStepWords& w, bool sbfatal, Arr<const int32_t> debg, Chr err);

// ZVCPLV: work[pos + k - 1] := the levels value of component k (select 0)
// or component cmpwk1(k) (select 1) of coefficient csno, k = 1..ncomp,
// from levels (mmlval).  cap: places of work.  pos is not advanced.
// Internal errors: "E-Unexpected CSDIF", "E-DRCMX too small", "E-VCSN not
// found in VCLEV".
void ZVCPLV(int32_t csno, int32_t select, int32_t ncomp, int32_t mmlval, const float* levels,
            int32_t cap, float* work, int32_t pos, const CompModelTables& t,
            Arr<const int32_t> cmpwk1, Chr err);

// Frees CPCST and clears DCPCST (a fresh run, for tests).
void reset_complementarity_checks();

}  // namespace qm
