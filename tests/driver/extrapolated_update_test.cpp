// The update after extrapolation: the Richardson weights, the checks of a
// written array, the slots of the subintervals, and the BUDX program run
// over small Header Array files of three multi-step solutions.
#include "budx_program_records.hpp"
#include "data_file_reads.hpp"
#include "driver/extrapolated_update.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_fixture.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/work_vector_reads.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"

namespace qm {
namespace {

using budxtest::Rec;
using budxtest::write_budx_program;

namespace fs = std::filesystem;

// Checks the arithmetic helpers with plain calls first, then runs whole update programs through
// the BudxTest fixture. The fixture fills shared static tables, writes small solution files and
// collects program records in prog; run() puts those records on disk, hands them to ZVUDEX and
// leaves the outcome in err, updok, sicont, rqfig and the count vectors. A test therefore creates
// its solution files, builds its program and sets its options before it calls run(). Afterwards it
// reads the written files back or looks at the status letters and the printed text. The shared
// tables outlive a test, so they are rebuilt before each one and emptied after it.
TEST(RichardsonWeights, TwoSolutionsFollowTheMethod) {
  const int32_t steps[3] = {2, 4, 0};
  RichardsonWeights w;
  ZVUDWT(2, steps, "euler", w);
  // Euler weights by the step counts themselves: (4 x 5 - 2 x 3) / (4 - 2) = 7.
  EXPECT_EQ(richardson(w, 3.0f, 5.0f, 0.0f), static_cast<float>((4.0 * 5 - 2.0 * 3) / 2));
  ZVUDWT(2, steps, "gragg", w);
  // Gragg weights by the squares of the step counts: (16 x 5 - 4 x 3) / (16 - 4) = 68 / 12, about
  // 5.667.
  EXPECT_EQ(richardson(w, 3.0f, 5.0f, 0.0f), static_cast<float>((16.0 * 5 - 4.0 * 3) / 12));
}

TEST(RichardsonWeights, ThreeSolutionsWeighInDouble) {
  const int32_t steps[3] = {2, 4, 6};
  RichardsonWeights w;
  ZVUDWT(3, steps, "euler", w);
  // With steps 2, 4, 6 the weights are 4/(2 x 4), 16/(2 x 2) and 36/(4 x 2). The middle one is
  // held positive and subtracted in use, so 0.5 - 4 + 4.5 = 1 and three equal solutions would come
  // out unchanged.
  EXPECT_DOUBLE_EQ(w.w1, 0.5);
  EXPECT_DOUBLE_EQ(w.w2, 4.0);
  EXPECT_DOUBLE_EQ(w.w3, 4.5);
  const float s1 = 1.1f, s2 = 1.3f, s3 = 1.7f;
  // The comparison is exact: the sum has to be formed in double and rounded to float once at the
  // end. Rounding each product to float could change the last bit.
  EXPECT_EQ(richardson(w, s1, s2, s3),
            static_cast<float>(0.5 * double(s1) - 4.0 * double(s2) + 4.5 * double(s3)));
  ZVUDWT(3, steps, "midpt", w);
  // For midpt the squares 4, 16, 36 take the place of the step counts. Their differences are 36 -
  // 16 = 20, 16 - 4 = 12 and 36 - 4 = 32, and the numerators carry the squares squared: 16, 256,
  // 1296.
  const double d = 20.0 * 12 * 32;
  EXPECT_DOUBLE_EQ(w.w1, 20.0 * 16 / d);
  EXPECT_DOUBLE_EQ(w.w2, 32.0 * 256 / d);
  EXPECT_DOUBLE_EQ(w.w3, 12.0 * 1296 / d);
}

TEST(AccuracyCounts, NegativeFiguresLowerTheFewestButStayOutOfTheHistogram) {
  AccuracyCounts c;
  // The value given here is where each fewest entry tested below starts: entry 8, which gets no
  // add, still reads 6, while entry 7 goes down to the smaller of 4 and 6.
  c.reset(6);
  c.add(5, -1);
  c.add(7, 4);
  c.add(7, 6);
  EXPECT_EQ(c.count[5], 1);
  EXPECT_EQ(c.fewest[5], -1);
  EXPECT_EQ(c.fewest[7], 4);
  EXPECT_EQ(c.fewest[8], 6);
  // Three results were added, but the one with -1 figures is left out of this total, although
  // count[5] and fewest[5] both took it in.
  EXPECT_EQ(c.results(), 2);
}

TEST(UdexSlots, OddAndEvenSubintervalsAlternateAndTheLastWritesTheFinalFile) {
  EXPECT_EQ(udex_slot(3, 1, 4), 8);
  EXPECT_EQ(udex_slot(3, 2, 4), 9);
  EXPECT_EQ(udex_slot(3, 3, 4), 8);
  EXPECT_EQ(udex_slot(3, 4, 4), 2);
  // With 1 as the first argument the slot is 2 even at subinterval 1 of 4, where a first argument
  // of 3 gives 8.
  EXPECT_EQ(udex_slot(1, 1, 4), 2);
}

TEST(RangeOutcome, OnlyAutomaticAccuracyStopsTheSubinterval) {
  struct Case {
    bool inrange, accept, autoac, updok, sicont;
  };
  // In these rows updok simply follows inrange. sicont drops only in the third row, where the
  // value is out of range, not accepted, and automatic accuracy is on.
  const Case cases[] = {{true, true, true, true, true},
                        {false, true, false, false, true},
                        {false, false, true, false, false},
                        {false, true, true, false, true}};  // minimum length, "continue"
  for (const Case& c : cases) {
    // Both flags start true, so a false afterwards can only come from range_outcome clearing it.
    bool updok = true, sicont = true;
    range_outcome(c.inrange, c.accept, c.autoac, updok, sicont);
    EXPECT_EQ(updok, c.updok);
    EXPECT_EQ(sicont, c.sicont);
  }
}

// --- the BUDX program --------------------------------------------------------


class BudxTest : public filestest::FilesTest {
protected:
  void SetUp() override {
    // The base class goes first, because the code below builds file names from dir and asks for
    // units.
    FilesTest::SetUp();
    // Floating point exception flags are sticky, so any raised by an earlier test in the same
    // process would still be set here.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Sets: 1 COM (c1, c2), 2 IND (i1, i2, i3).
    JVINC5::MMNST = 2;
    JVINC5::SSZ = Array<int32_t>{Dim(2)};
    JVINC5::SSZ(1) = 2;
    JVINC5::SSZ(2) = 3;
    JVINC5::ELAD = Array<int32_t>{Dim(2)};
    // ELAD holds the position of a set's first element in STEL: COM takes 1 to 2 and IND 3 to 5.
    // Element 2 of IND is thus at 3 + 2 - 1 = 4. Change the sizes, these positions and MMEL
    // together.
    JVINC5::ELAD(1) = 1;
    JVINC5::ELAD(2) = 3;
    JVINC5::STNM = CharArray(12, {Dim(2)});
    JVINC5::STNM(1).assign("COM");
    JVINC5::STNM(2).assign("IND");
    JVINC5::STELST = CharArray(1, {Dim(2)});
    JVINC5::STELST(1).assign("k");
    JVINC5::STELST(2).assign("k");
    JVINC3::MMEL = 5;
    JVINC3::STEL = CharArray(12, {Dim(5)});
    const char* el[] = {"c1", "c2", "i1", "i2", "i3"};
    for (int32_t k = 1; k <= 5; ++k) JVINC3::STEL(k).assign(el[k - 1]);
    // Files: 1 BASEDATA, 2 the extra logical file.
    JVINC5::MMNFL = 2;
    // The second index is the version slot, and file f, slot v is named "f<f>v<v>". The tests use
    // slot 2 for the final updated file, 5 to 7 for the three solutions, and 8 and 9 for the
    // results of earlier subintervals.
    JVINC5::AFN = CharArray(512, {Dim(2), Dim(9)});
    JVINC5::AFS = CharArray(1, {Dim(2), Dim(9)});
    JVINC5::FLUDST = CharArray(1, {Dim(2)});
    JVINC5::FLUDST(1).assign("y");
    JVINC5::FLLNAM = CharArray(20, {Dim(2)});
    JVINC5::FLLNAM(1).assign("BASEDATA");
    JVINC5::FLUDH1 = CharArray(4, {Dim(2)});
    for (int32_t f = 1; f <= 2; ++f)
      for (int32_t v = 1; v <= 9; ++v) JVINC5::AFN(f, v).assign(dir + "/f" + std::to_string(f) + "v" + std::to_string(v));
    // Coefficients: FLOW(COM,IND), SHARE(IND), NUM(COM,IND,IND).
    cs.NUMCS = 3;
    cs.CSNM(1).assign("FLOW");
    cs.CSNM(2).assign("SHARE");
    cs.CSNM(3).assign("NUM");
    cs.CNIN(1) = 2;
    cs.CNIN(2) = 1;
    cs.CNIN(3) = 3;
    // The set numbers of all coefficients lie end to end, and CNIN tells how many belong to each:
    // 1, 2 for FLOW, 2 for SHARE, and 1, 2, 2 for NUM, six in all.
    const int32_t sets[] = {1, 2, 2, 1, 2, 2};
    for (int32_t k = 1; k <= 6; ++k) cs.CSTN(k) = sets[k - 1];
    for (int32_t b = 0; b < 4; ++b) r.UXUN[b] = unit();
    r.AXSUN = unit();
    // These are pointers into the fixture's own members, so a test can still change the tables
    // after SetUp and the run will see it.
    r.cs = &cs;
    r.RDTXOR = &rdtxor;
    r.RDLNM = &rdlnm;
    // Smaller than MMNFL on purpose: the extra logical file, number 2, is not counted here.
    r.NUMFL = 1;
    r.NMSOL = 3;
    // Steps 2, 4, 6 with euler give the weights 0.5, 4 and 4.5 that the expected values below are
    // computed with.
    r.MSTSL[0] = 2;
    r.MSTSL[1] = 4;
    r.MSTSL[2] = 6;
    r.METHOD = "euler";
    r.IDLINE = "test program";
    r.opts = &opts;
    r.ndebg = 200;
    r.DEBG = Arr<int32_t>(debg.data(), 200);
    udcnt.assign(18, 0);
    // 21 entries, because run() views them with subscripts 0 to 20.
    udfig.assign(21, 0);
  }

