// Flat positions, packed component copies, the file-name guard, the sizes
// of the condensed system, and the memory totals with Data Work records.
#include <gtest/gtest.h>

#include <vector>

#include "data/flat_positions.hpp"
#include "data/file_name_entries.hpp"
#include "data/memory_totals.hpp"
#include "data_fixture.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/line_output.hpp"
#include "runctl/run_control.hpp"

namespace qm::datatest {
namespace {

using SupportTest = DataFilesTest;

// Copies into a 1-based Array. An empty vector still gives one entry, so the true count has to be
// passed separately, as Objects does with listlen.
Array<int32_t> ints(const std::vector<int32_t>& v) {
  Array<int32_t> a{Dim(static_cast<int64_t>(std::max<size_t>(v.size(), 1)))};
  for (size_t i = 0; i < v.size(); ++i) a(static_cast<int32_t>(i + 1)) = v[i];
  return a;
}
CharArray letters(const std::string& s) {
  CharArray a(1, {Dim(static_cast<int64_t>(std::max<size_t>(s.size(), 1)))});
  for (size_t i = 0; i < s.size(); ++i) a(static_cast<int32_t>(i + 1)).assign(std::string(1, s[i]));
  return a;
}

// The position is 1 plus the sum of (index - 1) times the product of the extents before it: 1 + 1
// + 2 * 4 + 1 * 20 = 30 in the first case. Indices are not held to their extents, as the 6 against
// an extent of 2 shows, and with no dimensions the position is 1.
TEST_F(SupportTest, FlatPositionsFollowTheColumnMajorRule) {
  struct Case {
    int32_t n;
    Index10 index, extent;
    int32_t want;
  } cases[] = {
      {3, {2, 3, 2, 9, 9, 9, 9, 9, 9, 9}, {4, 5, 9, 0, 0, 0, 0, 0, 0, 0}, 30},
      {3, {2, 3, 2, 0, 0, 0, 0, 0, 0, 0}, {4, 5, 12345, 0, 0, 0, 0, 0, 0, 0}, 30},  // last extent unused
      {0, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1},
      {1, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 6},
      {10, {2, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 2 + 512},
  };
  for (const Case& c : cases) {
    err.blank_out();
    EXPECT_EQ(ZPDFOR(c.n, c.index, c.extent, err), c.want) << c.n;
    EXPECT_TRUE(err.blank());
    int32_t pos = -1;
    ZPVCCL(c.n, c.index, c.extent, pos, err);
    EXPECT_EQ(pos, c.want);
  }
}

TEST_F(SupportTest, FlatPositionOfTooManyDimensionsOrPastTheIntegersIsRefused) {
  // The index lists have ten places, so 11 is just above the range and -1 just below it. The 0
  // returned is no valid position, since positions start at 1.
  for (int32_t n : {11, -1}) {
    err.blank_out();
    out.clear();
    EXPECT_EQ(ZPDFOR(n, {}, {}, err), 0);
    EXPECT_EQ(err.trimmed(), "E-NOT YET IMPLEMENTED");
    EXPECT_TRUE(printed("Not implemented for N = " + std::to_string(n) + "."));
  }
  err.blank_out();
  const Index10 big{1, 3, 1, 1, 1, 1, 1, 1, 1, 1};
  // (3 - 1) * 2^30 is 2^31, already past the largest 32-bit integer, 2^31 - 1. The 9 is the last
  // extent and plays no part.
  const Index10 ext{1 << 30, 9, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(ZPDFOR(2, big, ext, err), 0);
  EXPECT_EQ(err.trimmed(), "E-Flat position too large");
  int32_t pos = 0;
  err.blank_out();
  ZPVCCL(2, big, ext, pos, err);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPVCCL)"));
}

TEST_F(SupportTest, PackedCopyReadsTheWiderStorageLayout) {
  // Sets 1 and 2 have current sizes 2 and 3, storage extents 4 and 3.
  const int32_t argsets[] = {9, 1, 2};
  const int32_t ssz[] = {2, 3}, ext[] = {4, 3};
  std::vector<float> src(20);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i + 1);
  std::vector<float> tgt(10, -1.0f);
  // The list offset 1 passes over the 9 in argsets. src holds its own 1-based places, so the
  // wanted values show where they were read. Stored columns are 4 apart although 2 rows are in
  // use: column 1 gives places 6 and 7, column 2 gives 10 and 11. They are packed without gaps
  // behind the first two target places.
  ZVCMP1(2, 3, argsets, 1, 2, ssz, ext, 20, src.data(), 5, 10, tgt.data(), 2, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<float> want{-1, -1, 6, 7, 10, 11, 14, 15, -1, -1};  // offset 5 + 1, 2, 5, 6, 9, 10
  EXPECT_EQ(tgt, want);

  // A scalar copies one value; an empty set copies none.
  std::vector<float> one(2, -1.0f);
  ZVCMP1(0, 3, argsets, 0, 2, ssz, ext, 20, src.data(), 3, 2, one.data(), 0, err);
  EXPECT_EQ(one, (std::vector<float>{4, -1}));
  const int32_t empty[] = {0, 3};
  std::vector<float> none(2, -1.0f);
  ZVCMP1(2, 3, argsets, 1, 2, empty, ext, 20, src.data(), 0, 2, none.data(), 0, err);
  EXPECT_EQ(none, (std::vector<float>{-1, -1}));
  EXPECT_TRUE(err.blank());
}

// The component is 2 by 3 in storage with 4 rows, so its last value lies at 2 + 4 * 2 = 10 and it
// fills 6 target places. A source length of 9, an offset of 3 (10 + 3 = 13 against 12) and a
// target length of 5 each miss by a little.
TEST_F(SupportTest, PackedCopyRefusesWhatLiesOutsideItsArrays) {
  const int32_t argsets[] = {1, 2};
  const int32_t ssz[] = {2, 3}, ext[] = {4, 3};
  std::vector<float> src(12), tgt(6);
  struct Case {
    int32_t m, listlen, nsets, srclen, offset, tgtlen;
    const char* code;
  } cases[] = {
      {8, 2, 2, 12, 0, 6, "E-Not implemented"},
      {2, 1, 2, 12, 0, 6, "E-Set number out of range"},
      {2, 2, 1, 12, 0, 6, "E-Set number out of range"},
      {2, 2, 2, 9, 0, 6, "E-Component outside the source array"},    // last value at 10
      {2, 2, 2, 12, 3, 6, "E-Component outside the source array"},
      {2, 2, 2, 12, 0, 5, "E-Component outside the target array"},
  };
  for (const Case& c : cases) {
    err.blank_out();
    ZVCMP1(c.m, c.listlen, argsets, 0, c.nsets, ssz, ext, c.srclen, src.data(), c.offset, c.tgtlen,
           tgt.data(), 0, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.code;
  }
}

// The table has 3 rows and 9 versions, and the cases step just outside both ends of each range. An
// entry is looked up once its indices are known to be in range, so the blank entry (2,3) is the
// one case with its own message.
TEST_F(SupportTest, FileNameGuardChecksTheIndicesBeforeTheTable) {
  CharArray afn(512, {Dim(3), Dim(9)});
  afn(2, 4).assign("base.har");
  ZVCFN(3, afn, 2, 4, err);
  EXPECT_TRUE(err.blank());
  struct Case {
    int32_t row, version;
    const char* code;
  } cases[] = {{0, 1, "E-ARG1 problem"}, {4, 1, "E-ARG1 problem"}, {1, 10, "E-ARG2 problem"},
               {1, 0, "E-ARG2 problem"}, {2, 3, "E-AFN problem"}};
  for (const Case& c : cases) {
    err.blank_out();
    out.clear();
    ZVCFN(3, afn, c.row, c.version, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed("A fatal error has occurred")) << c.code;
    EXPECT_EQ(printed("[AFN(2,3) is blank.]"), c.row == 2);
  }
}

// An object's size is the product of its sets' sizes: 1 for no sets, 3 * 5 = 15, and 3 * 5 * 2 =
// 30. Object 3 is flagged n and gets 0 in place of 2. The 9s put in beforehand would reveal an
// entry left unset.
TEST_F(SupportTest, ObjectSizesAndCondensedOffsets) {
  Array<int32_t> ssz = ints({3, 5, 2});
  Array<int32_t> counts = ints({0, 2, 1, 3}), list = ints({1, 2, 3, 1, 2, 3}), sizes = ints({9, 9, 9, 9});
  CharArray flags = letters("yyny");
  ZVOBSZ(4, counts.view(), 6, list.view(), flags, 3, ssz.view(), sizes.view(), err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(sizes(1), 1);
  EXPECT_EQ(sizes(2), 15);
  EXPECT_EQ(sizes(3), 0);
  EXPECT_EQ(sizes(4), 30);
  CharArray bad = letters("yyxy");
  ZVOBSZ(4, counts.view(), 6, list.view(), bad, 3, ssz.view(), sizes.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected OBINCH");

  // An offset counts the columns or rows in front of an object. The variable with status b adds
  // nothing, so variables 2 and 3 both have offset 3 and the total is 3 + 2 = 5. Equations of 4
  // and 1 give offsets 0 and 4.
  Array<int32_t> vs = ints({3, 5, 2}), es = ints({4, 1}), co = ints({-1, -1, -1}), ro = ints({-1, -1});
  CharArray vst = letters("cbc"), est = letters("cc");
  int32_t ncol = 0, nrow = 0;
  err.blank_out();
  ZVRCBF(3, vs.view(), vst, 2, es.view(), est, co.view(), ro.view(), ncol, nrow, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(co(1), 0);
  EXPECT_EQ(co(2), 3);
  EXPECT_EQ(co(3), 3);
  EXPECT_EQ(ncol, 5);
  EXPECT_EQ(ro(2), 4);
  EXPECT_EQ(nrow, 5);
}

TEST_F(SupportTest, EveryEmptyCondensedSystemIsReported) {
  Array<int32_t> vs = ints({3, 5}), es = ints({4, 1}), co = ints({0, 0}), ro = ints({0, 0});
  int32_t ncol = 0, nrow = 0;
  // Two variables, none condensed: not only the single-object case.
  CharArray none = letters("bs"), cond = letters("cc");
  ZVRCBF(2, vs.view(), none, 2, es.view(), cond, co.view(), ro.view(), ncol, nrow, err);
  EXPECT_EQ(err.trimmed(), "E-No vectors in condensed system");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  err.blank_out();
  // The variables are now condensed, so the column total 3 + 5 = 8 is already set when the lack of
  // equations is reported.
  ZVRCBF(2, vs.view(), cond, 2, es.view(), none, co.view(), ro.view(), ncol, nrow, err);
  EXPECT_EQ(err.trimmed(), "E-No equations in condensed system");
  EXPECT_EQ(ncol, 8);
}

// Coefficients over the sets given, each with its own run of list entries.
struct Objects {
  // starts is 1-based and is taken before the object's own entries are added. Lists of 2, 2, 2, 0
  // and 3 entries give starts 1, 3, 5, 7 and 7: an empty object shares its start with the one
  // after it.
  explicit Objects(const std::vector<std::vector<int32_t>>& sets) {
    std::vector<int32_t> c, s, l;
    for (const auto& o : sets) {
      c.push_back(static_cast<int32_t>(o.size()));
      s.push_back(static_cast<int32_t>(l.size()) + 1);
      l.insert(l.end(), o.begin(), o.end());
    }
    counts = ints(c);
    starts = ints(s);
    list = ints(l);
    n = static_cast<int32_t>(sets.size());
    listlen = static_cast<int32_t>(l.size());
  }
  Array<int32_t> counts, starts, list;
  int32_t n = 0, listlen = 0;
};

TEST_F(SupportTest, DataWorkRecordsOfOneCoefficient) {
  Array<int32_t> ssz = ints({10, 15, 20, 200, 3});
  // The same rule gives the other counts. {1, 2} has 15 runs of 10, which fit in one record of 18
  // runs, plus the dimension record: 2. {1, 3} has 20 runs and needs two: 3. {4, 5} splits its 200
  // into two pieces, times 3, plus 1: 7. A scalar takes 2.
  Objects o({{1, 2}, {1, 3}, {4, 5}, {}, {1, 4, 5}});
  // The last: 10 fits (P = 10), q = 18 indices of the 200 per record,
  // ceil(200 / 18) = 12 pieces times 3, and the dimension record.
  const int32_t want[] = {2, 3, 7, 2, 12 * 3 + 1};
  for (int32_t c = 1; c <= 5; ++c) {
    err.blank_out();
    EXPECT_EQ(ZVCSMR(c, 5, o.counts, o.starts, o.listlen, o.list, 5, ssz, err), want[c - 1])
        << c;
    EXPECT_TRUE(err.blank());
  }
}

// Owns the arrays behind the tables handed to ZVAPR3. A nonzero dwork entry asks for Data Work,
// and the call replaces it with the coefficient's first record number, which the tests read back
// from this plan.
struct Plan {
  Plan(const std::vector<std::vector<int32_t>>& cs, const std::string& ctype,
       std::vector<int32_t> dw, std::vector<int32_t> mem,
       const std::vector<std::vector<int32_t>>& vs, const std::string& vstatus)
      : co(cs), vo(vs), type(letters(ctype)), dwork(ints(dw)), memflag(ints(mem)),
        status(letters(vstatus)) {}
  Objects co, vo;
  CharArray type;
  Array<int32_t> dwork, memflag;
  CharArray status;
  // Read 1 takes coefficient 1 from no file, marked by 0; read 2 takes coefficient 3 from file 2,
  // the one flagged "y" in buffered.
  Array<int32_t> rcoef = ints({1, 3}), rfile = ints({0, 2});
  CharArray buffered = letters("ny");
  CoefficientPlanTables ct() { return {co.n, co.n, co.counts, co.starts, type, dwork, memflag, co.listlen, co.list}; }
  VariablePlanTables vt() { return {vo.n, vo.n, vo.counts, vo.starts, status, vo.listlen, vo.list}; }
  ReadPlanTables rt() { return {2, 2, rcoef, rfile, 2, buffered}; }
};

TEST_F(SupportTest, MemoryTotalsRecordNumbersAndBuffers) {
  // Sizes 150, 200, 600 (records 2, 3, 7) and an integer coefficient of 40.
  Array<int32_t> ssz = ints({10, 15, 20, 200, 3, 40});
  Plan p({{1, 2}, {1, 3}, {4, 5}, {6}}, "rrri", {5, 0, 1, 1}, {1, 1, 0, 1},
         {{1}, {2}, {3}, {6}}, "cbBs");
  // The Data Work coefficients are 1, 3 and 4: records 2, 7 and 2.
  MemoryPlan plan;
  bool planned = false;
  ZVAPR3("zv", planned, true, p.ct(), p.vt(), 6, ssz, p.rt(), true, true, false, 100, plan,
         ZVDEBG::table(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(planned);
  // The 600 of coefficient 3 is left out because its memory flag is 0, but it counts in TPUCM,
  // which adds up the coefficients with a nonzero dwork entry, whether real or integer.
  EXPECT_EQ(plan.TPRCM, 150 + 200);
  EXPECT_EQ(plan.TPICM, 40);
  EXPECT_EQ(plan.TPUCM, 150 + 600 + 40);
  EXPECT_EQ(plan.XSMRES, 10 + 15 + 20);  // status "s" adds nothing
  EXPECT_EQ(plan.TMEM, 350 + 40 + 790 + 45);
  // The sizes with status c and b, 10 + 15. NB below is the 100 given to the call plus the 15 of
  // status b.
  EXPECT_EQ(plan.NCB, 25);
  EXPECT_EQ(plan.NB, 115);
  // Record numbers follow from the counts: 1, then 1 + 2 = 3, then 3 + 7 = 10. The 5 that came in
  // is a mark, not a number to keep, and the 0 of coefficient 2 stays.
  EXPECT_EQ(p.dwork(1), 1);
  EXPECT_EQ(p.dwork(2), 0);
  EXPECT_EQ(p.dwork(3), 3);
  EXPECT_EQ(p.dwork(4), 10);
  EXPECT_EQ(plan.MAXUD, 600);
  EXPECT_EQ(plan.RDBUF, 3 * 600);  // read 1 (no file) and read 2 (file "y")
  // Neither read takes an integer coefficient, yet the size is 1 and not 0.
  EXPECT_EQ(plan.IDBUF, 1);
}

TEST_F(SupportTest, RecordNumbersFollowTheRecordCounts) {
  // Counts 2, 3 and 7 give the first records 1, 3 and 6.
  Array<int32_t> ssz = ints({10, 15, 20, 200, 3});
  Plan p({{1, 2}, {1, 3}, {4, 5}}, "rrr", {1, 1, 1}, {1, 1, 1}, {{1}}, "c");
  MemoryPlan plan;
  bool planned = false;
  ZVAPR3("zv", planned, true, p.ct(), p.vt(), 5, ssz, p.rt(), true, false, false, 0, plan,
         ZVDEBG::table(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(p.dwork(1), 1);
  EXPECT_EQ(p.dwork(2), 3);
  EXPECT_EQ(p.dwork(3), 6);
}

TEST_F(SupportTest, SharedUpdateAreaTakesTheLargestSize) {
  Array<int32_t> ssz = ints({40, 100});
  for (bool shared : {true, false}) {
    // Built anew for both settings, because the call overwrites dwork. A shared area needs room
    // for the larger of 40 and 100, separate areas for their sum, and the largest single size is
    // 100 either way.
    Plan p({{1}, {2}}, "rr", {1, 1}, {0, 0}, {{1}}, "c");
    MemoryPlan plan;
    bool planned = false;
    err.blank_out();
    ZVAPR3("zv", planned, true, p.ct(), p.vt(), 2, ssz, p.rt(), true, false, shared, 0, plan,
           ZVDEBG::table(), err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(plan.TPUCM, shared ? 100 : 140);
    EXPECT_EQ(plan.MAXUD, 100);
  }
}

TEST_F(SupportTest, MemoryPlanWithoutWorkDoesNothingAndPrintsTotalsOnRequest) {
  Array<int32_t> ssz = ints({40, 100});
  Plan p({{1}, {2}}, "rx", {1, 1}, {1, 1}, {{1}}, "c");
  MemoryPlan plan;
  bool planned = false;
  // With the work flag off, the type letter x goes unnoticed and the totals stay 0; the next call,
  // with the flag on, stops at that letter.
  ZVAPR3("zv", planned, true, p.ct(), p.vt(), 2, ssz, p.rt(), false, true, false, 0, plan,
         ZVDEBG::table(), err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(planned);
  EXPECT_EQ(p.dwork(1), 1);
  EXPECT_EQ(plan.TMEM, 0);
  EXPECT_TRUE(out.empty());
  // A type letter other than r or i is an internal error.
  ZVAPR3("zv", planned, true, p.ct(), p.vt(), 2, ssz, p.rt(), true, true, false, 0, plan,
         ZVDEBG::table(), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CSTP");

  // The real coefficient needs 40 and the integer one 100. Only the second has a dwork mark,
  // adding 100, and the variable adds 40: 280 in all.
  Plan q({{1}, {2}}, "ri", {0, 1}, {1, 1}, {{1}}, "c");
  // Asks for the totals in the printed output; ZVAPR3 sees the entry through ZVDEBG::table().
  ZVDEBG::DEBG[96] = 1;
  err.blank_out();
  out.clear();
  ZVAPR3("zv", planned, false, q.ct(), q.vt(), 2, ssz, q.rt(), true, true, false, 0, plan,
         ZVDEBG::table(), err);
  EXPECT_TRUE(printed(" DRCMEM=40, DICMEM=100"));
  EXPECT_TRUE(printed(" DUCMEM=100, DSMRES=40"));
  EXPECT_TRUE(printed(" TMEM=280"));
  EXPECT_FALSE(planned);
  EXPECT_EQ(q.dwork(2), 1);  // no records assigned without the logical
}

TEST_F(SupportTest, MemoryTotalsGoToTheReportFile) {
  Array<int32_t> ssz = ints({40, 100});
  Plan p({{1}, {2}}, "ri", {0, 1}, {1, 1}, {{1}}, "c");
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "run.rpt", "new", "formatted", ok, err);
  ASSERT_TRUE(ok);
  // Sends report lines to this unit. It is switched off again before the unit is closed, so that
  // nothing later is written to a closed file, and the text is read back once the file is
  // complete.
  KQSRPT(true, u);
  MemoryPlan plan;
  bool planned = false;
  ZVAPR3("zv", planned, false, p.ct(), p.vt(), 2, ssz, p.rt(), true, true, false, 0, plan,
         ZVDEBG::table(), err);
  KQSRPT(false, u);
  CLSEQ(u, "keep", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(slurp("run.rpt"), "TPRCM = 40\nTPICM = 100\nTPUCM = 100\nXSMRES = 40\nTMEM = 280\n");
}

}  // namespace
}  // namespace qm::datatest
