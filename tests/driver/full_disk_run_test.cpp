// Outputs cut by a full disk at the end of a run: the last buffer of a file
// that fails only when the file is closed (its rewind), a log whose end did
// not reach the disk, a Solution file kept after the update after the
// extrapolation failed.  Whatever the run leaves under an output's name is
// whole, a cut file is deleted with the run's message, and a run whose
// files did not reach the disk never says it completed without error.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "run_process.hpp"
#include "support/file_size_limit.hpp"

namespace qm::drivertest {
namespace {

// The sizes of the files a run left in w (not the captured streams).
std::map<std::string, uintmax_t> sizes(const Workdir& w) {
  std::map<std::string, uintmax_t> m;
  for (const std::string& f : w.files()) m[f] = fs::file_size(w.path() / f);
  return m;
}

// A file size limit at which the last buffer of `file` does not reach the
// disk: the size of the file in a run without a limit cut to whole buffers
// (stdio's buffers of 4096 bytes each reach the disk whole below it); 0
// when the file ends at a buffer's end.
rlim_t last_buffer_limit(const std::map<std::string, uintmax_t>& good, const std::string& file) {
  const auto it = good.find(file);
  if (it == good.end() || it->second % 4096 == 0) return 0;
  return static_cast<rlim_t>(it->second / 4096 * 4096);
}

// What the run of a case meets when it comes back to its updated file
// (upd.har, reopened to be written after the solution, when the files the
// cases cut are written but for their last buffers): with `g_replace` another
// file under the name (the run refuses to write it, and fails in the update
// after the solution); with `g_limit` a file size limit from then on, as a
// disk that is full past it (a buffer that reaches the disk later and goes
// past it fails; what the run wrote to the file `g_flushed` reaches the
// disk first, so that only the file the case cuts meets the limit).  The
// program ignores the limit's signal, as its main
// does; its streams go on in fresh files (.tail, .tailerr), which the limit
// does not cut so early.
bool g_replace = false;
rlim_t g_limit = 0;
const char* g_flushed = nullptr;
void at_the_update(const std::string& name) {
  if (fs::path(name).filename() != "upd.har") return;
  unitio::set_reopen_hook(nullptr);
  if (g_replace) {
    std::ofstream("upd.other") << "another file";
    fs::rename("upd.other", name);
  }
  if (g_limit == 0) return;
  if (g_flushed != nullptr) unitio::flush(unitio::unit_holding(g_flushed));
  streams_to_fresh_files();
  if (!testsupport::limit_file_size(g_limit)) ::_exit(126);
}

// `cmf` with comment lines added so that the log of its run is one byte
// longer than whole buffers of 4096 bytes: its last line's line end is the
// write that makes stdio write the last whole buffer.  (The log grows with
// the comments' lengths as the Command file is echoed in it.)
std::string log_one_past_a_buffer(const std::string& cmf) {
  const auto with = [&cmf](const std::vector<size_t>& lengths) {
    std::string text = cmf;
    for (const size_t n : lengths) text += "! " + std::string(n, 'x') + "\n";
    return text;
  };
  const auto log_size = [&with](const std::vector<size_t>& lengths) -> uintmax_t {
    Workdir w;
    w.write("sim.cmf", with(lengths));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    return r.status == 0 && w.has("sim.log") ? fs::file_size(w.path() / "sim.log") : 0;
  };
  std::vector<size_t> lengths{10};
  const uintmax_t one = log_size(lengths);
  lengths.push_back(50);
  const uintmax_t two = log_size(lengths);
  if (one == 0 || two <= one) return "";
  const uintmax_t per_line = two - one;
  const uintmax_t need = (4097 - one % 4096) % 4096;
  lengths.assign(1 + need / per_line, 50);
  lengths[0] = 10 + need % per_line;
  for (int tries = 0; tries < 4; ++tries) {
    const uintmax_t got = log_size(lengths);
    if (got % 4096 == 1) return with(lengths);
    const uintmax_t more = (4097 - got % 4096) % 4096;
    if (more < 40) {
      lengths[0] += more;
    } else if (4096 - more < lengths[0]) {
      lengths[0] -= 4096 - more;
    } else {
      return "";
    }
  }
  return "";
}

// A Johansen run or an extrapolated Euler run of the tiny data base with
// the statements of `files`.
std::string johansen_cmf(const std::string& files) {
  return tiny_simulation_cmf("johansen", "method = johansen ;\nslc file = no ;\n" + files);
}
std::string euler_cmf(const std::string& files) {
  return tiny_simulation_cmf("euler", "method = euler ;\nsteps = 2 4 6 ;\nslc file = no ;\n" + files);
}

struct CutAtTheEnd {
  const char* what;
  std::string cmf;
  const char* target;  // the file the case cuts
  bool replace;        // the update after the solution fails (g_replace)
  bool full;           // the disk is full past the target's last whole buffer
  bool kept;           // the target is kept: whole (the Solution file) or as far as it reached the disk (the log)
  const char* flushed; // a file whose last buffer reaches the disk before it is full (g_flushed)
  const char* cut_in = nullptr;  // the disk is full two bytes into this text of the target, not at a buffer
  rlim_t short_of = 0;           // or this many bytes before the target's end
  const char* silent_log = nullptr;  // a silent run logging to this file alone ("-los")
};

// The limit at which the disk is full two bytes into `text` of the file
// `file` of a run without a limit (0 when the text is not there).
rlim_t limit_in(const Workdir& good, const std::string& file, const std::string& text) {
  const size_t at = good.read(file).find(text);
  return at == std::string::npos ? 0 : static_cast<rlim_t>(at + 2);
}

// Runs that fail at their end, by a disk that is full when the last buffer
// of a file reaches it at the file's close (the BCV and Equations files:
// its rewind; the log: the end of the run), or in the update after the
// solution (an extrapolated run has written its results by then), also
// with the disk full from then on.  Every run ends with exit status 1 and
// never says it completed without error; a file cut is not left under its
// name as if whole (the run says it has deleted it as incomplete), but for
// the log, which keeps what reached it; a Solution file kept is whole, its
// last block (the variables' types) written after the failed update.
TEST(FullDisk, AFileCutAtTheRunsEndIsNotLeftAsIfWhole) {
  const CutAtTheEnd cases[] = {
      {"the BCV file", johansen_cmf("BCV file = sim ;\nequations file = sim ;\n"), "sim.bcv", false, true, false,
       nullptr},
      // (The run's temporary BCV file, larger, is deleted after the update.)
      {"the Equations file", johansen_cmf("equations file = sim ;\n"), "sim.eq4", false, true, false, "sim.bcv"},
      {"the log", johansen_cmf("log file = sim.log ;\n"), "sim.log", false, true, true, nullptr},
      // (The log's closing lines, cut in its last line or in the completion
      // line; a log one byte past whole buffers cut 100 bytes short, where
      // the failed write of its last line end loses the buffer and a flush
      // after it has nothing to write; a silent run's log, whose failure
      // the terminal is told of with the completion line.)
      {"the log's last line", johansen_cmf("log file = sim.log ;\n"), "sim.log", false, true, true, nullptr,
       " This run ended"},
      {"the log's completion line", johansen_cmf("log file = sim.log ;\n"), "sim.log", false, true, true, nullptr,
       "(The program has completed without error.)"},
      {"the log's last buffer, one byte into it", log_one_past_a_buffer(johansen_cmf("log file = sim.log ;\n")),
       "sim.log", false, true, true, nullptr, nullptr, 100},
      {"a silent run's log", johansen_cmf(""), "sim.log", false, true, true, nullptr, nullptr, 100, "sim.log"},
      // (A run failed already, whose log the full disk cuts: the log's
      // failure is reported beside the run's own error.)
      {"a failed run's log", euler_cmf("log file = sim.log ;\n"), "sim.log", true, true, true, nullptr},
      {"the Solution file, the update refused", euler_cmf(""), "sim.sl4", true, false, true, nullptr},
      {"the Solution file, the update refused on a full disk", euler_cmf(""), "sim.sl4", true, true, false,
       "sim.sl4"},
  };
  for (const CutAtTheEnd& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.cmf.empty()) << "no Command file makes such a log";
    std::vector<std::string> args{"-cmf", "sim.cmf"};
    if (c.silent_log != nullptr) args.insert(args.end(), {"-los", c.silent_log});
    Workdir good;
    good.write("sim.cmf", c.cmf);
    const Result g = run(good, args);
    ASSERT_EQ(g.status, 0) << g.out;
    const std::map<std::string, uintmax_t> whole = sizes(good);
    const rlim_t limit = !c.full               ? 0
                         : c.cut_in != nullptr ? limit_in(good, c.target, c.cut_in)
                         : c.short_of > 0      ? static_cast<rlim_t>(whole.at(c.target)) - c.short_of
                                               : last_buffer_limit(whole, c.target);
    ASSERT_TRUE(limit > 0 || !c.full) << "no limit cuts " << c.target;

    Workdir w;
    w.write("sim.cmf", c.cmf);
    const Result r = run_in_child(w, args, [&c, limit] {
      g_replace = c.replace;
      g_limit = limit;
      g_flushed = c.flushed;
      unitio::set_reopen_hook(at_the_update);
    });
    const std::string out = r.out + (w.has(".tail") ? w.read(".tail") : "");
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_FALSE(contains(out, "(The program has completed without error.)")) << out;
    EXPECT_TRUE(contains(out, "(The program terminated with an error.)")) << out;
    if (c.replace) {
      EXPECT_TRUE(contains(out, "E-Output file replaced")) << out;
    }
    if (c.full && !c.replace) {
      EXPECT_TRUE(contains(out, "File too large")) << out;
    }
    for (const auto& [f, n] : sizes(w)) {
      if (f == c.target || f.rfind(".", 0) == 0) continue;
      EXPECT_TRUE(limit == 0 || n < limit) << f << " is cut at the limit";
    }
    if (!c.kept) {
      EXPECT_FALSE(w.has(c.target)) << fs::file_size(w.path() / c.target) << " of " << whole.at(c.target);
      EXPECT_TRUE(contains(out, "(Incomplete file '" + std::string(c.target) + "' has been deleted")) << out;
    } else if (!w.has(c.target)) {
      ADD_FAILURE() << c.target << " is not kept\n" << out;
    } else if (c.full) {
      EXPECT_EQ(fs::file_size(w.path() / c.target), limit);
      EXPECT_TRUE(contains(out, "** ERROR during write to unit number")) << out;
      // (A log cut short is named as the file of the failed write, and not
      // as the file that holds the run's output too.)
      if (std::string(c.target) == "sim.log") {
        EXPECT_TRUE(contains(out, "(The file is 'sim.log'.)")) << out;
        EXPECT_FALSE(contains(out, "Output has also been written to log file")) << out;
      }
    } else {
      const std::string kept = w.read(c.target);
      EXPECT_EQ(kept.size(), whole.at(c.target));
      const size_t types = kept.rfind("VCTP"), results = kept.rfind("CUMS");
      EXPECT_TRUE(types != std::string::npos && results != std::string::npos && types > results);
    }
  }
}

}  // namespace
}  // namespace qm::drivertest
