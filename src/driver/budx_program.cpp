// ZVUDEX: the interpreter of the BUDX program (the update after
// extrapolation of a subinterval's data).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cmdfile/name_lookup.hpp"
#include "data/closing_data_files.hpp"
#include "data/file_name_entries.hpp"
#include "data/statement_parts.hpp"
#include "driver/extrapolated_update.hpp"
#include "files/creation_info.hpp"
#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "output/range_tests.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "text/integer_matrices.hpp"
#include "text/labelled_writes.hpp"
#include "text/real_arrays.hpp"
#include "update/accuracy_reports.hpp"
#include "update/update_history.hpp"

namespace qm {

// The work buffers of the update after extrapolation: they grow to the
// largest array met and are kept, so that a subinterval allocates nothing
// once the first has run.
namespace ZVUDXW {
inline std::vector<float> RWORK;   // (n+1) x the array's size
inline std::vector<int32_t> IWORK; // an integer array or a set's vector
inline CharArray SETNAMES(12, {Dim(7)});  // the set labels of the array written
inline CharArray LETTERS(1, {Dim(7)});
}  // namespace ZVUDXW

namespace {

constexpr const char* kWho = "ZVUDEX";

// The fields of one record of the Auxiliary Statement file, read in order;
// a field beyond the record's end sets bad.
struct Fields {
  const unsigned char* p = nullptr;
  int64_t len = 0, at = 4;  // after the 4-character tag
  bool bad = false;
  int32_t i32() {
    if (at + 4 > len) {
      bad = true;
      return 0;
    }
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | p[at + k];
    at += 4;
    return static_cast<int32_t>(v);
  }
  std::string_view text(int64_t n) {
    if (n < 0 || at + n > len) {
      bad = true;
      return {};
    }
    std::string_view s(reinterpret_cast<const char*>(p + at), static_cast<size_t>(n));
    at += n;
    return s;
  }
};

// The write record of "wr" with the records that follow it.
struct WriteRecord {
  char kind = ' ';
  int32_t nind = 0;
  int32_t sets[7] = {};
  int32_t flno = 0;
  Text<4> header;
  int32_t lnlen = 0;
  char type = ' ';
  Text<12> name;
  char origin = ' ';
  Text<3> orderword;
  int32_t readno = 0;
  bool updated = false;
  Text<70> longname;
  int32_t ieint[7] = {};
  int32_t subsets[7] = {};
  int32_t nssmap[7] = {};
  int32_t count = 0;
};

// The state of one call (the words the BUDX program works on).
struct State {
  explicit State(const UdexRun& run) : r(run) {}
  const UdexRun& r;
  int32_t extra = 0;       // NUMFL + 1
  int32_t machf = 6;
  int32_t rqfig = 0;
  int32_t FLNO = 0, IFL = -100;
  int32_t outfl = 0;       // the logical file whose name (at slot) the output has
  Text<1> WRFLTP;
  int32_t slot = 2;
  bool skip = true, passesopen = false, prevcv = false, arith = false;
  int32_t suiun = 0;
  bool suiopen = false;
  int32_t summaries = 0;
  Text<2> relation;
  Text<20> bound;
  AccuracyCounts all, section, sui;
  bool* UPDOK = nullptr;
  bool* SICONT = nullptr;
  unsigned char rec[1024] = {};
  int64_t reclen = 0;
};

bool last(const State& s) { return s.r.KSINT == s.r.NSUBIN; }

// Reads the next record of the Auxiliary Statement file into s.rec; a read
// error and the end of the file stop with their messages, the file named
// (a record longer than any of the program's is a damaged one).
void next_record(State& s, Chr err) {
  const int32_t st = records::read_some(s.r.AXSUN, s.rec, sizeof s.rec, s.reclen);
  if (st == 0 && s.reclen <= static_cast<int64_t>(sizeof s.rec)) return;
  statement_read_failure(s.r.AXSUN, st == 0 ? records::kBadFrame : st, kWho, err);
}

Fields fields(const State& s) {
  Fields f;
  f.p = s.rec;
  f.len = s.reclen;
  return f;
}

// A detail record shorter than its fields, or one whose counts or set
// numbers do not hold: a read error, the file named as damaged.
void damaged(const State& s, Chr err) { statement_read_failure(s.r.AXSUN, records::kShortRecord, kWho, err); }

// A value of a record out of place (bad_statement_record: the Auxiliary
// Statement file damaged, else the internal error `code`).
void bad(const State& s, const std::string& what, CChr code, Chr err) {
  bad_statement_record(s.r.AXSUN, "the record of the update after extrapolation " + what, code, kWho, err);
}

// The version of a logical file that a record names has a name in this run
// (the record's file numbers are in range: a version without a name is a
// Table file whose tables do not update the file.)
bool file_named(const State& s, int32_t file, int32_t version, Chr err) {
  if (!on_auxiliary_statement_file(s.r.AXSUN) || file < 1 || file > JVINC5::MMNFL ||
      !JVINC5::AFN(file, version).blank())
    return true;
  auxiliary_files_disagree("the update after extrapolation writes logical file " + std::to_string(file) + " ('" +
                               JVINC5::FLLNAM(file).trimmed() + "'), which the Table file's tables do not update",
                           kWho, err);
  return false;
}

void echo_ha(bool on, Chr err) { KQSEHA(on ? "on" : "off", err); }

void open_ha(int32_t unit, CChr name, CChr status, CChr code, Chr err) {
  bool ok = false;
  OPFLPN(unit, name, status, "header", ok, err);
  if (failed(err, kWho)) return;
  // The opener has explained the failure; the origin lines show the code.
  if (!ok) error_return(code, kWho, err);
}

void write_creation(const State& s, int32_t unit, Chr err) {
  WRCREF(unit, s.r.IDLINE, "header", err);
  if (failed(err, kWho)) return;
  ZVWHS(unit, "header", s.r.IDLINE, "3", s.r.NMSOL, Arr<const int32_t>(s.r.MSTSL, 3), s.r.METHOD,
        err);
  if (failed(err, kWho)) return;
}

void summary(const AccuracyCounts& c, State& s, Chr err) {
  CharArray texts(3, {Dim(kUdexCodes)});
  ZVWEXS("t", 0, s.machf, false, true, kUdexCodes, Arr<const int32_t>(c.count.data() + 1, kUdexCodes),
         Arr<const int32_t>(c.fewest.data() + 1, kUdexCodes), texts, kUdexFigures,
         Arr<const int32_t>(c.figs.data(), Shape({Dim(0, kUdexFigures)})), err);
  if (failed(err, kWho)) return;
  ++s.summaries;
}

// The range test of a "cv" record: a relation the test knows and a bound
// that is a number.
void range_test_ok(State& s, Chr err) {
  bool ok = false;
  float b = 0.0f;
  KQCHTR(s.bound, ok, b, err);
  if (failed(err, kWho)) return;
  const bool known = eq(s.relation, "GE") || eq(s.relation, "LE") || eq(s.relation, "GT") || eq(s.relation, "LT");
  if (ok && known) return;
  bad(s,
      "of a range test holds '" + s.relation.str() + " " + s.bound.trimmed() +
          "', not GE, LE, GT or LT and a number",
      ok ? "E-Unexpected OP" : "E-Not a real", err);
}

// --- "st" --------------------------------------------------------------------
void act_st(State& s, Chr err) {
  const UdexRun& r = s.r;
  if (r.NMSOL > 1 && r.KSINT < r.NSUBIN && r.PREP89) {
    const int32_t slot = r.KSINT % 2 == 1 ? 8 : 9;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.extra, slot, err);
    if (failed(err, kWho)) return;
    open_ha(r.UXUN[3], JVINC5::AFN(s.extra, slot), "new", "E-EX89 file not opened", err);
    if (isfatal(err)) return;
    JVINC5::AFS(s.extra, slot).assign("r");
    CLSEQ(r.UXUN[3], "keep", err);
    if (failed(err, kWho)) return;
    JVINC5::AFS(s.extra, slot).assign("d");
  }
  s.WRFLTP = " ";
}

// --- "sf" --------------------------------------------------------------------
void act_sf(State& s, Chr err) {
  const UdexRun& r = s.r;
  Fields f = fields(s);
  s.FLNO = f.i32();
  s.IFL = f.i32();
  s.WRFLTP = CChr(f.text(1));
  if (f.bad) return damaged(s, err);
  if (s.FLNO == 0) s.FLNO = s.extra;
  if (s.IFL == 0) s.IFL = s.extra;
  if (s.FLNO < 1 || s.FLNO > s.extra || s.IFL < 1 || s.IFL > s.extra || s.extra > JVINC5::MMNFL) {
    bad(s, "of a file names the logical files " + std::to_string(s.FLNO) + " and " + std::to_string(s.IFL) +
               ", outside the model's files",
        "E-Unexpected FLNO", err);
    return;
  }
  if (!eq(s.WRFLTP, "h") && !eq(s.WRFLTP, "t")) {
    bad(s, "of logical file " + std::to_string(s.IFL) + " has the file kind '" + s.WRFLTP.str() + "', not h or t",
        "E-Unexpected WRFLTP", err);
    return;
  }
  JVINC5::FLUDH1(s.IFL).assign(" ");
  s.section.reset(s.machf);
  s.skip = true;
  s.passesopen = false;
  const bool t = eq(s.WRFLTP, "t");
  // With one solution the step updates wrote a Header Array file's final
  // data already; but the extra data's updated formula(initial) values are
  // in that solution's version, and the SUI file takes them from there
  // (the test that follows, for the extra data with SUI, says as much).
  if (r.NMSOL == 1 && !t && !(s.IFL == s.extra && r.SAVSUI)) return;
  if (r.NMSOL == 1 && s.IFL == s.extra) {
    if (!(r.TRMDAT || r.SAVSUI)) return;
    if (!(eq(JVINC5::FLUDST(s.IFL), "y") || r.SAVSUI)) return;
  }
  s.skip = false;
  for (int32_t b = 1; b <= r.NMSOL; ++b) {
    KQSEFO(r.ECHO1);
    if (!file_named(s, s.FLNO, b + 4, err)) return;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.FLNO, b + 4, err);
    if (failed(err, kWho)) return;
    open_ha(r.UXUN[b - 1], JVINC5::AFN(s.FLNO, b + 4), "wro", "E-Old file not opened", err);
    if (isfatal(err)) return;
    JVINC5::AFS(s.FLNO, b + 4).assign("r");
  }
  s.passesopen = true;
  s.slot = udex_slot(r.NMSOL, r.KSINT, r.NSUBIN);
  bool writes = true;
  if (last(s)) {
    if (s.IFL <= r.NUMFL) {
      writes = eq(JVINC5::FLUDST(s.IFL), "y");
    } else {
      writes = r.TRMDAT && eq(JVINC5::FLUDST(s.extra), "y");
    }
  }
  if (!writes) {
    s.skip = true;
    return;
  }
  if (last(s)) KQSEFO(true);
  const int32_t out = r.UXUN[3];
  if (eq(s.WRFLTP, "h")) {
    if (!file_named(s, s.IFL, s.slot, err)) return;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.IFL, s.slot, err);
    if (failed(err, kWho)) return;
    const CChr name = JVINC5::AFN(s.IFL, s.slot);
    if (s.IFL > r.NUMFL || s.slot != 2) {
      open_ha(out, name, "new", "E-New header file not opened", err);
      if (isfatal(err)) return;
    } else {
      open_ha(out, name, "WRO", "E-WRO header file not opened", err);
      if (isfatal(err)) return;
      bool found = false;
      ENDSEQ(out, "header", found, err);
      if (failed(err, kWho)) return;
      if (!found) {
        error_return("E-ENDSEQ failed", kWho, err);
        return;
      }
    }
    JVINC5::AFS(s.IFL, s.slot).assign("w");
    s.outfl = s.IFL;
    if (s.slot == 2) write_creation(s, out, err);
    return;
  }
  if (t && s.slot != 2) {
    // Before the last subinterval the arrays of a text data file go, as
    // Header Array data, to the end of the EX89 file of the extra logical
    // file ("st" has created it), from which the next subinterval reads.
    s.outfl = s.extra;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.extra, s.slot, err);
    if (failed(err, kWho)) return;
    open_ha(out, JVINC5::AFN(s.extra, s.slot), "wro", "E-EX89 file not reopened", err);
    if (isfatal(err)) return;
    JVINC5::AFS(s.extra, s.slot).assign("w");
    bool found = false;
    ENDSEQ(out, "header", found, err);
    if (failed(err, kWho)) return;
    if (!found) {
      error_return("E-ENDSEQ problem", kWho, err);
      return;
    }
    return;
  }
  if (t) {
    // The final updated text data file: a new formatted file whose lines
    // are at least as long as the file's record length.
    if (!file_named(s, s.IFL, s.slot, err)) return;
    ZVCFN(JVINC5::MMNFL, JVINC5::AFN, s.IFL, s.slot, err);
    if (failed(err, kWho)) return;
    int32_t& recl = JVINC5::FLRLS(s.IFL);
    int32_t used = 0;
    bool ok = false;
    OPSFPN(out, JVINC5::AFN(s.IFL, s.slot), "new", "formatted", recl, used, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-New text file not opened", kWho, err);
      return;
    }
    JVINC5::AFS(s.IFL, s.slot).assign("w");
    s.outfl = s.IFL;
    recl = std::max(recl, used);
    WRCREF(out, r.IDLINE, "print", err);
    if (failed(err, kWho)) return;
    ZVWHS(out, "text", r.IDLINE, "3", r.NMSOL, Arr<const int32_t>(r.MSTSL, 3), r.METHOD, err);
    if (failed(err, kWho)) return;
    return;
  }
  internal_error("E-Unexpected WRFLTP", kWho, err);
}

