// The closure driver ENINI: settles for every component of every variable
// of the condensed system whether it is exogenous or endogenous, from an
// Environment, LU or Solution file, from prompts, from all exogenous or all
// endogenous, or from the Command file's closure statements, and asks again
// until the user uses a valid closure or gives up.
#pragma once

#include <cstdint>

#include "closure/closure_tables.hpp"
#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What the driver needs of the run (views of the caller's tables).
//
//   caller        program kind tag: "zv", "jv" or "fx"
//   NVAR          variables of the condensed system; also the limit on the
//                 variables a closure file may hold ("NUMCVC")
//   names, sizes  the variables (names 15 characters, 1..NVAR)
//   required      endogenous components a valid closure has
//   modelname, version  the model's identity (compatibility check)
//   identifier    the model identifier written on an Environment file
//                 saved while the closure is modified
//   unit          the closure-file unit (from the unit pool)
//   envsuffix, lusuffix, slnsuffix  ".en4", ".lu4", ".sl4"
//   lureuse       the run can take its LU decomposition from an LU file
//   mmlist, mmcomp, mmncol  capacities MMLIST, MMCOMP, MMNCOL
//   tables        the closure's variables, equations, sets and argument
//                 tables (the closure statements and the closure report)
//   letters       the closure letter vector (SBSET1), mmncol letters
//   wk1, wk2      the component work lists (CMPWK1, CMPWK2), mmcomp each
//   values, mmshk real scratch for a closure values file (SHOCK)
// The Command-file statements are read from KQCM.
struct ClosureInputs {
  CChr caller;
  int32_t NVAR = 0;
  const CharArray* names = nullptr;
  Arr<const int32_t> sizes;
  int32_t required = 0;
  CChr modelname;
  int32_t version = 0;
  CChr identifier;
  int32_t unit = 0;
  CChr envsuffix;
  CChr lusuffix;
  CChr slnsuffix;
  bool lureuse = false;
  int32_t mmlist = 0;
  int32_t mmcomp = 0;
  int32_t mmncol = 0;
  const ClosureTables* tables = nullptr;
  CharArray* letters = nullptr;
  Arr<int32_t> wk1;
  Arr<int32_t> wk2;
  Arr<float> values;
  int32_t mmshk = 0;
};

// What the driver settles.
//
//   exo, end      the exogenous and endogenous component lists (counts
//                 1..NVAR, list lengths, lists 1..mmlist)
//   offsets       1..NVAR: the components of all variables before each one
//   gaveup        the user gave up specifying a closure
//   luinuse       the LU decomposition is to be taken from the LU file read;
//                 that file stays open on the closure-file unit
//   filename      full name of the closure file opened (512 characters)
//   modifiedenv   the closure came from "modify closure from environment
//                 file" (the caller refuses to save under that name)
struct ClosureOutputs {
  ChoiceList exo;
  ChoiceList end;
  Arr<int32_t> offsets;
  bool gaveup = false;
  bool luinuse = false;
  Chr filename;
  bool modifiedenv = false;
};

// ENINI: the closure driver.
// Errors: "E-Unexpected CALLER: " and the tag, "E-Unexpected CLFLTP"
// (internal, with the banner); "E 1 110" when the components exceed MMNCOL;
// "E-Cannot use LU file", "E-Error in command file input", "E-Repeated
// command not allowed here", "E-Inappropriate closure", "E - Error in batch
// mode" (a closure file that cannot be opened or does not fit outside
// interactive recovery mode, or an invalid closure from the Command file);
// the called routines' errors through the driver's name.
void ENINI(const ClosureInputs& in, ClosureOutputs& out, Chr err);

}  // namespace qm