  // The shared tables go back to their state before the test.
  void TearDown() override {
    JVINC5::SSZ = Array<int32_t>();
    JVINC5::ELAD = Array<int32_t>();
    JVINC5::STNM = CharArray();
    JVINC5::STELST = CharArray();
    JVINC5::AFN = CharArray();
    JVINC5::AFS = CharArray();
    JVINC5::FLUDST = CharArray();
    JVINC5::FLLNAM = CharArray();
    JVINC5::FLUDH1 = CharArray();
    JVINC3::STEL = CharArray();
    JVINC5::MMNST = 0;
    JVINC5::MMNFL = 0;
    JVINC3::MMEL = 0;
    // Mirrors SetUp: the base class is torn down last.
    FilesTest::TearDown();
  }

  // The values of solution b (1..3) of FLOW and SHARE.
  static float flow(int32_t b, int32_t i) { return 10.0f + 0.37f * static_cast<float>(i * b) + 0.013f * b * b; }
  // The small term in b makes each solution's shares differ (0.501, 0.502, 0.503 for i = 0), so a
  // test can tell which solution an array was copied from.
  static float share(int32_t b, int32_t i) { return 0.5f + 0.1f * static_cast<float>(i) + 0.001f * b; }

  // The Header Array files of the multi-step solutions of file f, and its
  // final updated file (which exists before the update).
  void solution_files(int32_t f = 1, float shift = 0.0f) {
    for (int32_t b = 1; b <= 3; ++b) {
      const int32_t u = unit();
      bool ok = false;
      // Solution b goes to slot b + 4, that is 5, 6 and 7.
      OPFLPN(u, JVINC5::AFN(f, b + 4), "new", "header", ok, err);
      // A failed ASSERT returns from this helper only; the calling test carries on after it.
      ASSERT_TRUE(ok);
      float fl[6], sh[3];
      // The shift grows with the square of b, so it does not cancel in the extrapolation: its
      // factor becomes 0.5 x 1 - 4 x 4 + 4.5 x 9 = 25.
      for (int32_t i = 0; i < 6; ++i) fl[i] = flow(b, i) + shift * static_cast<float>(b * b);
      for (int32_t i = 0; i < 3; ++i) sh[i] = share(b, i);
      PUTRV(u, "F001", fl, 6, 1, 2, 3, "flows", err);
      PUTRV(u, "S002", sh, 3, 1, 3, 1, "shares", err);
      int32_t num[6] = {1, 2, 3, 4, 5, 6};
      PUTIM(u, "N003", num, 2, 3, 2, 3, "numbers", err);
      int32_t sizes[3] = {7, 8, 9};
      PUTIV(u, "SIZE", sizes, 3, 1, 3, 1, "sizes", err);
      CharArray names(12, {Dim(3)});
      // These names differ from the i1, i2, i3 set up in STEL, so a test can see that names from
      // the file replaced them.
      names(1).assign("j1");
      names(2).assign("j2");
      names(3).assign("j3");
      PUTCV(u, "ELEM", names, 3, 1, 3, 12, "names", err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
      CLSEQ(u, "keep", err);
      // KQUNIT takes the unit by reference, hence the copy of the const u. Giving the unit back
      // keeps repeated calls of this helper from using up the units.
      int32_t uu = u;
      KQUNIT("end", uu, err);
    }
    // The final file is created and closed with no arrays in it, so whatever a test later reads
    // there was written by the run.
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, JVINC5::AFN(f, 2), "new", "header", ok, err);
    ASSERT_TRUE(ok);
    CLSEQ(u, "keep", err);
    int32_t uu = u;
    KQUNIT("end", uu, err);
  }

