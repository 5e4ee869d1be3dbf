// Records of the pivot work file.
#include "solve/pivot_work_file.hpp"

#include <cstring>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm::pwk {
namespace {

// The lines of a failed read of a header or count record.
void read_failure(int32_t status, CChr who, Chr err) {
  // Status -1 is taken as end of file and any other non-zero status as a read error, whose IOSTAT
  // value is printed and passed on to KQTIOS. If printing the lines fails itself, that failure is
  // what err keeps.
  if (status == -1) {
    KQTO2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit %t. )", "PWKUN", " ", 0, 0, err);
    if (failed(err, who)) return;
    return error_return("E--END OF FILE DURING READ", who, err);
  }
  KQTO2(R"(\n  **STOP since error during read from unit %t.)", R"(\n     (IOSTAT value is %i.) )",
        "PWKUN", " ", status, 0, err);
  if (failed(err, who)) return;
  KQTIOS(status);
  error_return("E--READ ERROR", who, err);
}

}  // namespace

void write_header(int32_t unit, CChr header, CChr who, Chr err) {
  Text<4> h(header);
  const int32_t st = records::write(unit, h.data(), 4);
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM(who, err);
}

void write_count(int32_t unit, int32_t value, CChr who, Chr err) {
  const int32_t st = records::write(unit, {{"    ", 4}, {&value, 4}});
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM(who, err);
}

// The 4 characters before the integer are read only to step over them and are not compared with
// anything. On failure err is set, so a caller tests it before using value.
void read_count(int32_t unit, int32_t& value, CChr who, Chr err) {
  char tag[4];
  const int32_t st = records::read(unit, {{tag, 4}, {&value, 4}});
  if (st != 0) read_failure(st, who, err);
}

void read_family(int32_t unit, CChr expected, CChr who, Chr err) {
  Text<4> h;
  const int32_t st = records::read(unit, h.data(), 4);
  if (st != 0) return read_failure(st, who, err);
  // The two families report a mismatch differently: MA28 through the assertion routine, any other
  // expected name through internal_error. Both leave the outcome in err alone.
  if (eq(expected, "MA28")) {
    TSTEQC(h, "MA28", "E 1 928", err);
    (void)failed(err, who);
    return;
  }
  if (!eq(h, expected)) return internal_error("E-THEAD should be MA48", who, err);
}

void position_after(int32_t unit, CChr header, CChr who, Chr err) {
  // The rewind lets the search find a section that lies before the current position.
  records::rewind(unit);
  Text<4> work;
  POSFIL(unit, header, work, err);
  (void)failed(err, who);
}

void write_ma48_pivots(int32_t unit, int32_t N, int32_t NF, int32_t NZ, Arr<int32_t> EQROW,
                       Arr<int32_t> EQCOL, Arr<int32_t> KEEP, CChr who, Chr err) {
  // NB is taken from KEEP itself and fixes how much of KEEP is written. It is tested before the
  // header goes out, so a bad value leaves the file untouched.
  const int32_t NB = KEEP(6 * N + 5);
  if (NB > N) return internal_error("E-NBLOCK problem", who, err);
  write_header(unit, "MA48", who, err);
  if (isfatal(err)) return;
  WR1I1B(unit, static_cast<int32_t>(EQROW.size()), EQROW.data(), 1, NF, kRecordLimit, "    ", err);
  if (failed(err, who)) return;
  WR1I1B(unit, static_cast<int32_t>(EQCOL.size()), EQCOL.data(), 1, NZ, kRecordLimit, "    ", err);
  if (failed(err, who)) return;
  // With N = 4 and NB = 2 this writes 6*4 + 2 + 3*2 = 32 values, and NB itself is value 29. The
  // reader recomputes the same length from the NB it finds.
  WR1I1B(unit, static_cast<int32_t>(KEEP.size()), KEEP.data(), 1, 6 * N + 2 + 3 * NB, kRecordLimit,
         "    ", err);
  (void)failed(err, who);
}

