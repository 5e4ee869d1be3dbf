// ZVSCRS: the records of a statement, whether it is carried out now, its
// file and unit, its argument bounds, and the dispatch (statement_executor.hpp).
#include "data/statement_executor.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/file_name_entries.hpp"
#include "data/statement_parts.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/catalogue.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/work_arrays.hpp"

namespace qm {
namespace statement {
namespace {

int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}
CChr chars(const unsigned char* p, int32_t n) { return CChr(reinterpret_cast<const char*>(p), n); }

// A failed read of the statement unit: the end of the file (status -1;
// a record cut short by it is the end of the file too) or a read error,
// each in its own words, the file named.
void read_failure(int32_t unit, int32_t status, Chr err) { statement_read_failure(unit, status, kWho, err); }

// The next record into buf (at most cap bytes); false after the failure
// is reported.  len: the record's length.
bool next_record(int32_t unit, unsigned char* buf, int64_t cap, int64_t& len, Chr err) {
  const int32_t st = records::read_some(unit, buf, cap, len);
  if (st == 0) return true;
  read_failure(unit, st, err);
  return false;
}

// A record shorter than the fields it must hold (or with more than seven
// arguments) is a damaged record: a read error.
bool short_record(int32_t unit, Chr err) {
  read_failure(unit, records::kShortRecord, err);
  return false;
}

// The beginning of what is said of a statement's record.
std::string of(const Statement& s) { return "the statement of '" + s.name.trimmed() + "' "; }

bool one_of(CChr letters, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (eq(letters, a)) return true;
  return false;
}

bool read_records(int32_t unit, Statement& s, int32_t numfl, Chr err) {
  unsigned char buf[4096];
  int64_t len = 0;
  s.from = unit;
  if (!next_record(unit, buf, sizeof buf, len, err)) return false;
  if (len < 10) return short_record(unit, err);
  s.action = chars(buf + 4, 2);
  s.group = le32(buf + 6);
  if (eq(s.action, "wm")) {
    s.mapping = true;
    s.action = "wr";
    if (!next_record(unit, buf, sizeof buf, len, err)) return false;
    if (len < 29) return short_record(unit, err);
    s.mapkind = chars(buf + 4, 1);
    s.mapname = chars(buf + 9, 12);
    s.mapfrom = le32(buf + 21);
    s.mapto = le32(buf + 25);
  }
  if (eq(s.action, "rd")) {
    s.read = true;
  } else if (eq(s.action, "wr")) {
    s.write = true;
  } else if (eq(s.action, "ds")) {
    s.display = true;
  } else {
    bad_record(s, "a statement's action record holds '" + s.action.str() + "', not rd, wr, ds or wm",
               "E-Unexpected IGTYPE", err);
    return false;
  }
  // The statement record.
  if (!next_record(unit, buf, sizeof buf, len, err)) return false;
  if (len < 13) return short_record(unit, err);
  s.ACTP = chars(buf + 4, 1);
  s.CSNO = le32(buf + 5);
  s.NARG = le32(buf + 9);
  if (s.NARG < 0 || s.NARG > 7) return short_record(unit, err);
  const int64_t t = 13 + 4 * int64_t{s.NARG};
  if (len < t + 56 + 4 + 80) return short_record(unit, err);
  for (int32_t k = 0; k < s.NARG; ++k) s.sets[k] = le32(buf + 13 + 4 * k);
  const unsigned char* f = buf + t;
  s.FLNO = le32(f);
  s.NWFLNO = le32(f + 4);
  s.form = chars(f + 8, 1);
  s.header = chars(f + 9, 4);
  s.header2 = chars(f + 13, 4);
  s.LNLEN = le32(f + 17);
  s.CSTP = chars(f + 21, 1);
  s.wkflag = le32(f + 22);
  s.CSPOS = le32(f + 26);
  s.name = chars(f + 30, 12);
  s.UPDMOD = le32(f + 42);
  s.stage = chars(f + 46, 1);
  s.order = chars(f + 47, 3);
  s.sep = chars(f + 50, 1);
  s.READNO = le32(f + 51);
  s.HASV = chars(f + 55, 1);
  s.UPOS = le32(f + 56);
  s.label = chars(f + 60, 80);
  if (s.NWFLNO == 0) s.NWFLNO = numfl + 1;
  // The long-name record of a WRITE: never more than 70 characters kept.
  if (s.write) {
    s.longname.blank_out();
    if (!next_record(unit, buf, sizeof buf, len, err)) return false;
    const int64_t n = std::clamp<int64_t>(std::min<int64_t>(s.LNLEN, len - 4), 0, 70);
    s.longname = chars(buf + 4, static_cast<int32_t>(n));
    s.lnblank = s.longname.blank();
    if (eq(s.longname, " % Blank long name %")) s.longname.blank_out();
  }
  // The argument record.
  for (int32_t k = 0; k < 7; ++k) {
    s.fixed[k] = 0;
    s.maplen[k] = 0;
    s.ranged[k] = k < s.NARG ? s.sets[k] : 0;
  }
  s.total = 0;
  if (eq(s.ACTP, "s")) return true;
  if (eq(s.ACTP, "c")) {
    if (!next_record(unit, buf, sizeof buf, len, err)) return false;
    if (len < 8 + 4 * int64_t{s.NARG}) return short_record(unit, err);
    for (int32_t k = 0; k < s.NARG; ++k) s.fixed[k] = le32(buf + 4 + 4 * k);
    s.clear = le32(buf + 4 + 4 * s.NARG);
    return true;
  }
  if (!eq(s.ACTP, "S")) {
    bad_record(s, of(s) + "has the argument kind '" + s.ACTP.str() + "', not s, c or S", "E-Unexpected ACTP", err);
    return false;
  }
  if (!next_record(unit, buf, sizeof buf, len, err)) return false;
  const int64_t head = 4 + 12 * int64_t{s.NARG} + 4;
  if (len < head) return short_record(unit, err);
  for (int32_t k = 0; k < s.NARG; ++k) {
    s.fixed[k] = le32(buf + 4 + 4 * k);
    s.ranged[k] = le32(buf + 4 + 4 * (s.NARG + k));
    s.maplen[k] = le32(buf + 4 + 4 * (2 * s.NARG + k));
  }
  s.total = le32(buf + head - 4);
  if (s.total > kMaxMap) {
    bad_record(s, of(s) + "has " + std::to_string(s.total) + " map entries, more than a statement has",
               "E-MXMPSK too small", err);
    return false;
  }
  if (s.total < 0 || len < head + 4 * int64_t{s.total} + 4) return short_record(unit, err);
  for (int32_t k = 0; k < s.total; ++k) s.entries[k] = le32(buf + head + 4 * k);
  s.clear = le32(buf + head + 4 * s.total);
  int64_t sum = 0;
  for (int32_t k = 0; k < s.NARG; ++k) {
    if (s.fixed[k] > 0 && s.maplen[k] != 0) {
      bad_record(s, of(s) + "has argument " + std::to_string(k + 1) + " both fixed and mapped",
                 "E-IEINT,NSSMAP error", err);
      return false;
    }
    sum += s.maplen[k] < 0 ? -int64_t{s.maplen[k]} : s.maplen[k];
  }
  TSTEQI(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)), s.total, "E 1 123", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return false;
  }
  // Subset numbers of map steps become the offsets of their maps in SSMP.
  int32_t walked = 0;
  for (int32_t k = 0; k < s.NARG; ++k) {
    const int32_t m = s.maplen[k] < 0 ? -s.maplen[k] : s.maplen[k];
    for (int32_t e = 0; e < m; ++e, ++walked) {
      if (s.fixed[k] != 0 || s.maplen[k] < 0) continue;
      const int32_t ss = s.entries[walked];
      if (ss < 1 || ss > JVINC5::NUMSS) {
        bad_record(s,
                   of(s) + "maps an argument through subset " + std::to_string(ss) +
                       ", which the model does not have",
                   "E-Subset number out of range", err);
        return false;
      }
      s.entries[walked] = JVINC5::SSMPST(ss) - 1;
    }
  }
  TSTEQI(walked, s.total, "E 1 154", err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return false;
  }
  return true;
}