  // A "wr" of coefficient `name` at `header`.
  void wr(const std::string& name, const std::string& header, int32_t nind,
          std::vector<int32_t> sets, char type, bool updated, char kind = 's', char origin = 'y') {
    // A write takes three records: the action, its description, and an empty one. Fields must be
    // added in exactly this order and width, since the records carry no field names.
    prog.push_back(Rec().t("wr", 2));
    Rec w;
    w.t(std::string(1, kind), 1).i(0).i(nind);
    for (int32_t s : sets) w.i(s);
    w.i(1).i(0).t("h", 1).t(header, 4).t("    ", 4).i(0).t(std::string(1, type), 1).i(0).i(1);
    // The updated flag decides the treatment of a real array: "y" has it extrapolated, "n" has it
    // copied from the first solution.
    w.t(name, 12).i(0).t(std::string(1, origin), 1).t("   ", 3).t(" ", 1).i(3).t(updated ? "y" : "n", 1).i(1).t("", 80);
    prog.push_back(w);
    prog.push_back(Rec());
  }
  // sf(1, 1) opens the section for BASEDATA. sf(0, 0) opens the one for formula(initial) data,
  // whose solutions lie in the slots of logical file 2.
  void sf(int32_t flno, int32_t ifl) {
    prog.push_back(Rec().t("sf", 2));
    prog.push_back(Rec().i(flno).i(ifl).t("h", 1));
  }
  void ef() {
    prog.push_back(Rec().t("ef", 2));
    prog.push_back(Rec().t("d", 1));
  }
  // The bound travels as text, such as "0.0". The next action has to be the wr that it restricts.
  void cv(const std::string& rel, const std::string& bound) {
    prog.push_back(Rec().t("cv", 2));
    prog.push_back(Rec().t(rel, 2).t(bound, 20));
  }
  // The usual program: FLOW (updated, with "at least 0" when ranged),
  // SHARE (not updated) on BASEDATA.
  void usual(bool ranged = false, bool done = true) {
    // Records are appended to whatever prog already holds, so a test that loops must clear prog
    // first. With done false the program is left open, and the caller can add another section and
    // its own "dn".
    prog.push_back(Rec().t("st", 2));
    sf(1, 1);
    if (ranged) cv("GE", "0.0");
    wr("FLOW", "F001", 2, {1, 2}, 'r', true);
    wr("SHARE", "S002", 1, {2}, 'r', false);
    ef();
    if (done) prog.push_back(Rec().t("dn", 2));
  }
  // Writes the Auxiliary Statement file and runs ZVUDEX.
  void run() {
    write_budx_program(r.AXSUN, dir + "/prog.axs", prog);
    ZVUDEX(r, rqfig, Arr<int32_t>(udcnt.data(), 18), Arr<int32_t>(udfig.data(), Shape({Dim(0, 20)})),
           updok, sicont, err);
    // Closed here so that a test calling run() several times can write its next program on the
    // same unit.
    records::close(r.AXSUN);
  }
  // The real array at header on the Header Array file `name`.
  std::vector<float> read_real(const std::string& name, const char* header) {
    return drivertest::read_real_array(unit(), name, header);
  }

