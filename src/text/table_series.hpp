// Arrays of up to seven dimensions printed as series of labelled
// two-dimensional tables (text/labelled_tables.hpp).
//
// The dimensions of the part whose size is 2 or more vary: the first gives
// the rows, the second the columns, and one table is printed for every
// combination of positions of the others (the third varies fastest).  A
// dimension of size 1 stays at its start.  Above each table stand one
// heading line (without labels) or two (with labels) saying which
// positions it holds:
//   Next submatrix contains numbers from (1-5, 1-3, 2)
//    Next submatrix contains numbers from NAME(COM,IND,"x") part, which are
//     positions (1-5, 1-3, 2) of NAME(COM,IND,SEC).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/labelled_tables.hpp"

namespace qm {

// The data and the part of WR7DMT.
//
// | member    | meaning                                                   |
// |-----------|-----------------------------------------------------------|
// | dtype     | "r" real data, "i" integer data                           |
// | rdata, idata | the array of declared extents D, first index fastest   |
// | D         | declared extents (at least 1; 1 beyond the coefficient's) |
// | S         | sizes of the part (at least 0)                            |
// | T         | start positions (at least 1; T + S - 1 <= D)              |
// | ndim      | dimensions of the coefficient (0 a scalar)                |
// | usework   | copy each table into the work array of the data's type    |
// | rwsize, rwname, rwork | real work array, its size and size name "DWA"  |
// | iwsize, iwname, iwork | integer work array, size and name "DIWA"       |
struct SeriesData {
  Text<1> dtype = "r";
  const float* rdata = nullptr;
  const int32_t* idata = nullptr;
  int32_t D[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t S[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t T[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t ndim = 0;
  bool usework = false;
  int32_t rwsize = 0;
  Text<3> rwname = "DWA";
  float* rwork = nullptr;
  int32_t iwsize = 0;
  Text<4> iwname = "DIWA";
  int32_t* iwork = nullptr;
};

// WR7DMT prints the part as tables.  The controls, headings, unit,
// message, pausing, answer, first-table flag and ndisplay are handed on to
// WR2DMT (whose page mode is adjusted so that only the first table may
// start a page and only the last finish one).  The band-heading count
// grows by the submatrix lines while the tables print; the three heading
// counts are restored on return.
//
// | argument | meaning                                                    |
// |----------|------------------------------------------------------------|
// | labels   | name rows, columns and parts from the set tables           |
// | name     | the coefficient's name (12 characters)                     |
// | sets     | sets[k]: set number of argument k + 1 of the part          |
// | sev      | sev[k]: its single-element value (0: ranges over the set)  |
// | onerow   | one varying dimension: one row across the page (else one  |
// |          | column)                                                    |
void WR7DMT(const SeriesData& data, int32_t pagectl[6], int32_t layctl[4], int32_t numctl[5],
            TableHeadings& headings, int32_t unit, Chr message, bool& pausing, Chr answer,
            bool& firsttable, int32_t ndisplay, bool labels, CChr name, const int32_t sets[7],
            const int32_t sev[7], const SetLabels& setlabels, bool onerow, Chr err);

}  // namespace qm
