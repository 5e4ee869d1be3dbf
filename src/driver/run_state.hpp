// The run state of the main program: the words that steer the subinterval,
// solution and step loops, the switches of the whole run the loops read,
// the complementarity-run words, the equations-work-file words of automatic
// accuracy and the CPU marks.  One instance lives for the whole run, beside
// the run-option record RUNOPT (cmdfile/run_options.hpp); the phases of a
// step (driver/phases.hpp) read it by reference and change only the words
// their own description names.
//
// Invariants the loops keep:
//   - PRELIM is true exactly while ISTEP = 0, and ISTEP = 0 at most once a run;
//   - KSTEPA >= ISTEP within a cycle (they differ after Newton corrections);
//   - EXTPAS only in the last cycle and only with EXTRAP;
//   - SISTRT <= SIEND <= 1.0; without automatic accuracy the last
//     subinterval ends at exactly 1.0;
//   - CPAPPR and CPACCR are never both true.
#pragma once

#include <cstdint>

#include "runctl/fixtext.hpp"

namespace qm {

// Where a phase sends the loops besides on (none): the end of the run, or,
// with its code in the error string, the originating error exit, with the
// internal-error banner first (internal).  A failed call of a phase's own
// callee (an "E" with none) goes to the propagating error exit.
enum class PhaseExit : char { none, end_of_run, originate, internal };

struct RunState {
  // --- loop counters and limits -------------------------------------------------
  int32_t KSINT = 0;    // current subinterval (+1 at the head, -1 before the accurate run)
  int32_t KSINTA = 0;   // subinterval starts (a redone one counts again)
  int32_t NSUBIN = 1;   // subintervals; with automatic accuracy the planned count
  int32_t KMSTSL = 0;   // current cycle: 1..NMSOL solutions, then the final cycle
  int32_t NMSOL = 1;    // multi-step solutions, 1 to 3
  int32_t NMSTSL = 1;   // cycles of the solution loop
  int32_t MSTSL[3] = {1, 0, 0};  // steps of each multi-step solution (MSTSL(k) is MSTSL[k-1])
  bool EXTRAP = false;  // the final cycle extrapolates
  bool EXTPAS = false;  // the current cycle is the extrapolation cycle
  int32_t NSTPA = 0;    // steps of the current multi-step solution
  int32_t NSTPB = 0;    // steps of the current cycle
  int32_t NSTEP = 0;    // passes of the step loop as the phases see it
  int32_t FSTSTN = 1;   // first step number of the cycle (0: preliminary step)
  int32_t ISTEP = 0;    // step number within the cycle, 0 the preliminary step
  int32_t KSTEPA = 0;   // pass number within the cycle (steps and Newton corrections)
  bool PRELIM = false;  // the preliminary step is running
  bool PRELSW = true;   // the run begins with a preliminary step
  bool XTRSTP = false;  // the current step is the extra step
  bool XTRAWN = false;  // a UDC file is wanted: an extra step after each solution
  Text<6> METHOD;       // method word: "gragg", "euler", "midpt", "path"

  // --- subinterval fractions of the whole shock --------------------------------
  double SISTRT = 0.0, SILEN = 1.0, SIEND = 1.0;

  // --- switches of the whole run -----------------------------------------------------
  bool AUTOAC = false;  // automatic accuracy
  bool DOEQ = true, DOSIM = true, EQONLY = false;
  bool NEWTON = false;  // Newton's method
  bool CPUREP = false;  // report CPU times
  bool OLDEQF = false;  // start from existing Equations and BCV files
  int32_t NSUBTO = 0;   // subtotal columns
  bool SNGMOD = false;  // the first step's singular system was solved modified
  bool MMNZSM = false;  // the sparse equation store was too small in this step
  int32_t MMNZAN = 1;   // allocation number of the store within the step
  bool LHSSNG = false;  // the step's left-hand side was found singular

