// The statement records of the Auxiliary Statement file (see
// statement_records.hpp).
#include "model/statement_records.hpp"

#include <cerrno>

#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

// The bytes of one record read: the fields at their offsets.
struct Fields {
  const unsigned char* b;
  int32_t i(int64_t off) const { return le32(b + off); }
  CChr c(int64_t off, int32_t len) const {
    return CChr(reinterpret_cast<const char*>(b + off), len);
  }
};

// The first n bytes of the next record; false (the failure reported) when
// the record cannot be read or holds fewer.
bool read_record(int32_t unit, unsigned char* buf, int64_t n, CChr routine, Chr err) {
  const int32_t st = records::read(unit, buf, n);
  if (st == 0) return true;
  statement_read_failure(unit, st, routine, err);
  return false;
}

// The fields of the statement record up to HASV after the argument sets.
constexpr int64_t kStatementHead = 13;   // tag, ACTP, CSNO, NARG
constexpr int64_t kStatementTail = 56;   // FLNO ... HASV
constexpr int32_t kMaxArgs = 7;

}  // namespace

void statement_read_failure(int32_t unit, int32_t status, CChr routine, Chr err) {
  // A record cut short by the end of the file is the end of the file too.
  if (status == -1 || status == unitio::kEndInside) {
    KQEOFE(unit, err);
    cut_short_file(unit, status);
    PERETM(routine, err);
    return;
  }
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (IOSTAT value is %i.) )", " ", " ", unit, status, err);
  if (failed(err, routine)) return;
  // The file, named: a record whose frame or length does not hold is
  // damage, any other failure one of the file system.
  KQTUN(unit);
  ErrText own;
  KQIEFN(0, unit,
         status == records::kBadFrame || status == records::kShortRecord
             ? "This file has a damaged record (its length or contents are not as written):"
             : "The read failed on file",
         own);
  KQTIOS(status);
  error_return("E--READ ERROR", routine, err);
}

void ZVR3TI(int32_t unit, Chr action, int32_t& CSNO, Chr ACTP, int32_t& UPDMOD, Chr CSTP,
            Chr HASV, Chr err) {
  unsigned char head[10];
  if (!read_record(unit, head, sizeof head, "ZVR3TI", err)) return;
  action.assign(Fields{head}.c(4, 2));
  int32_t back = 2;
  if (eq(action, "wm")) {
    // The mapping record: its content is not kept here.
    unsigned char tag[4];
    if (!read_record(unit, tag, sizeof tag, "ZVR3TI", err)) return;
    back = 3;
  }
  unsigned char rec[kStatementHead + 4 * kMaxArgs + kStatementTail];
  int64_t len = 0;
  const int32_t st = records::read_some(unit, rec, sizeof rec, len);
  if (st != 0) {
    statement_read_failure(unit, st, "ZVR3TI", err);
    return;
  }
  const Fields f{rec};
  const int32_t narg = len >= kStatementHead ? f.i(9) : -1;
  // A record that cannot hold its fields, or more arguments than a
  // coefficient has, is a damaged record.
  if (narg < 0 || narg > kMaxArgs || len < kStatementHead + 4 * narg + kStatementTail) {
    statement_read_failure(unit, narg > kMaxArgs ? EBADMSG : records::kShortRecord, "ZVR3TI",
                           err);
    return;
  }
  const int64_t t = kStatementHead + 4 * narg;  // the tail: FLNO at t
  ACTP.assign(f.c(4, 1));
  CSNO = f.i(5);
  CSTP.assign(f.c(t + 21, 1));
  UPDMOD = f.i(t + 42);
  HASV.assign(f.c(t + 55, 1));
  KQBSP(unit, back, err);
  if (failed(err, "ZVR3TI")) return;
}

void ZVRSTI(CChr kind, int32_t unit, int32_t& N1, int32_t& SZCN, int32_t& ISCN, int32_t& IECN,
            Chr err) {
  const bool model = eq(kind, "zv");
  if (model) {
    unsigned char act[6];
    if (!read_record(unit, act, sizeof act, "ZVRSTI", err)) return;
    if (!eq(Fields{act}.c(4, 2), "st")) {
      // The statement's records are not where the groups say: the file is
      // damaged.
      KQTO2(R"(\n The Auxiliary Statement file is damaged:)", R"(\n  a SET statement's records are not there.)", " ",
            " ", 0, 0, err);
      if (failed(err, "ZVRSTI")) return;
      ErrText own;
      KQIEFN(0, unit, "The damaged file is", own);
      error_return("E-Expected ST", "ZVRSTI", err);
      return;
    }
  }
  unsigned char rec[55];
  if (!read_record(unit, rec, sizeof rec, "ZVRSTI", err)) return;
  const Fields f{rec};
  N1 = f.i(4);
  SZCN = f.i(43);
  ISCN = f.i(47);
  IECN = f.i(51);
  KQBSP(unit, model ? 2 : 1, err);
  if (failed(err, "ZVRSTI")) return;
}

void ZVRSSI(int32_t unit, bool stepback, int32_t& SSNO, Chr SSTP, int32_t& SMALL, Chr SSCODE,
            Chr err) {
  unsigned char rec[14];
  if (!read_record(unit, rec, sizeof rec, "ZVRSSI", err)) return;
  const Fields f{rec};
  SSNO = f.i(4);
  SSTP.assign(f.c(8, 1));
  SMALL = f.i(9);
  SSCODE.assign(f.c(13, 1));
  if (!stepback) return;
  KQBSP(unit, 1, err);
  if (failed(err, "ZVRSSI")) return;
}

}  // namespace qm
