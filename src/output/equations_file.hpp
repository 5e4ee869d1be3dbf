// The Equations file: the model's linearised equation system of the first
// step (every equation of the condensed system against every component of
// every condensed variable, before any closure), with the model's
// identification, so that later passes and later runs can take the matrix
// of their first step from it.
//
// Unformatted sequential file (record layer, marked layout), suffix of the
// codeword "eq", unit EQSUN.  Record groups found by header search:
//   "CREI"  creation information (written when the file is opened)
//   "STNM" "STSZ" "STLB" "ELST"+"Ennn" "VCNA" "VCAR" "VCLB" "EQNM" "EQSZ"
//   "EQNA" "EQAR" "EQLB" "STTP" "SSI1" "SSMP"  model information
//           (output/model_info_blocks.hpp; no "VCST")
//   the matrix group (WREQ4):
//     "MODL" | [4 blanks, model name (8), version (i4), identifier (60)]
//     "VARS" group (WRVARS): names (15) and sizes of the condensed variables
//     "NROW" | [4 blanks, NROW]
//     "NONZ" | NNZ values (blocked reals)
//     "RPOS" | NNZ row numbers (blocked integers)
//     "CPTR" | NCOL column starts (blocked integers); CPTR(NCOL+1) = NNZ+1
//             is not stored, readers append it
//   "VCTP"  type letters of the reported variables
// Invariants of the matrix group: NCOL = sum of the "VARS" sizes; entries
// column by column (column j at CPTR(j) .. CPTR(j+1)-1); CPTR(1) = 1 and
// the pointers never decrease (a column may be empty); rows in 1..NROW.
//
// State kept for the whole run: whether ZVOREQ has written the file (reset
// by reset_equations_file_state, for tests and a new run only).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_checks.hpp"

