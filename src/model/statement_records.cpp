// The statement records of the Auxiliary Statement file (see
// statement_records.hpp).
#include "model/statement_records.hpp"

#include <cerrno>
#include <initializer_list>
#include <string>

#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/catalogue.hpp"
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

bool one_of(CChr letters, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (eq(letters, a)) return true;
  return false;
}

// The values of a READ, WRITE or DISPLAY statement of the Auxiliary
// Statement file that the adapter sizes and copies the coefficient by: the
// action, the kind of arguments, the type and the coefficient (a model
// coefficient for "r" and "i", over the sets it is declared with, with an
// update array when the statement takes its update values; a set for "s"
// and "S"), an updated-data write only as a WRITE.  False after the damaged
// file is reported.
bool model_statement_ok(int32_t unit, CChr action, CChr name, int32_t CSNO, CChr ACTP, int32_t UPDMOD,
                        CChr CSTP, CChr HASV, int32_t narg, const Fields& f, Chr err) {
  const std::string of = "the statement of '" + name.trimmed() + "' ";
  const auto& coefs = catalogue::coefficients();
  const bool coef = one_of(CSTP, {"r", "i"}) && CSNO >= 1 && CSNO <= static_cast<int32_t>(coefs.size());
  bool declared = coef && narg == static_cast<int32_t>(coefs[static_cast<size_t>(CSNO - 1)].sets.size());
  for (int32_t k = 0; k < narg && declared; ++k)
    declared = f.i(13 + 4 * k) == coefs[static_cast<size_t>(CSNO - 1)].sets[static_cast<size_t>(k)];
  std::string what;
  if (!one_of(action, {"rd", "wr", "ds", "wm"})) {
    what = "a statement's action record holds '" + action.str() + "', not rd, wr, ds or wm";
  } else if (!one_of(ACTP, {"s", "c", "S"})) {
    what = of + "has the argument kind '" + ACTP.str() + "', not s, c or S";
  } else if (!one_of(CSTP, {"r", "i", "s", "S"})) {
    what = of + "has the type '" + CSTP.str() + "', not r, i, s or S";
  } else if (one_of(CSTP, {"r", "i"}) && !coef) {
    what = of + "names coefficient " + std::to_string(CSNO) + ", which the model does not have";
  } else if (coef && !declared) {
    what = of + "gives coefficient " + std::to_string(CSNO) + " other arguments than it is declared with";
  } else if (coef && eq(HASV, "y") && !catalogue::has_update_array(CSNO)) {
    what = of + "takes update values of coefficient " + std::to_string(CSNO) + ", which has none";
  } else if (one_of(CSTP, {"s", "S"}) && (CSNO >= 0 || !eq(action, "wr"))) {
    what = of + "writes a set but holds the number " + std::to_string(CSNO) + " in a '" + action.str() + "' statement";
  } else if (UPDMOD != 0 && !eq(action, "wr")) {
    what = of + "writes updated data but is a '" + action.str() + "' statement";
  } else {
    return true;
  }
  damaged_file(unit, "Auxiliary Statement", what, "ZVR3TI", err);
  return false;
}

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
         records::record_damage(status) ? kDamagedRecord : "The read failed on file",
         own);
  KQTIOS(status);
  error_return("E--READ ERROR", routine, err);
}

namespace {
// The units and the files' names: a unit number taken again for another
// file (once the run has closed the Auxiliary files) is not that file.
int32_t noted_units[2] = {0, 0};
std::string noted_files[2];

bool is_noted(int32_t k, int32_t unit) {
  return unit != 0 && unit == noted_units[k] && unitio::opened_as(unit, noted_files[k]);
}
}  // namespace

void note_auxiliary_units(int32_t axsun, int32_t axtun) {
  noted_units[0] = axsun;
  noted_units[1] = axtun;
  for (int32_t k = 0; k < 2; ++k) noted_files[k] = noted_units[k] != 0 ? unitio::name_of(noted_units[k]) : "";
}

bool on_auxiliary_statement_file(int32_t unit) { return is_noted(0, unit); }

void bad_statement_record(int32_t unit, const std::string& what, CChr code, CChr routine, Chr err) {
  if (on_auxiliary_statement_file(unit)) {
    damaged_file(unit, "Auxiliary Statement", what, routine, err);
    return;
  }
  internal_error(code, routine, err);
}

void auxiliary_files_disagree(const std::string& what, CChr routine, Chr err) {
  KQTO1(R"(\n \%\% %t)", "The Auxiliary files do not agree (one of them is damaged):", 0, err);
  if (failed(err, routine)) return;
  KQTO1("%t", " " + what + ".", 0, err);
  if (failed(err, routine)) return;
  name_auxiliary_files();
  error_return("E-Damaged file", routine, err);
}

void name_auxiliary_files() {
  const char* kinds[2] = {"The Auxiliary Statement file is", "The Auxiliary Table file is"};
  for (int32_t k = 0; k < 2; ++k) {
    if (!is_noted(k, noted_units[k])) continue;
    ErrText own;
    KQIEFN(0, noted_units[k], kinds[k], own);
  }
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
  if (on_auxiliary_statement_file(unit) &&
      !model_statement_ok(unit, action, f.c(t + 30, 12), CSNO, ACTP, UPDMOD, CSTP, HASV, narg, f, err))
    return;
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
  // The coefficients that give the set's size, start and end are copied by
  // their numbers, one value each: on the Auxiliary Statement file each is
  // one of the model's coefficients without arguments.
  const int32_t coefs[3] = {SZCN, ISCN, IECN};
  const auto& all = catalogue::coefficients();
  for (int32_t k = 0; k < 3 && on_auxiliary_statement_file(unit); ++k) {
    const int32_t c = coefs[k];
    if (c <= 0 || (c <= static_cast<int32_t>(all.size()) && all[static_cast<size_t>(c - 1)].sets.empty()))
      continue;
    damaged_file(unit, "Auxiliary Statement",
                 "the record of set " + std::to_string(N1) + " takes its " +
                     (k == 0 ? "size" : k == 1 ? "start" : "end") + " from coefficient " + std::to_string(c) +
                     ", which is no coefficient of one value of the model",
                 "ZVRSTI", err);
    return;
  }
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
