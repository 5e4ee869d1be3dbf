// The harnesses of the fuzzer, one per reader of outside input.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_engine.hpp"

namespace qm::fuzz {

// Header Array files: every reader of arrays, blocks and file information.
Harness header_array_harness();
// The Command file: both passes of the reader and the option statements.
Harness command_file_harness();
// The answers of a Stored-input file: lines, integers, reals and lists.
Harness stored_input_harness();
// Text files: creation information, time stamps, text blocks, answers.
Harness text_file_harness();
// The files a run saves and a later run reads back (seeds: the program's
// own files, saved_files.hpp): the LU file with a solve by its factors,
// the Environment file, the Equations file, the BCV file.
Harness lu_file_harness();
Harness environment_file_harness();
Harness equations_file_harness();
Harness bcv_file_harness();
// The Auxiliary Statement and Table files, each beside the generator's
// other file, through the main program's preparation (model_setup.hpp).
Harness auxiliary_statement_harness();
Harness auxiliary_table_harness();
// Text data files: how-much-data statements, real arrays, integer matrices.
Harness text_data_harness();
// Shock files named by shock statements, in whole runs of the tiny data base.
Harness shock_file_harness();
// Closure values files named by closure statements, in whole runs.
Harness closure_values_harness();

inline std::string slurp_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace qm::fuzz
