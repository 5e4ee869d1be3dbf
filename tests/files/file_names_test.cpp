/*
 * Checks how file names are built, measured, asked for and reported: suffixes from codewords,
 * default names with a new suffix, the question for another name, report entries and comment
 * lines. The tests share the fixture's err and the captured terminal text in out, and both carry
 * over from one call to the next. They are therefore blanked or cleared where a check needs a
 * fresh start, and left alone where a call during a fatal error is the point. Answers to questions
 * come from a queue that stands in for the keyboard, and report and listing files are closed
 * before their contents are compared.
 */
#include "files/file_names.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "files_fixture.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

class Names : public FilesTest {
protected:
  // Answers typed at the terminal, one line each.
  void answers(std::initializer_list<const char*> a) {
    typed.assign(a.begin(), a.end());
    // The source keeps a pointer to this fixture, so it must be removed before the fixture goes;
    // TearDown of the base class does that. With no answers left it returns false instead of
    // taking from an empty queue.
    platform::set_terminal_source([this](std::string& l) {
      if (typed.empty()) return false;
      l = typed.front();
      typed.pop_front();
      return true;
    });
  }
  std::deque<std::string> typed;
};

}  // namespace

TEST_F(Names, SuffixCodewords) {
  struct Case {
    const char* codeword;
    const char* suffix;
  };
  // Blanks after a codeword do not count ("eq   " gives ".eq4"), and a suffix need not resemble
  // its codeword ("smd" gives ".d4t").
  const Case cases[] = {{"sln", ".sl4"}, {"ud7", ".ud7"}, {"eq   ", ".eq4"}, {"smd", ".d4t"},
                        {"paltre_print", ".pi5"}, {"inx", ".inx"}, {"ud3", ".ud3"}, {"axt", ".axt"}};
  for (const Case& c : cases) {
    Text<4> suffix;
    int32_t len = 0;
    KQSUF(c.codeword, suffix, len, err);
    EXPECT_FALSE(isfatal(err)) << c.codeword;
    EXPECT_EQ(suffix.str(), c.suffix);
    EXPECT_EQ(len, 4);
  }
  // Codewords are matched by case, so "SLN" is unknown although "sln" is not. The length comes
  // back as 4 even then.
  for (const char* bad : {"xyz", "SLN", "ud2"}) {
    err.blank_out();
    Text<4> suffix;
    int32_t len = 0;
    KQSUF(bad, suffix, len, err);
    EXPECT_EQ(err.trimmed(), "E-Unknown codeword") << bad;
    EXPECT_EQ(len, 4);
  }
}

TEST_F(Names, NameLength) {
  EXPECT_EQ(NLFNAM("        ", 8, err), 0);
  // A second argument of 0 does not limit the count: the three characters before the trailing
  // blanks are still found.
  EXPECT_EQ(NLFNAM("a.b   ", 0, err), 3);
  EXPECT_EQ(NLFNAM("", 0, err), 0);
  EXPECT_FALSE(isfatal(err));
}

TEST_F(Names, DefaultNameWithANewSuffix) {
  struct Case {
    const char* name;
    const char* suffix;
    bool done;
    const char* result;
  };
  // A new suffix of a dot and two or three characters is taken, while ".sl44" and a lone "." are
  // refused through done, without an error. The old suffix may be longer, as in "run.longsuffix",
  // but there must be one.
  const Case cases[] = {
      {"run.sl4", ".slc", true, "run.slc"},
      {"run.sl4", ".so", true, "run.so"},
      {"run.sl4", ".sl44", false, ""},
      {"run.longsuffix", ".sl4", true, "run.sl4"},
      {"run", ".sl4", false, ""},
      {"run.sl4", ".", false, ""},
      // Only the last component of a path has a suffix.
      {"C:\\a.b\\run", ".sl4", false, ""},
      {"dir.x/run", ".log", false, ""},
      {"dir.x/run.cmf", ".log", true, "dir.x/run.log"},
      {"C:\\a.b\\run.cmf", ".log", true, "C:\\a.b\\run.log"},
      {"/home/u/sim.d/base.har   ", ".sl4", true, "/home/u/sim.d/base.sl4"},
      {"       ", ".sl4", false, ""},
  };
  for (const Case& c : cases) {
    // Both outputs start with the wrong answer, so a call that sets neither is noticed. A refusal
    // must leave the result as it was.
    Text<40> result = "untouched";
    bool done = !c.done;
    KQDFLN(c.name, c.suffix, done, result, err);
    EXPECT_FALSE(isfatal(err)) << c.name;
    EXPECT_EQ(done, c.done) << c.name << " " << c.suffix;
    EXPECT_EQ(result.trimmed(), c.done ? c.result : "untouched") << c.name << " " << c.suffix;
  }
  // A result that does not fit the field is no name at all.
  Text<6> small = "x";
  bool done = true;
  // "run.slc" needs 7 characters and the field has 6.
  KQDFLN("run.sl4", ".slc", done, small, err);
  EXPECT_FALSE(done);
  EXPECT_EQ(small.trimmed(), "x");

  Text<20> r;
  KQDFLN("run.sl4", "sl4", done, r, err);
  EXPECT_EQ(err.trimmed(), "E-Expect . at start of NWSUFF");
}

