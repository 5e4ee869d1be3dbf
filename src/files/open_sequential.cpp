// Opening sequential files by full name.
#include "files/open_sequential.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/layout_conversion.hpp"
#include "files/creation_info.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

enum class Status { unknown, old, neu, wro, nwk, nwd };
enum class Kind { unknown, header, formatted, unformatted, print };

bool same_word(CChr word, CChr table_word, Chr err) {
  bool same = false;
  ICCEQ2(word, table_word, same, err);
  return same;
}

Status status_of(CChr status, Chr err) {
  if (same_word(status, "old", err)) return Status::old;
  if (same_word(status, "new", err)) return Status::neu;
  if (same_word(status, "wro", err)) return Status::wro;
  if (same_word(status, "nwk", err)) return Status::nwk;
  if (same_word(status, "nwd", err)) return Status::nwd;
  return Status::unknown;
}

Kind kind_of(CChr kind, Chr err) {
  if (same_word(kind, "header", err)) return Kind::header;
  if (same_word(kind, "formatted", err)) return Kind::formatted;
  if (same_word(kind, "unformatted", err)) return Kind::unformatted;
  if (same_word(kind, "print", err)) return Kind::print;
  return Kind::unknown;
}

// The file layer for text files, the record layer for binary files.
int32_t open_file(int32_t unit, const std::string& name, unitio::Access access, bool formatted) {
  return formatted ? unitio::open(unit, name, access, unitio::Form::formatted)
                   : records::open(unit, name, access);
}

int32_t rewind_file(int32_t unit, bool formatted) {
  return formatted ? unitio::rewind(unit) : records::rewind(unit);
}

// Closes what this opener connected (the record layer also closes text
// files: it forgets nothing it does not know).
int32_t close_file(int32_t unit, bool remove) { return records::close(unit, remove); }

// The units opened "nwd" whose files wait beside an existing file: the
// name they take, the name they were made under.
struct Deferred {
  int32_t unit;
  std::string name, made;
};

std::vector<Deferred>& deferred() {
  static std::vector<Deferred> v;
  return v;
}

// A free name in the folder of nm, for a file that takes nm later: nm and
// ".qmnew" (then ".qmnew2" to ".qmnew99"); "" when all are taken.  A last
// part that the mark would make longer than a file name can be is cut
// first: the name itself, up to that length, is good, and its file had
// been refused as "File name too long".
std::string name_beside(const std::string& nm) {
  constexpr size_t kLongestPart = 255;
  const size_t slash = nm.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  for (int k = 1; k <= 99; ++k) {
    const std::string mark = ".qmnew" + (k == 1 ? std::string() : std::to_string(k));
    const size_t part = nm.size() - start;
    const std::string c = nm.substr(0, start + std::min(part, kLongestPart - mark.size())) + mark;
    if (!name_taken(c)) return c;
  }
  return "";
}

// Whether a system status says the file itself could not be had (in use,
// not permitted), as against the run short of memory or file handles.
bool refused_for_its_use(int32_t status) {
  return status == 0 || status == EACCES || status == EPERM || status == EBUSY || status == ETXTBSY ||
         status == EROFS;
}

