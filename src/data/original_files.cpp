// Section 1 of ZVOADF: the original and new files, named by "file"
// statements, by the model or at prompts, each opened once and checked.

#include <filesystem>
#include <string>

#include "data/binding_steps.hpp"
#include "data/file_name_entries.hpp"
#include "text/gams_file_top.hpp"
#include "files/ask_file_names.hpp"
#include "files/creation_info.hpp"
#include "files/file_names.hpp"
#include "files/ha_header_list.hpp"
#include "files/open_sequential.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm::binding {

using namespace JVINC5;

namespace {

// Steps 10 to 13: the "file" statements.
void file_statements(Binder& s, Chr err) {
  for (;;) {
    const int32_t num = next_statement("file", err);
    if (isfatal(err)) return;
    if (num == 0) return;
    const int32_t i = statement_file(s, num, 1, err);
    if (isfatal(err)) return;
    if (!AFN(i, 1).blank()) {
      semantic_error(num, err);
      if (isfatal(err)) return;
      KQTO2(R"(\n \%\% Name of original version of file '%t')",
            R"(\n  has been specified twice on the Command file.)", FLLNAM(i), " ", 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Original file name specified twice", kWho, err);
    }
    statement_word(num, 3, AFN(i, 1), err);
    if (isfatal(err)) return;
    replace_cmf(s, AFN(i, 1), err);
    if (isfatal(err)) return;
    if (eq(FLTYP(i), "wuv")) {
      KQTO2(R"(\n \%\% For information only. Logical file '%t')", " is only to hold updated",
            FLLNAM(i), " ", 0, 0, err);
      if (failed(err, kWho)) return;
      KQTO2(" values.  Thus a statement of the form",
            R"(\n  "file %t = ... ;"\n is not needed %s.)", FLLNAM(i), "in your Command file", 0,
            0, err);
      if (failed(err, kWho)) return;
      AFN(i, 1).blank_out();
    }
  }
}

// The files of this section: used, not "wuv", and not "new" when WRITE
// statements are not carried out.
bool handled(const Binder& s, int32_t i) {
  if (FLSM(i) == 0 || eq(FLTYP(i), "wuv")) return false;
  return s.b.WRITES || ne(FLTYP(i), "new");
}

// Step 15 with a Command file: the name of file i, or the run stops.
void known_name(const Binder& s, int32_t i, Chr err) {
  if (eq(FLSTAT(i), "a")) AFN(i, 1).assign(FLANAM(i));
  if (!s.cmf || !AFN(i, 1).blank()) return;
  KQTO2(R"(\n \%\% No name has been given to )", "data file with logical name '%t'.", FLLNAM(i),
        " ", 0, 0, err);
  if (failed(err, kWho)) return;
  KQTOG("t", 0, " (Put a statement of the form", R"(\n  "file %t = <file_name> ;")",
        R"(\n in your Command file.))", FLLNAM(i), " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  error_return("E-One data file not named", kWho, err);
}

// Step 22: file i against every earlier file of the other type.
void name_conflict(const Binder& s, int32_t i, Chr err) {
  for (int32_t j = 1; j < i; ++j) {
    if (eq(FLTYP(j), FLTYP(i))) continue;
    if (!same(s, AFN(j, 1), AFN(i, 1))) continue;
    KQTO2(R"(\n \%\% The same name has been given for files with)",
          R"(\n  logical names '%t' and '%t'.)", FLLNAM(i), FLLNAM(j), 0, 0, err);
    if (failed(err, kWho)) return;
    KQTO1(R"( You must change one of these since one is for\n%s)",
          "  an existing file and the other for a new file.", 0, err);
    if (failed(err, kWho)) return;
    say_names_differ_in_case(AFN(j, 1), AFN(i, 1), err);
    if (failed(err, kWho)) return;
    return error_return("E-File name conflict", kWho, err);
  }
}

// The prompt of a name typed in full.
void ask_name(Chr name, Chr err) {
  KQTO(R"(\n Input the full name (INCLUDING suffix) of this file.)", err);
  if (failed(err, kWho)) return;
  KQINCS(name, err);
  if (failed(err, kWho)) return;
}

// A new file i named at a prompt and opened on unit (kind "header" or
// "formatted"; reqrecl the record length asked for, the length used out).
// A new file replaces any file of its name: the name is checked against
// the earlier files before the file is made.  A name that cannot be made (a
// blank, a folder, a folder that does not exist) is asked for again in
// recovery mode, as an original file's name is.  ok false: not opened.
void new_file(Binder& s, int32_t i, int32_t unit, CChr kind, int32_t& reqrecl, bool& ok, Chr err) {
  ok = false;
  for (;;) {
    ask_name(AFN(i, 1), err);
    if (failed(err, kWho)) return;
    const bool blank = blank_answer(AFN(i, 1), err);
    if (isfatal(err)) return;
    if (!blank) {
      name_conflict(s, i, err);
      if (isfatal(err)) return;
      int32_t used = 0, nl = 0;
      Text<512> full;
      OPSFL(unit, true, AFN(i, 1), FLTYP(i), kind, false, " ", false, " ", reqrecl, used, full, nl, false, ok,
            err);
      if (failed(err, kWho)) return;
      if (ok) {
        AFN(i, 1).assign(full);
        reqrecl = used;
        return;
      }
    }
    const bool again = another_name(s, err);
    if (isfatal(err)) return;
    if (!again) return;
  }
}

// Step 19: file i named at a prompt and opened on unit.  terminal: the
// terminal was chosen for a text file (nothing opened).
void prompted_file(Binder& s, int32_t i, int32_t unit, bool& terminal, Chr err) {
  terminal = false;
  const bool old = eq(FLTYP(i), "old");
  const int32_t len = ZPSLL(FLLNAM(i));
  KQTO1(old ? R"(\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t')"
            : R"(\n NEW DATA FILE WITH LOGICAL NAME '%t')",
        FLLNAM(i), 0, err);
  if (failed(err, kWho)) return;
  KQTO(" " + std::string(static_cast<size_t>(len + (old ? 40 : 35) - 1), '-'), err);
  if (failed(err, kWho)) return;
  const CChr ft = FLTYP(i);
  bool ok = false;
  if (eq(FLFM(i), "h")) {
    if (old) {
      OPFILE(unit, ft, "header", AFN(i, 1), ok, err);
      if (failed(err, kWho)) return;
    } else {
      int32_t none = 0;
      new_file(s, i, unit, "header", none, ok, err);
      if (isfatal(err)) return;
    }
    if (!ok) return error_return("E-Unable to open original data file", kWho, err);
    return;
  }
  if (FLRLS(i) > 0) {
    int32_t used = 0;
    if (old) {
      int32_t nl = 0;
      Text<512> full;
      OPSFL(unit, false, " ", ft, "formatted", false, " ", false, " ", FLRLS(i), used, full, nl, false, ok,
            err);
      if (failed(err, kWho)) return;
      if (ok) AFN(i, 1).assign(full);
    } else {
      used = FLRLS(i);
      new_file(s, i, unit, "formatted", used, ok, err);
      if (isfatal(err)) return;
    }
    if (!ok) return error_return("E-File not opened", kWho, err);
    FLRLS(i) = used;
    return;
  }
  for (;;) {
    KQTO1(" Please input the full name %s", "(including suffix) of this file, or", 0, err);
    if (failed(err, kWho)) return;
    KQTO("  enter a carriage-return to make this the terminal.", err);
    if (failed(err, kWho)) return;
    KQINCS(AFN(i, 1), err);
    if (failed(err, kWho)) return;
    if (AFN(i, 1).blank()) {
      terminal = true;
      return;
    }
    if (!old) {
      name_conflict(s, i, err);
      if (isfatal(err)) return;
    }
    OPFLPN(unit, AFN(i, 1), ft, "formatted", ok, err);
    if (failed(err, kWho)) return;
    if (ok) return;
    KQTO(R"(\n Unable to open this.)", err);
    if (failed(err, kWho)) return;
    bool again = false;
    KQDFNM(again, err);
    if (failed(err, kWho)) return;
    if (!again) return error_return("E-File not opened", kWho, err);
  }
}

// Step 20: file i by its known name, opened on unit.
void named_file(Binder& s, int32_t i, int32_t unit, Chr err) {
  KQTO1(R"(\n (Data file with logical name '%t'))", FLLNAM(i), 0, err);
  if (failed(err, kWho)) return;
  ZVCFN(s.MMNFL, AFN, i, 1, err);
  if (failed(err, kWho)) return;
  const CChr ft = FLTYP(i);
  bool ok = false;
  if (eq(FLFM(i), "h")) {
    OPFLPN(unit, AFN(i, 1), ft, "header", ok, err);
  } else if (FLRLS(i) > 0) {
    int32_t used = 0, nl = 0;
    Text<512> full;
    OPSFL(unit, true, AFN(i, 1), ft, "formatted", false, " ", false, " ", FLRLS(i), used, full, nl,
          false, ok, err);
    if (ok) FLRLS(i) = used;
  } else {
    OPFLPN(unit, AFN(i, 1), ft, "formatted", ok, err);
  }
  if (failed(err, kWho)) return;
  if (!ok) error_return("E-File not opened", kWho, err);
}

// Steps 14 to 26 for file i.
void one_file(Binder& s, int32_t i, Chr err) {
  const bool old = eq(FLTYP(i), "old");
  if (!old && ne(FLTYP(i), "new")) return internal_error("E-Unexpected FLTYP", kWho, err);
  const bool named = eq(FLSTAT(i), "a") || s.cmf;
  if (eq(FLSTAT(i), "a")) AFN(i, 1).assign(FLANAM(i));
  int32_t unit = s.du.WRUN;
  if (old) {
    if (s.du.LFNORD != 0 && s.du.LFNORD != i) {
      CLSEQ(s.du.RDUN, "keep", err);
      if (failed(err, kWho)) return;
      AFS(s.du.LFNORD, 1).assign("k");
      s.du.LFNORD = 0;
    }
    unit = s.du.RDUN;
  }
  const bool text = ne(FLFM(i), "h");
  if (eq(FLFM(i), "t") && FLRLS(i) > 0) FLRLS(i) = 16 * FLRLS(i) + 1;
  if (named) {
    named_file(s, i, unit, err);
    if (isfatal(err)) return;
  } else {
    bool terminal = false;
    prompted_file(s, i, unit, terminal, err);
    if (isfatal(err)) return;
    if (terminal) return;
  }
  name_conflict(s, i, err);
  if (isfatal(err)) return;
  AFS(i, 1).assign(old ? "r" : "w");
  report_lines(s, old ? "input" : "output", text, i, unit, err);
  if (isfatal(err)) return;
  if (old) {
    s.du.LFNORD = i;
    s.du.LFVORD = 1;
    // A file the run reads, whatever way it was named (a prompted run's
    // answers are not statements of a Command file): no output may take it.
    note_input_file(AFN(i, 1).trimmed(), "the data file with logical name '" + FLLNAM(i).trimmed() + "'",
                    FLLNAM(i).trimmed());
    return;
  }
  if (eq(FLFM(i), "g")) {
    TXTBGF("top", unit, err);
    if (failed(err, kWho)) return;
  }
  WRCREF(unit, s.b.IDENT, text ? "print" : "header", err);
  if (failed(err, kWho)) return;
  if (text) {
    CLSEQ(unit, "keep", err);
  } else {
    CLNWHF(unit, "keep", err);
  }
  if (failed(err, kWho)) return;
  AFS(i, 1).assign("d");
  // The new file is this run's, holding only its creation information:
  // a failed run that never wrote to it deletes it (ZVCDFE).
  std::error_code ec;
  const auto size = std::filesystem::file_size(AFN(i, 1).trimmed(), ec);
  if (!ec) s.du.CLAIMS.push_back({i, static_cast<int64_t>(size), 1, unitio::held_identity(AFN(i, 1).trimmed())});
  // No later output of the run may be made under another spelling of its
  // name, and it is written only while it is still this file.
  note_kept_output(AFN(i, 1).trimmed(),
                   "the new data file with logical name '" + FLLNAM(i).trimmed() + "' of this run");
}

}  // namespace

void original_files(Binder& s, Chr err) {
  if (s.cmf) {
    file_statements(s, err);
    if (isfatal(err)) return;
    // Every name is known and checked before the first file is opened, so
    // that a new file can never replace an original of the same name.
    for (int32_t i = 1; i <= s.NUMFL; ++i) {
      if (!handled(s, i)) continue;
      known_name(s, i, err);
      if (isfatal(err)) return;
    }
    for (int32_t i = 1; i <= s.NUMFL; ++i) {
      if (!handled(s, i)) continue;
      name_conflict(s, i, err);
      if (isfatal(err)) return;
    }
  }
  for (int32_t i = 1; i <= s.NUMFL; ++i) {
    if (!handled(s, i)) continue;
    one_file(s, i, err);
    if (isfatal(err)) return;
  }
  if (s.du.LFNORD > 0) {
    CLSEQ(s.du.RDUN, "keep", err);
    if (failed(err, kWho)) return;
    AFS(s.du.LFNORD, 1).assign("k");
    s.du.LFNORD = 0;
    s.du.LFVORD = 0;
  }
}

}  // namespace qm::binding
