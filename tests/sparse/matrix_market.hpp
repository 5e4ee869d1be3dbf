// Matrix Market coordinate files for the sparse tests and benchmarks: a
// reader of "%%MatrixMarket matrix coordinate real|integer|pattern
// general|symmetric|skew-symmetric" files into a Coo (a symmetric file's
// off-diagonal entries are expanded to both triangles; pattern entries get
// the value 1) and a writer of "coordinate real general".
#pragma once

#include <string>

#include "test_matrices.hpp"

namespace qm::testmat {

// Reads `path` into `a`.  False with a one-line reason in `why` on any fault
// (missing file, unknown header, bad size line, an entry that does not parse,
// an index outside the declared size, fewer entries than declared).
bool read_matrix_market(const std::string& path, Coo& a, std::string& why);
// The same from text in memory.
bool parse_matrix_market(const std::string& text, Coo& a, std::string& why);
// Writes `a` (as given, duplicates included) as "coordinate real general";
// values with 9 significant digits, so that floats read back exactly.
bool write_matrix_market(const std::string& path, const Coo& a);

}  // namespace qm::testmat
