// Runs of the program that save the seed files (see saved_files.hpp).
#include "saved_files.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/errstr.hpp"
#include "synthetic_data.hpp"

namespace qm::fuzz {

namespace {

// A Johansen run of the tiny data base with the standard closure, its own
// files named from stem, and the statements `more`.
std::string command_file(const std::string& stem, const std::string& more) {
  // The names are relative because the run starts after a chdir to the data base's directory. The
  // stem keeps the two runs apart: "ma48" gives ma48-report.har and ma48-upd.har. `more` is joined
  // in as it stands, so each of its statements must bring its own " ;" and newline.
  return "file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
         "file REPORT = " + stem + "-report.har ;\nupdated file BASEDATA = " + stem + "-upd.har ;\n"
         "solution file = " + stem + " ;\nverbal description = seed of the fuzzer ;\n"
         "method = johansen ;\n" + more + instance::standard_closure(1) + "shock pop = uniform 1 ;\n";
}

// The program run in dir with the Command file; true when it ended with
// status 0.  Its output goes to stem.out.
bool run_program(const std::string& dir, const std::string& stem) {
  // Flushed before the fork so that the child does not start with a copy of the parent's pending
  // output.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The chdir comes first, since the .out and .cmf names are relative to dir; a relative
    // QM4471_EXE would be looked up from there too. The child leaves by _exit, which skips the
    // parent's exit handlers: 126 when its setup fails, 127 when execl does.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open((stem + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const std::string cmf = stem + ".cmf";
    ::execl(QM4471_EXE, QM4471_EXE, "-cmf", cmf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; other errors count as a failed run.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A run killed by a signal has no exit status and gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every early return leaves made false and the file contents empty, which is how callers such as
// the LU harness know to offer no seeds.
SavedFiles make() {
  SavedFiles s;
  s.dir = std::filesystem::absolute("saved-runs").string();
  std::error_code ec;
  std::filesystem::create_directories(s.dir, ec);
  ErrText err;
  instance::CaseDef cd;
  instance::DataBase db;
  if (!instance::preset_case("tiny", cd) || !instance::generate(cd, db).empty()) return s;
  instance::write_data_base(db, s.dir, err);
  if (isfatal(err)) return s;
  {
    std::ofstream(s.dir + "/ma48.cmf")
        << command_file("ma48", "equations file = ma48 ;\nBCV file = ma48 ;\n"
                                "save environment file ma48 ;\nsave LU file ma48 ;\n");
    std::ofstream(s.dir + "/ma28.cmf")
        << command_file("ma28", "M28 = yes ;\nscale equations = yes ;\n"
                                "save environment file ma28 ;\nsave LU file ma28 ;\n");
  }
  // The second run is skipped when the first fails. The output of a failed run is in its .out file
  // in the directory printed.
  if (!run_program(s.dir, "ma48") || !run_program(s.dir, "ma28")) {
    std::fprintf(stderr, "fuzz_inputs: the runs that save the seeds failed (see %s)\n", s.dir.c_str());
    return s;
  }
  const std::string d = s.dir + "/";
  s.en4 = slurp_file(d + "ma48.en4");
  s.lu4 = slurp_file(d + "ma48.lu4");
  s.bcv = slurp_file(d + "ma48.bcv");
  s.eq4 = slurp_file(d + "ma48.eq4");
  s.lu4_ma28 = slurp_file(d + "ma28.lu4");
  s.en4_ma28 = slurp_file(d + "ma28.en4");
  // en4_ma28 is not part of this test, so it can be empty while made is true.
  s.made = !s.en4.empty() && !s.lu4.empty() && !s.bcv.empty() && !s.eq4.empty() && !s.lu4_ma28.empty();
  return s;
}

}  // namespace

// Both runs happen once per process, and a failed result is kept too.
const SavedFiles& saved_files() {
  static const SavedFiles s = make();
  return s;
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qm::fuzz