TEST_F(Names, AskingForAnotherName) {
  bool again = false;
  answers({"Y"});
  KQDFNM(again, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(again);
  EXPECT_TRUE(printed("Do you wish to enter a different file name?    [Y/n]"));
  // An empty line takes the default, the capital Y of the prompt.
  answers({""});
  KQDFNM(again, err);
  EXPECT_TRUE(again);
  out.clear();
  answers({"n"});
  KQDFNM(again, err);
  EXPECT_FALSE(again);
  EXPECT_TRUE(printed("  (Not attempting again to open the file.)"));

  KQSREC(false);
  answers({"y"});
  // Starts as true so that the false below can only come from the refused call.
  again = true;
  KQDFNM(again, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(again);
}

TEST_F(Names, ReportFileEntries) {
  const int32_t rep = unit();
  ASSERT_EQ(unitio::open(rep, "report.txt", unitio::Access::create, unitio::Form::formatted), 0);
  const int32_t u = unit();
  ASSERT_EQ(unitio::open(u, "model.sl4", unitio::Access::create, unitio::Form::formatted), 0);
  // No report file in use: nothing is written.
  KQFNRP("Solution file", u, err);
  EXPECT_FALSE(isfatal(err));
  KQSRPT(true, rep);
  KQFNRP("Solution file", u, err);
  EXPECT_FALSE(isfatal(err));
  // A unit without a file: an inquiry error, silent during a fatal error.
  KQFNRP("Nothing", 70, err);
  EXPECT_EQ(err.trimmed(), "E-INQUIRE ERROR");
  EXPECT_TRUE(printed("   ** INQUIRE ERROR on unit number     70."));
  out.clear();
  // err is deliberately not blanked here: the error left by the call above is what keeps this one
  // silent.
  KQFNRP("Nothing", 70, err);
  EXPECT_EQ(err.trimmed(), "E-INQUIRE ERROR");
  EXPECT_EQ(out, "");
  // Entries are still written during a fatal error.
  KQFNRP("Log file", u, err);
  unitio::close(rep);
  EXPECT_EQ(slurp("report.txt"), "Solution file = model.sl4\nLog file = model.sl4\n");
}

TEST_F(Names, FileNameCommentLines) {
  const int32_t u = unit();
  // 56 is the longest name that stays on one line: 19 characters up to the opening quote, 56 of
  // name and 3 to close make 78. With 57 the line would have 79, and the name moves to a line of
  // its own.
  const std::string n56(56, 'n');
  ASSERT_EQ(unitio::open(u, n56, unitio::Access::create, unitio::Form::formatted), 0);
  // Unit 0 sends the lines to the terminal, so they arrive in out.
  KQIEFN(0, u, "Opened new file", err);
  ASSERT_FALSE(isfatal(err));
  auto l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(CChr(l[0]).len_trim(), 0);  // a blank line
  EXPECT_EQ(l[1], " (Opened new file '" + n56 + "'.)");
  unitio::close(u, true);

  const std::string n57(57, 'm');
  ASSERT_EQ(unitio::open(u, n57, unitio::Access::create, unitio::Form::formatted), 0);
  out.clear();
  KQIEFN(0, u, "Opened new file", err);
  l = lines();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1], " (Opened new file");
  EXPECT_EQ(l[2], "  '" + n57 + "'.)");

  // To a file unit the lines are comment lines.
  const int32_t f = unit();
  ASSERT_EQ(unitio::open(f, "listing.txt", unitio::Access::create, unitio::Form::formatted), 0);
  KQIEFN(f, u, "Opened new file", err);
  unitio::close(f);
  const auto fl = split_lines(slurp("listing.txt"));
  ASSERT_EQ(fl.size(), 3u);
  EXPECT_EQ(fl[1], " ! (Opened new file");
  EXPECT_EQ(fl[2], " ! '" + n57 + "'.)");
  unitio::close(u, true);

  // No file on the unit.
  KQIEFN(0, u, "Opened new file", err);
  EXPECT_EQ(err.trimmed(), "E-INQUIRE ERROR");
}
