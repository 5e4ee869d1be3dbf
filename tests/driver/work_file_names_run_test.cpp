// The run's work files, named after its Solution (or Equations) file and
// deleted at its end, pass over a file of their name that is there already:
// a user's file named so ("sim.swk", "sim.rdt" ...) was deleted ("(Existing
// file 'sim.swk' has been deleted.)") by a run that then ended without
// error.  The work file takes a temporary name instead (the run says so:
// a file a killed run left is found so), the user's file is as it was, the
// results are those of a run without such files, and no temporary is left
// behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

TEST(WorkFileNames, AUsersFileUnderAWorkFilesNamePassesOver) {
  struct Case {
    const char* what;
    std::string options;
    std::vector<std::string> names;  // the work files such a run makes beside sim.sl4
  };
  const Case cases[] = {
      {"Gragg in two subintervals with a subtotal",
       "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nsubtotal pop = population ;\n",
       {"sim.swk", "sim.pwk", "sim.rdt", "sim.dwk", "sim.iwk", "sim.pn0", "sim.en0", "sim.sbt"}},
      {"Euler under automatic accuracy with a subtotal",
       "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubtotal pop = population ;\n",
       {"sim.swk", "sim.pwk", "sim.rdt", "sim.iwk", "sim.pn0", "sim.en0", "sim.ewk", "sim.sbt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cmf = tiny_simulation_cmf(c.what, c.options);
    Workdir plain;
    plain.write("sim.cmf", cmf);
    const Result p = run(plain, {"-cmf", "sim.cmf"});
    ASSERT_EQ(p.status, 0) << p.out;
    const SolutionRead want = read_solution((plain.path() / "sim.sl4").string());
    ASSERT_EQ(want.error, "");

    Workdir w;
    w.write("sim.cmf", cmf);
    // The temporary names the work files would take first are symbolic
    // links whose targets are not there: a user's links, passed over too.
    std::vector<std::string> links;
    for (const std::string& n : c.names) {
      w.write(n, "a user's file named " + n + "\n");
      links.push_back("kqxx1" + n.substr(n.find('.')));
      fs::create_symlink("nowhere/" + links.back(), w.path() / links.back());
    }
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& n : c.names) {
      EXPECT_FALSE(contains(r.out, "(Existing file '" + n + "' has been deleted.)")) << n;
      // (Named, so that a file a killed run left can be found.)
      EXPECT_TRUE(contains(r.out, "(File '" + n + "' is there already and is left as it is: this run's")) << r.out;
      ASSERT_TRUE(w.has(n)) << n;
      EXPECT_EQ(w.read(n), "a user's file named " + n + "\n") << n;
    }
    const SolutionRead got = read_solution((w.path() / "sim.sl4").string());
    ASSERT_EQ(got.error, "");
    EXPECT_EQ(got.cums, want.cums);
    EXPECT_EQ(w.read("upd.har").size(), plain.read("upd.har").size());
    for (const std::string& l : links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(w.path() / l))) << l << " removed";
      EXPECT_EQ(fs::read_symlink(w.path() / l), fs::path("nowhere/" + l)) << l;
    }
    for (const std::string& f : w.files()) {
      if (std::find(links.begin(), links.end(), f) != links.end()) continue;
      EXPECT_NE(f.rfind("kqx", 0), 0u) << f << " left behind";
    }
  }
}

// The run's own log under a work file's name: the work file passes over
// it as over a user's file, and the run says the file is one of its own
// (it had said the log "is there already and is left as it is").
TEST(WorkFileNames, AWorkFilePassingOverTheRunsOwnLogSaysSo) {
  Workdir w;
  w.write("sim.cmf", tiny_simulation_cmf("own log", "method = gragg ;\nsteps = 2 4 6 ;\nlog file = sim.rdt ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(File 'sim.rdt' is one of this run's own files: this run's")) << r.out;
  EXPECT_FALSE(contains(r.out, "(File 'sim.rdt' is there already")) << r.out;
  ASSERT_TRUE(w.has("sim.rdt"));
  EXPECT_TRUE(contains(w.read("sim.rdt"), "This run ended")) << "the log";
  for (const std::string& f : w.files()) EXPECT_NE(f.rfind("kqx", 0), 0u) << f << " left behind";
}

// The scratch files named after the Command file (the BCV file of a run
// that names none, the extra statements' EXS and INX files) pass over a
// file of their name as the work files do, and say so: after a run was
// killed they stay, and the later runs had passed over them without a word.
TEST(WorkFileNames, ScratchFilesNamedAfterTheCommandFilePassOverAndSaySo) {
  const std::string cmf = tiny_simulation_cmf("scratch", "method = johansen ;\n",
                                              "shock pop = uniform 1 ;\nxwrite SURPLUS to terminal ;\n");
  Workdir plain;
  plain.write("sim.cmf", cmf);
  ASSERT_EQ(run(plain, {"-cmf", "sim.cmf"}).status, 0);
  const std::vector<std::string> names = {"sim.bcv", "sim.exs", "sim.inx"};
  Workdir w;
  w.write("sim.cmf", cmf);
  for (const std::string& n : names) w.write(n, "left by a killed run: " + n + "\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const std::string sfx = n.substr(n.find('.'));
    EXPECT_TRUE(contains(r.out, n + "'\n  is there already and is left as it is: this run's\n"
                                    "    work file of that name is 'kqxx1" + sfx + "'.)"))
        << r.out;
    EXPECT_EQ(w.read(n), "left by a killed run: " + n + "\n");
  }
  EXPECT_EQ(read_solution((w.path() / "sim.sl4").string()).cums,
            read_solution((plain.path() / "sim.sl4").string()).cums);
  for (const std::string& f : w.files()) EXPECT_NE(f.rfind("kqx", 0), 0u) << f << " left behind";
}

}  // namespace
}  // namespace qm::drivertest