// --- "ef" --------------------------------------------------------------------
void act_ef(State& s, Chr err) {
  const UdexRun& r = s.r;
  Fields f = fields(s);
  const Text<1> efact = CChr(f.text(1));
  if (f.bad) return damaged(s, err);
  const bool act = !s.skip || (s.IFL == s.extra && r.SAVSUI) ||
                   (s.IFL == s.extra && s.FLNO == s.extra && s.passesopen);
  if (act) {
    if (!eq(efact, "d") && !eq(efact, "k")) {
      bad(s, "that ends a file holds '" + efact.str() + "', not d or k", "E-Unexpected EFACT", err);
      return;
    }
    if (s.passesopen) {
      for (int32_t b = 1; b <= r.NMSOL; ++b) {
        const bool keep = eq(efact, "k") || sup_keeps(r, s.FLNO, b);
        CLSEQ(r.UXUN[b - 1], keep ? "keep" : "delete", err);
        if (failed(err, kWho)) return;
        JVINC5::AFS(s.FLNO, b + 4).assign(keep ? "k" : "d");
      }
      s.passesopen = false;
    }
    const bool close = r.KSINT < r.NSUBIN || s.IFL != s.extra ||
                       (r.TRMDAT && eq(JVINC5::FLUDST(s.IFL), "y"));
    if (close && !s.skip) {
      // A Header Array file is checked for duplicate headers as it closes;
      // a text file, or the EX89 file a text file's data were appended
      // to, is closed as it is.
      if (eq(s.WRFLTP, "h")) {
        CLNWHF(r.UXUN[3], "keep", err);
      } else {
        CLSEQ(r.UXUN[3], "keep", err);
      }
      if (failed(err, kWho)) return;
      JVINC5::AFS(s.outfl, s.slot).assign("k");
      if (r.NMSOL == 3 && s.section.results() > 0) {
        if (s.IFL < 1 || s.IFL > r.NUMFL) {
          KQTOG("t", 0, R"(\n NEXT SUMMARY IS FOR UPDATED DATA READ FROM TERMINAL %s)",
                R"(\n  INITIALISED VIA FORMULA(INITIAL)s (not %s))", R"(\x)", "and/or",
                "written elsewhere", " ", 0, 0, 0.0f, 0.0f, err);
        } else {
          KQTO1(R"(\n NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE %t\n)",
                JVINC5::FLLNAM(s.IFL), 0, err);
        }
        if (failed(err, kWho)) return;
        summary(s.section, s, err);
        if (isfatal(err)) return;
      }
    }
  }
  s.WRFLTP = " ";
  s.IFL = 0;
  s.skip = true;
}

