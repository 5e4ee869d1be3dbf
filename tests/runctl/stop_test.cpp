// The stop of a run: completion line, warning summary, pending reports,
// the files to delete, the log and report files, and the exit status.
#include "runctl/stop.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "core_test_support.hpp"
#include "files/layout_conversion.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/line_output.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

using coretest::fixed_clock;
using coretest::run_to_stop;
using coretest::ScratchDir;
using coretest::text_unit;
using ::testing::ExitedWithCode;

// An existing file opened for reading and writing on a unit of the pool.
int32_t existing_unit(const std::string& name) {
  ErrText e;
  int32_t u = 0;
  // KQUNIT chooses the unit number and the open call ties the file to it. The file stays open,
  // since the tests hand the unit on to KQSLOG or KQDFRO and leave the rest to KQSTOP.
  KQUNIT("new", u, e);
  unitio::open(u, name, unitio::Access::readwrite, unitio::Form::formatted);
  return u;
}

TEST(StopDeathTest, RunWithoutWarningsEndsWithStatusZero) {
  // KQSTOP ends the process, so each run happens in a child process, and the settings made there
  // do not reach the other tests. The pattern is matched against the child's standard error; with
  // ^ and $ it has to cover the whole output.
  EXPECT_EXIT(run_to_stop([] {
                // Starts with no arithmetic problem pending, because KQSTOP turns an overflow it
                // finds into an error and exit status 1.
                platform::fp_clear();
                ErrText err;
                KQSTOP(err);
              }),
              ExitedWithCode(0), "^  \n  \\(The program has completed without error\\.\\)\n  \n$");
}

TEST(StopDeathTest, WarningSummaryNamesTheLastWarning) {
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                // Adds 1 to the warning count. The count and the text of the last warning come
                // from different places: the text is the code handed to KQSTOP, shown without its
                // "W-".
                KQWRN("in", 1);
                ErrText err("W-Have been duplicate headers");
                KQSTOP(err);
              }),
              ExitedWithCode(0),
              "^  \n  \\(The program has completed without error\\.\\)\n"
              "  \\(There were         1 warnings\\.\\)\n"
              "  \\(If you have a LOG file, search for '%%W' to see them\\.\\)\n"
              "  \\(The last was:\n"
              "   'Have been duplicate headers'\\)\n  \n$");
}

// No warning is counted and the code is blank before the stop. The two positions alone make KQSTOP
// show the duplicate-header message, raise the count to 1 and supply the text of the last warning.
TEST(StopDeathTest, DuplicateHeadersUnderAWarningPolicyBecomeTheLastWarning) {
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                KQRCONM::KQRCON.at(16) = 'w';
                KQRCONM::KQRCON.at(18) = 'y';
                ErrText err;
                KQSTOP(err);
              }),
              ExitedWithCode(0),
              "^  \n %%WARNING. There have been duplicate headers on at least one file.\n"
              " See the LOG file \\(if is one\\) for details.\n  \n"
              "  \n  \\(The program has completed without error\\.\\)\n"
              "  \\(There were         1 warnings\\.\\)\n"
              "  \\(If you have a LOG file, search for '%%W' to see them\\.\\)\n"
              "  \\(The last was:\n"
              "   'Have been duplicate headers'\\)\n  \n$");
}

TEST(StopDeathTest, ManyWarningsWithoutAWarningCode) {
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                // The number is right-aligned in the summary: 123456 follows four blanks where a
                // single 1 follows nine. With a blank code the lines about the last warning are
                // left out. The pattern has no ^, so the lines before the count are not checked
                // here.
                KQWRN("in", 123456);
                ErrText err;
                KQSTOP(err);
              }),
              ExitedWithCode(0),
              "  \\(There were    123456 warnings\\.\\)\n"
              "  \\(If you have a LOG file, search for '%%W' to see them\\.\\)\n  \n$");
}

TEST(StopDeathTest, FatalErrorWithReportFile) {
  // Created outside the child process, so the report the child wrote can still be read after it
  // has ended.
  ScratchDir dir;
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                const int32_t u = text_unit("run.rpt", 612);
                KQSRPT(true, u);
                ErrText err("E-Something went wrong");
                KQSTOP(err);
              }),
              ExitedWithCode(1), "^  \n  \\(The program terminated with an error\\.\\)\n  \n$");
  // The report gives the code in full, "E-" included, unlike the warning summary, which drops its
  // prefix.
  EXPECT_EQ(dir.read("run.rpt"), "Status = error\nError = E-Something went wrong\n");
}

TEST(StopDeathTest, SuccessWithReportFile) {
  ScratchDir dir;
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                const int32_t u = text_unit("run.rpt", 612);
                KQSRPT(true, u);
                ErrText err;
                KQSTOP(err);
              }),
              ExitedWithCode(0), "completed without error");
  // A run that ends well writes the status line alone, with no "Error =" line.
  EXPECT_EQ(dir.read("run.rpt"), "Status = ok\n");
}

TEST(StopDeathTest, OverflowNoticedOnlyAtTheEndFailsTheRun) {
  ScratchDir dir;
  EXPECT_EXIT(run_to_stop([] {
                const int32_t u = text_unit("run.rpt", 612);
                KQSRPT(true, u);
                // 3e38 times 10 is beyond the largest float, about 3.4e38, and so raises the
                // overflow flag. Volatile makes the multiplication happen at run time; a result
                // worked out or dropped by the compiler would raise no flag.
                volatile float big = 3e38f;
                volatile float r = big * 10.0f;
                (void)r;
                // The code is blank when KQSTOP is called. The status 1 and the "E-Arithmetic
                // problem" in the report come entirely from the pending overflow.
                ErrText err;
                KQSTOP(err);
              }),
              ExitedWithCode(1),
              "^ %% Have encountered the arithmetic problem:\n arithmetic overflow\n  \n"
              "  \\(The program terminated with an error\\.\\)\n  \n$");
  EXPECT_EQ(dir.read("run.rpt"), "Status = error\nError = E-Arithmetic problem\n");
}

