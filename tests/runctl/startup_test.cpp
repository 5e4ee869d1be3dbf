// The start-up of a run: the starting state, the temporary log, the
// command line and its basic options, the echo of the program, the
// program's path and the current directory.
#include "runctl/startup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

using coretest::Args;
using coretest::ScratchDir;
using coretest::Screen;
using coretest::kIdent;
using Lines = std::vector<std::string>;

struct StartRun {
  ScratchDir dir;
  Screen screen;
  StartRun() {
    coretest::fixed_clock();
    platform::set_program_path("/opt/qm/qm4471");
  }
  ~StartRun() {
    for (int32_t u = 1; u <= 92; ++u) unitio::close(u);
    platform::reset_clock();
    platform::set_program_path("");
  }
  std::string start(Chr err) {
    KQSTRT(kIdent, "ZVPROG", 32000, err);
    return err.trimmed();
  }
};

TEST(StartUp, StateWithoutCommandLineKeys) {
  StartRun run;
  Args args({});
  ErrText err("W-something left over");
  EXPECT_EQ(run.start(err), "");
  const auto& rc = KQRCONM::KQRCON;
  EXPECT_EQ(rc.at(8), 'n');
  EXPECT_EQ(rc.at(19), 'b') << "the temporary log";
  EXPECT_EQ(rc.at(21), 'n');
  EXPECT_EQ(rc.sub(31, 38).str(), "ZVPROG  ");
  EXPECT_EQ(KQRCONM::number(4), 0);
  EXPECT_EQ(KQRCONM::number(1), -1);
  EXPECT_EQ(KQRCONM::number(2), -1);
  EXPECT_EQ(KQRCONM::number(5), -1);
  EXPECT_EQ(KQRCONM::number(15), 32000);
  EXPECT_EQ(KQRCONM::number(14), 80006);
  EXPECT_EQ(KQRCONM::number(49), 90);
  EXPECT_EQ(KQRCONM::number(50), 2005);
  EXPECT_TRUE(run.dir.has("kqxx1.log"));
  EXPECT_TRUE(KQBAS1::PROGRAMFULLPATHNAMEKNOWN);
  EXPECT_EQ(KQBAS1::PROGRAMFULLPATHNAME.trimmed(), "/opt/qm/qm4471");
  EXPECT_TRUE(KQBAS1::CURRENTDIRECTORYKNOWN);
  EXPECT_EQ(KQBAS1::CURRENTDIRECTORY.trimmed(), run.dir.path());
  EXPECT_FALSE(KQBAS1::STICML || KQBAS1::LOGCML || KQBAS1::LONCML || KQBAS1::CMFCML);
  // The echo of the program and the release, then the path and directory.
  // (A directory too long for its line stands on lines of its own.)
  const Lines shown = run.screen.lines();
  ASSERT_GE(shown.size(), 11u);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + 9),
            (Lines{"  ", " " + std::string(kIdent),
                   "   This program accesses some of the routines in the KORVANE software release",
                   " <KORVANE  Release 8.0-006   October 2004>", "  ", "  ", "  ",
                   "  Full path name of running EXE is: /opt/qm/qm4471", "  "}));
  std::string rest;
  for (size_t i = 9; i + 1 < shown.size(); ++i) rest += shown[i] + "\n";
  EXPECT_EQ(testsupport::squeezed(rest), testsupport::squeezed("Current directory is: " + run.dir.path()));
  EXPECT_EQ(shown.back(), "  ");
  // Everything shown is in the temporary log too, after its header.
  unitio::flush(KQRCONM::number(3));
  const std::string log = run.dir.read("kqxx1.log");
  EXPECT_NE(log.find(" This KORVANE log file was created at 07:04:30 on 31-MAR-2005"),
            std::string::npos);
  EXPECT_NE(log.find("  Full path name of running EXE is: /opt/qm/qm4471\n"), std::string::npos);
}

// A program path longer than its field is not known, and said so: cut, it
// had been shown and used as known, and the Auxiliary files were looked
// for beside a file of another name.
TEST(StartUp, AProgramPathLongerThanItsFieldIsNotKnown) {
  StartRun run;
  platform::set_program_path("/opt/" + std::string(600, 'p') + "/qm4471");
  Args args({});
  ErrText err;
  EXPECT_EQ(run.start(err), "");
  EXPECT_FALSE(KQBAS1::PROGRAMFULLPATHNAMEKNOWN);
  EXPECT_TRUE(KQBAS1::PROGRAMFULLPATHNAME.blank());
  EXPECT_NE(run.screen.out.find("Cannot find full pathname of running EXE: it is longer than 512 characters."),
            std::string::npos)
      << run.screen.out;
  EXPECT_EQ(run.screen.out.find("Full path name of running EXE is"), std::string::npos) << run.screen.out;
}

TEST(StartUp, StoredInputAndLogFromTheCommandLine) {
  StartRun run;
  run.dir.write("run.sti", "! nothing asked yet\n");
  Args args({"-sti", "run.sti", "-lon", "%sti"});
  ErrText err;
  EXPECT_EQ(run.start(err), "");
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'l');
  EXPECT_EQ(KQRCONM::KQRCON.at(9), 'u');
  EXPECT_EQ(KQRCONM::KQRCON.at(1), 'n');
  EXPECT_EQ(KQBAS1::LOGFIL.trimmed(), "run.log");
  EXPECT_FALSE(run.dir.has("kqxx1.log"));
  // The echo went to the log only.
  EXPECT_EQ(run.screen.out.find("This program accesses"), std::string::npos);
  unitio::flush(KQRCONM::number(3));
  EXPECT_NE(run.dir.read("run.log").find("This program accesses"), std::string::npos);
}

TEST(StartUp, SilentFromTheStart) {
  StartRun run;
  run.dir.write("run.sti", "\n");
  Args args({"-sti", "run.sti", "-los", "run.log"});
  ErrText err;
  EXPECT_EQ(run.start(err), "");
  EXPECT_EQ(KQRCONM::KQRCON.at(8), 's');
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'l');
  EXPECT_TRUE(run.screen.out.empty()) << run.screen.out;
}

TEST(StartUp, CommandLineErrorEndsTheStartUp) {
  StartRun run;
  Args args({"-log", "x"});
  ErrText err;
  EXPECT_EQ(run.start(err), "E-log/lon without sti/cmf");
  EXPECT_EQ(run.screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: KQSTRT)");
}

}  // namespace
}  // namespace qm