// --- "wr" --------------------------------------------------------------------
void read_write_record(State& s, WriteRecord& w, Chr err) {
  Fields f = fields(s);
  w.kind = f.text(1).empty() ? ' ' : f.p[4];
  f.i32();
  w.nind = f.i32();
  if (f.bad || w.nind < 0 || w.nind > 7) return damaged(s, err);
  for (int32_t i = 0; i < w.nind; ++i) w.sets[i] = f.i32();
  w.flno = f.i32();
  f.i32();
  f.text(1);
  w.header = CChr(f.text(4));
  f.text(4);
  w.lnlen = f.i32();
  const std::string_view type = f.text(1);
  w.type = type.empty() ? ' ' : type[0];
  f.i32();
  f.i32();
  w.name = CChr(f.text(12));
  f.i32();
  const std::string_view origin = f.text(1);
  w.origin = origin.empty() ? ' ' : origin[0];
  w.orderword = CChr(f.text(3));
  f.text(1);
  w.readno = f.i32();
  const std::string_view upd = f.text(1);
  w.updated = !upd.empty() && upd[0] == 'y';
  if (f.bad || w.lnlen < 0 || w.lnlen > 70) return damaged(s, err);
  for (int32_t i = 0; i < w.nind; ++i) {
    if (w.sets[i] < 1 || w.sets[i] > JVINC5::MMNST) return damaged(s, err);
  }
}

