// Blocked one-dimensional records: writers, readers and skippers of runs.
#include "files/blocked_records.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "files/file_names.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {

static_assert(std::endian::native == std::endian::little,
              "values are moved straight between arrays and little-endian records");

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, kMin32, kMax32)); }

// The origin lines after a failed assertion (or any fatal error).
bool stopped(CChr routine, Chr err) {
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

// value <= limit and value == other in 64 bits, reported as the assertions
// of 4-byte integers (values outside are shown at the nearest 4-byte value).
void assert_le(int64_t value, int64_t limit, CChr code, Chr err) {
  if (value <= limit) return;
  TSTLEI(clamp32(value), clamp32(limit), code, err);
  if (!isfatal(err)) DCDEV(code, err);  // only when the clamped values hide the failure
}

void assert_eq(int64_t a, int64_t b, CChr code, Chr err) {
  if (a == b) return;
  TSTEQI(clamp32(a), clamp32(b), code, err);
  if (!isfatal(err)) DCDEV(code, err);
}

// --- writing -------------------------------------------------------------------

// One run of n elements of `elem` bytes each from element `first` of an
// array of `size` elements at base, with capacity m per record; tagged:
// each record begins with the tag.
void write_run(int32_t unit, int32_t size, const char* base, int32_t elem, int32_t first,
               int32_t n, int64_t m, bool tagged, CChr tag, CChr routine, Chr err) {
  TSTLEI(1, first, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(first, size, "E 1 120", err);
  if (stopped(routine, err)) return;
  TSTLEI(0, n, "E 1 130", err);
  if (stopped(routine, err)) return;
  assert_le(int64_t{first} + n - 1, size, "E 1 140", err);
  if (stopped(routine, err)) return;
  assert_le(1, m, "E 1 150", err);
  if (stopped(routine, err)) return;

  int64_t left = n;
  int64_t tocome = (int64_t{n} - 1) / m + 1;  // truncating: an empty array is one record
  int64_t pos = first;
  const int32_t taglen = tagged ? tag.len() : 0;
  do {
    const int64_t c = std::min(left, m);
    const int32_t head[3] = {clamp32(tocome), n, static_cast<int32_t>(c)};
    const int32_t st = records::write(
        unit, {{tag.data(), taglen}, {head, sizeof head}, {base + (pos - 1) * elem, c * elem}});
    if (st != 0) {
      KQWERR(unit, st, err);
      PERETM(routine, err);
      return;
    }
    left -= c;
    pos += c;
    --tocome;
  } while (left > 0);
  assert_eq(tocome, 0, "E 4 210", err);
  if (stopped(routine, err)) return;
}

// --- reading -------------------------------------------------------------------

// One record of a run: the tag into tagwork, the three leading integers into
// head and at most `cap` values of `elem` bytes into dst; stored receives
// the number of values stored.  The record must hold exactly the values its
// count says: one that is shorter is a short record (as a read past the end
// of a record is), one that is longer a damaged record.  A negative count
// is left to the caller's check.
int32_t read_record(int32_t unit, Chr tagwork, int32_t head[3], char* dst, int64_t cap,
                    int32_t elem, int64_t& stored) {
  stored = 0;
  int64_t len = 0;
  int32_t st = records::next_length(unit, len);
  if (st != 0) return st;
  const int64_t lead = int64_t{tagwork.len()} + 12;
  const int64_t fit = len >= lead ? (len - lead) / elem : 0;
  const int64_t take = std::min(fit, cap);
  st = records::read(unit, {{tagwork.data(), tagwork.len()}, {head, 12}, {dst, take * elem}});
  if (st != 0) return st;
  const int64_t c = head[2];
  if (c < 0) return 0;
  if (lead + c * elem > len) return records::kShortRecord;
  if (lead + c * elem < len) return records::kBadFrame;
  stored = std::min(c, cap);
  return 0;
}

// One run into the elements from `first` of an array of `size` elements of
// `elem` bytes at base.  incpar: an array too small is reported by INCPAR
// (else by the assertion "E 3 240").
void read_run(int32_t unit, int32_t size, CChr sizename, char* base, int32_t elem,
              int32_t first, int32_t& n, CChr tag, Chr tagwork, bool incpar, CChr routine,
              Chr err) {
  TSTLEI(1, first, "E 1 110", err);
  if (stopped(routine, err)) return;
  TSTLEI(first, size, "E 1 120", err);
  if (stopped(routine, err)) return;
  TSTEQI(tag.len(), tagwork.len(), "E 1 130", err);
  if (stopped(routine, err)) return;

  int64_t total = 0;
  int64_t pos = first;
  int32_t previous = 0;
  bool firstrecord = true;
  for (;;) {
    const int64_t room = std::max<int64_t>(0, int64_t{size} - pos + 1);
    char* dst = room > 0 ? base + (pos - 1) * elem : nullptr;
    int32_t head[3] = {0, 0, 0};
    int64_t stored = 0;
    const int32_t st = read_record(unit, tagwork, head, dst, room, elem, stored);
    if (st != 0) {
      blocked_read_failure(unit, st, routine, err);
      return;
    }
    const int32_t tocome = head[0];
    const int32_t rtotal = head[1];
    const int32_t c = head[2];
    TSTLEI(0, c, "E 1 210", err);
    if (stopped(routine, err)) return;
    TSTLEI(c, rtotal, "E 1 220", err);
    if (stopped(routine, err)) return;
    TSTEQC(tagwork, tag, "E 2 225", err);
    if (stopped(routine, err)) return;
    if (!firstrecord) {
      TSTEQI(tocome, previous - 1, "E 2 230", err);
      if (stopped(routine, err)) return;
    }
    if (firstrecord) {
      n = rtotal;
      const int64_t needed = int64_t{first} + n - 1;
      if (incpar) {
        if (needed > size) {
          file_needs_more(clamp32(needed), size, sizename, "INCPAR", err);
          if (failed(err, routine)) return;
        }
      } else {
        assert_le(needed, size, "E 3 240", err);
        if (stopped(routine, err)) return;
      }
    }
    TSTEQI(rtotal, n, "E 4 250", err);
    if (stopped(routine, err)) return;
    total += c;
    pos += c;
    previous = tocome;
    firstrecord = false;
    if (tocome <= 1) break;
  }
  assert_eq(total, n, "E 4 260", err);
  if (stopped(routine, err)) return;
}

// The tag (when tagged) and the to-come value of the next record; the rest
// of the record is stepped over without being read.
int32_t read_tocome(int32_t unit, Chr tagwork, int32_t& tocome) {
  return records::read(unit, {{tagwork.data(), tagwork.len()}, {&tocome, 4}});
}

// The skippers' loop over runs; tagged: the tag of every record is checked
// (codes "E 2 115", "E 2 125", "E 2 135").
void skip_runs(int32_t unit, int32_t runs, bool tagged, CChr tag, Chr tagwork, CChr routine,
               Chr err) {
  Chr work = tagged ? tagwork : Chr();
  auto read_one = [&](int32_t& k, CChr tagcode) {
    const int32_t st = read_tocome(unit, work, k);
    if (st != 0) {
      blocked_read_failure(unit, st, routine, err);
      return false;
    }
    if (tagged) {
      TSTEQC(work, tag, tagcode, err);
      if (stopped(routine, err)) return false;
    }
    return true;
  };
  for (int32_t run = 1; run <= runs; ++run) {
    int32_t k = 0;
    if (!read_one(k, "E 2 115")) return;
    TSTLEI(1, k, "E 2 120", err);
    if (stopped(routine, err)) return;
    if (k == 1) continue;
    int32_t previous = k;
    for (int32_t i = 1; i <= k - 2; ++i) {
      int32_t next = 0;
      if (!read_one(next, "E 2 125")) return;
      TSTEQI(next, previous - 1, "E 2 130", err);
      if (stopped(routine, err)) return;
      previous = next;
    }
    int32_t last = 0;
    if (!read_one(last, "E 2 135")) return;
    TSTEQI(last, previous - 1, "E 2 140", err);
    if (stopped(routine, err)) return;
    TSTEQI(last, 1, "E 2 150", err);
    if (stopped(routine, err)) return;
  }
}

// The capacity of a tagged record of character values of length elemlen.
int64_t char_capacity(int32_t limit, int32_t elemlen) {
  if (elemlen < 1) return 0;  // no record can hold values of no length
  return (int64_t{limit} - 4) / elemlen;
}

}  // namespace

void cut_short_file(int32_t unit, int32_t status) {
  if (status != -1 && status != unitio::kEndInside) return;
  KQTUN(unit);
  ErrText own;
  KQIEFN(0, unit,
         status == -1 ? "This file ends before a record it must hold (cut short or damaged):"
                      : "This file ends inside a record (cut short or damaged):",
         own);
}

void blocked_read_failure(int32_t unit, int32_t status, CChr routine, Chr err) {
  if (status == -1 || status == unitio::kEndInside) {
    KQTO2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", unit, 0, err);
    if (failed(err, routine)) return;
    cut_short_file(unit, status);
    err.assign("E--END OF FILE DURING READ");
  } else {
    KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
          R"~(\n     (IOSTAT value is %i.))~", " ", " ", unit, status, err);
    if (failed(err, routine)) return;
    // The file, named: a record whose frame or length does not hold is
    // damage, any other failure one of the file system.
    KQTUN(unit);
    ErrText own;
    KQIEFN(0, unit,
           records::record_damage(status) ? kDamagedRecord : "The read failed on file",
           own);
    err.assign("E--READ ERROR");
  }
  PERETM(routine, err);
}

