// What follows the model's statement groups in a pass that computes its own
// coefficients: the second closure and shock points, the extra statements
// of the Command file (one action of the EXS file at a time), the levels
// values of the first pass, the closing of the data files read and the CPU
// report; and the start of a run from existing Equations and BCV files,
// which reads the set information from the BCV file in place of the
// statement groups.
//
// The closure point and the shock point are tested after the statement
// groups and again after every EXS action: the closure is set up once the
// statement just carried out (CURSKD, CURSNO: "st" and the set's number
// after an extra SET, "ss" and the subset's number after an extra subset,
// "wr" and the group after an extra WRITE, "??" after any other action) is
// the last SET or SUBSET statement of the run (LSTSKD, LSTSNO), or once
// the memory plan exists;
// the shocks once it has reached the statement after which they can be
// read (LSTWKD, LSTWNO), or at once with a "rate%" shock.  Both only in the
// first pass of the first subinterval start, and once a run (SZENDN,
// SHDONE).
//
// The points call the set-up hooks of the phase set P (MainPhases in the
// program: set_up_closure, set_up_shocks, set_up_subtotals and its CLSTOP
// word); the EXS actions are carried out by an action set A (ExsActions in
// the program).  Tests give scripted sets of the same shape.
#pragma once

#include <cstdint>

#include "data/closing_data_files.hpp"
#include "data/data_units.hpp"
#include "driver/run_state.hpp"
#include "files/file_position.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "runctl/messages.hpp"
#include "update/header_transfer_statement.hpp"

namespace qm {

struct StatementRun;

// The words of the run these phases read besides the run state, filled once
// at preparation (main_program.cpp).
//
// | member          | meaning                                                  |
// |-----------------|----------------------------------------------------------|
// | HASXTR, EXSUN   | the Command file has extra statements: the EXS file and  |
// |                 | its unit (its end record written, rewound)               |
// | HASCLS, HASSHK, | the Command file has closure statements, shock           |
// | HASRSH          | statements, a "rate%" shock                              |
// | SVION, CIFON    | a Set/Variable Information file, a Closure Information   |
// |                 | file is written                                          |
// | DOWR            | WRITE (and transfer) statements are carried out          |
// | DOUD            | the final updates are done (an updated file is written)  |
// | LEVCAL          | levels results are computed in this run                  |
// | LOWMEM          | the low-memory flag of the Auxiliary Statement file      |
// | NUMFL           | logical files of the model (ZVCDF)                       |
// | du              | the data units                                           |
// | EXTIF, stepversions, debug6 | ZVCDF's words of the run (extra data carried |
// |                 | between steps, step versions in use, debug option 6);    |
// |                 | the subinterval words come from the run state            |
// | NELUSE          | the names-in-use count of STEL (extra SETs), in/out      |
// | check_names     | the element-name check of set builders (ZPSTYL)          |
// | files, transfers, FLNTRU | what ZVTRHD needs for an extra TRANSFER         |
// | vc              | the variable tables (levels)                             |
// | LVFLAG          | (reported variables) *1 "y": the variable has levels     |
// | BCVUN           | the existing BCV file's unit (OLDEQF)                    |
struct PassExtras {
  bool HASXTR = false;
  int32_t EXSUN = 0;
  bool HASCLS = false, HASSHK = false, HASRSH = false;
  bool SVION = false, CIFON = false;
  bool DOWR = true;
  bool DOUD = true;
  bool LEVCAL = false;
  bool LOWMEM = false;
  int32_t NUMFL = 0;
  DataUnits* du = nullptr;
  bool EXTIF = false, stepversions = false, debug6 = false;
  int32_t* NELUSE = nullptr;
  bool check_names = true;
  TransferFiles* files = nullptr;
  const TransferStatements* transfers = nullptr;
  Arr<int32_t> FLNTRU;
  const VariableTables* vc = nullptr;
  CharArray LVFLAG;
  int32_t BCVUN = 0;
};

// ZVCDF's words of a pass's step (PhaseState): the run's words of x and
// the subinterval words of the run state.
PhaseState phase_state(const PassExtras& x, const RunState& s);

// The transfer tables of ZVTRHD over the shared file, WRITE, transfer, set
// and subset tables (JVINC5) and the model's READ tables; files read in the
// pass's file set, updated files in version 2, new files in version 1.
void bind_transfer_tables(const ReadTables& rd, TransferFiles& fl, TransferStatements& st);

// The action header of the EXS file: its 4 blanks and the code.  Returns
// the read status of the record layer (0, -1 at the end of the file, else
// an error).
int32_t read_exs_action(int32_t exsun, Chr code);

// A failed read of an action header, status st (not 0): at the end of the
// file "\n **STOP since end of file reached during\n%s" and "E-END OF FILE
// DURING READ"; any other status (an error, and any value the record layer
// does not give) the read-error report and "E-READ ERROR".  Both are the
// main program's own errors (OWNERR).
void exs_read_failure(RunState& s, int32_t st, Chr err);

// An internal error of the main program: the code, the banner, OWNERR.
void main_internal_error(RunState& s, CChr code, Chr err);

// The program's executors of the EXS actions.
//   x      the run's words above
//   run    the statement run of the "3t" actions (nullptr: such an action is
//          an internal error, "E-Statement run not set up")
//   NSSMP  the subset-map places in use (the preliminary step reserves the
//          maps of extra subsets)
struct ExsActions {
  PassExtras& x;
  StatementRun* run;
  int32_t& NSSMP;