TEST(StopDeathTest, LogOnlyRunShowsItsClosingLinesOnTheTerminalToo) {
  ScratchDir dir;
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                // Fixes the time and date, which the closing line of the log repeats exactly.
                fixed_clock();
                const int32_t u = text_unit("run.log");
                ErrText err;
                KQSLOG(true, u, "l", err);
                // With mode "l" this line goes to the log and not to the terminal, as the pattern
                // shows; the closing lines from KQSTOP appear in both.
                KQTOWE("t", 0, "x", "only in the log");
                KQSTOP(err);
              }),
              ExitedWithCode(0),
              "^  \n  \\(The program has completed without error\\.\\)\n  \n  \n"
              " \\(Output has also been written to log file 'run\\.log'\\.\\)\n$");
  // The terminal lines up to the completion summary are in the log too;
  // the closing line only there.
  EXPECT_EQ(dir.read("run.log"),
            " only in the log\n  \n  (The program has completed without error.)\n  \n \n"
            " This run ended at 07:04:30 on 31-MAR-2005\n");
}

TEST(StopDeathTest, SilentRunDoesNotNameItsLog) {
  ScratchDir dir;
  EXPECT_EXIT(run_to_stop([] {
                platform::fp_clear();
                fixed_clock();
                const int32_t u = text_unit("run.log");
                ErrText err;
                KQSLOG(true, u, "l", err);
                // Silence empties the terminal, hence the pattern ^$, but the log still receives
                // the completion line and the time the run ended.
                KQSSIL(true);
                KQSTOP(err);
              }),
              ExitedWithCode(0), "^$");
  EXPECT_EQ(dir.read("run.log"),
            "  \n  (The program has completed without error.)\n  \n \n"
            " This run ended at 07:04:30 on 31-MAR-2005\n");
}

// The delete-on-success and delete-on-error files under both outcomes.
struct DeleteCase {
  const char* action;  // "so" or "se"
  bool fatal;
  // The expected outcome: a file goes just when its action fits the way the run ended. "so" with a
  // fatal error keeps the file, "se" with one deletes it.
  bool deleted;
};

TEST(StopDeathTest, FilesNamedForDeletion) {
  const DeleteCase cases[] = {
      {"so", false, true}, {"so", true, false}, {"se", false, false}, {"se", true, true}};
  for (const DeleteCase& c : cases) {
    ScratchDir dir;
    dir.write("victim.txt", "data\n");
    // Has to be there beforehand, because existing_unit opens files that already exist.
    dir.write("log.txt", "");
    EXPECT_EXIT(run_to_stop([&c] {
                  platform::fp_clear();
                  ErrText err;
                  const int32_t log = existing_unit("log.txt");
                  // Mode "b" sends the output to the terminal and the log alike, which lets the
                  // deletion note be checked from the log afterwards.
                  KQSLOG(true, log, "b", err);
                  bool on = true;
                  int32_t u = existing_unit("victim.txt");
                  Text<512> name("victim.txt");
                  // The victim is still open on its unit when it is named here, and no close comes
                  // before KQSTOP.
                  KQDFRO(c.action, on, u, name, err);
                  // Set after the other calls, so that they all run with a blank error text and
                  // just KQSTOP sees the failure.
                  if (c.fatal) err = "E-Failed";
                  KQSTOP(err);
                }),
                ExitedWithCode(c.fatal ? 1 : 0), "");
    EXPECT_EQ(dir.has("victim.txt"), !c.deleted) << c.action << " " << c.fatal;
    // The deletion is reported on the terminal and so in the log.
    const std::string log = dir.read("log.txt");
    // The wording tells which of the two rules applied, so the expected note follows the outcome
    // of the run.
    const std::string note = c.fatal ? " (Ran with error so deleting specified file)\n"
                                     : " (Ran ok so deleting specified file)\n";
    if (c.deleted) {
      // The note is three lines in a row: a blank one, the reason, and the file name, which ends
      // its line.
      EXPECT_NE(log.find("  \n" + note + " (Specified file is victim.txt\n"), std::string::npos)
          << log;
    } else {
      EXPECT_EQ(log.find("deleting"), std::string::npos) << log;
    }
  }
}

// Copies made of files in the plain record layout do not outlive the run,
// whichever way it ends.
TEST(StopDeathTest, ConvertedCopiesAreRemoved) {
  for (const bool fatal : {false, true}) {
    ScratchDir dir;
    dir.write("copy.tmg", "x");
    EXPECT_EXIT(run_to_stop([fatal] {
                  platform::fp_clear();
                  // Adding the name is enough: no unit is opened for the copy, and KQSTOP removes
                  // it after success and after an error.
                  converted_copy_add("copy.tmg");
                  ErrText err;
                  if (fatal) err = "E-Failed";
                  KQSTOP(err);
                }),
                ExitedWithCode(fatal ? 1 : 0), "");
    EXPECT_FALSE(dir.has("copy.tmg")) << fatal;
  }
}

}  // namespace
}  // namespace qm