// The explanation of a failed open, in the words of what went wrong.
void explain(Status s, int32_t code, CChr name, Chr err) {
  if (code == 4) return;  // the refusal of an input explained itself
  if (s == Status::neu || s == Status::nwk || s == Status::nwd) {
    KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name, 0, err);
    if (failed(err, "OPSFPN")) return;
    if (code == 2 && !refused_for_its_use(KQOPNM::OPERRN)) {
      // (Memory or file handles refused: the system's reason was given.)
    } else if (code == 2) {
      KQTO1(R"( It seems that the existing version of this file\n%s)",
            "  may be in use in another application.", 0, err);
      if (failed(err, "OPSFPN")) return;
      KQTO1(R"( [If so, you will need to close the file in \n%s.])",
            "  that application before proceeding here", 0, err);
      if (failed(err, "OPSFPN")) return;
      KQTO1(R"( Alternatively, perhaps the file is owned by another \n%s.)",
            "  user and you are not able to delete it", 0, err);
      if (failed(err, "OPSFPN")) return;
    } else if (code == 3) {
      KQTO1(R"( Unable to write to new file \n%s)", name.sub(1, name.len_trim()), 0, err);
      if (failed(err, "OPSFPN")) return;
      const int32_t e = KQOPNM::OPERRN;
      if (e == ENOSPC || e == EDQUOT || e == EFBIG) {
        KQTO(" Is the disk full?", err);
      } else {
        KQTO1(R"( Is this file open in another application or\n%s)",
              " is writing not permitted in this directory?", 0, err);
      }
      if (failed(err, "OPSFPN")) return;
    } else {
      KQTO2(R"(\n This may be because this is not a legal file name, or)",
            R"(\n an existing version of this file may be in use\n%s\n%s)",
            " in another application. If so, you will need to close the",
            " file in that application before proceeding here.", 0, 0, err);
      if (failed(err, "OPSFPN")) return;
    }
    return;
  }
  if (code == 1) {
    KQTO1(R"(\n **UNABLE TO OPEN EXISTING FILE \b'%t'.)", name, 0, err);
    if (failed(err, "OPSFPN")) return;
    KQTO1(" It seems that the file may be in use in %s.", "another application", 0, err);
    if (failed(err, "OPSFPN")) return;
    KQTO1(R"( If so, you will need to close the file in \n%s.)",
          "  that application before proceeding here", 0, err);
    if (failed(err, "OPSFPN")) return;
  } else if (code == 21 || code == 22) {
    KQTO1(R"(\n **UNABLE TO OPEN EXISTING FILE \b'%t'.)", name, 0, err);
    if (failed(err, "OPSFPN")) return;
    const std::string theirs = code == 21 ? KQLAYM::kNamePlain : KQLAYM::kNameMarked;
    const std::string ours = code == 21 ? KQLAYM::kNameMarked : KQLAYM::kNamePlain;
    KQTO2("This file is a " + theirs + " binary file. You need to %t",
          R"(\n to a )" + ours + " binary file before this program %t.", "convert it", "read it", 0,
          0, err);
    if (failed(err, "OPSFPN")) return;
  } else {
    KQTO1(R"(\n **UNABLE TO OPEN FILE \b'%t'.)", name, 0, err);
    if (failed(err, "OPSFPN")) return;
    KQTO2(R"(\n This may be because this file does not exist, or)",
          R"(\n  because this is not a legal file name,\n%s\n%s)",
          "  or an existing version of this file may be in use",
          "  in another application. If so, you will need to", 0, 0, err);
    if (failed(err, "OPSFPN")) return;
    KQTO1(R"(  close the file in that application before\n%s)", "  proceeding here.", 0, err);
    if (failed(err, "OPSFPN")) return;
  }
}

}  // namespace

