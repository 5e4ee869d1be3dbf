// A sparse equation store too large for the machine, tried as a modeller
// meets it ("start with MMNZ = 2000000000 ;"): the run ends at once with
// the system's own message and exit status 1 and leaves no Solution file,
// instead of being ended by the system once the store's zeros are written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "run_process.hpp"
#include "runctl/memory_limit.hpp"

namespace {

using namespace qm::drivertest;

// The bundled simulation example with its data base named where the build
// wrote it, and the statements of more.
std::string example_sim(const std::string& more) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/example-sim.cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  return cmf + "\n" + more;
}

// The main program run in a child process of this one, in w, on a machine
// taken to give `spare` bytes beyond the tables this process holds, whatever
// the real machine.  The child's address space is bounded as well, so that
// no test can take much memory.
Result run_with_spare(const Workdir& w, int64_t spare) {
  return run_in_child(w, {"-cmf", "sim.cmf"}, [spare] {
#ifndef __SANITIZE_ADDRESS__
    // (Not under AddressSanitizer, whose shadow memory takes terabytes of
    // address space; the program refuses the store before allocating it.)
    const rlimit bound{rlim_t{6} << 30, rlim_t{6} << 30};
    if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(126);
#endif
    qm::memory::set_machine_bytes(qm::memory::held_bytes() + spare);
  });
}

void expect_refused(const Workdir& w, const Result& r) {
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Unable to allocate sufficient memory.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ALLMNZ)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Insufficient memory)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
  EXPECT_FALSE(w.has("example-sim.sl4"));
  EXPECT_FALSE(w.has("example-sim-data-upd.har"));
}

// The statement on a machine of 1 GB: refused at once, before the store is
// allocated.
TEST(MemoryLimitRun, AStoreOfTwoThousandMillionEntriesEndsWithTheMessage) {
  Workdir w;
  w.write("sim.cmf", example_sim("start with MMNZ = 2000000000 ;\n"));
  const auto t0 = std::chrono::steady_clock::now();
  const Result r = run_with_spare(w, int64_t{1} << 30);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  expect_refused(w, r);
  EXPECT_TRUE(contains(r.out, "ALLMNZ. Trying MMNZ=2000000000, MMNZ1=2000000000")) << r.out;
  EXPECT_LT(seconds, 60.0);
}

// The same statement, by the program itself on this machine, when the
// machine has less than half the 24 GB of the store to give (on one that
// could give them, the run would use them: not tried).
TEST(MemoryLimitRun, TheProgramItselfRefusesWhatThisMachineCannotGive) {
  const int64_t need = int64_t{2000000000} * 12;
  const int64_t machine = qm::memory::machine_bytes();
  if (machine == qm::memory::kUnknown || machine >= need / 2)
    GTEST_SKIP() << "this machine could give the store: " << machine << " bytes";
  Workdir w;
  w.write("sim.cmf", example_sim("start with MMNZ = 2000000000 ;\n"));
  expect_refused(w, run(w, {"-cmf", "sim.cmf"}));
}

// On a machine of 64 MB (taken so, whatever the real one), a store of 240
// MB is refused the same way, and a store of 2.4 MB runs to its end.
TEST(MemoryLimitRun, TheMachinesMemoryDecidesNotTheAllocator) {
  constexpr int64_t kSpare = int64_t{64} << 20;
  {
    Workdir w;
    w.write("sim.cmf", example_sim("start with MMNZ = 20000000 ;\n"));
    expect_refused(w, run_with_spare(w, kSpare));
  }
  {
    Workdir w;
    w.write("sim.cmf", example_sim("start with MMNZ = 200000 ;\n"));
    const Result r = run_with_spare(w, kSpare);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    EXPECT_TRUE(w.has("example-sim.sl4"));
  }
}

}  // namespace
