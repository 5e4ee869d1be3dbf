// Extra statements against the sizes of the program's tables, as whole
// runs on the tiny data base: many sets defined from others fit the tables
// the start-up sizes for them; a Command file beyond a real limit of the
// program, or a set with more element names than the program can hold, is
// refused with a user's message and exit status 1, never the internal-error
// banner; and an extra SET in a run that only writes the Equations file
// leaves that file as the run without it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

constexpr const char* kBanner = "This is probably the result of an internal program error.";

class ExtraStatementLimits : public ::testing::Test {
protected:
  void SetUp() override {
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  qm::ErrText err;
};

// 26 set equalities and 30 disjoint unions: every subset they imply (two
// each) has its row, and the last sets have their names.
TEST_F(ExtraStatementLimits, ManyEqualitiesAndDisjointUnionsFitTheTables) {
  std::string more = "xfile (new) XOUT \"xout.har\" ;\nxset A (a, b) ;\nxset B (c, d) ;\n";
  for (int i = 0; i < 26; ++i) more += "xset E" + std::to_string(i) + " = A ;\n";
  for (int i = 1; i <= 30; ++i) more += "xset U" + std::to_string(i) + " = A + B ;\n";
  more += "xwrite (set) E25 to file XOUT header \"XE25\" ;\n"
          "xwrite (set) U30 to file XOUT header \"XU30\" ;\n";
  Workdir w;
  w.write("run.cmf", no_simulation_cmf(more));
  const Result r = run(w, {"-cmf", "run.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, kBanner)) << r.out;
  EXPECT_EQ(array_strings(w.path() / "xout.har", "XE25"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(array_strings(w.path() / "xout.har", "XU30"),
            (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Limits of the program that extra statements can go beyond: the index
// names of all extra statements, the indices active in one statement.  The
// parameter's report and the user's explanation, no banner, exit status 1,
// and no report file.
TEST_F(ExtraStatementLimits, ALimitOfTheProgramIsTheUsersToMeet) {
  struct Case {
    const char* parameter;
    std::string statements;
  };
  std::string many;
  for (int i = 1; i <= 101; ++i)
    many += "xdisplay (all,i" + std::to_string(i) + ",AREA) SAVE(i" + std::to_string(i) + ") ;\n";
  std::string deep = "xdisplay ";
  for (int i = 1; i <= 8; ++i) deep += "(all,q" + std::to_string(i) + ",AREA)";
  deep += " SAVE(q1) ;\n";
  const Case cases[] = {{"MMNIN declared locally in ZVPEAC", many}, {"MMINSK", deep}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(c.statements));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("(Parameter problem with '") + c.parameter + "'.)"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "The \"extra\" statements on the Command file go beyond this "
                                "limit of\n  the program: use fewer or simpler \"extra\" "
                                "statements."))
        << r.out;
    EXPECT_FALSE(contains(r.out, kBanner)) << r.out;
    EXPECT_FALSE(w.has("report.har"));
  }
}

// Sets that would take the element names past what the program can hold:
// refused at their statement with the user's message, the run stopped at
// the end of the extra statements with exit status 1, nothing of the run
// left (no element-name or extra-statement scratch file, no report).
TEST_F(ExtraStatementLimits, ASetTooLargeForTheTablesIsRefusedBeforeAnythingIsWritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xset BIG (c1 - c999999999) ;\n", "999999999"},
      {"xset (intertemporal) T size 999999999 (p[1] - p[999999999]) ;\n", "999999999"},
      {"xset A (a1 - a20000) ;\nxset B (b1 - b20000) ;\nxset P = A x B ;\n", "400040000"},
  };
  for (const auto& [statements, total] : cases) {
    SCOPED_TRACE(statements);
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(statements));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "The sets would then have " + total + " element names in all,\n"
                                "   more than the 100000000 that the program can hold."))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Errors found in \"extra\" statements on Command file)"))
        << r.out;
    EXPECT_FALSE(contains(r.out, kBanner)) << r.out;
    for (const std::string& f : w.files())
      EXPECT_TRUE(f == "run.cmf" || (f.size() > 4 && f.substr(f.size() - 4) == ".log")) << f;
  }
}

// A write names a set by a code that reaches the 10000th set (the codes
// past it are mappings written BY_ELEMENTS): the 10000th set, the last of
// the model's 10 and 9990 extra ones, is written; the next is refused at
// its statement with the user's message and exit status 1 (it had stopped
// the run with the internal-error banner), no extra file made.
TEST_F(ExtraStatementLimits, AWriteNamesOnlyTheFirst10000Sets) {
  for (const int extra : {9990, 9991}) {
    SCOPED_TRACE(extra);
    std::string more = "xfile (new) XOUT \"xout.har\" ;\n";
    for (int k = 1; k <= extra; ++k) more += "xset S" + std::to_string(k) + " (e1) ;\n";
    more += "xwrite (set) S" + std::to_string(extra) + " to file XOUT header \"WLST\" ;\n";
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(more));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_FALSE(contains(r.out, kBanner)) << r.out;
    if (extra == 9990) {
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(array_strings(w.path() / "xout.har", "WLST"), (std::vector<std::string>{"e1"}));
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "Only the first 10000 sets of the model and the extra statements\n"
                                "   can be written: this set is number 10001."))
        << r.out;
    EXPECT_FALSE(w.has("xout.har"));
  }
}

// A run that only writes the Equations file, with an extra SET and no
// closure statements: the file is written, its matrix that of the same run
// without the extra SET.
TEST_F(ExtraStatementLimits, AnEquationsOnlyRunWithAnExtraSetWritesItsEquationsFile) {
  const std::string base = "equations file = e ;\n";
  std::vector<EquationsMatrix> matrices;
  for (const std::string& more : {base, base + "xset BIG (aa1, aa2) ;\n"}) {
    SCOPED_TRACE(more);
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(more));
    const Result r = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, kBanner)) << r.out;
    ASSERT_TRUE(w.has("e.eq4")) << r.out;
    matrices.push_back(read_equations_matrix((w.path() / "e.eq4").string(), err));
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  const EquationsMatrix& a = matrices[0];
  const EquationsMatrix& b = matrices[1];
  EXPECT_GT(a.NNZ, 0);
  EXPECT_EQ(std::tie(a.NROW, a.NCOL, a.NNZ, a.nvar), std::tie(b.NROW, b.NCOL, b.NNZ, b.nvar));
  EXPECT_EQ(a.cptr, b.cptr);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.val, b.val);
  EXPECT_EQ(a.names, b.names);
}

}  // namespace