  // "st": the extra SET; setno out, the set's number.
  void set(RunState& s, int32_t& setno, Chr err);
  // "ss", "tr": ZVDEAC, in the preliminary step after the reservation of
  // the subset's map (a complement, or a small set of type "n"); ssno out,
  // the subset's number for "ss", 0 for "tr".
  void subset_or_transfer(RunState& s, CChr code, int32_t& ssno, Chr err);
  // "3t": the READ, WRITE or DISPLAY; write out true for a WRITE, number
  // its group.
  void statement(RunState& s, bool& write, int32_t& number, Chr err);
};

// The closure set up where the closure point is reached (after the first
// statement group, after the last, or after an EXS action).  Sets SZENDN,
// lays out the condensed system (p.condensed_layout) and writes the
// Set/Variable Information file (p.information_file("svi")) when asked;
// then, at the first start of the first subinterval of a run that
// simulates, starts from existing files or has closure statements, sets up
// the closure (p.set_up_closure) and writes the Closure Information file
// ("cli") when asked; a run that only writes the Equations file without
// such a closure takes the condensed variables' tables instead
// (p.equations_file_columns).  The run ends there (ENDRUN) when the closure
// asked for it without EQONLY (before the Closure Information file), or for
// a run from existing files that does not simulate.
template <class P>
void closure_steps(RunState& s, P& p, const PassExtras& x, Chr err) {
  s.SZENDN = true;
  p.condensed_layout(s, err);
  if (isfatal(err)) return;
  if (x.SVION) {
    p.information_file("svi", err);
    if (isfatal(err)) return;
  }
  if (s.KSINTA != 1 || !(s.DOSIM || s.OLDEQF || x.HASCLS)) {
    if (s.EQONLY) p.equations_file_columns(s, err);
    return;
  }
  p.set_up_closure(s, err);
  if (isfatal(err)) return;
  if (!s.EQONLY && p.CLSTOP) {
    s.ENDRUN = true;
    return;
  }
  if (x.CIFON) {
    p.information_file("cli", err);
    if (isfatal(err)) return;
  }
  if (!s.DOSIM && s.OLDEQF) s.ENDRUN = true;
}

// The closure point after the model's statement groups and after each EXS
// action: the closure steps once the statement just carried out is the
// last SET or SUBSET statement or the memory plan exists.
template <class P>
void closure_point(RunState& s, P& p, const PassExtras& x, Chr err) {
  if (!(s.DOEQ || x.HASCLS || x.SVION) || !s.FSTPAS || s.SZENDN) return;
  if (!((eq(s.CURSKD, s.LSTSKD) && s.CURSNO == s.LSTSNO) || s.MEMPLN)) return;
  closure_steps(s, p, x, err);
}

// What the WRITE statements carried out so far wrote to the text file still
// open on the data write unit reaches the file (a write error is reported,
// "E-WRITE ERROR"): the shock point waits for the WRITEs to new text files
// so that the shocks can be read from one of them by name.
void flush_written_text(const PassExtras& x, Chr err);

// The shock point, with the subtotals.
template <class P>
void shock_point(RunState& s, P& p, const PassExtras& x, Chr err) {
  if (s.KSINTA != 1 || !(s.DOSIM || x.HASSHK) || !s.FSTPAS || s.SHDONE || p.CLSTOP) return;
  if (!((eq(s.CURSKD, s.LSTWKD) && s.CURSNO >= s.LSTWNO) || x.HASRSH)) return;
  s.SHDONE = true;
  flush_written_text(x, err);
  if (isfatal(err)) return;
  p.set_up_shocks(s, err);
  if (isfatal(err) || s.NSUBTO <= 0) return;
  if (s.CPAPPR && !s.CPNOAC) {
    // Subtotals are worked out in the accurate run only.
    s.NSUBTO = 0;
    return;
  }
  int32_t NSUBCT = 0;
  p.set_up_subtotals(s, NSUBCT, err);
  if (isfatal(err)) return;
  if (NSUBCT != s.NSUBTO) {
    main_internal_error(s, "E - Inconsistent NSUBTO", err);
    return;
  }
  KQTO1(R"( (Number of subtotal columns is %i.) )", " ", s.NSUBTO, err);
}

// Both points, in their order.
template <class P>
void set_up_points(RunState& s, P& p, const PassExtras& x, Chr err) {
  closure_point(s, p, x, err);
  if (isfatal(err) || s.ENDRUN) return;
  shock_point(s, p, x, err);
}

// After the model's statement groups: the markers say so, the points are
// tested, then the EXS actions are carried out one by one up to "dn", the
// points tested after each.  Leaves early when the run ends (ENDRUN).
template <class P, class A>
void extra_statements(RunState& s, P& p, A& a, const PassExtras& x, Chr err) {
  s.CURSKD = "1";
  s.CURSNO = 0;
  if (x.HASXTR) {
    KQREW(x.EXSUN, err);
    if (isfatal(err)) return;
  }
  set_up_points(s, p, x, err);
  if (isfatal(err) || s.ENDRUN || !x.HASXTR) return;
  for (;;) {
    s.CURSNO = -4;
    s.CURSKD = "??";
    Text<2> code;
    const int32_t st = read_exs_action(x.EXSUN, code);
    if (st != 0) return exs_read_failure(s, st, err);
    if (eq(code, "dn")) return;
    if (eq(code, "ss") || eq(code, "tr")) {
      int32_t ssno = 0;
      a.subset_or_transfer(s, code, ssno, err);
      // A subset is numbered as its "ss" group is counted among the "ss"
      // groups (each subset has one, in order), so a SUBSET statement
      // last among the SET and SUBSET statements reaches the closure and
      // shock points as a SET statement does.
      if (!isfatal(err) && eq(code, "ss")) {
        s.CURSKD = "ss";
        s.CURSNO = ssno;
      }
    } else if (eq(code, "3t")) {
      bool write = false;
      int32_t number = 0;
      a.statement(s, write, number, err);
      if (!isfatal(err) && write) {
        s.CURSKD = "wr";
        s.CURSNO = number;
      }
    } else if (eq(code, "st")) {
      int32_t setno = 0;
      a.set(s, setno, err);
      if (!isfatal(err)) {
        s.CURSKD = "st";
        s.CURSNO = setno;
      }
    } else {
      return main_internal_error(s, "E-Unexpected ACTP on extra (EXS) file", err);
    }
    if (isfatal(err)) return;
    set_up_points(s, p, x, err);
    if (isfatal(err) || s.ENDRUN) return;
  }
}

// The checks at the first pass after the extra statements: the closure must
// have been set up, and the shocks of a simulation the closure did not end.
void first_pass_checks(RunState& s, bool CLSTOP, Chr err);

// The levels at the first pass of the run (PRELEV), and at the first pass of
// each cycle of the approximate complementarity run (PRELVI).
void pass_levels(RunState& s, PassExtras& x, Chr err);

// The data files read in the pass closed (ZVCDF "c"), and the CPU report of
// "reads, formulas etc" since the mark CPUNOW that the reads took.
void end_of_pass_reads(RunState& s, PassExtras& x, Chr err);

// The set information of an existing BCV file (NUMSS, NSSMP, the set,
// subset and element tables).
void read_bcv_sets(RunState& s, PassExtras& x, int32_t& NSSMP, Chr err);

}  // namespace qm
