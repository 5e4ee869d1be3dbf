// Complementarity runs: the method words of the approximate and the
// accurate run (ZVCPPR), the shocks of a subinterval's accurate run
// (ZVCPSI) and the length of the next step of the approximate run
// (ZVCPRS).
//
// The order in which the main program calls the complementarity routines:
//   1. set-up: ZVEN calls ZVCPBC; with the approximate run on and more than
//      one subinterval or automatic accuracy, ZVSHK keeps the closure and
//      shocks in CPXNAP/CPSHAP;
//   2. start of an attempt at a subinterval: when an accurate run is
//      starting, the approximate-phase flag := 0, CPVRSL := 1; otherwise
//      ZVCPEP (attempt counter >= 2), ZVCPPR("approx"), approximate-phase
//      flag := 1, CPVRSL := 0, CPCASE := 1 (0 with debug option 182) and
//      the completed and end-of-step fractions := 0;
//   3. each pass while CPCASE is set: standard step := 1/n, CPSLEN := it;
//   4. after every step of the approximate phase: ZVCPMS, RCMEM/UCMEM grown
//      to MAXSZ (ALLRCM/ALLUCM "?"), ZVCPSC("end-step"), ZVCPRS while
//      CPCASE is set; the step is redone while the redo-step flag is set;
//      the run ends when the completed fraction is exactly 1;
//   5. end of the approximate run with an accurate run to follow: ZVCPSI,
//      ZVCPPR("accurate"), CPCASE := 0, ZVCPSC("acc"), subtotals back, the
//      subinterval number and attempt counter lowered by 1;
//   6. end of the accurate run of a subinterval: ZVCPSC("end-subint");
//   7. end of the run with complementarities: ZVCPSC("end");
//   8. a singular system in the approximate phase: ZVCPSC("rep-states").
// The options come from RUNOPT (cmdfile/run_options.hpp: CPAPRX, CPNSTP,
// CPREDO, CPMINF, CPSBFT, CPNOAC).
#pragma once

#include <cstdint>

#include "closure/complementarity_states.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The words of the complementarity runs: those ZVCPPR keeps and reads, and
// the run words the main program sets for the shock partition, the step
// solve and the state checks.
namespace CPRUNW {
// The run words, set by the main program's complementarity phases
// (driver/complementarity_phases.hpp) and read by the shock partition
// (ZVPSHK, the shock read of the step solve):
//   CPVRSL  1 during the accurate run of a subinterval (its shocks are read
//           after "SHCI" instead of "SHOC"): set when the accurate run is
//           set up, cleared when an approximate run starts
//   CPCASE  1 during an approximate run with step control (the steps have
//           the variable length CPSLEN and may be redone): set when the
//           approximate run starts unless debug option 182 is on, cleared
//           when the accurate run is set up
//   CPSLEN  length of the current step of the approximate run, a fraction
//           of the subinterval: the standard step 1/n at the start of the
//           approximate run, then as ZVCPRS sets it
//   CPDONE  fraction of the subinterval's approximate run completed before
//           the current step (advanced by ZVCPRS)
inline int32_t CPVRSL = 0;
inline int32_t CPCASE = 0;
inline double CPSLEN = 1.0;
inline double CPDONE = 0.0;
// The step words of the approximate run that ZVCPSC("end-step") and ZVCPRS
// share from one step to the next (redo-step and lengthen flags,
// state-change fraction, the option redo_steps); cpslen is copied from
// CPSLEN before each check.
inline CompStepWords STEPW;
// The method settings as the method statements gave them (the driver copies
// them here right after they are read, before any run).
inline Text<6> SVMETH;
inline int32_t SVNMSO = 1;
inline int32_t SVMSTS[3] = {0, 0, 0};
inline int32_t SVAUTO = 0;
// Kept by the first ZVCPPR("approx") for the accurate runs.
inline int32_t KPNSUB = 0;   // subintervals asked for
inline int32_t KPNPAS = 0;   // passes
inline int32_t KPSTEP = 0;   // total of the multi-step solutions' steps
inline int32_t KPEXTR = 0;   // extrapolation flag
inline int32_t KPWRTR = 0;   // write/transfer flag
// The words as at the start of a run (also those of a run without
// complementarities: CPVRSL 0, CPCASE 0, CPSLEN 1, CPDONE 0).
void reset();
}  // namespace CPRUNW

