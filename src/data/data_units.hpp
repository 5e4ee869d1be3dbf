// The model's data files over a run: the version table, the file states,
// the two data units and the words that say which file is open on each.
//
// Version table (module JVINC5, model/shared_tables.hpp), MMNFL rows by 9
// versions:
//   AFN(row, v)  *512  the actual name of version v of a logical file;
//                      blank where the version has no name
//   AFS(row, v)  *1    the state of that version
// Rows 1..NUMFL are the model's logical files; row NUMFL+1 is the extra-
// data row (data read from text files, the terminal and FORMULA(INITIAL)s,
// carried in one extra Header Array file); row NUMFL+2 is used when both
// terminal and formula(initial) data are present.
//
//   version 1     the original file of an "old" file; the file itself of a
//                 "new" file
//   version 2     the final updated version
//   versions 3-9  intermediate updated versions: one root followed by the
//                 suffixes of the codewords "ud3" to "ud9"
//
//   state " "  nothing done with this version yet
//         "r"  open for reading on the read unit
//         "w"  open for writing on the write unit
//         "k"  closed and kept
//         "d"  written and closed (a new file with its creation record, or
//              an intermediate version that holds data)
//         "n"  name proved by creating the file once; no data stand in it
//
// Invariants between calls of the data-file routines:
//   1. at most one file is open on each data unit; LFNORD / LFNOWR name it
//      (0: none) and LFVORD / LFVOWR its version;
//   2. the version open on a unit has the state "r" (read unit) or "w"
//      (write unit); every other version has " ", "k", "d" or "n";
//   3. the two units are taken once, by the binder (ZVOADF), and kept for
//      the whole run.
// ZVOADF sets them up; ZVCOFL switches a unit from one file to another.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/unit_io.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The two data units and the files open on them, kept by the main program
// and passed to every data-file routine.
struct DataUnits {
  int32_t RDUN = 0;    // the read unit (unit description "RDUN"); ZVOADF
  int32_t WRUN = 0;    // the write unit (unit description "WRUN"); ZVOADF
  int32_t LFNORD = 0;  // logical file open on the read unit, 0 none
  int32_t LFVORD = 0;  // its version
  int32_t LFNOWR = 0;  // logical file open on the write unit, 0 none
  int32_t LFVOWR = 0;  // its version
  Text<1> LFFOWR;      // form of the file open on the write unit, blank none
  // The files the binder (ZVOADF) proved to be this run's, in the order
  // proved:
  //   version 1     a new file AFN(row, 1) of rows 1..NUMFL (FLTYP "new"),
  //                 created with nothing but its creation information,
  //                 with its size in bytes once closed.  Still in state
  //                 "d" and of that size when a run fails, none of the
  //                 model's writes reached it: the error exit deletes it
  //                 (ZVCDFE) rather than keep an empty file under the
  //                 name the user gave the run's output.
  //   version 2     a final updated version AFN(row, 2) of rows 1..NUMFL,
  //                 created empty and kept, with the file's size in bytes
  //                 once closed.  Still in state "n" and of that size at
  //                 the end of the run, it holds no data and is removed
  //                 (remove_unwritten_updates).
  //   versions 3-9  an intermediate version AFN(row, version) of a row
  //                 that needs it (the extra-data row NUMFL+1 included),
  //                 created exclusively and removed again: no file of
  //                 that name existed, so whatever stands under it later
  //                 was made by this run.  A failed run removes it
  //                 (remove_intermediate_versions); size is not used.
  // Both routines are in data/closing_data_files.hpp.  A claim of version
  // 1 or 2 also holds the file's identity when it was closed, and the file
  // open for reading until the claims are forgotten: a file found under the
  // name with another identity was put there by someone else (a second run
  // of the same job in the same folder) and is never removed.
  struct Claim {
    Claim(int32_t row_ = 0, int64_t size_ = 0, int32_t version_ = 2, unitio::FileIdentity file_ = {})
        : row(row_), size(size_), version(version_), file(std::move(file_)) {}
    int32_t row;
    int64_t size;
    int32_t version;
    unitio::FileIdentity file;
  };
  std::vector<Claim> CLAIMS;
  // The file for updated formula(initial) data (the SUI file), made empty
  // by the binder to claim its name for the run (no file of the name
  // existed; an existing one is marked as the run's and stays as it is
  // until the update makes the file): its name and identity, the file open
  // for reading till the claim is forgotten.  Empty name: no such claim.
  // The update removes that file just before it makes the SUI file, and a
  // run that ends before then removes it if it is still that file, empty
  // (remove_fi_claim, data/closing_data_files.hpp).
  std::string FICLAIM;
  unitio::FileIdentity FIFILE;
};

// Switches a data unit to another file.
//
//   name      *512  in   actual name of the wanted version
//   unit            in   the read unit (use "r") or the write unit ("w")
//   lfno            in/out  logical file open on the unit (0 none); the
//                        wanted file on success
//   lfver           in/out  the version open on the unit; the wanted
//                        version on success
//   openform  *1    in   form of the file open on the unit ("h" Header
//                        Array, else text); decides how "w" closes it
//   use       *1    in   "r": open for reading at its start; "w": open an
//                        existing file for writing at its end
//   form      *1    in   form of the wanted file, "h" or "t"
//   want, version   in   the wanted logical file and version
//   MMNFL, AFS      in/out  the state table: the closed version becomes
//                        "k", the opened one the use letter
//   recl            in   record length of a text file; it must come back
//                        as the length used
//   err             in/out
// Codes: "E-Unexpected type", "E-Unexpected form", "E-ACREC differs from
// RECL" (internal, before anything is closed for the first two);
// "E-New file not opened", "E-Could not go to end of file".
//
// The file closed is marked "k" in the version it was open in (lfver),
// not in the wanted version, so that the state table always describes
// the versions that were actually opened.
void ZVCOFL(CChr name, int32_t unit, int32_t& lfno, int32_t& lfver, CChr openform, CChr use,
            CChr form, int32_t want, int32_t version, int32_t MMNFL, CharArray& AFS, int32_t recl,
            Chr err);

// Whether two file names are the same: up to their last non-blanks, of
// equal length, letters compared without regard to case unless the setting
// "case-sensitive file names" is on.  Blank names are never the same.
bool same_file_name(CChr a, CChr b, bool casesensitive);

// Two names refused as the same that differ in case: says so (on this
// system they are two files, and "the same name" alone reads as untrue).
void say_names_differ_in_case(CChr a, CChr b, Chr err);

}  // namespace qm
