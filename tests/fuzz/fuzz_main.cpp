// The fuzzer of the program's readers of outside input.
//
//   fuzz_inputs HARNESS|all [--inputs N] [--seconds S] [--seed K]
//               [--timeout T] [--out DIR]
//   fuzz_inputs HARNESS --replay FILE...
//   fuzz_inputs --list                  (the harnesses' names)
//
// Runs the seeds of each harness and then up to N mutated inputs (default
// 1000), for at most S seconds when given, with the random stream K
// (default 1); an input taking over T seconds (default 5) is a hang.
// Finds are kept in DIR (default: the current directory).  --replay reads
// the given files (finds kept before) as the only inputs.  The status is 0
// when no input was a find and every reader of each harness was reached
// without a fatal error by some input, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "support/scratch_dirs.hpp"

// The sanitizers end a child with a status of their own, which tells a
// report from the status 1 of a run stopped on bad input; leaks of a child
// cut short are not reports.
extern "C" const char* __asan_default_options() { return "exitcode=86:detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:halt_on_error=1:print_stacktrace=1"; }

namespace {

std::vector<qm::fuzz::Harness> all_harnesses() {
  using namespace qm::fuzz;
  return {header_array_harness(),        command_file_harness(),     stored_input_harness(),
          text_file_harness(),           text_data_harness(),        lu_file_harness(),
          environment_file_harness(),    equations_file_harness(),   bcv_file_harness(),
          auxiliary_statement_harness(), auxiliary_table_harness(),  shock_file_harness(),
          closure_values_harness()};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qm;
  using namespace qm::fuzz;
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: fuzz_inputs HARNESS|all [--inputs N] [--seconds S]\n"
                 "                   [--seed K] [--timeout T] [--out DIR]\n");
    return 2;
  }
  Options o;
  const std::string which = argv[1];
  if (which == "--list") {
    for (const Harness& h : all_harnesses()) std::printf("%s\n", h.name);
    return 0;
  }
  for (int i = 2; i < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--replay") {
      for (int j = i + 1; j < argc; ++j) o.replay.push_back(std::filesystem::absolute(argv[j]).string());
      break;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "fuzz_inputs: %s needs a value\n", k.c_str());
      return 2;
    }
    const std::string v = argv[i + 1];
    if (k == "--inputs") o.inputs = std::atoll(v.c_str());
    else if (k == "--seconds") o.seconds = std::atof(v.c_str());
    else if (k == "--seed") o.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (k == "--timeout") o.timeout = std::atoi(v.c_str());
    else if (k == "--out") o.outdir = v;
    else {
      std::fprintf(stderr, "fuzz_inputs: unknown option %s\n", k.c_str());
      return 2;
    }
  }
  o.outdir = std::filesystem::absolute(o.outdir).string();
  std::vector<Harness> chosen;
  for (const Harness& h : all_harnesses())
    if (which == "all" || which == h.name) chosen.push_back(h);
  if (chosen.empty()) {
    std::fprintf(stderr, "fuzz_inputs: no harness %s\n", which.c_str());
    return 2;
  }

  // A scratch directory of its own, the current directory and TEMP; the
  // file layer as a program without a start-up has it; the terminal
  // captured (and dropped) in every child.
  std::string home, dir;
  testsupport::enter_scratch_dir("fuzz_inputs", home, dir);
  ErrText err;
  instance::output_setup(err);
  if (isfatal(err)) {
    std::fprintf(stderr, "fuzz_inputs: %s\n", err.trimmed().c_str());
    return 1;
  }
  // The start day of the run, as the start-up sets it: the names of the
  // temporary copies of converted plain-layout files are made from it.
  KQRCONM::number(49) = 1;
  KQRCONM::number(50) = 2026;
  static std::string screen, console2;
  platform::set_terminal_sink(&screen);
  platform::set_console2_sink(&console2);

  bool good = true;
  for (const Harness& h : chosen) {
    const Figures f = run(h, o);
    std::vector<std::string> missed;
    for (size_t k = 0; k < h.readers.size(); ++k)
      if ((f.reached & (uint64_t{1} << k)) == 0) missed.push_back(h.readers[k]);
    std::printf("%s: %lld inputs in %.1f s, %lld finds, %zu of %zu readers reached\n", h.name,
                static_cast<long long>(f.inputs), f.seconds, static_cast<long long>(f.finds),
                h.readers.size() - missed.size(), h.readers.size());
    if (o.replay.empty())
      for (const std::string& m : missed) std::printf("%s: never reached without an error: %s\n", h.name, m.c_str());
    good = good && f.finds == 0 && (missed.empty() || !o.replay.empty());
  }
  platform::set_terminal_sink(nullptr);
  platform::set_console2_sink(nullptr);
  testsupport::leave_scratch_dir(home, dir);
  return good ? 0 : 1;
}
