// ZVONDF: the set-up of a run's solution method, accuracy and range-test
// options and of the program's own files.
//
// Called once by the main program, after the Command file has been stored
// and matched, the options have been processed and the Auxiliary files
// read, and before the model's data files are opened.  Its arguments are
// grouped in three records: what the main program tells it (SetupInputs),
// the method settings it settles (MethodSettings) with the accuracy and
// range-test settings (AccuracyOptions, output/accuracy_options.hpp), and
// the program's own files with their unit words, names and open flags
// (RunFiles).  The Command-file store is read from module KQCM
// (model/command_store.hpp) and the Command file's name from KQBAS1::CMDFIL.
//
// Steps, in order:
//   1. the unit words (RunFiles, taken in the table's order whether used or
//      not), the record capacities, the file counter, the suffixes and the
//      Command-file root;
//   2. "scale equations", "automatic accuracy" and the accuracy statements,
//      "range test updated values", the method, steps and subintervals (or
//      the terminal dialogue), then "range test initial values";
//   3. the Solution file (simulation) with its first opening records;
//   4.-6. the SLC or CVL, UDC and AVC files and the opening records of all;
//   7. the EWK and UWK names; 8. the XAC file; 9. the shock and pivot work
//      files; 10. the Display file; 11. the coefficient work, RDT, Data
//      Work, Interval Work, EWK and nonzero spill files;
//   12. bookkeeping (one subinterval unless extrapolating or "path");
//   13. the PN and EN work files and the AAL file;
//   14. the final checks of complementarities and subtotals.
// Between steps 2 and 3: the Equations and BCV files (new ones, or
// existing ones to start from: "use equations file", "use bcv file",
// "equations file =", "BCV file =", "model =", "version =", "identifier
// =", or the terminal dialogue), when the equations flag and the
// Equations-capable flag are set.  A BCV file without "BCV file =" gets
// the Command-file root or a temporary name that no file has; it is
// created exclusively.
//
// No file opened as new may be the run's Command file: such an open is
// refused with a message naming the clash, as a failed open of that file.
//
// On return the error string is blank, or holds the code of the first
// failure with the trace-back printed ("ZVONDF").  Files opened before a
// failure stay open, with their open flags set, for the closing of files
// at the fatal-error exit.
#pragma once

#include <cstdint>

#include "cmdfile/run_options.hpp"
#include "output/accuracy_options.hpp"
#include "output/outputs_named_twice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

inline constexpr int32_t kFileNameLen = 512;
using FileName = Text<kFileNameLen>;

// What the main program tells ZVONDF (read only).
struct SetupInputs {
  bool DOEQ = true;      // equations flag: this run builds equations
  bool DODSP = false;    // display flag: DISPLAY statements are done
  bool DOSIM = true;     // simulation flag: a multi-step simulation is done
  bool CWKFLG = false;   // the coefficient work file is wanted
  bool EWKFLG = false;   // the main program wants the EWK work file
  bool E2KFLG = false;   // the main program wants the nonzero spill file
  bool WRSVI = false;    // a Set/Variable Information file is written
  bool EQCAP = true;     // the program can build and save equations
  bool SIMCAP = true;    // the program can carry out simulations
  bool EQNOSIM = false;  // equations-without-simulation option
  bool WREQ = false;     // write-Equations flag from the options
  bool CMPLFL = false;   // the model has complementarities and this run treats them
  bool CPNOAC = false;   // "complementarity do_acc_run = no ;"
  int32_t NSUBTO = 0;    // number of subtotals
  int32_t DSPWID = 80;   // Display file page width
  Text<70> IDLINE;       // program identification line
  int32_t AXTUN = 0;     // unit of the open Auxiliary Table file
  int32_t NDEBG = 0;     // size of the debug table
  Arr<int32_t> DEBG;     // the debug table (options 1, 74)
  // The outputs the run makes, for the check of one file named as two of
  // them once the method is settled (a Command-file run; null: none).
  const OutputsMade* OUTPUTS = nullptr;
  // The run's options, for the refusals of automatic accuracy (ZVCAA) once
  // it is known (null: none made).
  const RunOptions* OPTIONS = nullptr;
};

