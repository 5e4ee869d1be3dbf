// Row and column scaling of the LHS matrix.
#include "solve/lhs_scaling.hpp"

#include <cmath>
#include <string>

#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// Finds logarithmic row and column factors by an alternating iteration, then applies them to the
// matrix entries. ZVSIM2 drives it: it picks MC19AX or MC29A, both of which check their arguments,
// cut the work array into five vectors and call the shared iteration in scale. The logarithms come
// back in R and C, and ZVSIM2 must take their exponentials before it multiplies the entries or
// prints the factors.
constexpr int32_t kMaxIterations = 100;
// Multiplied by the number of entries to give the limit on the weighted residual sum: 50 entries
// stop at 5.
constexpr float kConvergence = 0.1f;

// An integer right-aligned in w columns.
std::string field(int32_t v, size_t w) {
  // A number wider than w is kept whole rather than cut: 42 in 5 columns gets three blanks, 123456
  // gets none.
  std::string s = std::to_string(v);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// The iteration shared by both routines.  ncount, mcount, g, d, s are the
// five parts of the work array.  mc19: entries out of
// range are reported in the first sweep, which then ends the call (the
// failure code in MC19B); false when the formatter failed.
bool scale(int32_t M, int32_t N, int32_t NE, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN,
           Arr<float> R, Arr<float> C, Arr<float> ncount, Arr<float> mcount, Arr<float> g,
           Arr<float> d, Arr<float> s, bool mc19, Chr err) {
  // Tested again in every sweep over the entries, because IRN and ICN index the work vectors
  // directly and zero values have no logarithm.
  auto valid = [&](int32_t k) {
    return A(k) != 0.0f && IRN(k) >= 1 && IRN(k) <= M && ICN(k) >= 1 && ICN(k) <= N;
  };
  for (int32_t i = 1; i <= M; ++i) R(i) = ncount(i) = 0.0f;
  for (int32_t j = 1; j <= N; ++j) C(j) = mcount(j) = g(j) = d(j) = 0.0f;

  bool outside = false;
  for (int32_t k = 1; k <= NE; ++k) {
    // Zeros are passed over before the range test, so a zero entry with an index out of range is
    // not reported.
    if (A(k) == 0.0f) continue;
    if (!valid(k)) {
      if (!mc19) continue;
      outside = true;
      const std::string line = " MC19 ERROR. ELEMENT" + field(k, 5) + " IS IN ROW" +
                               field(IRN(k), 5) + " AND COL" + field(ICN(k), 5);
      KQTO1("%t", line, 0, err);
      if (failed(err, "MC19AX")) return false;
      continue;
    }
    const float u = std::log(std::fabs(A(k)));
    const int32_t i = IRN(k), j = ICN(k);
    ncount(i) += 1.0f;
    mcount(j) += 1.0f;
    R(i) += u;
    g(j) += u;
  }
  // Waits until the sweep is over so that each bad entry gets its own line. The true returned here
  // says only that the messages were written; the failure itself is in IFAIL.
  if (outside) {
    MC19B::IFAIL = 3;
    KQTO1(R"(\n Error return %i from MC19.)", " ", 3, err);
    if (failed(err, "MC19AX")) return false;
    return true;
  }

  for (int32_t i = 1; i <= M; ++i) {
    // An empty row counts as 1 to avoid dividing by zero. Its sums stay 0, so its logarithm is 0
    // and its factor 1; empty columns are treated alike below.
    if (ncount(i) == 0.0f) ncount(i) = 1.0f;
    R(i) = R(i) / ncount(i);
    // R is overwritten by the iteration, so the row mean of the logarithms is kept for the final
    // subtraction.
    s(i) = R(i);
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (mcount(j) == 0.0f) mcount(j) = 1.0f;
    g(j) = g(j) / mcount(j);
  }
  const float SM = kConvergence * static_cast<float>(NE);
  for (int32_t k = 1; k <= NE; ++k) {
    if (!valid(k)) continue;
    const int32_t i = IRN(k);
    // R becomes the row mean left after the column means are taken out. A single entry with
    // logarithm 2 has R = 2 and g = 2, so R = 0, the loop is skipped, and the result is R = 0, C =
    // -2: the scaled entry is 1.
    R(i) = R(i) - g(ICN(k)) / ncount(i);
  }
  float E = 0.0f, Q = 1.0f, S = 0.0f;
  for (int32_t i = 1; i <= M; ++i) S += ncount(i) * R(i) * R(i);

  // converged: the iteration ended after its column half-step (step 10 of
  // the scheme is then passed over).
  bool converged_in_columns = false;
  if (S > SM) {
    // Each pass does a column half-step, then a row half-step; E and Q carry the ratio of
    // successive residual sums between them. If the limit is reached, the latest estimate is used.
    for (int32_t iter = 1; iter <= kMaxIterations; ++iter) {
      for (int32_t k = 1; k <= NE; ++k) {
        if (!valid(k)) continue;
        C(ICN(k)) += R(IRN(k));
      }
      float S1 = S;
      S = 0.0f;
      for (int32_t j = 1; j <= N; ++j) {
        const float v = -C(j) / Q;
        C(j) = v / mcount(j);
        S += v * C(j);
      }
      const float E1 = E;
      E = Q * S / S1;
      Q = 1.0f - E;
      if (S <= SM) E = 0.0f;
      // Multiplying by ncount turns means back into sums, and E sets how much of the old residual
      // is carried into the next sweep. On convergence E is 0, which clears R, so only the column
      // terms are added after the loop.
      for (int32_t i = 1; i <= M; ++i) R(i) = R(i) * E * ncount(i);
      if (S <= SM) {
        converged_in_columns = true;
        break;
      }
      // Uses the E of this half-step and the one before it, so it must be formed before E is
      // replaced below. In the first pass E1 is 0, and d takes nothing from its previous value.
      const float EM = E * E1;
      for (int32_t k = 1; k <= NE; ++k) {
        if (!valid(k)) continue;
        R(IRN(k)) += C(ICN(k));
      }
      S1 = S;
      S = 0.0f;
      for (int32_t i = 1; i <= M; ++i) {
        const float v = -R(i) / Q;
        R(i) = v / ncount(i);
        S += v * R(i);
      }
      E = Q * S / S1;
      const float Q1 = Q;
      Q = 1.0f - E;
      // Set before the update of g, which still takes its last correction in the pass that
      // converges here.
      if (S <= SM) Q = 1.0f;
      for (int32_t j = 1; j <= N; ++j) {
        d(j) = (EM * d(j) + C(j)) / (Q * Q1);
        g(j) = g(j) + d(j);
      }
      if (S <= SM) break;
      for (int32_t j = 1; j <= N; ++j) C(j) = C(j) * E * mcount(j);
    }
  }
  // R holds means here, while the sweep below adds g once per entry; both must be sums before the
  // division by ncount.
  if (!converged_in_columns)
    for (int32_t i = 1; i <= M; ++i) R(i) = R(i) * ncount(i);
  for (int32_t k = 1; k <= NE; ++k) {
    if (!valid(k)) continue;
    R(IRN(k)) += g(ICN(k));
  }
  for (int32_t i = 1; i <= M; ++i) R(i) = R(i) / ncount(i) - s(i);
  for (int32_t j = 1; j <= N; ++j) C(j) = -g(j);
  return true;
}

// The smallest and largest of v(1..n) with their positions; ties keep the
// lowest position.
void extremes(Arr<float> v, int32_t n, float& lo, int32_t& ilo, float& hi, int32_t& ihi) {
  // Reads v(1) before the loop, so n must be at least 1.
  lo = hi = v(1);
  ilo = ihi = 1;
  for (int32_t i = 2; i <= n; ++i) {
    if (v(i) < lo) {
      lo = v(i);
      ilo = i;
    }
    if (v(i) > hi) {
      hi = v(i);
      ihi = i;
    }
  }
}

}  // namespace

