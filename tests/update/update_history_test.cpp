// ZVWHS: the history lines of an updated data file, as the "XXHS" array
// of a Header Array file and as comment lines of a text data file.
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "update/update_history.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

using History = UpdateTest;

// Checks the history text that ZVWHS writes, by comparing whole lines. For a Header Array file the
// records are read back and the five lines are compared as one block of 60-character fields; for a
// text file, text_history writes a fresh file and returns its lines. The date in the expected text
// is the one that the base fixture's fixed clock supplies.
const char* kIdent = "<qm4471 31-MAR-2005 (a ZEPLA-generated program)>";

// Appending 60 blanks before the cut makes the result exactly 60 characters for both shorter and
// longer input.
std::string pad60(const std::string& s) { return (s + std::string(60, ' ')).substr(0, 60); }


TEST_F(History, AHeaderArrayFileGetsTheFiveLines) {
  const int32_t u = new_file("upd.har");
  const std::vector<int32_t> steps{2, 4};
  ZVWHS(u, "header", kIdent, " ", 2, in(steps), "gragg", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<std::string> recs = records_of(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].substr(0, 4), "XXHS");
  const std::string want = pad60("31-MAR-2005") + pad60(" This file contains updated data obtained via a") +
                           pad60("  2,4-step simulation using Gragg's method.") +
                           pad60(" This file was written by the program") + pad60(std::string("  ") + kIdent + ".");
  // The last record ends with the data, 5 lines of 60 characters, so its last 300 characters are
  // compared and whatever precedes them is left out of account.
  EXPECT_EQ(recs[2].substr(recs[2].size() - 300), want);
}

// The lines ZVWHS writes to a text file.
std::vector<std::string> text_history(int32_t nsol, std::vector<int32_t> steps,
                                      const char* method, const std::string& ident, Chr err) {
  int32_t u = 0;
  KQUNIT("new", u, err);
  KQUNIT("w80", u, err);
  unitio::open(u, "hist.txt", unitio::Access::create, unitio::Form::formatted);
  ZVWHS(u, "text", ident, " ", nsol, in(steps), method, err);
  // The file is closed before it is read back, so that the whole text is there, and the unit is
  // then handed back to the pool.
  unitio::close(u);
  KQUNIT("end", u, err);
  return testsupport::split_lines(testsupport::slurp("hist.txt"));
}

TEST_F(History, ATextFileGetsCommentLinesFramedByBlankLines) {
  const auto got = text_history(1, {10}, "euler", kIdent, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(got, (std::vector<std::string>{" ", " ! 31-MAR-2005",
                                           " !  This file contains updated data obtained via a",
                                           " !   10-step simulation using Euler's method.",
                                           " !  This file was written by the program",
                                           std::string(" !   ") + kIdent + ".", " "}));
}

TEST_F(History, OneStepIsAJohansenSimulationWhateverTheMethod) {
  for (const char* method : {"euler", "path", "gragg"}) {
    // A single solution of one step has no method to name, so even "path" is accepted here, though
    // the last test shows it refused for two solutions.
    const auto got = text_history(1, {1}, method, kIdent, err);
    ASSERT_TRUE(err.blank()) << method << err.trimmed();
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[3], " !   Johansen simulation.") << method;
  }
}

TEST_F(History, LongLinesAreCutAtColumn60) {
  const std::string ident(70, 'x');
  const auto got = text_history(3, {100000, 200000, 300000}, "midpt", ident, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The text is 65 characters long and is cut to 60 before the prefix is counted, so it ends in
  // "midpoint me".
  EXPECT_EQ(got[3], " ! " + std::string("  100000,200000,300000-step simulation using the midpoint method.").substr(0, 60));
  // Two blanks of indent leave room for 58 of the 70 characters, and the closing full stop is lost
  // as well.
  EXPECT_EQ(got[5], " ! " + std::string("  ") + std::string(58, 'x'));
}

TEST_F(History, AnotherMethodOrFileTypeIsAnInternalError) {
  const std::vector<int32_t> steps{2, 4};
  const int32_t u = new_file("bad.har");
  ZVWHS(u, "xml", kIdent, " ", 2, in(steps), "euler", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected FTYPE");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  // Cleared so that the next message can only come from the second call.
  err.blank_out();
  ZVWHS(u, "header", kIdent, " ", 2, in(steps), "path", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected METHOD");
  // Both calls must fail before writing anything, so the file has no records at all.
  EXPECT_TRUE(records_of(u).empty());
}

}  // namespace
}  // namespace qm::updatetest