void OPSFPN(int32_t unit, CChr name, CChr status, CChr kind, int32_t reqrecl, int32_t& reclused,
            bool& ok, Chr err) {
  ok = false;
  KQOPNM::OPFAIL = 0;
  KQOPNM::OPERRN = 0;
  const Status s = status_of(status, err);
  if (failed(err, "OPSFPN")) return;
  const Kind k = kind_of(kind, err);
  if (failed(err, "OPSFPN")) return;
  if (s == Status::unknown || k == Kind::unknown) {
    error_return("E-UNEXPECTED STATUS OR TYPE", "OPSFPN", err);
    return;
  }
  const bool old = s == Status::old;
  if (k == Kind::print && (old || s == Status::wro)) {
    error_return("E--PRINT FILES CANNOT BE OLD FILES", "OPSFPN", err);
    return;
  }
  const bool binary = k == Kind::header || k == Kind::unformatted;
  if (name.len() > 512) {
    internal_error("E-CONVNM not long enough", "OPSFPN", err);
    return;
  }
  // A pipe is refused before anything reads it (the layout probe of a
  // binary file would wait for a writer).
  if ((old || s == Status::wro) && refuse_pipe(name.sub(1, std::max(name.len_trim(), 1)).str(), err)) return;
  if (old && refuse_planned_read(name.sub(1, std::max(name.len_trim(), 1)).str(), err)) return;
  Text<512> toopen(name);
  bool converted = false;
  if (binary && old) {
    KQCVBF(name, converted, toopen, err);
    if (failed(err, "OPSFPN")) return;
  }
  KQOPNM::CONVFL = converted ? "y" : "n";
  KQOPNM::OPENNM = toopen;
  KQOPNM::GIVENM = name;

  OPSEQ(unit, toopen, status, binary ? "unformatted" : "formatted", reqrecl, reclused, ok, err);
  if (failed(err, "OPSFPN")) return;
  if (!ok) {
    // A copy made for this open has served no purpose.
    if (converted) converted_copy_release(toopen.trimmed());
    explain(s, KQOPNM::OPFAIL, name, err);
    return;
  }

  bool echo = false, echo_creation = false;
  KQEFO(echo, err);
  if (failed(err, "OPSFPN")) return;
  KQECI(echo_creation, err);
  if (failed(err, "OPSFPN")) return;
  const bool header = k == Kind::header;
  if (s == Status::neu || s == Status::nwk || s == Status::nwd) {
    if (echo) {
      // (A file waiting beside an existing one is named as it will be.)
      const std::string waits = deferred_file_name(unit);
      if (waits.empty()) {
        KQIEFN(0, unit, "Opened new file", err);
      } else {
        name_comment_line(0, waits, "Opened new file", err);
      }
      if (failed(err, "OPSFPN")) return;
    }
    return;
  }
  if (s == Status::wro) {
    if (echo) {
      KQIEFN(0, unit, "Opened, for writing, file", err);
      if (failed(err, "OPSFPN")) return;
    }
    if (header) {
      KQREW(unit, err);
      if (failed(err, "OPSFPN")) return;
    }
    return;
  }
  // An old file: its creation information.
  if (echo) {
    KQIEFN(0, unit, "Opened existing file", err);
    if (failed(err, "OPSFPN")) return;
  }
  RCREPW(unit, kind, echo && echo_creation, 0, err);
  if (header && err.trimmed() == "E--END OF FILE DURING READ") {
    // A Header Array file that ends inside its records is cut short: the
    // reader's report stands and the open fails with it, rather than as a
    // file that is perhaps of another kind.
    ErrText own;
    CLFILE(unit, "keep", own);
    ok = false;
    PERET("OPSFPN");
    return;
  }
  if (isfatal(err)) {
    // The problem becomes a warning and the file "not opened": so it is
    // closed, and no unit stays connected behind ok false.
    err.assign("W-Problem reading Creation Information");
    KQWRN("in", 1);
    ok = false;
    CLFILE(unit, "keep", err);
    if (failed(err, "OPSFPN")) return;
    KQTO1(R"(\n  \%\% WARNING. Problem in reading the %s.)", "Creation Information from this file.", 0,
          err);
    if (failed(err, "OPSFPN")) return;
    if (header) {
      KQTO("    (Is this file really a Header Array file?)", err);
      if (failed(err, "OPSFPN")) return;
    }
    KQTO(" Despite that, continue executing the program.", err);
    if (failed(err, "OPSFPN")) return;
    return;
  }
  if (header) {
    KQREW(unit, err);
    if (failed(err, "OPSFPN")) return;
  }
}

