// What a failed simulation leaves under the names of its output files,
// after a good run in the same directory wrote them: nothing that could be
// taken for the failed run's results (no Solution file, no updated data,
// no REPORT file that none of the model's writes reached), and, for a data
// base cut short, the reader's report naming the file.  An SLC file that a
// failed simulation completed at its first step is kept, as every complete
// SLC file is: it holds the coefficients of that step, whatever follows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "support/text_lines.hpp"

namespace qm::drivertest {
namespace {

using qm::testsupport::occurrences;

// The bundled simulation Command file, its input files named absolutely,
// the BASEDATA file replaced by `data` when it is not empty, and the line
// beginning `from` replaced by `to` (nothing replaced for an empty from).
std::string sim_cmf(const std::string& from = "", const std::string& to = "",
                    const std::string& data = "") {
  std::ifstream in(std::string(QM_EXAMPLES_DIR) + "/tiny-sim.cmf");
  const std::string d = QM_EXAMPLES_DIR;
  std::string text, line;
  bool replaced = from.empty();
  while (std::getline(in, line)) {
    if (!from.empty() && line.rfind(from, 0) == 0) {
      line = to;
      replaced = true;
    }
    if (line.rfind("file BASEDATA", 0) == 0 && !data.empty()) line = "file BASEDATA = " + data + " ;";
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) {
      const size_t at = line.find(f);
      if (at != std::string::npos && line.rfind("file", 0) == 0)
        line = line.substr(0, at) + d + "/" + line.substr(at);
    }
    text += line + "\n";
  }
  EXPECT_TRUE(replaced) << from;
  return text;
}

std::vector<std::string> sorted_files(const Workdir& w) {
  std::vector<std::string> v = w.files();
  std::sort(v.begin(), v.end());
  return v;
}

const char* const kReport = "tiny-sim-report.har";
const char* const kDeletedReport = "(Deleted new data file holding no data,";

// A good run, then a run that fails in the same directory under the same
// names: before the first step (a shock statement with too many values, a
// shock to an endogenous variable), or in the simulation itself.
TEST(FailedRunLeftovers, AFailedRunLeavesNoResultsUnderTheGoodRunsNames) {
  struct Case {
    const char* what;
    const char* to;  // the shock statement of the failing run
    const char* message;
    bool wrote;      // the model's writes reached the REPORT file
  };
  const Case cases[] = {
      {"too many shock values", "shock pop = 1 2 3 4 5 6 7 8 9 ;", "(E-Too many shock values)", false},
      {"shock of an endogenous variable", "shock v100 = uniform 1 ;", " (E-", false},
      {"failed simulation", "shock pop = uniform 1e30 ;", "(E-Arithmetic problem", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("run.cmf", sim_cmf());
    const Result good = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(good.status, 0) << good.out;
    for (const char* f : {"tiny-sim.sl4", "tiny-sim.slc", "tiny-sim-data-upd.har", kReport})
      ASSERT_TRUE(w.has(f)) << f;
    const auto good_report = fs::file_size(w.path() / kReport);

    w.write("run.cmf", sim_cmf("shock pop", c.to));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
    EXPECT_FALSE(w.has("tiny-sim.sl4"));
    EXPECT_EQ(w.has("tiny-sim.slc"), c.wrote);
    EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
    std::vector<std::string> kept = {"run.cmf", "tiny-sim-display.txt", "tiny-sim.log"};
    if (c.wrote) {
      // Written by the model's WRITE statements at the first step, the
      // REPORT file holds the failed run's own output and stays; so does
      // the SLC file completed at that step.
      kept.push_back(kReport);
      kept.push_back("tiny-sim.slc");
      std::sort(kept.begin(), kept.end());
      EXPECT_EQ(fs::file_size(w.path() / kReport), good_report);
      EXPECT_FALSE(contains(r.out, kDeletedReport)) << r.out;
    } else {
      EXPECT_TRUE(contains(r.out, kDeletedReport)) << r.out;
      EXPECT_TRUE(contains(r.out, kReport)) << r.out;
    }
    EXPECT_EQ(sorted_files(w), kept) << r.out;
  }
}

// Automatic accuracy writes the final updated data at the end of each last
// subinterval, and sets the file back when it redoes that subinterval.  A
// run that ends short of its accuracy left the file silently: its marker
// alone (no subinterval accepted: Euler 1 3 5 over one subinterval), or
// the data of a rejected subinterval (Euler 2 4 6 over two, the second
// never accepted).  The first is removed, the second kept with the word of
// a retained, possibly incomplete file.
TEST(FailedRunLeftovers, AnAutomaticAccuracyRunShortOfItsAccuracyLeavesNoSilentUpdatedData) {
  struct Case {
    const char* what;
    const char* steps;
    const char* statements;  // subintervals, automatic accuracy and the shock
    bool kept;
  };
  const Case cases[] = {
      {"no subinterval accepted", "steps = 1 3 5 ;",
       "subintervals = 1 ;\nautomatic accuracy = yes ;\nshock pop = uniform -200 ;", false},
      {"the last subinterval rejected", "steps = 2 4 6 ;",
       "subintervals = 2 ;\nautomatic accuracy = yes ;\nshock pop = uniform -100 ;", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::string cmf = sim_cmf("shock pop", c.statements);
    const size_t at = cmf.find("steps = 2 4 6 ;");
    ASSERT_NE(at, std::string::npos);
    cmf.replace(at, std::string("steps = 2 4 6 ;").size(), c.steps);
    w.write("run.cmf", cmf);
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Insufficient accuracy)")) << r.out;
    EXPECT_FALSE(w.has("tiny-sim.sl4"));
    EXPECT_EQ(w.has("tiny-sim-data-upd.har"), c.kept);
    EXPECT_EQ(contains(r.out, "Retained (possibly incomplete) file 'tiny-sim-data-upd.har'"), c.kept) << r.out;
    if (c.kept) {
      EXPECT_GT(fs::file_size(w.path() / "tiny-sim-data-upd.har"), 1u);
    }
  }
}

// The same without extrapolation (one solution): the REPORT file that the
// model's writes reached is kept, and so is the complete SLC file.
// A new LU file is opened, with the Environment records at its head, as
// the closure is saved; the pivot threshold is asked next. A run stopped
// there (here a threshold that is not a number) deletes the LU file, which
// has no factors, as incomplete; the Environment file saved beside it is
// whole and stays.
TEST(FailedRunLeftovers, AnLUFileOpenedBeforeAFailedThresholdIsDeleted) {
  Workdir w;
  w.write("sim.cmf", sim_cmf() + "save environment file saved ;\nsave LU file saved ;\n"
                                 "Harwell parameter = abc ;\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Expected real number in Command file statement)")) << r.out;
  EXPECT_FALSE(w.has("saved.lu4")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Incomplete new LU file has been deleted.)")) << r.out;
  EXPECT_TRUE(w.has("saved.en4")) << r.out;
}

// The UDC file is made at the end from temporary files that each
// multi-step solution writes ('.uc5' to '.uc7'). A run that stops before
// that end (here automatic accuracy at its minimum length) removes them
// with the unfinished UDC file.
TEST(FailedRunLeftovers, TheUDCFilesTemporariesGoWithAFailedRun) {
  Workdir w;
  w.write("sim.cmf", sim_cmf("shock pop", "shock pop = uniform 80 ;") +
                         "UDC file = yes ;\nautomatic accuracy = yes ;\nsubintervals = 1 ;\n"
                         "accuracy percent = 100 ;\naccuracy figures = 6 ;\n"
                         "minimum subinterval length = 0.5 ;\nminimum subinterval fails = stop ;\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Insufficient accuracy)")) << r.out;
  for (const char* t : {"tiny-sim.uc5", "tiny-sim.uc6", "tiny-sim.uc7", "tiny-sim.udc"})
    EXPECT_FALSE(w.has(t)) << t << "\n" << r.out;
}

