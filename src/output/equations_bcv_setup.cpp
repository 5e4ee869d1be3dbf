// The Equations and BCV files at set-up: new files to save the equations
// and the base coefficient values of this run, or existing ones to start
// from (a step of ZVONDF, see run_setup.hpp).
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "files/ask_file_names.hpp"
#include "files/creation_info.hpp"
#include "files/file_names.hpp"
#include "files/model_identifier.hpp"
#include "files/open_sequential.hpp"
#include "files/saved_file_checks.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "output/equations_file.hpp"
#include "output/run_files.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/words.hpp"

namespace qm::setup {

namespace {

constexpr const char* kWho = "ZVONDF";

std::string stem_of(CChr name, int32_t suffixlen) {
  const int32_t l = name.len_trim();
  return l > suffixlen ? name.sub(1, l - suffixlen).str() : std::string();
}

// A statement's file name: "<cmf>" replaced, quotes and a trailing copy of
// the suffix removed.
void cleaned(FileStep& s, Chr name, CChr suffix, Chr err) {
  KQREPS("cmf", !s.f.CMROOT.blank(), s.f.CMROOT, name, err);
  if (failed(err, kWho)) return;
  KQOMSF(name, suffix, err);
  failed(err, kWho);
}

// Creates the file exclusively (a name that exists is refused): 0 when the
// file is now this run's, else the system's status (EEXIST: a file of the
// name exists).
int claim(const std::string& name) {
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Opens stem + suffix as new (kind); the file layer refuses a file the run
// reads.  A name too long for its field is refused (suffixed_name).
void open_new_stem(FileStep& s, int32_t unit, CChr kind, CChr stem, CChr suffix, Chr name,
                   bool& ok, Chr err) {
  (void)s;
  ok = false;
  suffixed_name(stem, suffix, name, err);
  if (failed(err, kWho)) return;
  OPFLPN(unit, name, "new", kind, ok, err);
}

// Opens stem + suffix, an existing file, without asking again.
void open_old_stem(int32_t unit, CChr kind, CChr stem, CChr suffix, Chr name, bool& ok, Chr err) {
  ok = false;
  suffixed_name(stem, suffix, name, err);
  if (failed(err, kWho)) return;
  OPFLPN(unit, name, "old", kind, ok, err);
}

// The model's identification from "model =", "version =", "identifier =".
void identification(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  bool found = false;
  int32_t ival = 0;
  float rval = 0.0f;
  Text<80> w;
  s.st.value("model", "c", 3, found, w, ival, rval, err);
  if (failed(err, kWho)) return;
  keep_model_name(found ? CChr(w) : CChr(" "), f.MODNAM, err);
  if (failed(err, kWho)) return;
  s.st.value("version", "i", 3, found, w, ival, rval, err);
  if (failed(err, kWho)) return;
  f.VERSN = found ? ival : 1;
  f.MODID.blank_out();
  const int32_t num = s.st.next("identifier", err);
  if (failed(err, kWho)) return;
  if (num > 0) {
    const int32_t b = s.st.CMST(num) < 0 ? -s.st.CMST(num) : s.st.CMST(num);
    const int32_t e = s.st.CMEN(num);
    int32_t eqpos = b;
    while (eqpos <= e && s.st.CMCH(eqpos) != '=') ++eqpos;
    std::string id;
    for (int32_t i = eqpos + 2; i <= e - 1 && id.size() < 60; ++i) id += s.st.CMCH(i);
    f.MODID = id;
  }
  KQTO2(" (Model is '%t'.   Version number is %i.)", R"(\x)", f.MODNAM, " ", f.VERSN, 0, err);
  if (failed(err, kWho)) return;
  if (!f.MODID.blank()) {
    KQTO1(R"( (Model identifier is\b '%t'.))", f.MODID, 0, err);
    failed(err, kWho);
  }
}

// The Command-file branch.
void from_command_file(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  bool found = false;
  int32_t ival = 0;
  float rval = 0.0f;
  FileName name;
  s.st.value("use equations file", "c", 4, found, name, ival, rval, err);
  if (failed(err, kWho)) return;
  bool ok = false;
  if (found) {
    if (!s.in.SIMCAP) {
      KQTO2(R"(\n \%\% This program is not capable of doing simulations\n%s,)",
            R"(   so cannot use Equations file. \n%s)",
            " (perhaps because there are no UPDATE statements in the model)",
            "  You must use FOTRA for simulations.", 0, 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Cannot do sim so cannot use Eq file", kWho, err);
      return;
    }
    cleaned(s, name, s.sfx.eq, err);
    if (isfatal(err)) return;
    open_old_stem(f.EQSUN, "unformatted", name, s.sfx.eq, f.EQNAME, ok, err);
    if (failed(err, kWho)) return;
    if (!ok && err.trimmed() == "W-Problem reading Creation Information") {
      // The file is there but its first records cannot be read: cut short
      // or not an Equations file.
      KQTO1(R"(\n \%\% %t)", "The Equations file '" + f.EQNAME.trimmed() + "' is damaged:", 0, err);
      if (failed(err, kWho)) return;
      KQTO(" its creation information cannot be read (cut short, or not an Equations file).", err);
      if (failed(err, kWho)) return;
      error_return("E-Damaged file", kWho, err);
      return;
    }
    if (!ok) {
      error_return("E-Could not open Equations file", kWho, err);
      return;
    }
    f.EQOPN = true;
    f.EQOLD = true;
    Text<4> work;
    RMODEL(f.EQSUN, f.MODNAM, f.VERSN, f.MODID, work, err);
    // Its readers name a file they refuse; this first look names it too.
    name_refused_file(f.EQSUN, err);
    if (failed(err, kWho)) return;
    KQIEFN(0, f.EQSUN, "Using existing Equations file", err);
    if (failed(err, kWho)) return;
    FileName bcv;
    s.st.value("use bcv file", "c", 4, found, bcv, ival, rval, err);
    if (failed(err, kWho)) return;
    if (found) {
      cleaned(s, bcv, s.sfx.bcv, err);
      if (isfatal(err)) return;
    } else {
      bcv = name;
    }
    open_old_stem(f.BCVUN, "header", bcv, s.sfx.bcv, f.BCVNAME, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Could not open BCV file", kWho, err);
      return;
    }
    f.BCVOPN = true;
    f.USEEXS = true;
    KQIEFN(0, f.BCVUN, "Using existing Base Coefficient Values file", err);
    if (failed(err, kWho)) return;
    // (Said: a run that named other data files ended without error, and
    // its updated data were those of the BCV file's data base.)
    KQTO(R"( (The run's sets and data come from the BCV file: no data file is read.))", err);
    if (failed(err, kWho)) return;
    // Nor does it make new Equations or BCV files: their statements, taken
    // only by a run that builds its equations, are said to be ignored (no
    // file of their names was made, and no word said).
    const struct {
      const char* keys;
      const char* said;
    } ignored[] = {{"equations file", "equations file"}, {"bcv file", "BCV file"}};
    for (const auto& [keys, said] : ignored) {
      FileName unused;
      s.st.value(keys, "c", 4, found, unused, ival, rval, err);
      if (failed(err, kWho)) return;
      if (!found) continue;
      KQTO1(R"(\n \%\%WARNING. The "%t =" statement is ignored: a run from existing)", said, 0, err);
      if (failed(err, kWho)) return;
      KQTO("  Equations and BCV files makes no new ones.", err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
    }
  } else {
    // The statement goes with "use equations file" alone: without it, it
    // had no effect and no word.
    FileName unused;
    s.st.value("use bcv file", "c", 4, found, unused, ival, rval, err);
    if (failed(err, kWho)) return;
    if (found) {
      KQTO(R"(\n \%\%WARNING. The "use BCV file" statement is ignored:\n  it goes with "use equations file".)", err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
    }
    s.st.value("equations file", "c", 4, found, name, ival, rval, err);
    if (failed(err, kWho)) return;
    f.WREQ = found;
    if (!found && !s.in.DOSIM && !s.in.EQNOSIM) f.DOEQ = false;
    if (f.WREQ) {
      cleaned(s, name, s.sfx.eq, err);
      if (isfatal(err)) return;
      open_new_stem(s, f.EQSUN, "unformatted", name, s.sfx.eq, f.EQNAME, ok, err);
      if (failed(err, kWho)) return;
      if (!ok) {
        error_return("E-Could not open Equations file", kWho, err);
        return;
      }
      f.EQOPN = true;
      KQIEFN(0, f.EQSUN, "New Equations file is", err);
      if (failed(err, kWho)) return;
      KQFNRP("equations file", f.EQSUN, err);
      if (failed(err, kWho)) return;
    }
    if (s.in.SIMCAP) {
      FileName bcv;
      s.st.value("BCV file", "c", 4, found, bcv, ival, rval, err);
      if (failed(err, kWho)) return;
      f.TMPBCV = !found;
      if (found) {
        cleaned(s, bcv, s.sfx.bcv, err);
        if (isfatal(err)) return;
        open_new_stem(s, f.BCVUN, "header", bcv, s.sfx.bcv, f.BCVNAME, ok, err);
        if (failed(err, kWho)) return;
      } else {
        // A name of this run's own: the Command-file root unless a file of
        // that name exists, else a temporary name; created exclusively so
        // that no other file is ever taken over (or deleted at the end),
        // and made with no other run choosing a temporary name meanwhile.
        const TemporaryNameLock temporaries;
        std::string stem = f.CMROOT.trimmed();
        const std::string root = stem;
        // (A temporary name that cannot be made for another reason than a
        // file of its name, no descriptor left, say, is said with the
        // system's text: nothing told why the run stopped.)
        int status = 0;
        std::string tried;
        for (int tries = 0; tries < 100; ++tries) {
          if (stem.empty() || claim(stem + s.sfx.bcv.trimmed()) != 0) {
            FileName tmp;
            KQTMPN(s.sfx.bcv, tmp, err);
            if (failed(err, kWho)) return;
            stem = stem_of(tmp, s.sfx.bcv.len_trim());
            tried = stem + s.sfx.bcv.trimmed();
            status = claim(tried);
            if (status != 0) {
              stem.clear();
              if (status != EEXIST) break;
              continue;
            }
          }
          break;
        }
        if (stem.empty()) {
          if (status != 0 && status != EEXIST) {
            KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", tried, 0, err);
            if (failed(err, kWho)) return;
            KQTO1("     (IOSTAT value is %i.)", " ", status, err);
            if (failed(err, kWho)) return;
            KQTIOS(status);
          }
          error_return("E-Could not open BCV file", kWho, err);
          return;
        }
        f.BCVNAME = stem + s.sfx.bcv.trimmed();
        // (A file of the root's name, the user's or one a killed run left,
        // was passed over: said, as for the other work files.)
        const std::string rooted = root + s.sfx.bcv.trimmed();
        if (!root.empty() && stem != root && name_taken(rooted)) {
          say_passed_over(rooted, f.BCVNAME, err);
          if (failed(err, kWho)) return;
        }
        // The name is this run's: the empty file that claimed it goes, so
        // that the opening does not report an existing file it replaces.
        ::unlink(f.BCVNAME.trimmed().c_str());
        OPFLPN(f.BCVUN, f.BCVNAME, "new", "header", ok, err);
        if (failed(err, kWho)) return;
      }
      if (!ok) {
        error_return("E-Could not open BCV file", kWho, err);
        return;
      }
      f.BCVOPN = true;
      if (found) {
        KQIEFN(0, f.BCVUN, "New Base Coefficient Values file is", err);
        if (failed(err, kWho)) return;
        KQFNRP("bcv file", f.BCVUN, err);
        if (failed(err, kWho)) return;
      }
    }
    identification(s, err);
    if (isfatal(err)) return;
  }
  if (f.WREQ) f.EQNLEN = std::max(f.EQNAME.len_trim(), 1);
  if (s.in.SIMCAP) f.BCVNLEN = std::max(f.BCVNAME.len_trim(), 1);
}

void ask_identification(RunFiles& f, Chr err) {
  KQTO(R"(\n Type in the name of the model.)", err);
  if (failed(err, kWho)) return;
  Text<80> typed;
  KQINCS(typed, err);
  if (failed(err, kWho)) return;
  keep_model_name(typed, f.MODNAM, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Type in the VERSION number for the model.)", err);
  if (failed(err, kWho)) return;
  KQINNT(f.VERSN, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Type in the MODEL IDENTIFIER for this version of the model.)", err);
  if (failed(err, kWho)) return;
  KQINCS(f.MODID, err);
  failed(err, kWho);
}

// The terminal dialogue.
void from_terminal(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  const int32_t eqsl = s.sfx.eq.len_trim();
  bool ok = false;
  for (;;) {
    Text<1> ans = "n";
    if (s.in.SIMCAP) {
      KQTO1(R"(\n Do you want to use existing Equations and \n%s)",
            "  BCV (Base Coefficient Values) files ? [y/N]", 0, err);
      if (failed(err, kWho)) return;
      ANSCK(ans, "yn ", err);
      if (failed(err, kWho)) return;
    }
    if (ans.first() != 'y') break;
    KQTO1(R"(\n Existing Equations file\n%s)", " -----------------------", 0, err);
    if (failed(err, kWho)) return;
    OPAPPS(f.EQSUN, "old", "unformatted", s.sfx.eq, f.EQNAME, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) continue;
    f.EQOPN = true;
    f.EQOLD = true;
    f.EQNLEN = std::max(f.EQNAME.len_trim(), 1);
    Text<4> work;
    RMODEL(f.EQSUN, f.MODNAM, f.VERSN, f.MODID, work, err);
    // Its readers name a file they refuse; this first look names it too.
    name_refused_file(f.EQSUN, err);
    if (failed(err, kWho)) return;
    if (f.EQNAME.len_trim() <= eqsl) {
      error_return("E-EQS file name problem", kWho, err);
      return;
    }
    KQTO1(R"(\n Existing Base Coefficient Values file\n%s)", " -------------------------------------",
          0, err);
    if (failed(err, kWho)) return;
    OPSFOD(f.BCVUN, stem_of(f.EQNAME, eqsl), "old", "header", true, s.sfx.bcv, f.BCVNAME, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-BCV file not opened", kWho, err);
      return;
    }
    f.BCVOPN = true;
    f.USEEXS = true;
    f.BCVNLEN = std::max(f.BCVNAME.len_trim(), 1);
    return;
  }
  if (!f.WREQ) {
    f.EQNAME.blank_out();
    f.EQNLEN = 1;
    ask_identification(f, err);
    if (isfatal(err)) return;
    KQTO1(R"(\n New BCV file\n%s)", " ------------", 0, err);
    if (failed(err, kWho)) return;
    OPAPPS(f.BCVUN, "new", "header", s.sfx.bcv, f.BCVNAME, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open BCV file", kWho, err);
      return;
    }
    f.BCVOPN = true;
    f.BCVNLEN = std::max(f.BCVNAME.len_trim(), 1);
    // As with a Command file: without a simulation and without an
    // Equations file to write, nothing takes the equations, and the run
    // builds none (it wrote them to an Equations file it never opened).
    if (!s.in.DOSIM && !s.in.EQNOSIM) f.DOEQ = false;
    return;
  }
  ZPOPEQ(f.EQSUN, s.sfx.eq, f.EQNAME, f.EQNLEN, f.MODNAM, f.VERSN, f.MODID, err);
  if (failed(err, kWho)) return;
  f.EQOPN = true;
  KQFNRP("equations file", f.EQSUN, err);
  if (failed(err, kWho)) return;
  if (f.EQNAME.len_trim() <= eqsl) {
    internal_error("E-File length problem", kWho, err);
    return;
  }
  if (s.in.SIMCAP) {
    f.BCVNAME = stem_of(f.EQNAME, eqsl) + s.sfx.bcv.trimmed();
    OPFLPN(f.BCVUN, f.BCVNAME, "new", "header", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open BCV file", kWho, err);
      return;
    }
    f.BCVOPN = true;
    f.BCVNLEN = std::max(f.BCVNAME.len_trim(), 1);
    KQIEFN(0, f.BCVUN, "Base Coefficient Values file is", err);
    if (failed(err, kWho)) return;
    KQFNRP("bcv file", f.BCVUN, err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace

void equations_and_bcv_files(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  if (s.cmf) from_command_file(s, err);
  else from_terminal(s, err);
  if (isfatal(err)) return;
  const int32_t eqsl = s.sfx.eq.len_trim();
  if (f.WREQ) {
    if (f.EQNAME.len_trim() <= eqsl) {
      internal_error("E-EWK length error", kWho, err);
      return;
    }
    f.EWKNAME = stem_of(f.EQNAME, eqsl) + s.sfx.ewk.trimmed();
  }
  // The creation record of a new Equations file; the BCV file is a Header
  // Array file whose first write starts it afresh, so it gets none.
  if (!f.USEEXS && f.WREQ) {
    WRCREF(f.EQSUN, s.in.IDLINE, "unformatted", err);
    failed(err, kWho);
  }
}

void existing_files_and_svi(FileStep& s, Chr err) {
  if (!s.f.USEEXS || !s.in.WRSVI) return;
  KQTO1(R"(\n \%\% Writing SVI file is not allowed when %s.)", "using existing Equations/BCV files",
        0, err);
  if (failed(err, kWho)) return;
  error_return("E-WRSVI,USOEBC incompatible", kWho, err);
}

}  // namespace qm::setup
