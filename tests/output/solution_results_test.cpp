// The result blocks of the Solution file and the verbal description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/solution_results.hpp"
#include "output/verbal_description.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Checks the value blocks that ZVWCNS writes to a Solution file and the lines kept as a run's
// verbal description. Where a block is written, the unit is closed and the file read back as raw
// records, whose positions, sizes and bytes are compared. The description tests call FXVDCF for
// Command file text, VBDSC for typed lines, and method_line or VBDSCE for the lines the program
// adds. FXVDCF and VBDSC leave their result in VERBAL_DESCRIPTION, which outlives a test, so it
// must be reset between cases.
class ResultsTest : public OutputTest {
protected:
  // Two reported variables of sizes 2 and 3; components 1 and 3 of the
  // second are retained, the whole first.
  void SetUp() override {
    OutputTest::SetUp();
    rc.nrep = 2;
    rc.sizes = Arr<const int32_t>(sizes, 2);
    rc.MMLIST = 10;
    // A count equal to the variable's size keeps it whole and takes no list entry; a smaller count
    // has its component numbers in CNDLST. Here 2 of 2 needs none and 2 of 3 needs the entries 1
    // and 3, hence TCNLST = 2.
    rc.CMCOUNT = Arr<int32_t>(counts, 2);
    rc.TCNLST = 2;
    rc.CNDLST = Arr<int32_t>(list, 10);
    rc.SIMRW = Arr<float>(work, 10);
    rc.MMCOMP = 10;
    rc.CMPWK1 = Arr<int32_t>(wk1, 10);
    rc.CMPWK3 = Arr<int32_t>(wk3, 10);
  }
  // Passes the full column of five values; picking the retained ones is left to ZVWCNS through rc.
  // The 4 and "gragg " become the block description "4-step gragg".
  void write(int32_t u, CChr kind, CChr header, int32_t nblocks, int32_t block) {
    ZVWCNS(u, 5, Arr<const float>(column, 5), rc, 8000, 0, false, kind, header, 4, "gragg ",
           nblocks, block, err);
  }
  int32_t sizes[2] = {2, 3};
  int32_t counts[2] = {2, 2};
  int32_t list[10] = {1, 3};
  float work[10] = {};
  int32_t wk1[10] = {}, wk3[10] = {};
  // Values 1 and 2 belong to the first variable, 3 to 5 to the second, so the retained ones are
  // 1.5, 2.5, 10 and 30, and 20 must not reach the file.
  float column[5] = {1.5f, 2.5f, 10.0f, 20.0f, 30.0f};
  RetainedColumns rc;
};

// Reads four bytes of the record as an integer and copies the bits into a float; a cast would
// convert the number instead.
float real_at(const std::string& r, size_t off) {
  const int32_t i = int_at(r, off);
  float f;
  std::memcpy(&f, &i, 4);
  return f;
}

TEST_F(ResultsTest, TheCumulativeSolutionHoldsTheRetainedValuesInColumnOrder) {
  const int32_t u = new_file("c.sl4");
  write(u, "n", "CUMS", 0, 0);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  const std::vector<std::string> r = records_of("c.sl4");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "CUMS");
  EXPECT_EQ(r[1].size(), 8u);
  // Four retained values, not the column's five.
  EXPECT_EQ(int_at(r[1], 4), 4);
  EXPECT_EQ(r[2].size(), 12u);
  EXPECT_EQ(int_at(r[2], 4), 0);
  EXPECT_EQ(int_at(r[2], 8), 0);
  // 16 bytes come before the values, then four reals of 4 bytes each, at offsets 16, 20, 24 and
  // 28.
  ASSERT_EQ(r[3].size(), 16u + 16u);
  EXPECT_EQ(int_at(r[3], 8), 4);
  const std::vector<float> v = {real_at(r[3], 16), real_at(r[3], 20), real_at(r[3], 24),
                                real_at(r[3], 28)};
  EXPECT_EQ(v, (std::vector<float>{1.5f, 2.5f, 10.0f, 30.0f}));
  EXPECT_TRUE(printed("(Final solution written to Solution file.)"));
}

