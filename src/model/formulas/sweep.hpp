// One sweep over the model's statements: the objects that the main program
// hands to every group routine, the group routines themselves and the
// checks around every formula routine.
//
// The group routines M00001 .. M00005 take one `SweepContext` in place of
// the long positional argument list: every group routine of a sweep sees
// the same object.  The shared tables (sets JVINC5, element names JVINC3,
// subset maps JVINC6, coefficients QM4471_C1) are not in it: they are
// looked up at every use, since a statement may reallocate them.
//
// A sweep, as the main program drives it: ZVRFTD sets DOIG, POSFIL puts
// the Auxiliary Statement file just after "BCBC", DFZBZ and DFNBZ are set
// to 0, then M00001, M00002, ... run in order, each only when the one
// before left no "E" in the error string.  The file position is the only
// link between an executor call and its statement: the calls of the group
// routines and the records must agree in order exactly.
#pragma once

#include <cstdint>
#include <span>

#include "model/formulas/evaluation.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The statement executor's words (data/statement_executor.hpp).
struct StatementRun;

// The main program's words of one sweep.
//   dataunit   the data (read) unit: the executors attach data files to it
//              (the statement run's RDUN instead when it has data units:
//              read_unit)
//   AXSUN      the Auxiliary Statement file's unit, standing at the next
//              statement's records
//   ECHOST     report the statements of this sweep (formula lines, zero-
//              divide counts, the executors' progress messages)
//   PRELST     the sweep belongs to the preliminary step: M00001 reserves
//              the subset maps and allocates the coefficients; it must
//              agree with run_words::PRELST, which the set and
//              subset builders read
//   FRSTST     the sweep belongs to the first step of the simulation
//   DFZBZ      zero-by-zero default of the formulas (0 at the start of a
//              sweep; a ZERODIVIDE statement sets it)
//   DFNBZ      nonzero-by-zero default (reported only)
//   NSSMP      SSMP entries reserved so far (in and out; kept by the run)
//   NELUSE     STEL names in use (in and out; kept by the run)
//   lfno, lfver  the logical file and version attached to the data unit
//              when the sweep has no statement run with data units; with
//              one, the words of those data units (LFNORD, LFVORD) are
//              used instead (read_unit_file / read_unit_version), since
//              the set and subset builders and the READ statements of a
//              group attach files to the same unit and each must see the
//              file the other left open
//   version    the column of AFN to use
//   check_names  the element-name check of the set builder (RUNOPT.ZPSTYL)
//   run        the statement executor's words: data units, Display file,
//              run state (SSSCRS carries every READ, WRITE and DISPLAY out
//              through it); an executor statement without it is an
//              internal error
//   KS1MS1     this is the first pass: SSSCRS copies no update-time values
struct SweepContext {
  int32_t dataunit = 0;
  int32_t AXSUN = 0;
  bool ECHOST = false;
  bool PRELST = false;
  bool FRSTST = false;
  float DFZBZ = 0.0f;
  float DFNBZ = 0.0f;
  int32_t NSSMP = 0;
  int32_t NELUSE = 0;
  int32_t lfno = 0;
  int32_t lfver = 0;
  int32_t version = 1;
  bool check_names = true;
  StatementRun* run = nullptr;
  bool KS1MS1 = true;
};

// The sweep's data unit and the logical file and version attached to it:
// the statement run's RDUN, LFNORD and LFVORD when it has data units, else
// the sweep's own dataunit, lfno and lfver.  Every routine of a sweep that
// attaches a file to the data unit goes through these.
int32_t read_unit(const SweepContext& ctx);
int32_t& read_unit_file(SweepContext& ctx);
int32_t& read_unit_version(SweepContext& ctx);

// The current set and subset tables (JVINC5, JVINC6) as the formula
// routines read them: built afresh at every formula call.
generated::SetTables current_set_tables();