namespace {

// The write and read helpers here return false once err is set, so callers can chain them with &&
// and stop at the first failure.
bool write_reals(int32_t unit, Arr<float> a, int32_t first, int32_t n, CChr who, Chr err) {
  WR1R1B(unit, static_cast<int32_t>(a.size()), a.data(), first, n, kRecordLimit, "    ", err);
  return !failed(err, who);
}
bool write_ints(int32_t unit, Arr<int32_t> a, int32_t first, int32_t n, CChr who, Chr err) {
  WR1I1B(unit, static_cast<int32_t>(a.size()), a.data(), first, n, kRecordLimit, "    ", err);
  return !failed(err, who);
}
// Reads a blocked array into a from `first` whose count must be `want`.
bool read_reals(int32_t unit, Arr<float> a, CChr sizename, int32_t first, int32_t want, CChr code,
                CChr who, Chr err) {
  Text<4> tagwork;
  int32_t n = 0;
  R1R1BD(unit, static_cast<int32_t>(a.size()), sizename, a.data(), first, n, "    ", tagwork, err);
  if (failed(err, who)) return false;
  // The count found in the file is compared only after the values are in the array; the array's
  // size is handed to R1R1BD along with it.
  TSTEQI(n, want, code, err);
  return !failed(err, who);
}
// Unlike read_reals this hands the count back instead of testing it, because some counts (NF,
// LUPOS(2), the length of KEEP) become known only from the file.
bool read_ints(int32_t unit, Arr<int32_t> a, CChr sizename, int32_t first, int32_t& n, CChr who,
               Chr err) {
  Text<4> tagwork;
  R1I1BD(unit, static_cast<int32_t>(a.size()), sizename, a.data(), first, n, "    ", tagwork, err);
  return !failed(err, who);
}

bool write_scales(int32_t unit, int32_t N, const SectionExtras& x, CChr who, Chr err) {
  // Nothing in the file records that the scale factors were left out. The flags in x must
  // therefore be the same at writing and at reading, or the reader takes the next record for
  // something else.
  if (!x.scaled) return true;
  return write_reals(unit, x.RSCAL, 1, N, who, err) && write_reals(unit, x.CSCAL, 1, N, who, err);
}
bool read_scales(int32_t unit, int32_t N, const SectionExtras& x, CChr who, Chr err) {
  if (!x.scaled) return true;
  return read_reals(unit, x.RSCAL, "MMNROW", 1, N, "E 1 846", who, err) &&
         read_reals(unit, x.CSCAL, "MMNROW", 1, N, "E 1 846", who, err);
}

}  // namespace

void damaged_section(CChr header, CChr who, Chr err) {
  KQTO1(R"(\n  (Pivot work file section '%t' does not hold what it should.))", header, 0, err);
  if (failed(err, who)) return;
  error_return("E--READ ERROR", who, err);
}

void write_ma48_section(int32_t unit, int32_t N, int32_t NF, int32_t NZ, Arr<float> EQCOEF,
                        Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
                        const SectionExtras& x, CChr who, Chr err) {
  write_ma48_pivots(unit, N, NF, NZ, EQROW, EQCOL, KEEP, who, err);
  if (isfatal(err)) return;
  if (x.values && !write_reals(unit, EQCOEF, 1, NF, who, err)) return;
  write_scales(unit, N, x, who, err);
}

void read_ma48_section(int32_t unit, CChr header, int32_t N, int32_t NZ, Arr<float> EQCOEF,
                       Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
                       const SectionExtras& x, int32_t& NF, CChr who, Chr err) {
  position_after(unit, header, who, err);
  if (isfatal(err)) return;
  read_family(unit, "MA48", who, err);
  if (isfatal(err)) return;
  int32_t n = 0;
  if (!read_ints(unit, EQROW, "MMNZ", 1, NF, who, err)) return;
  if (!read_ints(unit, EQCOL, "MMNZ1", 1, n, who, err)) return;
  TSTEQI(n, NZ, "E 1 843", err);
  if (failed(err, who)) return;
  int32_t nkeep = 0;
  if (!read_ints(unit, KEEP, "DKEEP1", 1, nkeep, who, err)) return;
  // KEEP(6N + 5) is looked at next, so that many values must have been read. It is also the
  // shortest legal length, the one for NB = 1: with N = 4, 6*4 + 2 + 3 = 29. The 64-bit product
  // cannot overflow for a large N.
  if (int64_t{nkeep} < 6 * int64_t{N} + 5) return internal_error("E-N1 problem", who, err);
  const int32_t NB = KEEP(6 * N + 5);
  if (NB < 1 || NB > N) return internal_error("E-NBLOCK problem", who, err);
  TSTEQI(6 * N + 2 + 3 * NB, nkeep, "E 1 844", err);
  if (failed(err, who)) return;
  // NF, which came from the row array's record count, now serves as the count the factor values
  // must match.
  if (x.values && !read_reals(unit, EQCOEF, "MMNZ1", 1, NF, "E 1 845", who, err)) return;
  read_scales(unit, N, x, who, err);
}

