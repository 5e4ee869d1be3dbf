// File-layer services of the instance writers (see file_output.hpp).
#include "file_output.hpp"

#include <cstring>

#include "files/ha_char_arrays.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_matrices.hpp"
#include "files/open_sequential.hpp"
#include "files/file_position.hpp"
#include "files/unit_pool.hpp"
#include "runctl/array7.hpp"
#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"

namespace qm::instance {

// Runs before the other functions here, because the units they ask for with KQUNIT "new" come from
// the pool begun in this one. A step that fails ends the setup at once, so the later switches are
// then not set.
void output_setup(Chr err) {
  run_control_initial_state("QMINST", 32000, err);
  if (failed(err, "output_setup")) return;
  int32_t u = 0;
  KQUNIT("begin", u, err);
  if (failed(err, "output_setup")) return;
  KQSEFO(false);
  KQSECI(false);
  KQSEHA("off", err);
  if (failed(err, "output_setup")) return;
}

void open_new_header_file(const std::string& path, int32_t& unit, Chr err) {
  // The pool's number stays in u until the open has succeeded, so the caller never gets the number
  // of a file that did not open.
  unit = 0;
  int32_t u = 0;
  KQUNIT("new", u, err);
  if (failed(err, "open_new_header_file")) return;
  bool ok = false;
  OPFLPN(u, path, "new", "header", ok, err);
  if (failed(err, "open_new_header_file")) return;
  if (!ok) {
    // The unit goes back before the message is set, so the message stands in err whatever KQUNIT
    // left there.
    KQUNIT("end", u, err);
    err.assign("E-Unable to create " + path);
    return;
  }
  unit = u;
}

// The file is closed before its unit returns to the pool, where another open could take it. The
// caller's unit becomes 0 only when both steps succeed.
void close_new_header_file(int32_t& unit, Chr err) {
  CLNWHF(unit, "keep", err);
  if (failed(err, "close_new_header_file")) return;
  KQUNIT("end", unit, err);
  if (failed(err, "close_new_header_file")) return;
  unit = 0;
}

// Follows the same steps as open_new_header_file, but opens the file as "unformatted";
// close_record_file is its counterpart.
void open_new_record_file(const std::string& path, int32_t& unit, Chr err) {
  unit = 0;
  int32_t u = 0;
  KQUNIT("new", u, err);
  if (failed(err, "open_new_record_file")) return;
  bool ok = false;
  OPFLPN(u, path, "new", "unformatted", ok, err);
  if (failed(err, "open_new_record_file")) return;
  if (!ok) {
    KQUNIT("end", u, err);
    err.assign("E-Unable to create " + path);
    return;
  }
  unit = u;
}

void close_record_file(int32_t& unit, Chr err) {
  CLFILE(unit, "keep", err);
  if (failed(err, "close_record_file")) return;
  KQUNIT("end", unit, err);
  if (failed(err, "close_record_file")) return;
  unit = 0;
}

void put_strings(int32_t unit, CChr header, const std::vector<std::string>& strings, int32_t slen,
                 CChr longname, Chr err) {
  const int32_t n = static_cast<int32_t>(strings.size());
  // At least one field: the writer wants its start position inside the
  // vector even when no string is written.
  CharArray a(slen, {n > 0 ? n : 1});
  // CharArray counts from 1 and the vector from 0, hence k - 1.
  for (int32_t k = 1; k <= n; ++k) a(k).assign(strings[static_cast<size_t>(k - 1)]);
  PUTCV(unit, header, a, n > 0 ? n : 1, 1, n, slen, longname, err);
  if (failed(err, "put_strings")) return;
}

void put_ints(int32_t unit, CChr header, const std::vector<int32_t>& values, CChr longname, Chr err) {
  // Three values go on as nrow 3 and ncol 1, which put_int_matrix writes through PUTIV.
  put_int_matrix(unit, header, values, static_cast<int32_t>(values.size()), 1, longname, err);
  if (failed(err, "put_ints")) return;
}

void put_int_matrix(int32_t unit, CChr header, const std::vector<int32_t>& values, int32_t nrow,
                    int32_t ncol, CChr longname, Chr err) {
  // The product is taken in 64 bits so that it cannot overflow. The signs need their own test: -2
  // by -3 would match six values.
  if (int64_t{nrow} * ncol != static_cast<int64_t>(values.size()) || nrow < 0 || ncol < 0) {
    err.assign("E-Matrix size and values differ");
    return;
  }
  if (ncol == 1 || nrow == 0 || ncol == 0) {
    // A stretch of a vector; an empty matrix from a vector of one place.
    const int32_t one = 0;
    // data() of an empty vector may be null, so p then points at a real zero.
    const int32_t* p = values.empty() ? &one : values.data();
    const int32_t vsize = values.empty() ? 1 : static_cast<int32_t>(values.size());
    if (ncol == 0) {
      // No columns: the rows are still given (a block of an array of one
      // column, of which none is written).
      std::vector<int32_t> col(static_cast<size_t>(nrow > 0 ? nrow : 1), 0);
      // For 4 by 0, col is a 4 by 1 array of zeros, of which 4 rows and 0 columns are written.
      PUTIM(unit, header, col.data(), nrow > 0 ? nrow : 1, 1, nrow, 0, longname, err);
    } else {
      PUTIV(unit, header, p, vsize, 1, nrow, ncol, longname, err);
    }
  } else {
    // In a 2 by 3 matrix, row 2 of column 3 is values[5].
    PUTIM(unit, header, values.data(), nrow, ncol, nrow, ncol, longname, err);
  }
  if (failed(err, "put_int_matrix")) return;
}

}  // namespace qm::instance