TEST(FailedRunLeftovers, AWrittenReportFileIsKeptWithoutExtrapolation) {
  Workdir w;
  std::string cmf = sim_cmf("shock pop", "shock pop = uniform 1e30 ;");
  const size_t at = cmf.find("steps = 2 4 6 ;");
  ASSERT_NE(at, std::string::npos);
  cmf.replace(at, 15, "steps = 2 ;");
  w.write("run.cmf", cmf);
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Arithmetic problem")) << r.out;
  EXPECT_FALSE(contains(r.out, kDeletedReport)) << r.out;
  EXPECT_TRUE(w.has(kReport));
  EXPECT_FALSE(w.has("tiny-sim.sl4"));
  EXPECT_TRUE(w.has("tiny-sim.slc"));
  EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
}

// A data base cut short inside a record: the end-of-file report of the
// reader with the unit and the file's name, exit status 1, and no word of
// a failure of the file system or of a file not opened.
TEST(FailedRunLeftovers, ADataBaseCutShortIsReportedAsSuch) {
  const std::string whole = slurp(fs::path(QM_EXAMPLES_DIR) / "tiny-data.har");
  ASSERT_GT(whole.size(), 200u);
  for (const size_t keep : {whole.size() * 6 / 13, whole.size() - 3}) {
    SCOPED_TRACE(keep);
    Workdir w;
    w.write("cut.har", whole.substr(0, keep));
    w.write("run.cmf", sim_cmf("", "", "cut.har"));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "**STOP since end of file reached during")) << r.out;
    EXPECT_TRUE(contains(r.out, "   [Unit is RDUN  ]\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "(This file ends inside a record (cut short or damaged):")) << r.out;
    EXPECT_TRUE(contains(r.out, "'cut.har'.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E--END OF FILE DURING READ)")) << r.out;
    EXPECT_FALSE(contains(r.out, "Input/output error")) << r.out;
    EXPECT_FALSE(contains(r.out, "E-File not opened")) << r.out;
    EXPECT_FALSE(contains(r.out, "Despite that, continue")) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
    EXPECT_FALSE(w.has("tiny-sim.sl4"));
    EXPECT_FALSE(w.has("tiny-sim.slc"));
    EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
  }
}

// The program's own soft limit of one resource, set in the child that runs
// it.
std::function<void()> soft_limit(decltype(RLIMIT_FSIZE) resource, rlim_t value) {
  return [resource, value] {
    rlimit l{};
    ::getrlimit(resource, &l);
    l.rlim_cur = value;
    if (::setrlimit(resource, &l) != 0) ::_exit(126);
  };
}

// A file size limit met while the run writes (as a full disk would be), at
// limits that stop a write and limits that stop only the last flush of a
// file's buffer: the run is not ended by the limit's signal, it ends with
// exit status 1 (or 0 where every file fits), and no file it leaves of its
// outputs is cut at the limit (such a file is deleted, and the run says so).
TEST(FailedRunLeftovers, AFileSizeLimitLeavesNoFileCutAtTheLimit) {
  for (rlim_t kb = 20; kb <= 84; kb += 4) {
    const rlim_t limit = kb * 1024;
    SCOPED_TRACE(kb);
    Workdir w;
    w.write("sim.cmf", sim_cmf("solution file", "solution file = sim ;\nslc file = yes ;"));
    const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", soft_limit(RLIMIT_FSIZE, limit));
    // (The highest limits leave room for every file: the run completes.)
    ASSERT_TRUE(r.status == 1 || r.status == 0) << r.status << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, r.status == 1 ? "(The program terminated with an error.)"
                                              : "(The program has completed without error.)"))
        << r.out;
    for (const std::string& f : w.files()) {
      if (f == "tiny-sim.log" || f.rfind(".", 0) == 0) continue;  // the log, and the test's own captures
      EXPECT_LT(fs::file_size(w.path() / f), limit) << f << " is cut at the limit";
    }
  }
}

