// The basic options: selections and deselections, the start-up's selection
// from the command line and from the menu, the report file, the files to
// delete and the DEBUG switches.
#include "runctl/basic_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/line_output.hpp"
#include "runctl/log_file.hpp"
#include "runctl/platform.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

using coretest::kIdent;
using coretest::Typing;
using testsupport::contains;

// A run in a scratch directory after the start of the temporary log, with
// the command line's results set as given.
struct OptionsRun : coretest::StartedRun {
  explicit OptionsRun(bool start_log = true) {
    using namespace KQBAS1;
    LOGCML = LONCML = STICML = CMFCML = false;
    LOGFIL.blank_out();
    STIFIL.blank_out();
    CMDFIL.blank_out();
    PROGRAMFULLPATHNAMEKNOWN = CURRENTDIRECTORYKNOWN = false;
    if (start_log) {
      ErrText err;
      KQTLOG(kIdent, err);
      EXPECT_TRUE(err.blank());
    }
  }
  ~OptionsRun() {
    // Every unit still connected is closed (files are in the scratch dir).
    for (int32_t u = 1; u <= 92; ++u) unitio::close(u);
  }
  std::string file(const std::string& name) {
    for (int32_t u = 1; u <= 92; ++u) unitio::flush(u);
    return dir.read(name);
  }
};

TEST(BasicOptions, TheTenCodes) {
  ErrText err;
  for (const char* c : {"bat", "bpr", "sti", "sif", "log", "asi", "rpt", "klg", "dro", "dre"}) {
    bool is = false;
    KQBOP(c, is, err);
    EXPECT_TRUE(is) << c;
  }
  for (const char* c : {"BAT", "xyz", "ba", "   ", "deb"}) {
    bool is = true;
    KQBOP(c, is, err);
    EXPECT_FALSE(is) << c;
  }
}

TEST(BasicOptions, CommandLineStoredInputAndLogOnly) {
  OptionsRun run;
  run.dir.write("a.sti", "1\n");
  KQBAS1::STICML = true;
  KQBAS1::STIFIL = "a.sti";
  KQBAS1::LONCML = true;
  KQBAS1::LOGFIL = "a.log";
  KQTOWE("t", 0, "x", "before the options");
  ErrText err;
  KQCBOP(kIdent, true, err);
  ASSERT_TRUE(err.blank()) << err.str();
  // Log first, in mode "l", then the Stored-input file, without questions.
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'l');
  EXPECT_EQ(KQRCONM::KQRCON.at(9), 'u');
  EXPECT_EQ(KQRCONM::KQRCON.at(1), 'n') << "non-recovery mode";
  EXPECT_FALSE(run.dir.has("kqxx1.log")) << "the temporary log was taken over";
  const std::string log = run.file("a.log");
  EXPECT_TRUE(contains(log, " This KORVANE log file was created at 07:04:30 on 31-MAR-2005"));
  EXPECT_TRUE(contains(log, " before the options\n"));
  EXPECT_TRUE(contains(log, " Sending output just to a log file\n"));
  EXPECT_TRUE(contains(log, " (Opening Stored-input file 'a.sti')\n"));
  EXPECT_TRUE(contains(log, " Taking inputs from a Stored-input file\n"));
  // Once the log took over, nothing reaches the terminal.
  EXPECT_TRUE(contains(run.screen.out, " (Processing command line options.)\n"));
  EXPECT_TRUE(contains(run.screen.out, " (Opening log file 'a.log')\n"));
  EXPECT_FALSE(contains(run.screen.out, "Sending output"));
  EXPECT_FALSE(contains(run.screen.out, "Taking inputs"));
}

TEST(BasicOptions, CommandFileAndLogOpenOnlyTheLog) {
  OptionsRun run;
  KQBAS1::CMFCML = true;
  KQBAS1::CMDFIL = "x.cmf";
  KQBAS1::LOGCML = true;
  KQBAS1::LOGFIL = "y.log";
  ErrText err;
  KQCBOP(kIdent, true, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'b');
  EXPECT_EQ(KQRCONM::KQRCON.at(9), 'n');
  EXPECT_TRUE(run.dir.has("y.log"));
  EXPECT_FALSE(run.dir.has("kqxx1.log"));
  EXPECT_TRUE(contains(run.screen.out, " Sending output to a log file (and the terminal)\n"));
}

