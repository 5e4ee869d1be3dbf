// ZVCMF: the last word on the program's own files, called once per run at
// the normal end or from the fatal-error exit (the error string then holds
// the code).  Every file still open is closed: finished result files are
// kept and reported, work files deleted, unfinished new files deleted; the
// run summary goes into the report file when the Solution file is kept.
//
// The open flags of the files ZVONDF opens are in RunFiles
// (output/run_setup.hpp); the open flags of the files other stages open,
// and every completion flag, are in EndOfRunFlags, words of the main
// program that the writers set.
#pragma once

#include <cstdint>

#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct EndOfRunFlags {
  // --- files opened by other stages (unit, open flag) --------------------------
  int32_t AXSUN = 0, AXTUN = 0;  // Auxiliary Statement and Table files
  bool AXSOPN = false, AXTOPN = false;
  int32_t ELSUN = 0;             // element-name scratch file
  bool ELSOPN = false;
  bool UWKOPN = false;           // Update Work file (unit RunFiles::UWUN)
  bool SBTOPN = false;           // subtotal work file (unit RunFiles::SBTUN)
  bool ENVOPN = false;           // Environment or LU file read for the closure (RunFiles::ENVUN)
  int32_t LUUN = 0;              // new LU file written by the closure stage
  // --- completion flags ----------------------------------------------------------
  bool BCVDON = false;   // the new BCV file is complete (main program)
  bool SLNDON = false;   // the Solution file is complete (main program)
  bool SLNCUM = false;   // its "CUMS" block, the simulation's results, is written (main program)
  bool VCTPWR = false;   // the Solution file's "VCTP" block is written, or failed (main program)
  bool XACDON = false;   // the XAC file is complete (simulation driver)
  bool XACNIL = false;   // the XAC file holds no results to keep (modified equations)
  bool SLCDON = false;   // the SLC file is complete (ZVWACV)
  bool CVLDON = false;   // the CVL file is complete (ZVWACV)
  bool UDCDON = false;   // the UDC file is complete (ZVWUDC)
  bool AVCDON = false;   // the AVC file is complete (ZVWUDC)
  bool SAVELU = false;   // an LU file is being written (closure stage; its writer clears it)
};

// What the run summary says besides the files.
struct RunSummary {
  bool earlystop = false;   // the run ended after the closure stage
  bool cmdfile = false;     // inputs from a Command file (KQCMDF)
  Text<512> cmdname;        // the Command file's name
  Text<6> method;           // "gragg", "euler", "midpt", "path"
  bool levels = false;      // levels results written
  bool individual = false;  // individual solutions written (SSL "all" or "last")
  int32_t nsubto = 0;       // NSUBTO@JVINC5
  int32_t nsubin = 1;       // number of subintervals at the end of the run
  int32_t nsol = 1;         // number of multi-step solutions
  int32_t mstsl[3] = {1, 0, 0};
  int32_t numcp = 0;        // NUMCP@JVCOMP
  bool autoacc = false;
};

// ZVCMF(f, g, s, debg, err): closes every file (never returns early); debug
// option 9 deletes a finished new Equations file.  A complete SLC file is
// kept only with a Solution file: it is deleted, silently, after an early
// stop and in a fatal situation before the first results block (SLNDON
// false).  The internal errors "E-EQS
// should be kept", "E-SLN should be kept", "E-SLX should be kept" and
// "E-SAVELU should be false" are raised only outside a fatal situation.
// RDTOPN and the open flags of the files closed are cleared.
void ZVCMF(RunFiles& f, EndOfRunFlags& g, const RunSummary& s, Arr<const int32_t> debg, Chr err);

}  // namespace qm