bool refuse_pipe(const std::string& nm, Chr err) {
  // Every file is read from its start more than once (its creation
  // information, a rewind), which a pipe cannot give; opened to be read with
  // no writer it would also hold the run up.
  // (Compared by its text: copies of one literal need not share an address.)
  const char* what = unitio::special_file_kind(nm);
  if (what == nullptr || std::string_view(what) != unitio::kPipe) return false;
  KQOPNM::OPFAIL = 4;
  KQTO2(R"(\n \%\% Will not open \b'%t': it is a pipe, and this program reads)",
        R"(\n  a file from its start more than once.\n  %t)", CChr(nm),
        "Write what it gives into a file and name that file.", 0, 0, err);
  return true;
}

bool refuse_planned_read(const std::string& nm, Chr err) {
  // (The run would make the file later over what it read, or be
  // refused there and lose what it was to write.)
  const RUNINP::Input* out = planned_output_at(nm);
  if (out == nullptr) return false;
  KQOPNM::OPFAIL = 4;
  KQTOG("t", 0, R"(\n \%\% Will not open \b'%t' to read it:)", R"(\n  it is %t.)", R"(\n  (%t))", CChr(nm),
        out->what, out->later, 0, 0, 0.0f, 0.0f, err);
  return true;
}

void made_by_another(const std::string& nm, Chr err) {
  KQOPNM::OPFAIL = 4;
  KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  %t)", CChr(nm),
        "another run of this program is writing it now.", 0, 0, err);
}

namespace {

// Whether nm is "root" and an intermediate version's suffix (".ud3" ...)
// for a root that another run of the program holds.
bool version_of_held_root(const std::string& nm) {
  ErrText own;
  for (const std::string& sfx : version_suffixes("refuse_new_file", own)) {
    if (sfx.empty() || nm.size() <= sfx.size() || nm.compare(nm.size() - sfx.size(), sfx.size(), sfx) != 0)
      continue;
    return unitio::root_held_by_another(nm.substr(0, nm.size() - sfx.size()));
  }
  return false;
}

// How a file is in use, in the order refuse_new_file reports them.
enum class InUse { no, input, special, unit, other_run };

InUse use_of(const std::string& nm, const RUNINP::Input*& in, int32_t& holder) {
  // An input of the run, or an output it made and keeps to write later.
  in = input_file_at(nm);
  if (in == nullptr) in = kept_output_at(nm);
  // Or one it has named and will make later.
  if (in == nullptr) in = planned_output_at(nm);
  if (in != nullptr) return InUse::input;
  // (Before the lock test below, which opens the file.)
  if (unitio::special_file_kind(nm) != nullptr) return InUse::special;
  holder = unitio::unit_holding(nm);
  if (holder >= 0) return InUse::unit;
  // Another run in the same folder is writing the file (the same job
  // started twice): deleting it would lose that run's output.
  if (unitio::held_by_another(nm)) return InUse::other_run;
  // Or the name is one of the intermediate versions of a root another run
  // holds: that run makes the file again at its next step (between steps
  // the file is not there), and would fail there.
  if (version_of_held_root(nm)) return InUse::other_run;
  return InUse::no;
}

}  // namespace

bool dangling_link(const std::string& nm) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(nm, ec)) && !ec && !unitio::exists(nm);
}

bool name_taken(const std::string& nm) { return unitio::exists(nm) || dangling_link(nm); }

bool file_in_use(const std::string& nm) {
  const RUNINP::Input* in = nullptr;
  int32_t holder = -1;
  return use_of(nm, in, holder) != InUse::no;
}