// The method settings (15.101).  Members hold their values at entry.
struct MethodSettings {
  Text<6> METHOD;        // "gragg", "euler", "midpt", "path"; blank without a simulation
  int32_t MXNSOL = 3;    // largest number of solutions (capacity of MSTSL)
  int32_t NSOL = 1;      // number of multi-step solutions, 1 to 3
  int32_t MSTSL[3] = {0, 0, 0};  // step counts, strictly increasing when several
  bool EXTRAP = false;   // the solutions are extrapolated (NSOL not 1)
  int32_t NSUBIN = 1;    // number of subintervals (in: the options stage's value)
};

// The program's own files.  Unit words are taken at entry; flags are set
// after a successful open and cleared by the closing of the files.
struct RunFiles {
  // --- unit words taken at entry, in this order --------------------------
  int32_t EQSUN = 0, DSPUN = 0, BCVUN = 0, CWKUN = 0, SWKUN = 0, PWKUN = 0;
  int32_t SLNUN = 0, DWKUN = 0, IWKUN = 0, SLXUN = 0, EWKUN = 0, UWUN = 0;
  int32_t ENVUN = 0, SHUN = 0, UXUN[4] = {0, 0, 0, 0}, RDTUN = 0, E2KUN = 0;
  int32_t PNSUN = 0, ENSUN = 0, SBTUN = 0;
  // --- taken when needed -------------------------------------------------------
  int32_t SLCUN = 0;     // SLC or CVL file ("SLCUN" / "CVLUN")
  int32_t UDCUN = 0, AVCUN = 0;
  // --- record capacities and the file counter ------------------------------
  int32_t MMRLI = 0, MMRLR = 0, MMRLCH = 0, MMRDR = 0;
  int32_t NFILES = 0;    // files counted, shared with the opener of the data files
  // --- names ---------------------------------------------------------------------
  FileName CMROOT;       // Command file's name without ".cmf" (blank: none)
  FileName SLNROOT;      // Solution file's name without its suffix
  FileName EQNAME, DSPNAME, BCVNAME, CWKNAME, SWKNAME, SLNNAME, DWKNAME;
  FileName EWKNAME, UWKNAME, SLCNAME, CVLNAME, UDCNAME, AVCNAME, XACNAME;
  FileName RDTNAME, IWKNAME, E2KNAME, PNNAME, ENNAME, AALNAME, PWKNAME;
  int32_t EQNLEN = 1, DSPNLEN = 1, BCVNLEN = 1, SLNNLEN = 1;  // name lengths (trimmed, at least 1)
  // --- coefficient-file choices ------------------------------------------------
  bool SLCFLG = false, CVLFLG = false, UDCFLG = false, AVCFLG = false;
  bool SYSCOF = false;   // system-initiated coefficients go to the SLC/CVL file (only when asked)
  bool USEEXS = false;   // existing Equations and BCV files are used
  bool TMPBCV = false;   // the BCV file is a temporary one
  bool EQAVL = false;    // the Equations file is available (complete)
  bool EQOLD = false;    // the Equations file open is an existing one (always kept)
  // --- open flags ----------------------------------------------------------------
  bool SLNOPN = false, SLCOPN = false, XACFLG = false, SWKOPN = false, PWKOPN = false;
  bool DSPOPN = false, CWKOPN = false, RDTOPN = false, DWKOPN = false, IWKOPN = false;
  bool EWKOPN = false, E2KOPN = false, PNOPN = false, ENOPN = false, AALFLG = false;
  bool CVLOPN = false, UDCOPN = false, AVCOPN = false;
  bool EQOPN = false, BCVOPN = false;  // Equations and BCV files open (ZVOREQ clears EQOPN on delete)
  // --- the Equations and BCV step ----------------------------------------------
  bool DOEQ = true;      // the equations flag as decided (in.DOEQ, cleared when nothing needs them)
  bool WREQ = false;     // a new Equations file is written
  Text<8> MODNAM;        // model name, version and identifier of the equations
  int32_t VERSN = 1;
  Text<60> MODID;
};

void ZVONDF(const SetupInputs& in, MethodSettings& m, AccuracyOptions& acc, RunFiles& f, Chr err);

}  // namespace qm
