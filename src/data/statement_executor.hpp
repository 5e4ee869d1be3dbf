// The statement executor ZVSCRS: one READ, WRITE or DISPLAY statement of the
// model (or an extra WRITE or DISPLAY statement) on one coefficient, and the
// WRITE of one set, of all sets and of a mapping between two sets.
//
// The adapter has looked at the statement's records (ZVR3TI), grown the
// working memory (RCMEM or ICMEM, JVINC4) to the coefficient's size and
// copied the coefficient to its front when the statement needs its values.
// ZVSCRS reads the records again from the statement unit, decides whether
// the statement is carried out now (StatementRun::copyback), and works on
// the first N places of the working memory (N the product of the SSZ of
// the argument sets).  The set, subset, file and statement-group tables are
// those of JVINC5, JVINC3 and JVINC6 (model/shared_tables.hpp).
//
// Records read (model/statement_records.hpp): the action record, the
// mapping record ("wm"), the statement record, the long-name record (WRITE)
// and the argument record (ACTP "c" and "S").  A record NARG above 7, an
// LNLEN above 70 or more than 60 map entries are never stored past their
// places (NARG above 7 is a damaged record, "E--READ ERROR"); FLNO and
// READNO are checked before they index a table.  The Data Work file path is
// not carried: a work-file flag other than 0 is refused ("E-Integers should
// be in memory" for an integer coefficient, "E-Data Work file not used" for
// a real one).
// On the Auxiliary Statement file the values that the executor dispatches
// on or indexes with are checked as they are read: the action, the argument
// kind and type letters, the coefficient (its arguments the sets it is
// declared with), a set write's number, the work-file flag, the READ
// number, the file form and the text order of a text WRITE, the ranged
// sets, fixed elements and subsets of the argument record; then, where they
// are used, the file numbers (one of the model's files; a file the Table
// file gives no file of this run at the version is the two files
// disagreeing).  A value out of place there is a damaged file ("E-Damaged
// file", naming it); on the extra statements' file, the run's own, the
// internal errors stay.  The end of the statement file is told as such,
// the file named, and so is a read error.
#pragma once

#include <cstdint>

#include "data/data_units.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/display_file.hpp"

namespace qm {

// The read tables: one entry per READ statement of the model, 1..size.
//
// | member   | meaning                                                   |
// |----------|-----------------------------------------------------------|
// | size     | declared size (34 for this model)                         |
// | coef     | coefficient of each READ, size entries (RDCS)             |
// | args     | (size, 7) argument codes of each READ: the set, or minus  |
// |          | the fixed element; 0 after the arguments (RDAG)           |
// | file     | logical file of each READ (RDFN)                          |
// | letter   | *1 "y": its long name may be reused by a WRITE (RDIN)     |
// | longname | *70 long name found on the file (in/out)                  |
// | order    | *1 first letter of the text order of a text READ (in/out) |
struct StatementReads {
  int32_t size = 0;
  const int32_t* coef = nullptr;
  const Array<int32_t>* args = nullptr;
  const int32_t* file = nullptr;
  const CharArray* letter = nullptr;
  CharArray* longname = nullptr;
  CharArray* order = nullptr;
};

// Everything ZVSCRS reads of the run and leaves for its caller.
//
// | member        | meaning                                               |
// |---------------|-------------------------------------------------------|
// | prelim        | the preliminary step is running (step 0, first pass)  |
// | firststep     | this is the first step of the first pass              |
// | step, nsteps  | step within the pass, steps of the pass               |
// | subint, nsubint | the subinterval and the number of subintervals      |
// | started       | subintervals started so far                           |
// | displays, writes | the displays and writes flags                      |
// | dsp_every, wr_every | displays / writes at every step                  |
// | report        | report statement names at this step                   |
// | save_fi       | updated formula(initial) data are saved               |
// | numfl         | the model's logical files (row numfl+1: extra data)    |
// | du            | the data units and the files open on them (in/out)    |
// | dspunit       | the Display file's unit                               |
// | tdunit        | the unit of the terminal-data file (0: none)          |
// | dopt, pageno, lines | display settings and the Display file's page      |
// | tworder       | *3 the terminal write order                           |
// | nolabels      | the line setting of the text routines                 |
// | reads         | the read tables                                       |
// | ncoef, labels | coefficients and their *80 labels                     |
// | check         | *4 the run's check-on-read setting                    |
// | finalstep     | the update groups' final-step flag (1 the final step, |
// |               | 0 not); -1 elsewhere: step = nsteps is the final step |
// |               | (a final step of the last subinterval skips the       |
// |               | stage-"n" updated-data writes)                        |
// | copyback      | out: 1 when the statement was carried out             |
// | wrflag, group | out: 1 for a WRITE, and its group number              |
struct StatementRun {
  bool prelim = false;
  bool firststep = true;
  int32_t step = 1, nsteps = 1;
  int32_t subint = 1, nsubint = 1;
  int32_t started = 1;
  bool displays = true, writes = true;
  bool dsp_every = false, wr_every = false;
  bool report = false;
  bool save_fi = false;
  int32_t numfl = 0;
  DataUnits* du = nullptr;
  int32_t dspunit = 0;
  int32_t tdunit = 0;
  DisplayOptions* dopt = nullptr;
  int32_t* pageno = nullptr;
  int32_t* lines = nullptr;
  Text<3> tworder = "row";
  bool nolabels = false;
  StatementReads reads;
  int32_t ncoef = 0;
  const CharArray* labels = nullptr;
  Text<4> check = "nnnn";
  int32_t finalstep = -1;
  int32_t wrversion = 0;  // the update's write version (WRFSNO), 0 none
  int32_t copyback = 0;
  int32_t wrflag = 0;
  int32_t group = 0;
};

// Carries out nstmt statements (1 from every caller) read from unit.
//   tag   (2) "zv"
//   run   in/out, above
//   err   in/out; internal errors end with PERETM "ZVSCRS"
void ZVSCRS(CChr tag, int32_t nstmt, int32_t unit, StatementRun& run, Chr err);

// The run's check-on-read setting as statements use it: every "y" of
// positions 1 to 3 becomes "f" (a mismatch there is fatal).
void statement_check_code(CChr setting, Chr code);

}  // namespace qm