// The values of a model statement's records that the executor dispatches
// on or indexes with, checked as they are read from the Auxiliary Statement
// file (a value out of its range is a damaged file): the type and the
// coefficient, whose declared sets the arguments must be (the coefficient's
// memory has their sizes); the file form and the text order of a text
// WRITE; the READ number; no Data Work file; an updated-data statement only
// as a WRITE, an update memory only for a real coefficient; the ranged sets
// and fixed elements of the argument record.  The extra statements' records
// are the run's own: the checks where their values are used stand for them.
bool values_ok(const Statement& s, const StatementRun& r, Chr err) {
  if (!on_auxiliary_statement_file(s.from)) return true;
  const auto& coefs = catalogue::coefficients();
  const bool coef = one_of(s.CSTP, {"r", "i"});
  std::string what;
  if (!one_of(s.CSTP, {"r", "i", "s", "S"})) {
    what = "has the type '" + s.CSTP.str() + "', not r, i, s or S";
  } else if (coef && (s.CSNO < 1 || s.CSNO > static_cast<int32_t>(coefs.size()))) {
    what = "names coefficient " + std::to_string(s.CSNO) + ", which the model does not have";
  } else if (!coef && (!s.write || s.CSNO >= 0 || (eq(s.CSTP, "s") && -s.CSNO > JVINC5::NUMST) ||
                       (eq(s.CSTP, "S") && !eq(s.form, "h")))) {
    what = "writes a set but holds the number " + std::to_string(s.CSNO) + " and the form '" + s.form.str() + "'";
  } else if (s.UPDMOD != 0 && !s.write) {
    what = "writes updated data but is no WRITE";
  } else if (coef && s.wkflag != 0) {
    what = "keeps its values in a Data Work file (flag " + std::to_string(s.wkflag) + "), which this program has not";
  } else if (eq(s.HASV, "y") && !eq(s.CSTP, "r")) {
    what = "takes update values for a coefficient of the type '" + s.CSTP.str() + "'";
  } else if (s.read && (s.READNO < 1 || s.READNO > r.reads.size)) {
    what = "holds the READ number " + std::to_string(s.READNO) + ", which the model does not have";
  } else if ((s.read || s.write) && !one_of(s.form, {"h", "t", "g"})) {
    what = "has the file form '" + s.form.str() + "', not h, t or g";
  } else if (s.write && eq(s.form, "t") && s.UPDMOD == 0 && s.FLNO != -1 &&
             !one_of(s.order, {"row", "col", "sso", "sse"})) {
    what = "writes text in the order '" + s.order.str() + "', not row, col or sso";
  }
  if (what.empty() && coef) {
    const std::vector<int32_t>& sets = coefs[static_cast<size_t>(s.CSNO - 1)].sets;
    bool same = s.NARG == static_cast<int32_t>(sets.size());
    for (int32_t k = 0; k < s.NARG && same; ++k) same = s.sets[k] == sets[static_cast<size_t>(k)];
    if (!same) what = "gives coefficient " + std::to_string(s.CSNO) + " other arguments than it is declared with";
  }
  for (int32_t k = 0; k < s.NARG && what.empty(); ++k) {
    if (s.ranged[k] < 1 || s.ranged[k] > JVINC5::NUMST || s.fixed[k] < 0)
      what = "has argument " + std::to_string(k + 1) + " over set " + std::to_string(s.ranged[k]) + " at element " +
             std::to_string(s.fixed[k]) + ", outside the model's sets";
  }
  if (what.empty()) return true;
  damaged_file(s.from, "Auxiliary Statement", of(s) + what, kWho, err);
  return false;
}