// ZVCPPR: the method words of an approximate (WHICH "approx") or the
// accurate (WHICH "accurate") run.
//
//   which        "approx" or "accurate"
//   nsteps       option steps_approx_run (-1 or 0: not given)
//   noacc        no-accurate-run flag
//   method       method name (6 characters), in/out
//   nsubint      subintervals asked for
//   nmsol        multi-step solutions, in/out
//   dmstsl, mstsl  3, the steps of each, in/out
//   npass        passes of the pass loop, in/out
//   extrap       extrapolation flag, in/out
//   autoac       automatic-accuracy flag, in/out
//   neweq        new-Equations-file flag, in/out
//   dws1, dws2   the two DWS words
//   wrtr         write/transfer flag, in/out
//   levres       levels-results flag
//   oldeq        the run starts from existing Equations and BCV files
//   attempt      attempt counter (1: first approximate run)
// Errors: "E-Using old Eq/BCV not allowed with complementarities",
// "E-Ignoring levels results not allowed with complementarities",
// "E-Unexpected WHICH" (banner).
void ZVCPPR(CChr which, int32_t nsteps, int32_t noacc, Chr method, int32_t nsubint,
            int32_t& nmsol, int32_t dmstsl, int32_t* mstsl, int32_t& npass, int32_t& extrap,
            int32_t& autoac, int32_t& neweq, int32_t dws1, int32_t dws2, int32_t& wrtr,
            int32_t levres, int32_t oldeq, int32_t attempt, Chr err);

// ZVCPSI: SHOCK(1..TSHOCK) := the subinterval's part of the shocks of the
// whole simulation, read from the "SHOC" record of the shock work file
// (unit swkun).  start, length: the fraction done before the subinterval
// and the subinterval's own fraction.  shk(v) is the shocked count and
// cvtype(v) the change-type letter of condensed variable v.
// Errors: "E-Partition shock error" (a percentage shock that puts the
// levels value at zero before the subinterval), "E-Cannot shock
// this type of variable", the assertion "E 1 150"; the readers'.
void ZVCPSI(int32_t swkun, int32_t numvc, Arr<const int32_t> shk, const CharArray& cvtype,
            int32_t mmshk, int32_t tshock, float* shock, double start, double length,
            Arr<const int32_t> debg, Chr err);

// ZVCPRS: the length of the next (or the redone) step of the approximate
// run, after the state check of a step.
//
//   redo, lengthen   redo-step and lengthen flags (lengthen in/out)
//   noacc            no-accurate-run flag
//   nsubto           subtotals
//   heldfile         the statement executor's held data-file number, in/out
//   cpslen           CPSLEN, in/out
//   done             completed fraction, in/out
//   eos              end-of-step fraction, in/out
//   stdlen           standard step length
//   frac             state-change fraction, in/out
//   minfrac          option redo_step_min_fraction
//   smwflag, smwcount, smwunit   submatrix work file: in use, its record
//                    counter (in/out), its unit
// Errors: "E-Subtotals not compatible with redoing step"; KQREW's.
void ZVCPRS(int32_t redo, int32_t& lengthen, int32_t noacc, int32_t nsubto, int32_t& heldfile,
            double& cpslen, double& done, double& eos, double stdlen, double& frac, float minfrac,
            int32_t smwflag, int32_t& smwcount, int32_t smwunit, Arr<const int32_t> debg,
            Chr err);

}  // namespace qm