namespace {

// What the file the run holds open on a unit is, by the unit's description
// (nullptr: none known): a refusal names the file's role, not only its
// name ("it is open in this run (as 'r6.har')" said which file clashed with
// which no more than the name did).
const char* role_of_unit(int32_t unit) {
  static constexpr struct {
    const char* desc;
    const char* role;
  } kRoles[] = {{"DSPUN", "the Display file of this run"},       {"SLNUN", "the Solution file of this run"},
                {"SLCUN", "the SLC file of this run"},           {"CVLUN", "the CVL file of this run"},
                {"SLXUN", "the Extrapolation Accuracy file of this run"},
                {"EQSUN", "the Equations file of this run"},     {"BCVUN", "the BCV file of this run"},
                {"UDCUN", "the UDC file of this run"},           {"AVCUN", "the AVC file of this run"}};
  if (unitpool::slot_of(unit) == nullptr) return nullptr;
  ErrText own;
  Text<6> desc;
  int32_t u = unit;
  KQUNI2("desc", u, desc, own);
  if (!own.blank()) return nullptr;
  for (const auto& r : kRoles)
    if (eq(desc, r.desc)) return r.role;
  return nullptr;
}

}  // namespace

// The run's log (chosen at the menu under a data file's name, say) is not
// read as an input: it was read as a damaged Header Array file ("Is this
// file really a Header Array file?").  Other files the run writes may be
// read back (shocks from a text file an extra statement writes).
bool refuse_read_of_written(const std::string& nm, int32_t unit, Chr err) {
  const int32_t holder = unitio::unit_holding(nm, unit);
  if (holder < 0 || !unitio::writing(holder)) return false;
  ErrText own;
  Text<1> mode;
  int32_t logunit = 0;
  KQLOG(mode, logunit, own);
  if (!own.blank() || (mode.first() != 'l' && mode.first() != 'b') || holder != logunit) return false;
  KQOPNM::OPFAIL = 4;
  KQTOG("t", 0, R"(\n \%\% Will not open \b'%t' to read it:)", R"(\n  it is the log file of this run)",
        R"( (open as \b'%t').)", CChr(nm), CChr(unitio::name_of(holder)), " ", 0, 0, 0.0f, 0.0f, err);
  return true;
}

bool refuse_new_file(const std::string& nm, Chr err) {
  const RUNINP::Input* in = nullptr;
  int32_t holder = -1;
  const InUse use = use_of(nm, in, holder);
  if (use == InUse::input) {
    KQOPNM::OPFAIL = 4;
    refuse_input_file(CChr(nm), *in, err);
    return true;
  }
  // A device, a pipe or a socket under the name is not a file to delete and
  // make anew (a pipe would also hold the run up, opened to be read).  A
  // folder is refused by the open itself.
  if (use == InUse::special) {
    const char* what = unitio::special_file_kind(nm);
    KQOPNM::OPFAIL = 4;
    KQTO2(R"(\n \%\% Will not open \b'%t' as a new file:)", R"(\n  it is %t, not a regular file.)", CChr(nm),
          CChr(what), 0, 0, err);
    return true;
  }
  if (use == InUse::unit) {
    KQOPNM::OPFAIL = 4;
    refuse_open_file(CChr(nm), CChr(unitio::name_of(holder)), role_of_unit(holder), err);
    return true;
  }
  if (use == InUse::other_run) {
    made_by_another(nm, err);
    return true;
  }
  return false;
}

void OPFLPN(int32_t unit, CChr name, CChr status, CChr kind, bool& ok, Chr err) {
  int32_t reclused = 0;
  OPSFPN(unit, name, status, kind, 0, reclused, ok, err);
  if (failed(err, "OPFLPN")) return;
}

void OPSEQ(int32_t unit, CChr name, CChr status, CChr form, int32_t reqrecl, int32_t& reclused,
           bool& ok, Chr err) {
  OPSEQ2(unit, name, status, form, reqrecl, reclused, ok, false, err);
  if (failed(err, "OPSEQ")) return;
}