// Whether the statement is carried out at this point of the run.
bool carried_out(const Statement& s, const StatementRun& r) {
  if (s.read) {
    if (s.group >= 1 && s.group <= JVINC5::NUMIG && eq(JVINC5::DOIG(s.group), "n")) return false;
    if (r.prelim) return eq(s.stage, "y");
    if (!eq(s.HASV, "y") && !r.firststep) return false;
    if (r.step == 1 && r.subint == 1 && !eq(s.stage, "y")) return false;
    return true;
  }
  if (r.prelim) return false;
  if (s.display) return r.displays && ((r.subint == 1 && r.firststep) || r.dsp_every);
  if (s.UPDMOD != 0) return r.writes;
  return r.writes && ((r.subint == 1 && r.firststep) || r.wr_every);
}

bool file_ok(const Statement& s, int32_t file, Chr err) {
  if (file >= 1 && file <= JVINC5::MMNFL) return true;
  bad_record(s, of(s) + "uses logical file " + std::to_string(file) + ", which the model does not have",
             "E-Unexpected FLNO", err);
  return false;
}

// The statement's file has a name in this run at the version.  On the
// Auxiliary Statement file the record's own file is one of the model's
// logical files (not the extra-data row that carries data between passes);
// a file without a name at the version is a record that names a file of
// another kind (an output file for a READ), or a Table file whose tables
// give the file no such version (not used, not updated): the two files do
// not agree.
bool file_named(const Statement& s, const StatementRun& r, int32_t file, int32_t version, Chr err) {
  if (!on_auxiliary_statement_file(s.from) || version < 1 || version > 9) return true;
  if (file < 1 || file > JVINC5::MMNFL || (file == s.FLNO && s.UPDMOD == 0 && file > r.numfl)) {
    bad_record(s, of(s) + "uses logical file " + std::to_string(file) + ", which is none of the model's files",
               "E-ARG1 problem", err);
    return false;
  }
  if (!JVINC5::AFN(file, version).blank()) return true;
  auxiliary_files_disagree(of(s) + "uses logical file " + std::to_string(file) + " ('" +
                               JVINC5::FLLNAM(file).trimmed() + "'), but the Table file's tables give it no file " +
                               "of this run there",
                           kWho, err);
  return false;
}

