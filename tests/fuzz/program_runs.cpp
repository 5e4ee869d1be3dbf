// Whole runs of the program in a fuzzing child (see the header).
#include "program_runs.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "command_files.hpp"
#include "data_files.hpp"
#include "driver/main_program.hpp"
#include "runctl/command_line.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "synthetic_data.hpp"

namespace qm::fuzz {

namespace {

// What the end of the child's run looks for in its output.
const std::vector<std::pair<int, std::string>>* g_probes = nullptr;
// Both pointers refer to objects of run_program's caller. They stay valid in the exit handler
// because run_program never returns and std::exit does not unwind the stack.
Reached* g_marks = nullptr;

// A reader listed with several texts is marked as soon as one of them is found.
void at_end_of_run() {
  if (g_probes == nullptr || g_marks == nullptr) return;
  for (const auto& [reader, text] : *g_probes)
    if (child_terminal().find(text) != std::string::npos) g_marks->mark(reader);
}

}  // namespace

// tried is set before the work starts, so a failure is remembered and later calls return "" at
// once. made receives the directory only after the last write has succeeded.
std::string program_files() {
  static std::string made;
  static bool tried = false;
  if (tried) return made;
  tried = true;
  const std::string dir = std::filesystem::absolute("program").string();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  ErrText err;
  instance::write_auxiliary_table(dir + "/qm4471.axt", err);
  if (!isfatal(err)) instance::write_auxiliary_statements(dir + "/qm4471.axs", err);
  instance::CaseDef c;
  instance::DataBase db;
  if (isfatal(err) || !instance::preset_case("tiny", c) || !instance::generate(c, db).empty()) return made;
  instance::write_data_base(db, dir, err);
  if (!isfatal(err)) made = dir;
  return made;
}

// The data files are named by absolute path, but report.har, upd.har and run are relative and land
// in the current directory. The text has no closure or shock, which the caller appends.
std::string tiny_command_file_head() {
  const std::string d = program_files() + "/";
  return "file SETDEFS = " + d + instance::sets_file_name("tiny") + " ;\nfile BASEDATA = " + d +
         instance::data_file_name("tiny") +
         " ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = run ;\nverbal description = fuzzed input ;\nmethod = johansen ;\n";
}

std::string tiny_standard_closure() { return instance::standard_closure(1); }

void run_program(const std::string& command_file, const std::vector<std::pair<int, std::string>>& probes,
                 Reached& reached) {
  // The temporary stream is closed at the end of this statement, so the Command file is complete
  // on disk before main_program opens it.
  std::ofstream("run.cmf", std::ios::binary | std::ios::trunc) << command_file;
  g_probes = &probes;
  g_marks = &reached;
  platform::set_program_path(program_files() + "/qm4471");
  set_command_line(std::vector<std::string>{"-cmf", "run.cmf"});
  // Registered before main_program, since a run that ends inside it through std::exit would
  // otherwise leave no marks.
  std::atexit(at_end_of_run);
  main_program();
  platform::exit_process(0);
}

}  // namespace qm::fuzz
