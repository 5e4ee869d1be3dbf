// ZVNFA (figures of agreement) and ZVTDS (the accuracy judgement of one
// result from three multi-step solutions).
#include <cmath>
#include <limits>

#include "update/accuracy_codes.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

using Accuracy = UpdateTest;

TEST_F(Accuracy, FiguresOfAgreement) {
  struct Case {
    float a, b;
    int32_t want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Agreement is relative, so scale does not matter: 1.234 and 1.235 differ by about 8 in 10000
  // and give 3, as 1200 and 1201 do. Equal values give the maximum passed in, here 6, even when
  // both are zero. A single zero, opposite signs or a NaN give 0.
  for (const Case& c : {Case{1.234f, 1.235f, 3}, Case{0.0f, 5.0f, 0}, Case{5.0f, 0.0f, 0},
                        Case{2.5f, 2.5f, 6}, Case{0.0f, 0.0f, 6}, Case{1.0f, 1.0000001f, 6},
                        Case{1200.0f, 1201.0f, 3}, Case{0.0012f, 0.00121f, 2}, Case{1.0f, -1.0f, 0},
                        Case{nan, 1.0f, 0}, Case{1.0f, nan, 0}}) {
    // The start value -7 is no possible answer, so a path that left f unset would show up.
    int32_t f = -7;
    ZVNFA(c.a, c.b, 6, f, err);
    EXPECT_EQ(f, c.want) << c.a << " " << c.b;
    EXPECT_TRUE(err.blank());
  }
}

TEST_F(Accuracy, AnOverflowedValueWarnsOnceWhileTheWarningIsHeld) {
  const float inf = std::numeric_limits<float>::infinity();
  int32_t f = -7;
  ZVNFA(3e38f, inf, 6, f, err);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(err.str(), ErrText("W-Implied floating point overflow detected in routineZVNFA ").str());
  // err still holds the warning from the first call, so this one must not print it again. The
  // count below covers both calls.
  ZVNFA(inf, 1e38f, 6, f, err);
  EXPECT_EQ(count_printed("Implied floating point overflow detected while extrapolating."), 1);
}

// f counts the figures of agreement of the results themselves, and fl those of the levels values
// behind them. The two differ only for some of the cases below.
struct Judged {
  int32_t code, f, fl;
};

Judged judge(float s1, float s2, float s3, const char* type, int32_t r, Chr err,
             const char* method = "euler") {
  const std::vector<int32_t> steps{2, 4, 6};
  Judged j{0, 0, 0};
  // The solutions have 2, 4 and 6 steps, and 6 is the most figures that can be reported. r is the
  // number of figures required, and 0 asks for none.
  ZVTDS(3, 3, in(steps), s1, s2, s3, method, 6, r, j.code, j.f, type, j.fl, err);
  return j;
}

TEST_F(Accuracy, TheJudgementOfThreeSolutions) {
  struct Case {
    const char* what;
    float s1, s2, s3;
    const char* type;
    int32_t r;
    int32_t code, f, fl;
  };
  // 1 + 0.1/N + 0.1/N^2 at N = 2, 4, 6: pair extrapolations 0.9875,
  // 0.99583, 0.99167 agree to 1 figure; the second differences fit the
  // first-order error (code 7).
  const float a1 = 1.075f, a2 = 1.03125f, a3 = static_cast<float>(1.0 + 0.1 / 6 + 0.1 / 36);
  // The same three values give code 7 when no figures are required and code 4 when 1 is. Codes 5
  // and 6 come with f = -1, since figures mean little for results so near zero. In the diverging
  // case the steps grow from 0.1 to 0.4, while in the oscillating one they go from 1 to -0.5.
  const Case cases[] = {
      {"three equal", 2.5f, 2.5f, 2.5f, "p", 0, 3, 6, 6},
      {"all zero", 0.0f, 0.0f, 0.0f, "c", 0, 3, 6, 6},
      {"near zero", 1e-9f, 2e-9f, 3e-9f, "c", 0, 5, -1, 6},
      {"small", 1e-6f, 3e-6f, 4e-6f, "c", 0, 6, -1, 6},
      {"converging", a1, a2, a3, "c", 0, 7, 1, 1},
      {"required 1 figure met", a1, a2, a3, "c", 1, 4, 1, 1},
      {"oscillating, converging", 1.0f, 2.0f, 1.5f, "c", 0, 16, 0, 0},
      {"monotone, diverging", 1.0f, 1.1f, 1.5f, "c", 0, 13, 1, 0},
      {"monotone near zero", 5e-5f, 6e-5f, 9e-5f, "c", 0, 10, 0, 5},
  };
  for (const Case& c : cases) {
    const Judged j = judge(c.s1, c.s2, c.s3, c.type, c.r, err);
    ASSERT_TRUE(err.blank()) << c.what << ": " << err.trimmed();
    EXPECT_EQ(j.code, c.code) << c.what;
    EXPECT_EQ(j.f, c.f) << c.what;
    EXPECT_EQ(j.fl, c.fl) << c.what;
  }
  EXPECT_EQ(accuracy_code(3).str(), "XMA");
  EXPECT_EQ(accuracy_code(5).str(), "C0 ");
  EXPECT_EQ(accuracy_meaning(18).trimmed(), "Oscillating and appears to be diverging");
  EXPECT_EQ(accuracy_meaning(1).len(), 47);
}

TEST_F(Accuracy, WithoutRequiredFiguresCode4NeverOccurs) {
  // The values of s3 continue the fall from 1.1 to 1.05, stay level with it or turn back up, so
  // several branches of the judgement are tried.
  for (float s3 : {1.0f, 1.01f, 1.02f, 1.05f, 1.1f, 1.2f}) {
    const Judged j = judge(1.1f, 1.05f, s3, "c", 0, err);
    EXPECT_NE(j.code, 4) << s3;
    EXPECT_GE(j.code, 3);
    EXPECT_LE(j.code, 18);
  }
}

TEST_F(Accuracy, APercentageChangeNearMinus100IsJudgedOnItsLevels) {
  // The levels values x/2 + 50 lie near 0, so they agree to fewer figures.
  const Judged j = judge(-99.99f, -99.995f, -99.9966f, "p", 0, err);
  // The same numbers are judged as a plain change for contrast. As percentage changes their levels
  // are about 0.005, 0.0025 and 0.0017, whose relative differences are large; as changes no such
  // conversion applies and both counts agree.
  const Judged c = judge(-99.99f, -99.995f, -99.9966f, "c", 0, err);
  EXPECT_LT(j.fl, j.f);
  EXPECT_EQ(c.fl, c.f);
}

TEST_F(Accuracy, OnlyThreeSolutionsAreJudged) {
  const std::vector<int32_t> steps{2, 4, 6};
  int32_t code = 0, f = 0, fl = 0;
  // The second argument is 2 here where judge passes 3. The call has to fail as a whole, with -1
  // as the code.
  ZVTDS(3, 2, in(steps), 1.0f, 1.0f, 1.0f, "euler", 6, 0, code, f, "c", fl, err);
  EXPECT_EQ(err.trimmed(), "E-Not implemented");
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(printed("A fatal error has occurred"));
}

}  // namespace
}  // namespace qm::updatetest