void MC29A(int32_t M, int32_t N, int32_t NE, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN,
           Arr<float> R, Arr<float> C, Arr<float> W, int32_t LP, int32_t& IFAIL) {
  IFAIL = 0;
  if (M < 1 || N < 1) {
    IFAIL = -1;
  } else if (NE < 1) {
    IFAIL = -2;
  }
  if (IFAIL < 0) {
    if (LP > 0) {
      ErrText own;
      const CChr dest = LP == 6 ? CChr("t") : CChr("f");
      KQTOG(dest, LP, R"( **** Error return from MC29A ****)", R"(\x)", R"(\x)", " ", " ", " ", 0,
            0, 0.0f, 0.0f, own);
      KQTOG(dest, LP, R"( IFAIL =%i)", R"(\x)", R"(\x)", " ", " ", " ", IFAIL, 0, 0.0f, 0.0f, own);
    }
    return;
  }
  // The five parts of the work array.
  float* w = W.data();
  // The iteration needs a message buffer, but with mc19 false it writes no messages: out-of-range
  // entries are simply left out.
  ErrText own;
  // With M = 2 and N = 3 the parts start at offsets 0, 2, 5, 8 and 11 and end at 13 = 2M + 3N.
  scale(M, N, NE, A, IRN, ICN, R, C, Arr<float>(w, M), Arr<float>(w + M, N),
        Arr<float>(w + M + N, N), Arr<float>(w + M + 2 * N, N), Arr<float>(w + M + 3 * N, M), false,
        own);
}