void write_ma28_section(int32_t unit, int32_t N, Arr<int32_t> LUPOS, Arr<float> EQCOEF,
                        Arr<int32_t> EQCOL, Arr<int32_t> EQROW, Arr<int32_t> IKEEP,
                        const SectionExtras& x, int32_t K, CChr who, Chr err) {
  write_header(unit, "MA28", who, err);
  if (isfatal(err)) return;
  write_count(unit, LUPOS(1), who, err);
  if (isfatal(err)) return;
  // LUPOS(2) gets no count record of its own; the reader recovers it from the length of this
  // array. LUPOS(1) cannot be recovered that way, hence the count record before it.
  if (!write_ints(unit, EQCOL, 1, LUPOS(2), who, err)) return;
  if (!write_ints(unit, IKEEP, 1, 5 * N, who, err)) return;
  if (x.values && !write_reals(unit, EQCOEF, 1, LUPOS(2), who, err)) return;
  if (!write_scales(unit, N, x, who, err)) return;
  // Without a kept copy not even a zero count is written, so the reader has to be told through its
  // copy argument whether to look for one.
  if (K <= 0) return;
  const int32_t MMNZ1 = static_cast<int32_t>(EQCOEF.size());
  const int32_t MMNZ = static_cast<int32_t>(EQROW.size());
  write_count(unit, K, who, err);
  if (isfatal(err)) return;
  // The copy occupies the last K places of each array. With MMNZ1 = 100 and K = 30 it is written
  // from places 71 to 100. EQROW has its own size, so its start is worked out from MMNZ.
  if (!write_reals(unit, EQCOEF, MMNZ1 - K + 1, K, who, err)) return;
  if (!write_ints(unit, EQCOL, MMNZ1 - K + 1, K, who, err)) return;
  write_ints(unit, EQROW, MMNZ - K + 1, K, who, err);
}

void read_ma28_section(int32_t unit, CChr header, int32_t N, Arr<int32_t> LUPOS, Arr<float> EQCOEF,
                       Arr<int32_t> EQCOL, Arr<int32_t> EQROW, Arr<int32_t> IKEEP,
                       const SectionExtras& x, bool copy, int32_t& K, CChr who, Chr err) {
  position_after(unit, header, who, err);
  if (isfatal(err)) return;
  read_family(unit, "MA28", who, err);
  if (isfatal(err)) return;
  read_count(unit, LUPOS(1), who, err);
  if (isfatal(err)) return;
  const int32_t MMNZ1 = static_cast<int32_t>(EQCOEF.size());
  const int32_t MMNZ = static_cast<int32_t>(EQROW.size());
  // The count found for the columns is stored straight into LUPOS(2).
  if (!read_ints(unit, EQCOL, "MMNZ1", 1, LUPOS(2), who, err)) return;
  // Both positions are known only now, and they are tested before LUPOS(2) is used as the expected
  // count of the factor values and as the lower limit for the copy.
  if (LUPOS(1) < 1 || LUPOS(1) > LUPOS(2) || LUPOS(2) > MMNZ1)
    return damaged_section(header, who, err);
  int32_t n = 0;
  if (!read_ints(unit, IKEEP, "DKEEP1", 1, n, who, err)) return;
  TSTEQI(n, 5 * N, "E 1 929", err);
  if (failed(err, who)) return;
  if (x.values && !read_reals(unit, EQCOEF, "MMNZ1", 1, LUPOS(2), "E 1 930", who, err)) return;
  if (!read_scales(unit, N, x, who, err)) return;
  // K is 0 on return when no copy is asked for, but a failure further up returns before K is set.
  K = 0;
  if (!copy) return;
  read_count(unit, K, who, err);
  if (isfatal(err)) return;
  // The copy must fit in EQROW and must not overlap the factors just read into the low end of
  // EQCOEF and EQCOL. With MMNZ1 = 100 and LUPOS(2) = 70, K = 30 passes and K = 31 is refused. The
  // test comes before the reads because the start places are computed from K, and the sum is
  // formed in 64 bits so that a huge K cannot wrap round.
  if (K < 1 || K > MMNZ || int64_t{LUPOS(2)} + K > MMNZ1) return damaged_section(header, who, err);
  if (!read_reals(unit, EQCOEF, "MMNZ1", MMNZ1 - K + 1, K, "E 1 931", who, err)) return;
  if (!read_ints(unit, EQCOL, "MMNZ1", MMNZ1 - K + 1, n, who, err)) return;
  TSTEQI(n, K, "E 1 931", err);
  if (failed(err, who)) return;
  if (!read_ints(unit, EQROW, "MMNZ", MMNZ - K + 1, n, who, err)) return;
  TSTEQI(n, K, "E 1 931", err);
  (void)failed(err, who);
}

}  // namespace qm::pwk
