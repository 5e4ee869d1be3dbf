// The options menu in a whole run, its answers replayed from a
// Stored-input file: the Command file chosen with "cmf", and the answers
// that end a run without a terminal to ask again.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

void expect_stop(const Result& r, const std::string& code) {
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "   (" + code + ")\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: ZVCOP)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
}

TEST(MenuRun, StoredInputChoosesTheCommandFileAsTheCommandLineDoes) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf());
  w.write("run.sti", "cmf\nrun.cmf\n");
  const Result r = run(w, {"-sti", "run.sti"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " (Taking inputs from a command file.)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n"));
  EXPECT_TRUE(w.has("report.har"));
}

TEST(MenuRun, AnswersThatEndTheRunWithAStoredInputFile) {
  struct Case {
    const char* sti;
    const char* code;
    const char* said;
  };
  const Case cases[] = {
      {"-cr\n", "E-Unexpected input in non-recovery mode", "\n  Invalid option code\n"},
      {"nsc\n", "E-Options NSC/NSE no longer available",
       "\n  %% The options NSC and NSE are no longer available.\n"},
      {"dto\nqqq\n", "E-Unexpected input in non-recovery mode", "\n  Invalid option code\n"},
  };
  for (const Case& c : cases) {
    Workdir w;
    w.write("run.sti", c.sti);
    const Result r = run(w, {"-sti", "run.sti"});
    expect_stop(r, c.code);
    EXPECT_TRUE(contains(r.out, c.said)) << r.out;
  }
}

// The Stored-input file ends inside the menu: the input services end the
// run (no hang, no question asked at the terminal).
TEST(MenuRun, StoredInputEndingInTheMenu) {
  Workdir w;
  w.write("run.sti", "eaa\n");
  const Result r = run(w, {"-sti", "run.sti"}, QM4471_EXE, "cmf\nrun.cmf\n");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: ZVCOP)\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Taking inputs from a command file"));
}

}  // namespace