// --- writers -------------------------------------------------------------------

void WR1C1B(int32_t unit, int32_t size, const char* array, int32_t elemlen, int32_t first,
            int32_t n, int32_t limit, CChr tag, Chr err) {
  write_run(unit, size, array, std::max(elemlen, 0), first, n, char_capacity(limit, elemlen),
            true, tag, "WR1C1B", err);
}

void WR1C1B(int32_t unit, int32_t size, const CharArray& array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err) {
  if (size > array.size()) array_index_fault(1, size, 1, array.size());
  WR1C1B(unit, size, array.data(), array.len(), first, n, limit, tag, err);
}

void WR1I1B(int32_t unit, int32_t size, const int32_t* array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err) {
  write_run(unit, size, reinterpret_cast<const char*>(array), 4, first, n, int64_t{limit} - 4,
            true, tag, "WR1I1B", err);
}

void WR1R1B(int32_t unit, int32_t size, const float* array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err) {
  write_run(unit, size, reinterpret_cast<const char*>(array), 4, first, n, int64_t{limit} - 4,
            true, tag, "WR1R1B", err);
}

void WR1I1(int32_t unit, int32_t size, const int32_t* array, int32_t first, int32_t n,
           int32_t limit, Chr err) {
  write_run(unit, size, reinterpret_cast<const char*>(array), 4, first, n, int64_t{limit} - 3,
            false, " ", "WR1I1", err);
}

