// The right-hand sides of a solve formed inside the solve, from the
// entries of the linearised equations sorted by column, when the equations
// were not assembled in reduced mode (there the equation routines add the
// shocked entries times their shocks themselves): ZVSIM1 reads and
// partitions the shocks and forms every right-hand side it is asked for;
// FXCIRH forms one right-hand side of the total when there are no
// subtotals, ZVSTRH one solution column's when there are.
//
// Stored entries: values(k), rows(k), sorted by column; the entries of
// column c are k = colptr(c) .. colptr(c + 1) - 1 (colptr has NCOL + 1
// places).  Right-hand side r of solution column j (counted 1..NSUBTO+1)
// is CUMCOL(., solution_column(j)) for r = 1 and MSTSOL(., solution_column(j),
// r) for r = 2, 3 (closure/subtotals.hpp); its entries 1..NROW are set.
// The c-th column lettered "s" in solution column 0 owns SHOCK(c), since
// the shocked components of every variable are listed in increasing order.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The arguments of ZVSIM1.
// | field | meaning |
// |---|---|
// | reduced | the equations were assembled in reduced mode |
// | first | form the right-hand sides here on the first solve of pass 1 even in reduced mode |
// | step, solve, pass | step number, solve number within the pass, pass number |
// | NMSOL, MSTSL(3) | multi-step solutions and their steps |
// | n, s, S | steps of the current pass; subinterval, subintervals |
// | NVAR, types, names, METHOD, sizes | condensed variables: change types, names (15), sizes; the method (6) |
// | swkunit, MMSHK | the shock work file; capacity of SHOCK |
// | kind | step kind "u", "c" or "n" |
// | autoacc, start, len | automatic accuracy; the subinterval's start and length |
// | DEBG | debug options (15: the Newton-correction terms are reported) |
// | MMNCOL, MBNCOL, NCOL, MMNROW, NROW | sizes |
// | values, rows, cols, colptr | the stored entries sorted by column (cols only for the report) |
// | MMLIST, TSHOCK, SHOCK, shkcounts, SHLST | the shocked set; (out) SHOCK as last partitioned |
// | CUMCOL, MSTSOL | (MMNROW, 0:MMSBT) and (MBNCOL, 0:MMSBT, 3) |
// | POS1, POS2 | position-map work arrays (at least the largest variable size) |
// | MMSBT, NSUBTO, SHENV | subtotals; SHENV(MMNCOL, 0:MMSBT) letters |
struct RhsShockArgs {
  int32_t reduced = 0, first = 0;
  int32_t step = 1, solve = 1, pass = 1, NMSOL = 1;
  Arr<const int32_t> MSTSL;
  int32_t n = 1, s = 1, S = 1;
  int32_t NVAR = 0;
  Arr<const char> types;
  const CharArray* names = nullptr;
  CChr METHOD;
  Arr<const int32_t> sizes;
  int32_t swkunit = 0, MMSHK = 0;
  char kind = 'u';
  int32_t autoacc = 0;
  double start = 0.0, len = 1.0;
  Arr<const int32_t> DEBG;
  int32_t MMNCOL = 0, MBNCOL = 0, NCOL = 0, MMNROW = 0, NROW = 0;
  Arr<const float> values;
  Arr<const int32_t> rows, cols, colptr;
  int32_t MMLIST = 0;
  int32_t* TSHOCK = nullptr;
  Arr<float> SHOCK;
  Arr<const int32_t> shkcounts;
  Arr<int32_t> SHLST;
  Arr<float> CUMCOL, MSTSOL;
  Arr<int32_t> POS1, POS2;
  int32_t MMSBT = 0, NSUBTO = 0;
  Arr<const char> SHENV;
};

// ZVSIM1: outside reduced mode (or with `first` on the first solve of pass
// 1) the first right-hand side of every solution column; on the first
// solve of pass 1 with two (three) multi-step solutions also the second
// (third).  Each from the shocks reread and partitioned for its pass (kind
// "c": with the Newton term; kind "n": the Newton term alone).  Otherwise
// nothing is read or touched.  Errors: those of the shock reads, ZVPSHK,
// ZVNWSH, ZVRELE, FXCIRH; origin line "ZVSIM1".
void ZVSIM1(RhsShockArgs& a, Chr err);

// FXCIRH: target(1..NROW) := the sum over the shocked columns of their
// entries times their shocks (the total, no subtotals).  shockoff (out)
// ends at the number of shock values used.  POS1 is the position map of
// one variable (extent posext, at least its size); POS2 is not used.
// Errors: a variable larger than posext ("E 1 110"), origin line "FXCIRH".
void FXCIRH(int32_t NVAR, Arr<const int32_t> sizes, int32_t NROW, Arr<const int32_t> shkcounts,
            int32_t MMLIST, Arr<int32_t> SHLST, int32_t MMSHK, Arr<const float> SHOCK,
            Arr<const float> values, Arr<const int32_t> rows, Arr<const int32_t> colptr,
            Arr<float> target, int32_t& shockoff, Arr<int32_t> POS1, Arr<int32_t> POS2,
            int32_t posext, Chr err);

// ZVSTRH: right-hand side r (1 to 3) of solution column j (1 to NSUBTO+1):
// the columns lettered "s" both in solution column 0 and in j - 1, their
// entries times their shocks.  Never fails.
void ZVSTRH(int32_t MMSHK, Arr<const float> SHOCK, int32_t MMNROW, int32_t NROW, int32_t MMNCOL,
            int32_t NCOL, int32_t MBNCOL, int32_t MMSBT, int32_t j, Arr<const char> SHENV,
            int32_t r, Arr<const int32_t> rows, Arr<const float> values,
            Arr<const int32_t> colptr, Arr<float> CUMCOL, Arr<float> MSTSOL);

}  // namespace qm
