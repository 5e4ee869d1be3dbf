// The translator-only entry points: a call is reported and fails, and the
// one without an error string ends the run with exit status 1.
#include "extras/translator_entry_points.hpp"

#include <gtest/gtest.h>

#include "extras/statement_tokeniser.hpp"
#include "extras_fixture.hpp"
#include "runctl/stop.hpp"

namespace qm::extrastest {
namespace {

// Uses the common fixture as it stands, for its error string and captured screen output.
class EntryPointsTest : public ExtrasTest {};

TEST_F(EntryPointsTest, EveryEntryPointReportsItsCall) {
  struct Case {
    const char* name;
    // The listed routines share one signature, taking just the error string, so one loop can call
    // them through a pointer.
    void (*f)(Chr);
  };
  const Case cases[] = {{"ZPCDFA", ZPCDFA}, {"ZPCDSC", ZPCDSC}, {"ZPSAOR", ZPSAOR},
                        {"ZPSCVI", ZPSCVI}, {"ZPSEL", ZPSEL},   {"ZPSESC", ZPSESC},
                        {"ZPSGNL", ZPSGNL}, {"ZPSGNT", ZPSGNT}, {"ZPSGSC", ZPSGSC},
                        {"ZPSME", ZPSME},   {"ZPSSE", ZPSSE},   {"ZPSSNM", ZPSSNM},
                        {"ZPTTK9", ZPTTK9}, {"ZPINCP", ZPINCP}, {"ZPTMO", ZPTMO}};
  for (const Case& c : cases) {
    // Without this, the general fatal error line of an earlier routine would satisfy the check for
    // a later one.
    screen.out.clear();
    err.blank_out();
    c.f(err);
    EXPECT_EQ(err.trimmed(), "E-Routine should not be called") << c.name;
    const std::string said = std::string("\n  Subroutine '") + c.name +
                             "' should not be called in this setting.\n";
    EXPECT_TRUE(printed(said)) << screen.out;
    EXPECT_TRUE(printed("A fatal error has occurred")) << c.name;
    EXPECT_TRUE(printed(std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")")) << c.name;
  }
}

TEST_F(EntryPointsTest, TheTranslatorsLineReaderIsNeverTakenSilently) {
  store({"a ;"});
  StmtContext sc = begin();
  // With EXTRAS off, ZPSNT2 turns to ZPSGNC for its next line. That call fails, and the error
  // passes back up, with a trace line from each of the two routines.
  sc.EXTRAS = false;
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  ZPSNT2(kind, start, text, len, sc, err);
  EXPECT_EQ(err.trimmed(), "E-Routine should not be called");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSGNC)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSNT2)"));
}

// ZPCVMS has no error string to return, so it stops the program. EXPECT_EXIT runs it in a child
// process and checks the exit status and the error output there.
TEST(EntryPointsDeathTest, ZPCVMSEndsTheRunAsAFailure) {
  EXPECT_EXIT(coretest::run_to_stop([] { ZPCVMS("r", 3); }), ::testing::ExitedWithCode(1),
              "Subroutine 'ZPCVMS' should not be called in this setting.");
}

}  // namespace
}  // namespace qm::extrastest
