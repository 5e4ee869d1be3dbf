// Saving the Environment and LU files from the Command file, and the pivot
// threshold from the Command file or an old LU file.
#include "solve/environment_lu_saving.hpp"

#include <algorithm>

#include "../output/output_fixture.hpp"

namespace qm::outtest {
namespace {

// One variable "x" of two components, both endogenous.
struct OneVariable {
  CharArray names{15, {1}};
  int32_t size[1] = {2}, exo[1] = {0}, end[1] = {2}, none[1] = {0};
  // Starts at -1 so that a test can see FXESV set it.
  int32_t newlu = -1;
  EnvSaveArgs a;
  OneVariable(int32_t unit) {
    names(1).assign("x");
    a.unit = unit;
    a.closure.modelname = "QM4471";
    a.closure.identifier = "test closure";
    a.closure.version = 1;
    a.closure.NVAR = 1;
    // The arguments point at members of this object (here names, below newlu), so it must outlive
    // every use of them, and a copy would still point into the original.
    a.closure.names = &names;
    a.closure.sizes = Arr<const int32_t>(size, 1);
    // The two components split into 0 exogenous and 2 endogenous; both component lists are a
    // single zero entry.
    a.closure.exocounts = Arr<const int32_t>(exo, 1);
    a.closure.endcounts = Arr<const int32_t>(end, 1);
    a.closure.mmlist = 1;
    a.closure.exolist = Arr<const int32_t>(none, 1);
    a.closure.endlist = Arr<const int32_t>(none, 1);
    a.newlu = &newlu;
  }
};

class EnvironmentLuSaving : public OutputTest {
protected:
  int32_t pool_unit() {
    int32_t u = 0;
    KQUNIT("new", u, err);
    // The number is also entered in the fixture's own list of units, not just handed to the
    // caller.
    units.push_back(u);
    return u;
  }
};

TEST_F(EnvironmentLuSaving, HarwellParameterIsClampedDefaultedOrTakenAsGiven) {
  struct Row {
    const char* cmf;
    float U;
    bool warning;
  };
  // Values outside 0 to 1 move to the nearer end with a warning: 1.5 becomes 1 and -0.2 becomes 0.
  // Exactly 0 is in range and draws no warning, and without a statement the value is 0.1.
  const Row rows[] = {{"Harwell parameter = 1.5 ;\n", 1.0f, true},
                      {"Harwell parameter = -0.2 ;\n", 0.0f, true},
                      {"Harwell parameter = 0 ;\n", 0.0f, false},
                      {"Harwell parameter = 0.3 ;\n", 0.3f, false},
                      {"!no statement!\n", 0.1f, false}};
  for (const Row& r : rows) {
    // The rows share one test, so the fixture is set up anew for each and the store cleared at its
    // end.
    SetUp();
    load_cmf(r.cmf);
    float U = -9.0f;
    Text<4> tag;
    FXUSP(0, 0, U, tag, err);
    EXPECT_EQ(U, r.U) << r.cmf;
    EXPECT_EQ(err.trimmed(), r.warning ? "W-U must be between zero and one" : "") << r.cmf;
    EXPECT_EQ(printed(" %%WARNING:  value of U must be between zero and one."), r.warning);
    EXPECT_TRUE(printed("(Value of Harwell parameter U to be used is")) << r.cmf;
    clear_store();
  }
}

TEST_F(EnvironmentLuSaving, OldLuFileGivesTheThresholdAndATruncatedOneIsAReadError) {
  // The Command file asks for 0.9, yet the 0.25 in the old LU file must win.
  load_cmf("Harwell parameter = 0.9 ;\n");
  {
    const int32_t u = new_file("old.lu4");
    const float U = 0.25f;
    records::write(u, "UVAL", 4);
    // The value follows its "UVAL" header in a record of four blanks and a 4-byte real. 0.25 is
    // exact in binary, so the comparison below can be exact too.
    records::write(u, {{"    ", 4}, {&U, 4}});
    close(u);
  }
  const int32_t u = old_file("old.lu4");
  float U = 0.0f;
  Text<4> tag;
  FXUSP(1, u, U, tag, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(U, 0.25f);
  EXPECT_TRUE(printed("Value of U from old LU file is 0.25"));
  close(u);
  {
    const int32_t w = new_file("cut.lu4");
    // The header is there but the value record is not, so the read after it meets the end of the
    // file.
    records::write(w, "UVAL", 4);
    close(w);
  }
  const int32_t c = old_file("cut.lu4");
  FXUSP(1, c, U, tag, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  close(c);
}

TEST_F(EnvironmentLuSaving, LuFileCannotBeSavedWithoutASimulationOrWhileOneIsUsed) {
  for (int32_t uselu : {0, 1}) {
    SetUp();
    load_cmf("save LU file new ;\n");
    OneVariable v(pool_unit());
    v.a.USELU = uselu;
    // The second round does have a simulation, so only the LU file in use can be the reason for
    // the refusal.
    v.a.simulation = uselu;  // the run in use has a simulation
    FXESV(v.a, err);
    EXPECT_EQ(err.trimmed(), "E-Cannot save LU file");
    EXPECT_TRUE(printed(uselu ? "Cannot save an LU file when are using one."
                              : "Cannot save an LU file when are not doing a simulation."));
    // The refusal has to come before a file is created.
    EXPECT_FALSE(unitio::exists("new.lu4"));
    clear_store();
  }
}

TEST_F(EnvironmentLuSaving, BothFilesEnvironmentClosedFirstLuLeftOpenWithItsHead) {
  load_cmf("save Environment file \"keep.EN4\" ;\nsave LU file next.lu4 ;\n");
  OneVariable v(pool_unit());
  FXESV(v.a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(v.newlu, 1);
  // The Environment file is finished, but the LU file stays connected on the unit passed in, with
  // only its head written. The caller has to close it, as done below before its headers are read.
  EXPECT_TRUE(unitio::connected(v.a.unit));
  EXPECT_EQ(unitio::name_of(v.a.unit).substr(unitio::name_of(v.a.unit).size() - 8), "next.lu4");
  unitio::close(v.a.unit);
  const std::vector<std::string> want{"MODL", "VARS", "OREX", "ORND"};
  const std::vector<std::string> env = headers_of("keep.en4");
  for (const std::string& h : want)
    EXPECT_NE(std::find(env.begin(), env.end(), h), env.end()) << h;
  // The head of the LU file carries the same headers as the Environment file, in the same order.
  EXPECT_EQ(headers_of("keep.en4"), headers_of("next.lu4"));
  EXPECT_TRUE(printed("Saved Environment file"));
}

// Without a Command file the name is asked for under a heading, each
// heading's underline on the line below it.
TEST_F(EnvironmentLuSaving, AtTheTerminalEachHeadingHasItsUnderlineBelowIt) {
  // The answers are used up in order: one for a question before the names, then the Environment
  // file name and the LU file name. Both names lack a suffix, and the files must appear with .en4
  // and .lu4.
  std::vector<std::string> answers{"b", "asked", "asked"};
  platform::set_terminal_source([&answers](std::string& line) {
    if (answers.empty()) return false;
    line = answers.front();
    answers.erase(answers.begin());
    return true;
  });
  OneVariable v(pool_unit());
  v.a.simulation = 1;
  FXESV(v.a, err);
  // The source refers to the local answers, so it is taken away before the ASSERT below, which may
  // leave the test early.
  platform::set_terminal_source(nullptr);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(unitio::exists("asked.en4"));
  unitio::close(v.a.unit);
  EXPECT_TRUE(unitio::exists("asked.lu4"));
  EXPECT_TRUE(printed("NAME OF ENVIRONMENT FILE TO BE SAVED\n   ------------------------------------\n"))
      << screen.out;
  EXPECT_TRUE(printed("NAME OF LU FILE TO BE SAVED\n   ---------------------------\n")) << screen.out;
}

TEST_F(EnvironmentLuSaving, ModifiedEnvironmentFileMustNotBeOverwritten) {
  load_cmf("save Environment file OLD ;\n");
  OneVariable v(pool_unit());
  v.a.modifying = 1;
  // The statement says OLD, in other case and without suffix, and must still be recognised as the
  // same file as old.en4.
  v.a.oldenv = "old.en4";
  FXESV(v.a, err);
  EXPECT_EQ(err.trimmed(), "E-Modify/Save Environment file must not have same name");
  EXPECT_TRUE(printed("Cannot save a new Environment file with same name"));
}

}  // namespace
}  // namespace qm::outtest
