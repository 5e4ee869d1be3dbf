// The shocks of a simulation (ZVSHK): from the shock statements of the
// Command file (closure/shock_statements.hpp) or chosen and typed at the
// terminal (FXSHK), checked against the method, cleared of zero shocks,
// with the Newton variable's shock added, written to the shock work file,
// and kept as letters for the complementarity runs.
//
// The shock work file (unformatted sequential, marked record layout):
//   "SHOC"                                 header (4 characters)
//   K value records                        WR1R1B of SHOCK(1..TSHOCK), tag four blanks:
//                                          tag, to-come (K .. 1), TSHOCK, n, n reals;
//                                          at most capacity - 4 values each (K >= 1)
//   "SHCI"                                 header
//   the same K value records               (rewritten later for the accurate run)
#pragma once

#include <cstdint>

#include "closure/shock_statements.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What ZVSHK works with besides CMCHSH's tables and results.
//
// | field | meaning |
// |---|---|
// | closureset | the closure has been set (ZVEN) |
// | SWKUN, reccap | the shock work file's unit and record capacity (words) |
// | swkflag | the model's shock-work-file flag: the file is written |
// | NSTEP, NMSOL | steps and multi-step solutions of the run |
// | approx, NSUBIN, autoacc | option "do_approx_run", subintervals, automatic accuracy |
// | CPXNAP, CPSHAP | (1..MMNCOL) closure and shock letters for the complementarity runs |
// | DEBG | the 200 debug options (DEBG[n-1] is option n) |
// | args | set and argument information for the terminal choice, or null |
// | held, heldkind, heldunit, heldcol, AFS | the data file the statement executor holds open (held 0: none) and the file-state table |
struct ShockRun {
  bool closureset = false;
  int32_t SWKUN = 0, reccap = 0;
  bool swkflag = true;
  int32_t NSTEP = 1, NMSOL = 1;
  bool approx = false;
  int32_t NSUBIN = 1;
  bool autoacc = false;
  CharArray* CPXNAP = nullptr;
  CharArray* CPSHAP = nullptr;
  const int32_t* DEBG = nullptr;
  const ChoiceArguments* args = nullptr;
  int32_t held = 0;
  char heldkind = ' ';
  int32_t heldunit = 0, heldcol = 0;
  CharArray* AFS = nullptr;
};

// ZVSHK: the shocks of the run (once, after the closure).  Errors: "E-MMSHK
// too small", "E-Unexpected input in non-recovery mode", "E-Newton variable
// not found", "E-Newton variable not exogenous", the write error of the
// shock work file (KQWERR), INCPAR's "MMSHK"; internal (banner): "E-Expect
// SZENDN true", "E-OSHPOS or CSOFAR problem", "E-SHCOMP,TSHOCK problem",
// "E-Newton variable should not be shocked", "E-DimCPAP too small".
void ZVSHK(const ShockTables& t, ShockResults& r, const ShockRun& run, Chr err);

// FXSHK: the values of the shocks chosen at the terminal (the shocked
// counts and TSHOCK given), in the order of SHOCK; a file of values is
// opened on r.unit (its name into r.filename).  Errors: "E-Shock file not
// opened", "E-Error reading shocks", the assertion "E 4 170".
void FXSHK(const ShockTables& t, ShockResults& r, Chr err);

// The records of the shock work file from its current position: header
// "SHOC", the values, header "SHCI", the values.
void write_shock_work_file(int32_t unit, int32_t reccap, Arr<const float> SHOCK, int32_t TSHOCK,
                           Chr err);

}  // namespace qm