// The group routines of a sweep.  M00001: the ten SET and ten SUBSET
// statements and, when PRELST, the subset-map reservations and the
// allocation of the 137 coefficients.  M00002: statement group 2 (two
// initial formulas, 33 executor statements, the ZERODIVIDE statement,
// fifteen formulas).  On an "E" from any call: the trace-back line of the
// group routine, and nothing after the failing statement is done.
void M00001(SweepContext& ctx, Chr err);
void M00002(SweepContext& ctx, Chr err);
// M00003: statement group 3 (three executor statements, 47 formulas).
void M00003(SweepContext& ctx, Chr err);
// M00004: statement group 4 (two executor statements, 48 formulas).
// M00005: statement group 5 (four formulas).
void M00004(SweepContext& ctx, Chr err);
void M00005(SweepContext& ctx, Chr err);

// M00001's reservation for subset s with small set `small` (preliminary
// sweep only, and only when SSMPST(s) is not yet positive): SSMPST(s) :=
// NSSMP + 1, NSSMP grows by SSZ(small), and ZVINCP makes SSMP at least
// max(1, SSZ(small)) beyond the old NSSMP, so an empty small set still
// gets one place.  False after the trace-back line "M00001" on a failure.
bool reserve_subset_map(SweepContext& ctx, int32_t s, int32_t small, Chr err);

// The checks around one formula routine `routine` of coefficient `coef`
// (its name in messages).  formula_begin: KQAPRW with " before calculating
// formula for coefficient "coef"" (whatever the flag says); false, after
// the trace-back line of the routine, on a failure, and false without a
// word when the statement flag is "n" (nothing to compute).
// formula_end: with a nonzero arithmetic error number, ZVIER("fm") and the
// trace-back; otherwise KQAPRW with " while calculating formula for
// coefficient "coef"" and the trace-back on a failure.
// formula_end_dividing: first, when the code is 0 and echo is set, the
// zero-divide counts through ZPEDZ (the trace-back on an "E"), then
// formula_end.
bool formula_begin(CChr routine, CChr coef, char flag, Chr err);
void formula_end(CChr routine, CChr coef, int32_t code, Chr err);
void formula_end_dividing(CChr routine, CChr coef, int32_t code, bool echo, int32_t nzero,
                          float dfzbz, int32_t nnonzero, float dfnbz, Chr err);

// The two argument lists of the formula routines.  Plain form: the set
// tables and the routine's statement flag (its DOIG entry).  Dividing
// form: also ECHOST and the two zero-divide defaults.
using PlainFormula = void (*)(const generated::SetTables& t, char flag, Chr err);
using DividingFormula = void (*)(const generated::SetTables& t, bool echo, char flag,
                                 float DFZBZ, float DFNBZ, Chr err);

// One statement (or run of executor statements) of a statement group, in
// source order.
//   kind         formula, initial (a FORMULA(INITIAL): only when FRSTST
//                or PRELST), executor (`count` READ, WRITE or DISPLAY
//                statements in a row, each one SSSCRS call), zerodivide
//                (DFZBZ := value)
//   statement    formula: its statement number (index of DOIG)
//   routine      formula: the routine's name
//   coefficient  formula: the storage number of its coefficient
//   name         formula: the coefficient's name in its messages
//   plain, dividing  formula: the routine, in one of the two forms
struct GroupStep {
  enum Kind : char { formula = 'f', initial = 'i', executor = 'x', zerodivide = 'z' };
  Kind kind;
  int32_t statement = 0;
  const char* routine = "";
  int32_t coefficient = 0;
  const char* name = "";
  PlainFormula plain = nullptr;
  DividingFormula dividing = nullptr;
  int32_t count = 0;
  float value = 0.0f;
};

// Runs the steps of statement group `group` (its routine's name, such as
// "M00002") in order: the formula line (" Formula for '%t'") when DOIG of
// the statement is "y" and ECHOST, then the formula routine whatever DOIG
// says; the executor statements (SSSCRS "zv", one statement, the
// statement unit AXSUN, KS1MS1, *run); the ZERODIVIDE assignments.  On an "E":
// the group's trace-back line, and the rest is not done.
void run_group(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err);

// The statement table of group 2 (M00002 runs it).
std::span<const GroupStep> group02_steps();
// The statement table of group 3 (M00003 runs it).
std::span<const GroupStep> group03_steps();
// The statement tables of groups 4 and 5.
std::span<const GroupStep> group04_steps();
std::span<const GroupStep> group05_steps();

}  // namespace qm