  UdexRun r;
  CoefficientTables cs;
  CharArray rdtxor{1, {Dim(34)}}, rdlnm{70, {Dim(34)}};
  RunOptions opts;
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0), udcnt, udfig;
  std::vector<Rec> prog;
  int32_t rqfig = 4;
  // The starting values are the opposite of what many tests look for: a true sicont or a false
  // updok afterwards must have been set by the run.
  bool updok = true, sicont = false;
};

TEST_F(BudxTest, ThreeSolutionsGiveTheExtrapolatedFinalFile) {
  solution_files();
  usual();
  // Asks for more figures than the run will report, so that the drop to 6 shows.
  rqfig = 9;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(sicont);
  EXPECT_EQ(rqfig, 6);
  const std::vector<float> f = read_real(dir + "/f1v2", "F001");
  ASSERT_EQ(f.size(), 6u);
  for (int32_t i = 0; i < 6; ++i) {
    // The same double arithmetic as the weights test, compared exactly. For i = 0: 0.5 x 10.013 -
    // 4 x 10.052 + 4.5 x 10.117 = 10.325.
    const float x = static_cast<float>(0.5 * double(flow(1, i)) - 4.0 * double(flow(2, i)) +
                                       4.5 * double(flow(3, i)));
    EXPECT_EQ(f[static_cast<size_t>(i)], x) << i;
  }
  const std::vector<float> s = read_real(dir + "/f1v2", "S002");
  ASSERT_EQ(s.size(), 3u);
  // SHARE is marked as not updated, so solution 1 comes through as it is, with no weighting.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], share(1, i));
  int32_t counted = 0;
  for (int32_t x : udfig) counted += x;
  // One count for each of the six FLOW values; the three copied shares add none.
  EXPECT_EQ(counted, 6);
  EXPECT_EQ(JVINC5::FLUDH1(1).trimmed(), "F001");
  EXPECT_TRUE(printed("(Beginning the update after the extrapolation.)"));
  EXPECT_TRUE(printed("NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE BASEDATA"));
  // The overall summary is absent when BASEDATA is the only file with updated data.
  EXPECT_FALSE(printed("ALL UPDATED DATA"));
  // The solutions' files are deleted.
  for (int32_t b = 5; b <= 7; ++b) EXPECT_FALSE(fs::exists(dir + "/f1v" + std::to_string(b)));
}

TEST_F(BudxTest, SupLastKeepsOnlyTheLastSolutionsFiles) {
  solution_files();
  usual();
  r.SUPOPT = "l";
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(fs::exists(dir + "/f1v5"));
  EXPECT_FALSE(fs::exists(dir + "/f1v6"));
  EXPECT_TRUE(fs::exists(dir + "/f1v7"));
  // The status letters must agree with the disk: "k" for the version kept, "d" for those deleted.
  EXPECT_EQ(JVINC5::AFS(1, 7).trimmed(), "k");
  EXPECT_EQ(JVINC5::AFS(1, 5).trimmed(), "d");
}

TEST_F(BudxTest, SubintervalsWriteSlotsEightNineEightThenTheFinalFile) {
  r.NMSOL = 2;
  r.METHOD = "gragg";
  r.NSUBIN = 4;
  r.SUPOPT = "a";
  const int32_t slots[] = {8, 9, 8, 2};
  for (int32_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    r.KSINT = k;
    // The solutions and the program are built afresh for each subinterval, as prog would otherwise
    // grow with every round.
    solution_files();
    prog.clear();
    usual();
    run();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const std::string name = dir + "/f1v" + std::to_string(slots[k - 1]);
    const std::vector<float> f = read_real(name, "F001");
    ASSERT_EQ(f.size(), 6u);
    // Two gragg solutions of 2 and 4 steps: (16 x 10.792 - 4 x 10.383) / 12, about 10.928.
    EXPECT_EQ(f[1], static_cast<float>((16.0 * double(flow(2, 1)) - 4.0 * double(flow(1, 1))) / 12.0));
    // Slot 8 is used at subintervals 1 and 3. Without the removal, the third round could pass on
    // the file left by the first.
    fs::remove(name);
    // Before the last subinterval the extra logical file gets its slot as well, although this
    // program has no section for it.
    if (k < 4) {
      EXPECT_TRUE(fs::exists(dir + "/f2v" + std::to_string(slots[k - 1])));  // EX89
    }
  }
  int32_t counted = 0;
  for (int32_t x : udfig) counted += x;
  EXPECT_EQ(counted, 0);  // two solutions: no accuracy counts
}

TEST_F(BudxTest, ProgramWithoutDoneEndsAtTheEndOfTheFile) {
  solution_files();
  // No "dn" is added, so the read for the next action after "ef" meets the end of the file.
  usual(false, false);
  run();
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during"));
}

TEST_F(BudxTest, RangeRestrictionMustBeFollowedByItsWrite) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  // The restriction is followed by a file start instead of a write, which is refused before any
  // array is handled.
  cv("GE", "0.0");
  sf(1, 1);
  run();
  EXPECT_EQ(err.trimmed(), "E-Expect write after cv");
}

