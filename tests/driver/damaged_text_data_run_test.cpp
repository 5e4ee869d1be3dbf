// Text data files whose "how much data" statement is damaged, read in whole
// Johansen runs of the tiny data base: the shocks of a "shock pop = file"
// statement and the values of a closure-values file, both named in the
// Command file, and the shocks of a file named at the prompts.  Each run
// ends with status 1 and the read's own reason, followed by the name of the
// file it was reading (a run opens many files before it reads the shocks),
// writes no Solution file and leaves the damaged file as it was.  A refused
// statement stops a Command-file run at once; at the prompts (recovery mode)
// the caller stops it, as it stops it for a file without a statement.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

struct Damage {
  const char* name;
  const char* content;
  const char* reason;  // the read's own message
  bool refused;        // the statement is refused (else the file holds none)
};

const Damage kDamages[] = {
    {"cut after the count", "2", "End of file reached unexpectedly while reading data from a text file.", true},
    {"no count line", "1.0 1.0\n", "encoutered unexpected word '1.0'", true},
    {"no semicolon", "2 \n1.0 1.0\n", "encoutered unexpected word '1.0'", true},
    {"empty", "", "There is no \"how much data\" information on the file.", false},
};

constexpr const char* kRefused = "E-Unexpected input in non-recovery mode";

// The run's end for a damaged file: `refused` is the error the run ends
// with after a refused statement, `missing` after a file without one.
void check_run(const Workdir& w, const Result& r, const Damage& d, const std::string& file,
               const std::string& refused, const std::string& missing) {
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
  const std::string code = d.refused ? refused : missing;
  EXPECT_TRUE(contains(r.out, "(" + code + ")")) << r.out;
  const size_t reason = r.out.find(d.reason);
  const size_t named = r.out.find("\n   (The file read is '" + file + "'.)\n");
  EXPECT_NE(reason, std::string::npos) << r.out;
  EXPECT_NE(named, std::string::npos) << r.out;
  EXPECT_LT(reason, named) << r.out;
  EXPECT_LT(named, r.out.find("(" + code + ")")) << r.out;
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
  EXPECT_FALSE(w.has("upd.har"));
  EXPECT_EQ(w.read(file), d.content);
}

TEST(DamagedTextData, AShockFileOfTheCommandFileIsNamed) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    Workdir w;
    w.write("pop.txt", d.content);
    w.write("sim.cmf", tiny_simulation_cmf("damaged shocks", "method = johansen ;\n",
                                           "shock pop = file pop.txt ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    check_run(w, r, d, "pop.txt", kRefused, "E-Error reading shocks");
  }
}

TEST(DamagedTextData, AClosureValuesFileIsNamed) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    Workdir w;
    w.write("clv.txt", d.content);
    w.write("sim.cmf", tiny_simulation_cmf("damaged closure values", "method = johansen ;\n",
                                           "exogenous pop = nonzero value on file clv.txt ;\n"
                                           "shock pop = uniform 1 ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    check_run(w, r, d, "clv.txt", kRefused, "E-Error reading closure values file");
  }
}