void WR1R1(int32_t unit, int32_t size, const float* array, int32_t first, int32_t n,
           int32_t limit, Chr err) {
  write_run(unit, size, reinterpret_cast<const char*>(array), 4, first, n, int64_t{limit} - 3,
            false, " ", "WR1R1", err);
}

// --- readers -------------------------------------------------------------------

void R1C1BD(int32_t unit, int32_t size, CChr sizename, char* array, int32_t elemlen,
            int32_t first, int32_t& n, CChr tag, Chr tagwork, Chr err) {
  if (elemlen < 1) {
    internal_error("E-Unexpected element length", "R1C1BD", err);
    return;
  }
  read_run(unit, size, sizename, array, elemlen, first, n, tag, tagwork, true, "R1C1BD", err);
}

void R1C1BD(int32_t unit, int32_t size, CChr sizename, CharArray& array, int32_t first,
            int32_t& n, CChr tag, Chr tagwork, Chr err) {
  if (size > array.size()) array_index_fault(1, size, 1, array.size());
  R1C1BD(unit, size, sizename, array.data(), array.len(), first, n, tag, tagwork, err);
}

void R1I1BD(int32_t unit, int32_t size, CChr sizename, int32_t* array, int32_t first, int32_t& n,
            CChr tag, Chr tagwork, Chr err) {
  read_run(unit, size, sizename, reinterpret_cast<char*>(array), 4, first, n, tag, tagwork, true,
           "R1I1BD", err);
}

void R1R1BD(int32_t unit, int32_t size, CChr sizename, float* array, int32_t first, int32_t& n,
            CChr tag, Chr tagwork, Chr err) {
  read_run(unit, size, sizename, reinterpret_cast<char*>(array), 4, first, n, tag, tagwork, true,
           "R1R1BD", err);
}

void RD1I1B(int32_t unit, int32_t size, int32_t* array, int32_t first, int32_t& n, CChr tag,
            Chr tagwork, Chr err) {
  read_run(unit, size, " ", reinterpret_cast<char*>(array), 4, first, n, tag, tagwork, false,
           "RD1I1B", err);
}

// --- skippers ------------------------------------------------------------------

void SKARB(int32_t unit, int32_t runs, CChr tag, Chr tagwork, Chr err) {
  TSTEQI(tag.len(), tagwork.len(), "E 1 105", err);
  if (stopped("SKARB", err)) return;
  TSTLEI(1, runs, "E 1 110", err);
  if (stopped("SKARB", err)) return;
  skip_runs(unit, runs, true, tag, tagwork, "SKARB", err);
}

void SKAR(int32_t unit, int32_t runs, Chr err) {
  TSTLEI(1, unit, "E 1 110", err);
  if (stopped("SKAR", err)) return;
  if (runs <= 0) return;
  skip_runs(unit, runs, false, " ", Chr(), "SKAR", err);
}

}  // namespace qm
