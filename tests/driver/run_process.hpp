// The program run as a process in a scratch directory: its output, its
// second console stream and its exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver/main_program.hpp"
#include "runctl/command_line.hpp"
#include "runctl/platform.hpp"
#include "support/file_bytes.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace qm::drivertest {

namespace fs = std::filesystem;

using qm::testsupport::contains;
using qm::testsupport::occurrences;
using qm::testsupport::slurp;
using qm::testsupport::split_lines;
using qm::testsupport::squeezed;
using qm::testsupport::unbroken;

// A scratch directory in which the program runs.
class Workdir {
public:
  Workdir() : dir_(qm::testsupport::make_temp_dir("qm_run_")) {}
  ~Workdir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Workdir(const Workdir&) = delete;
  Workdir& operator=(const Workdir&) = delete;

  const fs::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const { return slurp(dir_ / name); }
  bool has(const std::string& name) const { return fs::exists(dir_ / name); }
  // The names in the directory but the captured streams.
  std::vector<std::string> files() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n != ".out" && n != ".err") v.push_back(n);
    }
    return v;
  }

private:
  fs::path dir_;
};

// A Command file of the bundled data base "tiny" (the generator's files,
// named absolutely) without a simulation, a new REPORT file report.har,
// and the statements of more.
inline std::string no_simulation_cmf(const std::string& more = "") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nsimulation = no ;\n" + more;
}

// The exogenous statement of the standard closure on the tiny data base
// (one builder, so no builder's output is fixed); "rest endogenous" and
// the shocks follow it in each test.
inline const std::string kStandardClosure =
    "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082\n"
    "  ao ava profitslack endwslack af afe v059\n"
    "  qo(RESOURCE,AREA) ;\n";

// A simulation Command file of the bundled data base "tiny": a new REPORT
// file report.har, updated data upd.har, Solution file sim, the statements
// of `options` (the method and the rest), the standard closure and the
// shocks.
inline std::string tiny_simulation_cmf(const std::string& description, const std::string& options,
                                       const std::string& shocks = "shock pop = uniform 1 ;\n") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = " + description + " ;\n" + options + kStandardClosure +
         "rest endogenous ;\n" + shocks;
}

// The children of this process (the program while run() runs it, for a
// thread that signals it).
inline std::vector<pid_t> child_pids() {
  std::vector<pid_t> v;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == ::getpid())
      v.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return v;
}

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// The exit status of the child pid, run in w, and what it wrote to its
// two streams (w's .out and .err).
inline Result finished(pid_t pid, const Workdir& w) {
  Result r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(w.path() / ".out");
  r.err = slurp(w.path() / ".err");
  return r;
}

// Runs the program (the built one unless exe names a copy) in the
// directory with the arguments, standard input from /dev/null, or the
// lines of `input` when it is not empty (the answers typed at the
// terminal); `limits`, when given, runs in the child just before the
// program starts (a resource limit for it alone).
inline Result run(const Workdir& w, const std::vector<std::string>& args,
           const std::string& exe = QM4471_EXE, const std::string& input = "",
           const std::function<void()>& limits = {}) {
  const fs::path out = w.path() / ".out", err = w.path() / ".err", typed = w.path() / ".in";
  if (!input.empty()) std::ofstream(typed, std::ios::binary) << input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(w.path().c_str()) != 0) ::_exit(126);
    const int in = ::open(input.empty() ? "/dev/null" : typed.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (limits) limits();
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  Result r = finished(pid, w);
  if (!input.empty()) {
    std::error_code ec;
    fs::remove(typed, ec);
  }
  return r;
}

// Runs the program as run() does; once its terminal output holds `marker`,
// another thread calls act() once (to signal the program, say: its process
// is found by child_pids()).  acted: whether it was called before the run
// ended.
inline Result run_acting_at(const Workdir& w, const std::vector<std::string>& args, const std::string& marker,
                            const std::function<void()>& act, bool& acted) {
  std::atomic<bool> done{false}, called{false};
  std::thread watcher([&] {
    while (!done) {
      std::ifstream in(w.path() / ".out");
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (text.find(marker) != std::string::npos) {
        act();
        called = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const Result r = run(w, args);
  done = true;
  watcher.join();
  acted = called;
  return r;
}

// In a child run by run_in_child: its two streams go on in fresh files of
// its folder (.tail, .tailerr) from now on, so that a file size limit set
// next does not cut what the run prints after it.
inline void streams_to_fresh_files() {
  std::fflush(stdout);
  std::fflush(stderr);
  const int out = ::open(".tail", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(".tailerr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
}

// Runs the main program in a child process of this one, in w, with the
// arguments and standard input from /dev/null, after `setup` has run in
// the child: a test's settings of the program's hooks (what the machine
// can give, a solve's outcome) reach that run only.
inline Result run_in_child(const Workdir& w, const std::vector<std::string>& args,
                           const std::function<void()>& setup) {
  const fs::path out = w.path() / ".out", err = w.path() / ".err";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(w.path().c_str()) != 0) ::_exit(126);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr))
      ::_exit(126);
    qm::platform::set_program_path(QM4471_EXE);
    qm::set_command_line(args);
    setup();
    // (An exception out of the program ends the child as it ends the
    // program, with an abort: the child never goes back into the test.)
    try {
      qm::main_program();
    } catch (...) {
      std::abort();
    }
  }
  return finished(pid, w);
}

}  // namespace qm::drivertest
