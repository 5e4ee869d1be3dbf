// The solution columns of a step as the program runs them: the full step
// solution and the backsolves of a column (ZVPBU, M00012), its packing and
// accumulation (ZVCMPV, ZVCBSL), the hand-off of the final cycle (ZVPEXT)
// and the column's results on the Solution file (INTTOT, ZVRWSB, ZVWCNS),
// over the run's tables, joined once after the solve tables
// (driver/step_solve_setup.hpp).
//
// | table | index range | meaning |
// |---|---|---|
// | cbsize | 1..NCB reported variables (status "c" or "b") | their components at the current set sizes |
// | cbnames, cbnargs, cbargsets | 1..NCB | their names, argument counts and argument sets |
// | cbtypes | 1..NCB | their type letters (BVTP) as characters |
// | flags, work3 | 1..MBNCOL, 1..MMCOMP | ZVWCNS's work areas |
// | counts | 1..max(NCB, NUMVC) | ZVRWSB's work area |
#pragma once

#include <cstdint>

#include "driver/program_pass_services.hpp"
#include "output/solution_results.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "update/generated/statement_eval.hpp"

namespace qm {

struct ModelState;
struct EnvironmentSetup;
struct StepEquationTables;
struct StepSolveTables;

struct StepColumnTables {
  bool joined = false;
  FullStepArgs full;
  generated::SetTables sets;
  ColumnTables columns;
  ExtrapolationTables extrap;
  ReportedResults res;
  ResultNames names;
  RetainedColumns retained;
  int32_t NCB = 0, slx_written = 0, slnunit = 0, shunit = 0, mmrlr = 8000;
  bool sbtopen = false;
  Array<int32_t> cbsize, cbnargs, cbargsets, flags, work3, counts;
  CharArray cbnames;
  Array<char> cbtypes;
};

StepColumnTables& step_column_tables();

// Joins the tables and sets the services' fields full, sets, NUMVC, VCST,
// columns and extrap.
void join_step_columns(ModelState& m, const EnvironmentSetup& e, const StepEquationTables& q,
                       StepSolveTables& v, StepColumnTables& t, ProgramPassServices& p,
                       Chr err);

// The results of column col of the final cycle on the Solution file: the
// cumulative column (1) as "CUMS"; a subtotal column (s + 1) as subtotal
// s's head (ZVRWSB) and its "STLS" block.
void write_column_results(StepColumnTables& t, int32_t col, const RunState& s, Chr err);

// The individual solution of the current cycle on the Solution file (option
// "SSL"): MSTSOL(., 1, KMSTSL), the cumulative column of multi-step solution
// KMSTSL, as block NSTLS of the "STLS" series of kind SSLOPT ("a": NMSOL
// blocks announced, "l": one), described by its NSTPA steps (as given:
// Gragg's extra closing step is not counted) and the method word.  The
// series head goes with block 1.  A cycle outside 1..3 or a
// MSTSOL smaller than MBNCOL: "E-Individual solution not available" (banner).
void write_individual_solution(StepColumnTables& t, const RunState& s, CChr SSLOPT, Chr err);

// The levels results on the Solution file at the end of the run: the
// blocks "STLV" (kind "L") of LEVRES columns 1 to 3 (levels before, after,
// their change), then the levels block (WRLSL4: LVFLAG of the NCB reported
// variables, ENDSOL(1..ZPCOL), PRELEV and PSTLEV of TLVAL values).  The
// retained choice is t.retained's as the caller left it.  Tables too small
// for MBNCOL, NCB or MMLVAL: "E-Levels results not available" (banner).
void write_levels_results(StepColumnTables& t, const CharArray& LVFLAG, Chr err);

}  // namespace qm