// The set tables that label the arrays of a text data file: the model's,
// every set of the tables (MMNST) taken.
SetLabels set_labels() {
  SetLabels t = statement::model_sets();
  t.nsets = JVINC5::MMNST;
  return t;
}

bool no_labels(const UdexRun& r) { return r.opts != nullptr && r.opts->NOELAB; }

// The order and record length of an array written to a text data file:
// the order its READ statement found on the file ("c" column, "r" row, "s"
// spreadsheet order), else the write record's order word.  A spreadsheet
// takes the record length of the write's logical file (which must be the
// file written), none when the write names no file (-1).
void text_layout(const State& s, const WriteRecord& w, Text<3>& order, int32_t& reclen, Chr err) {
  if (w.readno < 1 || w.readno > catalogue::kCapRead || s.r.RDTXOR == nullptr) {
    bad(s, "of '" + w.name.trimmed() + "' holds the READ number " + std::to_string(w.readno) +
               ", which the model does not have",
        "E-READNO out of range", err);
    return;
  }
  const CChr letter = (*s.r.RDTXOR)(w.readno);
  if (eq(letter, "c")) {
    order = "col";
  } else if (eq(letter, "r")) {
    order = "row";
  } else if (eq(letter, "s")) {
    order = "sso";
  }
  reclen = JVINC5::FLRLS(s.IFL);
  if (!eq(order, "sso")) return;
  if (w.flno == -1) {
    reclen = 0;
    return;
  }
  if (w.flno < 1) {
    bad(s, "of '" + w.name.trimmed() + "' names the logical file " + std::to_string(w.flno), "E-Unexpected FLNO",
        err);
    return;
  }
  TSTEQI(w.flno, s.IFL, "E 1 123", err);
  if (failed(err, kWho)) return;
  reclen = JVINC5::FLRLS(w.flno);
}

// The array in slot 1 of the buffer at its header on a Header Array file,
// with the set information of each dimension.
void write_header_array(int32_t wunit, const WriteRecord& w, const float* buf, const Dims7& N,
                        const Dims7& labelset, const Dims7& fixed, CChr outname, bool echo,
                        Chr err) {
  CharArray& setnames = ZVUDXW::SETNAMES;
  CharArray& letters = ZVUDXW::LETTERS;
  for (int32_t i = 1; i <= 7; ++i) {
    setnames(i).assign(" ");
    letters(i).assign(" ");
  }
  int32_t sizes[7] = {}, elad[7] = {};
  for (int32_t i = 0; i < w.nind; ++i) {
    const int32_t set = labelset[i];
    setnames(i + 1).assign(JVINC5::STNM(set));
    if (fixed[i] > 0) {
      letters(i + 1).assign("e");
      elad[i] = JVINC5::ELAD(set) + fixed[i] - 1;
      sizes[i] = 1;
    } else {
      letters(i + 1).assign(JVINC5::STELST(set));
      elad[i] = JVINC5::ELAD(set);
      sizes[i] = JVINC5::SSZ(set);
    }
  }
  const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  PUT7RE(wunit, w.header, buf, N, ones, N, true, true, w.nind, w.name, true, 7, setnames, letters,
         sizes, elad, JVINC3::MMEL, JVINC3::STEL, outname, 7500, echo, err);
  if (failed(err, kWho)) return;
}

// The floating-point flags after an array: a problem is reported, and the
// run stops at "dn".
void arithmetic_check(State& s, const WriteRecord& w, Chr err) {
  bool any = false;
  Text<128> problems;
  KQAPRB(true, any, problems, err);
  if (any) {
    s.arith = true;
    KQTO1(R"( \n \%\% Arithmetic problem: %t)", problems, 0, err);
    if (failed(err, kWho)) return;
    const std::string second = R"(\n  to find updated values of coefficient ")" +
                               w.name.trimmed() + R"(".)";
    KQTO2(" The problem occurred while extrapolating", CChr(second), " ", " ", 0, 0, err);
    if (failed(err, kWho)) return;
  }
}