// File kind, unit and the skip rule; false when the statement ends here
// (skipped or failed).
bool choose_file(Statement& s, StatementRun& r, Chr err) {
  s.file = s.FLNO;
  s.ha = false;
  if (eq(s.form, "h")) {
    s.ha = true;
  } else if (s.UPDMOD != 0) {
    s.ha = true;
    if (s.NWFLNO != r.numfl + 1) {
      bad_record(s,
                 of(s) + "writes updated data to logical file " + std::to_string(s.NWFLNO) +
                     ", not to the extra data",
                 "E-Unexpected NWFLNO", err);
      return false;
    }
    s.file = s.NWFLNO;
  } else if (s.read && !(r.firststep && r.subint == 1)) {
    s.ha = true;
    s.header = s.header2;
    s.file = s.NWFLNO;
  }
  s.terminal = false;
  if (s.ha) {
    s.unit = s.read ? r.du->RDUN : r.du->WRUN;
    if (!file_ok(s, s.file, err)) return false;
  } else if (s.UPDMOD == 0 && s.FLNO == -1) {
    s.terminal = true;
  } else {
    if (!file_ok(s, s.file, err)) return false;
    if (s.UPDMOD == 0 && JVINC5::AFN(s.file, 1).blank()) s.terminal = true;
  }
  if (s.terminal) s.unit = 0;
  else if (!s.ha) s.unit = s.read ? r.du->RDUN : r.du->WRUN;
  if (s.write) {
    const bool first = r.started == 1 && r.firststep;
    if (first || s.UPDMOD != 0) {
      // Skipped only at the last step of the pass in the last subinterval:
      // before that the next subinterval (and the update after
      // extrapolation of this one) still read these data.
      const bool laststep = r.finalstep >= 0 ? r.finalstep != 0 : r.step == r.nsteps;
      const bool last = laststep && r.subint == r.nsubint;
      if (s.UPDMOD != 0 && eq(s.stage, "n") && !r.save_fi && last) return false;
    } else if (!s.terminal) {
      return false;
    }
  }
  return true;
}

