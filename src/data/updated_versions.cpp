// Section 2 of ZVOADF: the final updated versions (version 2) of the data
// files, of the terminal data and of the formula(initial) data.
#include <cerrno>
#include <filesystem>
#include <string>

#include "data/binding_steps.hpp"
#include "data/file_name_entries.hpp"
#include "files/ask_file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/words.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "model/command_store.hpp"

namespace qm::binding {

using namespace JVINC5;

bool is_terminal_row(const Binder& s, int32_t k) { return s.b.TERMD && k == s.NUMFL + 1; }

bool is_fi_row(const Binder& s, int32_t k) {
  return s.b.SAVEFI && k == s.ntot2 && !is_terminal_row(s, k);
}

bool has_updated_version(const Binder& s, int32_t k) {
  if (is_fi_row(s, k)) return true;
  if (is_terminal_row(s, k)) return eq(FLUDST(k), "y");
  if (k > s.NUMFL) return false;
  if (FLSM(k) == 0) return false;
  const bool wuv = eq(FLTYP(k), "wuv");
  if (!wuv && ne(FLTYP(k), "old")) return false;
  return wuv || eq(FLUDST(k), "y");
}

namespace {

// Steps 1 to 6: the "updated file" statements.
void updated_file_statements(Binder& s, Chr err) {
  for (;;) {
    const int32_t num = next_statement("updated file", err);
    if (isfatal(err)) return;
    if (num == 0) return;
    const int32_t i = statement_file(s, num, 2, err);
    if (isfatal(err)) return;
    if (eq(FLTYP(i), "new")) {
      semantic_error(num, err);
      if (isfatal(err)) return;
      KQTO2(R"(\n \%\% Logical file '%t' is a NEW file so must not)",
            R"(\n  produce updated version of it.)", FLLNAM(i), " ", 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Do not update NEW file", kWho, err);
    }
    if (!AFN(i, 2).blank()) {
      semantic_error(num, err);
      if (isfatal(err)) return;
      KQTO2(R"(\n \%\% Name of updated version of file '%t')",
            R"(\n  has been specified twice on the Command file.)", FLLNAM(i), " ", 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Updated file name specified twice", kWho, err);
    }
    int32_t end = 0;
    CMEXWD("=", 1, end, 3, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
           KQCM::CMCH.view(), err);
    if (failed(err, kWho)) return;
    statement_word(num, 4, AFN(i, 2), err);
    if (isfatal(err)) return;
    CMEXWD(";", 1, end, 5, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
           KQCM::CMCH.view(), err);
    if (failed(err, kWho)) return;
    replace_cmf(s, AFN(i, 2), err);
    if (isfatal(err)) return;
    if (ne(FLUDST(i), "y") && ne(FLTYP(i), "wuv")) {
      KQTO2(R"(\n \%\% For information only. Nothing read from logical file)",
            R"( '%t' is\n  updated so an updated version of %s.)", FLLNAM(i),
            "this file will not be produced", 0, 0, err);
      if (failed(err, kWho)) return;
      KQTO2(" [Thus a statement of the form",
            R"(\n  "updated file %t = ... ;"\n is not needed %s.])", FLLNAM(i),
            "in your Command file", 0, 0, err);
      if (failed(err, kWho)) return;
      AFN(i, 2).blank_out();
    }
  }
}

// The missing-name messages of a pseudo-row.
void pseudo_row_unnamed(CChr what, CChr statement, CChr code, Chr err) {
  KQTO2(R"(\n \%\% No name has been given to the )", R"(file to hold updated versions of\n%s.)",
        what, " ", 0, 0, err);
  if (failed(err, kWho)) return;
  KQTOG("t", 0, " (Put a statement of the form", statement, R"(\n in your Command file.))", " ",
        " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  error_return(code, kWho, err);
}

// Steps 7 to 10 for row k: the heading and, with a Command file, the name.
// done false: the row has no updated version.
void name_row(Binder& s, int32_t k, bool& done, Chr err) {
  done = false;
  if (is_terminal_row(s, k)) {
    const bool upd = eq(FLUDST(k), "y");
    if (upd) {
      KQTO1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)",
            "  READ INITIALLY FROM THE TERMINAL", 0, err);
      if (failed(err, kWho)) return;
    }
    if (s.cmf) {
      bool found = false;
      single_value("updated terminal data =", 5, found, AFN(k, 2), err);
      if (isfatal(err)) return;
      if (found) {
        replace_cmf(s, AFN(k, 2), err);
        if (isfatal(err)) return;
      }
      if (upd && !found) {
        return pseudo_row_unnamed("   data read initially from the terminal.",
                                  R"(\n  "updated terminal data = <file_name> ;")",
                                  "E-Updated terminal data file not named", err);
      }
      if (!upd && found) {
        KQTO2(R"(\n \%\% For information only. Nothing read from the terminal)",
              R"( is updated\n  so an updated version of %s.)", "terminal data will not be produced",
              " ", 0, 0, err);
        if (failed(err, kWho)) return;
        KQTO2(" [Thus a statement of the form",
              R"(\n  "updated terminal data = <file_name> ;"\n %s.])",
              "is not needed in your Command file", " ", 0, 0, err);
        if (failed(err, kWho)) return;
        AFN(k, 2).blank_out();
      }
    }
    done = upd;
    if (done && s.cmf) {
      ZVCFN(s.MMNFL, AFN, k, 2, err);
      if (failed(err, kWho)) return;
    }
    return;
  }
  if (is_fi_row(s, k)) {
    KQTO1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)",
          "  SET INITIALLY VIA FORMULA(INITIAL)s", 0, err);
    if (failed(err, kWho)) return;
    if (s.cmf) {
      bool found = false;
      single_value("updated formula initial data =", 6, found, s.b.FINAME, err);
      if (isfatal(err)) return;
      // Under NUD the file is never written: its name is not required, and
      // without one no formula(initial) data are saved at all (as the run
      // says), so that the extra data are the run's work file under the
      // temporary root, which SUP does not keep (kept, they stopped every
      // later multi-step run in the folder).
      if (!found && !s.b.FINAL) {
        s.b.SAVEFI = false;
        return;
      }
      if (!found) {
        return pseudo_row_unnamed("   data set initially via FORMULA(INITIAL)s.",
                                  R"(\n  "updated formula initial data = <file_name> ;")",
                                  "E-Updated formula initial data file not named", err);
      }
      replace_cmf(s, s.b.FINAME, err);
      if (isfatal(err)) return;
    }
    done = true;
    return;
  }
  if (!has_updated_version(s, k)) return;
  const int32_t len = ZPSLL(FLLNAM(k));
  KQTO1(R"(\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t')", FLLNAM(k), 0, err);
  if (failed(err, kWho)) return;
  KQTO(" " + std::string(static_cast<size_t>(len + 49), '-'), err);
  if (failed(err, kWho)) return;
  // Under NUD a data file's updated version is never written: its name
  // (when given) only roots the intermediate versions.  Needed still when
  // SUP keeps some of them: without it they were kept under the program's
  // temporary root KQXX<n>, which every such job in the folder shares, and
  // the next one replaced them.
  const bool kept = kept_by_sup(s, k, 5) || kept_by_sup(s, k, 6) || kept_by_sup(s, k, 7);
  if (s.cmf && AFN(k, 2).blank() && !s.b.FINAL && !kept) return;
  if (s.cmf && AFN(k, 2).blank()) {
    KQTO2(R"(\n \%\% No name has been given to )",
          "updated data file with logical name '%t'.", FLLNAM(k), " ", 0, 0, err);
    if (failed(err, kWho)) return;
    KQTOG("t", 0, " (Put a statement of the form", R"(\n  "updated file %t = <file_name> ;")",
          R"(\n in your Command file.))", FLLNAM(k), " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    return error_return("E-One updated data file not named", kWho, err);
  }
  if (s.cmf) {
    ZVCFN(s.MMNFL, AFN, k, 2, err);
    if (failed(err, kWho)) return;
  }
  done = true;
}

// Steps 11 to 15 for row k, whose name is known: the file created once.
// A logical file's version stays on disk empty; the pseudo-rows' trial
// files are made exclusively and removed.  ok false: not created.
void create_row(Binder& s, int32_t k, bool& ok, Chr err) {
  ok = false;
  const bool fi = is_fi_row(s, k);
  const bool pseudo = k > s.NUMFL;
  const CChr name = fi ? CChr(s.b.FINAME) : CChr(AFN(k, 2));
  const bool text = pseudo || ne(FLFM(k), "h");
  if (pseudo) {
    if (dangling_link(name.trimmed())) {
      // (A link to a file not made: replaced as a link to a file is.)
      if (unitio::remove_file(name.trimmed()) != 0) return;
      KQTO1(R"(\n  (Existing file \b'%s'\b has been deleted.))", name.trimmed(), 0, err);
      if (failed(err, kWho)) return;
    }
    // The formula(initial) file is the run's from here on, as an updated
    // data file is: an existing file of the name is marked as the run's
    // (and stays as it is till the update makes the file), and one the
    // trial makes stays, empty, marked so too.  Another run of the program
    // that holds the name (its own formula(initial) file, or an output it
    // made) is not to be written over: this run is refused here, before it
    // simulates anything, and the other's file stays.
    if (fi && unitio::exists(name.trimmed()) && unitio::claim_file(name.trimmed()) == EBUSY) {
      made_by_another(name.trimmed(), err);
      return;
    }
    bool existed = false;
    if (const int32_t st = open_pseudo_trial(s, name, existed); st != 0) {
      // (Made by another run in that moment: refused as held, not taken.)
      if (fi && (st == EEXIST || st == EBUSY)) return made_by_another(name.trimmed(), err);
      // Named, with the system's reason, as a data file's version is.
      KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name.trimmed(), 0, err);
      if (failed(err, kWho)) return;
      KQTIOS(st);
      return;
    }
    ok = true;
    report_lines(s, "updated", text, k, s.du.WRUN, err);
    if (isfatal(err)) return;
    if (!fi) AFS(k, 2).assign("w");
    if (existed) {
      unitio::close(s.du.WRUN, false);
    } else if (fi) {
      unitio::close(s.du.WRUN, false);
      s.du.FICLAIM = name.trimmed();
      s.du.FIFILE = unitio::held_identity(s.du.FICLAIM);
    } else if (const int32_t st = close_trial(s); st != 0) {
      ok = false;
      // (A file under the name again since the trial went: another run's.)
      if (st == EEXIST) made_by_another(name.trimmed(), err);
      return;
    }
    if (!fi) AFS(k, 2).assign("n");
    // The formula(initial) file is made at the run's end: till then no file
    // the run makes or reads may be it (a file a later prompt names, to save
    // or to take the closure from, would be refused only then, and the
    // updated data lost).
    if (fi) note_planned_output(name.trimmed(), "the file for updated formula(initial) data of this run");
    return;
  }
  OPFLPN(s.du.WRUN, name, "new", text ? "formatted" : "header", ok, err);
  if (failed(err, kWho)) return;
  if (!ok) return;
  // The file is this run's from now on: if nothing writes it, the end of
  // the run removes it.  Its size is known once it is closed.
  s.du.CLAIMS.push_back({k, -1});
  report_lines(s, "updated", text, k, s.du.WRUN, err);
  if (isfatal(err)) return;
  AFS(k, 2).assign("w");
  CLSEQ(s.du.WRUN, "keep", err);
  if (failed(err, kWho)) return;
  AFS(k, 2).assign("n");
  std::error_code ec;
  const auto size = std::filesystem::file_size(AFN(k, 2).trimmed(), ec);
  s.du.CLAIMS.back().size = ec ? -1 : static_cast<int64_t>(size);
  s.du.CLAIMS.back().file = unitio::held_identity(AFN(k, 2).trimmed());
  note_kept_output(AFN(k, 2).trimmed(),
                   "the updated data file with logical name '" + FLLNAM(k).trimmed() + "' of this run");
}

}  // namespace

