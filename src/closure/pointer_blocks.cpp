// Component-pointer blocks and the VARS record group: writers and the
// checking reader.
#include "closure/pointer_blocks.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// Writes component lists and the variable list as header-led groups of blocked arrays, and reads
// component lists back with full checks. RPTRD takes the counts and then the list in the order
// WRPTR writes them, so the two must change together. Its checks build on one another: counts are
// proved to lie within the variable sizes before they are used to walk the list. Failures travel
// in err, and each routine adds its own origin line before returning.
bool stopped(CChr routine, Chr err) {
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

// The header record of a group; a failed write is the file system's
// report and the origin lines of routine.
bool write_header(int32_t unit, CChr header, CChr routine, Chr err) {
  const Text<4> h(header);
  const int32_t st = records::write(unit, h.data(), h.len());
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(routine, err);
  return false;
}

// The five warning lines of a pair of entries that does not increase.
void order_warning(int32_t var, int32_t j, int32_t n3, int32_t n4, Chr err) {
  KQTO1(R"(\n \%\%WARNING IN %t)", "RPTRD", 0, err);
  if (isfatal(err)) return;
  KQTO1(" Components in list for variable number  %i", " ", var, err);
  if (isfatal(err)) return;
  KQTO(" are not in strictly increasing order.", err);
  if (isfatal(err)) return;
  KQTO1(" When J= %i", " ", j, err);
  if (isfatal(err)) return;
  KQTO2(R"( N3= %i and N4= %i\n)", R"(\x)", " ", " ", n3, n4, err);
}

}  // namespace

void WRPTR(int32_t unit, CChr header, CChr tag, int32_t mmrli, int32_t NVAR, int32_t mmvar,
           Arr<const int32_t> COUNTS, int32_t T, int32_t mmlist, Arr<const int32_t> LIST,
           Chr err) {
  // These assertions come before the header is written, so a refused T or NVAR leaves no partial
  // block in the file.
  TSTLEI(T, mmlist, "E 1 110", err);
  if (stopped("WRPTR", err)) return;
  TSTLEI(1, NVAR, "E 1 120", err);
  if (stopped("WRPTR", err)) return;
  TSTLEI(NVAR, mmvar, "E 1 130", err);
  if (stopped("WRPTR", err)) return;
  if (mmvar > COUNTS.size()) array_index_fault(1, mmvar, 1, COUNTS.size());
  if (mmlist > LIST.size()) array_index_fault(1, mmlist, 1, LIST.size());
  if (!write_header(unit, header, "WRPTR", err)) return;
  WR1I1B(unit, mmvar, COUNTS.data(), 1, NVAR, mmrli, tag, err);
  if (failed(err, "WRPTR")) return;
  // Written even when T is 0, because RPTRD reads a list after the counts whatever their values.
  WR1I1B(unit, mmlist, LIST.data(), 1, T, mmrli, tag, err);
  if (failed(err, "WRPTR")) return;
}

