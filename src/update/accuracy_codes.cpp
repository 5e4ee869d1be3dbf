/*
 * Turns three multi-step solutions of one result into an accuracy code and figures of agreement.
 * ZVTDS extrapolates from each pair of solutions, passes the three extrapolations through
 * least_of_pairs to ZVNFA and takes the smallest agreement. When that falls short of machine and
 * required accuracy, it goes on to the size of the solutions and the changes between them. The
 * resulting code is the number by which accuracy_code and accuracy_meaning look up the table.
 */
#include "update/accuracy_codes.hpp"

#include <algorithm>
#include <cmath>

#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

struct CodeEntry {
  const char* code;
  const char* meaning;
};

// Entry i holds code i + 1. The order matters, because ZVTDS sets codes by number and reaches the
// oscillating ones by adding 5 to 9..13.
constexpr CodeEntry kCodes[kNumAccuracyCodes] = {
    {"EMA", "Last two results equal to machine accuracy"},
    {"ERA", "Last two results equal to required accuracy"},
    {"XMA", "Three extrapolations equal to machine accuracy"},
    {"XRA", "Three extrapolations equal to required accuracy"},
    {"C0 ", "Confidence that the result is zero"},
    {"FC0", "Fair confidence that the result is zero"},
    {"CX ", "Confidence in the extrapolated result"},
    {"FCX", "Fair confidence in the extrapolated result"},
    {"MVC", "Monotonic, results very close together"},
    {"MN0", "Monotonic, results near zero"},
    {"MC?", "Monotonic, appears to be converging"},
    {"MD?", "Monotonic, but may be diverging"},
    {"MD!", "Monotonic, but appears to be diverging"},
    {"OVC", "Oscillating, but results very close together"},
    {"ON0", "Oscillating, but results near zero"},
    {"OC?", "Oscillating, but appears to be converging"},
    {"OD?", "Oscillating and may be diverging"},
    {"OD!", "Oscillating and appears to be diverging"},
};

// The meanings padded to their field, made once.
struct Meanings {
  Text<47> t[kNumAccuracyCodes];
  Meanings() {
    for (int32_t i = 0; i < kNumAccuracyCodes; ++i) t[i] = kCodes[i].meaning;
  }
};

// Built on the first call and kept until the program ends, so a meaning handed out stays valid
// after the call.
const Meanings& meanings() {
  static const Meanings m;
  return m;
}

// 10 to the power k as a 4-byte real.
float pow10f(int32_t k) { return static_cast<float>(std::pow(10.0, k)); }

// The smallest of the figures of agreement of the three pairs.
void least_of_pairs(float x12, float x23, float x13, int32_t m, int32_t& least, Chr err) {
  int32_t a = 0, b = 0, c = 0;
  ZVNFA(x12, x23, m, a, err);
  if (failed(err, "ZVTDS")) return;
  ZVNFA(x23, x13, m, b, err);
  if (failed(err, "ZVTDS")) return;
  ZVNFA(x13, x12, m, c, err);
  if (failed(err, "ZVTDS")) return;
  least = std::min({a, b, c});
}

}  // namespace

CChr accuracy_code(int32_t n) { return CChr(kCodes[n - 1].code, 3); }
CChr accuracy_meaning(int32_t n) { return meanings().t[n - 1]; }

// The difference is scaled by the power of ten that brings the base, |b| or |a| when b is 0, into
// 1..10; the answer is the largest j with 5 * 10^-j above it. For 123.4 and 123.6 with m = 6, the
// difference 0.2 becomes 0.002, which is below 0.005 but not 0.0005, so 3 figures agree.
void ZVNFA(float a, float b, int32_t m, int32_t& figures, Chr err) {
  if (a == b) {
    figures = m;
    return;
  }
  float base = b != 0.0f ? std::fabs(b) : std::fabs(a);
  const float diff = std::fabs(b - a);
  figures = 0;
  if (diff > base) return;
  if (static_cast<double>(diff) / base <= 0.5 * std::pow(10.0, -m)) {
    figures = m;
    return;
  }
  int32_t e = 0;
  if (base < 1.0f) {
    while (base < 1.0f && e < 1000) {
      base *= 10.0f;
      ++e;
    }
  } else if (base >= 10.0f) {
    int32_t divisions = 0;
    // A finite 4-byte real needs fewer than 40 divisions, so only an infinite base is still 10 or
    // more when the limit ends the loop.
    while (base >= 10.0f && divisions < 1000) {
      base /= 10.0f;
      ++divisions;
    }
    if (base >= 10.0f) {
      // An overflowed value: no figures, and a warning while none is held.
      if (!eq(CChr(err).sub(1, 24), "W-Implied floating point")) {
        KQWRN("in", 1);
        KQTO1(R"(\n \%\%Warning. %t)", "Implied floating point overflow detected while extrapolating.",
              0, err);
        if (failed(err, "ZVNFA")) return;
        err.assign("W-Implied floating point overflow detected in routineZVNFA ");
      }
      return;
    }
    e = -divisions;
  }
  const float d = static_cast<float>(static_cast<double>(diff) * std::pow(10.0, e));
  for (int32_t j = m; j >= 0; --j) {
    if (5.0f * pow10f(-j) > d) {
      figures = j;
      return;
    }
  }
}