bool updated_name_repeated(Binder& s, int32_t k, Chr err) {
  // (The data files' rows come first: their final names are known.)
  if (is_fi_row(s, k)) return fi_is_updated_file(s, err);
  for (int32_t j = 1; j < k; ++j) {
    if (!same(s, AFN(j, 2), AFN(k, 2))) continue;
    KQTO1(R"(\n \%\% Names for %s)" R"(\n  be different for different logical files.)",
          "updated data files must", 0, err);
    if (failed(err, kWho)) return true;
    KQTOG("t", 0, " But you have used the same name ", R"('%t'\n  for logical files '%t')",
          " and '%t'.", AFN(k, 2), logical_name(s, j), logical_name(s, k), 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return true;
    name_clash_end(s, "E-Update file name problem", err);
    return true;
  }
  return false;
}

void prompted_updated_row(Binder& s, int32_t k, Chr err) {
  for (;;) {
    bool done = false;
    name_row(s, k, done, err);
    if (isfatal(err)) return;
    if (!done) return;
    const bool fi = is_fi_row(s, k);
    Chr name = fi ? Chr(s.b.FINAME) : AFN(k, 2);
    KQTO(R"(\n Input the full name (INCLUDING suffix) of this file.)", err);
    if (failed(err, kWho)) return;
    KQINCS(name, err);
    if (failed(err, kWho)) return;
    bool ok = false;
    const bool blank = blank_answer(name, err);
    if (isfatal(err)) return;
    if (!blank) {
      // A name is checked before its file is made.
      check_against_originals(s, name, fi ? 0 : k, 2, err);
      if (failed(err, kWho)) return;
      const bool again = updated_name_repeated(s, k, err);
      if (isfatal(err)) return;
      if (again) continue;
      // Under NUD a data file's updated version is never written: the name
      // only roots the intermediate versions, and no file is made under it
      // (as in a Command-file run).  The file made empty to prove the name
      // had replaced a user's file of that name, and the run's end removed
      // it as never written.
      if (!s.b.FINAL && !fi && k <= s.NUMFL) return;
      create_row(s, k, ok, err);
      if (isfatal(err)) return;
      if (ok) return;
    }
    // A name that cannot be made (a blank, a folder, a folder that does not
    // exist) is asked for again in recovery mode, as an original file's is.
    const bool again = another_name(s, err);
    if (isfatal(err)) return;
    if (!again) return error_return("E-Unable to open updated data file", kWho, err);
  }
}

void name_updated_versions(Binder& s, Chr err) {
  s.ntot2 = s.NUMFL + (s.b.TERMD ? 1 : 0) + (s.b.SAVEFI ? 1 : 0);
  if (s.ntot2 > s.NUMFL) {
    TSTLEI(s.ntot2, s.MMNFL, "E 1 110", err);
    if (failed(err, kWho)) return;
  }
  if (s.cmf) {
    updated_file_statements(s, err);
    if (isfatal(err)) return;
  }
  for (int32_t k = 1; k <= s.ntot2; ++k) {
    if (s.cmf) {
      bool done = false;
      name_row(s, k, done, err);
      if (isfatal(err)) return;
    } else {
      prompted_updated_row(s, k, err);
      if (isfatal(err)) return;
    }
  }
}

void create_updated_versions(Binder& s, Chr err) {
  // Names used twice are refused before any file is made (under NUD, of
  // the data files given one: those roots must differ too).
  for (int32_t k = 1; k <= s.ntot2; ++k) {
    if (!has_updated_version(s, k)) continue;
    if (!s.b.FINAL && k <= s.NUMFL && AFN(k, 2).blank()) continue;
    if (updated_name_repeated(s, k, err)) {
      if (!isfatal(err)) error_return("E-Update file name problem", kWho, err);
      return;
    }
  }
  for (int32_t k = 1; k <= s.ntot2; ++k) {
    if (!has_updated_version(s, k)) continue;
    // (Under NUD no data file's version is made; an unnamed SUI file left
    // no row of its own, name_row having cleared SAVEFI.)
    if (!s.b.FINAL && k <= s.NUMFL) continue;
    bool ok = false;
    create_row(s, k, ok, err);
    if (isfatal(err)) return;
    if (!ok) return error_return("E-Unable to open updated data file", kWho, err);
  }
}

}  // namespace qm::binding
