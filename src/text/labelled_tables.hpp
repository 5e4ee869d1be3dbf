// Labelled two-dimensional tables: a window of a real or integer matrix
// printed as a paged table on a print unit (the Display file, or the
// terminal), with column numbers, element names of the rows and columns,
// the numbers in fixed columns, row totals, column totals and the window
// total, page breaks with page headings and page feet, and runs of rows
// equal to the row above replaced by one note.
//
// Layout of a line: a 17-character row label, then one field of W
// characters and a blank per column.  W is max(6, minimum width, decimals
// + 6) for reals, 11 for integers; NCP = (page width - 17) / (W + 1)
// columns fit on a line, and the columns of the window are printed in
// bands of NCP.  Table modes (layout control 1):
//   1 row totals and column totals   2 neither     3 row totals only
//   (no matrix values), window total 4 column totals   5 row totals
// A window of one row turns 1 into 5 and 4 into 2; then a window of one
// column turns 1 into 4 and 5 into 2.
//
// Reals are written in fixed point with the given decimals, or, when too
// large for the field, in Fortran's general form (exponent form with
// `decimals` significant digits); an exact zero is marked with "*" in
// place of its last digit (0.0*), with 0 decimals in the blank after its
// point (0.*).  A number too wide for its field is an internal-write
// error ("E-INTERNAL WRITE ERROR"), never a cut number.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The heading templates of a display (text/layout_templates.hpp), 200
// characters each; the declared sizes are the arrays' extents.
struct TableHeadings {
  CharArray page;     // printed at the top of every page
  int32_t npage = 0;
  CharArray foot;     // printed at the bottom of a page before a break
  int32_t nfoot = 0;
  CharArray band;     // printed above the column bands
  int32_t nband = 0;
};

// The set tables that name rows, columns and parts (as in KQSES2,
// text/index_texts.hpp): nsets (MMNST), set names (STNM, 12), kinds
// (STELST, 1; "k" when element names are known), firstelem[s-1] (ELAD),
// nnames (MMEL) and the element names (STEL, 12).
struct SetLabels {
  int32_t nsets = 0;
  const CharArray* setnames = nullptr;
  const CharArray* kinds = nullptr;
  const int32_t* firstelem = nullptr;
  int32_t nnames = 0;
  const CharArray* names = nullptr;
};

// Page control: [0] page length (at least 15), [1] page width (at least
// 40), [2] current page number (in and out), [3] page mode (0 continue and
// leave open, 1 new page and leave open, 2 continue and finish, 3 new page
// and finish), [4] lines used on the current page (in and out), [5] rows
// kept together at the start and end of a band (at least 2).
// Layout control: [0] table mode 1 to 5, [1] number shown for the first
// row, [2] for the first column, [3] no effect.
// Number control: [0] minimum column width (at least 3), [1] decimals,
// [2] no effect, [3] identical-row threshold (negative: 2; 0: every row
// printed), [4] no effect.
//
// WR2DMT prints the window (first row r0, first column c0, nrows x ncols)
// of the matrix of declared size mrows x mcols, column order.
//
// | argument   | meaning                                                 |
// |------------|---------------------------------------------------------|
// | dtype      | "r" the real matrix rmat, "i" the integer matrix imat   |
// | headings   | page headings, page feet, band headings and their counts|
// | unit       | print unit; 0 the terminal (pausing only there)         |
// | message    | "E-Page length too small" when that error occurs        |
// | pausing    | pause between pages on the terminal (in and out)        |
// | answer     | the answer at a page break ("f" stops the table)        |
// | firsttable | on: the band headings beyond ndisplay are shown once    |
// |            | more; cleared once they are shown (in and out)          |
// | ndisplay   | leading band headings that belong to the whole display  |
// | labels     | rows and columns named by element names where possible  |
// | rowset, colset, rowsev, colsev | label sets; labels only for single- |
// |            | element values of 0 and sets of kind "k"                |
void WR2DMT(CChr dtype, const float* rmat, const int32_t* imat, int32_t mrows, int32_t mcols,
            int32_t nrows, int32_t ncols, int32_t r0, int32_t c0, int32_t pagectl[6],
            int32_t layctl[4], int32_t numctl[5], TableHeadings& headings, int32_t unit,
            Chr message, bool& pausing, Chr answer, bool& firsttable, int32_t ndisplay,
            bool labels, int32_t rowset, int32_t colset, int32_t rowsev, int32_t colsev,
            const SetLabels& sets, Chr err);

// The page check made before each row of a band (and once more at the end
// of a table that finishes its page): its state lives through one table.
struct PageCheck {
  // --- fixed for the table ---------------------------------------------------
  int32_t unit = 0;
  int32_t usable = 0;      // L: page length - feet - page headings - 2
  int32_t width = 0;       // page width
  int32_t minrows = 2;     // M
  int32_t nrows = 0;       // rows of the window
  int32_t rowbase = 0;     // number shown for row k: rowbase + k
  int32_t colbase = 0;     // number shown for column k: colbase + k
  char ff = '\f';          // the form-feed character
  TableHeadings* h = nullptr;
  int32_t ndisplay = 0;
  bool* firsttable = nullptr;
  bool* pausing = nullptr;
  Chr answer;
  // --- the band -------------------------------------------------------------------
  int32_t bfirst = 1, blast = 0;  // its data columns (window places)
  std::string head1, head2;       // the column header
  std::string labelline;          // column labels; empty: none
  // --- state ----------------------------------------------------------------------
  int32_t pageno = 0;
  int32_t lines = 0;        // N
  int32_t pagestate = 0;    // 0 no break, 1 break before the next row, 2 finish
  bool inprogress = false;  // a page is in progress
  bool newpage = false;     // out: the check began a new page
};

// CHKNPG: the page check for window row `row` (1 ... nrows; the first row
// of a band begins it with its headers).
void CHKNPG(PageCheck& pc, int32_t row, Chr err);

// WR2DRS: the 17-character label of a row: with labels (labels wanted,
// rowset > 0, rowsev 0, kind "k") a blank, the number right-justified in 3
// (wider numbers as their digits), a blank and element `place` of the set
// left-justified in the rest; otherwise the number in positions 6-10.
void WR2DRS(Chr label, int32_t rownum, int32_t place, int32_t rowset, int32_t rowsev,
            bool labels, const SetLabels& sets, Chr err);

// WR2D1R: one row: the label, then each value in W characters and a blank
// (integers in 11), through the formatter to unit.
void WR2D1R(CChr dtype, int32_t unit, int32_t decimals, int32_t w, CChr label,
            const float* rvalues, const int64_t* ivalues, int32_t n, Chr err);

// The W-character field of a real value with the given decimals (fixed,
// else the general form); false when the value does not fit.
bool real_table_field(float v, int32_t decimals, int32_t w, std::string& field);

}  // namespace qm
