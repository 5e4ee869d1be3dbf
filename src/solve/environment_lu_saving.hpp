// Saving the closure in an Environment file and starting a new LU file
// (FXESV), and the pivot threshold U of the sparse routines (FXUSP).  Both
// run once per run, during set-up, after the closure has been settled.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The closure tables WREN4 writes (model record, variables, lists).
struct ClosureRecords {
  CChr modelname, identifier;
  int32_t version = 0;
  int32_t NVAR = 0;
  const CharArray* names = nullptr;
  Arr<const int32_t> sizes, exocounts, endcounts;
  int32_t mmlist = 0, exoT = 0, endT = 0;
  Arr<const int32_t> exolist, endlist;
};

// | field | meaning |
// |---|---|
// | USELU | an old LU file is in use |
// | simulation | the run does a simulation |
// | unit | the unit the new Environment and LU files are written through |
// | closure | the records written at the head of both files |
// | modifying, oldenv | the closure modifies the Environment file named oldenv (512) |
// | newlu | out: a new LU file is open, its head written, awaiting its factors |
struct EnvSaveArgs {
  int32_t USELU = 0, simulation = 1;
  int32_t unit = 0;
  ClosureRecords closure;
  int32_t modifying = 0;
  CChr oldenv;
  int32_t* newlu = nullptr;
};

// Asks (terminal) or reads (Command file: "save Environment file",
// "save LU file") which of the two files to save and with what names;
// writes the Environment file completely (closed, reported) and the head of
// the LU file (left open on the unit, *newlu = 1).  Errors:
// "E-Modify/Save Environment file must not have same name", "E-Cannot save
// LU file" (an LU file in use, or no simulation); the failures of the open,
// of WREN4 and of the Command-file reader, a file opened here being deleted.
void FXESV(const EnvSaveArgs& a, Chr err);

// With a Command file, at set-up: the names "save Environment file" and
// "save LU file" give (after "<cmf>", their suffix taken off and put back)
// must fit a file name's 512 characters, else the root and the suffix are
// named and "E-File name too long" (suffixed_name), before the run's work
// begins.  The statements are left for FXESV.
void saved_file_names_fit(Chr err);

// The pivot threshold U: from "UVAL" of the old LU file (USELU, on oldlu),
// from the terminal without a Command file, else from "Harwell parameter
// =" (0.1 when absent).  The old LU file's U not a number or outside 0..1
// is a damaged file ("E-Damaged file": the program saves no such value).
// A value given outside 0..1 is clamped with the warning
// " %%WARNING:  value of U must be between zero and one." (one more warning
// counted) and "W-U must be between zero and one" in err.  tag: a buffer
// of 4 characters for the record tag.  Read failures of "UVAL": "E--END
// OF FILE DURING READ" and "E--READ ERROR" with their reports.
void FXUSP(int32_t USELU, int32_t oldlu, float& U, Chr tag, Chr err);

}  // namespace qm