void OPSEQ2(int32_t unit, CChr name, CChr status, CChr form, int32_t reqrecl, int32_t& reclused,
            bool& ok, bool quiet, Chr err) {
  ok = false;
  reclused = 0;
  KQOPNM::OPFAIL = 0;
  KQOPNM::OPERRN = 0;
  Status s = status_of(status, err);
  if (failed(err, "OPSEQ2")) return;
  const bool formatted = same_word(form, "formatted", err);
  const bool unformatted = !formatted && same_word(form, "unformatted", err);
  if (failed(err, "OPSEQ2")) return;
  if (s == Status::unknown || (!formatted && !unformatted)) {
    error_return("E-Unexpected STATUS or FORM", "OPSEQ2", err);
    return;
  }
  if (s == Status::nwk) s = Status::neu;
  bool defer = s == Status::nwd;
  if (defer) s = Status::neu;
  const int32_t l = NLFNAM(name, name.len(), err);
  if (failed(err, "OPSEQ2")) return;
  if (l == 0) return;  // a blank name opens nothing
  const std::string nm = name.sub(1, l).str();
  if (s == Status::neu && refuse_new_file(nm, err)) return;
  if (s != Status::neu && refuse_pipe(nm, err)) return;
  if (s == Status::old && (refuse_planned_read(nm, err) || refuse_read_of_written(nm, unit, err))) return;
  // A failed open, rewind or close: the advice when no file handle is left,
  // then (unless quiet) the status value and the platform's text for it.
  auto failed_open = [&](int32_t st) {
    OPNOFH(nm, l, st, err);
    if (failed(err, "OPSEQ2")) return;
    if (quiet) return;
    KQTO1("     (IOSTAT value is %i.)", " ", st, err);
    if (failed(err, "OPSEQ2")) return;
    KQTIOS(st);
  };
  // The existing file under the name could not be opened or deleted to be
  // replaced: the system's reason, when there is one, before the
  // explanation of a file in use (which memory or file handles refused
  // leave out).
  auto existing_not_replaced = [&](int32_t st) {
    KQOPNM::OPFAIL = 2;
    KQOPNM::OPERRN = st;
    if (st != 0) failed_open(st);
  };

  // "nwd" over an existing file: the file stays, and the unit gets a new
  // file beside it, which takes the name later (place_deferred_file).  The
  // existing file must be one a new file could replace (not a folder).
  defer = defer && unitio::exists(nm);
  std::string made = nm;
  if (defer) {
    int32_t st = open_file(unit, nm, unitio::Access::read, formatted);
    if (st != 0) st = open_file(unit, nm, unitio::Access::read, !formatted);
    if (st != 0 || !unitio::connected(unit)) return existing_not_replaced(st);
    close_file(unit, false);
    made = name_beside(nm);
    if (made.empty()) {
      KQOPNM::OPFAIL = 3;
      return;
    }
  }

  if (formatted && reqrecl > 0) {
    int32_t most = 0;
    KQBNF1("mxrecl", most, err);
    if (failed(err, "OPSEQ2")) return;
    reclused = std::max(std::min(reqrecl, most), 80);
    std::string action = "w999";
    if (reclused <= 999) {
      Text<12> digits;
      int32_t len = 0;
      KQPITC(reclused, digits, len, err);
      if (failed(err, "OPSEQ2")) return;
      action = "w" + digits.sub(1, len).str();
    }
    int32_t u = unit;
    KQUNIT(action, u, err);
    if (failed(err, "OPSEQ2")) return;
  }

  const int passes = s == Status::old ? 1 : 2;
  for (int pass = 1; pass <= passes; ++pass) {
    if (s == Status::old || s == Status::wro) {
      if (!unitio::exists(nm)) return;
      if (s == Status::old && unformatted) {
        KQLAHTBF(nm, KQOPNM::OPFAIL, err);
        if (failed(err, "OPSEQ2")) return;
        if (KQOPNM::OPFAIL == 21 || KQOPNM::OPFAIL == 22) return;
      }
      int32_t st = open_file(unit, nm, s == Status::old ? unitio::Access::read : unitio::Access::readwrite,
                             formatted);
      if (st != 0) return failed_open(st);
      if (!unitio::connected(unit)) {
        KQOPNM::OPFAIL = 1;
        return;
      }
      if (pass == passes) {
        // A file this run made to write later must still be that file.
        if (s == Status::wro) {
          const RUNINP::Input* out = kept_output_named(nm);
          const unitio::FileIdentity made = out ? unitio::FileIdentity{out->device, out->inode, nullptr}
                                                : unitio::FileIdentity{};
          if (out != nullptr && unitio::identity_of_unit(unit) != made) {
            close_file(unit, false);
            return refuse_replaced_output(CChr(nm), *out, "OPSEQ2", err);
          }
        }
        st = rewind_file(unit, formatted);
        if (st != 0) {
          KQOPNM::OPFAIL = 1;
          close_file(unit, false);  // nothing stays connected behind ok false
          return failed_open(st);
        }
      } else {
        st = close_file(unit, false);  // opened again in the next pass
        if (st != 0) {
          KQOPNM::OPFAIL = 1;
          return failed_open(st);
        }
      }
      continue;
    }
    // new (and nwk, nwd)
    if (pass > 1 && name_taken(made)) {
      // Made in the moment since the trial removed it: another run's (the
      // same job started twice in the folder), not to be deleted or shared.
      return made_by_another(made, err);
    }
    if (defer) {
      // (The existing file stays.)
    } else if (unitio::exists(nm)) {
      if (unitio::held_by_another(nm)) return made_by_another(nm, err);
      int32_t st = open_file(unit, nm, unitio::Access::read, formatted);
      if (st != 0) st = open_file(unit, nm, unitio::Access::read, !formatted);
      if (st != 0 || !unitio::connected(unit)) return existing_not_replaced(st);
      // (Held while it goes: the look above and this removal are not one
      // step, and another run may have made and locked the file between.)
      if (!unitio::lock_for_removal(unit)) {
        close_file(unit, false);
        return made_by_another(nm, err);
      }
      st = close_file(unit, true);
      // (Gone, and a file under the name again: another run's, made in
      // that moment.)
      if (st == 0 && unitio::exists(nm)) return made_by_another(nm, err);
      if (st != 0) return existing_not_replaced(st);
      KQTO1(R"(\n  (Existing file \b'%s'\b has been deleted.))", nm, 0, err);
      if (failed(err, "OPSEQ2")) return;
    } else if (dangling_link(nm)) {
      // A link to a file not made: replaced as a link to a file is (the
      // trial below would make its file and then remove the link alone).
      const int32_t st = unitio::remove_file(nm);
      if (st != 0) return existing_not_replaced(st);
      KQTO1(R"(\n  (Existing file \b'%s'\b has been deleted.))", nm, 0, err);
      if (failed(err, "OPSEQ2")) return;
    }
    // The file is made afresh only, the trial's too: the name is free here
    // (an existing file was deleted above), so a file under it now is one
    // another run made meanwhile, not to be truncated and shared (the
    // trial's removal then took the other run's file from under it).
    int32_t st = open_file(unit, made, unitio::Access::create_excl, formatted);
    if (st == EEXIST && (pass > 1 || !defer)) return made_by_another(made, err);
    // (Made, and then locked or removed by another run before this one had
    // it: that run's.)
    if (st == EBUSY && !unitio::connected(unit)) return made_by_another(made, err);
    if (st != 0) return failed_open(st);
    if (!unitio::exists(made) || !unitio::connected(unit)) {
      close_file(unit, false);
      return;
    }
    if (pass == 1) {
      // Prove that the new file takes a record and can be removed; the
      // next pass makes it anew.
      // (A failed write or close names its cause, a full disk say, as a
      // failed open does.)
      st = formatted ? unitio::write_line(unit, "OPSEQ2") : records::write(unit, "OPSEQ2", 6);
      if (st != 0) {
        KQOPNM::OPFAIL = 3;
        KQOPNM::OPERRN = st;
        close_file(unit, true);
        return failed_open(st);
      }
      st = close_file(unit, true);
      // (The trial gone, and a file under its name again: another run's,
      // made in that moment, not one this folder will not let go.)
      if (st == 0 && unitio::exists(made)) return made_by_another(made, err);
      if (st != 0) {
        KQOPNM::OPFAIL = 3;
        KQOPNM::OPERRN = st;
        // (The trial file stays: a folder that lets files be made but
        // none deleted.  Named, as a failed run names what it leaves.)
        if (unitio::exists(made)) say_not_deleted(made, st);
        failed_open(st);
        return;
      }
    }
  }
  ok = true;
  if (!defer) return;
  std::erase_if(deferred(), [&](const Deferred& d) { return d.unit == unit; });
  deferred().push_back({unit, nm, made});
  KQTO1(R"(\n  (Existing file \b'%s'\b is replaced once the files this run reads\n   are known.))", nm, 0, err);
  if (failed(err, "OPSEQ2")) return;
}

