// The UDC file's temporary files: one for each multi-step solution, named
// after the UDC file ("sim.uc5" to "sim.uc7"), made after its solution and
// read back and removed at the run's end.  A file the run uses under one of
// those names (an input, the Command file, the log, the Display file, a
// data file or an xfile it makes) is refused before anything is solved;
// the run's end removes only the temporaries it made, never a file of such
// a name that it did not make.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"
#include "support/file_size_limit.hpp"

namespace qm::drivertest {
namespace {

// The text with its first `from` replaced by `to` (which must be there).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A simulation of the tiny data base that makes a UDC file, Solution file
// sim, with the statements of `method` and `more`.
std::string udc_cmf(const std::string& method, const std::string& more = "",
                    const std::string& shocks = "shock pop = uniform 1 ;\n") {
  return tiny_simulation_cmf("udc temporaries", method + "UDC file = yes ;\n" + more, shocks);
}

const std::string kGragg = "method = gragg ;\nsteps = 2 4 6 ;\n";
const std::string kData = std::string("file BASEDATA = ") + QM_EXAMPLES_DIR + "/tiny-data.har ;";

bool has_temporary(const Workdir& w) {
  for (const std::string& f : w.files())
    for (const char* t : {".uc5", ".uc6", ".uc7"})
      if (f.size() > 4 && f.compare(f.size() - 4, 4, t) == 0) return true;
  return false;
}

// Each file of the run named like a temporary: the run is refused at its
// set-up, in the words of any file the run uses, with status 1, before any
// pass; an input is left as it was, and the log holds the run's report.
// (The input was removed by the end of a run that failed at an unknown
// variable, and refused only after the simulation with a correct shock, then
// removed too; the Command file went with it; the log, the Display file, a
// REPORT file, the updated data and an xfile were refused after the
// simulation, and the log and the Display file then removed.)
TEST(UdcTemporariesRun, AFileNamedLikeATemporaryIsRefusedBeforeTheSimulation) {
  struct Case {
    const char* what;
    std::string cmf;
    const char* cmfname;
    const char* name;     // the file named like a temporary
    const char* message;  // why it may not be made
    bool input;           // a copy of the tiny data base, to be left as it was
  };
  const std::string bad_shock = "shock nosuchvar = uniform 1 ;\n";
  const Case cases[] = {
      {"an input", replaced(udc_cmf(kGragg), kData, "file BASEDATA = sim.uc5 ;"), "sim.cmf", "sim.uc5",
       "it is the data file with logical name 'BASEDATA'.", true},
      {"an input, of a run that fails at its shocks",
       replaced(udc_cmf("method = johansen ;\n", "", bad_shock), kData, "file BASEDATA = sim.uc5 ;"), "sim.cmf",
       "sim.uc5", "it is the data file with logical name 'BASEDATA'.", true},
      {"the Command file", udc_cmf(kGragg, "display file = sim.dis ;\n"), "sim.uc6", "sim.uc6",
       "it is the Command file of this run.", true},
      {"the log", udc_cmf(kGragg, "log file = sim.uc7 ;\n"), "sim.cmf", "sim.uc7",
       "it is open in this run (as 'sim.uc7').", false},
      {"the Display file", udc_cmf(kGragg, "display file = sim.uc6 ;\n"), "sim.cmf", "sim.uc6",
       "it is a temporary file of the UDC file of this run.", false},
      {"the REPORT file", replaced(udc_cmf(kGragg), "file REPORT = report.har ;", "file REPORT = sim.uc5 ;"),
       "sim.cmf", "sim.uc5", "it is a temporary file of the UDC file of this run.", false},
      {"the updated data", replaced(udc_cmf(kGragg), "updated file BASEDATA = upd.har ;",
                                    "updated file BASEDATA = sim.uc6 ;"),
       "sim.cmf", "sim.uc6", "it is a temporary file of the UDC file of this run.", false},
      {"an xfile", udc_cmf(kGragg, "xfile (new) XOUT \"sim.uc7\" ;\nxwrite (set) AREA to file XOUT header \"XZ2\" ;\n"),
       "sim.cmf", "sim.uc7", "it is a temporary file of the UDC file of this run.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const std::string data = slurp(std::string(QM_EXAMPLES_DIR) + "/tiny-data.har");
    if (c.input) w.write(c.name, data);
    w.write(c.cmfname, c.cmf);
    const std::string cmf = w.read(c.cmfname);
    const Result r = run(w, {"-cmf", c.cmfname});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("%% Will not open '") + c.name + "' as a new file:\n   " + c.message))
        << r.out;
    EXPECT_FALSE(contains(r.out, "Beginning pass number")) << r.out;
    EXPECT_FALSE(w.has("upd.har"));
    EXPECT_FALSE(w.has("sim.udc"));
    if (c.input) {
      ASSERT_TRUE(w.has(c.name));
      EXPECT_EQ(w.read(c.name), std::string(c.name) == c.cmfname ? cmf : data);
    }
    if (std::string(c.what) == "the log") {
      ASSERT_TRUE(w.has(c.name));
      EXPECT_TRUE(contains(w.read(c.name), c.message)) << w.read(c.name);
    } else if (!c.input) {
      EXPECT_FALSE(w.has(c.name));
    }
  }
}

// Another run of the job that makes the second temporary in the moment
// this run is about to make it.
void another_run_makes_the_second(const std::string& name) {
  const std::string second = "sim.uc6";
  if (name.size() < second.size() || name.compare(name.size() - second.size(), second.size(), second) != 0) return;
  if (!fs::exists(name)) std::ofstream(name, std::ios::binary) << "another run's sim.uc6";
}

// Files named like temporaries that the run never makes (a Johansen run
// makes only ".uc5", Gragg 2 4 no ".uc7"), and files the run found under
// its names: another run's, or a user's.  The end of a run that fails
// leaves them as they were (it removed every such name), and the
// temporaries it made itself go.  A run that does not fail leaves them too.
TEST(UdcTemporariesRun, TheRunsEndRemovesOnlyTheTemporariesItMade) {
  struct Case {
    const char* what;
    std::string cmf;
    std::vector<const char*> others;  // files of the names there before the run
    bool another;                     // another run makes sim.uc6 as this run is about to
    int status;
    const char* line;  // the run's end
  };
  const Case cases[] = {
      {"a Johansen run that fails at its shocks",
       udc_cmf("method = johansen ;\n", "", "shock nosuchvar = uniform 1 ;\n"), {"sim.uc6", "sim.uc7"}, false, 1,
       "(E-Unknown variable)"},
      {"a Johansen run", udc_cmf("method = johansen ;\n"), {"sim.uc6", "sim.uc7"}, false, 0,
       "(The program has completed without error.)"},
      {"a Gragg 2 4 run stopped at its second temporary", udc_cmf("method = gragg ;\nsteps = 2 4 ;\n"),
       {"sim.uc7"}, true, 1, "another run of this program is writing it now."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    for (const char* f : c.others) w.write(f, std::string("another run's ") + f);
    w.write("sim.cmf", c.cmf);
    const Result r = c.another ? run_in_child(w, {"-cmf", "sim.cmf"},
                                              [] { unitio::set_make_hook(another_run_makes_the_second); })
                               : run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(contains(r.out, c.line)) << r.out;
    std::vector<const char*> others = c.others;
    if (c.another) {
      // (The first solution's temporary was made.)
      EXPECT_TRUE(contains(r.out, "(Writing Coefficient values to temporary UDC file.)")) << r.out;
      others.push_back("sim.uc6");
    }
    for (const char* f : {"sim.uc5", "sim.uc6", "sim.uc7"}) {
      bool other = false;
      for (const char* o : others) other = other || std::string(o) == f;
      if (other) {
        ASSERT_TRUE(w.has(f)) << f << "\n" << r.out;
        EXPECT_EQ(w.read(f), std::string("another run's ") + f);
      } else {
        EXPECT_FALSE(w.has(f)) << f;
      }
    }
  }
}

// The disk fills as the first temporary is made: only 8192 bytes of any
// file from then on (the limit's signal ignored, as the program's main
// does; the run's streams go on in fresh files, .tail and .tailerr).
void the_disk_fills_at_the_first(const std::string& name) {
  const std::string first = "sim.uc5";
  if (name.size() < first.size() || name.compare(name.size() - first.size(), first.size(), first) != 0) return;
  unitio::set_make_hook(nullptr);
  streams_to_fresh_files();
  if (!testsupport::limit_file_size(8192)) ::_exit(126);
}

// A temporary the run could not write in full goes with the failed run: it
// was left cut short, still open on its unit, as a file the run was using.
TEST(UdcTemporariesRun, ATemporaryCutShortByAFullDiskGoes) {
  Workdir w;
  w.write("sim.cmf", udc_cmf(kGragg, "slc file = no ;\n"));
  const Result r = run_in_child(w, {"-cmf", "sim.cmf"}, [] { unitio::set_make_hook(the_disk_fills_at_the_first); });
  const std::string out = r.out + (w.has(".tail") ? w.read(".tail") : "");
  EXPECT_EQ(r.status, 1) << out;
  EXPECT_TRUE(contains(out, "(Writing Coefficient values to temporary UDC file.)")) << out;
  EXPECT_TRUE(contains(out, "File too large")) << out;
  EXPECT_FALSE(has_temporary(w)) << out;
  EXPECT_FALSE(w.has("sim.udc"));
}

// A run that makes its UDC file (and the AVC file from it) still makes each
// temporary, reads it back and removes it: nothing of those names is left,
// and the UDC file holds a post-simulation value of every coefficient the
// SLC file holds.
TEST(UdcTemporariesRun, ARunMakesReadsAndRemovesItsTemporaries) {
  for (const std::string& method : {kGragg, std::string("method = euler ;\nsteps = 2 4 ;\n")}) {
    SCOPED_TRACE(method);
    Workdir w;
    w.write("sim.cmf", udc_cmf(method, "slc file = yes ;\nAVC file = yes ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(Writing Coefficient values to temporary UDC file.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "(Writing post-simulation values of all Coefficients to UDC file.)")) << r.out;
    EXPECT_FALSE(has_temporary(w));
    ASSERT_TRUE(w.has("sim.udc"));
    ASSERT_TRUE(w.has("sim.avc"));
    auto coefficients = [&w](const std::string& file) {
      std::vector<std::string> v;
      for (const std::string& h : array_headers(w.path() / file))
        if (h.compare(0, 2, "XX") != 0) v.push_back(h);
      return v;
    };
    const std::vector<std::string> slc = coefficients("sim.slc");
    ASSERT_FALSE(slc.empty());
    EXPECT_EQ(coefficients("sim.udc"), slc);
    EXPECT_EQ(coefficients("sim.avc"), slc);
  }
}

}  // namespace
}  // namespace qm::drivertest
