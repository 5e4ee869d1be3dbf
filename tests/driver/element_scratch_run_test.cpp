// The element-name scratch file in a run of the program with a Command
// file, tried as a user would: nothing of it is left behind, and files of
// the user that bear its names are never replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(ElementScratchRun, NothingIsLeftBehind) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "/run.el2'.)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
  EXPECT_EQ(sorted(w.files()), (std::vector<std::string>{"report.har", "run.cmf", "run.dis"}));
}

TEST(ElementScratchRun, TheUsersFilesOfTheScratchNamesStayAsTheyWere) {
  Workdir w;
  w.write("Run.CMF", no_simulation_cmf());
  w.write("Run.el2", "the user's own Run.el2\n");
  w.write("kqxx1.el2", "and a file of the first temporary name\n");
  const Result r = run(w, {"-cmf", "Run.CMF"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " (Opened new file 'kqxx2.el2'.)\n")) << r.out;
  EXPECT_EQ(w.read("Run.el2"), "the user's own Run.el2\n");
  EXPECT_EQ(w.read("kqxx1.el2"), "and a file of the first temporary name\n");
  EXPECT_EQ(sorted(w.files()), (std::vector<std::string>{"Run.CMF", "Run.dis", "Run.el2", "kqxx1.el2", "report.har"}));
}

}  // namespace