TEST(BasicOptions, MissingStoredInputFileFromTheCommandLineStopsTheRun) {
  OptionsRun run;
  KQBAS1::STICML = true;
  KQBAS1::STIFIL = "missing.sti";
  ErrText err;
  KQCBOP(kIdent, true, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
}

TEST(BasicOptions, MenuSelectionsStatusAndEnd) {
  OptionsRun run;
  Typing typing({"batch", "-BAT", "bpr", "/", "-dro", "xyz", "klg", ""});
  ErrText err;
  KQCBOP(kIdent, false, err);
  ASSERT_TRUE(err.blank()) << err.str();
  const std::string& out = run.screen.out;
  EXPECT_TRUE(contains(out, " Running in batch\n"));
  EXPECT_TRUE(contains(out, " Not running in batch\n"));
  EXPECT_TRUE(contains(out, " Brief prompts\n"));
  EXPECT_TRUE(contains(out, " Invalid option\n"));
  EXPECT_TRUE(contains(out, " Keeping temporary log file\n"));
  // The menu was shown twice ("/"), with its marks and its lines.
  size_t shown = 0;
  for (size_t p = out.find("KORVANE OPTIONS"); p != std::string::npos;
       p = out.find("KORVANE OPTIONS", p + 1))
    ++shown;
  EXPECT_EQ(shown, 2u);
  EXPECT_TRUE(contains(out, "\n       BAT Run in batch              STI Take inputs from a "
                            "Stored-input file\n"));
  EXPECT_TRUE(contains(out, "\n   --> BPR Brief prompts             SIF Store inputs on a file\n"));
  EXPECT_TRUE(contains(out, " Select an option   :  <opt>      Deselect an option      : -<opt>\n"));
  EXPECT_TRUE(contains(out, " Redisplay options  : /           Finish option selection : Carriage return\n"));
  // End: brief prompts, recovery mode kept, the kept temporary log is the log.
  EXPECT_EQ(KQRCONM::KQRCON.at(5), 'b');
  EXPECT_EQ(KQRCONM::KQRCON.at(1), 'r');
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'b');
  EXPECT_TRUE(run.dir.has("kqxx1.log"));
  EXPECT_EQ(typing.left(), 0u);
}

TEST(BasicOptions, MenuWithoutChoicesDeletesTheTemporaryLog) {
  OptionsRun run;
  Typing typing({""});
  ErrText err;
  KQCBOP(kIdent, false, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'n');
  EXPECT_FALSE(run.dir.has("kqxx1.log"));
}

