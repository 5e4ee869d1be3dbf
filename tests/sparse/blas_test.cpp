#include "sparse/blas.hpp"

#include <gtest/gtest.h>

using namespace qm::blas;

// The wrappers reach the system BLAS with the right calling convention.
TEST(Blas, KernelsThroughTheWrappers) {
  float x[4] = {1, -7, 3, 7};
  EXPECT_EQ(ISAMAX(4, x, 1), 2);  // first of the largest magnitudes
  float y[4] = {1, 1, 1, 1};
  SAXPY(4, 2.0f, x, 1, y, 1);
  EXPECT_FLOAT_EQ(y[1], -13.0f);
  EXPECT_FLOAT_EQ(SDOT(2, x, 1, x, 1), 50.0f);
  // A = [2 0; 1 4] column-major; solve lower-triangular A z = b.
  float a[4] = {2, 1, 0, 4};
  float b[2] = {2, 9};
  STRSV('L', 'N', 'N', 2, a, 2, b, 1);
  EXPECT_FLOAT_EQ(b[0], 1.0f);
  EXPECT_FLOAT_EQ(b[1], 2.0f);
  float c[4] = {0, 0, 0, 0};
  SGEMM('N', 'T', 2, 2, 2, 1.0f, a, 2, a, 2, 0.0f, c, 2);  // A A^T
  EXPECT_FLOAT_EQ(c[0], 4.0f);
  EXPECT_FLOAT_EQ(c[3], 17.0f);
  float v[2] = {1, 1};
  float w[2] = {0, 0};
  SGEMV('T', 2, 2, 1.0f, a, 2, v, 1, 0.0f, w, 1);
  EXPECT_FLOAT_EQ(w[0], 3.0f);
  EXPECT_FLOAT_EQ(w[1], 4.0f);
}
