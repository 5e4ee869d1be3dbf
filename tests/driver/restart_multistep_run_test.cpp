// A multi-step simulation started from saved Equations and BCV files gives
// the results of the run that saved the BCV file.  The start reads no data:
// its first step takes the left-hand side from the Equations file and the
// coefficients from the BCV file, and its later steps recompute the
// formulas from the updated values and keep the rest from the first step.
// A parameter read from the data at the first step only (C00027, which
// ALPHA's formula reads at every step) therefore has to be on the BCV file;
// without it the later steps of the restarted run solved other equations.
//
// The runs are the bundled ex-eqs (the Equations file, no simulation),
// ex-save (the simulation that saves its BCV file) and ex-restart (the
// start from both files), with the method lines of each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// The bundled Command file `name`.cmf written into w with its data base
// paths made absolute and "method = johansen ;" replaced by `method`.
void write_example(const Workdir& w, const std::string& name, const std::string& method) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/" + name + ".cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  const std::string johansen = "method = johansen ;\n";
  const size_t at = cmf.find(johansen);
  if (at != std::string::npos) cmf.replace(at, johansen.size(), method);
  else EXPECT_EQ(name, "ex-eqs") << "no method line";
  w.write(name + ".cmf", cmf);
}

Result run_example(const Workdir& w, const std::string& name, const std::string& method) {
  write_example(w, name, method);
  return run(w, {"-cmf", name + ".cmf"});
}

bool completed(const Result& r) {
  return r.status == 0 && contains(r.out, "(The program has completed without error.)");
}

// The restarted run's cumulative results are the saving run's, within 1e-6
// of the largest result.  (The first step factors the same matrix reached
// in another order, so the last bits may differ.)
void expect_same_results(const SolutionRead& saved, const SolutionRead& again) {
  ASSERT_EQ(saved.error, "");
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.names, saved.names);
  EXPECT_EQ(again.list, saved.list);
  ASSERT_EQ(again.cums.size(), saved.cums.size());
  ASSERT_FALSE(saved.cums.empty());
  double largest = 0.0;
  for (float c : saved.cums) largest = std::max(largest, static_cast<double>(std::fabs(c)));
  EXPECT_GT(largest, 0.1);  // the shock moved the results
  for (size_t k = 0; k < saved.cums.size(); ++k)
    EXPECT_NEAR(again.cums[k], saved.cums[k], 1e-6 * largest) << "CUMS entry " << k;
}

