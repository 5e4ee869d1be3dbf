// Statement groups 3, 4 and 5 (M00003 .. M00005) on small crafted tables:
// every formula value recomputed here in double from the arrays it reads,
// the form of every routine and the kind of its divisions, the zero-divide
// defaults, counts and reports, the nonzero-by-zero and strict-division
// failures, and the 0-1 indicators with their conditions (values that are
// not numbers included).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "instance/instance_fixture.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model/formulas/formulas.hpp"
#include "model/formulas/sweep.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/shared_tables.hpp"

namespace qm::modeltest {
namespace {

namespace C1 = QM4471_C1;

// A group on crafted tables, which have no statement file: its formulas
// and ZERODIVIDE statements through run_group one at a time, its executor
// statements counted in g_calls and passed over.
int g_calls = 0;
// Each formula step goes to run_group as a span of one, so the table's order is kept and the err
// test runs after each step. The early return matters for g_calls: after a failure it holds just
// the executor statements met so far, which AFailingFormulaStopsTheGroup relies on.
void crafted(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err) {
  for (const GroupStep& s : steps) {
    if (s.kind == GroupStep::executor) {
      g_calls += s.count;
      continue;
    }
    run_group(group, std::span<const GroupStep>(&s, 1), ctx, err);
    if (isfatal(err)) return;
  }
}
void C2(SweepContext& ctx, Chr err) { crafted("M00002", group02_steps(), ctx, err); }
void C3(SweepContext& ctx, Chr err) { crafted("M00003", group03_steps(), ctx, err); }
void C4(SweepContext& ctx, Chr err) { crafted("M00004", group04_steps(), ctx, err); }
void C5(SweepContext& ctx, Chr err) { crafted("M00005", group05_steps(), ctx, err); }

// The index is a statement number: 522 belongs to S00098 and 552 to S00113. Tests set one flag to
// "n" afterwards to leave that formula out.
void all_flags(char c) {
  for (int32_t n = 1; n <= JVINC5::MMNIG; ++n) JVINC5::DOIG(n).assign(std::string(1, c));
}

class Group3Test : public instancetest::InstanceTest {
protected:
  // Order matters. The tables are emptied before the ALL calls size them, and all_flags comes last
  // because it reads MMNIG and writes DOIG. The floating-point exception flags are sticky and
  // belong to the thread, and g_calls is a global, so both are cleared lest an earlier test leak
  // into this one.
  void SetUp() override {
    InstanceTest::SetUp();
    reset_shared_tables();
    reset_coefficient_tables();
    std::feclearexcept(FE_ALL_EXCEPT);
    g_calls = 0;
    ALLST("p", 10, err);
    ALLSS("p", 10, err);
    ALLIG(600, err);
    ALLSSM("p", 64, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    all_flags('y');
  }
  // Tables are released before the base class tears down, and the exception flags raised on
  // purpose by the NaN and zero-divisor tests are cleared again.
  void TearDown() override {
    reset_coefficient_tables();
    reset_shared_tables();
    std::feclearexcept(FE_ALL_EXCEPT);
    InstanceTest::TearDown();
  }
  // Sets of the sizes given, each subset's map the first elements of its
  // big set, the coefficients of groups 2 and 3 allocated.
  void tables(const std::vector<int32_t>& sizes) {
    // sizes must hold ten entries, entry s - 1 for set s. All sizes are stored before the maps are
    // laid out, since the next loop looks up SSZ of each subset's d.small.
    for (int32_t s = 1; s <= 10; ++s) JVINC5::SSZ(s) = sizes[static_cast<size_t>(s - 1)];
    int32_t next = 1;
    for (int32_t s = 1; s <= 10; ++s) {
      const auto& d = catalogue::subsets()[static_cast<size_t>(s - 1)];
      // The maps lie end to end in SSMP, and SSMPST keeps the 1-based start of each run. As a run
      // is filled with 1, 2, 3 and so on, map(s, k) equals k for each subset, and a nested map(2,
      // map(5, k)) is k too.
      JVINC5::SSMPST(s) = next;
      for (int32_t k = 1; k <= JVINC5::SSZ(d.small); ++k) JVINC6::SSMP(next++) = k;
    }
    // SSZ is handed over here, so the set sizes have to be final by this point. A test that wants
    // other sizes calls reset_coefficient_tables and then tables again.
    for (int32_t c = 1; c <= 137; ++c) SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  // The data coefficients (and the two read-only ones of group 3) filled
  // with whole numbers 1 .. 9; C00027 with quarters below 1.
  void data() {
    // A fixed seed makes every run produce the same numbers. Call this after tables, because it
    // fills as many elements as each array has at that moment, and before setting single elements
    // by hand, because it overwrites them.
    uint32_t h = 12345;
    for (int32_t c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                      22, 23, 27, 28, 29, 31}) {
      const auto& st = model_arrays::kCoefficients[c - 1];
      // An entry without an array has nothing to fill and would be dereferenced below.
      if (st.array == nullptr) continue;
      for (int64_t k = 0; k < st.array->size(); ++k) {
        // The unsigned product wraps modulo 2 to the 32nd, which is well defined. The upper 16
        // bits are then reduced to 0 .. 8 and raised by one, so no element is zero and divisions
        // by these values succeed.
        h = h * 1103515245u + 12345u;
        const float v = static_cast<float>(1 + (h >> 16) % 9);
        // Coefficients 27 and 29 get sixteenths from 1/16 to 9/16. These are exact in binary, so 1
        // minus the value is exact as well and stays positive: 7/16 gives 0.5625.
        st.array->data()[k] = c == 27 || c == 29 ? v / 16.0f : v;
      }
    }
  }
  // A fatal error in group 2 ends just this helper, since ASSERT returns from the function it
  // stands in. The error of group 3 is left in err without a check, so the caller must look at it;
  // one test expects it to be set.
  void sweep(bool echo) {
    SweepContext ctx;
    ctx.ECHOST = echo;
    C2(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    C3(ctx, err);
  }
  // The groups run in ascending order because later ones read coefficients that earlier ones
  // compute. A fatal error leaves the helper but not the test, hence the second check in the
  // caller.
  void sweep5(bool echo) {
    SweepContext ctx;
    ctx.ECHOST = echo;
    for (auto g : {C2, C3, C4, C5}) {
      g(ctx, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    }
  }
  // Searches everything collected in out since it was last cleared, so a test that expects a text
  // to be absent has to clear out before the call in question.
  bool printed(const std::string& t) const { return out.find(t) != std::string::npos; }
  static int32_t n(int s) { return JVINC5::SSZ(s); }
  // Both the start and k count from 1, hence the minus 1: with a start of 4, k = 1 reads SSMP(4).
  // The result is an element number of the big set, fit for indexing an array over that set.
  static int32_t map(int s, int k) { return JVINC6::SSMP(JVINC5::SSMPST(s) + k - 1); }
  // Sizes of sets 1 to 10 in order. Expected numbers elsewhere depend on them, such as 2 for set 5
  // in the zero-by-zero count and 3 for set 2 in the GOVEXP sums.
  const std::vector<int32_t> kSizes{3, 3, 7, 5, 2, 2, 1, 1, 2, 2};
};

// Near within single-precision rounding of the terms.
#define EXPECT_CLOSE(a, b) EXPECT_NEAR((a), (b), 4e-6 * (1.0 + std::fabs(b)))

// Every value of group 3 after groups 2 and 3, recomputed in double from
// the arrays it reads (those of group 2 checked in formulas_test).
TEST_F(Group3Test, EveryValueAgreesWithARecomputationInDouble) {
  tables(kSizes);
  data();
  sweep(false);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // Group 2 holds 33 executor statements. Group 3 adds 3, one before its first formula and two
  // before its indicators.
  EXPECT_EQ(g_calls, 33 + 3);
  using D = double;
  // Returning double widens the stored float without loss, so the arithmetic in the expected
  // values is done in double and rounded once, by the final cast.
  auto vxwd = [](int i, int r, int s) -> D { return C1::C00022(i, r, s); };
  auto viws = [](int i, int r, int s) -> D { return C1::C00023(i, r, s); };
  // These three run over all regions and are compared after the region loop.
  D vt = 0, globinv = 0, vxwld = 0;
  for (int r = 1; r <= n(1); ++r) {
    D reginv = 0;
    for (int k = 1; k <= n(9); ++k) reginv += C1::C00036(map(6, k), r);
    // Sums are compared exactly, quotients with EXPECT_FLOAT_EQ, and longer mixed expressions with
    // EXPECT_CLOSE, according to how much single-precision rounding the routine may collect on the
    // way.
    EXPECT_EQ(C1::C00055(r), static_cast<float>(reginv));
    EXPECT_EQ(C1::C00056(r), static_cast<float>(reginv - C1::C00011(r)));
    globinv += reginv - C1::C00011(r);
    // vws starts from the stored C00056(r), which was checked just above, and collects the set 2
    // terms in the loop below.
    D region = 0, vws = C1::C00056(r), gdp = 0, t5 = 0;
    for (int i = 1; i <= n(2); ++i) {
      D vxw = C1::C00013(i, r), sxwd = 0, sxmd = 0;
      for (int s = 1; s <= n(1); ++s) {
        sxwd += vxwd(i, r, s);
        sxmd += C1::C00012(i, r, s);
        const D tw = -vxwd(i, r, s) + viws(i, r, s);
        EXPECT_EQ(C1::C00045(i, r, s), static_cast<float>(tw));
        EXPECT_FLOAT_EQ(C1::C00046(i, r, s), static_cast<float>(vxwd(i, r, s) / viws(i, r, s)));
        EXPECT_FLOAT_EQ(C1::C00047(i, r, s), static_cast<float>(tw / viws(i, r, s)));
        vt += tw;
        // The denominator runs over the second index of C00021 with the third held at r, so
        // C00073(i, s, r) is a share among the s for one r. The shares are added up again further
        // down and must give 1.
        D tot = 0;
        for (int u = 1; u <= n(1); ++u) tot += C1::C00021(i, u, r);
        EXPECT_FLOAT_EQ(C1::C00073(i, s, r), static_cast<float>(C1::C00021(i, s, r) / tot));
        // data gives C00022 values of at least 1, so this indicator is on everywhere.
        // IndicatorsAndTheirConditions covers the other cases.
        EXPECT_EQ(C1::C00086(i, r, s), 1.0f);
        // The indices are turned round here: r is the last one, while s and i are summed. The
        // total is subtracted in C00078 at the end of the region.
        t5 += viws(i, s, r);
      }
      vxw += sxwd;
      // Exact comparison is possible because data writes whole numbers from 1 to 9: with three
      // regions the sum is at most 9 + 27 = 36, far inside what a float holds exactly.
      EXPECT_EQ(C1::C00058(i, r), static_cast<float>(vxw));
      region += vxw;
      vws += sxwd + C1::C00013(i, r);
      const D pw = sxwd / sxmd;
      EXPECT_FLOAT_EQ(C1::C00066(i, r), static_cast<float>(pw));
      // The stored C00066 is used instead of pw because the routine reads the rounded
      // single-precision value; this keeps that rounding out of the difference.
      EXPECT_CLOSE(C1::C00067(i, r), C1::C00066(i, r) * D(C1::C00037(i, r)) + sxwd + C1::C00013(i, r));
      D viw = 0;
      for (int s = 1; s <= n(1); ++s) viw += viws(i, s, r);
      EXPECT_EQ(C1::C00061(i, r), static_cast<float>(viw));
      for (int j = 1; j <= n(5); ++j) {
        EXPECT_FLOAT_EQ(C1::C00049(i, j, r), static_cast<float>(D(C1::C00016(i, j, r)) / C1::C00037(i, r)));
        EXPECT_FLOAT_EQ(C1::C00052(i, j, r), static_cast<float>(D(C1::C00015(i, j, r)) / C1::C00038(i, r)));
        // C00005 is indexed by the subset element i, whereas C00035 runs over the big set and
        // needs map(3, i).
        EXPECT_FLOAT_EQ(C1::C00072(i, j, r),
                        static_cast<float>(D(C1::C00005(i, j, r)) / C1::C00035(map(3, i), j, r)));
        EXPECT_EQ(C1::C00085(i, j, r), C1::C00035(map(3, i), j, r) > 0 ? 1.0f : 0.0f);
      }
      EXPECT_FLOAT_EQ(C1::C00050(i, r), static_cast<float>(D(C1::C00018(i, r)) / C1::C00037(i, r)));
      EXPECT_FLOAT_EQ(C1::C00051(i, r), static_cast<float>(D(C1::C00020(i, r)) / C1::C00037(i, r)));
      EXPECT_FLOAT_EQ(C1::C00053(i, r), static_cast<float>(D(C1::C00017(i, r)) / C1::C00038(i, r)));
      EXPECT_FLOAT_EQ(C1::C00054(i, r), static_cast<float>(D(C1::C00019(i, r)) / C1::C00038(i, r)));
      EXPECT_FLOAT_EQ(C1::C00070(i, r), static_cast<float>(D(C1::C00007(i, r)) / C1::C00040(i, r)));
      EXPECT_FLOAT_EQ(C1::C00071(i, r), static_cast<float>(D(C1::C00009(i, r)) / C1::C00042(i, r)));
      gdp += C1::C00040(i, r) + D(C1::C00042(i, r)) + sxwd + C1::C00013(i, r);
    }
    EXPECT_EQ(C1::C00059(r), static_cast<float>(region));
    EXPECT_EQ(C1::C00065(r), static_cast<float>(vws));
    vxwld += region;
    // The divisor uses the stored C00056, widened to double by the cast on the other operand
    // before the addition.
    EXPECT_FLOAT_EQ(C1::C00076(r), static_cast<float>(reginv / (C1::C00056(r) + D(C1::C00010(r)))));
    D s10 = 0;
    for (int k = 1; k <= n(10); ++k) s10 += C1::C00036(map(10, k), r);
    EXPECT_FLOAT_EQ(C1::C00077(r), static_cast<float>(s10 / (-D(C1::C00011(r)) + s10)));
    EXPECT_EQ(C1::C00078(r), static_cast<float>(gdp + reginv - t5));
    // CONSHR, ALPHA, APE, COMPDEM, EY, EP.
    D vpa = 0, ac = 0, c28c = 0, c28ca = 0;
    // The total over set 2 must be complete before the first share is formed, so it has its own
    // loop.
    for (int i = 1; i <= n(2); ++i) vpa += C1::C00040(i, r);
    for (int m = 1; m <= n(2); ++m) {
      const D conshr = C1::C00040(m, r) / vpa;
      EXPECT_FLOAT_EQ(C1::C00074(m, r), static_cast<float>(conshr));
      EXPECT_EQ(C1::C00079(m, r), static_cast<float>(1.0 - C1::C00027(m, r)));
      // ac, c28c and c28ca are averages weighted by the C00074 shares. They need all m, so this
      // loop ends before the elasticity loop that uses them begins.
      ac += D(C1::C00079(m, r)) * C1::C00074(m, r);
      c28c += D(C1::C00028(m, r)) * C1::C00074(m, r);
      c28ca += D(C1::C00028(m, r)) * C1::C00074(m, r) * C1::C00079(m, r);
    }
    double ey_sum = 0;
    for (int i = 1; i <= n(2); ++i) {
      const D a = C1::C00079(i, r);
      for (int k = 1; k <= n(2); ++k) {
        // The diagonal has its own form. With two goods, shares 0.25 and 0.75 and both a = 0.5, ac
        // is 0.5: the diagonal of the first row is 1 - 0.5 - 2 = -1.5 and its other element 0.5,
        // and -1.5 * 0.25 + 0.5 * 0.75 = 0. That zero is what the row check below rests on.
        const D ape = i == k ? a * 2.0 - ac - a / C1::C00074(i, r) : C1::C00079(k, r) + a - ac;
        EXPECT_CLOSE(C1::C00080(i, k, r), ape);
      }
      EXPECT_CLOSE(C1::C00081(i, r), C1::C00074(i, r) * D(C1::C00080(i, i, r)));
      // Weighted by the shares, the first part adds up to (c28c - c28ca + c28ca) / c28c = 1, and a
      // - ac adds up to 0. This is why ey_sum must come out as 1.
      const D ey = ((1.0 - a) * C1::C00028(i, r) + c28ca) / c28c + a - ac;
      EXPECT_CLOSE(C1::C00082(i, r), ey);
      ey_sum += D(C1::C00082(i, r)) * C1::C00074(i, r);
      D ep_sum = 0;
      for (int k = 1; k <= n(2); ++k) {
        // Column k is scaled by its own share, C00074(k, r). Summing over k turns the C00080 part
        // into 0 and leaves minus C00082(i, r), up to rounding.
        EXPECT_CLOSE(C1::C00083(i, k, r), (-D(C1::C00082(i, r)) + C1::C00080(i, k, r)) * C1::C00074(k, r));
        ep_sum += C1::C00083(i, k, r);
      }
      EXPECT_NEAR(ep_sum, -C1::C00082(i, r), 1e-5);  // the APE rows sum to zero against CONSHR
    }
    EXPECT_NEAR(ey_sum, 1.0, 1e-5);  // the CONSHR-weighted EY sum to 1
    for (int i = 1; i <= n(2); ++i) {
      D s = 0;
      for (int u = 1; u <= n(1); ++u) s += C1::C00073(i, u, r);
      EXPECT_NEAR(s, 1.0, 1e-6);
    }
    for (int j = 1; j <= n(5); ++j) {
      D s6 = 0, s5 = 0;
      // This denominator depends on j and r alone, so it is formed once for all i. s5 depends on i
      // and is therefore set back to 0 inside the loop.
      for (int k = 1; k <= n(6); ++k) s6 += C1::C00035(map(5, k), j, r);
      for (int i = 1; i <= n(6); ++i) {
        EXPECT_FLOAT_EQ(C1::C00069(i, j, r), static_cast<float>(C1::C00035(map(5, i), j, r) / s6));
        s5 = 0;
        for (int k = 1; k <= n(5); ++k) s5 += C1::C00014(i, k, r);
        EXPECT_FLOAT_EQ(C1::C00075(i, j, r), static_cast<float>(C1::C00014(i, j, r) / s5));
        EXPECT_EQ(C1::C00084(i, j, r), 1.0f);
      }
    }
  }
  // These totals cover all regions, so they can be compared only now that the loop over r is done.
  EXPECT_EQ(C1::C00048, static_cast<float>(vt));
  EXPECT_EQ(C1::C00057, static_cast<float>(globinv));
  EXPECT_EQ(C1::C00064, static_cast<float>(vxwld));
  for (int i = 1; i <= n(2); ++i) {
    D xc = 0, ic = 0, wow = 0;
    for (int r = 1; r <= n(1); ++r) {
      // Per element of set 2, these sums run across the regions, the other way round from the
      // region totals above.
      xc += C1::C00058(i, r);
      ic += C1::C00061(i, r);
      wow += C1::C00067(i, r);
    }
    EXPECT_EQ(C1::C00060(i), static_cast<float>(xc));
    EXPECT_EQ(C1::C00063(i), static_cast<float>(ic));
    EXPECT_CLOSE(C1::C00068(i), wow);
  }
}

// The form of every routine of group 3: dividing exactly where a default
// division occurs; the statement numbers and coefficients in order.
TEST(Group3Table, FormsAndStatementsAreThoseOfTheModel) {
  // Numbers of the routines that must have the dividing form; 19, for example, is S00019, the
  // quotient C00046. The other routines from 18 to 64 must have the plain form.
  const std::set<int> dividing{19, 20, 22, 23, 24, 25, 26, 27, 39, 42,
                               43, 44, 45, 46, 47, 48, 49, 50, 54, 56};
  const int statement[] = {266, 268, 270, 272, 274, 276, 278, 280, 282, 284, 286, 288,
                           290, 292, 294, 296, 298, 300, 302, 304, 306, 308, 310, 312,
                           314, 316, 318, 320, 322, 324, 326, 328, 330, 332, 334, 336,
                           337, 339, 341, 343, 344, 349, 350, 352, 353, 355, 356};
  // A coefficient listed twice is set by two routines in succession. For 80 these are S00053 and
  // S00054, and just the second, which handles the diagonal, divides. For 84 to 86 the first
  // routine clears and the second sets the ones.
  const int coefficient[] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                             61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                             77, 78, 79, 80, 80, 81, 82, 83, 83, 84, 84, 85, 85, 86, 86};
  // The steps are written as a string, one letter for each kind with the count after a step that
  // is not a formula, so one comparison checks both order and grouping.
  std::string kinds;
  int f = 0;
  for (const GroupStep& s : group03_steps()) {
    kinds += static_cast<char>(s.kind);
    if (s.kind != GroupStep::formula) {
      kinds += std::to_string(s.count);
      continue;
    }
    char name[16];
    // Formula f of the group is routine 18 + f, so f = 0 gives S00018 and f = 46 gives S00064. The
    // name takes 6 characters and its terminator.
    std::snprintf(name, sizeof name, "S%05d", 18 + f);
    SCOPED_TRACE(name);
    EXPECT_STREQ(s.routine, name);
    EXPECT_EQ(s.statement, statement[f]);
    EXPECT_EQ(s.coefficient, coefficient[f]);
    EXPECT_STREQ(s.name, catalogue::coefficients()[static_cast<size_t>(s.coefficient - 1)].name);
    // Together the two checks require exactly one of the two pointers to be set for each formula.
    EXPECT_EQ(s.dividing != nullptr, dividing.count(18 + f) == 1);
    EXPECT_EQ(s.plain != nullptr, dividing.count(18 + f) == 0);
    ++f;
  }
  EXPECT_EQ(f, 47);
  // The first 41 formulas are S00018 to S00058. The step of two executor statements thus stands
  // directly before S00059, the first of the six indicator formulas.
  EXPECT_EQ(kinds, "x1" + std::string(41, 'f') + "x2" + std::string(6, 'f'));
}

// Zero by zero: VDM(i,r) = 0 with VDPM, VDGM and every VDFM of (i,r)
// zero gives the three shares DFZBZ, each routine counting its own and
// reporting only with ECHOST.
TEST_F(Group3Test, ZeroByZeroGivesTheDefaultCountedPerRoutine) {
  for (const bool echo : {true, false}) {
    SCOPED_TRACE(echo);
    // The second pass starts from emptied tables again, so results of the first pass cannot
    // satisfy its checks.
    reset_coefficient_tables();
    tables(kSizes);
    // No expected result is -1, so an element that a routine fails to store would show.
    C1::C00049.fill(-1.0f);
    C1::C00050.fill(-1.0f);
    C1::C00051.fill(-1.0f);
    for (int32_t r = 1; r <= n(1); ++r)
      for (int32_t i = 1; i <= n(2); ++i) {
        // Row 2 gets zero dividends, the other rows 2.0.
        const float z = i == 2 ? 0.0f : 2.0f;
        // Outside row 2 the divisor is 2 * 2 * (2 + 2) = 16, giving 2 / 16 = 0.125. Element (2, 1)
        // is a negative zero, which must count as a zero divisor like the positive one. The
        // remaining zeros of row 2 become 4.0 below and give 0 / 4 = 0, an ordinary division.
        C1::C00037(i, r) = i == 2 && r == 1 ? -0.0f : 2.0f * z * (n(5) + 2);
        C1::C00018(i, r) = C1::C00020(i, r) = z;
        for (int32_t j = 1; j <= n(5); ++j) C1::C00016(i, j, r) = z;
        if (i == 2 && r != 1) C1::C00037(i, r) = 4.0f;  // only r = 1 divides by zero
      }
    out.clear();
    const auto t = current_set_tables();
    // The results must show 0.5 where zero is divided by zero; 9.0 is passed as a distinct second
    // value so that a mix-up of the two would be seen.
    S00022(t, echo, 'y', 0.5f, 9.0f, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // S00022 divides for each j of set 5, which has 2 elements, so the one zero divisor is met
    // twice. S00023 and S00024 have no j and meet it once each.
    const std::string count2 = "  ( Number of ZERO DIVIDED BY ZERO operations was 2. )";
    const std::string count1 = "  ( Number of ZERO DIVIDED BY ZERO operations was 1. )";
    EXPECT_EQ(printed(count2), echo) << out;
    EXPECT_EQ(printed("   ( Default value used was 0.5"), echo) << out;
    out.clear();
    S00023(t, echo, 'y', 0.5f, 9.0f, err);
    S00024(t, echo, 'y', 0.5f, 9.0f, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    if (echo) {
      // Both routines must print their own line, so the second search starts after the first hit.
      const size_t a = out.find(count1);
      ASSERT_NE(a, std::string::npos) << out;
      EXPECT_NE(out.find(count1, a + 1), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
    // The defaults are stored whether or not the report is printed; these checks run for both
    // values of echo.
    for (int32_t j = 1; j <= n(5); ++j) EXPECT_EQ(C1::C00049(2, j, 1), 0.5f);
    EXPECT_EQ(C1::C00050(2, 1), 0.5f);
    EXPECT_EQ(C1::C00051(2, 1), 0.5f);
    EXPECT_EQ(C1::C00050(2, 2), 0.0f);
    EXPECT_EQ(C1::C00050(1, 1), 2.0f / C1::C00037(1, 1));
  }
}

// A nonzero by zero in a default division: every element is computed (the
// one with the zero divisor holds 1.0), the routine fails after its loops
// without its count and without the check after.
TEST_F(Group3Test, NonzeroByZeroEndsTheFormulaAfterItsLoops) {
  tables(kSizes);
  // 3 / 2 = 1.5 is the ordinary quotient. Element (2, 1, 2) becomes 3 / 0, the failure, and (3, 3,
  // 3) becomes 0 / 0, which takes the default 0.0 passed in the call.
  C1::C00022.fill(3.0f);
  C1::C00023.fill(2.0f);
  C1::C00023(2, 1, 2) = 0.0f;
  C1::C00022(3, 3, 3) = 0.0f;
  C1::C00023(3, 3, 3) = 0.0f;
  std::feraiseexcept(FE_OVERFLOW);  // after the check before: not reported
  out.clear();
  SweepContext ctx;
  ctx.ECHOST = true;
  std::feclearexcept(FE_ALL_EXCEPT);
  S00019(current_set_tables(), true, 'y', 0.0f, 0.0f, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected division of nonzero by zero");
  EXPECT_TRUE(printed(" %% Division of a nonzero by zero when this is not allowed.")) << out;
  EXPECT_TRUE(printed("   (This occurred while doing a formula.)")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00019)")) << out;
  // A zero by zero did occur at (3, 3, 3), yet its count must be missing, since the failure ends
  // the routine before the report.
  EXPECT_FALSE(printed("ZERO DIVIDED BY ZERO")) << out;
  EXPECT_FALSE(printed("while calculating")) << out;
  EXPECT_EQ(C1::C00046(2, 1, 2), 1.0f);
  EXPECT_EQ(C1::C00046(3, 3, 3), 0.0f);
  EXPECT_EQ(C1::C00046(1, 1, 1), 1.5f);
  EXPECT_EQ(C1::C00046(3, 3, 2), 1.5f);  // computed after the failing element
}

// Through the group: the failing formula stops M00003 with its trace-back;
// the formulas after it do not run.
TEST_F(Group3Test, AFailingFormulaStopsTheGroup) {
  tables(kSizes);
  data();
  // This must follow data, which would overwrite it. The dividend C00022(1, 1, 1) is at least 1,
  // so S00019 meets a nonzero by zero.
  C1::C00023(1, 1, 1) = 0.0f;
  // S00020 comes directly after S00019 and sets C00047, so an untouched -7 shows that the group
  // stopped there.
  C1::C00047.fill(-7.0f);
  sweep(false);
  EXPECT_EQ(err.trimmed(), "E-Unexpected division of nonzero by zero");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00019)")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00003)")) << out;
  EXPECT_EQ(C1::C00047(1, 1, 1), -7.0f);
  // The 33 of group 2 and the one before the first formula of group 3; the step with two more is
  // not reached.
  EXPECT_EQ(g_calls, 34);
}

// EY's dividend is the constant 1.0: a zero divisor sum is always the
// failure, never a count.
TEST_F(Group3Test, EyFailsForAZeroDivisorSum) {
  tables(kSizes);
  // The divisor is the sum of C00028 * C00074 over set 2, here three times 0 * 0.5. The other
  // inputs are nonzero, so the zero comes from C00028 alone.
  C1::C00028.fill(0.0f);
  C1::C00074.fill(0.5f);
  C1::C00079.fill(0.25f);
  S00056(current_set_tables(), true, 'y', 0.0f, 0.0f, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected division of nonzero by zero");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00056)")) << out;
}

// The 0-1 indicators: 1.0 exactly where the tested value is > 0.0, 0.0
// for 0.0, -0.0, negative values and a value that is not a number; the
// last raises the invalid flag and the check after names the coefficient.
TEST_F(Group3Test, IndicatorsAndTheirConditions) {
  tables(kSizes);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The smallest case, 1e-30, must still give 1.0: the test against zero is strict and has no
  // tolerance.
  const float tested[] = {2.0f, 0.0f, -0.0f, -3.0f, 1e-30f};
  const float want[] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  C1::C00002.fill(1.0f);
  C1::C00022.fill(1.0f);
  C1::C00035.fill(1.0f);
  // The index arithmetic puts the five cases at five different places in each array. For C00002
  // they are (1,1,1), (2,1,1), (1,2,1), (2,2,1) and (1,1,2); for C00022 the fourth lands at
  // (1,1,2). The rest keep 1.0.
  for (int k = 0; k < 5; ++k) {
    C1::C00002(1 + k % 2, 1 + (k / 2) % 2, 1 + k / 4) = tested[k];
    C1::C00022(1 + k % 3, 1 + k % 3, 1 + k / 3) = tested[k];
    C1::C00035(map(3, 1 + k % 3), 1 + k / 3, 2) = tested[k];
  }
  const auto t = current_set_tables();
  using P = std::pair<PlainFormula, PlainFormula>;
  // Order within a pair matters: the first routine writes 0.0 everywhere, the second writes 1.0
  // where the condition holds. Swapped, the ones would be wiped out.
  for (const P& pair : {P{S00059, S00060}, P{S00061, S00062}, P{S00063, S00064}}) {
    pair.first(t, 'y', err);
    pair.second(t, 'y', err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  }
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(C1::C00084(1 + k % 2, 1 + (k / 2) % 2, 1 + k / 4), want[k]);
    EXPECT_EQ(C1::C00086(1 + k % 3, 1 + k % 3, 1 + k / 3), want[k]);
    EXPECT_EQ(C1::C00085(1 + k % 3, 1 + k / 3, 2), want[k]);
  }
  EXPECT_EQ(C1::C00084(2, 2, 2), 1.0f);
  // Only the second of a pair: the elements it does not set keep theirs.
  C1::C00084.fill(7.0f);
  S00060(t, 'y', err);
  EXPECT_EQ(C1::C00084(2, 1, 1), 7.0f);  // tested 0.0
  EXPECT_EQ(C1::C00084(1, 1, 1), 1.0f);
  // A value that is not a number: 0.0 stays, and the check after reports.
  S00059(t, 'y', err);
  C1::C00002(2, 2, 2) = nan;
  out.clear();
  S00060(t, 'y', err);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
  // the rest of the message is left open.
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
  EXPECT_TRUE(printed(" while calculating formula for coefficient \"D_EVFA\"")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00060)")) << out;
  EXPECT_EQ(C1::C00084(2, 2, 2), 0.0f);
  EXPECT_EQ(C1::C00084(2, 2, 3), 1.0f);  // elements after it are still set
}

// A divisor that is not a number never passes silently: the check after
// reports it.
TEST_F(Group3Test, ANanDivisorIsReported) {
  tables(kSizes);
  C1::C00018.fill(1.0f);
  C1::C00037.fill(2.0f);
  C1::C00037(1, 1) = std::numeric_limits<float>::quiet_NaN();
  S00023(current_set_tables(), false, 'y', 0.0f, 0.0f, err);
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
  EXPECT_TRUE(printed(" while calculating formula for coefficient \"SHRDPM\"")) << out;
  // The element after the NaN in the same column is still computed, as 1 / 2.
  EXPECT_EQ(C1::C00050(2, 1), 0.5f);
}

// Empty sets: the single values and sums over them are 0.0; loops over an
// empty set 2 store nothing; a sum over an empty set 10 makes GRNETRATIO
// 0/0 (the default) or 0.
TEST_F(Group3Test, EmptySets) {
  // Sets 2 and 10 are empty. Set 1 keeps two elements, one for each outcome of C00077.
  tables({2, 0, 3, 1, 1, 1, 1, 1, 1, 0});
  C1::C00011(1) = 0.0f;
  C1::C00011(2) = 4.0f;
  C1::C00060.fill(5.0f);
  // Stale values that a sum over no elements has to replace with 0.0.
  C1::C00048 = C1::C00057 = 9.0f;
  SweepContext ctx;
  ctx.DFZBZ = 0.25f;
  C3(ctx, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(C1::C00048, 0.0f);
  EXPECT_EQ(C1::C00060.size(), 0);
  // With set 10 empty the numerator is 0. For r = 1 the divisor is -0 + 0, so the default 0.25
  // applies; for r = 2 it is -4 and the quotient is a zero, whose sign the comparison ignores.
  EXPECT_EQ(C1::C00077(1), 0.25f);
  EXPECT_EQ(C1::C00077(2), 0.0f);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(C1::C00059(r), 0.0f);
}

}  // namespace
}  // namespace qm::modeltest

namespace qm::modeltest {
namespace {

// Groups 4 and 5 after groups 2 and 3: the identities the model's data
// give exactly, and every value recomputed in double from what it reads.
TEST_F(Group3Test, GroupsFourAndFiveAgreeWithARecomputationInDouble) {
  tables(kSizes);
  data();
  // data gives positive values throughout, so a zero and a negative one are put in to make the
  // C00087 indicator 0 in two places.
  C1::C00013(2, 1) = 0.0f;
  C1::C00013(1, 3) = -2.0f;
  sweep5(false);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(g_calls, 33 + 3 + 2);
  using D = double;
  for (int r = 1; r <= n(1); ++r) {
    {  // SURPLUS: zero on a balanced data base; here as the twelve sums say
      // The cast on the first operand of each sum below makes the whole chain run in double, as it
      // is evaluated from left to right.
      D x = -D(C1::C00011(r));
      // Two maps are chained: map(5, k) yields an element of the set that map(2, ...) takes as its
      // subset index, and that in turn yields an index into C00036.
      for (int k = 1; k <= n(6); ++k) x += C1::C00036(map(2, map(5, k)), r);
      for (int p = 1; p <= n(3); ++p) x += D(C1::C00039(p, r)) - C1::C00036(p, r);
      for (int j = 1; j <= n(5); ++j)
        for (int k = 1; k <= n(6); ++k) x += D(C1::C00035(map(5, k), j, r)) - C1::C00014(k, j, r);
      for (int i = 1; i <= n(2); ++i) {
        x += D(C1::C00007(i, r)) - C1::C00017(i, r) + C1::C00006(i, r) - C1::C00018(i, r) +
             C1::C00009(i, r) - C1::C00019(i, r) + C1::C00008(i, r) - C1::C00020(i, r);
        for (int j = 1; j <= n(5); ++j)
          x += D(C1::C00005(i, j, r)) - C1::C00015(i, j, r) + C1::C00004(i, j, r) - C1::C00016(i, j, r);
        for (int s = 1; s <= n(1); ++s)
          x += D(C1::C00022(i, r, s)) - C1::C00012(i, r, s) + C1::C00021(i, s, r) - C1::C00023(i, s, r);
        x -= D(C1::C00040(i, r)) + C1::C00042(i, r);
      }
      EXPECT_EQ(C1::C00089(r), static_cast<float>(x - C1::C00003(r))) << r;
    }
    for (int j = 1; j <= n(5); ++j) {
      D s4 = 0, s6 = 0;
      for (int b = 1; b <= n(4); ++b) s4 += C1::C00035(b, j, r);
      EXPECT_EQ(C1::C00088(j, r), static_cast<float>(C1::C00036(map(1, j), r) - s4));
      for (int k = 1; k <= n(6); ++k) s6 += C1::C00035(map(5, k), j, r);
      EXPECT_EQ(C1::C00105(j, r), static_cast<float>(s6));
      // The lambda captures j and r by reference, so it follows the loops. The C00084 factor drops
      // the terms whose indicator is 0.
      auto term = [&](int p) {
        return (D(C1::C00035(map(5, p), j, r)) - C1::C00014(p, j, r)) * C1::C00084(p, j, r);
      };
      D c114 = 0;
      for (int k = 1; k <= n(8); ++k) c114 -= term(map(9, k));
      for (int k = 1; k <= n(7); ++k) c114 -= term(map(8, k));
      EXPECT_CLOSE(C1::C00114(j, r), c114);
      for (int i = 1; i <= n(6); ++i) {
        EXPECT_CLOSE(C1::C00115(i, j, r), c114 * C1::C00031(j) * C1::C00069(i, j, r));
        // The negated twin must match bit for bit, not just nearly, so a tolerance would be too
        // weak here. The same holds for C00117 with C00118 and C00103 with C00102.
        EXPECT_EQ(C1::C00115(i, j, r), -C1::C00116(i, j, r));
      }
      D s117 = 0;
      for (int i = 1; i <= n(2); ++i)
        s117 += (-(D(C1::C00004(i, j, r)) - C1::C00016(i, j, r)) -
                 (D(C1::C00005(i, j, r)) - C1::C00015(i, j, r))) * C1::C00085(i, j, r);
      EXPECT_CLOSE(C1::C00117(j, r), C1::C00114(j, r) + s117);
      EXPECT_EQ(C1::C00117(j, r), -C1::C00118(j, r));
    }
    for (int j = 1; j <= n(8); ++j) {
      D s = 0;
      for (int i = 1; i <= n(5); ++i) s += C1::C00014(map(9, j), i, r);
      EXPECT_EQ(C1::C00090(j, r), static_cast<float>(s));
    }
    EXPECT_EQ(C1::C00103(r), -C1::C00102(r));
    // C00120 is summed from C00042 and does not copy C00043: AZeroGovexpIsAStrictDivisionFailure
    // gets 6 from it while C00043 is 0. The equality therefore ties the two together for ordinary
    // data.
    EXPECT_EQ(C1::C00120(r), C1::C00043(r));
    EXPECT_EQ(C1::C00122(r), -C1::C00043(r));
    // Region totals collected over the loop on i and compared after it. Those of the later
    // coefficients are added to an earlier stored total, such as c135 to C00132.
    D c100 = 0, c103 = 0, c125 = 0, c128 = 0, c129 = 0, c131 = 0, c132 = 0, c134 = 0, c137 = 0,
      c135 = 0;
    const D gov = C1::C00043(r);
    for (int i = 1; i <= n(2); ++i) {
      const D c29 = C1::C00029(i);
      EXPECT_EQ(C1::C00087(i, r), C1::C00013(i, r) > 0 ? 1.0f : 0.0f);
      D sxwd = 0, sxmd = 0, svims = 0, smshrs = 0, s101 = 0, s104 = 0;
      for (int s = 1; s <= n(1); ++s) {
        sxwd += C1::C00022(i, r, s);
        sxmd += C1::C00012(i, r, s);
        svims += C1::C00021(i, s, r);
        smshrs += C1::C00073(i, s, r);
        s101 -= D(C1::C00047(i, s, r)) * C1::C00073(i, s, r);
        s104 -= D(C1::C00047(i, s, r)) * C1::C00023(i, s, r);
        c100 += (D(C1::C00023(i, s, r)) - C1::C00021(i, s, r)) * C1::C00047(i, s, r);
        c103 += D(C1::C00047(i, s, r)) * C1::C00023(i, s, r);
      }
      D sdfa = 0, sifm = 0, sifa = 0;
      D s106 = 0, s107 = 0, s108 = 0, s109 = 0, s110 = 0, s111 = 0, s112 = 0, s113 = 0;
      for (int j = 1; j <= n(5); ++j) {
        const D fm = C1::C00072(i, j, r), ifm = C1::C00052(i, j, r), dfm = C1::C00049(i, j, r);
        const D ia = D(C1::C00005(i, j, r)) - C1::C00015(i, j, r);
        const D da = D(C1::C00004(i, j, r)) - C1::C00016(i, j, r);
        sdfa += da;
        sifm += C1::C00015(i, j, r);
        sifa += C1::C00005(i, j, r);
        // s106 and s107 are the same quantity written in two ways: with c29 = 0.5, fm = 0.25 and
        // ifm = 0.4 both are 0.15. C00106 takes it with a minus, C00107 with a plus. s110 and s111
        // form such a pair too, as do s112 and s113 with opposite signs.
        s106 += c29 * ifm * (1 - fm);
        s107 += (c29 - fm * c29) * ifm;
        s108 -= ia * c29 * (1 - fm);
        s109 += ia * (c29 - fm * c29);
        s110 += (c29 - (1 - fm) * c29) * dfm;
        s111 += c29 * dfm * fm;
        s112 += (c29 - (1 - fm) * c29) * da;
        s113 -= da * c29 * fm;
      }
      // c91 and c92 stay in double because C00096 and C00093 below continue from them. Their
      // inputs are whole numbers, which allows the exact comparisons.
      const D c91 = -((sdfa - C1::C00018(i, r) - C1::C00020(i, r)) - sxmd);
      EXPECT_EQ(C1::C00091(i, r), static_cast<float>(c91));
      const D c92 = sifm + C1::C00017(i, r) + C1::C00019(i, r);
      EXPECT_EQ(C1::C00092(i, r), static_cast<float>(c92));
      EXPECT_EQ(C1::C00093(i, r), static_cast<float>(-sifa - C1::C00007(i, r) + c92));
      EXPECT_EQ(C1::C00094(i, r), static_cast<float>(-svims));
      EXPECT_CLOSE(C1::C00095(i, r), -smshrs);
      EXPECT_EQ(C1::C00096(i, r), static_cast<float>(c91 - sxwd));
      EXPECT_EQ(C1::C00097(i, r), static_cast<float>(sxwd));
      EXPECT_EQ(C1::C00098(i, r), static_cast<float>(-(C1::C00013(i, r) + sxwd)));
      EXPECT_EQ(C1::C00099(i, r), C1::C00097(i, r));
      EXPECT_CLOSE(C1::C00101(i, r), s101);
      EXPECT_CLOSE(C1::C00104(i, r), s104);
      EXPECT_CLOSE(C1::C00106(i, r), -s106);
      EXPECT_CLOSE(C1::C00107(i, r), s107);
      // From here the coefficients build on each other: C00108 takes in C00096, C00109 takes in
      // C00093, and C00112 and C00113 start from those two. The stored values are read, so the
      // rounding of an earlier link does not count against a later one.
      const D c108 = s108 - C1::C00008(i, r) - C1::C00006(i, r) + C1::C00096(i, r);
      EXPECT_CLOSE(C1::C00108(i, r), c108);
      const D c109 = s109 - C1::C00009(i, r) + C1::C00093(i, r);
      EXPECT_CLOSE(C1::C00109(i, r), c109);
      EXPECT_CLOSE(C1::C00110(i, r), s110);
      EXPECT_CLOSE(C1::C00111(i, r), -s111);
      EXPECT_CLOSE(C1::C00112(i, r), C1::C00108(i, r) + s112);
      EXPECT_CLOSE(C1::C00113(i, r), C1::C00109(i, r) + s113);
      const D vga = C1::C00042(i, r), gm = C1::C00071(i, r);
      D s119 = 0, s123 = 0, s124 = 0, s126 = 0, s127 = 0, s130 = 0, s133 = 0, s136 = 0;
      for (int k = 1; k <= n(2); ++k) {
        // gov is the total for the region and must not be zero. Dividing by it shares vga out over
        // k, so the sum over k comes close to vga itself.
        s119 += vga * C1::C00042(k, r) / gov;
        const D ig = D(C1::C00009(k, r)) - C1::C00019(k, r);
        const D dg = D(C1::C00008(k, r)) - C1::C00020(k, r);
        s123 += (1 - gm) * (-(ig * vga) / gov);
        s124 += gm * (-(ig * vga) / gov);
        s126 += (1 - gm) * (-(dg * vga) / gov);
        s127 += gm * (-(dg * vga) / gov);
        // The summed index k comes first in C00083 and i second, so this runs down a column,
        // unlike the row sum checked for group 3.
        s130 -= D(C1::C00083(k, i, r)) * C1::C00040(k, r);
        s133 -= (D(C1::C00006(k, r)) - C1::C00018(k, r)) * C1::C00083(k, i, r);
        s136 -= (D(C1::C00007(k, r)) - C1::C00017(k, r)) * C1::C00083(k, i, r);
      }
      EXPECT_CLOSE(C1::C00119(i, r), s119);
      EXPECT_CLOSE(C1::C00121(i, r), -s119);
      const D ig = D(C1::C00009(i, r)) - C1::C00019(i, r);
      const D dg = D(C1::C00008(i, r)) - C1::C00020(i, r);
      // C00123 starts from C00112 and C00124 from C00113; C00126 and C00127 then continue from
      // C00123 and C00124. The weights (1 - c29) * (1 - gm) and (1 - c29) * gm + c29 add up to 1,
      // so ig is split completely between the two chains.
      EXPECT_CLOSE(C1::C00123(i, r), ig * (1 - c29) * (1 - gm) + C1::C00112(i, r) + s123);
      EXPECT_CLOSE(C1::C00124(i, r), C1::C00113(i, r) + ig * ((1 - c29) * gm + c29) + s124);
      EXPECT_CLOSE(C1::C00126(i, r),
                   C1::C00123(i, r) + dg * ((1 - c29) * (1 - gm) + c29) + s126);
      EXPECT_CLOSE(C1::C00127(i, r), dg * (1 - c29) * gm + C1::C00124(i, r) + s127);
      EXPECT_CLOSE(C1::C00130(i, r), s130 - C1::C00040(i, r));
      const D dp = D(C1::C00006(i, r)) - C1::C00018(i, r);
      const D ip = D(C1::C00007(i, r)) - C1::C00017(i, r);
      EXPECT_CLOSE(C1::C00133(i, r), s133 - dp * c29);
      EXPECT_CLOSE(C1::C00136(i, r), C1::C00133(i, r) + s136 - ip * c29);
      c125 -= ig;
      c128 -= dg;
      const D ey = C1::C00082(i, r), vpa = C1::C00040(i, r);
      // ey and 1 - ey split each amount between two totals, so c129 and c131 together are minus
      // the sum of vpa. The pairs c132 with c134 and c135 with c137 work alike.
      c129 -= (1 - ey) * vpa;
      c131 -= ey * vpa;
      c132 -= dp * (1 - ey);
      c134 -= dp * ey;
      c135 -= ip * (1 - ey);
      c137 -= ip * ey;
    }
    EXPECT_CLOSE(C1::C00100(r), c100);
    EXPECT_CLOSE(C1::C00103(r), c103);
    EXPECT_EQ(C1::C00125(r), static_cast<float>(c125));
    // C00128 includes the C00125 total, and both sums are made of whole numbers, so the comparison
    // can be exact.
    EXPECT_EQ(C1::C00128(r), static_cast<float>(c125 + c128));
    EXPECT_CLOSE(C1::C00129(r), c129);
    EXPECT_CLOSE(C1::C00131(r), c131);
    EXPECT_CLOSE(C1::C00132(r), c132);
    EXPECT_CLOSE(C1::C00134(r), c134);
    EXPECT_CLOSE(C1::C00135(r), C1::C00132(r) + c135);
    EXPECT_CLOSE(C1::C00137(r), C1::C00134(r) + c137);
  }
}

// The forms and statements of groups 4 and 5: all plain; statement
// numbers as the model gives them; names those of the coefficients.
TEST(Group45Table, FormsAndStatementsAreThoseOfTheModel) {
  std::string kinds;
  int f = 0;
  for (const GroupStep& s : group04_steps()) {
    kinds += static_cast<char>(s.kind);
    if (s.kind != GroupStep::formula) continue;
    const int no = 65 + f;
    SCOPED_TRACE(no);
    const int first[] = {358, 359, 361, 363};
    // From S00069 on the statement number rises by 2 per routine: S00098 gives 464 + 2 * 29 = 522,
    // the flag index used in the GOVEXP test. The first four follow no such step and are listed.
    const int statement = no <= 68 ? first[no - 65] : 464 + 2 * (no - 69);
    EXPECT_EQ(s.statement, statement);
    // S00065 and S00066 both set coefficient 87, one clearing and one setting it. After them the
    // number is the routine's plus 21, so S00067 sets 88 and S00112 sets 133.
    EXPECT_EQ(s.coefficient, no <= 66 ? 87 : no + 21);
    EXPECT_STREQ(s.name, catalogue::coefficients()[static_cast<size_t>(s.coefficient - 1)].name);
    EXPECT_NE(s.plain, nullptr);
    EXPECT_EQ(s.dividing, nullptr);
    ++f;
  }
  EXPECT_EQ(f, 48);
  EXPECT_EQ(kinds, "ffffx" + std::string(44, 'f'));
  f = 0;
  for (const GroupStep& s : group05_steps()) {
    EXPECT_EQ(s.kind, GroupStep::formula);
    // The same step of 2 carries on from group 4: S00113 has statement 552 and sets coefficient
    // 134.
    EXPECT_EQ(s.statement, 552 + 2 * f);
    EXPECT_EQ(s.coefficient, 134 + f);
    EXPECT_NE(s.plain, nullptr);
    ++f;
  }
  EXPECT_EQ(f, 4);
}

// A zero GOVEXP(r): S00098 completes every element, fails with "E-Division
// by zero" after its loops and stops the group; with its flag "n" the
// first failure comes from S00100; with set 2 empty no division is made.
TEST_F(Group3Test, AZeroGovexpIsAStrictDivisionFailure) {
  tables(kSizes);
  C1::C00042.fill(2.0f);
  C1::C00043.fill(6.0f);
  // Just region 2 divides by zero; regions 1 and 3 show the ordinary result.
  C1::C00043(2) = 0.0f;
  C1::C00120.fill(-5.0f);
  SweepContext ctx;
  const auto t = current_set_tables();
  S00098(t, 'y', err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_TRUE(printed(" %% Division by zero (when this is not allowed).")) << out;
  EXPECT_TRUE(printed("   (This occurred while doing a formula.)")) << out;
  EXPECT_FALSE(printed("while calculating")) << out;
  // Each of the three k adds 2 * 2 / 6. In region 2 the failed quotient counts as 1.0 for each k,
  // which gives 3.
  EXPECT_EQ(C1::C00119(1, 1), 2.0f);  // 3 * (4 / 6)
  EXPECT_EQ(C1::C00119(1, 2), 3.0f);  // 3 * 1.0
  EXPECT_EQ(C1::C00119(3, 3), 2.0f);
  // Through the group, S00098's flag "n": S00100 fails first.
  err.blank_out();
  out.clear();
  // 522 is the statement number of S00098. With it left out, S00099 still runs and the next
  // division by C00043 is in S00100.
  JVINC5::DOIG(522).assign("n");
  C4(ctx, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00100)")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00004)")) << out;
  EXPECT_FALSE(printed("ROUTINE: S00098")) << out;
  // The three C00042 values of 2.0 add up to 6, which replaces the marker -5 and shows how far the
  // group got.
  EXPECT_EQ(C1::C00120(2), 6.0f);  // S00099 ran before
  // Set 2 empty: no division, no error.
  err.blank_out();
  reset_coefficient_tables();
  // The sums over set 2 have no terms, so the zero C00043 is not used as a divisor. The flag is
  // put back to "y" so that S00098 takes part in this check.
  tables({3, 0, 3, 1, 1, 1, 1, 1, 1, 1});
  C1::C00043.fill(0.0f);
  JVINC5::DOIG(522).assign("y");
  C4(ctx, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
}

// D_VST: 1.0 where VST > 0.0, 0.0 elsewhere (-0.0 included); a VST that
// is not a number leaves its element and is reported by S00066's check.
TEST_F(Group3Test, DvstIndicatorAndANanVst) {
  tables(kSizes);
  C1::C00013.fill(3.0f);
  C1::C00013(1, 1) = -0.0f;
  C1::C00013(2, 1) = -1.0f;
  C1::C00013(3, 1) = 0.0f;
  const auto t = current_set_tables();
  S00065(t, 'y', err);
  S00066(t, 'y', err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Covers negative zero, a negative value and zero in turn. S00065 has cleared the elements and
  // S00066 must leave them alone.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(C1::C00087(i, 1), 0.0f);
  EXPECT_EQ(C1::C00087(1, 2), 1.0f);
  C1::C00013(2, 2) = std::numeric_limits<float>::quiet_NaN();
  S00065(t, 'y', err);
  S00066(t, 'y', err);
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
  EXPECT_TRUE(printed(" while calculating formula for coefficient \"D_VST\"")) << out;
  // The 0.0 comes from S00065. The error does not stop the loops of S00066, so the later element
  // (3, 3) is still set.
  EXPECT_EQ(C1::C00087(2, 2), 0.0f);
  EXPECT_EQ(C1::C00087(3, 3), 1.0f);
}

// Group 5 with set 2 empty: C00134 = 0, C00135 = C00132, C00137 = C00134;
// a flag "n" on S00113 leaves S00116 the old C00134.
TEST_F(Group3Test, GroupFiveSumsAndFlags) {
  tables({2, 0, 3, 1, 1, 1, 1, 1, 1, 1});
  // With no elements in set 2 the sums of group 5 add nothing, so what remains is the starting
  // value each formula takes: 4.5 from C00132 for C00135, and C00134 for C00137.
  C1::C00132.fill(4.5f);
  C1::C00134.fill(8.0f);
  SweepContext ctx;
  C5(ctx, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(C1::C00134(1), 0.0f);
  EXPECT_EQ(C1::C00135(2), 4.5f);
  EXPECT_EQ(C1::C00137(2), 0.0f);
  // The first run left zeros here. Statement 552 is now off, so S00113 does not recompute C00134
  // and S00116 picks up the 8.
  C1::C00134.fill(8.0f);
  JVINC5::DOIG(552).assign("n");
  ctx.ECHOST = true;
  out.clear();
  C5(ctx, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(C1::C00137(1), 8.0f);
  // The whole output is compared, so a line for the skipped C00134 or any other extra text would
  // fail the test.
  EXPECT_EQ(out, "  Formula for 'C00135'\n  Formula for 'C00136'\n  Formula for 'C00137'\n");
}

}  // namespace
}  // namespace qm::modeltest