void act_wr(State& s, Chr err) {
  const UdexRun& r = s.r;
  if (!eq(s.WRFLTP, "h") && !eq(s.WRFLTP, "t")) {
    bad(s, "of a write stands outside the records of a file", "E-Unexpected WRFLTP", err);
    return;
  }
  Text<1> outkind = s.WRFLTP;
  int32_t wunit = r.UXUN[3];
  WriteRecord w;
  next_record(s, err);
  if (isfatal(err)) return;
  read_write_record(s, w, err);
  if (isfatal(err)) return;
  next_record(s, err);
  if (isfatal(err)) return;
  {
    Fields f = fields(s);
    w.longname = CChr(f.text(w.lnlen));
    if (f.bad) return damaged(s, err);
  }
  if (eq(outkind, "h") && JVINC5::FLUDH1(s.IFL).blank()) JVINC5::FLUDH1(s.IFL).assign(w.header);
  if (w.kind == 'c' || w.kind == 'S') {
    next_record(s, err);
    if (isfatal(err)) return;
    Fields f = fields(s);
    for (int32_t i = 0; i < w.nind; ++i) w.ieint[i] = f.i32();
    if (w.kind == 'S') {
      for (int32_t i = 0; i < w.nind; ++i) w.subsets[i] = f.i32();
      for (int32_t i = 0; i < w.nind; ++i) w.nssmap[i] = f.i32();
      w.count = f.i32();
    }
    if (f.bad) return damaged(s, err);
    if (w.kind == 'S') {
      int64_t sum = 0;
      for (int32_t i = 0; i < w.nind; ++i) {
        if (w.ieint[i] > 0 && w.nssmap[i] != 0) {
          bad(s, "of '" + w.name.trimmed() + "' has argument " + std::to_string(i + 1) + " both fixed and mapped",
              "E-IEINT,NSSMAP error", err);
          return;
        }
        if (w.ieint[i] < 1 && (w.subsets[i] < 1 || w.subsets[i] > JVINC5::MMNST))
          return damaged(s, err);
        sum += w.nssmap[i] < 0 ? -int64_t{w.nssmap[i]} : w.nssmap[i];
      }
      TSTEQI(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)), w.count, "E 1 123", err);
      if (failed(err, kWho)) return;
    }
  } else if (w.kind != 's') {
    bad(s, "of '" + w.name.trimmed() + "' has the argument kind '" + std::string(1, w.kind) + "', not s, c or S",
        "E-Unexpected ACTP", err);
    return;
  }
  if (w.origin != 'n' && s.skip) return;
  if (w.origin == 'n' && !r.SAVSUI && last(s)) return;
  const int32_t n = w.updated ? r.NMSOL : 1;
  if (eq(outkind, "t") && s.slot != 2) outkind = "h";
  if (s.IFL == s.extra && s.slot == 2 && w.origin == 'n') {
    wunit = s.suiun;
    outkind = "h";
  }
  // Nothing to read or nowhere to write: the section's files are not open.
  if (!s.passesopen || (s.skip && !(wunit == s.suiun && s.suiopen))) return;
  if (w.origin == 'f') {
    if (w.readno < 1 || w.readno > catalogue::kCapRead) {
      bad(s, "of '" + w.name.trimmed() + "' holds the READ number " + std::to_string(w.readno) +
                 ", which the model does not have",
          "E-READNO out of range", err);
      return;
    }
    if (eq(outkind, "h")) {
      if (r.RDLNM) (*r.RDLNM)(w.readno).assign(w.longname);
    } else if (r.RDTXOR) {
      (*r.RDTXOR)(w.readno).assign("r");
    }
  }
  // The extents.
  Dims7 N{1, 1, 1, 1, 1, 1, 1}, labelset{0, 0, 0, 0, 0, 0, 0}, fixed{0, 0, 0, 0, 0, 0, 0};
  int64_t size = 1;
  for (int32_t i = 0; i < w.nind; ++i) {
    labelset[i] = w.sets[i];
    int32_t e = JVINC5::SSZ(w.sets[i]);
    if ((w.kind == 'c' || w.kind == 'S') && w.ieint[i] >= 1) {
      e = 1;
      fixed[i] = w.ieint[i];
    } else if (w.kind == 'S') {
      labelset[i] = w.subsets[i];
      e = JVINC5::SSZ(w.subsets[i]);
    }
    if (e < 0) e = 0;
    N[i] = e;
    size *= e;
  }
  if (size > INT32_MAX / 4) return damaged(s, err);
  // A text data file: the comment lines before the array, then its order
  // and record length.
  const bool text = eq(outkind, "t");
  const SetLabels labels = set_labels();
  Text<3> order = w.orderword;
  int32_t reclen = 0;
  if (text) {
    ZVHWCT(wunit, w.name, w.nind, N.data(), labelset.data(), fixed.data(), labels, err);
    if (failed(err, kWho)) return;
    text_layout(s, w, order, reclen, err);
    if (isfatal(err)) return;
  }
  bool found = false;
  int32_t coef = 0;
  GICFD(w.name, catalogue::kCapCoef, r.cs->CSNM, 1, r.cs->NUMCS, found, coef, err);
  if (failed(err, kWho)) return;
  if (!found) {
    if (on_auxiliary_statement_file(r.AXSUN)) {
      auxiliary_files_disagree("the update after extrapolation writes the coefficient '" + w.name.trimmed() +
                                   "', which the Table file's array 'CSNM' does not hold",
                               kWho, err);
      return;
    }
    KQTO1(R"( [%t])", w.name, 0, err);
    if (failed(err, kWho)) return;
    internal_error("E-Unknown coefficient " + w.name.trimmed(), kWho, err);
    return;
  }
  // The arrays of the run's updates are over the sets the coefficient is
  // declared with: a record of other sets would read them at other sizes.
  if (on_auxiliary_statement_file(r.AXSUN) && coef <= static_cast<int32_t>(catalogue::coefficients().size())) {
    const std::vector<int32_t>& sets = catalogue::coefficients()[static_cast<size_t>(coef - 1)].sets;
    bool same = w.nind == static_cast<int32_t>(sets.size());
    for (int32_t i = 0; i < w.nind && same; ++i) same = w.sets[i] == sets[static_cast<size_t>(i)];
    if (!same) {
      bad(s, "of '" + w.name.trimmed() + "' gives it other arguments than it is declared with",
          "E-RDSZ() and N() differ", err);
      return;
    }
  }
  const CChr rdln = (w.readno >= 1 && w.readno <= catalogue::kCapRead && r.RDLNM)
                        ? (*r.RDLNM)(w.readno)
                        : CChr(" ");
  // The long name written: the READ statement's, else the one read from
  // the file (solution 1's version), else the write record's own.
  Text<70> outname = rdln.blank() ? CChr(w.longname) : rdln;
  const auto from_file = [&](CChr ln) {
    if (rdln.blank() && !ln.blank()) outname = ln;
  };
  const int32_t sz = static_cast<int32_t>(size);
  if (w.type == 'i') {
    check_integer_write(w.nind, w.updated, err);
    if (isfatal(err)) return;
    if (ZVUDXW::IWORK.size() < static_cast<size_t>(std::max(sz, 1)))
      ZVUDXW::IWORK.resize(static_cast<size_t>(std::max(sz, 1)));
    const int32_t rows = N[0], cols = w.nind >= 2 ? N[1] : 1;
    Text<70> ln;
    echo_ha(r.ECHO1, err);
    if (failed(err, kWho)) return;
    GETISC(r.UXUN[0], w.header, ZVUDXW::IWORK.data(), std::max(rows, 1), std::max(cols, 1), 1, 1,
           rows, cols, ln, err);
    if (failed(err, kWho)) return;
    from_file(ln);
    echo_ha(true, err);
    if (failed(err, kWho)) return;
    if (text) {
      // A fixed dimension has no set of its own to label it.
      const int32_t rowset = w.nind >= 1 && fixed[0] <= 0 ? labelset[0] : 0;
      const int32_t colset = w.nind >= 2 && fixed[1] <= 0 ? labelset[1] : 0;
      bool valid = false;
      RWI2TX("w", wunit, order, w.nind, ZVUDXW::IWORK.data(), ",", reclen, std::max(rows, 1),
             std::max(cols, 1), 1, 1, rows, cols, no_labels(r), true, w.name, rowset, colset,
             labels.nsets, *labels.setnames, *labels.kinds, labels.firstelem, labels.nnames,
             *labels.names, r.KSINT == 1 || r.ECHO1 || last(s), valid, false, w.header, outname,
             err);
      if (failed(err, kWho)) return;
      if (!valid) error_return("E-Stop because of RWI2TX error", kWho, err);
      return;
    }
    PUTIM(wunit, w.header, ZVUDXW::IWORK.data(), std::max(rows, 1), std::max(cols, 1), rows, cols,
          outname, err);
    if (failed(err, kWho)) return;
    return;
  }
  if (w.type != 'r') return;
  const size_t stride = static_cast<size_t>(std::max(sz, 1));
  const size_t need = static_cast<size_t>(n + 1) * stride;
  if (ZVUDXW::RWORK.size() < need) ZVUDXW::RWORK.resize(need);
  float* buf = ZVUDXW::RWORK.data();
  for (int32_t b = 1; b <= n; ++b) {
    echo_ha(r.ECHO1, err);
    if (failed(err, kWho)) return;
    int32_t found7[7] = {1, 1, 1, 1, 1, 1, 1};
    Text<70> ln;
    float* slotb = buf + static_cast<size_t>(b - 1) * stride;
    GTRVAD(r.UXUN[b - 1], w.header, slotb, std::max(sz, 1), "DRUXWK", 1, found7, 7, ln, r.ECHO1,
           err);
    if (failed(err, kWho)) return;
    if (b == 1) from_file(ln);
    for (int32_t i = 0; i < 7; ++i) {
      if (found7[i] != N[static_cast<size_t>(i)]) {
        // The arrays were written by the run's updates from the records of
        // the same file: a record of other sizes is a damaged one.
        bad(s, "of '" + w.name.trimmed() + "' gives argument " + std::to_string(i + 1) + " the size " +
                   std::to_string(N[static_cast<size_t>(i)]) + ", but the updates wrote " +
                   std::to_string(found7[i]) + " at header '" + w.header.trimmed() + "'",
            "E-RDSZ() and N() differ", err);
        return;
      }
    }
  }
  AccuracyCounts& part = (wunit == s.suiun && s.suiopen) ? s.sui : s.section;
  if (r.NMSOL > 1 && w.updated) {
    RichardsonWeights wt;
    ZVUDWT(r.NMSOL, r.MSTSL, r.METHOD, wt);
    CoefficientNames names;
    if (w.kind == 's') {
      names.cs = r.cs;
      names.coef = coef;
    }
    ZVUDXA(wt, sz, buf, buf + stride, r.NMSOL == 3 ? buf + 2 * stride : nullptr, r.MSTSL,
           r.METHOD, s.machf, s.rqfig, names, s.all, part, s.arith, err);
    if (isfatal(err)) return;
  }
  const char rt = r.acc.RTUPD.first();
  if ((rt == 'e' || rt == 'b' || rt == 'w') && s.prevcv && r.opts) {
    bool inrange = true, accept = true;
    SetNameTables tables;
    tables.ELAD = Arr<const int32_t>(JVINC5::ELAD.data(), std::max(JVINC5::MMNST, 1));
    tables.STELST = &JVINC5::STELST;
    tables.STNM = &JVINC5::STNM;
    tables.STEL = &JVINC3::STEL;
    ZVCUV(s.relation, s.bound, w.name, "e", N, buf, N, w.nind, labelset, tables, r.ndebg, r.DEBG,
          r.SILEN, r.acc, *r.opts, inrange, accept, err);
    if (failed(err, kWho)) return;
    range_outcome(inrange, accept, r.acc.AUTACC, *s.UPDOK, *s.SICONT);
    s.prevcv = false;
  }
  const bool echo = r.KSINT == 1 || r.ECHO1 || last(s);
  echo_ha(echo, err);
  if (failed(err, kWho)) return;
  if (text) {
    // Slot n + 1 of the buffer is the writer's work vector.
    const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
    Dims7 sizes = N;
    bool valid = false;
    RWR7TX("w", wunit, "a", true, false, w.nind, N, buf, ones, sz, "DRUXWK",
           buf + static_cast<size_t>(n) * stride, 1, sizes, order, ",", false, reclen,
           no_labels(r), true, w.name, labelset, fixed, labels.nsets, *labels.setnames,
           *labels.kinds, labels.firstelem, labels.nnames, *labels.names, echo, valid, false,
           w.header, outname, err);
    if (failed(err, kWho)) return;
    if (!valid) {
      error_return("E-Stop because of RWR7TX error", kWho, err);
      return;
    }
  } else {
    write_header_array(wunit, w, buf, N, labelset, fixed, outname, echo, err);
    if (isfatal(err)) return;
  }
  arithmetic_check(s, w, err);
}