void ZVTDS(int32_t /*maxsol*/, int32_t nsol, Arr<const int32_t> steps, float s1, float s2,
           float s3, CChr method, int32_t m, int32_t r, int32_t& code, int32_t& f, CChr type,
           int32_t& fl, Chr err) {
  code = -1;
  if (nsol != 3) {
    internal_error("E-Not implemented", "ZVTDS", err);
    return;
  }
  double n1 = steps(1), n2 = steps(2), n3 = steps(3);
  if (!eq(method, "euler")) {
    n1 *= n1;
    n2 *= n2;
    n3 *= n3;
  }
  // Each pair is extrapolated as if the error were proportional to 1/n, which cancels it. With
  // Euler counts 2 and 4 and solutions 1.5 and 1.25, (4 * 1.25 - 2 * 1.5) / 2 gives 1. Equal step
  // measures would divide by zero.
  const float e12 = static_cast<float>((n2 * s2 - n1 * s1) / (n2 - n1));
  const float e23 = static_cast<float>((n3 * s3 - n2 * s2) / (n3 - n2));
  const float e13 = static_cast<float>((n3 * s3 - n1 * s1) / (n3 - n1));
  least_of_pairs(e12, e23, e13, m, f, err);
  if (failed(err, "ZVTDS")) return;
  // A percentage change p means a level of 100 + p on a base of 100, and p / 2 + 50 is half of
  // that. Changes of 0.10 and 0.12 agree to 1 figure, their halved levels 50.05 and 50.06 to 3.
  if (type.first() == 'p') {
    least_of_pairs(e12 / 2.0f + 50.0f, e23 / 2.0f + 50.0f, e13 / 2.0f + 50.0f, m, fl, err);
    if (failed(err, "ZVTDS")) return;
  } else {
    fl = f;
  }
  if (f >= m) {
    code = 3;
    return;
  }
  if (r > 0 && f >= r) {
    code = 4;
    return;
  }
  // With m = 6 the limits are 1e-8 and 1e-5. Three exact zeros never get this far: their
  // extrapolations are equal and give code 3.
  const float zero = pow10f(-m - 2);
  const float small = pow10f(1 - m);
  const float a1 = std::fabs(s1), a2 = std::fabs(s2), a3 = std::fabs(s3);
  if (a1 <= zero && a2 <= zero && a3 <= zero) {
    code = 5;
    f = -1;
    fl = m;
    return;
  }
  if (a1 <= small && a2 <= small && a3 <= small) {
    code = 6;
    f = -1;
    fl = m;
    return;
  }
  const float d1 = s2 - s1;
  const float d2 = s3 - s2;
  // The value d2 / d1 would have if the error were exactly proportional to 1/n. Euler steps 2, 4,
  // 8 give 0.5, so code 7 accepts d2 from 0.33 to 0.67 of d1 and code 8 from 0.2 to 0.8.
  const double ratio = (n3 - n2) * n1 / ((n2 - n1) * n3);
  // d2 within [lo*ratio*d1, hi*ratio*d1] (or the reverse for d1 < 0).
  const auto within = [&](double lo, double hi) {
    if (d1 > 0.0f) return lo * ratio * d1 <= d2 && d2 <= hi * ratio * d1;
    if (d1 < 0.0f) return hi * ratio * d1 <= d2 && d2 <= lo * ratio * d1;
    return false;
  };
  if (within(2.0 / 3.0, 4.0 / 3.0)) {
    code = 7;
  } else if (within(2.0 / 5.0, 8.0 / 5.0)) {
    code = 8;
  } else {
    const bool oscillating = (d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f);
    // From here f measures the last two solutions, no longer the extrapolations, as their changes
    // do not follow the expected ratio; fl still comes from the extrapolations.
    ZVNFA(s2, s3, m, f, err);
    if (failed(err, "ZVTDS")) return;
    int32_t f12 = 0;
    ZVNFA(s1, s2, m, f12, err);
    if (failed(err, "ZVTDS")) return;
    if (f >= m - 1 && f12 >= m - 1) {
      code = 9;
    } else if (a1 <= 0.0001f && a2 <= 0.0001f && a3 <= 0.0001f) {
      code = 10;
      fl = std::max(fl, 5);
    } else if (std::fabs(d1) > std::fabs(d2)) {
      code = 11;
    } else if (2.0f * std::fabs(d1) >= std::fabs(d2)) {
      code = 12;
    } else {
      code = 13;
    }
    if (oscillating) code += 5;
  }
  // Extrapolations without one common figure deserve no confidence, even when the changes have the
  // expected ratio.
  if ((code == 7 || code == 8) && f == 0) code = 11;
}

}  // namespace qm
