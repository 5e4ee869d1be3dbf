// The UDC file's temporary files: one for each multi-step solution, named
// after the UDC file ("sim.uc5" to "sim.uc7"), made after its solution and
// read back and removed at the run's end.  The end of a run removes only
// the temporaries it made, never a file of such a name that it did not
// make.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// A simulation of the tiny data base that makes a UDC file, Solution file
// sim, with the statements of `method` and `more`.
std::string udc_cmf(const std::string& method, const std::string& more = "",
                    const std::string& shocks = "shock pop = uniform 1 ;\n") {
  return tiny_simulation_cmf("udc temporaries", method + "UDC file = yes ;\n" + more, shocks);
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

}  // namespace
}  // namespace qm::drivertest
