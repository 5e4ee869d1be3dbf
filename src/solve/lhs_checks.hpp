// Checks of the LHS matrix before its factorisation: rows and columns with
// no entries or only zero entries, reported by equation and variable name
// (EQRCZ2), and the reduction of a matrix over all variable components to
// the endogenous ones (FXFLHM).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_names.hpp"

namespace qm {

// The naming and closure tables the checks use.
struct LhsTables {
  ObjectNames vars;         // the variables of the condensed system
  ClosurePointers closure;  // their sizes and closure
  ObjectNames eqs;          // the equation blocks, with their status letters
  SetNames sets;
};

// What EQRCZ2 found.
struct LhsFindings {
  bool empty_row = false;  // a row without entries
  bool zero_row = false;   // a row whose entries are all 0.0
  bool empty_col = false;  // a column without entries
  bool zero_col = false;   // a column whose entries are all 0.0
};

// Sorts the NZ entries (A, IRN rows, ICN columns) by rows, reports the
// empty and all-zero rows, then sorts by columns and reports the empty and
// all-zero columns.  type "lhs" (a simulation step's LHS: rows and columns
// named) or "eqs" (the Equations file's matrix: columns listed by number).
// On return the entries are sorted by column, IRN holds their rows and ICN
// their columns; ROWPTR(1..NEQ+1) and COLPTR(1..NCOL+1) the starts.  It
// reports but never sets the error string for what it finds.  Another type:
// "E-Unexpected type" (banner); NEQ + 1 or NCOL + 1 beyond ROWPTR or COLPTR:
// the assertions "E 1 110", "E 1 120".
void EQRCZ2(int32_t NEQ, int32_t NCOL, CChr type, int32_t NZ, Arr<float> A, Arr<int32_t> IRN,
            Arr<int32_t> ICN, const LhsTables& t, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR,
            LhsFindings& found, Chr err);

// The two sorts of EQRCZ2 without its reports, so that the entries end in
// the order EQRCZ2 leaves the same entries in: by column, IRN and ICN their
// rows and columns, ROWPTR(1..NEQ+1) and COLPTR(1..NCOL+1) the starts (those
// of the row sort in ROWPTR).  NEQ + 1
// or NCOL + 1 beyond ROWPTR or COLPTR: the assertions "E 1 110", "E 1 120".
void sort_rows_then_columns(int32_t NEQ, int32_t NCOL, int32_t NZ, Arr<float> A, Arr<int32_t> IRN,
                            Arr<int32_t> ICN, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR, Chr err);

// Reduces a matrix sorted by column over the full component space (COLPTR
// over every component of every condensed variable) to the endogenous
// components in place, then checks it with EQRCZ2 ("lhs") and prints its
// size.  On return NZ counts the entries kept, COLPTR(1..NENDOG+1) and ICN
// describe the new columns.  POS: work for one variable's position map.
// tag "zv" or "fx", else "E-Unexpected CALLER" (banner).  Stops with
// "E-One row or column of LHS matrix has no entries" or "E-NENDOG does not
// equal NEQUAT"; NENDOG beyond ROWPTR less one: the assertion "E 3 250".
void FXFLHM(CChr tag, const LhsTables& t, int32_t NEQ, Arr<float> A, Arr<int32_t> IRN,
            Arr<int32_t> ICN, int32_t& NZ, Arr<int32_t> COLPTR, Arr<int32_t> ROWPTR,
            Arr<int32_t> POS, Chr err);

}  // namespace qm
