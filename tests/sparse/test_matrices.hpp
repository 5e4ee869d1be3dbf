// Test matrices in coordinate form for the sparse routines, their tests and
// benchmarks: seeded generators (the same seed gives the same matrix on every
// machine), a few transformations, and independent reference facts about a
// pattern (structural rank by a plain augmenting-path matching, products in
// double precision).  Indices are 1-based as the sparse routines take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::testmat {

// A matrix as a list of entries (value, row, column), 1-based, in any order;
// duplicates and out-of-range indices are allowed (the generators that make
// them say so).
struct Coo {
  int32_t m = 0;
  int32_t n = 0;
  std::vector<float> val;
  std::vector<int32_t> row;
  std::vector<int32_t> col;
  int32_t ne() const { return static_cast<int32_t>(val.size()); }
  void add(int32_t i, int32_t j, float v) {
    row.push_back(i);
    col.push_back(j);
    val.push_back(v);
  }
};

// A small deterministic generator (splitmix64): the same sequence everywhere,
// unlike the standard distributions.
class Rng {
public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next();
  int32_t below(int32_t n);            // uniform in 0..n-1 (n >= 1)
  double unit();                       // uniform in [0, 1)
  float value();                       // a nonzero value, magnitude in [0.1, 1], random sign
private:
  uint64_t s_;
};

// --- generators ------------------------------------------------------------
// Each entry (i, j) present with probability `density`; with `diagonal`
// the diagonal of the leading min(m, n) square is added (zero-free).
Coo random_sparse(int32_t m, int32_t n, double density, uint64_t seed, bool diagonal = false);
// A full m by n matrix.
Coo dense(int32_t m, int32_t n, uint64_t seed);
// The diagonal matrix of order n (values nonzero).
Coo diagonal(int32_t n, uint64_t seed);
// Band of `lower` sub- and `upper` superdiagonals, all present.
Coo banded(int32_t n, int32_t lower, int32_t upper, uint64_t seed);
// Triangular with a full diagonal, other entries of the triangle with
// probability `density` (upper or lower).
Coo triangular(int32_t n, bool upper, double density, uint64_t seed);
// The cyclic permutation i -> i+1 (mod n) plus the diagonal: irreducible.
Coo cycle_plus_diagonal(int32_t n, uint64_t seed);
// A planted block upper triangular matrix: diagonal blocks of the given
// orders, each irreducible (a cycle through the block plus its diagonal plus
// random entries of density `in_density`), entries above the diagonal
// blocks with probability `above_density`, none below.  Rows and columns are
// in block order (apply permute() to hide the structure).
Coo block_triangular(const std::vector<int32_t>& orders, double in_density, double above_density,
                     uint64_t seed);
// Structurally singular of order n with structural rank n - deficit
// (0 <= deficit < n): rows 1..deficit+1 have entries only in column 1 (so at
// most one of them can be matched), rows deficit+2..n have their diagonal
// and random entries of density `density`.  Apply permute() to hide it.
Coo structurally_singular(int32_t n, int32_t deficit, double density, uint64_t seed);
// A five-point convection-diffusion stencil on an nx by ny grid
// (unsymmetric values, symmetric pattern).
Coo convection_diffusion_2d(int32_t nx, int32_t ny);
// A seven-point stencil on an nx by ny by nz grid: the Laplacian (6 on the
// diagonal, -1 to each neighbour; symmetric) or, with `convection`, unequal
// neighbour values (unsymmetric values, symmetric pattern).
Coo grid_3d(int32_t nx, int32_t ny, int32_t nz, bool convection);
// An arrow matrix: full diagonal, full last row and last column.
Coo arrow(int32_t n, uint64_t seed);

// --- transformations ---------------------------------------------------------
// Random row and column permutations (and a random entry order).
void permute(Coo& a, uint64_t seed);
// Shuffles the entry order only.
void shuffle_entries(Coo& a, uint64_t seed);
// Repeats `count` randomly chosen entries (same row and column, new value).
void add_duplicates(Coo& a, int32_t count, uint64_t seed);
// Adds `count` entries with a row or column index outside 1..m / 1..n.
void add_out_of_range(Coo& a, int32_t count, uint64_t seed);
// The transpose.
Coo transpose(const Coo& a);

// --- reference facts -----------------------------------------------------------
// Entries with indices in range and duplicates merged (values summed),
// sorted by column, then row.
Coo merged(const Coo& a);
// Structural rank: size of a maximum matching of rows to columns, by a plain
// augmenting-path search (independent of the routines under test).
int32_t structural_rank(const Coo& a);
// A maximum matching: the rank, and col_of_row[i] (1-based, size m + 1) the
// column matched to row i or 0.
int32_t maximum_matching(const Coo& a, std::vector<int32_t>& col_of_row);
// The orders of the irreducible diagonal blocks of the finest block
// triangular form of a square, structurally nonsingular matrix (strong
// components after a perfect matching, by Kosaraju's two passes), sorted
// increasing; empty when the matrix is structurally singular.
std::vector<int32_t> irreducible_block_orders(const Coo& a);
// y = A x in double precision (out-of-range entries ignored, duplicates
// summed).
std::vector<double> multiply(const Coo& a, const std::vector<double>& x);

// A named matrix for table-driven tests.
struct Case {
  std::string name;
  Coo a;
};
// A table of random and structured square matrices of small to medium order,
// all free of duplicates and out-of-range entries, some structurally
// singular; the same list on every call.
std::vector<Case> standard_square_cases();

}  // namespace qm::testmat