std::string deferred_file_name(int32_t unit) {
  for (const Deferred& d : deferred())
    if (d.unit == unit && unitio::opened_as(unit, d.made)) return d.name;
  return "";
}

void place_deferred_file(int32_t unit, bool& ok, Chr err) {
  ok = false;
  KQOPNM::OPFAIL = 0;
  KQOPNM::OPERRN = 0;
  const std::string nm = deferred_file_name(unit);
  if (nm.empty()) {
    ok = true;  // nothing waits
    return;
  }
  // What the run reads or writes is known now: the name is checked again,
  // under any spelling.
  if (refuse_new_file(nm, err)) return;
  const bool there = name_taken(nm);
  const int32_t st = unitio::rename_to(unit, nm);
  if (st != 0) {
    KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", CChr(nm), 0, err);
    if (failed(err, "OPSEQ2")) return;
    KQTO1("     (IOSTAT value is %i.)", " ", st, err);
    if (failed(err, "OPSEQ2")) return;
    KQTIOS(st);
    return;
  }
  std::erase_if(deferred(), [&](const Deferred& d) { return d.unit == unit; });
  ok = true;
  if (!there) return;
  KQTO1(R"(\n  (Existing file \b'%s'\b has been replaced.))", nm, 0, err);
  if (failed(err, "OPSEQ2")) return;
}