TEST_F(BudxTest, UnknownActionIsRefused) {
  solution_files();
  // "3t" is known only to the other program kind; under r.kind = "jv" the same action is accepted
  // and must then be followed by a write.
  prog.push_back(Rec().t("3t", 2));
  run();
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTP");
}

TEST_F(BudxTest, ThreeDimensionalIntegerArrayIsRefused) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  sf(1, 1);
  // The count of three indices is what is refused. The array stored at N003 is an ordinary 2 by 3
  // matrix, and the same header with two indices is copied.
  wr("NUM", "N003", 3, {1, 2, 2}, 'i', false);
  run();
  EXPECT_EQ(err.trimmed(), "E-Unexpected NIND for integer");
}

TEST_F(BudxTest, IntegerArrayIsCopiedFromTheFirstSolution) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  sf(1, 1);
  wr("NUM", "N003", 2, {1, 2}, 'i', false);
  ef();
  prog.push_back(Rec().t("dn", 2));
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  int32_t u = unit();
  bool ok = false;
  OPFLPN(u, dir + "/f1v2", "old", "header", ok, err);
  int32_t m[6] = {};
  Text<70> ln;
  GETISC(u, "N003", m, 2, 3, 1, 1, 2, 3, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The last of the six numbers, so the whole 2 by 3 array has come across.
  EXPECT_EQ(m[5], 6);
}

