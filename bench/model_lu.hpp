// The LU of a model's own left-hand side (the debug file "model.lh" of a
// run): one package per process, so that each has its own BLAS, threads and
// peak memory.  The packages live in their own files so that the headers of
// the outside packages never meet the program's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modellu {

// The matrix as the step solve hands it to MA48A (1-based coordinates in the
// file's order), and by columns, 0-based, with 64-bit pointers, for the
// comparison packages.
struct Matrix {
  int32_t n = 0;
  std::vector<float> val;
  std::vector<int32_t> row, col;
  std::vector<int64_t> colptr, rowind;  // by columns, rows ascending
  std::vector<double> dval;             // the values in that order
};

struct Run {
  double analyse = -1, factorise = -1;  // wall seconds
  int64_t factor_entries = -1;
  double flops = -1;  // the package's own count of the factorisation's operations
  std::string note;  // anything the table should say (failures, the store used)
};

Run run_umfpack(const Matrix& a);
Run run_klu(const Matrix& a);

}  // namespace modellu
