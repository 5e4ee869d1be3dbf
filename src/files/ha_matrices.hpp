// Integer ("2I") and real ("2R") matrices on Header Array files.
//
//   header record | second record "2I"/"2R", "FULL", long name, 2, NROW, NCOL |
//   data records: tag (4 blanks) | to come | NROW | NCOL | r1 | r2 | c1 | c2 |
//                 the box rows r1 ... r2 of columns c1 ... c2, column by column
//
// A record holds at most M = limit - 9 values (limit "mmrli" or "mmrlr",
// 8000: M = 7991).  An empty matrix is one record with the box 1 ... NROW,
// 1 ... NCOL and no values; NROW <= M: K = M div NROW whole columns per
// record; NROW > M: each column in pieces of M rows.  Readers accept any
// boxes that pass their checks and whose values add up to the matrix;
// boxes may overlap (a later one overwrites), but an element that no box
// holds is a read error (it would keep what the caller's array held).
//
// A matrix is given either as a stretch of a vector (element (r, c) at
// start + (c - 1) NROW + r - 1) or as a block of a DIM1 x DIM2 array
// (element (r, c) at (start row + r - 1, start column + c - 1)).  Values
// pass through unchanged.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// --- data records at the current position ------------------------------------
void XW1I2B(int32_t unit, int32_t vsize, const int32_t* vector, int32_t start, int32_t nrow,
            int32_t ncol, int32_t limit, CChr tag, Chr err);
void XW2I2B(int32_t unit, int32_t dim1, int32_t dim2, const int32_t* array, int32_t srow,
            int32_t scol, int32_t nrow, int32_t ncol, int32_t limit, CChr tag, Chr err);
void XW1R2B(int32_t unit, int32_t vsize, const float* vector, int32_t start, int32_t nrow,
            int32_t ncol, int32_t limit, CChr tag, Chr err);
// Readers: nrow and ncol receive the matrix's size; every record's tag is
// read into tagbuf and must equal tag.  Nothing is stored outside the
// vector or the array.
void XR2I1B(int32_t unit, int32_t vsize, int32_t* vector, int32_t start, int32_t& nrow,
            int32_t& ncol, CChr tag, Chr tagbuf, Chr err);
void XR2R1B(int32_t unit, int32_t vsize, float* vector, int32_t start, int32_t& nrow, int32_t& ncol,
            CChr tag, Chr tagbuf, Chr err);
void XR2I2B(int32_t unit, int32_t dim1, int32_t dim2, int32_t* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, Chr err);
void XR2R2B(int32_t unit, int32_t dim1, int32_t dim2, float* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, Chr err);
// The same for the matrix at header (4 characters), which the report of
// boxes that leave elements out names; a blank header names none.
void XR2I1B(int32_t unit, int32_t vsize, int32_t* vector, int32_t start, int32_t& nrow,
            int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err);
void XR2R1B(int32_t unit, int32_t vsize, float* vector, int32_t start, int32_t& nrow, int32_t& ncol,
            CChr tag, Chr tagbuf, CChr header, Chr err);
void XR2I2B(int32_t unit, int32_t dim1, int32_t dim2, int32_t* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err);
void XR2R2B(int32_t unit, int32_t dim1, int32_t dim2, float* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err);

// --- whole matrices at a header ---------------------------------------------------
// Writers at the current position; the write is echoed unless the header
// begins "XX".  Every check is made before the first record is written.
void PUTIS(int32_t unit, CChr header, const int32_t* array, int32_t dim1, int32_t dim2,
           int32_t srow, int32_t scol, int32_t nrow, int32_t ncol, CChr longname, Chr err);
void PUTIM(int32_t unit, CChr header, const int32_t* array, int32_t dim1, int32_t dim2,
           int32_t nrow, int32_t ncol, CChr longname, Chr err);
void PUTIV(int32_t unit, CChr header, const int32_t* vector, int32_t vsize, int32_t start,
           int32_t nrow, int32_t ncol, CChr longname, Chr err);
void PUTRV(int32_t unit, CChr header, const float* vector, int32_t vsize, int32_t start,
           int32_t nrow, int32_t ncol, CChr longname, Chr err);
// Readers of integer matrices (real matrices are read as real arrays,
// files/ha_real_read.hpp).  GETISC and GETIMC: nrow and ncol are the size
// expected; GETIVN: whatever the size, nrow and ncol out.  longname (70
// characters) receives the long name.
void GETISC(int32_t unit, CChr header, int32_t* array, int32_t dim1, int32_t dim2, int32_t srow,
            int32_t scol, int32_t nrow, int32_t ncol, Chr longname, Chr err);
void GETIMC(int32_t unit, CChr header, int32_t* array, int32_t dim1, int32_t dim2, int32_t nrow,
            int32_t ncol, Chr longname, Chr err);
void GETIVN(int32_t unit, CChr header, int32_t* vector, int32_t vsize, int32_t start, int32_t& nrow,
            int32_t& ncol, Chr longname, Chr err);

}  // namespace qm