void RPTRD(int32_t unit, CChr header, int32_t NVAR, Arr<const int32_t> sizes,
           Arr<int32_t> COUNTS, int32_t& T, int32_t mmlist, CChr listname, Arr<int32_t> LIST,
           CChr tag, Chr tagbuf, Chr err) {
  TSTLEI(1, NVAR, "E 1 110", err);
  if (stopped("RPTRD", err)) return;
  TSTEQI(tag.len(), tagbuf.len(), "E 1 130", err);
  if (stopped("RPTRD", err)) return;
  if (NVAR > COUNTS.size()) array_index_fault(1, NVAR, 1, COUNTS.size());
  if (mmlist > LIST.size()) array_index_fault(1, mmlist, 1, LIST.size());

  VText work(header.len());
  POSFIL(unit, header, work, err);
  if (failed(err, "RPTRD")) return;
  // The counts (their number is asserted below) and the list must fit the
  // file, and the list its capacity, before they are read.
  const std::string block = header.trimmed();
  int32_t declared = 0;
  if (!blocked_array_fits(unit, " ", block + " counts", 4, INT32_MAX, " ", declared, "RPTRD", err))
    return;
  int32_t n = 0;
  RD1I1B(unit, NVAR, COUNTS.data(), 1, n, tag, tagbuf, err);
  if (failed(err, "RPTRD")) return;
  TSTEQI(n, NVAR, "E 2 150", err);
  if (stopped("RPTRD", err)) return;
  if (!blocked_array_fits(unit, " ", block + " list", 4, mmlist, listname, declared, "RPTRD", err))
    return;
  R1I1BD(unit, mmlist, listname, LIST.data(), 1, T, tag, tagbuf, err);
  if (failed(err, "RPTRD")) return;
  if (ne(tagbuf, tag)) {
    KQTO1(" ?? error in %t", "RPTRD", 0, err);
    if (failed(err, "RPTRD")) return;
    KQTO1(" TEMPFILPOSCHAR= '%s'", tagbuf, 0, err);
    if (failed(err, "RPTRD")) return;
    KQTO1(" UNIT= %i", " ", unit, err);
    if (failed(err, "RPTRD")) return;
    error_return("E--TYPE: 2", "RPTRD", err);
    return;
  }
  TSTLEI(T, mmlist, "E 3 160", err);
  if (stopped("RPTRD", err)) return;

  // Every count is proved to lie in 0..size before the list is walked. For a variable of size 10,
  // counts 0 and 10 pass and 11 stops the read.
  for (int32_t i = 1; i <= NVAR; ++i) {
    TSTLEI(0, COUNTS(i), "E 2 210", err);
    if (stopped("RPTRD", err)) return;
    TSTLEI(COUNTS(i), sizes(i), "E 2 220", err);
    if (stopped("RPTRD", err)) return;
  }

  // p is the number of LIST entries used by the variables already passed. With sizes 3, 5, 4 and
  // counts 3, 2, 1, variable 1 uses none, variable 2 uses LIST(1..2), variable 3 uses LIST(3), and
  // T must be 3.
  int32_t p = 0;
  std::vector<char> seen;
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t c = COUNTS(i);
    const int32_t size = sizes(i);
    // A variable with no component or every component chosen has no entries in LIST, so p must not
    // move for it.
    if (c <= 0 || c >= size) continue;
    // Tested before any LIST(p + k) is read, so a short list cannot lend entries from beyond T.
    TSTLEI(p + c, T, "E 4 230", err);
    if (stopped("RPTRD", err)) return;
    for (int32_t k = 1; k <= c; ++k) {
      // The range 1..size matters beyond the report: the entries later serve as indexes into seen.
      TSTLEI(1, LIST(p + k), "E 2 230", err);
      if (stopped("RPTRD", err)) return;
      TSTLEI(LIST(p + k), size, "E 2 240", err);
      if (stopped("RPTRD", err)) return;
    }
    bool disordered = false;
    for (int32_t j = 1; j < c; ++j) {
      const int32_t n3 = LIST(p + j);
      const int32_t n4 = LIST(p + j + 1);
      // Equal neighbours count as disorder too. Entries 2, 5, 5, 3 give two reports, for j = 2 (5,
      // 5) and j = 3 (5, 3).
      if (n3 < n4) continue;
      disordered = true;
      order_warning(i, j, n3, n4, err);
      if (failed(err, "RPTRD")) return;
      KQWRN("in", 1);
      err.assign("W-Components not in increasing order");
    }
    if (disordered) {
      // Entries out of order are only a warning, but an entry that names a
      // component again would be counted twice and marked once.
      seen.assign(static_cast<size_t>(size) + 1, 0);
      for (int32_t k = 1; k <= c; ++k) {
        char& s = seen[static_cast<size_t>(LIST(p + k))];
        if (s == 0) {
          s = 1;
          continue;
        }
        KQTO2(R"(\n Component %i is named more than once in the list for variable number %i)",
              R"(\n in the block '%t': the block is damaged.)", header, " ", LIST(p + k), i, err);
        if (failed(err, "RPTRD")) return;
        error_return("E--REPEATED COMPONENT IN LIST", "RPTRD", err);
        return;
      }
    }
    p += c;
  }
  // The test in the loop already kept p from passing T, so a failure here means surplus entries
  // that belong to no variable.
  TSTEQI(p, T, "E 4 240", err);
  if (stopped("RPTRD", err)) return;
}

void WRVARS(int32_t unit, int32_t mmvar, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, int32_t mmrli, int32_t mmrlch, CChr tag, Chr err) {
  if (mmvar > sizes.size()) array_index_fault(1, mmvar, 1, sizes.size());
  if (!write_header(unit, "VARS", "WRVARS", err)) return;
  // Names precede sizes because RDVARS reads them in that order. Both arrays are written with the
  // same NVAR, and RDVARS asserts that the two counts it reads are equal.
  WR1C1B(unit, mmvar, names, 1, NVAR, mmrlch, tag, err);
  if (failed(err, "WRVARS")) return;
  WR1I1B(unit, mmvar, sizes.data(), 1, NVAR, mmrli, tag, err);
  if (failed(err, "WRVARS")) return;
}

}  // namespace qm