// A text file of extra statements cut by a file size limit as the model
// writes to it: the run's end deletes it, as its writes did not all reach
// the disk, and says so; it does not first name it as a retained file (it
// had said both).  Kept without that word, it is whole.
TEST(FailedRunLeftovers, ATextFileCutByAFileSizeLimitIsNotNamedAsRetained) {
  std::string cmf = sim_cmf() + "xfile (new,text) XT \"x.txt\" ;\n";
  for (int k = 0; k < 30; ++k) cmf += "xwrite (all,i,RESOURCE)(all,j,ACTIVITY)(all,r,AREA) EVFA(i,j,r) to file XT ;\n";
  Workdir whole;
  whole.write("sim.cmf", cmf);
  const Result ok = run(whole, {"-cmf", "sim.cmf"});
  ASSERT_EQ(ok.status, 0) << ok.out;
  const size_t full = whole.read("x.txt").size();
  int deleted = 0;
  for (rlim_t kb = 12; kb <= 40; kb += 2) {
    SCOPED_TRACE(kb);
    Workdir w;
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", soft_limit(RLIMIT_FSIZE, kb * 1024));
    const bool gone = contains(r.out, "(Incomplete file 'x.txt' has been deleted");
    deleted += gone;
    if (gone) {
      EXPECT_FALSE(w.has("x.txt"));
      EXPECT_FALSE(contains(r.out, "Retained (possibly incomplete) file 'x.txt'")) << r.out;
    } else if (w.has("x.txt") && !contains(r.out, "Retained (possibly incomplete) file 'x.txt'")) {
      EXPECT_EQ(w.read("x.txt").size(), full) << r.out;
    }
  }
  EXPECT_GT(deleted, 0) << "no limit cut the text file";
}