TEST_F(BudxTest, OutOfRangeValuesWithoutAutomaticAccuracyStopAtDone) {
  // The solutions shift by -30, -120 and -270, and the extrapolated values by 25 x -30 = -750. A
  // flow near 10.3 ends up near -740, well below the bound of 0.
  solution_files(1, -30.0f);  // the extrapolated flows turn negative
  usual(true);
  r.acc.RTUPD = "b";
  run();
  // The error is held back until the program reaches "dn", which is why the array can still be
  // read from the final file below.
  EXPECT_EQ(err.trimmed(), "E-Extrap value out of range");
  EXPECT_FALSE(updok);
  EXPECT_TRUE(printed("Extrapolated values of at least one coefficient are"));
  EXPECT_TRUE(printed("  not in the required range."));
  EXPECT_TRUE(printed("\"test that extrapolated value\""));
  EXPECT_EQ(read_real(dir + "/f1v2", "F001").size(), 6u);  // still written
}

TEST_F(BudxTest, OutOfRangeValuesUnderAutomaticAccuracyRedoTheSubinterval) {
  solution_files(1, -30.0f);
  usual(true);
  r.acc.RTUPD = "b";
  r.acc.AUTACC = true;
  r.SILEN = 0.5;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // No error this time: the pair of false flags tells the caller to repeat the subinterval, as in
  // the third row of the range_outcome cases.
  EXPECT_FALSE(sicont);
  EXPECT_FALSE(updok);
}

