// What the closure and shock phases of the main program work over
// (driver/phases_environment.cpp): the model's fixed tables and the
// program's own files, with the condensed-variable tables and the closure
// and shock counts these phases keep for the rest of the run.
#pragma once

#include <cstdint>

#include "cmdfile/component_number_lists.hpp"
#include "model/fixed_tables.hpp"
#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct EnvironmentSetup {
  ModelTables* tables = nullptr;   // the model's fixed tables (set by the main program)
  RunFiles* files = nullptr;       // the program's own files (SWKUN, MMRLR, SWKOPN, the Display file)
  Text<8> modelname = "qm4471";
  int32_t version = 1;
  Text<60> identifier;
  // Filled by the closure phase (1..NUMVC unless said otherwise):
  int32_t NUMVC = 0, NUMBVC = 0;
  CharArray names, types, levnames, bvlevnames, avail;  // 15, 1, 12, 12 (1..NUMBVC), 1 (coefficients)
  Array<int32_t> sizes, nargs, argsets, cslinvar, exocounts, endcounts, shkcounts, offsets;
  int32_t shockunit = 0, closureunit = 0;
  float U = 0.1f;
  bool luinuse = false, lutosave = false;
  int32_t saveunit = 0;
};

// The set, element and subset tables of the shared tables (JVINC3, JVINC5,
// JVINC6), for the component arguments "name(args)" of statements and
// choices; the variable fields are left empty for the caller.  The element
// status and stored counts are laid out anew by each call (a set whose names
// are in place is "k"); the rest are views.  It holds until the next call
// or a reallocation of a set table.
ArgumentTables model_set_tables();

// Fills the condensed-variable tables of e (names, types, sizes, argument
// counts and sets, levels coefficients) and clears its closure counts; the
// closure phase then lets ZVEN set the closure over them.
void condensed_variables(EnvironmentSetup& e);

}  // namespace qm
