// The binding of the model's logical files to their actual files (ZVOADF),
// once, during preparation: after the program's own run files have been
// named and opened and before the Display-file name check (ZVNTDS).
//
// Three sections, one after the other:
//   1. original and new files: names from "file" statements, the model or
//      prompts; each used file is opened once, new files get their creation
//      record (original_files.cpp);
//   2. final updated versions (version 2), from "updated file", "updated
//      terminal data" and "updated formula initial data" statements or
//      prompts; each name is proved by creating the file once
//      (updated_versions.cpp);
//   3. intermediate versions 3 to 9, from "intermediate file" and
//      "intermediate extra data" statements, defaults or prompts; each
//      needed version is created and deleted once (intermediate_versions.cpp).
//
// No user file is harmed by a clash of names: with a Command file every
// version-1 name is compared with every other of another type before any
// file is opened, and every name of versions 2 to 9 with every version-1
// name (and the names of version 2, and the roots of versions 3 to 9,
// among themselves) before sections 2 and 3 create anything; a prompted
// name is compared before its file is created.  The trial files of
// versions 3 to 9 and of the pseudo-rows are created exclusively: an
// existing file of that name is never replaced or deleted, its name counts
// as one that cannot be created.
//
// The logical-file tables, the version table and the Command-file store
// are reached through their modules (JVINC5, KQCM); the tables must be
// allocated (ALLFL) and filled (ZVRXT1) first.  The version table, the file
// states and the data units are described in data/data_units.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/data_units.hpp"
#include "files/file_names.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What the binder needs to know of the run.
struct BindSettings {
  // --- from the Auxiliary Statement file ------------------------------------
  bool SIMUL = false;    // simulation flag (BPNF record 1, position 3)
  bool MULTI = false;    // multi-step flag (position 5)
  bool WRITES = false;   // WRITE statements are carried out (position 8)
  bool TERMD = false;    // data are read from the terminal (position 10)
  bool EXTIF = false;    // extra-data flag (position 11)
  bool FIDATA = false;   // formula(initial) data (position 12)
  bool STEPV = false;    // step versions 3 and 4 are used (position 13)
  // --- from the run's options and method -------------------------------------
  bool UPDATES = false;  // updates are done
  // The final updates are done (not NUD): the updated data files are made.
  // Under NUD the steps still update, their versions named after an
  // "updated file" name when one is given, but no such name is required
  // and no file of it is made (or an existing one replaced).
  bool FINAL = true;
  bool FROMEQ = false;   // the run starts from existing Equations and BCV files
  int32_t NMSOL = 1;     // number of multi-step solutions (1 to 3)
  int32_t MSTSL[3] = {1, 0, 0};  // steps of each solution
  Text<6> METHOD;        // method word ("gragg", ...)
  int32_t NSUBI = 1;     // number of subintervals
  bool AUTOACC = false;  // automatic accuracy
  char SUPOPT = 'n';     // SUP: the solutions' versions kept, 'a' all, 'l' the last, 'n' none
  Text<70> IDENT;        // the program's identification line (creation records)
  // --- in/out ------------------------------------------------------------------
  bool SAVEFI = false;   // updated formula(initial) data are saved; cleared
                         // when FIDATA is clear
  Text<512> FINAME;      // the file for them; named in section 2
  // Work files the run makes after the binding, named after the Solution
  // file (the subtotal work file, the UDC file's temporaries): the name and
  // what the file is.  The file for formula(initial) data must not be one.
  std::vector<std::pair<std::string, std::string>> LATER;
};

// Binds every used logical file of the model (rows 1..NUMFL of JVINC5) and
// the extra-data row to its actual files.
//
//   NUMFL  in      the model's logical files (NUMFL+1 <= MMNFL when a
//                  pseudo-row is used)
//   b      in/out  the run's settings (SAVEFI and FINAME in/out)
//   du     out     the two data units, taken here and kept for the run; on
//                  return nothing is open on them
//   iou    in/out  the count of input and output files listed in the report
//                  file (RunFiles::NFILES: the run-file opener has counted
//                  its own files in it already)
//   err    in/out
// On return every version is named, every original and new file has been
// checked, and AFS holds the states of data/data_units.hpp.
//
// Codes (each explained first): "E-Unknown logical file name", "E-Original
// file name specified twice", "E-One data file not named", "E-Unable to
// open original data file", "E-File not opened", "E-File name conflict",
// "E-Do not update NEW file", "E-Updated file name specified twice",
// "E-Updated terminal data file not named", "E-Updated formula initial data
// file not named", "E-One updated data file not named", "E-Unable to open
// updated data file", "E-Update file name problem", "E-Intermediate file
// name specified twice", "E-Must start from original data", "E-Intermediate
// file name problem"; internal: "E-Suffix lengths not equal", "E-CMROOT not
// long enough", "E-Unexpected FLTYP", "E-LCHINT too large", "E 1 110",
// "E 1 430".
void ZVOADF(int32_t NUMFL, BindSettings& b, DataUnits& du, int32_t& iou, Chr err);

// (The suffixes of the intermediate versions: version_suffixes,
// files/file_names.hpp.)
// The program's own root of the intermediate versions of row k where no
// root is named and the names give none: "KQXXX" for the extra data
// (k = 0), "KQXX1" to "KQXX9", then "KQX10" on, for data file k.
std::string program_version_root(int32_t k);

// Whether a run of this method makes no intermediate versions of its data:
// a single solution of one pass (nothing is carried from pass to pass).
// Gragg's solution of one step has two passes (its extra step) where the
// model's Gragg steps use versions 3 and 4 (step_versions).
bool single_one_step_run(int32_t nsol, int32_t first_steps, CChr method, bool step_versions);

}  // namespace qm
