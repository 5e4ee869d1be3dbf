// What every equation group routine (M00006 to M00011) and every generated
// submatrix routine shares: the one argument list the driver fills for all
// six groups, the submatrix template (checks for arithmetic problems
// around the work, the needed flag, the calculation and logging switches,
// the zero test, the closure letter in reduced mode, one hand-over of the
// row buffer to ZVANZ2 per row, the counts, the division guard's report),
// the call of a general submatrix (ZVCSM2) and the logging line of an
// equation.
//
// Numbering: the global row of an entry is EQROFF(equation) + the row
// number within the equation (from 1, first index fastest); the global
// column is VCOFF(variable) + the component number within the variable
// (from 1, first index fastest).  The generated routines compute the row
// and component numbers; the template adds the offsets through ZVANZ2.
//
// Evaluation: every entry is evaluated wide (`Wide`, the 64-bit
// significand of the x87 unit) from the 4-byte coefficients and rounded to
// float once, when it is stored (to_real of update/generated/
// statement_eval.hpp, shared by all generated code).  The zero test counts
// a NaN as 0.0 (`is_zero`).
//
// Nothing here allocates; nothing is kept between calls.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/equation_store.hpp"
#include "update/generated/statement_eval.hpp"

namespace qm::equations {

using generated::SetTables;
using generated::to_real;
using generated::Wide;

// The shared argument list of the equation group routines.
//
//   sets       set sizes SSZ (sets 1 to 10 occur) and the subset maps
//   nvar       number of variables; VARSZ (1..nvar) components of each
//   neq        number of equations
//   calc       submatrix calculation switch (0: nothing is computed, the
//              general submatrices only read past their descriptions)
//   logging    submatrix logging switch (equation, submatrix, count lines)
//   needed     (1..nvar) submatrix-needed flags, "n": not computed
//   EQROFF     (1..neq) equation row-offset table
//   VCOFF      (1..nvar) variable column-offset table
//   MCO, ENT, ICN, ADR, LRW   the row buffer (module JVINC5B)
//   store      the sparse equation store (module ZVMNZ)
//   EQNZ       entries counted in the step (in/out; the driver sets 0)
//   ctx        the step context: reduced-mode switch, keep-zeros switch,
//              solve number within the pass (the step word), number of
//              multi-step solutions, SHENV, LHSMAP, XSHOCK/2/3, CUMCOL,
//              MSTSOL, NSUBTO, EWK unit and the shocked-entry switch STRHS
//   reccount   shocked-entry count (records written to EWK; in/out)
//   aux_unit   Auxiliary Statement file, at the next description of BEQS
//   work_file  entry-file switch (the record under "BPNF"), ZVCSM2 only
//   ndebg, DEBG debug options handed to ZVCSM2
struct EquationArgs {
  SetTables sets;
  int32_t nvar = 0;
  Arr<const int32_t> VARSZ;
  int32_t neq = 0;
  bool calc = true;
  bool logging = false;
  Arr<const char> needed;
  Arr<const int32_t> EQROFF;
  Arr<const int32_t> VCOFF;
  int32_t MCO = 1;
  Arr<float> ENT;
  Arr<int32_t> ICN;
  Arr<int32_t> ADR;
  Arr<int32_t> LRW;
  EquationStore store;
  int32_t EQNZ = 0;
  StepContext ctx;
  int32_t reccount = 0;
  int32_t aux_unit = 0;
  bool work_file = false;
  int32_t ndebg = 0;
  Arr<int32_t> DEBG;
};

// The zero test of an entry or a divisor: a NaN compares equal to 0.0.
inline bool is_zero(float v) { return !(v < 0.0f || v > 0.0f); }

// A division guarded against a zero divisor: num / den, or 1.0 with the
// arithmetic-error flag set to 2 when den is 0.0 or NaN.
inline Wide guarded_div(Wide num, float den, int32_t& flag) {
  if (is_zero(den)) {
    flag = 2;
    return 1.0L;
  }
  return num / den;
}

// One call of a submatrix routine: the template's state (row number, row
// buffer fill, counts, arithmetic-error flag) and its steps.  A generated
// routine reads:
//
//   Submatrix m(a, "S00187", "kb", 29, "KEND", 8);
//   if (!m.begin(err)) return;
//   for (r ...) { m.next_row(); m.put(value, component); if (!m.end_row(err)) return; }
//   m.finish(err);
class Submatrix {
 public:
  Submatrix(EquationArgs& a, CChr routine, CChr var, int32_t varno, CChr eqn, int32_t eqno)
      : a_(a), routine_(routine), var_(var), eqn_(eqn), varno_(varno), eqno_(eqno) {}

  // Steps 1 to 6: the check for earlier arithmetic problems, the needed
  // flag, the calculation switch, the logging line, the clearing of LRW
  // for a summing routine.  False: nothing to compute (err tells whether
  // an error stopped it, after the trace-back line).
  bool begin(Chr err, bool sums = false);
  // Starts the next row (the row number advances).
  void next_row() {
    ++row_;
    nbuf_ = 0;
  }
  // One term on component c: the zero test (keep-zeros switch), the
  // closure letter in reduced mode, then the append.
  void put(float v, int32_t c) {
    if (is_zero(v) && !a_.ctx.keep_zeros) return;
    if (a_.ctx.reduced && a_.ctx.SHENV(a_.VCOFF(varno_) + c, 0) == 'x') return;
    ++nbuf_;
    a_.ENT(nbuf_) = v;
    a_.ICN(nbuf_) = c;
  }
  // The same for a routine that sums terms falling on one component.
  void put_sum(float v, int32_t c) {
    if (is_zero(v) && !a_.ctx.keep_zeros) return;
    if (a_.ctx.reduced && a_.ctx.SHENV(a_.VCOFF(varno_) + c, 0) == 'x') return;
    if (a_.LRW(c) >= row_) {
      float& e = a_.ENT(a_.ADR(c));
      e = to_real(static_cast<Wide>(e) + v);
      return;
    }
    ++nbuf_;
    a_.ENT(nbuf_) = v;
    a_.ICN(nbuf_) = c;
    a_.LRW(c) = row_;
    a_.ADR(c) = nbuf_;
  }
  // Hands the row to ZVANZ2 (also when empty).  False after the trace-back
  // line when it failed.
  bool end_row(Chr err);
  // Steps 9 to 11: the counts, the check for arithmetic problems made by
  // the work, or the report of the division guard.
  void finish(Chr err);

  int32_t& flag() { return flag_; }

 private:
  EquationArgs& a_;
  CChr routine_, var_, eqn_;
  int32_t varno_, eqno_;
  int32_t row_ = 0, nbuf_ = 0, lhs_ = 0, shocks_ = 0, flag_ = 0;
};

// A coefficient as ZVCSM2 receives it: its data with the sizes of its
// index sets (sets, in index order; the remaining dimensions 1).
Arr<float> coefficient_view(const EquationArgs& a, Array<float>& c, std::initializer_list<int32_t> sets);
// A single-valued coefficient: its word with seven dimensions of 1.
Arr<float> scalar_view(float& c);
// The placeholder word with seven dimensions of 1 (a description that
// gives a constant).
Arr<float> placeholder();

// One general submatrix of equation eqno and variable varno: ZVCSM2 reads
// the next description and computes it (or only reads past it).
void general(EquationArgs& a, int32_t eqno, int32_t varno, Arr<float> coef, Chr err);

// The logging line "\n Equation '%t'" when the calculation and logging
// switches are both on.
void equation_line(const EquationArgs& a, CChr name, Chr err);

}  // namespace qm::equations
