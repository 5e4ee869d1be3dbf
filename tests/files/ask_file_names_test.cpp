// Asking for file names: prompts, suffixes, defaults, the full name built
// from the answer, and what happens after a failed open (another try, a
// refusal, the end of the run in non-recovery mode or for an essential file).
#include <gtest/gtest.h>

#include <deque>

#include "files/ask_file_names.hpp"
#include "files/file_position.hpp"
#include "files/unit_io.hpp"
#include "files_fixture.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::spit;

// Plays the person at the keyboard: a test queues replies in answers, the file routines take them
// one by one, and an empty queue acts as the end of terminal input.
class AskFileNames : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    platform::set_terminal_source([this](std::string& line) {
      // Counts the request before looking at the queue, so a request that finds nothing still
      // shows. A test expecting asked to be 0 therefore also catches a question nobody answered.
      ++asked;
      if (answers.empty()) return false;
      line = answers.front();
      answers.pop_front();
      return true;
    });
  }
  size_t count(const std::string& piece) const {
    size_t n = 0;
    // The next search starts one character past the last hit, so overlapping hits count as well.
    for (size_t p = out.find(piece); p != std::string::npos; p = out.find(piece, p + 1)) ++n;
    return n;
  }
  std::deque<std::string> answers;
  int asked = 0;
  bool ok = false;
  int32_t recl = 0, len = 0;
  Text<512> name;
};