// The headers of the arrays a Header Array file holds beside its creation
// and history arrays (XX...): the records of four bytes, in the marked
// record layout.
int data_headers(const std::string& f) {
  int n = 0;
  size_t p = 1;
  while (p < f.size()) {
    const int x = static_cast<unsigned char>(f[p]) & 3;
    uint64_t v = 0;
    for (int i = 0; i <= x && p + i < f.size(); ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(f[p + i])) << (8 * i);
    const size_t len = static_cast<size_t>(v >> 2), data = p + 1 + x;
    if (len == 4 && data + 4 <= f.size() && f.compare(data, 2, "XX") != 0) ++n;
    const uint64_t t = len + x + 1;
    p = data + len + (t < 64 ? 1 : t < 16384 ? 2 : t < 4194304 ? 3 : 4);
  }
  return n;
}

// Runs that fail for want of file handles, at each limit from one too few
// to open anything to enough for the whole run: a REPORT file left behind
// holds what the model wrote to it, never its creation information alone
// (at a failed run's end, without a handle to open it, it is removed by its
// name).
TEST(FailedRunLeftovers, TooFewFileHandlesLeaveNoEmptyReport) {
#if defined(__SANITIZE_ADDRESS__)
  // (The sanitizers' runtime needs file handles of its own to check memory:
  // without them it reports false faults.)
  GTEST_SKIP() << "too few file handles for the sanitizers' runtime";
#endif
  int failed = 0;
  for (rlim_t n = 10; n <= 30; ++n) {
    SCOPED_TRACE(n);
    Workdir w;
    w.write("sim.cmf", sim_cmf());
    const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", soft_limit(RLIMIT_NOFILE, n));
    ASSERT_TRUE(r.status == 1 || r.status == 0) << r.status << "\n" << r.out;
    if (r.status == 0) continue;
    ++failed;
    if (w.has(kReport)) {
      EXPECT_GT(data_headers(w.read(kReport)), 0) << r.out;
    }
  }
  EXPECT_GT(failed, 0);
}

// The same runs at each limit, and one that saves its Equations file under
// a temporary BCV file's name: a failed run says why, once.  Two faults had
// hidden or doubled it: the temporary BCV file refused with no reason (the
// system's status of its exclusive creation was dropped), and the REPORT
// file, opened well, named again as "Unable to open file" with the advice
// for file handles at the failed run's end (the end opened it again to
// delete it).
TEST(FailedRunLeftovers, ARunShortOfFileHandlesSaysWhyOnce) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "too few file handles for the sanitizers' runtime";
#endif
  const std::string cmfs[] = {sim_cmf(), sim_cmf("method =", "method = gragg ;\nequations file = eqs ;")};
  for (const std::string& cmf : cmfs) {
    for (rlim_t n = 10; n <= 30; ++n) {
      SCOPED_TRACE(std::to_string(n) + "\n" + cmf);
      Workdir w;
      w.write("sim.cmf", cmf);
      const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", soft_limit(RLIMIT_NOFILE, n));
      ASSERT_TRUE(r.status == 1 || r.status == 0) << r.status << "\n" << r.out;
      if (r.status == 0) continue;
      const int opens = occurrences(r.out, "%% Unable to open file");
      const int system = occurrences(r.out, "%% The system's own error message is:");
      EXPECT_EQ(opens + system, 1) << r.out;
    }
  }
}

}  // namespace
}  // namespace qm::drivertest
