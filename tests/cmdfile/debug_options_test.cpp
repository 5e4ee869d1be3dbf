// The statement "debug options = ... ;".
#include <gtest/gtest.h>

#include <string>

#include "cmdfile/debug_options.hpp"
#include "cmdfile_fixture.hpp"

namespace qm::cmdtest {
namespace {

// Runs CMDBOP on a Command file held in the shared KQCM store and checks the option table
// ZVDEBG::DEBG, the error text and the screen. run_file() clears the screen between reading and
// CMDBOP, so the messages checked come from CMDBOP alone. The table is global, so tests can switch
// options on beforehand and see what survives.
class DebugOptions : public CmdFileTest {
protected:
  void run_file(const std::string& file) {
    read(file);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    screen.out.clear();
    CMDBOP(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(),
           KQCM::NCM, ZVDEBG::kSize, ZVDEBG::table(), err);
  }
  // Options count from 1 and the table from 0: option 130 is DEBG[129].
  static int32_t on(int32_t k) { return ZVDEBG::DEBG[k - 1]; }
  static int32_t count_on() {
    int32_t n = 0;
    for (int32_t d : ZVDEBG::DEBG) n += d != 0;
    return n;
  }
};

TEST_F(DebugOptions, ListedOptionsAreSetAndCounted) {
  // Shows that a statement adds to the options already on: four end up set, while the message
  // counts the three listed.
  ZVDEBG::DEBG[95 - 1] = 1;  // chosen in the options menu
  run_file("debug opt = 3 17 130 ;\n");
  EXPECT_EQ(stored()[0], "debug options = 3 17 130 ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(on(3), 1);
  EXPECT_EQ(on(17), 1);
  EXPECT_EQ(on(130), 1);
  EXPECT_EQ(on(95), 1);
  EXPECT_EQ(count_on(), 4);
  EXPECT_TRUE(printed(" (3 debug options set.)"));
}

TEST_F(DebugOptions, RepeatsCountTwiceAndTheLimitIsTheTableSize) {
  // The message counts three numbers, the table only two entries, 5 and 200.
  run_file("debug options = 5 5 200 ;\n");
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(printed("(3 debug options set.)"));
  EXPECT_EQ(count_on(), 2);
}

TEST_F(DebugOptions, WrongListsAreRefused) {
  struct Case {
    const char* list;
    const char* code;
    const char* line;
  } cases[] = {
      {"0", "E-integer debug options expected", "Positive integer debug options expected but not found."},
      {"-1", "E-integer debug options expected", "Positive integer debug options expected"},
      {"1.5", "E-integer debug options expected", "Positive integer debug options expected"},
      {"x", "E-integer debug options expected", "Positive integer debug options expected"},
      {"4 201", "E-debug option too large", "Debug options cannot exceed 200."},
      {"", "E-No debug options listed", "No debug options listed."},
  };
  for (const Case& c : cases) {
    // Every list here ends in an error, so each one starts from a new set-up.
    SetUp();
    run_file(std::string("debug options = ") + c.list + " ;\n");
    EXPECT_EQ(err.trimmed(), c.code) << c.list;
    EXPECT_TRUE(printed(c.line)) << c.list;
    // The statement is shown with its second character marked.
    EXPECT_TRUE(printed("   ?\n")) << c.list;
    if (std::string(c.list) == "4 201") {
      EXPECT_EQ(on(4), 1);  // set before the error: stays set
    }
  }
}

TEST_F(DebugOptions, OnlyOneStatementIsAllowed) {
  // The first statement has taken effect by the time the second is refused, so 7 is on and 8 is
  // not.
  run_file("debug options = 7 ;\nNEQ = no ;\ndebug options = 8 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Two 'DEBUG OPTIONS =' statements");
  EXPECT_TRUE(printed("(1 debug options set.)"));
  EXPECT_TRUE(printed("Only one \"debug options = ... ;\" statement is allowed in a Command file."));
  EXPECT_EQ(on(7), 1);
  EXPECT_EQ(on(8), 0);
}

TEST_F(DebugOptions, NoStatementChangesNothing) {
  // Set beforehand to show that the table is not cleared either.
  ZVDEBG::DEBG[12 - 1] = 1;
  run_file("NEQ = no ;\n");
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(count_on(), 1);
  EXPECT_EQ(screen.out, "");
}

}  // namespace
}  // namespace qm::cmdtest