  // --- complementarity runs -------------------------------------------------------------
  bool CPAPRX = false;  // option "complementarity do_approx_run"
  bool CPNOAC = false;  // option: skip the accurate run
  bool CPAPRQ = false;  // an approximate run comes first
  bool CPAPPR = false;  // the approximate run is in progress
  bool CPACCR = false;  // the accurate run is in progress
  bool CPSCTL = false;  // the approximate run controls its step lengths
  double CPSTLN = 0.0;  // share of the approximate run per step, 1/NSTPA
  double CPDONE = 0.0, CPNEXT = 0.0;  // share done, share done after the next step
  bool AUTOSV = false;  // AUTOAC as the start-up saved it

  // --- equations work file of automatic accuracy -----------------------------
  bool EQWSAV = false, EQWSV0 = false, EQWUSE = false, EQWHAS = false;
  int32_t EQWNZ = 0;
  int32_t EWKUN = 0;    // its unit (0: not open)

  // --- acceptance words of the end of a subinterval ------------------------
  bool UPDOK = true, CPOK = true;
  // Set by the end of a subinterval when automatic accuracy rejects it.
  bool SIREJ = false;
  // The end of a subinterval (driver/subinterval_end.hpp): the subinterval
  // goes on after the update (cleared by a failed range test under
  // automatic accuracy); the accuracy check accepted it; it asks the run
  // to stop.  ACCSUB is false until an accuracy check accepts.
  bool SICONT = true, ACCSUB = false, ACSTOP = false;
  // The loops ended after the last subinterval of a simulation (not at
  // one of the early ends): the end of the run writes its results.
  bool SIMEND = false;

  // --- whole-run words of the step phases ----------------------------------------
  bool SZENDN = false, SHDONE = false;
  int32_t NSTLS = 0;
  Text<2> CURSKD = "1 ";
  int32_t CURSNO = 0;
  bool RDFORM = false;
  // The statement markers of the closure and shock points: the last SET or
  // SUBSET statement (ZVLSS) and the statement after which the shocks can
  // be read (ZVLSSW); "1" and 0 for one among the model's statements.
  Text<2> LSTSKD = "1 ", LSTWKD = "1 ";
  int32_t LSTSNO = 0, LSTWNO = 0;
  // A phase has reached one of the early ends of the run (after the
  // closure, or a run from existing files that does not simulate): the
  // loops end the run there with its end-of-run reports.
  bool ENDRUN = false;
  // The error a phase left is the main program's own (no callee reported
  // it): the loops leave through the originating exit, which writes the
  // origin lines with the code.  An internal error has had its banner.
  bool OWNERR = false;

  // --- words of the step, set at its head (first_flags, step_flags) --------
  bool LATER = false;   // KSINT > 1 or KSTEPA > 1
  bool KEEPZS = false;  // keep zero coefficients in this step (KEEPZ1 / KEEPZ2)
  bool ECHO1 = false;   // echo the statement actions of this step
  bool SLVSRT = true;   // the solve sorts the left-hand-side entries itself
  bool FSTPAS = false;  // first step of the run (KSTEPA = KMSTSL = KSINT = 1)
  bool KS1MS1 = false;  // KSTEPA = 1 and KMSTSL = 1
  int32_t RDFSNO = 1;   // data-file slot the step reads: 1, 3, 4, 8 or 9
  int32_t WRFSNO = 0;   // data-file slot the statement groups write: 1 or 0
  int32_t GRPWD1 = 0, GRPWD2 = 0;  // shared by the statement routines of a phase
  // --- words of the run set once by the reads and formulas -----------------
  bool RFTDON = false;  // the statement-group choice is made for the later steps
  int32_t NSUBCT = 0;   // subtotal columns the subtotal set-up made
  PhaseExit EXITTO = PhaseExit::none;  // set by a phase that leaves the step early
  // --- the memory plan ---------------------------------------------------------
  bool MEMPLN = false;  // the memory plan has been made
  int32_t ZPCOL = 0;    // result components (P of the memory plan)

  // --- CPU marks (seconds) ------------------------------------------------------------
  float RUNCPU = 0, SICPU0 = 0, RNCPU0 = 0, STCPU0 = 0, CPUNOW = 0;
  float EQCPU0 = 0;  // the CPU mark of the equations of the step (allocate_store)
};

}  // namespace qm
