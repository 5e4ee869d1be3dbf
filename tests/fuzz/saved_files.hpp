// The seeds of the harnesses of the saved files: the files that runs of
// the program itself save from the tiny data base.  The first call makes
// the data base with the instance generator in a directory of its own
// below the current one and runs the built program (a child process) twice
// there: a Johansen run that saves its Environment, LU, BCV and Equations
// files (the MA48 family), and one with the MA28 family and scaled
// equations that saves its LU file.
#pragma once

#include <string>

#include "fuzz_engine.hpp"

namespace qm::fuzz {

struct SavedFiles {
  bool made = false;   // both runs ended without error
  std::string dir;     // where they ran (the Auxiliary files' copies too)
  Bytes en4, lu4, bcv, eq4;
  Bytes lu4_ma28;      // the LU file of the MA28 run (with "SCAL")
  Bytes en4_ma28;
};

const SavedFiles& saved_files();

// Writes bytes as the whole of a file.
void write_file(const std::string& path, const Bytes& bytes);

}  // namespace qm::fuzz
