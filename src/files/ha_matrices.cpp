// Integer and real matrices on Header Array files: data records and whole
// matrices.
#include "files/ha_matrices.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/box_coverage.hpp"
#include "files/checked_sizes.hpp"
#include "files/ha_array_common.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_second_record.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

using haarray::assert_le;
using haarray::clamp32;
using haarray::stopped;

namespace {

// The checks of XW1I2B and XW1R2B.
void check_vector_source(int32_t vsize, int32_t start, int32_t nrow, int32_t ncol, int32_t limit,
                         CChr routine, Chr err) {
  // The order of the checks matters: the product on the fourth one is meaningful only once nrow
  // and ncol are known not to be negative. Zero rows or columns are accepted, and then start may
  // be as large as vsize + 1.
  TSTLEI(1, start, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(0, nrow, "E 1 120", err);
  if (stopped(routine, err)) return;
  TSTLEI(0, ncol, "E 1 130", err);
  if (stopped(routine, err)) return;
  // The matrix lies packed by columns from position start, so its last element is at start + nrow
  // * ncol - 1: a 3 by 4 matrix from position 5 ends at 16 and needs vsize of at least 16. The sum
  // is formed in 64 bits because the product of two 32-bit sizes may not fit in 32.
  assert_le(int64_t{start} + int64_t{nrow} * ncol - 1, vsize, "E 1 140", err);
  if (stopped(routine, err)) return;
  // write_records puts at most limit - 9 values in a record. A limit of 10 or more leaves room for
  // at least one; with none, its divisions by that number and its loop steps would break down.
  assert_le(1, int64_t{limit} - 9, "E 1 150", err);
  if (stopped(routine, err)) return;
}

// The checks of XW2I2B.
void check_array_source(int32_t dim1, int32_t dim2, int32_t srow, int32_t scol, int32_t nrow,
                        int32_t ncol, int32_t limit, Chr err) {
  // Each start must lie inside the array even when nrow or ncol is 0, which is stricter than the
  // vector check.
  const char* routine = "XW2I2B";
  TSTLEI(1, srow, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(1, scol, "E 1 120", err);
  if (stopped(routine, err)) return;
  TSTLEI(srow, dim1, "E 1 130", err);
  if (stopped(routine, err)) return;
  TSTLEI(scol, dim2, "E 1 140", err);
  if (stopped(routine, err)) return;
  TSTLEI(0, nrow, "E 1 150", err);
  if (stopped(routine, err)) return;
  TSTLEI(0, ncol, "E 1 160", err);
  if (stopped(routine, err)) return;
  // Last row and last column of the block, in 64 bits: srow 3 with nrow 10 ends at row 12, so dim1
  // must be at least 12.
  assert_le(int64_t{srow} + nrow - 1, dim1, "E 1 170", err);
  if (stopped(routine, err)) return;
  assert_le(int64_t{scol} + ncol - 1, dim2, "E 1 180", err);
  if (stopped(routine, err)) return;
  assert_le(1, int64_t{limit} - 9, "E 1 190", err);
  if (stopped(routine, err)) return;
}

// Writes the data records of a matrix whose element (r, c) is
// base[(c - 1) ld + r - 1].
template <class T>
void write_records(int32_t unit, const T* base, int64_t ld, int32_t nrow, int32_t ncol,
                   int32_t limit, CChr tag, CChr routine, Chr err) {
  // The most values one record may carry; the callers' checks have made it at least 1.
  const int64_t m = int64_t{limit} - 9;
  std::vector<T> gather;
  // Writes one record for the box of rows r1 to r2 and columns c1 to c2. On failure the message
  // and origin lines are already given when it returns false, so the loops below just return. The
  // buffer gather lives outside it to be reused from record to record.
  auto record = [&](int64_t tocome, int32_t r1, int32_t r2, int32_t c1, int32_t c2) {
    // Every record repeats the full size of the matrix beside its own box; read_records relies on
    // this to check each record against the first.
    const int32_t head[7] = {clamp32(tocome), nrow, ncol, r1, r2, c1, c2};
    const int64_t rows = int64_t{r2} - r1 + 1;
    const int64_t cols = int64_t{c2} - c1 + 1;
    // An empty box has no values: the record then consists of the tag and the seven integers
    // alone.
    const int64_t count = rows > 0 && cols > 0 ? rows * cols : 0;
    const T* values = nullptr;
    if (count > 0) {
      const T* first = base + (int64_t{c1} - 1) * ld + (r1 - 1);
      // Storage is by columns, so a box is contiguous when it is a single column or when its rows
      // fill the whole stride. With ld 10, 4 rows and 3 columns there are gaps of 6 elements
      // between columns, and the 12 values must be gathered first.
      if (cols == 1 || ld == rows) {
        values = first;  // the box is one stretch of the caller's storage
      } else {
        gather.resize(static_cast<size_t>(count));
        // Packs the columns one after another, the order in which read_records takes them apart.
        for (int64_t c = 0; c < cols; ++c)
          std::memcpy(gather.data() + c * rows, first + c * ld, static_cast<size_t>(rows) * sizeof(T));
        values = gather.data();
      }
    }
    const int32_t st = records::write(
        unit, {{tag.data(), tag.len()}, {head, sizeof head}, {values, count * static_cast<int64_t>(sizeof(T))}});
    if (st == 0) return true;
    KQWERR(unit, st, err);
    PERETM(routine, err);
    return false;
  };
  // An empty matrix still gets one record, with a count of 1 so that the reader stops after it,
  // and a box such as rows 1 to 0. Returning here also keeps the division by nrow below from
  // meeting zero.
  if (nrow == 0 || ncol == 0) {
    record(1, 1, nrow, 1, ncol);
    return;
  }
  // When a column fits in a record, each record takes as many whole columns as fit. With m = 100
  // and a matrix of 30 by 10, k is 3 and 4 records are announced, holding columns 1-3, 4-6, 7-9
  // and 10.
  if (nrow <= m) {
    const int64_t k = m / nrow;
    int64_t tocome = (int64_t{ncol} + k - 1) / k;
    for (int64_t c = 1; c <= ncol; c += k) {
      const int64_t last = std::min<int64_t>(c + k - 1, ncol);
      if (!record(tocome, 1, nrow, static_cast<int32_t>(c), static_cast<int32_t>(last))) return;
      --tocome;
    }
    // The announced number of records must have run down to exactly zero, since the reader ends
    // the matrix by this count and not by the end of the file.
    haarray::assert_eq(tocome, 0, "E 4 210", err);
    if (stopped(routine, err)) return;
    return;
  }
  // A column longer than a record is split by rows, and no record spans two columns. With m = 100
  // and 250 rows by 2 columns, each column takes 3 records (rows 1-100, 101-200, 201-250), 6 in
  // all. Each box is one column, so nothing is gathered here.
  int64_t tocome = ((int64_t{nrow} + m - 1) / m) * ncol;
  for (int32_t c = 1; c <= ncol; ++c) {
    for (int64_t r = 1; r <= nrow; r += m) {
      const int64_t last = std::min<int64_t>(r + m - 1, nrow);
      if (!record(tocome, static_cast<int32_t>(r), static_cast<int32_t>(last), c, c)) return;
      --tocome;
    }
  }
  haarray::assert_eq(tocome, 0, "E 4 310", err);
  if (stopped(routine, err)) return;
}

// Where a reader puts the matrix: a stretch of a vector or a block of an
// array.
struct Dest {
  // Selects which of the two groups below applies; the other keeps its defaults and is not
  // consulted. Positions are 1-based.
  bool vector = true;
  int64_t vsize = 0, start = 1;                     // vector
  int64_t dim1 = 0, dim2 = 0, srow = 1, scol = 1;   // array
};

// Reads the data records of a matrix into dest (base: its first element).
// Boxes may overlap (a later one overwrites), but every element must be in
// one of them: an element in none would keep what dest held before.
template <class T>
void read_records(int32_t unit, T* base, const Dest& dest, int32_t& nrow, int32_t& ncol, CChr tag,
                  Chr tagbuf, CChr header, CChr routine, Chr err) {
  // Bytes before the values: the tag and seven 4-byte integers.
  const int64_t lead = int64_t{tagbuf.len()} + 28;
  // An upper bound on the values a record can bring, used only to limit the buffer. For an array
  // it is the whole array, whatever the starting row and column; the exact fit is checked once the
  // first record gives the size.
  const int64_t room = dest.vector ? std::max<int64_t>(0, dest.vsize - dest.start + 1)
                                   : std::max<int64_t>(0, dest.dim1) * std::max<int64_t>(0, dest.dim2);
  bool first = true;
  int64_t total = 0;
  int32_t previous = 0;
  std::vector<T> buf;
  // A placeholder: the real coverage map is made when the first record tells the size of the
  // matrix.
  BoxCoverage covered(0);
  for (;;) {
    int64_t len = 0;
    // The length is asked for before reading, so that the buffer can be sized and a record too
    // short for its fixed part is refused without being read.
    int32_t st = records::next_length(unit, len);
    int32_t head[7] = {0, 0, 0, 0, 0, 0, 0};  // to come, NROW, NCOL, r1, r2, c1, c2
    if (st == 0 && len < lead) st = records::kShortRecord;
    if (st == 0) {
      // No valid record holds more values than the destination has room for.
      const int64_t take = std::min<int64_t>((len - lead) / static_cast<int64_t>(sizeof(T)), room);
      // The buffer follows the destination and not the record's claimed length, so a damaged
      // length cannot cause a huge allocation. Values cut off here are not lost silently: a record
      // that passes the later checks has a box no larger than the destination, so all its values
      // are in the buffer.
      buf.resize(static_cast<size_t>(take));
      st = records::read(unit, {{tagbuf.data(), tagbuf.len()}, {head, sizeof head},
                                {buf.data(), take * static_cast<int64_t>(sizeof(T))}});
    }
    if (st != 0) return blocked_read_failure(unit, st, routine, err);
    const int32_t tocome = head[0], nr = head[1], nc = head[2];
    const int32_t r1 = head[3], r2 = head[4], c1 = head[5], c2 = head[6];
    TSTEQC(tagbuf, tag, "E 2 205", err);
    if (stopped(routine, err)) return;
    // The count of records to come must fall by one each time (4, 3, 2, 1), which exposes a
    // missing, repeated or misplaced record. The first record has no predecessor and sets the
    // starting value.
    if (!first) {
      TSTEQI(tocome, previous - 1, "E 2 210", err);
      if (stopped(routine, err)) return;
    }
    TSTLEI(1, r1, "E 2 220", err);
    if (stopped(routine, err)) return;
    TSTLEI(1, c1, "E 2 230", err);
    if (stopped(routine, err)) return;
    // Only a matrix with rows must have a box with rows: for an empty one the writer stores r1 = 1
    // and r2 = 0, which this comparison would refuse.
    if (nr > 0) {
      TSTLEI(r1, r2, "E 2 240", err);
      if (stopped(routine, err)) return;
    }
    if (nc > 0) {
      TSTLEI(c1, c2, "E 2 250", err);
      if (stopped(routine, err)) return;
    }
    // With the lower bounds above, this keeps the box inside the matrix as this record declares
    // it; the comparison with the first record's size comes further down. All of it must precede
    // the copy, whose offsets are computed from these numbers.
    TSTLEI(r2, nr, "E 2 260", err);
    if (stopped(routine, err)) return;
    TSTLEI(c2, nc, "E 2 270", err);
    if (stopped(routine, err)) return;
    // For a matrix without rows r2 is at most 0 and r1 at least 1, so only the box 1 to 0 gives
    // rows = 0. A box 2 to 0 gives -1 and is refused below; the same goes for columns.
    const int64_t rows = int64_t{r2} - r1 + 1;
    const int64_t cols = int64_t{c2} - c1 + 1;
    // A matrix of negative size or a box turned inside out is a damaged
    // record.
    if (nr < 0 || nc < 0 || rows < 0 || cols < 0) return blocked_read_failure(unit, records::kBadFrame, routine, err);
    // The first record fixes the size of the matrix for the caller and for all later records, and
    // the fit in the destination is tested here once, before any value is copied.
    if (first) {
      nrow = nr;
      ncol = nc;
      covered = BoxCoverage(int64_t{nrow} * ncol);
      if (dest.vector) {
        // Last position used in the vector: start 11 with 4 rows and 5 columns gives 30.
        assert_le(dest.start + int64_t{nrow} * ncol - 1, dest.vsize, "E 3 310", err);
        if (stopped(routine, err)) return;
      } else {
        assert_le(dest.srow + nrow - 1, dest.dim1, "E 3 310", err);
        if (stopped(routine, err)) return;
        assert_le(dest.scol + ncol - 1, dest.dim2, "E 3 320", err);
        if (stopped(routine, err)) return;
      }
    }
    // Later records must repeat the size of the first; otherwise their boxes, checked only against
    // their own sizes, could reach outside the destination.
    TSTEQI(nr, nrow, "E 3 330", err);
    if (stopped(routine, err)) return;
    TSTEQI(nc, ncol, "E 3 340", err);
    if (stopped(routine, err)) return;
    // Both factors fit in 32 bits, so this product fits in 64. The byte count, four times larger,
    // may not, hence the checked multiplication.
    const int64_t count = rows * cols;
    // The bytes of the box (the sizes come from the record: checked).
    int64_t bytes = checked::kBeyond;
    if (!checked::mul(count, static_cast<int64_t>(sizeof(T)), bytes)) bytes = checked::kBeyond;
    // The values must fill the record exactly. A 3 by 4 box needs 48 bytes: a record with 40 is
    // reported as short, one with 52 as badly framed. This also catches a length that is no
    // multiple of the element size.
    if (bytes != len - lead)
      return blocked_read_failure(unit, bytes > len - lead ? records::kShortRecord : records::kBadFrame, routine, err);
    // The box lies inside the matrix and the matrix inside the destination.
    const int64_t ld = dest.vector ? nrow : dest.dim1;
    // Copies column by column, since the destination's stride can exceed the rows of the box. The
    // offsets are relative to base, which already points at the first element: with stride 5, c1 =
    // 2 and r1 = 3 the box begins 7 elements in.
    for (int64_t c = 0; c < cols; ++c)
      if (rows > 0)
        std::memcpy(base + (c1 - 1 + c) * ld + (r1 - 1), buf.data() + c * rows, static_cast<size_t>(rows) * sizeof(T));
    // Coverage is kept in positions within the matrix, with stride nrow, whatever the stride of
    // the destination. Whole columns form one run, while a partial box needs a run for each
    // column.
    if (rows == nrow) {
      (void)covered.mark((int64_t{c1} - 1) * nrow, count);
    } else {
      for (int64_t c = 0; c < cols; ++c) (void)covered.mark((c1 - 1 + c) * nrow + (r1 - 1), rows);
    }
    first = false;
    // Counts an element again each time a box brings it, unlike the coverage map; the two are
    // compared with the size separately below.
    total += count;
    previous = tocome;
    // A count of 1 marks the last record; zero or a negative count ends the loop as well.
    if (tocome <= 1) break;
  }
  // The right total alone does not prove a full matrix: for 4 elements, boxes holding 1-2 and 2-3
  // add up to 4 but leave element 4 unfilled. The coverage test after it finds that case.
  haarray::assert_eq(total, int64_t{nrow} * ncol, "E 4 360", err);
  if (stopped(routine, err)) return;
  const int64_t size = int64_t{nrow} * ncol;
  if (covered.marked() == size) return;
  // Elements that no box holds: what is wrong, naming the matrix by its
  // header when the caller knows it, then the lines of a damaged record,
  // which name the file.
  haarray::bad_boxes_report(std::is_same_v<T, float> ? "real matrix" : "integer matrix", header, false,
                            size - covered.marked(), size, err);
  if (failed(err, routine)) return;
  blocked_read_failure(unit, records::kBadFrame, routine, err);
}

// Checks the destination's start, then leaves the size to read_records, as it is known only from
// the file. Here start may not exceed vsize, even if the matrix turns out to be empty. On success
// nrow and ncol receive the size found in the records.
template <class T>
void read_vector(int32_t unit, int32_t vsize, T* vector, int32_t start, int32_t& nrow, int32_t& ncol,
                 CChr tag, Chr tagbuf, CChr header, CChr routine, Chr err) {
  TSTLEI(1, start, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(start, vsize, "E 1 120", err);
  if (stopped(routine, err)) return;
  // The tag is read into tagbuf and its length enters the record layout, so both must be equally
  // long for the values to be found at the right offset.
  TSTEQI(tag.len(), tagbuf.len(), "E 1 150", err);
  if (stopped(routine, err)) return;
  Dest d;
  d.vector = true;
  d.vsize = vsize;
  d.start = start;
  // The pointer is already moved to start; d.start serves only the test of the available room.
  read_records(unit, vector + (start - 1), d, nrow, ncol, tag, tagbuf, header, routine, err);
}

// The counterpart of read_vector for a block of a two-dimensional array whose first element is
// (srow, scol). Elements of the array outside the block are not written.
template <class T>
void read_array(int32_t unit, int32_t dim1, int32_t dim2, T* array, int32_t srow, int32_t scol,
                int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, CChr header, CChr routine, Chr err) {
  TSTLEI(1, srow, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(1, scol, "E 1 120", err);
  if (stopped(routine, err)) return;
  TSTLEI(srow, dim1, "E 1 130", err);
  if (stopped(routine, err)) return;
  TSTLEI(scol, dim2, "E 1 140", err);
  if (stopped(routine, err)) return;
  TSTEQI(tag.len(), tagbuf.len(), "E 1 150", err);
  if (stopped(routine, err)) return;
  Dest d;
  d.vector = false;
  d.dim1 = dim1;
  d.dim2 = dim2;
  d.srow = srow;
  d.scol = scol;
  // The column offset is formed in 64 bits, as it can pass the 32-bit range for a large array.
  read_records(unit, array + (int64_t{scol} - 1) * dim1 + (srow - 1), d, nrow, ncol, tag, tagbuf, header,
               routine, err);
}

// Prints the line about a finished transfer, unless the header is one of the system's own or
// echoing is not wanted. Both queries can themselves leave an error in err, so that is tested
// before printing.
void echo(CChr header, CChr first, CChr second, int32_t nrow, int32_t ncol, Chr err) {
  if (haarray::system_header(header, err)) return;
  if (!haarray::echo_wanted(err)) return;
  if (isfatal(err)) return;
  KQTO2(first, second, header, " ", nrow, ncol, err);
}

// The header record and the second record of a matrix.
bool head(int32_t unit, CChr header, CChr type, CChr name70, int32_t nrow, int32_t ncol, CChr routine,
          Chr err) {
  // Rows come first, then columns; find_integer_matrix takes them back in the same order.
  const int32_t dims[2] = {nrow, ncol};
  return haarray::write_head(unit, header, type, name70, 2, dims, routine, err);
}

void unable_line(CChr header, Chr err) {
  KQTO1(R"(\n  ** Unable to read matrix with header '%s'.)", header, 0, err);
}

// Finds an integer matrix at header and reads its second record: its rows
// and columns.  False after a failure (origin lines of routine printed).
bool find_integer_matrix(int32_t unit, CChr header, Chr longname, int32_t& rows, int32_t& cols,
                         CChr routine, Chr err) {
  if (header.len() != 4) {
    error_return("E-UNEXPECTED HEADER LENGTH", routine, err);
    return false;
  }
  bool found = false;
  // The search leaves the file just after the header record, which is where the reading of the
  // second record has to begin.
  PS4BFS(unit, header, found, err);
  if (failed(err, routine)) return false;
  if (!found) {
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, routine)) return false;
    error_return("E-HEADER NOT FOUND", routine, err);
    return false;
  }
  Text<2> type;
  Text<4> storage;
  int32_t ndim = 0;
  int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
  RDR2HA(unit, type, storage, 7, ndim, dims, longname, err);
  if (failed(err, routine)) return false;
  // The type is tested before the storage method, and both before the sizes are handed out,
  // because the callers go straight on to read full integer data records.
  if (ne(type, "2I")) {
    haarray::wrong_type_report(haarray::DataKind::integer, type, header, err);
    if (failed(err, routine)) return false;
    error_return("E-Unexpected data type and storage method", routine, err);
    return false;
  }
  if (ne(storage, "FULL")) {
    error_return("E-UNEXPECTED STORAGE METHOD", routine, err);
    return false;
  }
  // On success the file stands at the first data record, so a caller must start the data reader
  // without moving the file in between.
  rows = dims[0];
  cols = dims[1];
  return true;
}

// The room report of the integer matrix readers, lines 1 to 3.
bool room_report_head(CChr header, int32_t rows, int32_t cols, CChr routine, Chr err) {
  // Returns true when the caller should go on with its own lines about the destination, and false
  // when printing failed and the origin lines are given.
  unable_line(header, err);
  if (failed(err, routine)) return false;
  KQTO1(R"(\n Insufficient memory has been allocated to read this\n%s)", "  integer matrix, because", 0, err);
  if (failed(err, routine)) return false;
  KQTO2("    (i) the matrix on the file has %i rows", R"(\n        and %i columns, but)", " ", " ", rows, cols,
        err);
  if (failed(err, routine)) return false;
  return true;
}

// Ends the report by setting the error itself, and so returns false on every path; the callers
// ignore the value and return.
bool room_report_tail(CChr routine, Chr err) {
  KQTO1(R"(   (You may be able to do this by increasing one or more\n%s)",
        "    parameter values, as declared in the main program.)", 0, err);
  if (failed(err, routine)) return false;
  error_return("E-INSUFFICIENT MEMORY TO READ DATA", routine, err);
  return false;
}

}  // namespace

// --- data records ----------------------------------------------------------------

void XW1I2B(int32_t unit, int32_t vsize, const int32_t* vector, int32_t start, int32_t nrow,
            int32_t ncol, int32_t limit, CChr tag, Chr err) {
  // The check returns nothing, so its outcome is read from err before the pointer is used.
  check_vector_source(vsize, start, nrow, ncol, limit, "XW1I2B", err);
  if (isfatal(err)) return;
  // In a vector the columns follow each other without gaps, so the stride equals nrow and the
  // values go out without being gathered.
  write_records(unit, vector + (start - 1), nrow, nrow, ncol, limit, tag, "XW1I2B", err);
}

void XW1R2B(int32_t unit, int32_t vsize, const float* vector, int32_t start, int32_t nrow,
            int32_t ncol, int32_t limit, CChr tag, Chr err) {
  check_vector_source(vsize, start, nrow, ncol, limit, "XW1R2B", err);
  if (isfatal(err)) return;
  write_records(unit, vector + (start - 1), nrow, nrow, ncol, limit, tag, "XW1R2B", err);
}

void XW2I2B(int32_t unit, int32_t dim1, int32_t dim2, const int32_t* array, int32_t srow,
            int32_t scol, int32_t nrow, int32_t ncol, int32_t limit, CChr tag, Chr err) {
  check_array_source(dim1, dim2, srow, scol, nrow, ncol, limit, err);
  if (isfatal(err)) return;
  // The stride is the full first dimension of the array, so a block with fewer rows than that is
  // gathered when a record takes several columns.
  write_records(unit, array + (int64_t{scol} - 1) * dim1 + (srow - 1), dim1, nrow, ncol, limit, tag, "XW2I2B",
                err);
}

void XR2I1B(int32_t unit, int32_t vsize, int32_t* vector, int32_t start, int32_t& nrow,
            int32_t& ncol, CChr tag, Chr tagbuf, Chr err) {
  // This form has no header to name the matrix by, so a blank one goes to the report on unfilled
  // elements.
  read_vector(unit, vsize, vector, start, nrow, ncol, tag, tagbuf, " ", "XR2I1B", err);
}

void XR2R1B(int32_t unit, int32_t vsize, float* vector, int32_t start, int32_t& nrow, int32_t& ncol,
            CChr tag, Chr tagbuf, Chr err) {
  read_vector(unit, vsize, vector, start, nrow, ncol, tag, tagbuf, " ", "XR2R1B", err);
}

void XR2I2B(int32_t unit, int32_t dim1, int32_t dim2, int32_t* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, Chr err) {
  read_array(unit, dim1, dim2, array, srow, scol, nrow, ncol, tag, tagbuf, " ", "XR2I2B", err);
}

void XR2R2B(int32_t unit, int32_t dim1, int32_t dim2, float* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, Chr err) {
  read_array(unit, dim1, dim2, array, srow, scol, nrow, ncol, tag, tagbuf, " ", "XR2R2B", err);
}

void XR2I1B(int32_t unit, int32_t vsize, int32_t* vector, int32_t start, int32_t& nrow,
            int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err) {
  // The same reading as the form without a header; the header is used only to name the matrix if
  // some of its elements are in no box.
  read_vector(unit, vsize, vector, start, nrow, ncol, tag, tagbuf, header, "XR2I1B", err);
}

void XR2R1B(int32_t unit, int32_t vsize, float* vector, int32_t start, int32_t& nrow, int32_t& ncol,
            CChr tag, Chr tagbuf, CChr header, Chr err) {
  read_vector(unit, vsize, vector, start, nrow, ncol, tag, tagbuf, header, "XR2R1B", err);
}

void XR2I2B(int32_t unit, int32_t dim1, int32_t dim2, int32_t* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err) {
  read_array(unit, dim1, dim2, array, srow, scol, nrow, ncol, tag, tagbuf, header, "XR2I2B", err);
}

void XR2R2B(int32_t unit, int32_t dim1, int32_t dim2, float* array, int32_t srow, int32_t scol,
            int32_t& nrow, int32_t& ncol, CChr tag, Chr tagbuf, CChr header, Chr err) {
  read_array(unit, dim1, dim2, array, srow, scol, nrow, ncol, tag, tagbuf, header, "XR2R2B", err);
}

// --- whole matrices ----------------------------------------------------------------

void PUTIS(int32_t unit, CChr header, const int32_t* array, int32_t dim1, int32_t dim2,
           int32_t srow, int32_t scol, int32_t nrow, int32_t ncol, CChr longname, Chr err) {
  // The record limit is a setting obtained at run time; it decides how many data records the
  // matrix is split into.
  int32_t maxrec = 0;
  KQBNF1("mmrli", maxrec, err);
  if (failed(err, "PUTIS")) return;
  Text<70> name;
  CKHLN(header, longname, name, err);
  if (failed(err, "PUTIS")) return;
  // The checks of the data records come before the header record, so that
  // a refused matrix leaves nothing of itself on the file.
  check_array_source(dim1, dim2, srow, scol, nrow, ncol, maxrec, err);
  if (failed(err, "PUTIS")) return;
  if (!head(unit, header, "2I", name, nrow, ncol, "PUTIS", err)) return;
  // Four blanks as tag keep the data records from being taken for header records by a later
  // search. The checks made above are repeated inside, as this routine can also be called on its
  // own.
  XW2I2B(unit, dim1, dim2, array, srow, scol, nrow, ncol, maxrec, "    ", err);
  if (failed(err, "PUTIS")) return;
  echo(header, "  (Integer matrix with %i rows and %i columns", " written. Header '%s')", nrow, ncol, err);
  if (failed(err, "PUTIS")) return;
}

void PUTIM(int32_t unit, CChr header, const int32_t* array, int32_t dim1, int32_t dim2,
           int32_t nrow, int32_t ncol, CChr longname, Chr err) {
  // The block starts at the first row and column; nrow and ncol may still be smaller than the
  // dimensions of the array.
  PUTIS(unit, header, array, dim1, dim2, 1, 1, nrow, ncol, longname, err);
  if (failed(err, "PUTIM")) return;
}

void PUTIV(int32_t unit, CChr header, const int32_t* vector, int32_t vsize, int32_t start,
           int32_t nrow, int32_t ncol, CChr longname, Chr err) {
  int32_t maxrec = 0;
  KQBNF1("mmrli", maxrec, err);
  if (failed(err, "PUTIV")) return;
  Text<70> name;
  CKHLN(header, longname, name, err);
  if (failed(err, "PUTIV")) return;
  // Made before the header record is written, for the same reason as in PUTIS. A failure is
  // reported under the name of the data record routine, which makes the same check.
  check_vector_source(vsize, start, nrow, ncol, maxrec, "XW1I2B", err);
  if (failed(err, "PUTIV")) return;
  if (!head(unit, header, "2I", name, nrow, ncol, "PUTIV", err)) return;
  XW1I2B(unit, vsize, vector, start, nrow, ncol, maxrec, "    ", err);
  if (failed(err, "PUTIV")) return;
  echo(header, "  (Integer matrix with %i rows and %i columns", " written. Header '%s')", nrow, ncol, err);
  if (failed(err, "PUTIV")) return;
}

void PUTRV(int32_t unit, CChr header, const float* vector, int32_t vsize, int32_t start,
           int32_t nrow, int32_t ncol, CChr longname, Chr err) {
  int32_t maxrec = 0;
  // Real matrices have a record limit of their own, separate from the one for integers.
  KQBNF1("mmrlr", maxrec, err);
  if (failed(err, "PUTRV")) return;
  Text<70> name;
  CKHLN(header, longname, name, err);
  if (failed(err, "PUTRV")) return;
  check_vector_source(vsize, start, nrow, ncol, maxrec, "XW1R2B", err);
  if (failed(err, "PUTRV")) return;
  if (!head(unit, header, "2R", name, nrow, ncol, "PUTRV", err)) return;
  XW1R2B(unit, vsize, vector, start, nrow, ncol, maxrec, "    ", err);
  if (failed(err, "PUTRV")) return;
  echo(header, "  (Real matrix with %i rows and %i columns", " written. Header '%s')", nrow, ncol, err);
  if (failed(err, "PUTRV")) return;
}

void GETISC(int32_t unit, CChr header, int32_t* array, int32_t dim1, int32_t dim2, int32_t srow,
            int32_t scol, int32_t nrow, int32_t ncol, Chr longname, Chr err) {
  // Here nrow and ncol are what the caller expects, not results: a matrix of another size on the
  // file is an error, even if it would fit.
  TSTLEI(0, nrow, "E 1 110", err);
  if (stopped("GETISC", err)) return;
  TSTLEI(0, ncol, "E 1 120", err);
  if (stopped("GETISC", err)) return;
  int32_t rows = 0, cols = 0;
  if (!find_integer_matrix(unit, header, longname, rows, cols, "GETISC", err)) return;
  if (rows != nrow || cols != ncol) {
    unable_line(header, err);
    if (failed(err, "GETISC")) return;
    KQTO2("  The integer matrix on the file has ", R"(\n    %i rows and %i columns.)", " ", " ", rows, cols, err);
    if (failed(err, "GETISC")) return;
    KQTO2("  This does not match the specified size of", R"(\n    %i rows and %i columns.)", " ", " ", nrow, ncol,
          err);
    if (failed(err, "GETISC")) return;
    return error_return("E-SIZES DO NOT MATCH", "GETISC", err);
  }
  // The room is tested against the sizes in the second record, before any data record is read, so
  // a refused matrix leaves the array untouched. With srow 3 and 10 rows the last row is 12, which
  // is also the minimum given in the message.
  const int64_t lastrow = int64_t{srow} + rows - 1;
  const int64_t lastcol = int64_t{scol} + cols - 1;
  if (lastrow > dim1 || lastcol > dim2) {
    if (!room_report_head(header, rows, cols, "GETISC", err)) return;
    KQTO2("   (ii) you are attempting to read into an integer matrix in ",
          R"(\n        memory with %i rows and %i %s)", "columns altogether,", " ", dim1, dim2, err);
    if (failed(err, "GETISC")) return;
    KQTO2("        starting in row %i and column %i.", R"(\x)", " ", " ", srow, scol, err);
    if (failed(err, "GETISC")) return;
    KQTO(" This can only be remedied by increasing the size of the", err);
    if (failed(err, "GETISC")) return;
    // The message takes 32-bit numbers, so the 64-bit limits are clamped to that range.
    KQTO2("  matrix in (ii) to at least %i rows and %i columns.", R"(\x)", " ", " ", clamp32(lastrow),
          clamp32(lastcol), err);
    if (failed(err, "GETISC")) return;
    room_report_tail("GETISC", err);
    return;
  }
  Text<4> tagbuf;
  int32_t nr = 0, nc = 0;
  // Where the block starts in the array is checked inside this call; only its end was tested
  // above.
  XR2I2B(unit, dim1, dim2, array, srow, scol, nr, nc, "    ", tagbuf, header, err);
  if (failed(err, "GETISC")) return;
  // The size stands on the file twice, in the second record and in each data record; the two must
  // agree.
  TSTEQI(nr, rows, "E 3 510", err);
  if (stopped("GETISC", err)) return;
  TSTEQI(nc, cols, "E 3 520", err);
  if (stopped("GETISC", err)) return;
  echo(header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", nr, nc, err);
  if (failed(err, "GETISC")) return;
}

void GETIMC(int32_t unit, CChr header, int32_t* array, int32_t dim1, int32_t dim2, int32_t nrow,
            int32_t ncol, Chr longname, Chr err) {
  // Reads into the upper left corner of the array, with the same demand for an exact size as
  // GETISC.
  GETISC(unit, header, array, dim1, dim2, 1, 1, nrow, ncol, longname, err);
  if (failed(err, "GETIMC")) return;
}

void GETIVN(int32_t unit, CChr header, int32_t* vector, int32_t vsize, int32_t start, int32_t& nrow,
            int32_t& ncol, Chr longname, Chr err) {
  // The caller's nrow and ncol are results, set by the data reader. They stay as they were when
  // the header is missing, the type is wrong or the vector is too small.
  int32_t rows = 0, cols = 0;
  if (!find_integer_matrix(unit, header, longname, rows, cols, "GETIVN", err)) return;
  // Negative sizes must be refused before the product is formed: -2 rows and -3 columns would give
  // 6 and pass for a small matrix.
  TSTLEI(0, rows, "E 3 340", err);
  if (stopped("GETIVN", err)) return;
  TSTLEI(0, cols, "E 3 350", err);
  if (stopped("GETIVN", err)) return;
  // Last position needed: start 11 with a 4 by 5 matrix needs a vector of at least 30.
  const int64_t last = int64_t{start} + int64_t{rows} * cols - 1;
  if (last > vsize) {
    if (!room_report_head(header, rows, cols, "GETIVN", err)) return;
    KQTO2("   (ii) you are attempting to read into an integer vector in ", R"(\n        memory of total size %i,)",
          " ", " ", vsize, 0, err);
    if (failed(err, "GETIVN")) return;
    KQTO1("        starting in position %i.", " ", start, err);
    if (failed(err, "GETIVN")) return;
    KQTO(" This can only be remedied by increasing the size of the", err);
    if (failed(err, "GETIVN")) return;
    KQTO1("  vector in (ii) to at least %i.", " ", clamp32(last), err);
    if (failed(err, "GETIVN")) return;
    room_report_tail("GETIVN", err);
    return;
  }
  Text<4> tagbuf;
  XR2I1B(unit, vsize, vector, start, nrow, ncol, "    ", tagbuf, header, err);
  if (failed(err, "GETIVN")) return;
  // The sizes from the data records must match those of the second record, on which the room test
  // rested.
  TSTEQI(nrow, rows, "E 3 510", err);
  if (stopped("GETIVN", err)) return;
  TSTEQI(ncol, cols, "E 3 520", err);
  if (stopped("GETIVN", err)) return;
  echo(header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", nrow, ncol, err);
  if (failed(err, "GETIVN")) return;
}

}  // namespace qm
