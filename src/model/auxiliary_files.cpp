// The Auxiliary files: names, opening, head blocks and the creation stamps
// (see auxiliary_files.hpp).
#include "model/auxiliary_files.hpp"

#include "cmdfile/statement_lookup.hpp"
#include "files/ask_file_names.hpp"
#include "files/file_names.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "model/simulation_tables.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// --- ZVOAXF ------------------------------------------------------------------

// The name from the program's own path: the path without a final ".exe"
// (any case), or the whole path (the root the start-up noted as inputs).
void name_from_path(Chr name) { name.assign(auxiliary_root(KQBAS1::PROGRAMFULLPATHNAME.trimmed())); }

// The name from the statement "Auxiliary files = <name> ;".
void name_from_command_file(Chr name, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
                            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  bool found = false;
  Text<512> word;
  int32_t ival = 0;
  float rval = 0.0f;
  CMPSC("Auxiliary files =", "c", 4, found, word, ival, rval, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM,
        err);
  if (failed(err, "ZVOAXF")) return;
  if (!found) {
    KQTO(R"(\n \%\% Auxiliary file names not specified\n)", err);
    if (failed(err, "ZVOAXF")) return;
    error_return("E-Auxiliary file names not specified", "ZVOAXF", err);
    return;
  }
  // The root of the Command file's name for "<cmf>": the name without a
  // final ".cmf" (any case); blank when it has none.
  Text<512> root;
  const CChr cmf = KQBAS1::CMDFIL;
  const int32_t l = NLFNAM(cmf, cmf.len(), err);
  if (failed(err, "ZVOAXF")) return;
  if (l > 4) {
    bool same = false;
    ICCHEQ(cmf.sub(l - 3, l), ".cmf", same, err);
    if (failed(err, "ZVOAXF")) return;
    if (same) root = cmf.sub(1, l - 4);
  }
  KQREPS("cmf", !root.blank(), root, word, err);
  if (failed(err, "ZVOAXF")) return;
  name.assign(word);
}

// Opens one of the files: the name as it stands with the suffix appended,
// nobody asked, essential.
void open_one(int32_t unit, CChr name, CChr suffix, CChr what, bool& opened, Chr err) {
  int32_t reclused = 0, namelen = 0;
  Text<512> full;
  const int32_t l = NLFNAM(name, name.len(), err);
  if (failed(err, "ZVOAXF")) return;
  // (A name too long for its field is the user's, refused in words.)
  suffixed_name(name, suffix, full, err);
  if (failed(err, "ZVOAXF")) return;
  OPSFL(unit, true, name.sub(1, l > 0 ? l : 1), "old", "unformatted", true, suffix, false, " ", 0,
        reclused, full, namelen, true, opened, err);
  if (failed(err, "ZVOAXF")) return;
  if (opened) return;
  KQTO1(R"(\n Unable to open Auxiliary %t file.)", what, 0, err);
  if (failed(err, "ZVOAXF")) return;
  error_return("E-Unable to open Auxiliary " + what.trimmed() + " file", "ZVOAXF", err);
}

// --- ZVRAXS --------------------------------------------------------------------

// A failed read of the Statement file: the end of the file (also inside a
// record, a file cut short) or a read error, each in its own words, the
// file named.
void report_read(int32_t unit, int32_t status, Chr err) {
  statement_read_failure(unit, status, "ZVRAXS", err);
}

int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

// Reads the next record: its tag and n integers into v.
template <size_t N>
bool read_ints(int32_t unit, std::array<int32_t, N>& v, Chr err) {
  unsigned char buf[4 + 4 * N];
  const int32_t st = records::read(unit, buf, sizeof buf);
  if (st != 0) {
    report_read(unit, st, err);
    return false;
  }
  for (size_t k = 0; k < N; ++k) v[k] = le32(buf + 4 + 4 * k);
  return true;
}

// Reads the next record: its tag and a text of the field's length.
bool read_text(int32_t unit, Chr text, Chr err) {
  char tag[4];
  const int32_t st = records::read(unit, {{tag, 4}, {text.data(), text.len()}});
  if (st != 0) {
    report_read(unit, st, err);
    return false;
  }
  return true;
}

