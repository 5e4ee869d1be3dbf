// The files a run reads, noted before the run creates any file: the
// running program's own file (start-up), the Command file and the
// Stored-input file (from the command line, the menu
// or the Command-file reader), the Auxiliary files as they are opened, and
// the files the Command file names to be read (its data files, the file
// the closure is taken from, existing Equations and BCV files, files of
// shocks, the old files of extra FILE statements), and the data files and
// closure file a run without a Command file names at its prompts, as they
// are opened.  Each is known by its device and inode, so that another
// spelling of its path (a "./", a link, another folder's way to it) is the
// same file.
//
// The file layer compares every file it is about to create or replace
// (OPSEQ2 and OPDIR with status "new" or "nwk") with them first and
// refuses one that is an input: no name a user gives lets the run delete
// or overwrite what it reads.  It refuses as well a file that the run has
// open on another unit (a log, the Solution file, an output being
// written), and a file the run has made and keeps closed to write later
// (its new and updated data files, noted as kept outputs), so that no two
// outputs of one run are the same file.  A kept output opened again to be
// written must still be the file the run made: one replaced under its name
// in the meantime (a link to an input, another run's file) is not written.
// Module RUNINP holds the tables.
//
// Invariants:
//   1. An entry names a file that existed when it was noted; it counts only
//      while its path still leads to that device and inode, so an entry of
//      a file removed since (a finished test's folder) never matches a new
//      file that happens to get its inode.
//   2. The table starts empty for each run (the run control's starting
//      settings reset it); the start-up and the main program (the
//      Command file's statements, the Auxiliary files) add to it, and only the main program thins
//      it, once the model's file types are known, of the files that are
//      written rather than read (forget_data_file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace RUNINP {
struct Input {
  uint64_t device = 0, inode = 0;
  std::string path;     // the absolute path it was noted under
  std::string what;     // how a refusal names it: "the Command file of this run"
  std::string logical;  // a data file: its logical name, as the Command file spells it
  std::string later;    // a planned output: when the run makes it, as a refused read says
};
inline std::vector<Input> inputs;
// The files the run made and keeps to write later ("what" as for inputs;
// "path" absolute, "logical" the name the run opens it by).
inline std::vector<Input> kept;
// The files the run has named and will make only later, perhaps at its end
// (the file for updated formula(initial) data, a prompted run's Display
// file waiting beside an existing file of its name, and its log named on the
// command line over one): "path" the place of the name (file_place), device
// and inode unused, "logical" the name.
inline std::vector<Input> planned;
}  // namespace RUNINP

// Empties the tables.
void reset_input_files();

// The place a name leads to, whether or not a file stands there yet: the
// absolute path with its folders that exist followed through their links
// ("lnk/upd.har" with lnk a link to "."), and the name itself when it is a
// link, also one whose file is not made yet; the rest as written.
std::filesystem::path file_place(const std::string& name, std::error_code& ec);

// Notes name (a path as the run opens it) as an input: nothing when no
// such file exists.  One file may be noted more than once (two logical
// files named alike): forgetting one of them leaves the others.
void note_input_file(const std::string& name, const std::string& what,
                     const std::string& logical = "");

// Forgets the data files noted for the logical file (names compared
// without regard to case): the model writes that file, it does not read it.
void forget_data_file(const std::string& logical);

// The input that the existing file name is, or nullptr.
const RUNINP::Input* input_file_at(const std::string& name);

// Notes the file name (just made and closed by this run) as a kept output.
void note_kept_output(const std::string& name, const std::string& what);

// The kept output that the existing file name is, or nullptr.
const RUNINP::Input* kept_output_at(const std::string& name);

// The kept output noted under this name (as the run spells it, or the same
// absolute path), whatever stands under the name now, or nullptr.
const RUNINP::Input* kept_output_named(const std::string& name);

// Whether name was noted as a kept output and another file stands under it
// now (one that is gone is not replaced).
bool kept_output_replaced(const std::string& name);

// Notes name as a file the run will make later; what as for an input,
// later the sentence a refused read ends with.  Until it is forgotten
// (just before the run makes it), no other file of the run may be made
// under its name, nor a file read from it (files/open_sequential.hpp): at
// its making it would replace that file, or be refused, and the run's
// results under it be lost.
void note_planned_output(const std::string& name, const std::string& what,
                         const std::string& later = "The run makes it at its end.");
void forget_planned_output(const std::string& name);
// The planned output at the place name leads to, or nullptr.
const RUNINP::Input* planned_output_at(const std::string& name);

// The refusal of a new file over an input: "%% Will not open 'name' as a
// new file: it is <what>."  The caller fails the open.
void refuse_input_file(CChr name, const RUNINP::Input& input, Chr err);

// The refusal of a new file over one the run has open, under the name it
// was opened with (held): "%% Will not open 'name' as a new file: it is
// open in this run (as 'held')."; where the file's role is known, "it is
// <role> (open as 'held')."  The caller fails the open.
void refuse_open_file(CChr name, CChr held, const char* role, Chr err);

// The refusal to write a kept output found replaced: "%% Will not write to
// 'name': it is no longer <what> ..." and "E-Output file replaced".
void refuse_replaced_output(CChr name, const RUNINP::Input& kept, CChr who, Chr err);

}  // namespace qm