TEST_F(BudxTest, WarnSettingOnlyReports) {
  solution_files(1, -30.0f);
  usual(true);
  r.acc.RTUPD = "w";
  r.acc.AUTACC = true;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The values are the same negative ones as in the two tests above, but under "w" neither flag is
  // cleared and no error is set.
  EXPECT_TRUE(sicont);
  EXPECT_TRUE(updok);
}

TEST_F(BudxTest, MissingSolutionFileStopsWithItsText) {
  // solution_files() is left out on purpose, so slots 5 to 7 do not exist when the run tries to
  // open them.
  usual();
  run();
  EXPECT_EQ(err.trimmed(), "E-Old file not opened");
  EXPECT_TRUE(printed("E-Old file not opened"));  // the origin lines show the code
}

TEST_F(BudxTest, FormulaInitialDataGoToTheSuiFileAtTheLastSubinterval) {
  solution_files(1);
  // The formula(initial) section reads the solutions of logical file 2, so that file needs its
  // three versions too.
  solution_files(2);
  usual(false, false);
  sf(0, 0);
  // Header F001 appears in both sections without a clash, because each section writes to a file of
  // its own.
  wr("FLOW", "F001", 2, {1, 2}, 'r', true, 's', 'n');
  ef();
  prog.push_back(Rec().t("dn", 2));
  r.SAVSUI = true;
  r.SUIFNM = dir + "/sim.sui";
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::vector<float> f = read_real(dir + "/sim.sui", "F001");
  ASSERT_EQ(f.size(), 6u);
  // For i = 2: 0.5 x 10.753 - 4 x 11.532 + 4.5 x 12.337 = 14.765.
  EXPECT_EQ(f[2], static_cast<float>(0.5 * double(flow(1, 2)) - 4.0 * double(flow(2, 2)) +
                                     4.5 * double(flow(3, 2))));
  EXPECT_TRUE(printed("NEXT SUMMARY IS FOR UPDATED FORMULA INITIAL DATA FILE"));
  EXPECT_TRUE(printed("NEXT SUMMARY IS FOR ALL UPDATED DATA"));
  int32_t counted = 0;
  for (int32_t x : udfig) counted += x;
  EXPECT_EQ(counted, 12);  // both files' flows
}

// A failure while the SUI file is being written (here the program ends
// before "dn") leaves it cut short: it is deleted and named, not left.
TEST_F(BudxTest, AFailureWhileTheSuiFileIsWrittenDeletesIt) {
  solution_files(1);
  solution_files(2);
  usual(false, false);
  sf(0, 0);
  // Neither "ef" nor "dn" follows, so the records run out while the SUI file is still open.
  wr("FLOW", "F001", 2, {1, 2}, 'r', true, 's', 'n');
  r.SAVSUI = true;
  r.SUIFNM = dir + "/sim.sui";
  run();
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_FALSE(fs::exists(dir + "/sim.sui"));
  EXPECT_TRUE(printed("(Incomplete updated formula(initial) data file '" + dir + "/sim.sui' has been deleted.)"))
      << out;
}

TEST_F(BudxTest, FormulaInitialDataAreSkippedWithoutTheSuiOption) {
  solution_files(1);
  solution_files(2);
  prog.push_back(Rec().t("st", 2));
  sf(0, 0);
  wr("FLOW", "F001", 2, {1, 2}, 'r', true, 's', 'n');
  ef();
  prog.push_back(Rec().t("dn", 2));
  // With SAVSUI left off, the size of the extra file's final version must not change, which shows
  // that the section was read past and not written elsewhere.
  const auto before = fs::file_size(dir + "/f2v2");
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(fs::file_size(dir + "/f2v2"), before);
  EXPECT_FALSE(fs::exists(dir + "/sim.sui"));
  EXPECT_FALSE(printed("NEXT SUMMARY"));
}