TEST_F(AskFileNames, TheSuffixIsAppendedToTheAnswer) {
  answers = {"run"};
  const int32_t u = unit();
  OPSFL(u, false, " ", "new", "header", true, ".sl4", false, " ", 0, recl, name, len, false, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_TRUE(ok);
  EXPECT_EQ(name.trimmed(), "run.sl4");
  // Three characters of the answer plus four of the suffix give 7; the trailing blanks of the
  // 512-character name are left out.
  EXPECT_EQ(len, 7);
  EXPECT_TRUE(printed("Input the full name (excluding suffix) of this file.")) << out;
  EXPECT_TRUE(printed("(The suffix '.sl4' will be appended automatically to your input.)")) << out;
  EXPECT_TRUE(unitio::connected(u));
  EXPECT_TRUE(unitio::exists("run.sl4"));
}

TEST_F(AskFileNames, AnEmptyAnswerWithoutDefaultIsAFailedOpen) {
  // The empty line answers the request for a name, and "n" answers the question about trying a
  // different one.
  answers = {"", "n"};
  const int32_t u = unit();
  err = "W-left over";
  OPFILE(u, "new", "formatted", name, ok, err);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(err.blank()) << err.trimmed();  // blanked at the start, and no error after a refusal
  EXPECT_TRUE(printed("Input the full name (INCLUDING suffix) of this file.")) << out;
  EXPECT_TRUE(printed("Filenames should not begin with a blank character.")) << out;
  EXPECT_TRUE(printed("Do you wish to enter a different file name?    [Y/n]")) << out;
  EXPECT_FALSE(unitio::connected(u));

  // Another try with a name that works.
  answers = {"", "y", "good.txt"};
  // The same unit serves again because the refused call left it unconnected. The empty name fails,
  // "y" asks for another try, and the third reply is opened.
  OPFILE(u, "new", "formatted", name, ok, err);
  EXPECT_TRUE(ok) << out;
  EXPECT_EQ(name.trimmed(), "good.txt");
}

TEST_F(AskFileNames, NonRecoveryModeEndsTheRunAfterAFailedOpen) {
  KQSREC(false);
  // A single reply is enough here: the failed name ends the run before the question about another
  // file name would need one.
  answers = {""};
  const int32_t u = unit();
  OPFILE(u, "new", "formatted", name, ok, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(ok);
}

TEST_F(AskFileNames, TheDefaultAnswersAnEmptyReplyUntilItHasFailedOnce) {
  spit("run.sl4", "");
  answers = {""};
  const int32_t u = unit();
  KQSEFO(false);
  // The default is given and prompted without its suffix; the suffix is added when the name is
  // used, so 'run' opens run.sl4.
  OPSFOD(u, "run", "old", "formatted", true, ".sl4", name, ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(name.trimmed(), "run.sl4");
  EXPECT_TRUE(printed("Enter a CARRIAGE-RETURN to use the name    'run'.")) << out;
  // Frees the unit, which the second half of the test opens again.
  CLFILE(u, "keep", err);

  // The default names a missing file: after "try again" it is not offered.
  out.clear();
  spit("other.sl4", "");
  answers = {"", "y", "other"};
  OPSFOD(u, "absent", "old", "formatted", true, ".sl4", name, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_TRUE(ok) << out;
  EXPECT_EQ(name.trimmed(), "other.sl4");
  // Two requests for a name are made after out was cleared, but the offer may appear in the first
  // one alone. Had the failed default been offered again, the count would be 2.
  EXPECT_EQ(count("Enter a CARRIAGE-RETURN"), 1u) << out;
  EXPECT_TRUE(printed("**UNABLE TO OPEN FILE 'absent.sl4'.")) << out;
}

TEST_F(AskFileNames, AKnownNameIsNotAskedForAgain) {
  const int32_t u = unit();
  OPFLPS(u, "old", "header", "missing", ".har", name, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_FALSE(ok);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(printed("**UNABLE TO OPEN FILE 'missing.har'.")) << out;
  EXPECT_FALSE(printed("Do you wish")) << out;
  // The full name, suffix included, comes back even though the open failed, so a caller can still
  // name the file.
  EXPECT_EQ(name.trimmed(), "missing.har");
}

TEST_F(AskFileNames, AnEssentialFileThatFailsEndsTheRunEvenInRecoveryMode) {
  const int32_t u = unit();
  // The last true marks the file as essential. Recovery mode would otherwise lead to the retry
  // question, and asked staying at 0 shows that it was skipped.
  OPSFL(u, true, "missing.txt", "old", "formatted", false, " ", false, " ", 0, recl, name, len, true,
        ok, err);
  EXPECT_EQ(err.trimmed(), "E-Unable to open an essential file");
  EXPECT_EQ(asked, 0);
}

TEST_F(AskFileNames, AnAnswerTooLongIsCutToMakeRoomForTheSuffix) {
  answers = {"abcdefghijk"};
  // A field of 12 less 4 for ".sl4" leaves 8, so the 11-character answer is cut to "abcdefgh" and
  // the result fills the field exactly.
  Text<12> small;
  const int32_t u = unit();
  OPSFL(u, false, " ", "new", "formatted", true, ".sl4", false, " ", 0, recl, small, len, false, ok,
        err);
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(small.str(), "abcdefgh.sl4");
  EXPECT_EQ(len, 12);
}

TEST_F(AskFileNames, FaultsOfTheArguments) {
  struct Case {
    bool known;
    const char* given;
    bool append;
    const char* suffix;
    bool offer;
    const char* def;
    int32_t field;
    const char* code;
  };
  // The lengths are chosen to overrun the field: 10 + 4 = 14 and 13 against 12 for a known name,
  // and 9 + 4 = 13 against 12 for a default. The other two rows ask for a suffix or offer a
  // default that is blank.
  const Case cases[] = {
      {true, "abc", true, "   ", false, " ", 20, "E-Invalid SUFFIX"},
      {true, "abcdefghij", true, ".sl4", false, " ", 12, "E-NAME plus SUFFIX too long"},
      {true, "abcdefghijklm", false, " ", false, " ", 12, "E-NAME too long"},
      {false, " ", true, ".sl4", true, "  ", 20, "E-Unexpected DEFNM"},
      {false, " ", true, ".sl4", true, "abcdefghi", 12, "E-DEFNM plus SUFFIX too long"},
  };
  const int32_t u = unit();
  for (const Case& c : cases) {
    out.clear();
    // The result field takes its length at run time, since the length checks measure against it
    // and the rows use 12 and 20.
    VText field(c.field);
    OPSFL(u, c.known, c.given, "new", "formatted", c.append, c.suffix, c.offer, c.def, 0, recl, field,
          len, false, ok, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed("A fatal error has occurred while running this program.")) << c.code << "\n" << out;  // the banner of a program fault
    EXPECT_FALSE(unitio::connected(u));
  }
}

TEST_F(AskFileNames, FormattedFilesGetTheRequestedRecordLength) {
  const int32_t u = unit();
  OPSFL(u, true, "wide.txt", "new", "print", false, " ", false, " ", 132, recl, name, len, false, ok,
        err);
  ASSERT_TRUE(ok) << out;
  // recl carries the length in use back to the caller: the 132 requested by the argument just
  // before it.
  EXPECT_EQ(recl, 132);
  EXPECT_EQ(len, 8);
}

}  // namespace
}  // namespace qm
