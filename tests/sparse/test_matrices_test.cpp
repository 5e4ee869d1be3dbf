// The test-matrix generators, the reference structural rank and the Matrix
// Market reader that the sparse tests rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "matrix_market.hpp"
#include "test_matrices.hpp"

using namespace qm::testmat;

// Small matrices from seeded generators are checked against ranks, block orders and entry counts
// that can be worked out by hand. Rows and columns are numbered from 1 throughout. The Matrix
// Market tests then feed literal texts to the parser, which fills a Coo or gives a reason in a
// string, and finish with a round trip through a temporary file. Each test builds its own
// matrices, so none depends on another having run.
TEST(TestMatrices, SameSeedSameMatrix) {
  const Coo a = random_sparse(20, 15, 0.2, 42), b = random_sparse(20, 15, 0.2, 42);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.col, b.col);
  EXPECT_EQ(a.val, b.val);
  const Coo c = random_sparse(20, 15, 0.2, 43);
  EXPECT_FALSE(a.row == c.row && a.col == c.col);
}

TEST(TestMatrices, StructuralRankOfKnownPatterns) {
  EXPECT_EQ(structural_rank(diagonal(9, 1)), 9);
  EXPECT_EQ(structural_rank(dense(4, 7, 1)), 4);
  for (int32_t d : {0, 1, 3}) {
    Coo a = structurally_singular(12, d, 0.2, 5);
    // Reordering rows and columns leaves the structural rank as it was, so the expected ranks stay
    // 12, 11 and 9.
    permute(a, 6);
    EXPECT_EQ(structural_rank(a), 12 - d);
  }
  // Two rows whose only entries share one column; an augmenting path is
  // needed for the rest.
  Coo a;
  a.m = a.n = 3;
  a.add(1, 1, 1);
  a.add(1, 2, 1);
  a.add(2, 1, 1);
  a.add(3, 1, 1);
  // If row 1 takes column 1 first, row 2 can only be matched by moving row 1 to column 2; row 3
  // then finds no free column, which leaves 2.
  EXPECT_EQ(structural_rank(a), 2);
}

TEST(TestMatrices, BlockTriangularHasNothingBelowTheBlocks) {
  const Coo a = block_triangular({2, 3, 1}, 0.5, 0.5, 7);
  // Entry 0 is filler because rows count from 1: rows 1-2 are block 1, rows 3-5 block 2, row 6
  // block 3. An entry at (5, 2) would compare 2 with 1 and fail.
  const int32_t blk[] = {0, 1, 1, 2, 2, 2, 3};
  for (int32_t k = 0; k < a.ne(); ++k) EXPECT_LE(blk[a.row[k]], blk[a.col[k]]);
  EXPECT_EQ(structural_rank(a), 6);
}

TEST(TestMatrices, IrreducibleBlockOrdersOfAPlantedStructure) {
  Coo a = block_triangular({1, 1, 3, 1, 5, 2}, 0.3, 0.2, 9);
  permute(a, 10);
  // The orders come back ascending, not in planted order, since the permutation hides where each
  // block stood.
  EXPECT_EQ(irreducible_block_orders(a), (std::vector<int32_t>{1, 1, 1, 2, 3, 5}));
  EXPECT_EQ(irreducible_block_orders(cycle_plus_diagonal(7, 1)), (std::vector<int32_t>{7}));
  EXPECT_TRUE(irreducible_block_orders(structurally_singular(6, 1, 0.3, 2)).empty());
}

TEST(TestMatrices, DuplicatesAndOutOfRange) {
  Coo a = diagonal(5, 1);
  add_duplicates(a, 3, 2);
  add_out_of_range(a, 4, 3);
  EXPECT_EQ(a.ne(), 12);
  int32_t out = 0;
  for (int32_t k = 0; k < a.ne(); ++k) out += (a.row[k] < 1 || a.row[k] > 5 || a.col[k] < 1 || a.col[k] > 5);
  EXPECT_EQ(out, 4);
  // Of 12 entries, merging drops the 4 out of range and folds the 3 duplicates into the 5 on the
  // diagonal.
  EXPECT_EQ(merged(a).ne(), 5);
}

TEST(MatrixMarket, ReadsGeneralAndSymmetricFiles) {
  Coo a;
  std::string why;
  ASSERT_TRUE(parse_matrix_market("%%MatrixMarket matrix coordinate real general\r\n% c\n3 2 2\n1 1 2.5\n3 2 -1e-3\n", a, why)) << why;
  EXPECT_EQ(a.m, 3);
  EXPECT_EQ(a.n, 2);
  ASSERT_EQ(a.ne(), 2);
  EXPECT_EQ(a.row[1], 3);
  EXPECT_FLOAT_EQ(a.val[1], -1e-3f);
  ASSERT_TRUE(parse_matrix_market("%%MatrixMarket matrix coordinate pattern symmetric\n2 2 2\n1 1\n2 1\n", a, why)) << why;
  // The entry (2, 1) is mirrored to (1, 2) and the diagonal one is not, so 2 become 3; the entries
  // of the previous parse must be gone from a.
  EXPECT_EQ(a.ne(), 3);
}

TEST(MatrixMarket, RefusesDamagedFiles) {
  Coo a;
  std::string why;
  const char* bad[] = {
      "",
      "%%MatrixMarket matrix array real general\n2 2\n1\n2\n3\n4\n",
      "%%MatrixMarket matrix coordinate complex general\n1 1 1\n1 1 1 0\n",
      "%%MatrixMarket matrix coordinate real general\n2 2\n",
      "%%MatrixMarket matrix coordinate real general\n2 2 1\n3 1 1.0\n",
      "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1.0\n",
      "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 x 1.0\n",
      "%%MatrixMarket matrix coordinate real general\n99999999999 2 1\n1 1 1.0\n",
  };
  for (const char* t : bad) {
    EXPECT_FALSE(parse_matrix_market(t, a, why)) << t;
    EXPECT_FALSE(why.empty());
  }
}

TEST(MatrixMarket, WriteThenReadGivesTheSameFloats) {
  Coo a = random_sparse(7, 9, 0.3, 11);
  add_duplicates(a, 2, 12);
  const std::string path = ::testing::TempDir() + "sparse1_mm_roundtrip.mtx";
  ASSERT_TRUE(write_matrix_market(path, a));
  Coo b;
  std::string why;
  ASSERT_TRUE(read_matrix_market(path, b, why)) << why;
  std::remove(path.c_str());
  EXPECT_EQ(b.m, a.m);
  EXPECT_EQ(b.n, a.n);
  EXPECT_EQ(b.row, a.row);
  // Duplicates must come back unmerged and in their written order for these comparisons to hold.
  EXPECT_EQ(b.col, a.col);
  EXPECT_EQ(b.val, a.val);
}