void deferred_files_remove() {
  for (const Deferred& d : deferred())
    if (unitio::opened_as(d.unit, d.made)) close_file(d.unit, true);
  deferred().clear();
}

void OPNOFH(CChr name, int32_t namelen, int32_t status, Chr err) {
  // On this platform the file layer reports "no handle left" as EMFILE (the
  // process) or ENFILE (the system), under both marked builds.
  Text<8> build;
  KQCCMP(build, err);
  const bool ours = eq(build, KQRCONM::kNameThis) || eq(build, KQRCONM::kNameOldMarked);
  if (!ours || (status != EMFILE && status != ENFILE)) return;
  KQTO1(R"(\%\% Unable to open file %s)", name.sub(1, namelen), 0, err);
  if (failed(err, "OPNOFH")) return;
  KQTO2(" Not enough file handles (IOSTAT = %i, %t)", R"(\x)", build, " ", status, 0, err);
  if (failed(err, "OPNOFH")) return;
  static const char* const kAdvice[] = {
      R"(\n\%\% You need to add the statement)",
      " FILES=70",
      "    (no spaces) in a CONFIG file.",
      " If running Windows NT or 2000, put this",
      "    statement in the file CONFIG.NT (usually found in",
      R"(    C:\\WINNT\\SYSTEM32), reboot and try running again.)",
      " If running Windows 3.1, 95 or 98, put the FILES",
      R"(   statement in CONFIG.SYS (usually found in C:\\),)",
      "   reboot and try running again."};
  for (const char* line : kAdvice) {
    KQTO(line, err);
    if (failed(err, "OPNOFH")) return;
  }
  error_return("E - Not enough file handles", "OPNOFH", err);
}

}  // namespace qm
