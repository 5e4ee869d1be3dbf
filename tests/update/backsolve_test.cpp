// The generated backsolve M00012 on the tiny case: its echo, values
// recomputed here in double from the formulas of the substituted
// equations (pg substituted by hand where it enters), and the guarded
// division by a zero GOVEXP.
#include <cmath>

#include "model_fixture.hpp"
#include "update/generated/backsolve.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

using Backsolve = UpdateTest;

// |got - want| within single-precision rounding of a value built from terms
// whose magnitudes add up to `scale`.
void expect_close(float got, double want, double scale, const char* what) {
  // The tolerance is a little over three float epsilons per unit of scale: a scale of 40 allows
  // 1.6e-5. The 1e-12 keeps it above zero when all the terms are zero.
  EXPECT_NEAR(got, want, 4e-7 * scale + 1e-12) << what;
}

TEST_F(Backsolve, WithEchoEachOfThe24BacksolvesPrintsItsLineInOrder) {
  Model model("tiny", 1);
  M00012(model.sets, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // This has to run before the echoing call below, whose lines would otherwise match.
  EXPECT_FALSE(printed("Backsolving"));
  M00012(model.sets, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(count_printed(" Backsolving for variable '"), 24);
  const size_t first = out.find("Backsolving");
  // 59 is the full length of the expected text, so the first echo line is compared up to its
  // closing quote.
  EXPECT_EQ(out.substr(first, 59), "Backsolving for variable 'qpm' using equation 'PHHLDAGRIMP'");
  EXPECT_NE(out.rfind("Backsolving for variable 'pfd' using equation 'DMNDDPRICE'"), std::string::npos);
  EXPECT_LT(out.find("'pg' using"), out.find("'qg' using"));
}

TEST_F(Backsolve, ResultsAgreeWithTheFormulasRecomputedInDouble) {
  for (const char* casename : {"tiny", "shape"}) {
    Model md(casename, 7);
    M00012(md.sets, 0, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // n1 bounds the areas r, s and d, n2 the indices c and k, n5 the index j, and n6 the indices e
    // and h.
    const int32_t n1 = md.ssz[0], n2 = md.ssz[1], n5 = md.ssz[4], n6 = md.ssz[5];
    auto pg = [&](int32_t k, int32_t r) {  // GCOMPRICE, from the condensed prices
      // The two weights add up to one: a weight of 0.25 with prices 2 and 4 gives 0.75 * 2 + 0.25
      // * 4 = 2.5. Without the cast the second product would be rounded to float before the sum.
      return (1.0 - C1::C00071(k, r)) * V1::V00051(md.m(k), r) + double(C1::C00071(k, r)) * V1::V00052(k, r);
    };
    for (int32_t r = 1; r <= n1; ++r) {
      // pgov(r) = sum_k pg(k,r) VGA(k,r) / GOVEXP(r)
      double pgov = 0.0, scale = 0.0;
      for (int32_t k = 1; k <= n2; ++k) {
        const double t = pg(k, r) * C1::C00042(k, r) / C1::C00043(r);
        pgov += t;
        // Magnitudes are summed separately because terms of opposite sign can cancel in pgov while
        // their rounding errors do not.
        scale += std::fabs(t);
      }
      expect_close(V1::V00046(r), pgov, scale + std::fabs(pgov), "pgov");
      for (int32_t c = 1; c <= n2; ++c) {
        // qg(c,r) = gov demand - pg(c,r) + sum_k pg(k,r) VGA(k,r)/GOVEXP(r)
        const double qg = double(V1::V00106(r)) - pg(c, r) + pgov;
        // The 10 allows for the two terms outside the sum, so the tolerance stays at 4e-6 or more
        // even when every share term is zero.
        expect_close(V1::V00012(c, r), qg, 10.0 + scale, "qg");
        // qpm(c,r)
        double s = 0.0;
        for (int32_t k = 1; k <= n2; ++k) s += double(C1::C00083(c, k, r)) * V1::V00043(k, r);
        const double qpm = s + (1.0 - C1::C00082(c, r)) * V1::V00033(r) +
                           double(C1::C00029(c)) * (double(V1::V00043(c, r)) - V1::V00052(c, r)) +
                           double(C1::C00082(c, r)) * V1::V00104(r);
        expect_close(V1::V00013(c, r), qpm, 40.0, "qpm");
      }
      for (int32_t j = 1; j <= n5; ++j) {
        // Casting the first operand is enough, since subtraction groups from the left and the rest
        // of the chain is then done in double.
        const double qva = double(V1::V00001(md.sets.map(1, j), r)) - V1::V00077(j, r) - V1::V00080(j, r);
        expect_close(V1::V00007(j, r), qva, 10.0, "qva");
        for (int32_t e = 1; e <= n6; ++e) {
          // qfe(e,j,r) = EFA (qva - sigma pfe + (sigma - 1) a + sigma sum_h share pfe
          //                  - sigma sum_h share a)
          double sp = 0.0, sa = 0.0;
          for (int32_t h = 1; h <= n6; ++h) {
            sp += double(C1::C00069(h, j, r)) * V1::V00039(h, j, r);
            sa += double(C1::C00069(h, j, r)) * V1::V00078(h, j, r);
          }
          const double sigma = C1::C00031(j), efa = C1::C00084(e, j, r);
          // The double qva from above is used here, not the stored float, so the single-precision
          // rounding of one result does not enter the next expected value.
          const double qfe = efa * (qva - sigma * V1::V00039(e, j, r) +
                                    (sigma - 1.0) * V1::V00078(e, j, r) + sigma * sp - sigma * sa);
          expect_close(V1::V00006(e, j, r), qfe, 60.0, "qfe");
        }
      }
    }
    for (int32_t d = 1; d <= n1; ++d)
      for (int32_t s = 1; s <= n1; ++s)
        for (int32_t c = 1; c <= n2; ++c) {
          const double pcif = double(C1::C00046(c, s, d)) *
                                  (double(V1::V00051(md.m(c), s)) - V1::V00090(c, s, d) - V1::V00093(c, s)) +
                              double(C1::C00047(c, s, d)) * (double(V1::V00065) - V1::V00081(c, s, d));
          expect_close(V1::V00064(c, s, d), pcif, 20.0, "pcif");
          // The recomputed pcif goes in here, which ties this check to the formula and not to the
          // stored V00064.
          const double pms = double(V1::V00091(c, s, d)) + V1::V00092(c, d) + pcif;
          expect_close(V1::V00062(c, s, d), pms, 30.0, "pms");
        }
  }
}

TEST_F(Backsolve, AZeroGovernmentTotalTakesTheQuotientOneAndStopsAfterTheLoops) {
  Model md("tiny", 3);
  // Only area 2 gets the zero total, so area 1 shows that the normal path still works in the same
  // call.
  C1::C00043(2) = 0.0f;
  // The marker shows later whether anything wrote to this array.
  V1::V00015.fill(-777.0f);
  M00012(md.sets, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_TRUE(printed("Division by zero (when this is not allowed)."));
  EXPECT_TRUE(printed("   (This occurred while doing a backsolve.)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00430)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00012)"));
  // Area 2 used the quotient 1.0 in its sums; area 1 was computed normally.
  for (int32_t c = 1; c <= md.ssz[1]; ++c) {
    // The replacement 1.0 stands for the whole signed quotient -VGA/GOVEXP. With VGA 3 and GOVEXP
    // 12 the quotient is -0.25, and subtracting it adds a quarter of the price. In area 2 the full
    // price is subtracted instead, so s1 and s2 carry no minus sign while t1 does.
    double s1 = 0.0, s2 = 0.0, t1 = 0.0;
    for (int32_t k = 1; k <= md.ssz[1]; ++k) {
      s1 += (1.0 - C1::C00071(k, 2)) * V1::V00051(md.m(k), 2);
      s2 += double(C1::C00071(k, 2)) * V1::V00052(k, 2);
      t1 += (1.0 - C1::C00071(k, 1)) * (-C1::C00042(k, 1) / double(C1::C00043(1))) * V1::V00051(md.m(k), 1) +
            double(C1::C00071(k, 1)) * (-C1::C00042(k, 1) / double(C1::C00043(1))) * V1::V00052(k, 1);
    }
    // The two price weights add up to one. With C00029 = 0.2 and C00071 = 0.25 they are 0.8 * 0.75
    // + 0.2 = 0.8 and 0.25 * 0.8 = 0.2.
    const auto direct = [&](int32_t r) {
      return double(V1::V00106(r)) -
             ((1.0 - C1::C00029(c)) * (1.0 - C1::C00071(c, r)) + C1::C00029(c)) * V1::V00051(md.m(c), r) -
             double(C1::C00071(c, r)) * (1.0 - C1::C00029(c)) * V1::V00052(c, r);
    };
    expect_close(V1::V00016(c, 2), direct(2) - s1 - s2, 40.0, "qgd, area 2");
    expect_close(V1::V00016(c, 1), direct(1) - t1, 40.0, "qgd, area 1");
  }
  // The backsolves after it did not run.
  EXPECT_EQ(V1::V00015(1, 1), -777.0f);
}

TEST_F(Backsolve, APendingFloatingPointProblemIsReportedBeforeTheFirstBacksolve) {
  Model md("tiny", 3);
  // volatile keeps the compiler from folding the product, so the overflow happens at run time and
  // raises the floating-point flag. 3e39 is beyond the float maximum of about 3.4e38.
  volatile float big = 3e38f;
  volatile float x = big * 10.0f;
  (void)x;
  M00012(md.sets, 0, err);
  // Just the first 21 characters are compared, which leaves the rest of the message open.
  EXPECT_EQ(err.trimmed().substr(0, 21), "E-Arithmetic problem ");
  EXPECT_TRUE(printed(R"( before calculating backsolve for variable "qpm")"));
  EXPECT_TRUE(printed(R"( using equation "PHHLDAGRIMP")"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00427)"));
}

}  // namespace
}  // namespace qm::updatetest
