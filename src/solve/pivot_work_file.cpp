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
  if (status == -1) {
    KQTO2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit %t. )",
          "PWKUN", " ", 0, 0, err);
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

void read_count(int32_t unit, int32_t& value, CChr who, Chr err) {
  char tag[4];
  const int32_t st = records::read(unit, {{tag, 4}, {&value, 4}});
  if (st != 0) read_failure(st, who, err);
}

void read_family(int32_t unit, CChr expected, CChr who, Chr err) {
  Text<4> h;
  const int32_t st = records::read(unit, h.data(), 4);
  if (st != 0) return read_failure(st, who, err);
  if (eq(expected, "MA28")) {
    TSTEQC(h, "MA28", "E 1 928", err);
    (void)failed(err, who);
    return;
  }
  if (!eq(h, expected)) return internal_error("E-THEAD should be MA48", who, err);
}

void position_after(int32_t unit, CChr header, CChr who, Chr err) {
  records::rewind(unit);
  Text<4> work;
  POSFIL(unit, header, work, err);
  (void)failed(err, who);
}

void write_ma48_pivots(int32_t unit, int32_t N, int32_t NF, int32_t NZ, Arr<int32_t> EQROW,
                       Arr<int32_t> EQCOL, Arr<int32_t> KEEP, CChr who, Chr err) {
  const int32_t NB = KEEP(6 * N + 5);
  if (NB > N) return internal_error("E-NBLOCK problem", who, err);
  write_header(unit, "MA48", who, err);
  if (isfatal(err)) return;
  WR1I1B(unit, static_cast<int32_t>(EQROW.size()), EQROW.data(), 1, NF, kRecordLimit, "    ",
         err);
  if (failed(err, who)) return;
  WR1I1B(unit, static_cast<int32_t>(EQCOL.size()), EQCOL.data(), 1, NZ, kRecordLimit, "    ",
         err);
  if (failed(err, who)) return;
  WR1I1B(unit, static_cast<int32_t>(KEEP.size()), KEEP.data(), 1, 6 * N + 2 + 3 * NB,
         kRecordLimit, "    ", err);
  (void)failed(err, who);
}

}  // namespace qm::pwk