TEST(BasicOptions, StoringInputsBeginsWithTheBatchLine) {
  OptionsRun run;
  Typing typing({"stored.sti", "an answer"});
  BasicOptions o;
  ErrText err;
  KQPBOP("+", "sif", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "Storing inputs on a file");
  EXPECT_TRUE(o.storing);
  EXPECT_TRUE(o.batch);
  EXPECT_EQ(KQRCONM::KQRCON.at(1), 'n');
  Text<20> answer;
  KQINCS(answer, err);
  EXPECT_EQ(run.file("stored.sti"), "bat  !  This runs the program in \"batch\" mode\nan answer\n");

  // A second file is refused (it had taken the inputs from there on, the
  // first left open and cut short); at the terminal the menu goes on.
  Typing second({"other.sti"});
  KQPBOP("+", "sif", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "(Inputs are already being stored on a file)");
  EXPECT_TRUE(contains(run.screen.out, "  Inputs are already being stored on a file.\n"));
  EXPECT_FALSE(run.dir.has("other.sti"));
  KQINCS(answer, err);
  EXPECT_EQ(run.file("stored.sti"), "bat  !  This runs the program in \"batch\" mode\nan answer\nother.sti\n");
  // The refused answer read and stored as the menu reads it is taken out of
  // the file again (read again, it opened a file of the next answer's name).
  Typing third({"SIF  ! again", "last"});
  KQINCS(answer, err);
  KQPBOP("+", "sif", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << err.str();
  KQINCS(answer, err);
  EXPECT_EQ(run.file("stored.sti"), "bat  !  This runs the program in \"batch\" mode\nan answer\nother.sti\nlast\n");

  // Adding to an incomplete file ends the storing: its file is deleted.
  run.dir.write("part.sti", "1\n");
  Typing more({"part.sti"});
  KQPBOP("+", "asi", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "Adding to incomplete Stored-input file");
  EXPECT_EQ(o.sti.at(1), 'a');
  EXPECT_FALSE(o.storing);
  EXPECT_EQ(KQRCONM::KQRCON.at(11), 'n');
  EXPECT_EQ(KQRCONM::KQRCON.at(9), 'a');
  EXPECT_FALSE(run.dir.has("stored.sti"));
  // A second Stored-input file is refused whatever the mode.
  KQPBOP("+", "sti", o, kIdent, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
}

// Inputs stored on an incomplete Stored-input file the terminal completes
// (the run control stores them; the menu's own storing is off): "sif" is
// refused as well, and the file keeps what it had.
TEST(BasicOptions, StoringIsRefusedWhileAnIncompleteFileStoresTheInputs) {
  OptionsRun run;
  const int32_t u = run.screen.open_file(512);
  KQSSIF(true, u);
  Typing typing({"other.sti"});
  BasicOptions o;
  ErrText err;
  KQPBOP("+", "sif", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "(Inputs are already being stored on a file)");
  EXPECT_FALSE(o.storing);
  EXPECT_FALSE(run.dir.has("other.sti"));
  KQSSIF(false, 0);
}

// An incomplete Stored-input file: while it is read, "sif" is refused (the
// answers to come are added to it; a file chosen then kept its first line
// alone); once the terminal completes it, "sti" and "asi" are refused at the
// terminal and the menu goes on (it had been fatal, said of input from a
// file).
TEST(BasicOptions, NoOtherStoredInputFileWhileAnIncompleteOneIsCompleted) {
  OptionsRun run;
  BasicOptions o;
  o.sti = "a";
  ErrText err;
  for (const char* code : {"sti", "asi"}) {
    SCOPED_TRACE(code);
    Typing typing({"other.sti"});
    KQPBOP("+", code, o, kIdent, err);
    EXPECT_TRUE(err.blank()) << err.str();
    EXPECT_EQ(o.status.trimmed(), "(Adding to incomplete Stored-input file)");
    EXPECT_TRUE(contains(run.screen.out, "  The answers are being added to an incomplete Stored-input file.\n"));
    EXPECT_EQ(o.sti.at(1), 'a');
  }
  // "-sif" there: the inputs are stored on that file, the user's, which is
  // kept (deselected as a storing file, it was deleted).
  run.dir.write("kept.sti", "1\n-sif\n");
  int32_t k = 0;
  KQUNIT("new", k, err);
  ASSERT_EQ(unitio::open(k, run.dir.path() + "/kept.sti", unitio::Access::readwrite, unitio::Form::formatted), 0);
  unitio::seek(k, unitio::size_of(k));
  KQSSIF(true, k);
  KQPBOP("-", "sif", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "(Adding to incomplete Stored-input file)");
  unitio::flush(k);
  EXPECT_EQ(run.file("kept.sti"), "1\n");
  KQSSIF(false, 0);
  unitio::close(k);
  run.dir.write("part.sti", "1\n");
  const int32_t u = run.screen.open_file(512);
  KQSSTI("a", u, err);
  ASSERT_TRUE(err.blank()) << err.str();
  Typing typing({"x.sti"});
  KQPBOP("+", "sif", o, kIdent, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(run.dir.has("x.sti"));
  err.blank_out();
  KQSSTI("n", 0, err);
}

// "sti FILE" while inputs are stored: the two answers are taken out of the
// storing file, which gets the answers read from FILE instead (read again,
// it was refused for naming another Stored-input file).
TEST(BasicOptions, AStoredInputFileChosenWhileStoringLeavesNoTraceInTheStoringFile) {
  OptionsRun run;
  BasicOptions o;
  ErrText err;
  {
    Typing typing({"stored.sti"});
    KQPBOP("+", "sif", o, kIdent, err);
    ASSERT_TRUE(err.blank()) << err.str();
  }
  run.dir.write("b.sti", "cmf\n");
  Typing typing({"sti", "b.sti"});
  Text<20> answer;
  KQINCS(answer, err);
  KQPBOP("+", "sti", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.sti.at(1), 'u');
  KQINCS(answer, err);
  EXPECT_EQ(answer.trimmed(), "cmf");
  EXPECT_EQ(run.file("stored.sti"), "bat  !  This runs the program in \"batch\" mode\ncmf\n");
  KQSSTI("n", 0, err);
  KQSSIF(false, 0);
}

TEST(BasicOptions, DeselectionsWithoutTheirFiles) {
  OptionsRun run;
  BasicOptions o;
  struct Case {
    const char* code;
    const char* status;
  };
  const Case cases[] = {{"sif", "Not storing inputs on a file"},
                        {"log", "Not sending output to a log file"},
                        {"rpt", "Not writing a Report file"},
                        {"sti", "Not taking inputs from a Stored-input file"},
                        {"asi", "Not adding to an incomplete Stored-input file"},
                        {"bpr", "Full prompts"},
                        {"klg", "Not keeping temporary log file"},
                        {"dro", "Invalid option"},
                        {"dre", "Invalid option"}};
  for (const Case& c : cases) {
    ErrText err;
    KQPBOP("-", c.code, o, kIdent, err);
    EXPECT_TRUE(err.blank()) << c.code;
    EXPECT_EQ(o.status.trimmed(), c.status) << c.code;
  }
  ErrText err;
  KQPBOP("*", "bat", o, kIdent, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpcted ONOFF");
}

TEST(BasicOptions, InvalidCodeIsFatalWhenBatchLike) {
  OptionsRun run;
  BasicOptions o;
  o.batch = true;
  ErrText err;
  KQPBOP("+", "xyz", o, kIdent, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(contains(run.screen.out, "  Invalid option\n"));
}

TEST(BasicOptions, LogFileChosenAtTheMenuAndDeselected) {
  OptionsRun run;
  Typing typing({"chosen.log"});
  BasicOptions o;
  ErrText err;
  KQTOWE("t", 0, "x", "early line");
  KQPBOP("+", "log", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "Sending output to a log file (and the terminal)");
  EXPECT_FALSE(o.tmplog);
  EXPECT_TRUE(contains(run.file("chosen.log"), " early line\n"));
  KQPBOP("+", "log", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << "a second log is refused, not fatal, when interactive";
  EXPECT_TRUE(contains(run.screen.out, "  There is already a log file in use.\n"));
  KQPBOP("-", "log", o, kIdent, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(o.logging);
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'n');
  EXPECT_FALSE(run.dir.has("chosen.log"));
}

TEST(BasicOptions, ReportFileLines) {
  OptionsRun run;
  KQBAS1::PROGRAMFULLPATHNAMEKNOWN = true;
  KQBAS1::PROGRAMFULLPATHNAME = "/opt/qm/qm4471";
  ErrText err;
  Text<70> release;
  RELINF(release, err);
  Typing typing({"run.rpt"});
  BasicOptions o;
  KQPBOP("+", "rpt", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "Writing a report file");
  KQPBOP("+", "rpt", o, kIdent, err);
  EXPECT_EQ(o.status.trimmed(), "Is already a report file open");
  KQSBOP(false, false, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(run.file("run.rpt"),
            "[Result]\nKQVer Large = 80006\nPRVer Integer = 32000\nCompiler = LXMARK\n"
            "Full path name of EXE known = yes\nFull path name of EXE = /opt/qm/qm4471\n"
            "Current directory known = no\nRelease = 8.0-006   October 2004>\n");
}

TEST(BasicOptions, FilesToDelete) {
  OptionsRun run;
  run.dir.write("old.txt", "x\n");
  Typing typing({"old.txt", "missing.txt", "n"});
  BasicOptions o;
  ErrText err;
  KQPBOP("+", "dro", o, kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "Deleting specified file if run ok");
  bool on = false;
  int32_t unit = 0;
  Text<512> name;
  KQDFRO("?o", on, unit, name, err);
  EXPECT_TRUE(on);
  EXPECT_EQ(name.trimmed(), "old.txt");
  KQPBOP("+", "dro", o, kIdent, err);
  EXPECT_EQ(o.status.trimmed(), "DRO already chosen");
  // A file that cannot be opened: only the status (after "n" to the
  // question whether to try another name).
  KQPBOP("+", "dre", o, kIdent, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(o.status.trimmed(), "(Could not open file to delete)");
}

TEST(BasicOptions, DebugSwitches) {
  OptionsRun run;
  {
    Typing typing({"3", "2 0 9"});
    KQSREC(true);
    int32_t sw[5] = {7, 7, 7, 7, 7};
    ErrText err;
    KQDBSL(5, sw, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(std::vector<int32_t>(sw, sw + 5), (std::vector<int32_t>{0, 1, 0, 0, 0}));
    EXPECT_TRUE(contains(run.screen.out, " DEBUG option number 0 is invalid and has been ignored.\n"));
    EXPECT_TRUE(contains(run.screen.out, " DEBUG option number 9 is invalid and has been ignored.\n"));
  }
  {
    Typing typing({"1", "6"});
    KQSREC(false);
    int32_t sw[5] = {};
    ErrText err;
    KQDBSL(5, sw, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  }
  {
    // At most 100 numbers, even with more switches.
    Typing typing({"101"});
    KQSREC(false);
    std::vector<int32_t> sw(200, 0);
    ErrText err;
    KQDBSL(200, sw.data(), err);
    EXPECT_EQ(err.trimmed(), "E-INVALID INPUT IN NON-RECOVERY MODE");
    EXPECT_TRUE(contains(run.screen.out, "It must not be more than 100."));
  }
}

}  // namespace
}  // namespace qm
