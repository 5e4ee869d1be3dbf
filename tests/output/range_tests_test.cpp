// Range tests of coefficient values: the four relations at the bound, the
// counting and reporting rules with and without automatic accuracy and
// debug option 76, the flags, the minimum-subinterval rule, the element
// naming, and the faults of the restriction itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/range_tests.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Calls ZVCUV on a small 3 x 2 array and checks what comes back: the in-range and accept flags,
// the error text, the counters in opts and the captured terminal text. SetUp adds set and element
// names to the base fixture's fresh state, and a helper makes one call with the current acc, opts
// and sets. The helper clears accept and the screen, but inrange, err and the counters carry over
// from call to call, so a test that makes several calls resets inrange or err itself where it
// needs a fresh value.
class RangeTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    // Set 1: elements known ("agr", "man", "ser"); set 2: elements unknown.
    stelst.allocate(1, {2});
    stelst(1).assign("k");
    stelst(2).assign("u");
    stnm.allocate(12, {2});
    stnm(1).assign("COM");
    stnm(2).assign("REG");
    stel.allocate(12, {3});
    stel(1).assign("agr");
    stel(2).assign("man");
    stel(3).assign("ser");
    // The tables hold pointers to the fixture's own arrays. The elad entry 1 starts set 1 at the
    // first name in stel, and the 0 marks set 2 as having no element names.
    sets = SetNameTables{Arr<const int32_t>(elad, 2), &stelst, &stnm, &stel};
  }

  // Tests a 3 x 2 coefficient COEF(COM, REG) with the given values.
  void test(const std::vector<float>& v, CChr rel, CChr bound, CChr kind, CChr name = "XCOEF",
            double sublen = 1.0) {
    // v must hold 3 x 2 = 6 values, the first subscript varying fastest, so v[1] is (man, 1) and
    // v[3] is (agr, 2). In s, dimension 1 ranges over set 1 and dimension 2 over set 2.
    const Dims7 d{3, 2, 1, 1, 1, 1, 1}, s{1, 2, 0, 0, 0, 0, 0};
    accept = false;
    screen.out.clear();
    ZVCUV(rel, bound, name, kind, d, v.data(), d, 2, s, sets, ZVDEBG::kSize, ZVDEBG::table(),
          sublen, acc, opts, inrange, accept, err);
  }
  int reports() const {
    int n = 0;
    for (size_t p = screen.out.find("(Value is"); p != std::string::npos;
         p = screen.out.find("(Value is", p + 1)) {
      ++n;
    }
    return n;
  }

  int32_t elad[2] = {1, 0};
  CharArray stelst, stnm, stel;
  SetNameTables sets;
  AccuracyOptions acc;
  RunOptions opts;
  bool inrange = true, accept = false;
};

// 2.5 is exact in binary floating point, so the array values and the converted bound are truly
// equal.
TEST_F(RangeTest, AValueEqualToTheBoundPassesOnlyTheWeakRelations) {
  const struct {
    const char* rel;
    bool passes;
  } cases[] = {{"GE", true}, {"LE", true}, {"GT", false}, {"LT", false}};
  for (const auto& c : cases) {
    inrange = true;
    err.blank_out();
    test({2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f}, c.rel, "2.5", "e");
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(inrange, c.passes) << c.rel;
    EXPECT_EQ(reports() > 0, !c.passes) << c.rel;
  }
}

TEST_F(RangeTest, WithoutAutomaticAccuracyACallReportsItsFirstFailureAsAWarning) {
  acc.RTUPD = "b";
  test({1, -1, 2, -2, 3, -3}, "GE", "0", "e");
  EXPECT_EQ(err.trimmed(), "W-Extrapolated value out of range");
  EXPECT_EQ(reports(), 1);
  // Three of the six values are negative, yet the count is 1: testing ends at the first failure.
  EXPECT_EQ(opts.RWCNTE, 1);
  EXPECT_FALSE(inrange);
  EXPECT_TRUE(accept);
  EXPECT_FALSE(printed("redo"));
  // The first failing element in storage order: (man, element 1 of REG).
  EXPECT_TRUE(printed("%% Test that extrapolated values of XCOEF GE 0 fails")) << screen.out;
  EXPECT_TRUE(printed("(Value is -1")) << screen.out;
  EXPECT_TRUE(printed(" (quantifier number 1 of coefficient 'XCOEF' is 'man')")) << screen.out;
  EXPECT_TRUE(printed(" (quantifier number 2 of coefficient 'XCOEF' is element number 1 of set "
                      "'REG')"))
      << screen.out;
}

TEST_F(RangeTest, DebugOption76CountsAndReportsEveryFailure) {
  // DEBG is indexed from 0, so option 76 is entry 75.
  ZVDEBG::DEBG[75] = 1;
  test({1, -1, 2, -2, 3, -3}, "GE", "0", "e");
  EXPECT_EQ(reports(), 3);
  EXPECT_EQ(opts.RWCNTE, 3);
}