void argument_bounds(Statement& s, const StatementRun& r) {
  for (int32_t k = 0; k < 7; ++k) {
    s.D[static_cast<size_t>(k)] = 1;
    s.S[static_cast<size_t>(k)] = 1;
    s.N[static_cast<size_t>(k)] = 1;
    s.setsize[k] = 1;
    s.chain[static_cast<size_t>(k)] = 0;
    if (k >= s.NARG) continue;
    const int32_t a = s.sets[k];
    const int32_t sz = r.prelim ? JVINC5::SSZ(a) : JVINC5::SZUB(a);
    s.D[static_cast<size_t>(k)] = std::max(1, sz);
    s.setsize[k] = JVINC5::SSZ(a);
    if (s.fixed[k] > 0) {
      s.S[static_cast<size_t>(k)] = s.fixed[k];
    } else if (eq(s.ACTP, "S")) {
      s.N[static_cast<size_t>(k)] = JVINC5::SSZ(s.ranged[k]);
      s.chain[static_cast<size_t>(k)] = s.maplen[k];
    } else {
      s.N[static_cast<size_t>(k)] = JVINC5::SSZ(a);
    }
  }
}

bool set_ok(int32_t set) { return set >= 1 && set <= JVINC5::NUMST; }

// The argument sets, ranged sets and fixed elements index the set tables.
bool arguments_ok(const Statement& s, Chr err) {
  for (int32_t k = 0; k < s.NARG; ++k) {
    if (!set_ok(s.sets[k]) || !set_ok(s.ranged[k])) {
      bad_record(s, of(s) + "has argument " + std::to_string(k + 1) + " over set " + std::to_string(s.sets[k]) +
                        ", outside the model's sets",
                 "E-Unexpected set number", err);
      return false;
    }
    if (s.fixed[k] < 0 || s.fixed[k] > std::max(1, JVINC5::SSZ(s.sets[k]))) {
      bad_record(s, of(s) + "fixes argument " + std::to_string(k + 1) + " at element " + std::to_string(s.fixed[k]) +
                        ", outside its set",
                 "E-Unexpected fixed element", err);
      return false;
    }
  }
  return true;
}

// Switches the read or write unit to the statement's file (the extra-data
// row for a READ carried between passes and for an updated-data write).
void switch_files(Statement& s, StatementRun& r, Chr err) {
  if (s.file <= 0 || s.terminal) return;
  DataUnits& du = *r.du;
  if (s.read) {
    if (s.file == du.LFNORD) return;
    if (!file_named(s, r, s.file, du.LFVORD, err)) return;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.file, du.LFVORD, err);
    if (failed(err, kWho)) return;
    Text<1> openform = "h";
    ZVCOFL(JVINC5::AFN(s.file, du.LFVORD), du.RDUN, du.LFNORD, du.LFVORD, openform, "r",
           s.ha ? "h" : "t", s.file, du.LFVORD, JVINC5::MMNFL, JVINC5::AFS, 0, err);
    if (failed(err, kWho)) return;
    s.unit = du.RDUN;
    return;
  }
  if (s.file == du.LFNOWR) return;
  // An updated-data write goes to the update's version: the unit may stand
  // at another one (a single solution's text data go to the extra data's
  // version 5 while its Header Array data go to their final version 2).
  int32_t version = s.UPDMOD != 0 && r.wrversion > 0 ? r.wrversion : du.LFVOWR;
  if (s.UPDMOD != 0 && !eq(s.form, "h") && version == 2) version = 5;
  if (!file_named(s, r, s.file, version, err)) return;
  ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.file, version, err);
  if (failed(err, kWho)) return;
  const int32_t recl = !s.ha && JVINC5::FLRLS(s.file) >= 1 ? JVINC5::FLRLS(s.file) : 0;
  ZVCOFL(JVINC5::AFN(s.file, version), du.WRUN, du.LFNOWR, du.LFVOWR, du.LFFOWR, "w",
         s.ha ? "h" : "t", s.file, version, JVINC5::MMNFL, JVINC5::AFS, recl, err);
  if (failed(err, kWho)) return;
  du.LFFOWR = s.ha ? "h" : "t";
  s.unit = du.WRUN;
}

