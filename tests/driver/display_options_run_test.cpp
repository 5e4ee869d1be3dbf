// The display options of a run as the Display file shows them: without DOI
// a run of rows equal to the row above becomes one note; "DOI = yes ;"
// shows every row and no note.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

TEST(DisplayOptionsRun, IdenticalRowsAreOneNoteUnlessDoiShowsEveryRow) {
  struct Case {
    const char* option;
    bool note;
  } cases[] = {{"", true}, {"DOI = no ;\n", true}, {"DOI = yes ;\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.option != '\0' ? c.option : "(default)");
    Workdir w;
    // C00031 holds the same value in each of its three rows on the tiny
    // data base.
    w.write("run.cmf", no_simulation_cmf(std::string("display file = d.txt ;\nNEQ = yes ;\nD1C = yes ;\n") +
                                         c.option + "xdisplay C00031 ;\n"));
    const Result r = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string display = w.read("d.txt");
    EXPECT_EQ(contains(display, "NEXT 2 ROWS ARE IDENTICAL WITH ROW 1."), c.note) << display;
  }
}

}  // namespace