// --- "sn" and "el" ------------------------------------------------------------
void act_set(State& s, bool names, Chr err) {
  const UdexRun& r = s.r;
  Fields f = fields(s);
  const int32_t set = f.i32();
  const Text<4> header = CChr(f.text(4));
  if (f.bad || set < 1 || set > JVINC5::MMNST) return damaged(s, err);
  if (r.NMSOL == 1) return;
  if (!s.passesopen || s.skip) return;  // no file open to read from or write to
  // A final text data file holds no set records: the set's values are read
  // (element names into the set tables) but not written.
  const bool writes = !(eq(s.WRFLTP, "t") && s.slot == 2);
  const int32_t size = JVINC5::SSZ(set);
  if (size < 0) return damaged(s, err);
  Text<70> ln;
  echo_ha(r.ECHO1, err);
  if (failed(err, kWho)) return;
  if (!names) {
    if (ZVUDXW::IWORK.size() < static_cast<size_t>(std::max(size, 1)))
      ZVUDXW::IWORK.resize(static_cast<size_t>(std::max(size, 1)));
    int32_t nrow = 0, ncol = 0;
    GETIVN(r.UXUN[0], header, ZVUDXW::IWORK.data(), std::max(size, 1), 1, nrow, ncol, ln, err);
    if (failed(err, kWho)) return;
    if (!((nrow == size && ncol == 1) || (nrow == 1 && ncol == size))) {
      bad(s, "of set " + std::to_string(set) + " reads header '" + header.trimmed() + "', which the updates wrote of " +
                 std::to_string(nrow) + " x " + std::to_string(ncol) + " values, not " + std::to_string(size),
          "E-Sizes not as expected", err);
      return;
    }
    echo_ha(true, err);
    if (failed(err, kWho)) return;
    if (!writes) return;
    PUTIV(r.UXUN[3], header, ZVUDXW::IWORK.data(), std::max(size, 1), 1, nrow, ncol, ln, err);
    if (failed(err, kWho)) return;
    return;
  }
  const int32_t at = JVINC5::ELAD(set);
  if (at < 1 || at + size - 1 > JVINC3::MMEL) return damaged(s, err);
  GETCVC(r.UXUN[0], header, JVINC3::STEL, JVINC3::MMEL, at, size, 12, ln, err);
  if (failed(err, kWho)) return;
  echo_ha(true, err);
  if (failed(err, kWho)) return;
  if (!writes) return;
  PUTCV(r.UXUN[3], header, JVINC3::STEL, JVINC3::MMEL, at, size, 12, ln, err);
  if (failed(err, kWho)) return;
}

