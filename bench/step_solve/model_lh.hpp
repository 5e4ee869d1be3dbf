// Reader of the debug LHS file "model.lh" that a run writes under debug
// option 101: a stream of 4-byte little-endian values without record
// framing: N, NZ; the NZ values of the LHS, their NZ rows, their NZ columns;
// then, when the step got that far, the N right-hand-side values (the
// system solved is A x = b) and the N values of the step solution.
// Header only: the step solve benchmark and the end-to-end test of the
// file share it.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qm::modellh {

struct ModelLh {
  int32_t n = 0;
  std::vector<float> val;
  std::vector<int32_t> row, col;  // 1-based
  std::vector<float> rhs, x;      // empty when the file ends after the matrix
};

// Reads path into m.  Returns "" or what is wrong with the file: a size
// that does not fit the head, an index outside 1..N.
inline std::string read_model_lh(const std::string& path, ModelLh& m) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (s.size() < 8) return "shorter than its head";
  int32_t nz = 0;
  std::memcpy(&m.n, s.data(), 4);
  std::memcpy(&nz, s.data() + 4, 4);
  if (m.n < 1 || nz < 1) return "N or NZ below 1";
  const uint64_t n = static_cast<uint64_t>(m.n), z = static_cast<uint64_t>(nz);
  const uint64_t matrix = 8 + 12 * z, full = matrix + 8 * n;
  if (s.size() != matrix && s.size() != full)
    return "size " + std::to_string(s.size()) + " fits neither " + std::to_string(matrix) +
           " (matrix) nor " + std::to_string(full) + " (with right-hand side and solution)";
  auto take = [&](auto& v, uint64_t at, uint64_t count) {
    v.resize(count);
    std::memcpy(v.data(), s.data() + at, 4 * count);
  };
  take(m.val, 8, z);
  take(m.row, 8 + 4 * z, z);
  take(m.col, 8 + 8 * z, z);
  for (uint64_t k = 0; k < z; ++k)
    if (m.row[k] < 1 || m.row[k] > m.n || m.col[k] < 1 || m.col[k] > m.n)
      return "entry " + std::to_string(k + 1) + " outside 1..N";
  m.rhs.clear();
  m.x.clear();
  if (s.size() == full) {
    take(m.rhs, matrix, n);
    take(m.x, matrix + 4 * n, n);
  }
  return "";
}

// The largest relative residual over the rows, in double:
// |(A x)_i - b_i| / (sum_j |a_ij x_j| + |b_i|), a row with a zero scale
// counting as 0 when its residual is 0 and 1 otherwise.
inline double max_row_residual(const ModelLh& m, int32_t* worst_row = nullptr) {
  const size_t n = static_cast<size_t>(m.n);
  std::vector<double> ax(n, 0.0), scale(n, 0.0);
  for (size_t k = 0; k < m.val.size(); ++k) {
    const double t = static_cast<double>(m.val[k]) * m.x[static_cast<size_t>(m.col[k] - 1)];
    ax[static_cast<size_t>(m.row[k] - 1)] += t;
    scale[static_cast<size_t>(m.row[k] - 1)] += t < 0 ? -t : t;
  }
  double worst = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double b = m.rhs[i], r = ax[i] - b < 0 ? b - ax[i] : ax[i] - b;
    const double d = scale[i] + (b < 0 ? -b : b);
    const double rel = d > 0 ? r / d : (r > 0 ? 1.0 : 0.0);
    if (rel > worst) {
      worst = rel;
      if (worst_row != nullptr) *worst_row = static_cast<int32_t>(i + 1);
    }
  }
  return worst;
}

}  // namespace qm::modellh
