// The options menu with a Command file named on the command line, and its
// finish without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cmdfile/run_options.hpp"
#include "driver/options_menu.hpp"
#include "files/unit_io.hpp"
#include "runctl/core_test_support.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

// Runs ZVCOP through menu() on options with changed start values, then checks what it leaves in
// them, in debg and in err. KQBAS1::CMFCML and CMDFIL are shared by the tests, so the constructor
// and the destructor both reset them, and a Command file left connected on o.CMFUN is closed.
struct Menu : ::testing::Test {
  coretest::StartedRun run;
  RunOptions o;
  int32_t debg[200] = {};
  ErrText err;
  Menu() {
    KQBAS1::CMFCML = false;
    KQBAS1::CMDFIL = " ";
    // The first test expects 0, 1 and false for these three, so it passes only if the menu itself
    // resets them.
    debg[7] = 1;
    o.NSUBIN = 4;
    o.CPUREP = true;
  }
  ~Menu() override {
    if (o.CMFUN > 0 && unitio::connected(o.CMFUN)) unitio::close(o.CMFUN);
    KQBAS1::CMFCML = false;
    KQBAS1::CMDFIL = " ";
  }
  void menu(const char* kind = "zv") { ZVCOP(kind, o, "ident", 200, Arr<int32_t>(debg, 200), err); }
};

TEST_F(Menu, WithoutACommandFileItFinishesWithTheStartValues) {
  coretest::Typing t({""});
  menu();
  EXPECT_EQ(err.first(), ' ');
  EXPECT_FALSE(o.CMFON);
  EXPECT_EQ(o.NSUBIN, 1);
  EXPECT_FALSE(o.CPUREP);
  EXPECT_EQ(debg[7], 0);
  EXPECT_TRUE(eq(o.CORSET, "wynn"));
  EXPECT_TRUE(eq(o.ECHOAL, " "));
}

TEST_F(Menu, TheCommandFileOfTheCommandLineIsOpened) {
  run.dir.write("sim.cmf", "method = euler ;\n");
  KQBAS1::CMFCML = true;
  KQBAS1::CMDFIL = "sim.cmf";
  menu();
  ASSERT_EQ(err.first(), ' ') << err.trimmed();
  EXPECT_TRUE(o.CMFON);
  EXPECT_TRUE(unitio::connected(o.CMFUN));
  EXPECT_EQ(KQBAS1::CMDFIL.trimmed(),
            std::filesystem::canonical(run.dir.path() + "/sim.cmf").string());
  EXPECT_NE(run.screen.out.find(" (Taking inputs from a command file.)"), std::string::npos);
}

TEST_F(Menu, AMissingCommandFileAndAnUnknownCaller) {
  KQBAS1::CMFCML = true;
  KQBAS1::CMDFIL = "nosuch.cmf";
  menu();
  EXPECT_TRUE(eq(err, "E-Unable to open Command file"));
  EXPECT_FALSE(o.CMFON);
  // With the unit still 0, the destructor has nothing to close.
  EXPECT_EQ(o.CMFUN, 0);
  // Blanked so that the next text can come only from the unknown caller.
  err.blank_out();
  menu("xx");
  EXPECT_TRUE(eq(err, "E-Unexpected CALLER"));
}

}  // namespace
}  // namespace qm
