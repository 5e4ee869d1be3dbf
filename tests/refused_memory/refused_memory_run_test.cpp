// Memory refused during the set-up of a run, at a chosen allocation (the
// test program's allocation functions, refusing_allocator.hpp): the run
// ends through its own "E-Insufficient memory" and error exit, exit status
// 1, and leaves none of its outputs under their names; with no memory even
// for the messages, with the fixed text and exit status 1.  Never an abort.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "driver/run_process.hpp"
#include "files/unit_io.hpp"
#include "refusing_allocator.hpp"

namespace {

using namespace qm::drivertest;
namespace refusing = qm::refusing;
namespace unitio = qm::unitio;

// The bundled simulation example (three Euler solutions extrapolated, a
// Display file, a log) with its data base named where the build wrote it.
std::string example_sim() {
  const fs::path source = fs::path(QM_SOURCE_DIR) / "examples" / "example-sim.cmf";
  const std::string text = slurp(source), from = "../build/examples/";
  const std::string to = (fs::path(QM_EXAMPLES_DIR) / "").string();
  std::string cmf;
  size_t at = 0;
  for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, at)) {
    cmf.append(text, at, p - at).append(to);
    at = p + from.size();
  }
  return cmf.append(text, at, std::string::npos);
}

// The allocation refused, counted from the making of the RDT work file
// (the second file the run's own work files open), with at_inx from the
// making of the extra statements' INF scratch file, or otherwise from the
// start of the run.
struct Refusal {
  int64_t n = 1;
  bool all = false;
  bool at_rdt = false;
  bool at_inx = false;
};
Refusal g_refusal;
int64_t g_base = 0;

bool ends_with(const std::string& name, const char* sfx) {
  const size_t n = std::char_traits<char>::length(sfx);
  return name.size() >= n && name.compare(name.size() - n, n, sfx) == 0;
}
bool is_rdt(const std::string& name) { return ends_with(name, ".rdt"); }

// (Once: the trial file of the open is the first made under the name.)
void refuse_at_rdt(const std::string& name) {
  if (!ends_with(name, g_refusal.at_inx ? ".inx" : ".rdt")) return;
  unitio::set_make_hook(nullptr);
  refusing::refuse(g_refusal.n, g_refusal.all);
}

void count_to_rdt(const std::string& name) {
  if (!is_rdt(name)) return;
  unitio::set_make_hook(nullptr);
  std::fprintf(stderr, "allocations=%lld\n", static_cast<long long>(refusing::allocations() - g_base));
}

Result run_refused(const Workdir& w, const Refusal& r, const std::string& more = "") {
  w.write("sim.cmf", example_sim() + more);
  return run_in_child(w, {"-cmf", "sim.cmf"}, [r] {
    g_refusal = r;
    if (r.at_rdt || r.at_inx) {
      unitio::set_make_hook(refuse_at_rdt);
    } else {
      refusing::refuse(r.n, r.all);
    }
  });
}

// The allocations of the run from its start to the making of the RDT file.
int64_t allocations_to_rdt() {
  Workdir w;
  w.write("sim.cmf", example_sim());
  const Result r = run_in_child(w, {"-cmf", "sim.cmf"}, [] {
    g_base = refusing::allocations();
    unitio::set_make_hook(count_to_rdt);
  });
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t at = r.err.find("allocations=");
  if (at == std::string::npos) return 0;
  return std::stoll(r.err.substr(at + 12));
}

// What a run that failed in its set-up may leave: its Command file, its log
// and the Display file (the header it begins with), as a set-up failure of
// any other kind does; no file empty.
void expect_nothing_left(const Workdir& w, const std::string& what) {
  const std::set<std::string> kept = {"sim.cmf", "example-sim.log", "example-sim-display.txt"};
  for (const std::string& f : w.files()) {
    EXPECT_TRUE(kept.count(f) != 0) << what << ": left " << f;
    EXPECT_FALSE(w.read(f).empty()) << what << ": empty " << f;
  }
}

std::string described(const Refusal& r) {
  return "allocation " + std::to_string(r.n) + (r.all ? " and after" : "") +
         (r.at_inx ? " from the INF file" : r.at_rdt ? " from the RDT file" : " from the start");
}