namespace qm {

// Clears the written-once flag of ZVOREQ.
void reset_equations_file_state();

// ZPOPEQ: the terminal dialogue of a new Equations file.  Prints the
// banner, opens a new unformatted file with OPAPPS (name asked, suffix
// added); not opened: "E-UNABLE TO OPEN THE NEW EQUATIONS FILE".  Then asks
// the model name (8), the version (" Version is %i." echoed) and the
// model identifier (60).
//   unit (in)  the Equations unit; suffix the suffix of "eq"
//   name, namelen (out)  the name opened and its length (NLFNAM)
//   modelname, version, identifier (out)
void ZPOPEQ(int32_t unit, CChr suffix, Chr name, int32_t& namelen, Chr modelname,
            int32_t& version, Chr identifier, Chr err);

// The model's name as given (a "model =" word, or typed at the prompt) into
// modelname, the field the files' model records hold: a longer name is cut
// to it with a warning (counted), not silently.
void keep_model_name(CChr given, Chr modelname, Chr err);

// The matrix of the first step as ZVOREQ receives it.
struct EquationMatrix {
  int32_t NNZ = 0;        // entries in use
  Arr<float> VAL;         // EQCOEF(1..NNZ)
  Arr<int32_t> ROW;       // EQROW(1..NNZ)
  Arr<int32_t> COL;       // EQCOL(1..NNZ)
  int32_t NROW = 0, NCOL = 0;
  Arr<int32_t> RPTR;      // work, at least NROW + 1
  Arr<int32_t> CPTR;      // out, at least NCOL + 1
};

// ZVOREQ: checks the matrix for empty rows and columns (EQRCZ2 "eqs",
// which sorts it by column and builds CPTR), writes the matrix group
// (WREQ4) and reports the file's name.
//   unit                  the Equations file (open, positioned)
//   nvar, names, sizes    the condensed variables (names of 15 characters)
//   mx                    the matrix (sorted on return)
//   lhs                   the names EQRCZ2 reports rows by: the equation
//                         blocks (rows count over those of status "c") and
//                         the set tables; its columns are listed by number
//   modelname, version, identifier  the identification
//   mmrli, mmrlr, mmrlch  record capacities
//   EQAVL (out)           set to true once the file is written
//   EQOPN (in/out)        the Equations open flag; cleared when the file is
//                         deleted here
// Errors: a second call "E-Equations file written twice" (banner, nothing
// written); an entry outside NROW x NCOL "E-Row or column out of range", NNZ
// beyond the entry arrays "E-Unexpected array sizes" (banner, file deleted); a row without entries, the explanation and "E-One row is zero"
// (the file stays, complete); a failure while writing or reporting: the
// file is closed and deleted (" (Equations file deleted.)"), the error
// string keeps the first error.
void ZVOREQ(int32_t unit, int32_t nvar, const CharArray& names, Arr<const int32_t> sizes,
            EquationMatrix& mx, const LhsTables& lhs, CChr modelname, int32_t version,
            CChr identifier, int32_t mmrli, int32_t mmrlr, int32_t mmrlch, bool& EQAVL,
            bool& EQOPN, Chr err);

// The matrix sorted as ZVOREQ sorts it (EQRCZ2's order, CPTR over every
// column), with ZVOREQ's checks of the entries but without its reports and
// without writing: the matrix of a pass that wrote the file, assembled
// again after the store ran short, is solved in the order the file holds.
// Errors: "E-Unexpected array sizes", "E-Row or column out of range"
// (banner); the assertions of the sort.
void sort_equations_matrix(EquationMatrix& mx, Chr err);

// WREQ4: the matrix group (see the file head).  VAL/ROW hold nnz entries of
// arrays of size mmnz; CPTR(1..ncol) of an array of size mmcptr.
void WREQ4(int32_t unit, CChr modelname, int32_t version, CChr identifier, int32_t mmvar,
           int32_t nvar, const CharArray& names, Arr<const int32_t> sizes, int32_t nrow,
           int32_t mmnz, int32_t nnz, Arr<const float> VAL, Arr<const int32_t> ROW,
           int32_t mmcptr, int32_t ncol, Arr<const int32_t> CPTR, int32_t mmrli, int32_t mmrlr,
           int32_t mmrlch, Chr err);

// The capacities RDEQ4 reads into, each with its parameter name.
struct EquationCapacities {
  int32_t mmvar = 0;  CChr mmvarname = "NUMCVC";  // variables
  int32_t mmcomp = 0; CChr mmcompname = "MMCOMP"; // largest variable size
  int32_t mmrow = 0;  CChr mmrowname = "MMNROW";  // rows
  int32_t mmval = 0;  CChr mmvalname = "MMNZ1";   // values
  int32_t mmirn = 0;  CChr mmirnname = "MMNZ";    // row numbers
  int32_t mmcptr = 0; CChr mmcptrname = "MMNCOL"; // column pointers (NCOL + 1 are stored)
};

// What RDEQ4 reads (arrays filled from position 1).
struct EquationsRead {
  Text<8> modelname;
  int32_t version = 0;
  Text<60> identifier;
  int32_t nvar = 0;
  CharArray* names = nullptr;  // 15 characters, cap.mmvar entries
  Arr<int32_t> sizes;          // cap.mmvar entries
  int32_t NROW = 0, NNZ = 0, NCOL = 0;
  Arr<float> VAL;              // cap.mmval entries
  Arr<int32_t> ROW;            // cap.mmirn entries
  Arr<int32_t> CPTR;           // cap.mmcptr entries; NCOL + 1 on return
};

// RDEQ4: reads the identification and the matrix back (the caller rewinds
// the file).  Capacity shortages (variables, largest variable, columns,
// rows, values, row numbers, pointers) are reported each, then together:
// "\n \%\% Must stop because the value of %i ..." and "E-Increase
// parameter(s)".  The column pointers need NCOL + 1 places (the end pointer
// is appended).  Assertions: "E 2 105" identification tag, "E 2 115" NROW
// tag, "E 2 120" counts of "NONZ" and "RPOS" differ, "E 4 130" pointers
// not NCOL; a row out of range or an inconsistent pointer "E--TYPE: 2";
// read errors "E--READ ERROR", "E--END OF FILE DURING READ".
void RDEQ4(int32_t unit, const EquationCapacities& cap, EquationsRead& out, Chr err);

// What RDNEQ finds in an existing file.
struct EquationsSizes {
  int32_t nvar = 0, NROW = 0, NNZ = 0, NCOL = 0;
  bool sets = false;     int32_t nsets = 0;   // "STNM" and its count
  bool elements = false;                      // "ELST"
  bool variables = false;                     // "VCNA", "VCAR" and "VCLB"
  bool subsets = false;  int32_t nssi1 = 0;   // "SSI1" and its count
  bool maps = false;     int32_t nssmp = 0;   // "SSMP" and its count
};

// RDNEQ: the sizes of an existing Equations file, without reading arrays.
void RDNEQ(int32_t unit, EquationsSizes& out, Chr err);

}  // namespace qm