// --- "dn" --------------------------------------------------------------------
void act_dn(State& s, Arr<int32_t> UDCNT, Arr<int32_t> UDFIG, Chr err) {
  const UdexRun& r = s.r;
  if (s.suiopen) {
    CLNWHF(s.suiun, "keep", err);
    if (failed(err, kWho)) return;
    s.suiopen = false;
    KQUNIT("end", s.suiun, err);
    if (failed(err, kWho)) return;
    if (r.NMSOL == 3 && s.sui.results() > 0) {
      KQTO1(R"(\n NEXT SUMMARY IS FOR %s\n)", "UPDATED FORMULA INITIAL DATA FILE", 0, err);
      if (failed(err, kWho)) return;
      summary(s.sui, s, err);
      if (isfatal(err)) return;
    }
  }
  if (r.NMSOL == 3 && s.summaries > 1) {
    KQTO(R"(\n NEXT SUMMARY IS FOR ALL UPDATED DATA\n)", err);
    if (failed(err, kWho)) return;
    summary(s.all, s, err);
    if (isfatal(err)) return;
  }
  for (int32_t c = 1; c <= kUdexCodes; ++c) UDCNT(c) = s.all.count[static_cast<size_t>(c)];
  for (int32_t f = 0; f <= s.machf; ++f) UDFIG(f) = s.all.figs[static_cast<size_t>(f)];
  if (!r.acc.AUTACC && !*s.UPDOK) {
    KQTO2(R"(\n Extrapolated values of at least one coefficient are \n%s.)",
          R"(\n (See the earlier message(s) referring to %s.))", "  not in the required range",
          R"("test that extrapolated value")", 0, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Extrap value out of range", kWho, err);
    return;
  }
  if (s.arith) {
    error_return("E-Arithmetic problem encountered during routine ZVUDEX", kWho, err);
    return;
  }
  KQAPRW("while updating coefficients in subroutine ZVUDEX", " ", err);
  if (failed(err, kWho)) return;
}

}  // namespace

