// The coefficient and variable plans over the instance's tables, and the
// memory report's figures and texts.
#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"
#include "data/memory_plan.hpp"
#include "model/catalogue.hpp"
#include "model/fixed_tables.hpp"
#include "synthetic_data.hpp"

namespace qm {
namespace {

// The model tables as the Auxiliary Table file gives them, from the
// catalogue, and the sizes of a preset case.
struct Plan {
  ModelTables t;
  // SSMPST has one entry more than the ten subsets: entry 11 closes the table, giving the position
  // just after the last map.
  Array<int32_t> SSZ{Dim(10)}, SZUB{Dim(10)}, SSMPST{Dim(11)};
  ErrText err;
  bool planned = false;
  // The starting value -5 cannot come out of a plan, so finding it later proves that the routine
  // left the figure alone.
  int32_t TPRCM = -5, TPICM = -5, rows = -5, cols = -5, largest = -5;

  explicit Plan(const char* casename) {
    instance::CaseDef cd;
    EXPECT_TRUE(instance::preset_case(casename, cd));
    instance::DataBase db;
    EXPECT_EQ(instance::generate(cd, db), "");
    for (int32_t s = 1; s <= 10; ++s) SSZ(s) = db.size[static_cast<size_t>(s)];
    auto& cs = t.cs;
    cs.NUMCS = catalogue::kNumCoef;
    // The set numbers of all coefficients lie end to end in CSTN; CSTNST holds where each list
    // starts and CNIN its length. A coefficient over sets 4, 5, 1 starting at position p fills p
    // to p + 2, and the next one starts at p + 3. Variables and equations below are stored the
    // same way.
    int32_t at = 1;
    for (int32_t c = 1; c <= cs.NUMCS; ++c) {
      const auto& sets = catalogue::coefficients()[static_cast<size_t>(c - 1)].sets;
      cs.CNIN(c) = static_cast<int32_t>(sets.size());
      cs.CSTNST(c) = at;
      for (int32_t s : sets) cs.CSTN(at++) = s;
      cs.CSTP(c).assign("r");
      cs.CSPS(c) = 0;
    }
    auto& vc = t.vc;
    vc.NUMVC = catalogue::kNumVar;
    at = 1;
    for (int32_t v = 1; v <= vc.NUMVC; ++v) {
      const auto& va = catalogue::variables()[static_cast<size_t>(v - 1)];
      vc.VNIN(v) = static_cast<int32_t>(va.sets.size());
      vc.VSTNST(v) = at;
      for (int32_t s : va.sets) vc.VSTN(at++) = s;
      vc.VCST(v).assign(std::string(1, va.status));
    }
    auto& eq = t.eq;
    eq.NUMEQ = catalogue::kNumEq;
    at = 1;
    for (int32_t e = 1; e <= eq.NUMEQ; ++e) {
      const auto& ea = catalogue::equations()[static_cast<size_t>(e - 1)];
      eq.ENIN(e) = static_cast<int32_t>(ea.sets.size());
      eq.ESTNST(e) = at;
      for (int32_t s : ea.sets) eq.ESTN(at++) = s;
      eq.EQST(e).assign(std::string(1, ea.status));
    }
    // Both start at -1, so a test can see whether ZVAPR1 copied the set sizes into SZUB and closed
    // SSMPST.
    SZUB.fill(-1);
    SSMPST.fill(-1);
  }
  // plan switches the coefficient positions, totals and SZUB; subsets switches only the closing
  // entry of SSMPST. The 40 passed here is the size of the subset map table, hence the closing
  // value 41.
  void apr1(bool plan, bool subsets) {
    auto& cs = t.cs;
    ZVAPR1("zv", true, planned, plan, TPRCM, TPICM, subsets, 40, 10, 10, SSMPST, catalogue::kCapCoef,
           cs.NUMCS, cs.CSPS, cs.CNIN, cs.CSTNST, cs.CSTP, cs.CSDM, catalogue::kCapCstn, cs.CSTN, 10,
           10, SSZ, SZUB, err);
  }
  // plan and eqswitch are separate: with plan on but eqswitch off, rows, cols and largest keep
  // their old values.
  void apr2(bool plan, bool eqswitch) {
    auto& vc = t.vc;
    auto& eq = t.eq;
    ZVAPR2("zv", true, planned, plan, catalogue::kCapVar, vc.NUMVC, vc.VNIN, vc.VSTNST, vc.VCDM,
           vc.VCST, catalogue::kCapVstn, vc.VSTN, 10, SSZ, catalogue::kCapEq, eq.NUMEQ, eq.ENIN,
           eq.ESTNST, eq.EQST, catalogue::kCapEstn, eq.ESTN, eqswitch, rows, cols, largest, err);
  }
  // The product of the set sizes; a coefficient over no sets keeps n = 1, since a scalar still
  // takes one place.
  int64_t size_of_coefficient(int32_t c) const {
    int64_t n = 1;
    for (int32_t s : catalogue::coefficients()[static_cast<size_t>(c - 1)].sets) n *= SSZ(s);
    return n;
  }
};

TEST(MemoryPlan, TheTinyCaseGivesTheInstanceCounts) {
  coretest::Screen screen;
  Plan p("tiny");
  p.t.cs.CSPS(5) = -1;  // takes no room
  p.t.cs.CSTP(7).assign("i");
  p.apr1(true, true);
  ASSERT_TRUE(p.err.blank()) << p.err.trimmed();
  EXPECT_TRUE(p.planned);
  int64_t real = 0;
  int32_t next = 1;
  for (int32_t c = 1; c <= catalogue::kNumCoef; ++c) {
    // Coefficient 5 is marked as taking no room and 7 is an integer, so neither moves the next
    // real position. Coefficient 8 therefore starts where 6 ends.
    if (c == 5 || c == 7) continue;
    EXPECT_EQ(p.t.cs.CSPS(c), next) << c;
    next += static_cast<int32_t>(p.size_of_coefficient(c));
    real += p.size_of_coefficient(c);
  }
  EXPECT_EQ(p.TPRCM, real);
  EXPECT_EQ(p.TPICM, p.size_of_coefficient(7));
  // Integer coefficients are counted in a memory of their own, so the only one starts at 1
  // whatever its number.
  EXPECT_EQ(p.t.cs.CSPS(7), 1);
  // The mark -1 given before the plan comes back as position 0.
  EXPECT_EQ(p.t.cs.CSPS(5), 0);
  // C00035 (VFA) over sets 4, 5, 1: its argument sizes, also for C00005.
  EXPECT_EQ(p.t.cs.CSDM(35, 1), p.SSZ(4));
  EXPECT_EQ(p.t.cs.CSDM(35, 3), p.SSZ(1));
  EXPECT_EQ(p.t.cs.CSDM(5, 2), p.SSZ(5));
  for (int32_t s = 1; s <= 10; ++s) EXPECT_EQ(p.SZUB(s), p.SSZ(s));
  EXPECT_EQ(p.SSMPST(11), 41);

  // Reset because ZVAPR1 has already set it; otherwise the check below would pass without ZVAPR2
  // doing anything.
  p.planned = false;
  p.apr2(true, true);
  ASSERT_TRUE(p.err.blank());
  EXPECT_TRUE(p.planned);
  EXPECT_EQ(p.cols, 304);
  EXPECT_EQ(p.rows, 197);
  EXPECT_EQ(p.t.vc.VCDM(8, 2), p.SSZ(5));  // V00008 over sets 2, 5, 1
  int64_t big = 1;
  for (int32_t v = 1; v <= catalogue::kNumVar; ++v) {
    const auto& va = catalogue::variables()[static_cast<size_t>(v - 1)];
    // Variables of status 's' do not count towards the largest variable, even when they have more
    // elements than the others.
    if (va.status == 's') continue;
    int64_t n = 1;
    for (int32_t s : va.sets) n *= p.SSZ(s);
    big = std::max(big, n);
  }
  EXPECT_EQ(p.largest, big);
}

TEST(MemoryPlan, SwitchesOffLeaveTheTablesAlone) {
  coretest::Screen screen;
  Plan p("tiny");
  p.t.cs.CSPS(3) = 17;
  p.apr1(false, false);
  // planned is set even when both switches are off: it tells that the call went through, not that
  // positions were given out.
  EXPECT_TRUE(p.planned);
  EXPECT_EQ(p.TPRCM, -5);
  EXPECT_EQ(p.t.cs.CSPS(3), 17);
  EXPECT_EQ(p.SZUB(1), -1);
  EXPECT_EQ(p.SSMPST(11), -1);
  p.apr1(false, true);  // only closes the subset table
  EXPECT_EQ(p.SSMPST(11), 41);
  EXPECT_EQ(p.SZUB(1), -1);
  p.planned = false;
  p.apr2(true, false);
  EXPECT_TRUE(p.planned);
  EXPECT_EQ(p.cols, -5);
  EXPECT_EQ(p.rows, -5);
  EXPECT_EQ(p.largest, -5);
  EXPECT_TRUE(p.err.blank());
}

TEST(MemoryPlan, AnUnknownCoefficientTypeStopsThePlan) {
  coretest::Screen screen;
  Plan p("tiny");
  p.t.cs.CSTP(4).assign("x");
  p.apr1(true, true);
  EXPECT_EQ(p.err.trimmed(), "E-Unexpected CSTP");
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(screen.out.find("(ERROR RETURN FROM ROUTINE: ZVAPR1)"), std::string::npos);
  // Coefficients are placed in order, so the first three already have positions when the fourth is
  // refused. The real total stands at the end of the third, while the later steps, SZUB and the
  // subset table, have not been reached.
  EXPECT_EQ(p.t.cs.CSPS(3), p.size_of_coefficient(1) + p.size_of_coefficient(2) + 1);
  EXPECT_EQ(p.TPRCM, p.t.cs.CSPS(3) - 1 + p.size_of_coefficient(3));
  EXPECT_EQ(p.SZUB(1), -1);
  EXPECT_EQ(p.SSMPST(11), -1);
}

TEST(MemoryPlan, AListPositionOutsideItsTableIsRefused) {
  coretest::Screen screen;
  Plan p("tiny");
  // The start itself is still the last valid position, kCapCstn; the second set would be read from
  // kCapCstn + 1. The whole list must be tested against the table, not just its start.
  p.t.cs.CSTNST(2) = catalogue::kCapCstn;  // its second set past the list
  p.apr1(true, false);
  EXPECT_TRUE(isfatal(p.err));
  EXPECT_NE(screen.out.find("ZVAPR1"), std::string::npos);
}

// The format is chosen by the value after rounding. 9999.94 gives 9999.9 in six places, but
// 9999.98 rounds to 10000.0, which needs seven, so it takes the ten-place form. A figure too wide
// even for that, such as 1.0e12, becomes ten asterisks.
TEST(MemoryReport, TheFigureTakesTheWidthOfItsRange) {
  const struct {
    float mb;
    const char* text;
  } cases[] = {{0.0f, " 0.00"},          {0.004f, " 0.00"},          {9.99f, " 9.99"},
               {10.0f, "  10.0"},        {123.456f, " 123.5"},       {9999.94f, "9999.9"},
               {9999.98f, "   10000.0"},  {9999.99f, "   10000.0"}, {123456.7f, "  123456.7"}, {1.0e12f, "**********"}};
  for (const auto& c : cases) EXPECT_EQ(memory_figure(c.mb), c.text) << c.mb;
}

TEST(MemoryReport, OnlyTheCoefficientsCountWithEverySwitchOff) {
  coretest::Screen screen;
  ErrText err;
  SimulationMemoryInputs in;
  // The two totals add up to 262144 words of 4 bytes, which is 1048576 bytes or exactly 1.00 MB in
  // the printed text.
  in.TPRCM = 200000;
  in.TPICM = 62144;
  // These counts are nonzero although their switches are off, so a term counted by mistake would
  // change the byte total.
  in.NCOL = in.NROW = in.MAXV = in.XSMRES = in.NCB = in.NDW = 1000;
  in.method = "gragg";
  int64_t bytes = 0;
  ZVMEM1(in, "zv", Arr<const int32_t>(), bytes, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(bytes, 4 * (200000 + 62144));
  EXPECT_EQ(screen.out,
            "  \n  Memory required for coefficient and sim-related\n   arrays (ZVMEM1 part) in this "
            "program is\n    approximately  1.00 MB (megabytes).\n");
  // The note and the simulation terms; NDW only with the multi-step flag.
  in.equations = true;
  in.shocks = true;
  int64_t shocks = 0, multi = 0, multi_gragg = 0;
  ZVMEM1(in, "zv", Arr<const int32_t>(), shocks, err);
  EXPECT_NE(screen.out.find("  [This does NOT include memory related to MMNZ,MMNZ1.]"), std::string::npos);
  in.multistep = true;
  in.method = "euler";
  ZVMEM1(in, "zv", Arr<const int32_t>(), multi, err);
  in.method = "gragg";
  ZVMEM1(in, "zv", Arr<const int32_t>(), multi_gragg, err);
  // The two calls differ only in the method: NDW = 1000 reals are added for "gragg" and not for
  // "euler".
  EXPECT_EQ(multi_gragg - multi, 4 * 1000);
  // The shocks flag alone: NCOL - NROW + MAXV + 1, XSMRES twice for "zv",
  // 11 NCB + 4 NCB K reals, 2 NCB integers, 4 NCB characters, max(5 NROW, NRB).
  EXPECT_EQ(shocks - bytes, 4 * (1000 + 1 + 2000 + 15000 + 2000 + 5000) + 4000);
  EXPECT_TRUE(err.blank());
  // "jv" counts XSMRES once.
  int64_t jv = 0;
  // multistep goes off again and the method is back to "gragg", so this call differs from the
  // first shocks call in the caller alone.
  in.multistep = false;
  ZVMEM1(in, "jv", Arr<const int32_t>(), jv, err);
  EXPECT_EQ(shocks - jv, 4 * 1000);
}

TEST(MemoryReport, AnUnknownCallerPrintsNothingButTheBanner) {
  for (int which = 1; which <= 2; ++which) {
    coretest::Screen screen;
    ErrText err;
    // Starting at -1 shows that a refused caller leaves the byte count untouched rather than
    // setting it to zero.
    int64_t bytes = -1;
    if (which == 1) ZVMEM1(SimulationMemoryInputs{}, "xx", Arr<const int32_t>(), bytes, err);
    if (which == 2) ZVMEM2(FixedMemoryCounts{}, "xx", Arr<const int32_t>(), bytes, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER");
    EXPECT_EQ(bytes, -1);
    EXPECT_EQ(screen.out.find("Memory required"), std::string::npos);
    EXPECT_NE(screen.out.find(which == 1 ? "ROUTINE: ZVMEM1)" : "ROUTINE: ZVMEM2)"), std::string::npos);
  }
}

TEST(MemoryReport, TheFixedArraysAddUpByTheirTable) {
  coretest::Screen screen;
  ErrText err;
  FixedMemoryCounts n;
  // Counts of one make each term of the table show up as its bare factor, so a wrong factor cannot
  // hide behind a size.
  n.NCSMV = 1;
  n.NUMIG = 1;
  n.NCSRIG = 1;
  n.NEXST = 1;
  n.NUMCS = 1;
  n.NUMFL = 1;
  n.NUMVC = 1;
  n.NBVTP = 1;
  int64_t bytes = 0;
  ZVMEM2(n, "zv", Arr<const int32_t>(), bytes, err);
  // CSMV 1; groups 1 + 3c; CSRIG 1 + 2; sets 8 + 104c; coefficients 16 + 96c;
  // files (1 + 3) x (2 + 1231c).
  const int64_t plain = 4 * (1 + 1 + 3 + 8 + 16 + 8) + 3 + 104 + 96 + 4 * 1231;
  EXPECT_EQ(bytes, plain);
  EXPECT_NE(screen.out.find(" Memory required for arrays whose size is"), std::string::npos);
  EXPECT_NE(screen.out.find("   determined by the ZEPLA file and condensation"), std::string::npos);
  EXPECT_NE(screen.out.find("  (the ZVMEM2 part) in this program is " + std::to_string(plain) + " bytes."),
            std::string::npos);
  EXPECT_EQ(screen.out.find("MMNZ"), std::string::npos);
  n.equations = true;
  n.multistep = true;
  ZVMEM2(n, "jv", Arr<const int32_t>(), bytes, err);
  // The two switches add 56 + 114 + 28 + 17 + 1172 = 1387 bytes, 6662 in all.
  EXPECT_EQ(bytes, plain + 4 * 14 + 114 + 4 * 7 + 17 + 4 * (118 + 175));
  EXPECT_TRUE(err.blank());
}

}  // namespace
}  // namespace qm