TEST(RestartMultiStep, StartFromSavedEquationsAndBcvFilesGivesTheSavingRunsResults) {
  struct Case {
    const char* name;
    const char* method;
  };
  const Case cases[] = {
      {"euler 2-4-6", "method = euler ;\nsteps = 2 4 6 ;\n"},
      {"gragg 2-4-6", "method = gragg ;\nsteps = 2 4 6 ;\n"},
      {"midpoint 2-4-6", "method = midpoint ;\nsteps = 2 4 6 ;\n"},
      {"euler 3", "method = euler ;\nsteps = 3 ;\n"},
      // The later steps' matrices sorted by the organiser, then factorised
      // afresh at every step or by the other routines.
      {"euler 2, no pivots reused", "method = euler ;\nsteps = 2 ;\nNRP = yes ;\n"},
      {"gragg 2-4-6 by MA28", "method = gragg ;\nsteps = 2 4 6 ;\nM28 = yes ;\n"},
  };
  Workdir w;
  const Result eqs = run_example(w, "ex-eqs", "");
  ASSERT_TRUE(completed(eqs)) << eqs.out;
  ASSERT_TRUE(w.has("ex-eqs.eq4"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result save = run_example(w, "ex-save", c.method);
    ASSERT_TRUE(completed(save)) << save.out;
    ASSERT_TRUE(w.has("ex-save.bcv")) << save.out;
    const Result again = run_example(w, "ex-restart", c.method);
    ASSERT_TRUE(completed(again)) << again.out;
    EXPECT_TRUE(contains(again.out, "(Using existing Equations file 'ex-eqs.eq4'.)")) << again.out;
    EXPECT_TRUE(contains(again.out, "(Using existing Base Coefficient Values file 'ex-save.bcv'.)"))
        << again.out;
    expect_same_results(read_solution((w.path() / "ex-save.sl4").string()),
                        read_solution((w.path() / "ex-restart.sl4").string()));
  }
}

// The BCV file carries the sets' element names, so that a run from the
// saved files takes a shock to one element by its name as the run that
// saved them did, with the same results.
TEST(RestartMultiStep, AShockToAnElementByItsNameWorksFromSavedFiles) {
  Workdir w;
  ASSERT_TRUE(completed(run_example(w, "ex-eqs", "")));
  const std::string method = "method = johansen ;\n";
  for (const char* name : {"ex-save", "ex-restart"}) {
    write_example(w, name, method);
    std::string cmf = w.read(std::string(name) + ".cmf");
    const std::string all = "shock pop = uniform 1 ;";
    ASSERT_NE(cmf.find(all), std::string::npos) << cmf;
    cmf.replace(cmf.find(all), all.size(), "shock pop(\"zone01\") = 1 ;");
    w.write(std::string(name) + ".cmf", cmf);
    const Result r = run(w, {"-cmf", std::string(name) + ".cmf"});
    ASSERT_TRUE(completed(r)) << r.out;
  }
  expect_same_results(read_solution((w.path() / "ex-save.sl4").string()),
                      read_solution((w.path() / "ex-restart.sl4").string()));
}

// Several subintervals start each one from the data of the one before; the
// sets' file is not updated, so a run from saved files cannot reach them:
// the run stops with the system's message before it solves, leaving no
// Solution file.
TEST(RestartMultiStep, SeveralSubintervalsMustStartFromTheOriginalData) {
  const std::string method = "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n";
  Workdir w;
  ASSERT_TRUE(completed(run_example(w, "ex-eqs", "")));
  const Result save = run_example(w, "ex-save", method);
  ASSERT_TRUE(completed(save)) << save.out;
  const Result again = run_example(w, "ex-restart", method);
  EXPECT_EQ(again.status, 1) << again.out;
  EXPECT_TRUE(contains(again.out, "  %% Nothing on data file with logical name 'SETDEFS' is updated."))
      << again.out;
  EXPECT_TRUE(contains(again.out, "   simulation starting from existing Equations and BCV files."))
      << again.out;
  EXPECT_TRUE(contains(again.out, "(E-Must start from original data)")) << again.out;
  EXPECT_FALSE(w.has("ex-restart.sl4"));
}

// A run from saved files reads no data and so writes no SLC file: an AVC
// file (the average of the SLC and UDC files) is refused at set-up, before
// the simulation, as when the SLC file is turned off; the UDC file alone
// is made as asked.
TEST(RestartMultiStep, AnAvcFileIsRefusedBeforeTheSimulation) {
  const std::string method = "method = johansen ;\nUDC file = yes ;\n";
  Workdir w;
  ASSERT_TRUE(completed(run_example(w, "ex-eqs", "")));
  ASSERT_TRUE(completed(run_example(w, "ex-save", "method = johansen ;\n")));
  const Result avc = run_example(w, "ex-restart", method + "AVC file = yes ;\n");
  EXPECT_EQ(avc.status, 1) << avc.out;
  EXPECT_TRUE(contains(avc.out, "%% Can only write AVC file if producing both SLC and UDC files."))
      << avc.out;
  EXPECT_TRUE(contains(avc.out, "(E-AVC/SLC/UDC problem)")) << avc.out;
  EXPECT_FALSE(w.has("ex-restart.udc")) << "refused before solving";
  EXPECT_FALSE(w.has("ex-restart.sl4"));
  EXPECT_FALSE(w.has("ex-restart-upd.har"));
  const Result udc = run_example(w, "ex-restart", method);
  ASSERT_TRUE(completed(udc)) << udc.out;
  EXPECT_TRUE(w.has("ex-restart.udc"));
}

// The arrays of a Header Array file by header, the creation and time-stamp
// arrays (XX...) and the Command file's name left out: they carry the
// clock and the folder.
std::map<std::string, std::vector<std::string>> arrays(const Workdir& w, const std::string& file) {
  std::map<std::string, std::vector<std::string>> v;
  for (const std::string& h : array_headers(w.path() / file))
    if (h.compare(0, 2, "XX") != 0 && h != "CMFN") v[h] = array_records(w.path() / file, h);
  return v;
}

// The headers of a whose arrays b has otherwise, or not at all.
std::vector<std::string> differing(const std::map<std::string, std::vector<std::string>>& a,
                                   const std::map<std::string, std::vector<std::string>>& b) {
  std::vector<std::string> v;
  for (const auto& [h, records] : a) {
    const auto at = b.find(h);
    if (at == b.end() || at->second != records) v.push_back(h);
  }
  return v;
}

// A run from saved files computes no formula in its first step, and the
// later steps need only the coefficients of the equations; its extra pass
// for the UDC file computes all the others too.  A run of several passes
// left out those the equations do not use (COMPDEM 0081, PROFITS 0088,
// SURPLUS 0089) and ended as a success.  Its UDC file is the same run's
// without the saved files, array for array, the values bit for bit.
TEST(RestartMultiStep, UdcFileHoldsWhatTheRunWithoutSavedFilesHolds) {
  qm::ErrText err;
  qm::instance::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  struct Case {
    const char* name;
    const char* method;
  };
  const Case cases[] = {
      {"johansen", "method = johansen ;\n"},
      {"euler 2", "method = euler ;\nsteps = 2 ;\n"},
      {"gragg 2", "method = gragg ;\nsteps = 2 ;\n"},
      {"midpoint 2", "method = midpoint ;\nsteps = 2 ;\n"},
      {"euler 3", "method = euler ;\nsteps = 3 ;\n"},
      {"euler 2-4-6", "method = euler ;\nsteps = 2 4 6 ;\n"},
  };
  Workdir w;
  ASSERT_TRUE(completed(run_example(w, "ex-eqs", "")));
  ASSERT_TRUE(completed(run_example(w, "ex-save", "method = johansen ;\n")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string method = std::string(c.method) + "UDC file = yes ;\n";
    const Result again = run_example(w, "ex-restart", method);
    ASSERT_TRUE(completed(again)) << again.out;
    ASSERT_TRUE(w.has("ex-restart.udc")) << again.out;
    // The same Command file without its two "use" lines, in a folder of its own.
    Workdir plain;
    write_example(plain, "ex-restart", method);
    std::string cmf = plain.read("ex-restart.cmf");
    for (const std::string use : {"use equations file ex-eqs ;\n", "use BCV file ex-save ;\n"}) {
      const size_t at = cmf.find(use);
      ASSERT_NE(at, std::string::npos) << cmf;
      cmf.erase(at, use.size());
    }
    plain.write("ex-restart.cmf", cmf);
    const Result p = run(plain, {"-cmf", "ex-restart.cmf"});
    ASSERT_TRUE(completed(p)) << p.out;
    const auto udc = arrays(w, "ex-restart.udc"), expected = arrays(plain, "ex-restart.udc");
    for (const char* h : {"0081", "0088", "0089"}) {
      EXPECT_EQ(expected.count(h), 1u) << h;
    }
    EXPECT_EQ(differing(udc, expected), std::vector<std::string>{});
    EXPECT_EQ(differing(expected, udc), std::vector<std::string>{});
    // No temporary of the UDC file stays.
    for (const std::string& f : w.files()) {
      EXPECT_EQ(f.find(".uc"), std::string::npos) << f;
    }
  }
}

// A start from saved files makes no Display file: a Command file whose name
// gives no root ("restart.txt") may name one with "<cmf>" and runs (the
// check of the outputs before any is opened had refused it, "E-<cmf>
// replacement not allowed here").
TEST(RestartMultiStep, ARestartFromATxtCommandFilePassesOverTheDisplayFileItDoesNotMake) {
  Workdir w;
  ASSERT_TRUE(completed(run_example(w, "ex-eqs", ""))) << "ex-eqs";
  ASSERT_TRUE(completed(run_example(w, "ex-save", "method = johansen ;\n"))) << "ex-save";
  write_example(w, "ex-restart", "method = johansen ;\ndisplay file = <cmf>.dis ;\n");
  w.write("restart.txt", w.read("ex-restart.cmf"));
  const Result r = run(w, {"-cmf", "restart.txt"});
  EXPECT_TRUE(completed(r)) << r.out;
  EXPECT_FALSE(contains(r.out, "replacement not allowed")) << r.out;
}

}  // namespace
