// The model's sets take their element names from SETDEFS: every array the
// run reads from the data base is checked against them, so a data base
// written in another element order (or for other elements) stops the run
// at its first read instead of giving results for the wrong elements; and
// the arrays and Solution file the run writes carry the names.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

// The tiny data base with every label block's `from` (a run of element
// names, 12 characters each) replaced by `to`.
std::string relabelled(const std::string& from, const std::string& to) {
  std::string data = slurp((fs::path(QM_EXAMPLES_DIR) / "tiny-data.har").string());
  size_t n = 0;
  for (size_t p = data.find(from); p != std::string::npos; p = data.find(from, p + to.size())) {
    data.replace(p, from.size(), to);
    ++n;
  }
  EXPECT_GT(n, 0u) << from;
  return data;
}

std::string name12(const std::string& s) { return s + std::string(12 - s.size(), ' '); }

TEST(ElementNamesRun, ADataBaseOfOtherElementsOrAnotherOrderStopsAtItsFirstRead) {
  struct Case {
    const char* what;
    std::string from, to;
    const char* check;  // the check-on-read statement, if any
    std::string message;
  } cases[] = {
      {"the areas in the other order", name12("zone01") + name12("zone02"), name12("zone02") + name12("zone01"),
       "", " %% Element number 1 in set at argument 2 on file\n   is 'zone02' but expected 'zone01'.\n"
           " (Set is 'AREA'.)\n (Element information mismatch reading from header 'D001')\n"},
      {"a resource of another name", name12("tres01"), name12("tres09"), "check-on-read all = yes ;\n",
       "   is 'tres09' but expected 'tres01'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("data.har", relabelled(c.from, c.to));
    std::string cmf = no_simulation_cmf(std::string("NEQ = yes ;\n") + c.check);
    const std::string d = QM_EXAMPLES_DIR;
    cmf.replace(cmf.find(d + "/tiny-data.har"), d.size() + 14, "data.har");
    w.write("run.cmf", cmf);
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "   (E:Check-on-read fatal error)\n")) << r.out;
    EXPECT_FALSE(w.has("report.har"));
  }
}

// The report of a run on the consistent data base labels its arrays with
// the names the run read: SURPLUS over AREA carries zone01 and zone02.
TEST(ElementNamesRun, TheArraysARunWritesCarryTheElementNames) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf("NEQ = yes ;\n"));
  const Result r = run(w, {"-cmf", "run.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string report = w.read("report.har");
  EXPECT_TRUE(contains(report, name12("zone01") + name12("zone02"))) << r.out;
}

}  // namespace