TEST_F(RangeTest, OnlyTheFirstFiveFailingCallsOfAKindAreShown) {
  for (int call = 1; call <= 6; ++call) {
    err.blank_out();
    test({-1, 1, 1, 1, 1, 1}, "GT", "0", "u");
    // The helper clears the screen on each call, so this counts one call's reports; the sixth is
    // silent but still counted below.
    EXPECT_EQ(reports(), call <= 5 ? 1 : 0) << call;
  }
  EXPECT_EQ(opts.RWCNTU, 6);
  EXPECT_EQ(opts.RWCNTE, 0);
}

TEST_F(RangeTest, InitialValuesCountEveryFailingElement) {
  acc.RTINI = "y";
  test({-1, -1, -1, -1, -1, -1}, "GE", "0", "s");
  // All six failures are counted, while the reports stop at five.
  EXPECT_EQ(opts.RWCNTI, 6);
  EXPECT_EQ(reports(), 5);
  EXPECT_EQ(err.trimmed(), "W-Initial value out of range");
  EXPECT_FALSE(inrange);
}

TEST_F(RangeTest, UnderAutomaticAccuracyAFailureAsksForTheSubintervalAgain) {
  acc.AUTACC = true;
  acc.RTUPD = "b";
  test({1, -1, 2, -2, 3, -3}, "GE", "0", "e");
  EXPECT_FALSE(iswarning(err) || isfatal(err)) << err.trimmed();
  EXPECT_EQ(reports(), 1);
  EXPECT_FALSE(inrange);
  EXPECT_FALSE(accept);
  EXPECT_TRUE(printed(" (Will redo this subinterval.)"));
  // Every failing call reports, with no limit.
  for (int call = 2; call <= 7; ++call) test({-1, 1, 1, 1, 1, 1}, "GE", "0", "e");
  // The screen holds the seventh call's text alone, whereas the counter has grown over all seven
  // calls.
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(opts.RWCNTE, 7);
}

TEST_F(RangeTest, UnderAutomaticAccuracyAWarningSettingKeepsTheSubinterval) {
  acc.AUTACC = true;
  acc.RTUPD = "w";
  test({-1, 1, 1, 1, 1, 1}, "GE", "0", "e");
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(inrange);
  EXPECT_TRUE(accept);
  EXPECT_FALSE(printed("redo"));
}

TEST_F(RangeTest, AtTheMinimumSubintervalLengthTheFailsSettingDecides) {
  acc.AUTACC = true;
  acc.MINSUB = 1.0e-6f;
  const double len = 1.0e-6;  // equal to the minimum once rounded to 4 bytes
  acc.MINFAI = "c";
  test({-1, 1, 1, 1, 1, 1}, "GE", "0", "u", "XCOEF", len);
  EXPECT_TRUE(accept);
  EXPECT_FALSE(inrange);
  EXPECT_TRUE(printed("(But continuing since subinterval length is minimum.)"));
  acc.MINFAI = "s";
  // The call above left this false, and the helper does not reset it.
  inrange = true;
  test({-1, 1, 1, 1, 1, 1}, "GE", "0", "u", "XCOEF", len);
  EXPECT_FALSE(accept);
  EXPECT_TRUE(printed(" Redoing this subinterval."));
}

TEST_F(RangeTest, AnEmptyArrayTestsNothing) {
  // The six stored values would all fail GE 0; the zero extent in e, passed as the second set of
  // dimensions, keeps them from being looked at.
  const Dims7 d{3, 2, 1, 1, 1, 1, 1}, e{0, 2, 1, 1, 1, 1, 1}, s{1, 2, 0, 0, 0, 0, 0};
  const std::vector<float> v(6, -1.0f);
  ZVCUV("GE", "0", "X", "e", d, v.data(), e, 2, s, sets, ZVDEBG::kSize, ZVDEBG::table(), 1.0, acc,
        opts, inrange, accept, err);
  EXPECT_TRUE(accept);
  EXPECT_TRUE(inrange);
  EXPECT_EQ(screen.out, "");
}

TEST_F(RangeTest, ABlankNameLeavesTheCoefficientOutOfTheNamingLines) {
  test({-1, 1, 1, 1, 1, 1}, "GE", "0", "e", " ");
  EXPECT_FALSE(printed("of coefficient")) << screen.out;
  EXPECT_TRUE(printed(" is 'agr')")) << screen.out;
}

TEST_F(RangeTest, ABadBoundIsReportedBeforeABadRelation) {
  // Both the bound and the relation are wrong here, and the bound's error is the one returned.
  test({1, 1, 1, 1, 1, 1}, "EQ", "abc", "e");
  EXPECT_EQ(err.trimmed(), "E-Not a real");
  err.blank_out();
  test({1, 1, 1, 1, 1, 1}, "EQ", "1.0", "e");
  EXPECT_EQ(err.trimmed(), "E-Unexpected OP");
}

}  // namespace
}  // namespace qm::outtest