// Positions the file after the header record of a block (POSFIL's message
// when it is missing).
bool to_block(int32_t unit, CChr header, Chr err) {
  Text<4> work;
  POSFIL(unit, header, work, err);
  return !failed(err, "ZVRAXS");
}

// The largest count this program takes from the head blocks: larger (or
// negative) counts are a damaged file, refused before anything is sized by
// them.
constexpr int32_t kMaxCount = int32_t{1} << 30;

bool counts_ok(CChr record, const int32_t* v, std::initializer_list<int> positions,
               Chr err) {
  for (int p : positions) {
    const int32_t x = v[p - 1];
    if (x >= 0 && x <= kMaxCount) continue;
    KQTO2(R"(\n The Auxiliary Statement file is damaged: record %t,)",
          R"(\n  position %i, holds the count %i.)", record, " ", p, x, err);
    if (failed(err, "ZVRAXS")) return false;
    name_auxiliary_files();
    error_return("E-Bad count on Auxiliary Statement file", "ZVRAXS", err);
    return false;
  }
  return true;
}

}  // namespace

void ZVOAXF(CChr kind, Chr axsnam, Chr axtnam, int32_t& axsun, int32_t& axtun, bool& axsopen,
            bool& axtopen, bool cmfon, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  (void)kind;  // "zv": the only kind of this program
  axsopen = axtopen = false;
  note_auxiliary_units(0, 0);
  KQUNIT("new", axsun, err);
  if (failed(err, "ZVOAXF")) return;
  KQUNIT("new", axtun, err);
  if (failed(err, "ZVOAXF")) return;
  Text<4> sufs, suft;
  int32_t sl = 0;
  KQSUF("axs", sufs, sl, err);
  if (failed(err, "ZVOAXF")) return;
  KQSUF("axt", suft, sl, err);
  if (failed(err, "ZVOAXF")) return;
  KQSECI(false);

  Text<512> name;
  name = axsnam;
  // A name other than the model's comes from the options menu (NAX): the
  // user's own choice, used as given (the program's path was taken over it,
  // after the menu had said "Names for AXS/T files changed").
  const bool named = !eq(axsnam.trimmed(), catalogue::kModelName);
  if (named) {
    // (as given)
  } else if (KQBAS1::PROGRAMFULLPATHNAMEKNOWN && !KQBAS1::PROGRAMFULLPATHNAME.blank()) {
    name_from_path(name);
  } else if (cmfon) {
    name_from_command_file(name, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
    if (isfatal(err)) return;
  }
  axsnam.assign(name);
  axtnam.assign(name);

  open_one(axsun, axsnam, sufs, "Statement", axsopen, err);
  if (isfatal(err)) return;
  open_one(axtun, axtnam, suft, "Table", axtopen, err);
  if (isfatal(err)) return;
  note_auxiliary_units(axsun, axtun);
  KQSECI(true);
}

void ZVRAXS(int32_t axsun, int32_t version, AxsHead& head, bool& cpaprq, Chr err) {
  const int32_t u = axsun;
  // The version.
  Text<4> work;
  bool found = false;
  PSFILS(u, "XSVN", work, found, err);
  if (failed(err, "ZVRAXS")) return;
  std::array<int32_t, 1> v{};
  if (found && !read_ints(u, v, err)) return;
  if (!found || v[0] != version) {
    KQTO2(R"(\n \%\% This AXS/JVS file must have been written by %s.)",
          R"(\n   It is not compatible with the program you are %s.)", "an old version of ZEPLA",
          "running", 0, 0, err);
    if (failed(err, "ZVRAXS")) return;
    KQTO(R"(\n You need to rerun the current version of ZEPLA first.)", err);
    if (failed(err, "ZVRAXS")) return;
    name_auxiliary_files();
    error_return("E-Incompatible Auxiliary files", "ZVRAXS", err);
    return;
  }

  // The head blocks, each found by its header.
  if (!to_block(u, "BENF", err)) return;
  if (!read_ints(u, head.BENF1, err) || !read_ints(u, head.BENF2, err) ||
      !read_ints(u, head.BENF3, err))
    return;
  if (!to_block(u, "JVEN", err)) return;
  if (!read_ints(u, head.JVEN, err)) return;
  if (!to_block(u, "BPNF", err)) return;
  if (!read_ints(u, head.BPNF1, err) || !read_ints(u, head.BPNF2, err) ||
      !read_ints(u, head.BPNF3, err) || !read_text(u, head.BPNF4, err) ||
      !read_text(u, head.STAMP, err))
    return;

  // Every count that sizes a table or bounds a loop.
  if (!counts_ok("BENF 1", head.BENF1.data(), {1, 2, 9, 11}, err)) return;
  if (!counts_ok("BENF 3", head.BENF3.data(), {1, 2, 3}, err)) return;
  if (!counts_ok("BPNF 2", head.BPNF2.data(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                 err))
    return;
  if (!counts_ok("BPNF 3", head.BPNF3.data(), {1, 2, 3, 4}, err)) return;

  head.map_positions_in_use = head.benf1(1);
  head.names_in_use = head.benf1(2);
  JVINC5::NUMIG = head.groups();
  JVINC5::NUMST = head.sets();
  JVINC5::NUMSS = head.subsets();
  JVINC5::NUMWR = head.writes();
  JVINC5::NUMTR = head.transfers();
  JVCOMP::NUMCP = head.complementarities();
  if (JVCOMP::NUMCP == 0) cpaprq = false;

  head.kept_displays = head.bpnf2(9);
  head.kept_writes = head.bpnf2(8);
  head.kept_assertions = head.bpnf2(13);
  head.kept_assertions2 = head.bpnf2(13);
  head.NUMIG0 = head.groups();
  head.NUMFL0 = head.files();
  head.kept_transfers = head.bpnf2(14);
  head.kept_do_displays = head.bpnf1(1);
  head.kept_do_writes = head.bpnf1(8);
  head.kept_do_assert = head.bpnf1(16);
}

void check_head_counts(int32_t axtun, const AxsHead& h, Chr err) {
  struct Count {
    const char* record;
    int position;
    int32_t value;
    const char* header;  // the Table-file array of one entry per item
    int32_t more;        // entries of the array beyond the count
    bool always;         // the array is there also for a count of 0
    bool present = true; // the array must be there (else: compared when it is)
  };
  const Count counts[] = {
      {"BENF 3", 1, h.groups(), "IGTP", 0, true},
      {"BENF 3", 2, h.csri_length(), "CSRI", 0, true},
      {"BPNF 2", 4, h.files(), "FLUS", 1, true},
      {"BPNF 2", 5, h.sets(), "STNM", 0, false},
      {"BPNF 2", 6, h.subsets(), "SSLS", 0, true},
      {"BPNF 2", 8, h.writes(), "WRFN", 0, false},
      {"BPNF 2", 14, h.transfers(), "TRF1", 0, true},
      {"BPNF 2", 15, h.complementarities(), "CPCH", 0, true},
      // The arrays the Table readers read at the other counts: a count of
      // the Statement file that the Table file does not hold is told here,
      // both files named, not as a damaged array of the Table file.  (A
      // missing array is left to the reader that needs it.)
      {"BPNF 2", 1, h.coefficients(), "CSNM", 0, false, false},
      {"BPNF 2", 12, h.cstn_length(), "CSTN", 0, false, false},
      {"BPNF 2", 7, h.reads(), "RDDR", 0, false, false},
      {"BPNF 2", 2, h.variables(), "VCNM", 0, false, false},
      {"BPNF 2", 10, h.vstn_length(), "VSTN", 0, false, false},
      {"BENF 3", 3, h.csmv_length(), "CSMV", 0, false, false},
      {"BENF 1", 9, h.condensed_variables(), "CVTP", 0, false, false},
      {"BENF 1", 11, h.kept_variables(), "BVTP", 0, false, false},
      {"BPNF 2", 3, h.equations(), "EQNM", 0, false, false},
      {"BPNF 2", 11, h.estn_length(), "ESTN", 0, false, false},
  };
  const int64_t filesize = unitio::size_of(axtun);
  for (const Count& c : counts) {
    if (!c.always && c.value == 0) continue;
    if (!c.present) {
      Text<2> type;
      Text<70> longname;
      int32_t dim1 = 0, dim2 = 0;
      bool found = false;
      FNDARR(axtun, c.header, type, dim1, dim2, longname, found, err);
      if (isfatal(err)) name_refused_file(axtun, err);
      if (failed(err, "ZVRAXS")) return;
      if (!found) continue;
    }
    int32_t size = 0;
    HAHMD1(axtun, c.header, size, err);
    if (isfatal(err)) name_refused_file(axtun, err);
    if (failed(err, "ZVRAXS")) return;
    if (int64_t{size} == int64_t{c.value} + c.more && c.value <= filesize) continue;
    KQTO2(R"(\n The Auxiliary Statement file is damaged: record %t,)",
          R"(\n  position %i, holds the count %i,)", c.record, " ", c.position, c.value, err);
    if (failed(err, "ZVRAXS")) return;
    KQTO2(R"( but the array '%t' of the Auxiliary Table file holds %i entries.)", R"(\x)",
          c.header, " ", size, 0, err);
    if (failed(err, "ZVRAXS")) return;
    name_auxiliary_files();
    error_return("E-Bad count on Auxiliary Statement file", "ZVRAXS", err);
    return;
  }
}

void ZVCAXD(CChr kind, CChr axsstamp, Chr axtstamp, int32_t axtun, CChr pgstamp, Chr err) {
  (void)kind;
  CharArray one(40, {1});
  Text<70> ln;
  GETCVC(axtun, "DTXT", one, 1, 1, 1, 40, ln, err);
  if (isfatal(err)) name_refused_file(axtun, err);
  if (failed(err, "ZVCAXD")) return;
  axtstamp.assign(one(1));
  if (!eq(axsstamp, axtstamp)) {
    KQTO2(R"(\n \%\% Auxiliary files were created at different times.\n AXS file was created %t while\n AXT was created %t.)",
          R"(\x)", axsstamp, axtstamp, 0, 0, err);
    if (failed(err, "ZVCAXD")) return;
    name_auxiliary_files();
    error_return("E-AX date problem", "ZVCAXD", err);
    return;
  }
  if (!eq(pgstamp, axsstamp)) {
    KQTO2(R"(\n \%\% Program and Auxiliary files were created at different times.\n Program was created %t )",
          R"(while\n AXS,AXT files were created %t.)", pgstamp, axsstamp, 0, 0, err);
    if (failed(err, "ZVCAXD")) return;
    name_auxiliary_files();
    error_return("E-PG date problem", "ZVCAXD", err);
    return;
  }

  Text<5> echo;
  KQEHA(echo, err);
  if (failed(err, "ZVCAXD")) return;
  KQSEHA("off", err);
  if (failed(err, "ZVCAXD")) return;
  CharArray flag(1, {1});
  GETCVC(axtun, "90CD", flag, 1, 1, 1, 1, ln, err);
  if (isfatal(err)) name_refused_file(axtun, err);
  if (failed(err, "ZVCAXD")) return;
  const char c = flag(1).at(1);
  if (c == 'y') {
    KQSEHA(echo, err);
    if (failed(err, "ZVCAXD")) return;
    return;
  }
  if (c == 'n') {
    KQTO2(R"(\n \%\% This is a ZEPLA-generated program of the older generation,)",
          R"(\n but it has been linked to the newer generation of KORVANE libraries.)", " ", " ", 0,
          0, err);
    if (failed(err, "ZVCAXD")) return;
    error_return("E-Older generation program with newer libraries", "ZVCAXD", err);
    return;
  }
  // Neither letter: the Table file is damaged (the program cannot be at
  // fault), told as such, naming the file, without the banner.
  KQTO2(R"(\n The array '90CD' of the Auxiliary Table file is damaged:)", R"(\n  it holds '%t', not y or n.)",
        flag(1), " ", 0, 0, err);
  if (failed(err, "ZVCAXD")) return;
  ErrText own;
  KQIEFN(0, axtun, "The damaged file is", own);
  error_return("E-Unexpected CH90CD", "ZVCAXD", err);
}

}  // namespace qm
