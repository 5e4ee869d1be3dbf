/*
 * Extrapolates arrays of multi-step results and tallies how accurate the values are. ZVUDWT turns
 * the step counts into weights once; ZVUDXA then applies them through richardson to each component
 * and, with three solutions, adds each judged value to two AccuracyCounts. Counts and the arith
 * flag accumulate across calls, so the caller must initialise them first.
 */
#include "driver/extrapolated_update.hpp"

#include "model/shared_tables.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "update/accuracy_codes.hpp"

namespace qm {

void AccuracyCounts::reset(int32_t machf) {
  count.fill(0);
  // machf is the starting upper bound, so a code that never occurs still shows machf here.
  fewest.fill(machf);
  figs.fill(0);
}

void AccuracyCounts::add(int32_t c, int32_t f) {
  if (c < 1 || c > kUdexCodes) return;
  ++count[static_cast<size_t>(c)];
  if (f < fewest[static_cast<size_t>(c)]) fewest[static_cast<size_t>(c)] = f;
  if (f >= 0 && f <= kUdexFigures) ++figs[static_cast<size_t>(f)];
}

int32_t AccuracyCounts::results() const {
  int32_t n = 0;
  // Sums the histogram rather than count, so a result added with negative f is not included.
  for (int32_t x : figs) n += x;
  return n;
}

void ZVUDWT(int32_t nsol, const int32_t* steps, CChr method, RichardsonWeights& w) {
  w = RichardsonWeights{};
  w.nsol = nsol;
  const bool euler = eq(method, "euler");
  auto measure = [&](int32_t k) {
    const double m = static_cast<double>(steps[k]);
    return euler ? m : m * m;
  };
  if (nsol >= 2) {
    w.m1 = measure(0);
    w.m2 = measure(1);
  }
  if (nsol == 3) {
    w.m3 = measure(2);
    // Steps 2, 4, 6 with a method other than "euler" give measures 4, 16, 36 and d = 7680, hence
    // weights of about 0.0417, 1.0667 and 2.025. Since w1 - w2 + w3 = 1, equal solutions come out
    // unchanged. The measures must differ, or d is zero.
    const double d = (w.m3 - w.m2) * (w.m2 - w.m1) * (w.m3 - w.m1);
    w.w1 = (w.m3 - w.m2) * w.m1 * w.m1 / d;
    w.w2 = (w.m3 - w.m1) * w.m2 * w.m2 / d;
    w.w3 = (w.m2 - w.m1) * w.m3 * w.m3 / d;
  }
}

float richardson(const RichardsonWeights& w, float s1, float s2, float s3) {
  if (w.nsol == 2) {
    return static_cast<float>((w.m2 * static_cast<double>(s2) - w.m1 * static_cast<double>(s1)) /
                              (w.m2 - w.m1));
  }
  if (w.nsol == 3) {
    return static_cast<float>(w.w1 * static_cast<double>(s1) - w.w2 * static_cast<double>(s2) +
                              w.w3 * static_cast<double>(s3));
  }
  return s1;
}

void ZVUDXA(const RichardsonWeights& w, int32_t n, float* s1, const float* s2, const float* s3,
            const int32_t* steps, CChr method, int32_t machf, int32_t rqfig,
            const CoefficientNames& names, AccuracyCounts& all, AccuracyCounts& part, bool& arith,
            Chr err) {
  Arr<const int32_t> st(steps, 3);
  for (int32_t i = 0; i < n; ++i) {
    // Copied first because s1[i] is overwritten next while ZVTDS still needs the original; s3 is
    // read only with three solutions.
    const float a = s1[i], b = s2[i], c = w.nsol == 3 ? s3[i] : 0.0f;
    s1[i] = richardson(w, a, b, c);
    if (w.nsol == 3) {
      int32_t code = -1, f = -1, fl = -1;
      ZVTDS(3, 3, st, a, b, c, method, machf, rqfig, code, f, " ", fl, err);
      if (failed(err, "ZVUDEX")) return;
      all.add(code, f);
      part.add(code, f);
    }
    if (names.cs && names.coef >= 1) {
      const CoefficientTables& cs = *names.cs;
      bool found = false;
      KQAPSC(names.coef, i + 1, " The problem occurred while extrapolating",
             R"(\n  to find updated values of %t.\n)", catalogue::kCapCoef, cs.NUMCS, cs.CSNM,
             cs.CNIN.data(), catalogue::kCapCstn, cs.CSTN.data(), JVINC5::MMNST, JVINC5::STELST,
             JVINC5::SSZ.data(), JVINC3::MMEL, JVINC3::STEL, true, 0, 0, found, err);
      if (failed(err, "ZVUDEX")) return;
      if (found) arith = true;
    }
  }
}

void check_integer_write(int32_t nind, bool updated, Chr err) {
  if (nind > 2) {
    internal_error("E-Unexpected NIND for integer", "ZVUDEX", err);
    return;
  }
  if (updated) internal_error("E-Cannot update integers", "ZVUDEX", err);
}

int32_t udex_slot(int32_t nmsol, int32_t ksint, int32_t nsubin) {
  // With three solutions and four subintervals the slots run 8, 9, 8, 2, so neighbours never share
  // one.
  if (nmsol == 1 || ksint == nsubin) return 2;
  return ksint % 2 == 1 ? 8 : 9;
}

void range_outcome(bool inrange, bool accept, bool autoac, bool& UPDOK, bool& SICONT) {
  // The flags are only ever cleared here, so one failure outlasts later passes.
  if (!inrange) UPDOK = false;
  if (autoac && !accept) SICONT = false;
}

}  // namespace qm
