// The closure of a run taken from the files of an earlier run of the model.
//
// The Solution file records the closure of the reported variables: the 88
// variables of the condensed system and the 24 backsolved ones, which it
// reports (all their components endogenous).  A closure is specified for
// the condensed system only, so "take closure from solution file" and
// "modify closure from solution file" refuse every Solution file of this
// model with the note about backsolved variables, and the refused run
// leaves no Solution file.  The Environment file holds the condensed
// closure itself: a run that takes it gets the saving run's closure and
// results, and a run that modifies it with a swap gets the swapped closure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// A Johansen run on the tiny data base writing the Solution file `name`.sl4,
// followed by the closure and shock statements `rest`.
std::string johansen_cmf(const std::string& name, const std::string& rest) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = " + name + "-report.har ;\nupdated file BASEDATA = " +
         name + "-upd.har ;\nsolution file = " + name + " ;\nverbal description = " + name +
         " ;\nmethod = johansen ;\n" + rest;
}

const char* const kStandardClosure =
    "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082\n"
    "          ao ava profitslack endwslack af afe v059\n"
    "          qo(RESOURCE,AREA) ;\n"
    "rest endogenous ;\n";

Result run_cmf(const Workdir& w, const std::string& name, const std::string& rest) {
  w.write(name + ".cmf", johansen_cmf(name, rest));
  return run(w, {"-cmf", name + ".cmf"});
}

bool completed(const Result& r) {
  return r.status == 0 && contains(r.out, "(The program has completed without error.)");
}

// The counts line of the first "[ Current closure is valid" report, or ""
// when the run printed none.
std::string closure_counts(const std::string& out) {
  const size_t at = out.find("[ Current closure is valid");
  if (at == std::string::npos) return "";
  const size_t line = out.find("exogenous and", at);
  if (line == std::string::npos) return "";
  const size_t begin = out.rfind('\n', line) + 1;
  return out.substr(begin, out.find('\n', line) - begin);
}

// The first run: the standard closure, saving its Environment file.
class ClosureFromFile : public ::testing::Test {
protected:
  void SetUp() override {
    first = run_cmf(w, "first", std::string("save environment file first ;\n") + kStandardClosure +
                                    "shock pop = uniform 1 ;\n");
    ASSERT_TRUE(completed(first)) << first.out;
    ASSERT_TRUE(w.has("first.sl4"));
    ASSERT_TRUE(w.has("first.en4"));
    counts = closure_counts(first.out);
    ASSERT_EQ(counts, "    there are 107 exogenous and 197 endogenous.]");
    sln = read_solution((w.path() / "first.sl4").string());
    ASSERT_EQ(sln.error, "");
  }

  Workdir w;
  Result first;
  std::string counts;
  SolutionRead sln;
};

TEST_F(ClosureFromFile, TheSolutionFileRecordsTheReportedVariablesAndIsRefused) {
  // The 88 condensed and the 24 backsolved variables, in table order.
  ASSERT_EQ(sln.names.size(), 112u);
  EXPECT_GT(sln.size_of("qfe"), 0);  // a backsolved variable, reported
  const std::string statements[] = {
      "take closure from solution file first ;\nshock pop = uniform 1 ;\n",
      "modify closure from solution file first.sl4 ;\nswap v059 = v032 ;\nshock pop = uniform 1 ;\n",
  };
  for (const std::string& s : statements) {
    SCOPED_TRACE(s);
    const Result r = run_cmf(w, "again", s);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "  suitable since it relates to a model with")) << r.out;
    EXPECT_TRUE(contains(r.out, "  112 variables but the current model only has 88 variables"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "  [Note that a Solution file containing solutions for")) << r.out;
    EXPECT_TRUE(contains(r.out, "    to specify a closure for the associated condensed model.]"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Inappropriate closure)")) << r.out;
    EXPECT_EQ(closure_counts(r.out), "");
    EXPECT_FALSE(w.has("again.sl4"));
    EXPECT_FALSE(w.has("again-upd.har"));
  }
}

