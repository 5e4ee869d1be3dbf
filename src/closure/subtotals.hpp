// Subtotals: the part of the results due to a chosen group of shocks.  The
// "subtotal" statements are counted at set-up (ZVCSBT), their definitions
// written to the subtotal work file on the first ordinary step (FXUIST),
// read back at every step (ZVPRS, closure/step_preparation.hpp) and copied
// to the Solution file's block of individual solutions (ZVRWSB).
//
// The subtotal work file (suffix codeword "sbt", ".sbt"; unformatted
// sequential, created "new" by FXUIST and open for the rest of the run):
// for each subtotal k = 1 .. NSUBTO in order, five items, tags four blanks:
//
//   1  record   tag, int32 k
//   2  record   tag, the 77-character description
//   3  record   tag, int32 TSUBLI
//   4  blocked integer array (WR1I1B) of NVAR values: the subtotal counts
//      (components summed over of each condensed variable)
//   5  blocked integer array of TSUBLI values: SBLIST
//
// with the record capacity of KQBNF1 "mmrlr".  The counts and SBLIST are a
// component list (closure/component_lists.hpp); only shocked components are
// summed over.
//
// Solution columns.  The total and one column per subtotal: in SHENV they
// are numbered 0 (total) to NSUBTO; in CUMCOL and MSTSOL the program keeps
// the same numbering (CUMCOL(MMNROW, 0:MMSBT), MSTSOL(MBNCOL, 0:MMSBT, 3)),
// where the routines' descriptions count 1 (total) to NSUBTO + 1:
// solution_column(j) translates.
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The index in CUMCOL, MSTSOL and SHENV of solution column j counted from 1
// (the total) to NSUBTO + 1.
constexpr int32_t solution_column(int32_t j) { return j - 1; }

// ZVCSBT: NSUBTO := the stored statements not yet taken whose first word is
// "subtotal" (0 unless both CMFON, a Command file is in use, and MODEL, the
// model flag, are set).  Nothing is taken.  With debug option 81: "
// NSUBTO=%i".  Errors: its callees', origin line "ZVCSBT".
void ZVCSBT(bool CMFON, bool MODEL, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, int32_t& NSUBTO,
            Arr<const int32_t> DEBG, Chr err);

// The name of the subtotal work file: the Solution file's name with its
// suffix (codeword "sln") replaced by ".sbt"; a name that does not end
// with that suffix gets ".sbt" appended.  A result longer than `name`
// holds: false.
bool subtotal_file_name(CChr slname, Chr name, Chr err);

// What FXUIST works on.
// | field | meaning |
// |---|---|
// | tag | program kind, 2 characters: "zv" |
// | CMFON | a Command file is in use |
// | opened | (out) the subtotal work file was opened |
// | unit | unit for the subtotal work file (from the pool) |
// | slname | the Solution file's name |
// | NSUBCT | (in/out) running subtotal count: + 1 per definition written |
// | NVAR, sizes, names | the condensed variables (names 15 characters) |
// | MMLIST | capacity of the lists |
// | shocked | the shocked set (counts, TSHLST, SHLST) |
// | exogenous | the exogenous components (counts, TEXLST, EXLST): the pool of a subtotal |
// | subtotal | (out) the last definition: counts, TSUBLI, SBLIST |
// | letA, letB | letter work vectors (1 character, at least the sum of the sizes) |
// | desc | (out) the last description (77 characters) |
// | args | the set and argument information for CMCHSS, or null |
struct SubtotalSetUp {
  Text<2> tag = "zv";
  bool CMFON = false;
  bool* opened = nullptr;
  int32_t unit = 0;
  CChr slname;
  int32_t* NSUBCT = nullptr;
  int32_t NVAR = 0;
  Arr<const int32_t> sizes;
  const CharArray* names = nullptr;
  int32_t MMLIST = 0;
  ConstChoiceList shocked, exogenous;
  ChoiceList subtotal;
  CharArray* letA = nullptr;
  CharArray* letB = nullptr;
  Chr desc;
  const ChoiceArguments* args = nullptr;
};

// FXUIST: the definitions of the "subtotal" statements into the subtotal
// work file.  Without a Command file, or without such a statement, nothing
// is opened.  Each statement prints "\n SHOCKED VARIABLES DEFINING SUBTOTAL
// NUMBER %i \n" and chooses among the exogenous components (CMCHSS); the
// components not shocked are dropped before the definition is written.
// Errors: "E-Unexpected CALLER", "E-KPOS,NCOL problem" (banner); "E-Nothing
// summed over" after "No components chosen to be summed over."; "E--could
// not open .sbt file."; its callees', origin line "FXUIST".
void FXUIST(SubtotalSetUp& a, Chr err);

// Reads subtotal k's five items from the current position of the subtotal
// work file: counts(1..NVAR), list(1..T), desc, T.  A failed record read of
// items 1 to 3 returns its status (nothing printed, err untouched); every
// other failure is reported with the routine `who` (the assertion codes
// codek, the blocked array counts "E 2 460" and the list "E 2 470": through
// PERETM when `origin`, else PERET) and returns 0 with err set.
int32_t read_subtotal_items(int32_t unit, int32_t k, int32_t NVAR, int32_t MMLIST,
                            Arr<int32_t> counts, Arr<int32_t> list, Chr desc, int32_t& T,
                            CChr who, CChr codek, bool origin, Chr err);

// ZVRWSB: subtotal k's definition into the Solution file's block of
// individual solutions.
//
//   NUMVC, VCST   the model's variables and their status letters
//   NVAR          condensed variables
//   R             reported variables (status "c" or "b")
//   MMLIST        capacity of SBLIST
//   k, NSUBTO     the subtotal (calls come for k = 1, 2, ... in order)
//   NTOTC         total components of the reported variables
//   open          the subtotal work file is open
//   sbtunit, slnunit  the subtotal work file, the Solution file
//   cap           record capacity of the Solution file's blocked arrays
//   counts        work, at least max(R, NVAR) entries
//   SBLIST        work, MMLIST entries
//   desc          work, 77 characters
// For k = 1 the subtotal work file is rewound and the records "STLS",
// (tag, NSUBTO) and (tag, NTOTC) come first; then (tag, 0, k), (tag,
// description), the counts over the R reported variables (0 for the
// backsolved ones, "b") and SBLIST.
// Errors (origin line "ZVRWSB"): "E - Subtotal unit not open"; a failed
// read (KQRERR), the end of the file (KQEOFE), a failed write (KQWERR); the
// assertions "E 2 450", "E 2 460", "E 2 470"; the blocked readers' and
// writers' errors.
void ZVRWSB(int32_t NUMVC, const CharArray& VCST, int32_t NVAR, int32_t R, int32_t MMLIST,
            int32_t k, int32_t NSUBTO, int32_t NTOTC, bool open, int32_t sbtunit,
            int32_t slnunit, int32_t cap, Arr<int32_t> counts, Arr<int32_t> SBLIST, Chr desc,
            Chr err);

}  // namespace qm
