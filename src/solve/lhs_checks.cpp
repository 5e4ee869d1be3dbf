// Empty and all-zero rows and columns of the LHS; reduction to the
// endogenous columns.
#include "solve/lhs_checks.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "solve/mc20a.hpp"
#include "closure/number_list_printing.hpp"

namespace qm {
namespace {

constexpr int32_t kListWidth = 78;

// The lines after the columns of the Equations file's matrix.
bool map_advice(Chr err) {
  KQTO2(R"(  In a simulation, the corresponding components of the)",
        R"(\n   relevant variables must be made EXOGENOUS.)", " ", " ", 0, 0, err);
  if (failed(err, "EQRCZ2")) return false;
  KQTOG("t", 0, R"(\n  Look at a map of the variables (use the program WIXEL)",
        R"(\n   to produce such a map) to see which components of)",
        R"(\n   which variables these numbers correspond to.)", " ", " ", " ", 0, 0, 0.0f, 0.0f,
        err);
  return !failed(err, "EQRCZ2");
}

// Whether the entries from..to-1 are all exactly zero.
bool all_zero(Arr<float> A, int32_t from, int32_t to) {
  // The range is half open, and an empty one yields true; callers therefore test for missing
  // entries first. The comparison is exact, so a tiny nonzero value keeps a row or column out of
  // the report.
  for (int32_t k = from; k < to; ++k)
    if (A(k) != 0.0f) return false;
  return true;
}

// The rows of one kind (empty: no entries; else entries all zero), with
// the heading before the first and the closing paragraph after the last.
bool report_rows(int32_t NEQ, bool lhs, bool empty, Arr<float> A, Arr<int32_t> ROWPTR,
                 const LhsTables& t, bool& any, Chr err) {
  Text<256> name;
  // any tells whether something was found, while the return value tells only whether the output
  // worked. Finding bad rows still returns true.
  any = false;
  for (int32_t i = 1; i <= NEQ; ++i) {
    // Equal neighbouring starts mean no entries. This also holds for the last row, because the
    // sort adds a start at NEQ + 1.
    const bool none = ROWPTR(i) == ROWPTR(i + 1);
    // Each row falls under one kind at most. Starts 4 and 4 are reported only in the pass for
    // empty rows; starts 4 and 6 with A(4) = A(5) = 0 only in the pass for zero rows.
    if (empty ? !none : none || !all_zero(A, ROWPTR(i), ROWPTR(i + 1))) continue;
    if (!any) {
      any = true;
      KQTO(R"(\n \%\% SERIOUS PROBLEM.)", err);
      if (failed(err, "EQRCZ2")) return false;
      if (empty && lhs) {
        KQTO2(R"(  The %s part of each of the following equations has \n%s)", R"(\x)", "endogenous",
              "   no coefficients shown:", 0, 0, err);
      } else if (empty) {
        KQTO(R"(  Each of the following equations has no coefficients shown:)", err);
      } else if (lhs) {
        KQTO1(R"(  In the %s part of each of the following equations, the)", "endogenous", 0, err);
      } else {
        KQTO(R"(  In each of the following equations, the)", err);
      }
      if (failed(err, "EQRCZ2")) return false;
      // Completes the sentence begun in the two headings for zero rows; the headings for empty
      // rows are complete already.
      if (!empty) {
        KQTO(R"(   only coefficients shown are zero.)", err);
        if (failed(err, "EQRCZ2")) return false;
      }
    }
    int32_t len = 0;
    KQEQN0(i, t.sets, t.eqs, name, len, err);
    if (failed(err, "EQRCZ2")) return false;
    KQTO1(R"(   %t)", name, 0, err);
    if (failed(err, "EQRCZ2")) return false;
  }
  if (!any) return true;
  KQTO(R"(  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION)", err);
  if (failed(err, "EQRCZ2")) return false;
  // With "lhs" the trouble is tied to the closure in use. A bad row of the whole Equations file
  // stays bad under any closure, since choosing columns cannot add coefficients to it.
  KQTO(lhs ? CChr(R"(   using this closure since the LHS Matrix is)")
           : CChr(R"(   using this Equations file since any LHS Matrix will be)"),
       err);
  if (failed(err, "EQRCZ2")) return false;
  KQTO(empty ? CChr(R"(   structurally singular.)")
             : CChr(R"(   numerically singular and may be structurally singular.)"),
       err);
  return !failed(err, "EQRCZ2");
}

// The columns of one kind, named (lhs) or listed by number (eqs).
bool report_cols(int32_t NCOL, bool lhs, bool empty, Arr<float> A, Arr<int32_t> COLPTR,
                 const LhsTables& t, bool& any, Chr err) {
  Text<256> name;
  Text<80> line;
  // started, last, first, length and line carry the state of the number list from one KQLSTC call
  // to the next, so they live outside the loop.
  bool started = false;
  int32_t last = 0, first = 0, length = 0;
  any = false;
  for (int32_t j = 1; j <= NCOL; ++j) {
    const bool none = COLPTR(j) == COLPTR(j + 1);
    if (empty ? !none : none || !all_zero(A, COLPTR(j), COLPTR(j + 1))) continue;
    if (!any) {
      any = true;
      // For the Equations file such a column is no failure yet: it does harm only if its component
      // is made endogenous. On the LHS every column is endogenous already.
      KQTO(lhs ? CChr(R"(\n \%\% SERIOUS PROBLEM.)") : CChr(R"(\n FOR INFORMATION ONLY)"), err);
      if (failed(err, "EQRCZ2")) return false;
      if (empty && lhs) {
        KQTO1(R"(  Each of the following columns in the LHS Matrix has no \n%s)",
              "   coefficients shown.", 0, err);
      } else if (empty) {
        KQTO(R"(  Each of the following columns has no coefficients shown.)", err);
      } else if (lhs) {
        KQTO1(R"(  In each of the following columns on the LHS,\n%s)",
              "   the only coefficients shown are zero.", 0, err);
      } else {
        KQTO1(R"(  In each of the following columns,\n%s)",
              "   the only coefficients shown are zero.", 0, err);
      }
      if (failed(err, "EQRCZ2")) return false;
    }
    if (lhs) {
      int32_t len = 0;
      EQDVLH(j, t.vars, t.closure, t.sets, name, len, err);
      if (failed(err, "EQRCZ2")) return false;
      KQTO1(R"(   %t)", name, 0, err);
    } else {
      KQLSTC(0, kListWidth, line, true, j, started, last, first, length, err);
    }
    if (failed(err, "EQRCZ2")) return false;
  }
  if (!any) return true;
  if (!lhs) {
    // This closing call ends the list and must come before the advice, which refers to the
    // numbers. It is reached only when at least one column was added.
    KQLSTC(0, kListWidth, line, false, 0, started, last, first, length, err);
    if (failed(err, "EQRCZ2")) return false;
    return map_advice(err);
  }
  if (empty) {
    KQTO(R"(  This means the LHS Matrix is structurally singular.)", err);
  } else {
    KQTO2(R"(  This means the LHS Matrix is numerically singular,)",
          R"(\n   and may be structurally singular.)", " ", " ", 0, 0, err);
  }
  return !failed(err, "EQRCZ2");
}

// By rows: the rows are the keys, the columns travel with the values.
void sort_by_rows(int32_t NEQ, int32_t NZ, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN,
                  Arr<int32_t> ROWPTR) {
  // IRN is the sort key here and is used up by the sort; A and ICN move along with it. Until it is
  // rebuilt, the rows are known only through ROWPTR.
  MC20A(NEQ, NZ, A, ICN, ROWPTR, IRN, 0);
  // The extra start closes the last row, so every row i can be read as ROWPTR(i) to ROWPTR(i + 1)
  // - 1. With NEQ = 3 and NZ = 7, ROWPTR(4) is 8.
  ROWPTR(NEQ + 1) = NZ + 1;
}

// The row sort consumed the rows: rebuild them from the starts, then sort
// by columns and give each entry its column.
void sort_by_columns(int32_t NEQ, int32_t NCOL, int32_t NZ, Arr<float> A, Arr<int32_t> IRN,
                     Arr<int32_t> ICN, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR) {
  // Valid only while the entries are still in row order, directly after sort_by_rows. Starts 1, 3,
  // 3, 5 give IRN = 1, 1, 3, 3, and the empty row 2 gets nothing.
  for (int32_t i = 1; i <= NEQ; ++i)
    for (int32_t k = ROWPTR(i); k < ROWPTR(i + 1); ++k) IRN(k) = i;
  MC20A(NCOL, NZ, A, IRN, COLPTR, ICN, 0);
  COLPTR(NCOL + 1) = NZ + 1;
  // This sort uses up ICN in its turn, so the column numbers are written back from the new starts.
  for (int32_t j = 1; j <= NCOL; ++j)
    for (int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) ICN(k) = j;
}

// Both sorts write one start more than there are rows or columns, so the room is checked before
// either of them runs.
bool pointer_room(int32_t NEQ, int32_t NCOL, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR, Chr err) {
  TSTLEI(NEQ + 1, static_cast<int32_t>(ROWPTR.extent(1)), "E 1 110", err);
  if (failed(err, "EQRCZ2")) return false;
  TSTLEI(NCOL + 1, static_cast<int32_t>(COLPTR.extent(1)), "E 1 120", err);
  return !failed(err, "EQRCZ2");
}

}  // namespace

void sort_rows_then_columns(int32_t NEQ, int32_t NCOL, int32_t NZ, Arr<float> A, Arr<int32_t> IRN,
                            Arr<int32_t> ICN, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR, Chr err) {
  if (!pointer_room(NEQ, NCOL, ROWPTR, COLPTR, err)) return;
  sort_by_rows(NEQ, NZ, A, IRN, ICN, ROWPTR);
  sort_by_columns(NEQ, NCOL, NZ, A, IRN, ICN, ROWPTR, COLPTR);
}

void EQRCZ2(int32_t NEQ, int32_t NCOL, CChr type, int32_t NZ, Arr<float> A, Arr<int32_t> IRN,
            Arr<int32_t> ICN, const LhsTables& t, Arr<int32_t> ROWPTR, Arr<int32_t> COLPTR,
            LhsFindings& found, Chr err) {
  const bool lhs = eq(type, "lhs");
  if (!lhs && !eq(type, "eqs")) return internal_error("E-Unexpected type", "EQRCZ2", err);
  // Cleared before the first check that can stop the work, so findings from an earlier call do not
  // survive a return caused by missing room.
  found = LhsFindings{};
  if (!pointer_room(NEQ, NCOL, ROWPTR, COLPTR, err)) return;
  // The row reports have to stand between the two sorts. They read A through ROWPTR, and once the
  // column sort has moved the entries, those starts no longer match the order of A.
  sort_by_rows(NEQ, NZ, A, IRN, ICN, ROWPTR);
  if (!report_rows(NEQ, lhs, true, A, ROWPTR, t, found.empty_row, err)) return;
  if (!report_rows(NEQ, lhs, false, A, ROWPTR, t, found.zero_row, err)) return;
  sort_by_columns(NEQ, NCOL, NZ, A, IRN, ICN, ROWPTR, COLPTR);
  if (!report_cols(NCOL, lhs, true, A, COLPTR, t, found.empty_col, err)) return;
  (void)report_cols(NCOL, lhs, false, A, COLPTR, t, found.zero_col, err);
}

void FXFLHM(CChr tag, const LhsTables& t, int32_t NEQ, Arr<float> A, Arr<int32_t> IRN,
            Arr<int32_t> ICN, int32_t& NZ, Arr<int32_t> COLPTR, Arr<int32_t> ROWPTR,
            Arr<int32_t> POS, Chr err) {
  if (!eq(tag, "zv") && !eq(tag, "fx")) return internal_error("E-Unexpected CALLER", "FXFLHM", err);

  // Keep the columns of the endogenous components, moving their entries
  // down; a new position never lies beyond the old one.
  int32_t n = 0, nendog = 0, off = 0, listoff = 0;
  // Example: starts 1, 3, 4, 6 with columns 1 and 3 endogenous. Column 1 stays, entries 4 and 5 of
  // column 3 move to 3 and 4, and the new starts are 1, 3, 5 with NZ = 4.
  for (int32_t v = 1; v <= t.vars.count; ++v) {
    const int32_t size = t.closure.sizes(v);
    if (t.closure.NEND(v) > 0) {
      CNTPOS(size, t.closure.NEND(v), t.closure.LIST, listoff, POS);
      for (int32_t i = 1; i <= size; ++i) {
        // POS is used as a mark here: zero means that the component is not endogenous and its
        // column is dropped.
        if (POS(i) == 0) continue;
        const int32_t c = off + i;
        // The old bounds are taken before a new start is written. The write goes to position c at
        // most, so the old start of column c + 1 is still intact when its turn comes.
        const int32_t from = COLPTR(c), to = COLPTR(c + 1);
        COLPTR(nendog + 1) = n + 1;
        for (int32_t k = from; k < to; ++k) {
          ++n;
          A(n) = A(k);
          IRN(n) = IRN(k);
        }
        ++nendog;
      }
    }
    // Advances for variables without endogenous components too, since their columns still occupy
    // places in the old numbering.
    off += size;
  }
  // Closes the last column kept. It can be written only after the loop, which still reads old
  // starts from the same array.
  COLPTR(nendog + 1) = n + 1;
  TSTLEI(nendog, static_cast<int32_t>(ROWPTR.extent(1)) - 1, "E 3 250", err);
  if (failed(err, "FXFLHM")) return;
  NZ = n;
  // Only A and IRN were moved down, so ICN still has the old contents. EQRCZ2 sorts by ICN and
  // needs the new column numbers.
  for (int32_t j = 1; j <= nendog; ++j)
    for (int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) ICN(k) = j;

  LhsFindings found;
  // EQRCZ2 sorts by rows and then by columns again, so the matrix leaves here in column order. It
  // only reports, and the decision to stop is made below from found.
  EQRCZ2(NEQ, nendog, "lhs", NZ, A, IRN, ICN, t, ROWPTR, COLPTR, found, err);
  if (failed(err, "FXFLHM")) return;
  KQTO1(R"(\n  (Total number of endogenous variables is %i.))", " ", nendog, err);
  if (failed(err, "FXFLHM")) return;
  KQTO2(R"(  (Total number of nonzero entries )", R"(\n   in the left hand side matrix is %i.))",
        " ", " ", NZ, 0, err);
  if (failed(err, "FXFLHM")) return;

  // Missing entries stop the run, because no values could make such a matrix regular. Rows or
  // columns with only zeros have been reported above but do not stop it here.
  if (found.empty_row || found.empty_col) {
    KQTO(R"(\n  LHS matrix must be structurally singular, because )", err);
    if (failed(err, "FXFLHM")) return;
    KQTO(R"(   at least one row or column contains no entries.)", err);
    if (failed(err, "FXFLHM")) return;
    KQTO2(R"(  See above for detailed information about which row(s))", R"( and/or column(s).)",
          " ", " ", 0, 0, err);
    if (failed(err, "FXFLHM")) return;
    return error_return("E-One row or column of LHS matrix has no entries", "FXFLHM", err);
  }
  // The factorisation needs a square matrix. The test comes after the reports, so with 9
  // endogenous components and 10 equations the user has already seen any bad rows and columns by
  // name.
  if (nendog != NEQ) {
    KQTO1(R"( **STOP since NENDOG is not equal to the %s)", "number of equations.", 0, err);
    if (failed(err, "FXFLHM")) return;
    KQTO(R"( DO NOT do LU decomposition.)", err);
    if (failed(err, "FXFLHM")) return;
    return error_return("E-NENDOG does not equal NEQUAT", "FXFLHM", err);
  }
}

}  // namespace qm