void progress(const Statement& s, const StatementRun& r, Chr err) {
  if (!r.report) return;
  if (s.read) {
    KQTO1(R"(Reading '%t')", s.name, 0, err);
  } else if (s.display) {
    KQTO1(R"(Displaying '%t')", s.name, 0, err);
  } else if (s.UPDMOD == 0) {
    if (s.CSNO > 0) KQTO1(R"(Writing '%t')", s.name, 0, err);
    else if (eq(s.CSTP, "s")) KQTO1(R"(Writing elements of set '%t')", s.name, 0, err);
  }
}

void one_statement(int32_t unit, StatementRun& r, Chr err) {
  Statement s;
  r.copyback = 0;
  r.wrflag = 0;
  if (!read_records(unit, s, r.numfl, err)) return;
  if (!values_ok(s, r, err)) return;
  if (s.write) {
    r.wrflag = 1;
    r.group = s.group;
  }
  if (!carried_out(s, r)) return;
  r.copyback = 1;
  if (!arguments_ok(s, err)) return;
  const bool coef = eq(s.CSTP, "r") || eq(s.CSTP, "i");
  s.nvals = 1;
  for (int32_t k = 0; k < s.NARG; ++k) {
    if (JVINC5::SSZ(s.sets[k]) < 0) return internal_error("E-Unexpected SSZ", kWho, err);
    s.nvals *= JVINC5::SSZ(s.sets[k]);
    if (s.nvals > INT32_MAX) return internal_error("E-Unexpected SSZ", kWho, err);
  }
  if (coef) {
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(s.nvals));
    KQARW(eq(s.CSTP, "r") ? n : 1, err);
    if (failed(err, kWho)) return;
    KQAIW(eq(s.CSTP, "i") ? n : 1, err);
    if (failed(err, kWho)) {
      Text<80> keep;
      KQDRW(keep);
      return;
    }
  }
  [&] {
    if (s.CSNO > 0) {
      s.CSPOS = 1;
      s.UPOS = 1;
    }
    if (s.read && !r.prelim && !r.firststep) {
      argument_bounds(s, r);
      later_step_read(s, r, err);
      return;
    }
    if (s.UPDMOD != 0 && !s.write) return internal_error("E-Expected write in update mode", kWho, err);
    if (s.wkflag != 0 && coef) {
      if (eq(s.CSTP, "i")) return internal_error("E-Integers should be in memory", kWho, err);
      return internal_error("E-Data Work file not used", kWho, err);
    }
    if (s.read || s.write) {
      if (!choose_file(s, r, err)) return;
    }
    argument_bounds(s, r);
    if (s.write) {
      default_long_name(s, r, err);
      if (failed(err, kWho)) return;
    }
    if (s.read || s.write) {
      switch_files(s, r, err);
      if (isfatal(err)) return;
    }
    progress(s, r, err);
    if (failed(err, kWho)) return;
    if (coef) {
      if (s.read) do_read(s, r, err);
      else if (s.write) do_write(s, r, err);
      else do_display(s, r, err);
    } else if (eq(s.CSTP, "s") || eq(s.CSTP, "S")) {
      if (s.display) return internal_error("E-Unexpected when CSTP=s", kWho, err);
      do_set_write(s, r, err);
    }
  }();
  if (coef) {
    // The work arrays go back even after a failure; the first error stands.
    Text<80> keep;
    KQDRW(keep);
    KQDIW(keep);
    if (!isfatal(err) && isfatal(keep)) {
      err.assign(keep);
      PERETM(kWho, err);
    }
  }
}

}  // namespace
}  // namespace statement

void statement::bad_record(const statement::Statement& s, const std::string& what, CChr code, Chr err) {
  bad_statement_record(s.from, what, code, statement::kWho, err);
}

void statement_check_code(CChr setting, Chr code) {
  code.assign(setting);
  for (int32_t k = 1; k <= std::min(3, code.len()); ++k)
    if (code.at(k) == 'y') code.at(k) = 'f';
}

void ZVSCRS(CChr tag, int32_t nstmt, int32_t unit, StatementRun& run, Chr err) {
  (void)tag;
  for (int32_t k = 0; k < nstmt; ++k) {
    statement::one_statement(unit, run, err);
    if (isfatal(err)) return;
  }
}

}  // namespace qm
