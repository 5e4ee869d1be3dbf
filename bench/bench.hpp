// The sparse LU comparison: one matrix, one package, the four phases timed
// (analyse, factorise, refactorise with new values on the same pattern,
// solve), the entries in the factors and the backward error of the solution
// after the refactorisation.  Each package lives in its own file so that the
// headers of the outside packages never meet.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A square matrix by columns, 0-based, duplicates merged, rows sorted within
// each column; two value sets on the same pattern (the second for the
// refactorisation), in single and double precision.
struct Csc {
  int32_t n = 0;
  std::vector<int32_t> colptr, rowind;
  std::vector<float> v1, v2;
  std::vector<double> d1, d2;
  // The same matrix as coordinates, 1-based (the input of MA48A and MA28AX).
  std::vector<int32_t> row1, col1;
  int32_t nnz() const { return static_cast<int32_t>(rowind.size()); }
};

struct Result {
  std::string package;
  double analyse = -1, factorise = -1, refactorise = -1, solve = -1;  // seconds; -1 not separate
  int64_t factor_entries = -1;
  double backward_error = -1;
  std::string note;
  // MA48 only: the compressions of the analysis (INFO(2)), and the analysis
  // again with twice the storage and its compressions.
  int32_t compressions = -1, compressions2 = -1;
  double analyse2 = -1;
};

// b for the refactorised matrix: A2 x with x = 1 + j / n, in double.
std::vector<double> right_hand_side(const Csc& a);
// Componentwise backward error in double of x for A2 x = b.
double backward_error(const Csc& a, const std::vector<double>& x, const std::vector<double>& b);

// Runs the timed function up to `reps` times (fewer once they have taken a
// second together) and returns the smallest time.
template <class F>
double best_of(int reps, F&& f) {
  double best = 1e300, total = 0.0;
  for (int r = 0; r < reps && total < 1.0; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    const double t = std::chrono::duration<double>(t1 - t0).count();
    best = std::min(best, t);
    total += t;
  }
  return best;
}

Result run_ma48(const Csc& a, int reps, bool refine);
Result run_ma28(const Csc& a, int reps);
Result run_superlu(const Csc& a, int reps);
Result run_umfpack(const Csc& a, int reps);
Result run_klu(const Csc& a, int reps);

}  // namespace bench