void MC19AX(int32_t N, int32_t NA, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN, Arr<float> R,
            Arr<float> C, Arr<float> W, Chr err) {
  MC19B::IFAIL = 0;
  if (N < 1) {
    MC19B::IFAIL = 1;
    KQTO1(R"(\n Error return %i from MC19.)", " ", 1, err);
    if (failed(err, "MC19AX")) return;
    return;
  }
  if (NA < 1) {
    // Zero logarithms become factors of 1 in ZVSIM2, and IFAIL stays 0, unlike MC29A, which treats
    // no entries as a failure.
    for (int32_t i = 1; i <= N; ++i) R(i) = C(i) = 0.0f;
    return;
  }
  float* w = W.data();
  if (!scale(N, N, NA, A, IRN, ICN, R, C, Arr<float>(w, N), Arr<float>(w + N, N),
             Arr<float>(w + 2 * N, N), Arr<float>(w + 3 * N, N), Arr<float>(w + 4 * N, N), true,
             err))
    return;
}

void ZVSIM2(int32_t ndebg, Arr<int32_t> DEBG, int32_t MMNROW, int32_t N, int32_t NZ, int32_t step,
            int32_t pass, int32_t subint, Arr<float> RSCAL, Arr<float> CSCAL, Arr<float> EQCOEF,
            Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<float> W, Chr err) {
  // The length test comes first so that DEBG is not read past ndebg; an option beyond the list
  // counts as off.
  auto option = [&](int32_t k) { return ndebg >= k && DEBG(k) == 1; };
  if (option(74)) {
    MC19AX(N, NZ, EQCOEF, EQROW, EQCOL, RSCAL, CSCAL, W, err);
    if (failed(err, "ZVSIM2")) return;
  } else {
    int32_t ifail = 0;
    // Unit 0 keeps MC29A silent; the failure is reported below instead.
    MC29A(N, N, NZ, EQCOEF, EQROW, EQCOL, RSCAL, CSCAL, W, 0, ifail);
    if (ifail < 0) {
      KQTO(R"( \n Error scaling the LHS.)", err);
      if (failed(err, "ZVSIM2")) return;
      return internal_error("E-Error scaling LHS", "ZVSIM2", err);
    }
  }
  for (int32_t i = 1; i <= N; ++i) {
    RSCAL(i) = std::exp(RSCAL(i));
    CSCAL(i) = std::exp(CSCAL(i));
  }
  // Overwrites the entries, so a second call on them would replace RSCAL and CSCAL with factors
  // for the already scaled matrix.
  for (int32_t k = 1; k <= NZ; ++k) EQCOEF(k) = EQCOEF(k) * RSCAL(EQROW(k)) * CSCAL(EQCOL(k));

  if (option(73)) {
    float lo = 0.0f, hi = 0.0f;
    int32_t ilo = 0, ihi = 0;
    extremes(RSCAL, N, lo, ilo, hi, ihi);
    KQTOG("t", 0, R"( [%s from %r (row %i) to %r (row %i).])", R"(\x)", R"(\x)",
          "Equation row scalings vary", " ", " ", ilo, ihi, lo, hi, err);
    if (failed(err, "ZVSIM2")) return;
    extremes(CSCAL, N, lo, ilo, hi, ihi);
    KQTOG("t", 0, R"( [%s from %r (col %i) to %r (col %i).])", R"(\x)", R"(\x)",
          "Equation column scalings vary", " ", " ", ilo, ihi, lo, hi, err);
    if (failed(err, "ZVSIM2")) return;
  }
  // Unlike the ranges above, which are printed at every call when chosen, the full lists appear
  // only when all three counters are 1.
  if (option(72) && step == 1 && pass == 1 && subint == 1) {
    KQTO(R"(\n RSCAL values:)", err);
    if (failed(err, "ZVSIM2")) return;
    KQTOAR("t", 0, MMNROW, RSCAL.data(), 1, N, 1, err);
    if (failed(err, "ZVSIM2")) return;
    KQTO(R"(\n CSCAL values:)", err);
    if (failed(err, "ZVSIM2")) return;
    KQTOAR("t", 0, MMNROW, CSCAL.data(), 1, N, 1, err);
    if (failed(err, "ZVSIM2")) return;
  }
}

}  // namespace qm