// SUP keeps the solutions' versions of the extra logical file only when
// they hold data the user gets back: the saved formula(initial) data, or
// data read from the terminal with an updated file of their own.
TEST_F(BudxTest, SupKeepsTheExtraFilesVersionsOnlyWithUserData) {
  struct Case {
    const char* what;
    bool savsui, trmdat;
    const char* fludst;
    bool kept;
  };
  // Each flag is tried on its own: terminal data need "y" in FLUDST as well, while saved
  // formula(initial) data are enough even with "n".
  const Case cases[] = {
      {"work data only", false, false, "n", false},
      {"terminal data not updated", false, true, "n", false},
      {"terminal data updated", false, true, "y", true},
      {"formula(initial) data saved", true, false, "n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have deleted these versions, so both files are written again before
    // every run.
    solution_files(1);
    solution_files(2);
    prog.clear();
    usual(false, false);
    sf(0, 0);
    wr("FLOW", "F001", 2, {1, 2}, 'r', true, 's', 'n');
    ef();
    prog.push_back(Rec().t("dn", 2));
    r.SUPOPT = "a";
    r.SAVSUI = c.savsui;
    r.SUIFNM = dir + "/sim.sui";
    r.TRMDAT = c.trmdat;
    JVINC5::FLUDST(2).assign(c.fludst);
    run();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    for (int32_t b = 5; b <= 7; ++b) {
      // BASEDATA's are asked for in every case.
      EXPECT_TRUE(fs::exists(dir + "/f1v" + std::to_string(b))) << b;
      EXPECT_EQ(fs::exists(dir + "/f2v" + std::to_string(b)), c.kept) << b;
      EXPECT_EQ(JVINC5::AFS(2, b).trimmed(), c.kept ? "k" : "d") << b;
    }
  }
}

TEST_F(BudxTest, SetVectorsAndElementNamesAreCopied) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  sf(1, 1);
  prog.push_back(Rec().t("sn", 2));
  // The number is the set, here IND, and the text is the header to copy from.
  prog.push_back(Rec().i(2).t("SIZE", 4));
  prog.push_back(Rec().t("el", 2));
  prog.push_back(Rec().i(2).t("ELEM", 4));
  ef();
  prog.push_back(Rec().t("dn", 2));
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Names read from the file also replace those in the shared table. Element 2 of IND sits at
  // position 3 + 2 - 1 = 4.
  EXPECT_EQ(JVINC3::STEL(4).trimmed(), "j2");
  int32_t u = unit();
  bool ok = false;
  OPFLPN(u, dir + "/f1v2", "old", "header", ok, err);
  int32_t v[3] = {}, nrow = 0, ncol = 0;
  Text<70> ln;
  GETIVN(u, "SIZE", v, 3, 1, nrow, ncol, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(v[2], 9);
  CharArray names(12, {Dim(3)});
  GETCVC(u, "ELEM", names, 3, 1, 3, 12, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names(3).trimmed(), "j3");
}

TEST_F(BudxTest, OneSolutionLeavesHeaderArraySectionsAlone) {
  solution_files();
  usual();
  r.NMSOL = 1;
  // With one solution there is nothing to combine, so the final file must keep its size and the
  // solution's own file must stay.
  const auto before = fs::file_size(dir + "/f1v2");
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(fs::file_size(dir + "/f1v2"), before);
  EXPECT_TRUE(fs::exists(dir + "/f1v5"));
  EXPECT_FALSE(printed("Beginning the update"));
}

TEST_F(BudxTest, ThreeTRuleOfTheOtherProgramKind) {
  solution_files();
  r.kind = "jv";
  prog.push_back(Rec().t("st", 2));
  sf(1, 1);
  prog.push_back(Rec().t("3t", 2));
  wr("FLOW", "F001", 2, {1, 2}, 'r', true);
  // The first "3t" is followed by its write and passes. This one is followed by "ef", which raises
  // the error.
  prog.push_back(Rec().t("3t", 2));
  ef();
  run();
  EXPECT_EQ(err.trimmed(), "E-Expect wr");
}

}  // namespace
}  // namespace qm