// A value that is no number (or a NUL after one) in a file of shocks in
// spreadsheet or column order: refused with the file named, as in row
// order (the reader of such lines named no file).
TEST(DamagedTextData, ABadValueInSpreadsheetOrColumnOrderIsNamed) {
  // (With what the refusal says of the value where the reader's own
  // message does not: a number beyond the range, a control character.)
  const struct {
    std::string content;
    const char* said;
  } cases[] = {
      {"3 2 real col_order ;\n0.5 2 1.5\n1 0.25 3.x\n", ""},
      {"3 2 real spreadsheet ;\n0.5, 1\n2, 0.25\n1.5, 3.x\n", ""},
      {std::string("3 2 real col_order ;\n0.5 2 1.5\n1 0.25 3") + '\0' + "\n",
       "(A value holds the control character of code 0.)"},
      {"3 2 real col_order ;\n0.5 2 1.5\n1 0.25 1e39\n",
       "(The value '1e39' is beyond the range of real numbers (3.4E+38).)"},
      {"3 2 real spreadsheet ;\n0.5, 1\n2, 0.25\n1.5, 3\x1a\n", "(A value holds the control character of code 26.)"},
  };
  for (const auto& [content, said] : cases) {
    SCOPED_TRACE(content.substr(0, 24));
    Workdir w;
    w.write("ao.txt", content);
    w.write("sim.cmf", tiny_simulation_cmf("a bad value", "method = johansen ;\n",
                                           "shock pop = uniform 1 ;\nshock ao = file ao.txt ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "\n   (The file read is 'ao.txt'.)\n")) << r.out;
    EXPECT_TRUE(contains(r.out, said)) << r.out;
    EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
    EXPECT_EQ(w.read("ao.txt"), content);
  }
}

// A file whose lines end with a carriage return alone reads as one line
// (a carriage return alone ends no line); one with a Control-Z after its
// last value holds a word that does not print; a number beyond the largest
// real is a number all the same.  Each refusal says which.
TEST(DamagedTextData, WhyAValueOrLineIsRefusedIsSaid) {
  constexpr const char* kInsideLines =
      "   (It holds carriage returns inside its lines, which end no line here:\n"
      "    lines must end with a line feed, or with a carriage return and a line feed.)\n";
  const struct {
    std::string content;
    const char* said;
    const char* not_said = nullptr;
  } cases[] = {
      {"2 real ;\r1.0 1.0\r", kInsideLines},
      // (A stray one inside a line is said too; one at a line's end, as a
      // line end of carriage returns twice leaves it, is only a control
      // character of the value before it.)
      {"2 real ;\n1.0\r 1.0\n", kInsideLines},
      {"2 real ;\r\n1.0 1.0\r\r\n", "   (A value holds the control character of code 13.)\n", kInsideLines},
      {"2 real ;\n1.0 1.0\x1a\n", "   (A value holds the control character of code 26.)\n"},
      {std::string("2 real ;\n1.0 1") + '\0' + "\n",
       "   (A value holds the control character of code 0.)\n"},
      {"2 real ;\n1.0 -1e39\n", "   (The value '-1e39' is beyond the range of real numbers (3.4E+38).)\n"},
      {"2 real ;\n1.0 1D400\n", "   (The value '1D400' is beyond the range of real numbers (3.4E+38).)\n"},
      {"2 real ;\n1.0 1.O\n", "   (The value '1.O' is no number.)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    Workdir w;
    w.write("pop.txt", c.content);
    w.write("sim.cmf", tiny_simulation_cmf("said", "method = johansen ;\n", "shock pop = file pop.txt ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.said)) << r.out;
    if (c.not_said != nullptr) {
      EXPECT_FALSE(contains(r.out, c.not_said)) << r.out;
    }
    EXPECT_TRUE(contains(r.out, "\n   (The file read is 'pop.txt'.)\n")) << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
    EXPECT_EQ(w.read("pop.txt"), c.content);
  }
}

// A row of a spreadsheet with a value missing: its values go on into the
// next line, which is shown with too many; the run says the values began
// on the line before, where the short row is.
TEST(DamagedTextData, AShortSpreadsheetRowIsPointedTo) {
  const std::string content = "3 2 real spreadsheet ;\n0.5, 1\n2\n1.5, 3\n";
  Workdir w;
  w.write("ao.txt", content);
  w.write("sim.cmf", tiny_simulation_cmf("a short row", "method = johansen ;\n",
                                         "shock pop = uniform 1 ;\nshock ao = file ao.txt ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Expecting 2 real numbers but found (at least) 3.\n"
                              "  (The values began on the line before this one, which may hold too few.)\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "\n   (The file read is 'ao.txt'.)\n")) << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
}

// Without a Command file: the data base copied into the run's folder, the
// closure from the Environment file std.en4 that a Command-file run saved
// there, and the answers of an Euler run in 2 steps whose shocks of pop are
// read from the file pop.txt (not all 1, not uniform, from a file).
TEST(DamagedTextData, AShockFileNamedAtThePromptIsNamed) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    Workdir w;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"})
      w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
    w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file std ;\n"));
    ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
    fs::remove(w.path() / "sim.sl4");
    fs::remove(w.path() / "upd.har");
    w.write("pop.txt", d.content);
    const std::string answers =
        "\ne\ns\n2\nn\nqm4471\n1\nmyid\nsimbcv\nsim\nsim-disp.txt\ntiny-sets.har\ntiny-data.har\nrep.har\nupd.har\n"
        "\nxtra\ne\ne\nstd\nu\nn\n0.1\n1\npop\nn\nn\nf\npop.txt\na\nmy desc\n**end\n";
    const Result r = run(w, {}, QM4471_EXE, answers);
    check_run(w, r, d, "pop.txt", "E-Error reading shocks", "E-Error reading shocks");
  }
}

}  // namespace
}  // namespace qm::drivertest