bool sup_keeps(const UdexRun& r, int32_t flno, int32_t b) {
  // SUP keeps the multi-step solutions' versions of the data the user gets
  // back.  Those of the extra logical file (and beyond) hold such data
  // only when it has an updated file of its own (data read from the
  // terminal) or when the formula(initial) data are saved; otherwise they
  // are work files under the temporary root and go.
  const int32_t extra = r.NUMFL + 1;
  const bool userdata = flno <= r.NUMFL || r.SAVSUI ||
                        (r.TRMDAT && extra <= JVINC5::MMNFL && eq(JVINC5::FLUDST(extra), "y"));
  const bool sup = eq(r.SUPOPT, "a") || (b == r.NMSOL && eq(r.SUPOPT, "l"));
  return sup && userdata;
}

void discard_solution_versions(const UdexRun& r) {
  if (r.NMSOL < 2) return;
  const int32_t rows = std::min(JVINC5::MMNFL, r.NUMFL + 2);
  for (int32_t k = 1; k <= rows; ++k) {
    for (int32_t b = 1; b <= std::min(r.NMSOL, 3); ++b) {
      const std::string name = JVINC5::AFN(k, b + 4).trimmed();
      if (name.empty() || !unitio::exists(name)) continue;
      if (sup_keeps(r, k, b)) {
        JVINC5::AFS(k, b + 4).assign("k");
        continue;
      }
      unitio::remove_file(name);
      JVINC5::AFS(k, b + 4).assign("d");
    }
  }
}

void ZVUDEX(const UdexRun& r, int32_t& RQFIG, Arr<int32_t> UDCNT, Arr<int32_t> UDFIG,
            bool& UPDOK, bool& SICONT, Chr err) {
  KQAPRW("before calling subroutine ZVUDEX", " ", err);
  if (failed(err, kWho)) return;
  SICONT = true;
  State s(r);
  [&] {
    s.UPDOK = &UPDOK;
    s.SICONT = &SICONT;
    s.extra = r.NUMFL + 1;
    KQBNF1("machf", s.machf, err);
    if (failed(err, kWho)) return;
    if (RQFIG < 0) RQFIG = 0;
    if (RQFIG > s.machf) RQFIG = s.machf;
    s.rqfig = RQFIG;
    TSTLEI(s.machf, kUdexFigures, "E 1 861", err);
    if (failed(err, kWho)) return;
    s.all.reset(s.machf);
    if (last(s) && r.SAVSUI) {
      KQUNIT("new", s.suiun, err);
      if (failed(err, kWho)) return;
      // (No longer a name kept free for the file: it is made now, in place
      // of the empty file that claimed the name at the set-up.)
      forget_planned_output(r.SUIFNM.trimmed());
      if (r.data != nullptr) remove_fi_claim(*r.data);
      open_ha(s.suiun, r.SUIFNM, "new", "E-suiun file not opened", err);
      if (isfatal(err)) return;
      s.suiopen = true;
      write_creation(s, s.suiun, err);
      if (isfatal(err)) return;
      s.sui.reset(s.machf);
    }
    if (r.NMSOL > 1) {
      KQTO(R"(\n (Beginning the update after the extrapolation.))", err);
      if (failed(err, kWho)) return;
    }
    Text<4> work;
    POSFIL(r.AXSUN, "BUDX", work, err);
    if (failed(err, kWho)) return;
    s.prevcv = false;
    bool expectwr = false;
    for (;;) {
      next_record(s, err);
      if (isfatal(err)) return;
      Fields f = fields(s);
      const Text<2> code = CChr(f.text(2));
      if (f.bad) return damaged(s, err);
      if (expectwr && !eq(code, "wr")) {
        bad(s, "'" + code.str() + "' stands where a write should", "E-Expect wr", err);
        return;
      }
      expectwr = false;
      if (eq(r.kind, "jv") && eq(code, "3t")) {
        expectwr = true;
        continue;
      }
      if (s.prevcv && !eq(code, "wr")) {
        bad(s, "'" + code.str() + "' follows a range test, where a write should", "E-Expect write after cv", err);
        return;
      }
      if (eq(code, "st")) {
        act_st(s, err);
      } else if (eq(code, "sf")) {
        next_record(s, err);
        if (!isfatal(err)) act_sf(s, err);
      } else if (eq(code, "ef")) {
        next_record(s, err);
        if (!isfatal(err)) act_ef(s, err);
      } else if (eq(code, "dn")) {
        act_dn(s, UDCNT, UDFIG, err);
        return;
      } else if (eq(code, "cv")) {
        next_record(s, err);
        if (!isfatal(err)) {
          Fields d = fields(s);
          s.relation = CChr(d.text(2));
          s.bound = CChr(d.text(20));
          if (d.bad) damaged(s, err);
          if (!d.bad) range_test_ok(s, err);
        }
      } else if (eq(code, "wr")) {
        act_wr(s, err);
      } else if (eq(code, "sn") || eq(code, "el")) {
        next_record(s, err);
        if (!isfatal(err)) act_set(s, eq(code, "el"), err);
      } else {
        bad(s, "holds the code '" + code.str() + "', which is no step of the update", "E-Unexpected ACTP", err);
        return;
      }
      if (isfatal(err)) return;
      s.prevcv = eq(code, "cv");
    }
  }();
  // A failure while the SUI file is being written leaves it cut short: it
  // goes, and is named (its unit is its own, which the closing of the data
  // files does not see).
  if (isfatal(err) && s.suiopen) {
    const std::string name = unitio::name_of(s.suiun);
    ErrText own;
    CLSEQ(s.suiun, "delete", own);
    KQUNIT("end", s.suiun, own);
    s.suiopen = false;
    KQTOWE("t", 0, "a", " (Incomplete updated formula(initial) data file '" + name + "' has been deleted.)");
  }
}

}  // namespace qm
