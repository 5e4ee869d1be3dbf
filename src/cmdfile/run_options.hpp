// The run-option record: the switches and small values that decide what a
// run does and how it reports.  The main program owns the one instance,
// RUNOPT, and hands its fields by reference to the routines that set or
// test them; the check-on-read letters CORSET and the fill setting are also
// read from it directly (by the options menu, the statement executor and
// the allocators of coefficient storage).
//
// The fields get their values in four stages, always in this order:
//   1. the main program's presets (preset_main_options), for the options
//      that only a Command-file statement can change;
//   2. the options menu, which first stores its own start values
//      (preset_menu_options) and then applies the codes chosen;
//   3. the option statements of the Command file (ZVOPCF, ZVSNZ), only
//      when the run takes its input from a Command file;
//   4. the derivation of what the run does (ZVPOP).
// After stage 4 the record is read-only, except NEWBCV (the file options),
// PCM100 (set when a combined percentage change is -100 or less), TMPLOG
// (cleared at the end of option processing) and the warning counts (reset
// just before the simulation and raised by the range tests of updated and
// extrapolated values).
//
// The member initialisers are the presets of stages 1 and 2 together, so a
// fresh record is what a run without a Command file and without menu
// choices uses.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct RunOptions {
  // --- what the run does ---------------------------------------------------
  bool NOEQ = false;    // do no equations (menu neq, "NEQ")
  bool NODSP = false;   // do no displays (nds, "NDS")
  bool NOWRT = false;   // do no writes (nwr, "NWR")
  bool NOUPD = false;   // do not do the final updates (nud, "NUD")
  bool NOSIM = false;   // do no simulation (nsm, "simulation = no")
  bool NOASRT = false;  // do no assertions (nas, "NAS", "assertions = no")
  Text<1> ASRMOD = "y";  // assertion failures: y fatal, w warning only, n ignored (stage 3)
  Text<1> ECHOAL = " ";  // echo all activity: y always, n never, blank when no simulation
  bool CPUREP = false;  // report CPU times (cpu, "CPU")
  bool RANDOM = true;   // randomize at the start ("randomize")
  bool SHKNOX = false;  // a shock on a variable with none exogenous is ok
  bool LEVOUT = true;   // levels results on the Solution file ("levels results")
  bool LEVASK = false;  // the Command file has a "levels results" statement
  bool SSMODE = false;  // solve modified equations when structurally singular
  bool AUTOSH = true;   // apply any automatic shocks ("auto_shocks")

  // --- solution of the linear system -----------------------------------------
  int32_t RQFIG = 0;    // figures of accuracy required, 0 none (rqf, "RQF")
  bool KEEPZ1 = false;  // keep zero coefficients at step 1 (-iz1, "IZ1 = no")
  bool KEEPZ2 = false;  // keep zero coefficients at steps 2, 3, ... (kz2, "KZ2")
  bool REUSEP = true;   // reuse pivots between steps (nrp, "NRP" inverted)
  bool ITREF = true;    // iterative refinement (nir, "NIR" inverted)
  bool WARNEQ = true;   // warn how well equations are solved (nwe, "NWE" inverted)
  bool USEM48 = true;   // the MA48 family; false the MA28 family (m28, "M28" inverted)
  bool NEWTON = false;  // Newton's method (nwt, "NWT")
  int32_t NSUBIN = 1;   // number of subintervals (ssi, "subintervals")
  bool SLXSEL = false;  // variables of the SLX file selected later (svx)
  bool SAVSUI = false;  // save updated formula(initial) data (sui, "SUI")
  Text<1> SSLOPT = "n";  // multi-step solutions on the Solution file: n none, a all, l last
  Text<1> SUPOPT = "n";  // SUP option: n none, a all, l last
  bool LMC = false;     // low-memory options (LMC, SCS, UCS from the Auxiliary
  bool ECS = false;     //   Statement file; ECS preset false)
  bool SCS = false;
  bool UCS = false;

  // --- displays and terminal output ----------------------------------------------
  int32_t DSPWID = 80;  // Display file page width ("page width")
  int32_t DSPLEN = 58;  // Display file page length ("page length")
  int32_t DSPDEC = 6;   // figures after the decimal point in displays
  bool DSPALL = false;  // displays at all steps ("DWS")
  bool TWRALL = false;  // terminal writes at all steps; always equal to DSPALL
  Text<3> TWORD = "row";  // order of terminal writes: "row" or "col" ("TWC")
  bool DSPNPC = false;  // each displayed coefficient starts a new page ("DPN" inverted)
  bool DSPNOI = false;  // "Identical" row messages suppressed ("DOI")
  bool DSP1DR = true;   // one-dimensional arrays displayed as rows ("D1C" inverted)
  bool NOELAB = false;  // no element labels on text files ("NEL")
  bool ZPSTYL = true;   // set elements read checked in ZEPLA style ("set elements read style")

  // --- files and names -----------------------------------------------------------
  bool CMFON = false;   // inputs come from a Command file (cmf)
  int32_t CMFUN = 0;    // unit of the Command file (cmf)
  Text<512> AXSNAM = "qm4471";  // Auxiliary Statement file without suffix
  Text<512> AXTNAM = "qm4471";  // Auxiliary Table file without suffix
  bool CIFON = false;   // a Closure Information file was named
  Text<512> CIFNAM;     // its name, "<cmf>" replaced
  bool SVION = false;   // a Set/Variable Information file was named
  Text<512> SVINAM;     // its name, "<cmf>" replaced
  bool NEWBCV = true;   // a new Base Coefficient Values file is written
  bool fill_flag = true;     // new coefficient storage is filled with fill_value
  float fill_value = 0.0f;   // ("initialise coefficients")

  // --- complementarities -----------------------------------------------------------
  bool CPAPRX = true;   // do the approximate run first
  bool CPREPS = true;   // report state changes
  int32_t CPNSTP = -1;  // Euler steps of the approximate run, -1 not given
  bool CPREDO = true;   // redo steps if a state changes in the approximate run
  float CPMINF = 0.005f;  // smallest fraction of a redone step
  bool CPSBFT = true;   // state and bound errors are fatal
  bool CPNOAC = false;  // skip the accurate run

  // --- reading checks ----------------------------------------------------------------
  // Check-on-read, one letter per position: 1 sets, 2 elements, 3
  // coefficients, 4 exact; "y" or "f" a discrepancy is fatal, "w" a
  // warning, "n" no check.  After the Command file's statements positions
  // 1 to 3 never hold "y" (it becomes "f"); position 4 holds "y" or "n".
  Text<4> CORSET = "wynn";

  // --- log -------------------------------------------------------------------------------
  bool TMPLOG = true;   // output still goes to the temporary log file
  bool KEEPTL = false;  // keep the temporary log file at the end of option processing

  // --- derived flags (stage 4) ------------------------------------------------------
  // DOEQ, DOSIM and DOUPD come in as the Auxiliary Statement file allows
  // them; ZVPOP combines them with the options and sets the rest.
  bool DOEQ = true;
  bool DOSIM = true;
  bool DOUPD = true;
  bool DOUD = false;
  bool DODSP = false;
  bool DOWR = false;
  bool DOASRT = false;
  bool ECHOON = false;
  bool EQONLY = false;

  // --- result flag ----------------------------------------------------------------------
  bool PCM100 = false;  // a combined percentage-change result was -100 or less

  // --- warning limits and counts -------------------------------------------------------
  int32_t RWMAXI = 5, RWCNTI = 0;  // initial values out of range
  int32_t RWMAXU = 5, RWCNTU = 0;  // updated values out of range
  int32_t RWMAXE = 5, RWCNTE = 0;  // extrapolated values out of range
  int32_t ASWMAX = 5, ASWCNT = 0;  // assertion failures treated as warnings
};

// The one record of the run.
inline RunOptions RUNOPT;

// Stage 1: the main program's presets of the options that only a
// Command-file statement can change (randomize, shocks with none exogenous,
// levels results, modified equations, automatic shocks, SSL and SUP, ECS,
// the Auxiliary file names, the information files, the fill setting, the
// complementarity options and the element-name style).
void preset_main_options(RunOptions& o);

// The start values the options menu stores before its first screen, the
// page width and length from KQBNF1 ("page width", "page length").
void preset_menu_options(RunOptions& o, Chr err);

// The warning limits and counts of the run, reset just before the
// simulation loops: the range-check counts RWCNTI, RWCNTU, RWCNTE and the
// assertion-warning count ASWCNT of RUNOPT to 0, their limits RWMAXI,
// RWMAXU, RWMAXE and ASWMAX to 5.  Cannot fail.
void ZVIRWA();

}  // namespace qm