// One allocation refused, anywhere from the start of the run to the open of
// the RDT file and the messages of its failure: the run's own report (or,
// for the open, its failure with the system's text for the refusal), the
// error exit, status 1, no output left.  (A refusal the run gets over, an
// open that fails and is tried again under another name, lets it complete:
// then with its Solution file.)
TEST(RefusedMemoryRun, OneAllocationOfTheSetUpRefusedEndsTheRunThroughItsErrorExit) {
  const int64_t total = allocations_to_rdt();
  ASSERT_GT(total, 100);
  std::vector<Refusal> cases;
  for (int64_t n = 1; n < total; n = n * 3 / 2 + 1) cases.push_back({n, false, false});
  cases.push_back({total - 1, false, false});
  for (int64_t n = 1; n <= 16; ++n) cases.push_back({n, false, true});
  for (const Refusal& c : cases) {
    Workdir w;
    const Result r = run_refused(w, c);
    const std::string what = described(c), all = r.out + r.err;
    if (r.status == 0) {
      EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << what << "\n" << all;
      EXPECT_TRUE(w.has("example-sim.sl4")) << what;
      continue;
    }
    EXPECT_EQ(r.status, 1) << what << "\n" << all;
    EXPECT_TRUE(contains(all, "(E-Insufficient memory)") || contains(all, "Cannot allocate memory"))
        << what << "\n" << all;
    EXPECT_TRUE(contains(all, "(The program terminated with an error.)")) << what << "\n" << all;
    EXPECT_FALSE(contains(r.err, "terminate called")) << what << "\n" << r.err;
    expect_nothing_left(w, what);
  }
}

// Memory refused while the extra statements are read, their INF scratch
// file open: the run ends as above, and leaves no INF file (an empty one had
// been left under the Command file's name).
TEST(RefusedMemoryRun, MemoryRefusedWhileTheExtraStatementsAreReadLeavesNoScratchFile) {
  const std::string extras =
      "xfile (new) XOUT \"xout.har\" ;\nxwrite (all,r,AREA) SAVE(r) to file XOUT header \"XSAV\" ;\n"
      "xset XS (zone01) ;\n";
  int failed_runs = 0;
  for (int64_t n = 1; n <= 40; ++n) {
    const Refusal c{n, false, false, true};
    Workdir w;
    const Result r = run_refused(w, c, extras);
    const std::string what = described(c), all = r.out + r.err;
    if (r.status == 0) continue;
    ++failed_runs;
    EXPECT_EQ(r.status, 1) << what << "\n" << all;
    EXPECT_FALSE(contains(r.err, "terminate called")) << what << "\n" << r.err;
    for (const std::string& f : w.files()) {
      EXPECT_FALSE(ends_with(f, ".inx")) << what << ": left " << f << "\n" << all;
      EXPECT_FALSE(ends_with(f, ".exs")) << what << ": left " << f;
    }
  }
  EXPECT_GT(failed_runs, 0);
}

// The report of the refusal itself refused (every allocation from the
// chosen one on): the fixed text, status 1, no abort.
TEST(RefusedMemoryRun, NoMemoryEvenForTheMessagesEndsWithTheFixedText) {
  const int64_t total = allocations_to_rdt();
  ASSERT_GT(total, 100);
  const std::vector<Refusal> cases = {{1, true, false}, {total / 3, true, false}, {total / 2, true, false},
                                      {1, true, true},  {2, true, true},          {5, true, true}};
  for (const Refusal& c : cases) {
    Workdir w;
    const Result r = run_refused(w, c);
    const std::string what = described(c);
    EXPECT_EQ(r.status, 1) << what << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "Unable to allocate sufficient memory")) << what << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, "(E-Insufficient memory)")) << what << "\n" << r.err;
    EXPECT_TRUE(contains(r.out + r.err, "(The program terminated with an error.)")) << what << "\n" << r.err;
    EXPECT_FALSE(contains(r.err, "terminate called")) << what << "\n" << r.err;
  }
}

}  // namespace
