// Statement selection: before each sweep through the statement groups
// (JVINC5: NUMIG groups, the model's own 1..NUMIG0 followed by those of the
// extra statements; their types IGTP, entries NCSRIG/CSRIG and do-flags
// DOIG), ZVRFTD decides which groups run (DOIG "y") and which coefficients
// the sweep requires (CSRC "y").  The small routines beside it prepare the
// tables for the preliminary step or find how far it must go.
//
// What holds: DOIG and CSRC describe the sweep about to run; nothing of
// one sweep carries over to the next except through the flags passed in.
// DOIG of "ds" and "wr" groups is never changed (their executors decide).
#pragma once

#include <cstdint>

#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The run's state that ZVRFTD reads, as the simulation driver has it.
struct SweepFlags {
  bool DOALLI = false;   // debug option forcing every read and formula
  bool PRELIM = false;   // the preliminary step is in progress
  Text<1> RNGINI = "n";  // range-test setting of initial values: not "n" reads "CSRC"
  int32_t KPASS = 1;     // calculation pass of the step
  int32_t KMSOL = 1;     // multi-step solution number
  int32_t KSUBIN = 1;    // subinterval number
  bool DOWR = false;     // writes flag
  bool DODSP = false;    // displays flag
  bool DOASRT = false;   // assertions flag
  bool DWS = false;      // displays and writes at all steps
  bool MULTI = false;    // multi-step flag
  bool DOEQ = false;     // equations flag
  bool WSIMST = false;   // working simulation-steps flag
  bool RUNFLG = false;   // a run option flag (the driver's)
  bool USEEQF = false;   // use-Equations-file flag
  int32_t NUMIG0 = 0;    // number of the model's own statement groups
  bool KDSP = false;     // kept copies of the displays, writes and assertions flags
  bool KWR = false;      //   (the model's own values, AxsHead)
  bool KASRT = false;
  bool KEEP1 = false;    // keep-values conditions 1 and 2
  bool KEEP2 = false;
  bool ALLCS = false;    // all coefficients (else 1..NUCS) for the keep-values marks
  bool LEVCAL = false;   // levels flag
};

// Marks DOIG of every group and CSRC of every coefficient for the coming
// sweep.
//
//   f      in   the flags above
//   AXTUN  in   unit of the Auxiliary Table file ("CSRC" read at the first
//               pass when RNGINI is not "n")
//   cs     in   NUMCS, NUCS, CSOW, CSNU, CSMD, CSMC
//   vc     in   NUMVC, NCSV, CSMV, VCLV
//   VNEED  in   *1 (NUMVC) "y": the variable is needed by the equations
//   CSRC   out  *1 (NUMCS at least) "y" required in this sweep, else "n"
//   err    out  "E--TYPE: 1  POSITION: 110" (a "ds" or "wr" group with other
//               than one entry); internal errors "E-PRELIM/DOALLI problem",
//               "E-NCSIV/zd problem", "E-Unexpected CSNO here" (a "rd" or
//               "fm" group without entries or whose coefficient is out of
//               range); GETCVC's errors
//
// Empty groups: a "zd" group without entries marks nothing.  Entries that
// mark coefficients are used only when they are coefficient numbers.
void ZVRFTD(const SweepFlags& f, int32_t AXTUN, const CoefficientTables& cs,
            const VariableTables& vc, const CharArray& VNEED, CharArray& CSRC, Chr err);

// At the preliminary step (prelim set and useeqf clear): the next free
// positions of the real and integer coefficient memory (nxrcm, nxicm) := 0,
// CSPS(c) := -1 where it is 0 and 0 otherwise (c = 1..NUMCS), the
// map-positions-in-use count nssmp := 0 and SSMPST(1..NUMSS) := 0.
void ZVBPRE(bool prelim, bool useeqf, int32_t& nxrcm, int32_t& nxicm, CoefficientTables& cs,
            int32_t& nssmp, Chr err);

// AFS(f, k) := "n" for every logical file 1..MMNFL and column 1..9.
void ZVIAFS(int32_t MMNFL, CharArray& AFS, Chr err);

// STELST(s) := "k" for every set 1..NUMST whose status is not "u".
void ZVMELS(int32_t NUMST, CharArray& STELST, Chr err);

// The last SET or SUBSET statement the preliminary step must reach.
//
//   NUMIG, IGTP, NUMIG0  in  the groups and the number of the model's own
//   lastkind  out  (2) "st" or "ss", the type of the last such group; "1 "
//                  when there is none
//   count     out  groups of that type from group 1 to it (0 for none)
//   noafter   out  false when a group from NUMIG0 (itself included) to
//                  NUMIG is "st" or "ss", true otherwise
void ZVLSS(int32_t NUMIG, const CharArray& IGTP, int32_t NUMIG0, Chr lastkind, int32_t& count,
           bool& noafter, Chr err);

// As ZVLSS, where a WRITE to logical file -1 or to a file of type "new" and
// form "t" counts too (its file: WRFLN of its ordinal among the "wr"
// groups).
//
//   lastkind  out  (2) "st", "ss", "wr", "1 " (none) or "dn" (shocks given)
//   pos       out  for "st"/"ss" the count of groups of that type up to it,
//                  for "wr" the group's number, 0 for none, NUMIG+1 for "dn"
//   noextra   out  true when no extra group (after NUMIG0) counts
//   shocks    in   the Command file has shock statements: "dn" and NUMIG+1
void ZVLSSW(int32_t NUMIG, const CharArray& IGTP, int32_t NUMIG0, int32_t MMNWR,
            const Array<int32_t>& WRFLN, int32_t MMNFL, const CharArray& FLTYP,
            const CharArray& FLFM, bool shocks, Chr lastkind, int32_t& pos, bool& noextra,
            Chr err);

}  // namespace qm