TEST_F(ResultsTest, AllIndividualSolutionsShareOneHeadWrittenWithTheFirst) {
  const int32_t u = new_file("s.sl4");
  write(u, "a", "STLS", 2, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The first call writes three head records and five for its block; the second adds five, 13 in
  // all. The head is thus r[0] to r[2], and the blocks start at r[3] and r[8].
  const size_t after_first = 3 + 5 + 0;
  write(u, "a", "STLS", 2, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  const std::vector<std::string> r = records_of("s.sl4");
  ASSERT_EQ(r.size(), after_first + 5);
  EXPECT_EQ(r[0], "STLS");
  EXPECT_EQ(int_at(r[1], 4), 2);  // blocks in the series
  EXPECT_EQ(int_at(r[2], 4), 4);  // M
  EXPECT_EQ(int_at(r[3], 8), 1);
  // The text follows 4 leading bytes and is padded with blanks to 77 characters, 12 of text and 65
  // blanks, so the untrimmed record is compared.
  EXPECT_EQ(r[4].substr(4), std::string("4-step gragg") + std::string(65, ' '));
  EXPECT_EQ(int_at(r[8], 8), 2);  // the second block: its number, no head
  EXPECT_EQ(std::count(r.begin(), r.end(), std::string("STLS")), 1);
}

TEST_F(ResultsTest, LevelsBlocksAreDescribedAndReportedAfterTheThird) {
  const int32_t u = new_file("l.sl4");
  for (int32_t b = 1; b <= 3; ++b) {
    // Emptied before each block, so that a message found belongs to this call and not to an
    // earlier one.
    screen.out.clear();
    write(u, "L", "STLV", 3, b);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(printed("(Original and final levels values written to Solution file.)"), b == 3);
  }
  close(u);
  const std::vector<std::string> r = records_of("l.sl4");
  // With three head records and five to a block, the description is the second record of its
  // block: r[4] for block 1 and r[14] for block 3 (3 + 2 * 5 + 1).
  EXPECT_EQ(CChr(r[4].substr(4)).trimmed(), "Original (that is, pre-simulation) levels values");
  EXPECT_EQ(CChr(r[14].substr(4)).trimmed(), "Changes in levels values");
}

TEST_F(ResultsTest, ASubtotalGetsItsValuesOnly) {
  const int32_t u = new_file("t.sl4");
  write(u, "S", "STLS", 0, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  // A single record: neither header nor description is written with a subtotal, though the call
  // passes "STLS".
  EXPECT_EQ(records_of("t.sl4").size(), 1u);
  EXPECT_TRUE(printed("Subtotal 2 written to Solution file,"));
}

TEST_F(ResultsTest, InvalidPairsOfHeaderAndKindAreRefused) {
  const int32_t u = new_file("x.sl4");
  // Kind "a" goes with STLS and "L" with STLV; the first two pairs cross them and the third has an
  // unknown header.
  for (auto [kind, header] : {std::pair{"a", "STLV"}, std::pair{"L", "STLS"}, std::pair{"a", "XXXX"}}) {
    // Without this the message of the pair before could satisfy the check for a call that set no
    // error.
    err.blank_out();
    write(u, kind, header, 1, 1);
    EXPECT_EQ(err.trimmed(), "E-HEAD/SSL problem") << header << kind;
  }
}

// --- verbal description --------------------------------------------------------

class VerbalTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    VERBAL_DESCRIPTION::reset();
  }
  void TearDown() override {
    VERBAL_DESCRIPTION::reset();
    OutputTest::TearDown();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    // NUMDES counts the lines in use, while MMDESC is the room for them and may be larger.
    // Trimming leaves a leading blank in place, which the expected " first line" relies on.
    for (int32_t i = 1; i <= VERBAL_DESCRIPTION::NUMDES; ++i) {
      v.push_back(CChr(VERBAL_DESCRIPTION::DESC(i)).trimmed());
    }
    return v;
  }
  // Shared by the tests; the number of solutions passed along says how many entries count, so 1
  // gives "Steps = 2." and 2 gives "Steps = 2,4.".
  int32_t steps[3] = {2, 4, 6};
};

TEST_F(VerbalTest, TheMethodLineStatesMethodStepsAndSubintervals) {
  struct Case {
    int32_t nsol, nsubin;
    bool autacc;
    const char* line;
  };
  // The subintervals are named when there is more than one, but automatic accuracy replaces them:
  // 5 subintervals with it on give no count.
  for (const Case& c : {Case{3, 3, false, "[Solution method is gragg. Steps = 2,4,6. 3 subintervals.]"},
                        Case{1, 1, false, "[Solution method is gragg. Steps = 2.]"},
                        Case{2, 5, true, "[Solution method is gragg. Steps = 2,4. Automatic accuracy.]"}}) {
    EXPECT_EQ(method_line({"gragg ", c.nsol, steps, c.nsubin, c.autacc}).trimmed(), c.line);
  }
}

TEST_F(VerbalTest, TheCommandFileDescriptionKeepsItsLinesAndGetsTheProgramsLines) {
  // A long line of the Command file is broken at a blank from column 50 to
  // 79; without one there, after its 79th character.
  struct Case {
    std::string line;
    std::vector<std::string> kept;
  };
  // In the second case the blank is at column 3, too early to break at, so the cut falls after
  // character 79. In the third it is at column 61: the line ends there and the blank is dropped.
  // In the fourth the 90 z's left over are cut again, into 79 and 11.
  const Case cases[] = {
      {std::string(85, 'x'), {std::string(79, 'x'), std::string(6, 'x')}},
      {"ab " + std::string(82, 'x'), {"ab " + std::string(76, 'x'), std::string(6, 'x')}},
      {std::string(60, 'y') + " " + std::string(30, 'z'), {std::string(60, 'y'), std::string(30, 'z')}},
      {std::string(60, 'y') + " " + std::string(90, 'z'),
       {std::string(60, 'y'), std::string(79, 'z'), std::string(11, 'z')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts every case from an empty description; otherwise the lines of the case before would
    // remain in VERBAL_DESCRIPTION.
    SetUp();
    load_cmf("method = euler ;\nverbal description = first line\n" + c.line + "\nlast ;\n");
    FXVDCF({"euler ", 1, steps, 1, false}, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The blank after the equals sign stays on the first line. The method and Command file lines
    // follow the user's text.
    std::vector<std::string> want = {" first line"};
    want.insert(want.end(), c.kept.begin(), c.kept.end());
    for (const char* l : {"last", "[Solution method is euler. Steps = 2.]", "[CMF file: sim.cmf]"})
      want.push_back(l);
    EXPECT_EQ(lines(), want);
    EXPECT_TRUE(printed("VERBAL DESCRIPTION IS AS FOLLOWS:"));
  }
}

TEST_F(VerbalTest, MissingAndRepeatedDescriptionsStopTheRun) {
  load_cmf("method = euler ;\n");
  FXVDCF({"euler ", 1, steps, 1, false}, err);
  EXPECT_EQ(err.trimmed(), "E-no verbal description");
  EXPECT_TRUE(printed(" Verbal description missing."));
  // The second half needs a fresh start, since it expects a different error from the same call.
  SetUp();
  load_cmf("verbal description = one ;\nverbal description = two ;\n");
  FXVDCF({"euler ", 1, steps, 1, false}, err);
  EXPECT_EQ(err.trimmed(), "E-Repeated verbal description");
  EXPECT_TRUE(printed("  This is not allowed."));
}

TEST_F(VerbalTest, AOneLineDescriptionHasRoomForThreeMoreLines) {
  load_cmf("verbal description = just one ;\n");
  FXVDCF({"euler ", 1, steps, 1, false}, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Room is one user line plus three: the method line and up to two for the file name. The short
  // name here needs one, so three of the four are used.
  EXPECT_EQ(VERBAL_DESCRIPTION::MMDESC, 4);
  EXPECT_EQ(lines(), (std::vector<std::string>{" just one", "[Solution method is euler. Steps = 2.]",
                                               "[CMF file: sim.cmf]"}));
}

// The words on the statement's own line (stored as words, not as a kept
// line) are broken as a kept line is: their end was dropped after 79
// characters.
TEST_F(VerbalTest, TheStatementsOwnLongLineIsBrokenAsAKeptLine) {
  std::string words;
  // Builds word10 to word34: 25 words of 6 characters and 24 blanks, 174 characters, which cannot
  // fit on two lines of 79.
  for (int k = 0; k < 25; ++k) words += (k ? " word" : "word") + std::to_string(10 + k);
  load_cmf("method = euler ;\nverbal description = " + words + " ;\n");
  FXVDCF({"euler ", 1, steps, 1, false}, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 4u);
  std::string joined;
  // Leaves out the last two lines, which the program adds. Joining the others with a blank puts
  // back the one dropped at each break, so any lost or split word shows up in the comparison.
  for (size_t k = 0; k + 2 < l.size(); ++k) {
    EXPECT_LE(l[k].size(), 79u) << l[k];
    joined += (k ? " " : "") + l[k];
  }
  EXPECT_EQ(joined, " " + words);
  EXPECT_EQ(l[l.size() - 2], "[Solution method is euler. Steps = 2.]");
}

TEST_F(VerbalTest, TerminalLinesEndAtTheEndMarkInAnyCase) {
  struct Case {
    std::vector<std::string> typed;
    std::vector<std::string> lines;
  };
  // The 180 characters of the third case have no blank and are cut into 79, 79 and 22. In the last
  // case the two-byte character would occupy bytes 79 and 80, so the line ends at 78 and the
  // character moves down whole.
  for (const Case& c :
       {Case{{"first", "second", "**END"}, {"first", "second", "[Solution method is euler. Steps = 2.]"}},
        Case{{"**end"}, {"[Solution method is euler. Steps = 2.]"}},
        // A line typed longer than 79 characters is kept in lines of 79
        // (its end was dropped), broken at a blank as a Command file's line
        // is (words were cut in two), a character of several bytes whole.
        Case{{std::string(79, 'x') + std::string(100, 'y') + "z", "**end"},
             {std::string(79, 'x'), std::string(79, 'y'), std::string(21, 'y') + "z",
              "[Solution method is euler. Steps = 2.]"}},
        Case{{[] {
                // Sixty words. 26 of them with their blanks take 77 characters and a 27th would
                // end at 80, so the lines hold 26, 26 and 8 words.
                std::string w;
                for (int k = 0; k < 60; ++k) w += "w1 ";
                return w;
              }(),
              "**end"},
             {[] {
                std::string w = "w1";
                for (int k = 1; k < 26; ++k) w += " w1";
                return w;
              }(),
              [] {
                std::string w = "w1";
                for (int k = 1; k < 26; ++k) w += " w1";
                return w;
              }(),
              [] {
                std::string w = "w1";
                for (int k = 1; k < 8; ++k) w += " w1";
                return w;
              }(),
              "[Solution method is euler. Steps = 2.]"}},
        Case{{std::string(78, 'x') + "\xc3\xa9" + "y", "**end"},
             {std::string(78, 'x'), "\xc3\xa9y", "[Solution method is euler. Steps = 2.]"}}}) {
    VERBAL_DESCRIPTION::reset();
    coretest::Typing typing(c.typed);
    VBDSC({"euler ", 1, steps, 1, false}, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(lines(), c.lines);
    // Typed text gets exactly the room it fills, the method line included, and no Command file
    // line.
    EXPECT_EQ(VERBAL_DESCRIPTION::MMDESC, static_cast<int32_t>(c.lines.size()));
  }
  EXPECT_TRUE(printed(" VERBAL DESCRIPTION"));
  EXPECT_FALSE(printed("VERBAL DESCRIPTION IS AS FOLLOWS"));
}

TEST_F(VerbalTest, ACommandFileNameTooLongForTheRoomLeftIsLeftOut) {
  load_cmf("verbal description = one ;\n");
  // The name has 154 characters; with "[CMF file: " and "]" that makes 166, more than the 158 of
  // the two lines left. The line is dropped without an error.
  KQBAS1::CMDFIL = std::string(150, 'a') + ".cmf";
  FXVDCF({"euler ", 1, steps, 1, false}, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(lines(), (std::vector<std::string>{" one", "[Solution method is euler. Steps = 2.]"}));
}

TEST_F(VerbalTest, ALongCommandFileNameRunsOverTwoLines) {
  load_cmf("verbal description = one ;\n");
  const std::string name = std::string(70, 'b') + ".cmf";
  KQBAS1::CMDFIL = name;
  // Goes in as the number of lines already filled and comes back as the new total: one method line
  // and two for the name make 4.
  int32_t n = 1;
  CharArray d(79, {4});
  d(1).assign("x");
  VBDSCE(4, n, d, {"euler ", 1, steps, 1, false}, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(n, 4);
  // "[CMF file: " takes 11 of the 79 columns, leaving 68 for the name; its last 6 characters and
  // the bracket go on the next line.
  EXPECT_EQ(CChr(d(3)).trimmed(), "[CMF file: " + name.substr(0, 68));
  EXPECT_EQ(CChr(d(4)).trimmed(), name.substr(68) + "]");
}

}  // namespace
}  // namespace qm::outtest
