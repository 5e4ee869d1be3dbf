// Estimate of the 1-norm of a matrix known only through products with
// vectors: Hager's method with Higham's extra test vector, by reverse
// communication.
#include <cmath>

#include "sparse/blas.hpp"
#include "sparse/condest.hpp"

namespace qm {

namespace MC41S {
int32_t STAGE = 0;
int32_t J = 0;
int32_t JLAST = 0;
int32_t ITER = 0;
void reset() { STAGE = J = JLAST = ITER = 0; }
}  // namespace MC41S

namespace {

// X := the unit vector e(J); ask for A*X.
void unit_vector_step(int32_t N, Arr<float> X, int32_t& KREQ) {
  for (int32_t i = 1; i <= N; ++i) X(i) = 0.0f;
  X(MC41S::J) = 1.0f;
  KREQ = 1;
  MC41S::STAGE = 3;
}

// The final test: the best estimate so far from W, then ask for A*x with
// x alternating in sign and rising evenly from 1 to 2 in magnitude.
void final_test(int32_t N, int32_t& KREQ, Arr<float> X, float& ESTNRM, Arr<float> W) {
  float s = 0.0f;
  for (int32_t i = 1; i <= N; ++i) s += std::fabs(W(i));
  ESTNRM = s;
  float altsgn = 1.0f;
  for (int32_t i = 1; i <= N; ++i) {
    X(i) = altsgn * (1.0f + static_cast<float>(i - 1) / static_cast<float>(N - 1));
    altsgn = -altsgn;
  }
  KREQ = 1;
  MC41S::STAGE = 5;
}

}  // namespace

void MC41A(int32_t N, int32_t& KREQ, Arr<float> X, float& ESTNRM, Arr<float> W,
           Arr<int32_t> IW) {
  if (N <= 0) {
    KREQ = -1;
    return;
  }
  if (KREQ == 0) {
    for (int32_t i = 1; i <= N; ++i) X(i) = 1.0f / static_cast<float>(N);
    KREQ = 1;
    MC41S::STAGE = 1;
    return;
  }
  int32_t stage = MC41S::STAGE;
  if (stage < 1 || stage > 5) stage = 1;

  switch (stage) {
    case 1:  // X = A*x, x = (1/N, ..., 1/N)
      if (N == 1) {
        W(1) = X(1);
        ESTNRM = std::fabs(W(1));
        KREQ = 0;
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        const int32_t s = X(i) >= 0.0f ? 1 : -1;
        X(i) = static_cast<float>(s);
        IW(i) = s;
      }
      KREQ = 2;
      MC41S::STAGE = 2;
      return;

    case 2:  // X = A^T * s
      MC41S::J = blas::ISAMAX(N, X.data(), 1);
      MC41S::ITER = 2;
      unit_vector_step(N, X, KREQ);
      return;

    case 3: {  // X = A*e(J)
      for (int32_t i = 1; i <= N; ++i) W(i) = X(i);
      bool repeated = true;
      for (int32_t i = 1; i <= N; ++i) {
        const int32_t s = X(i) >= 0.0f ? 1 : -1;
        if (s != IW(i)) {
          repeated = false;
          break;
        }
      }
      if (repeated) {
        final_test(N, KREQ, X, ESTNRM, W);
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        const int32_t s = X(i) >= 0.0f ? 1 : -1;
        X(i) = static_cast<float>(s);
        IW(i) = s;
      }
      KREQ = 2;
      MC41S::STAGE = 4;
      return;
    }

    case 4:  // X = A^T * s
      MC41S::JLAST = MC41S::J;
      MC41S::J = blas::ISAMAX(N, X.data(), 1);
      if (std::fabs(X(MC41S::JLAST)) != std::fabs(X(MC41S::J)) && MC41S::ITER < 5) {
        ++MC41S::ITER;
        unit_vector_step(N, X, KREQ);
        return;
      }
      final_test(N, KREQ, X, ESTNRM, W);
      return;

    default: {  // 5: X = A*x of the final test vector
      float s = 0.0f;
      for (int32_t i = 1; i <= N; ++i) s += std::fabs(X(i));
      const float t = 2.0f * s / static_cast<float>(3LL * N);
      if (t > ESTNRM) {
        for (int32_t i = 1; i <= N; ++i) W(i) = X(i);
        ESTNRM = t;
      }
      KREQ = 0;
      return;
    }
  }
}

}  // namespace qm
