// Parts of the step solve around the decomposition: the family and scaling
// taken from an old LU file, the progress line of a step, the watch over
// the size of successive step solutions, and the debug LHS file
// "model.lh" (debug option 101: a stream of 4-byte values without record
// framing: N, NZ, the NZ values, rows and columns of the LHS, the
// right-hand side column 0 negated, the solution column 0).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The family and the scaling of the old LU file on unit: "MA48" (else
// "MA28", else "E-LU file problem", banner) sets USE48, "SCAL" sets
// SCALEQ, each change with its note.
void lu_file_family(int32_t unit, int32_t& USE48, int32_t& SCALEQ, Chr err);

// "(Beginning a simulation.)" or "(Beginning pass number i of a n-pass
// simulation[, subinterval k].)".
void step_progress(int32_t ISTEP, int32_t NSTEP, int32_t nsubint, int32_t subint, Chr err);

// State kept over the calls of the step solve.
struct SolutionWatch {
  float prevsum = 0.0f, prevnorm = 0.0f;
  int32_t newtons = 0;
};

// Sum of |x| and 2-norm of x(1..N) (double sums, kept as reals).  At steps
// after the first: a Newton correction ('n') prints them; otherwise a sum
// below 0.5 or above 2 times the previous one prints the nonconvergence
// warning, counts it and leaves "W-Variation in solutions between passes"
// in err.  The sums then become the previous ones.
void watch_solution(SolutionWatch& w, int32_t N, Arr<const float> x, int32_t ISTEP, char NWTYPE,
                    int32_t loopstep, Chr err);

// The debug LHS file of one step.
struct DebugLhsFile {
  int32_t unit = 0;
  bool open = false;
};

// Opens "model.lh" (new) and writes N, NZ and the matrix: NZ values from
// A(first..), rows from ROW(firstrow..), columns from COL(first..).  When f
// still holds the file of an earlier attempt at the step (a redo after the
// store was found too small), that file is closed and deleted first, so the
// redo writes it afresh.
// Failures give the file up (notice printed, DEBG(101) cleared), never an
// error.
void lh_write_matrix(DebugLhsFile& f, int32_t N, int32_t NZ, Arr<const float> A,
                     Arr<const int32_t> ROW, Arr<const int32_t> COL, int32_t first,
                     int32_t firstrow, Arr<int32_t> DEBG);
// The right-hand side, negated, just before the solve.
void lh_write_rhs(DebugLhsFile& f, int32_t N, Arr<const float> rhs, Arr<int32_t> DEBG);
// The solution just after the solve; the file is closed and the option
// cleared, so that one step of a run writes it.
void lh_write_solution(DebugLhsFile& f, int32_t N, Arr<const float> x, Arr<int32_t> DEBG);

}  // namespace qm