TEST_F(ClosureFromFile, TheEnvironmentFileGivesTheSavingRunsClosureAndResults) {
  const Result r = run_cmf(w, "again", "take closure from environment file first ;\n"
                                       "shock pop = uniform 1 ;\n");
  ASSERT_TRUE(completed(r)) << r.out;
  EXPECT_TRUE(contains(r.out, " (Completed specifying a closure.)")) << r.out;
  EXPECT_EQ(closure_counts(r.out), counts);
  const SolutionRead again = read_solution((w.path() / "again.sl4").string());
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.names, sln.names);
  EXPECT_EQ(again.counts, sln.counts);
  EXPECT_EQ(again.list, sln.list);
  ASSERT_FALSE(sln.cums.empty());
  EXPECT_EQ(again.cums, sln.cums);  // the same equations, closure and shock
}

TEST_F(ClosureFromFile, ModifyingTheEnvironmentFilesClosureSwapsTheNumeraire) {
  // v059 exogenous and v032 endogenous in the saved closure.
  ASSERT_TRUE(sln.where.count("v032"));
  ASSERT_FALSE(sln.where.count("v059"));
  const Result r = run_cmf(w, "again", "modify closure from environment file first ;\n"
                                       "swap v059 = v032 ;\nshock pop = uniform 1 ;\n");
  ASSERT_TRUE(completed(r)) << r.out;
  EXPECT_EQ(closure_counts(r.out), counts);
  const SolutionRead again = read_solution((w.path() / "again.sl4").string());
  ASSERT_EQ(again.error, "");
  EXPECT_TRUE(again.where.count("v059"));  // now endogenous, so retained
  EXPECT_FALSE(again.where.count("v032"));
  EXPECT_EQ(again.cums.size(), sln.cums.size());
  // The swap must not write over the saved closure.
  const Result take = run_cmf(w, "third", "take closure from environment file first ;\n"
                                          "shock pop = uniform 1 ;\n");
  ASSERT_TRUE(completed(take)) << take.out;
  EXPECT_EQ(read_solution((w.path() / "third.sl4").string()).cums, sln.cums);
}

}  // namespace

namespace {

// "<cmf>" in the names of the Environment and LU files saved, and of the
// files a closure is taken from, stands for the Command file's name, as in
// every other file-name statement: a Command file in another folder saves
// its files beside itself, and a later Command file of the same name takes
// its closure from them.
TEST(ClosureFromFileNamedByCmf, TheCommandFilesNameStandsForCmf) {
  Workdir w;
  std::filesystem::create_directories(w.path() / "runs");
  w.write("runs/sv.cmf", johansen_cmf("<cmf>", std::string("save environment file <cmf> ;\n"
                                                           "save LU file <cmf> ;\n") +
                                                   kStandardClosure + "shock pop = uniform 1 ;\n"));
  const Result saving = run(w, {"-cmf", "runs/sv.cmf"});
  ASSERT_TRUE(completed(saving)) << saving.out;
  EXPECT_TRUE(w.has("runs/sv.en4")) << saving.out;
  EXPECT_TRUE(w.has("runs/sv.lu4")) << saving.out;
  EXPECT_FALSE(w.has("<cmf>.en4"));
  EXPECT_FALSE(w.has("<cmf>.lu4"));
  const SolutionRead first = read_solution((w.path() / "runs/sv.sl4").string());
  ASSERT_EQ(first.error, "");
  for (const char* take : {"take closure from environment file <cmf> ;\n",
                           "modify closure from environment file <cmf> ;\n",
                           "take closure from lu file <cmf> ;\n", "use environment file <cmf> ;\n"}) {
    SCOPED_TRACE(take);
    std::filesystem::create_directories(w.path() / "again");
    std::filesystem::copy_file(w.path() / "runs/sv.en4", w.path() / "again/sv.en4",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(w.path() / "runs/sv.lu4", w.path() / "again/sv.lu4",
                               std::filesystem::copy_options::overwrite_existing);
    w.write("again/sv.cmf", johansen_cmf("<cmf>", std::string(take) + "shock pop = uniform 1 ;\n"));
    const Result r = run(w, {"-cmf", "again/sv.cmf"});
    ASSERT_TRUE(completed(r)) << r.out;
    const SolutionRead again = read_solution((w.path() / "again/sv.sl4").string());
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.cums, first.cums);
  }
}

}  // namespace
