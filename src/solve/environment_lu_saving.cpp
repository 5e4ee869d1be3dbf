// FXESV, FXUSP: saving the Environment and LU files; the pivot threshold.
#include "solve/environment_lu_saving.hpp"

#include <cmath>

#include "closure/environment_file.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/ask_file_names.hpp"
#include "files/file_position.hpp"
#include "files/file_names.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/command_store.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The value of a statement of the Command file (its fourth word).
void statement(CChr keys, CChr kind, bool& found, Chr word, float& rval, Chr err) {
  // ival only fills the integer slot of CMPSC and is dropped. The callers ask for kind "c" and use
  // word, or for kind "r" and use rval.
  int32_t ival = 0;
  CMPSC(keys, kind, 4, found, word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
        KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
}

// The answer from the terminal: "e", "l", "b" or "n".
void ask(const EnvSaveArgs& a, Chr answer, Chr err) {
  // Without a simulation, or with an old LU file in use, no new LU file can be saved, so the
  // question and the accepted letters leave out "l" and "b".
  if (a.simulation == 0 || a.USELU != 0) {
    KQTO(R"(\n  Do you wish to save an Environment file  [e] or not [N]?)", err);
    if (isfatal(err)) return;
    ANSCK(answer, " en", err);
  } else {
    // The full flag only chooses between the one-line prompt and the longer menu; both accept the
    // same four letters.
    bool full = false;
    KQFPRT(full, err);
    if (isfatal(err)) return;
    if (!full) {
      KQTO(R"(\n  Save E(nvironment file) L(U file) B(oth) N(one:default) ?)", err);
    } else {
      KQTO(R"(\n  Do you wish to save an)", err);
      if (isfatal(err)) return;
      KQTO2("  LU file                     [l]", R"(\n  or an Environment file      [e])", " ",
            " ", 0, 0, err);
      if (isfatal(err)) return;
      KQTO2("  or both of these            [b]", R"(\n  or neither of these?        [N] (the default))",
            " ", " ", 0, 0, err);
    }
    if (isfatal(err)) return;
    ANSCK(answer, " lebn", err);
  }
  if (isfatal(err)) return;
  // A blank is among the accepted letters and stands for the default, so it becomes "n" here and
  // FXESV need not test for it.
  if (answer.first() == ' ') answer.assign("n");
}

// The answer from the Command file, with the names of the files wanted.
void read_statements(const EnvSaveArgs& a, Chr answer, Chr envname, Chr luname, CChr envsfx,
                     CChr lusfx, Chr err) {
  // Each flag records whether its statement was present. The two together give the same single
  // letter that ask would return, so FXESV handles both sources alike.
  bool env = false, lu = false;
  float rval = 0.0f;
  statement("save Environment file", "c", env, envname, rval, err);
  if (isfatal(err)) return;
  if (env) {
    replace_cmf(envname, err);
    if (isfatal(err)) return;
    KQOMSF(envname, envsfx, err);
    if (isfatal(err)) return;
    // When an Environment file is being modified, the new one must not take its name. The old name
    // is copied because KQOMSF works in place, and it gets the same suffix treatment so that the
    // two names are compared in the same form.
    if (a.modifying != 0) {
      Text<512> old(a.oldenv);
      KQOMSF(old, envsfx, err);
      if (isfatal(err)) return;
      bool same = false;
      ICCEQ2(envname, old, same, err);
      if (isfatal(err)) return;
      if (same) {
        KQTO1(R"(\n \%\% Cannot save a new Environment file with same name%t)",
              " as the old Environment file being modified.", 0, err);
        if (isfatal(err)) return;
        return error_return("E-Modify/Save Environment file must not have same name", "FXESV", err);
      }
    }
  }
  statement("save LU file", "c", lu, luname, rval, err);
  if (isfatal(err)) return;
  if (lu) {
    // The terminal prompt never offers these two cases, but a Command file can still ask for them,
    // so they are refused here before any file is opened.
    if (a.USELU != 0) {
      KQTO(R"(\n Cannot save an LU file when are using one.)", err);
      if (isfatal(err)) return;
      return error_return("E-Cannot save LU file", "FXESV", err);
    }
    if (a.simulation == 0) {
      KQTO(R"(\n Cannot save an LU file when are not doing a simulation.)", err);
      if (isfatal(err)) return;
      return error_return("E-Cannot save LU file", "FXESV", err);
    }
    replace_cmf(luname, err);
    if (isfatal(err)) return;
    KQOMSF(luname, lusfx, err);
    if (isfatal(err)) return;
  }
  // With only the Environment statement present this gives "e", with only the LU statement "l",
  // with both "b" and with neither "n".
  answer.assign(env && lu ? "b" : env ? "e" : lu ? "l" : "n");
}

// Opens, heads and (Environment file) closes one of the two files.
void one_file(const EnvSaveArgs& a, bool lufile, bool cmdfile, CChr given, CChr suffix,
              int32_t mmrli, int32_t mmrlch, Chr err) {
  Text<512> name;
  bool ok = false;
  // At the terminal given is empty and OPAPPS supplies the name under the heading; with a Command
  // file the name is already known and OPFLPS opens it.
  if (!cmdfile) {
    // The heading and, on the line below it, its underline.
    if (lufile)
      KQTO2(R"(\n  NAME OF LU FILE TO BE SAVED)", R"(\n  ---------------------------)", " ", " ", 0, 0,
            err);
    else
      KQTO2(R"(\n  NAME OF ENVIRONMENT FILE TO BE SAVED)", R"(\n  ------------------------------------)",
            " ", " ", 0, 0, err);
    if (isfatal(err)) return;
    OPAPPS(a.unit, "new", "unformatted", suffix, name, ok, err);
  } else {
    KQTO(" ", err);
    if (isfatal(err)) return;
    // (A name too long for its field is the user's, refused in words.)
    suffixed_name(given, suffix, name, err);
    // A name that does not fit stops here, before OPFLPS is called.
    if (isfatal(err)) return;
    OPFLPS(a.unit, "new", "unformatted", given, suffix, name, ok, err);
  }
  // Set straight after the open, before the error test, so the caller's flag follows ok even when
  // this returns early. A failure of WREN4 below sets it back to 0.
  if (lufile && a.newlu != nullptr) *a.newlu = ok ? 1 : 0;
  // An open that did not succeed without a fatal error also ends here, with nothing written.
  if (isfatal(err) || !ok) return;
  const ClosureRecords& c = a.closure;
  WREN4(a.unit, c.modelname, c.version, c.identifier, c.NVAR, *c.names, c.sizes, c.exocounts,
        c.endcounts, c.mmlist, c.exoT, c.exolist, c.endT, c.endlist, mmrli, mmrlch, err);
  if (isfatal(err)) {
    // The delete reports into an error text of its own, so that the failure of WREN4 stays in err
    // for the caller. The half-written file is not kept.
    ErrText e2;
    CLFILE(a.unit, "delete", e2);
    if (lufile && a.newlu != nullptr) *a.newlu = 0;
    return;
  }
  // The LU file stays open on the unit with only its head written, since its factors are still to
  // come.
  if (lufile) return;
  KQIEFN(0, a.unit, " Saved Environment file", err);
  if (isfatal(err)) return;
  // Kept from now on: no later new file of the run may take its name.
  const std::string saved = unitio::name_of(a.unit);
  // The name was fetched from the unit beforehand, while the file was still connected to it. It is
  // noted as kept only if the close succeeds.
  CLFILE(a.unit, "keep", err);
  if (!isfatal(err)) note_kept_output(saved, "the Environment file this run saved");
}

}  // namespace

void FXESV(const EnvSaveArgs& a, Chr err) {
  Text<12> envsfx, lusfx;
  int32_t len = 0, mmrli = 0, mmrlch = 0;
  KQSUF("env", envsfx, len, err);
  if (failed(err, "FXESV")) return;
  KQSUF("lu", lusfx, len, err);
  if (failed(err, "FXESV")) return;
  KQBNF1("mmrli", mmrli, err);
  if (failed(err, "FXESV")) return;
  KQBNF1("mmrlch", mmrlch, err);
  if (failed(err, "FXESV")) return;
  // Cleared before any choice is made, so answers "n" and "e" leave it at 0; only one_file for the
  // LU file can raise it.
  if (a.newlu != nullptr) *a.newlu = 0;
  bool cmdfile = false;
  KQCMDF(cmdfile, err);
  if (failed(err, "FXESV")) return;
  Text<1> answer;
  Text<512> envname, luname;
  if (!cmdfile)
    ask(a, answer, err);
  else
    read_statements(a, answer, envname, luname, envsfx, lusfx, err);
  if (failed(err, "FXESV")) return;
  const char c = answer.first();
  if (c == 'n') return;
  // For "b" the Environment file must come first. Both files use the same unit, and one_file
  // closes the Environment file but leaves the LU file open on it.
  if (c == 'e' || c == 'b') {
    one_file(a, false, cmdfile, envname, envsfx, mmrli, mmrlch, err);
    if (failed(err, "FXESV")) return;
  }
  if (c == 'l' || c == 'b') {
    one_file(a, true, cmdfile, luname, lusfx, mmrli, mmrlch, err);
    if (failed(err, "FXESV")) return;
  }
}

void saved_file_names_fit(Chr err) {
  constexpr const char* kWho = "saved_file_names_fit";
  bool cmdfile = false;
  KQCMDF(cmdfile, err);
  if (failed(err, kWho)) return;
  // At the terminal the names are not typed until FXESV runs, so there is nothing to test yet.
  if (!cmdfile) return;
  struct Saved {
    const char* keys;
    const char* code;
  };
  for (const Saved& f : {Saved{"save Environment file", "env"}, Saved{"save LU file", "lu"}}) {
    bool found = false;
    Text<512> root;
    Text<12> sfx;
    saved_file_statement(f.keys, f.code, found, root, sfx, err);
    if (failed(err, kWho)) return;
    if (!found) continue;
    // The joined name is thrown away; only the error that suffixed_name may raise matters here.
    Text<512> name;
    suffixed_name(root, sfx, name, err);
    if (failed(err, kWho)) return;
  }
}

namespace {

// The value of U an old LU file holds (record "UVAL").
void read_old_u(int32_t oldlu, float& U, Chr tag, Chr err) {
  // POSFIL looks for the "UVAL" record from the start of the file, wherever earlier reads left the
  // unit.
  records::rewind(oldlu);
  Text<4> work;
  POSFIL(oldlu, "UVAL", work, err);
  if (failed(err, "FXUSP")) return;
  char t[4] = {' ', ' ', ' ', ' '};
  const int32_t st = records::read(oldlu, {{t, 4}, {&U, 4}});
  // A record too short for the tag and U is reported in the same way as the end of the file; other
  // nonzero statuses get the read error below with their value.
  if (st == -1 || st == records::kShortRecord) {
    KQTO2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", oldlu, 0, err);
    if (failed(err, "FXUSP")) return;
    return error_return("E--END OF FILE DURING READ", "FXUSP", err);
  }
  if (st != 0) {
    KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
          R"(\n     (IOSTAT value is %i.))", " ", " ", oldlu, st, err);
    if (failed(err, "FXUSP")) return;
    return error_return("E--READ ERROR", "FXUSP", err);
  }
  tag.assign(CChr(t, 4));
  // This test has to be separate from the range test, because a NaN compares false with both 0 and
  // 1 and would pass it.
  if (!std::isfinite(U)) return damaged_file(oldlu, "LU", "its pivot threshold U is not a number", "FXUSP", err);
  // (The program saves U between zero and one, clamped where it was given:
  // another value is damage, and taken clamped it turned off the check of
  // the file's factors, whose bound follows U.)
  if (U < 0.0f || U > 1.0f)
    return damaged_file(oldlu, "LU", "its pivot threshold U is not between zero and one", "FXUSP", err);
  KQTOG("t", 0, R"(\n Value of U from old LU file is %r)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
        U, 0.0f, err);
  if (failed(err, "FXUSP")) return;
}

}  // namespace

// U comes from one of three sources and then goes through a common clamp and report. A value from
// an old LU file has already been held to 0..1 by read_old_u, so the clamp acts on typed or
// Command file values.
void FXUSP(int32_t USELU, int32_t oldlu, float& U, Chr tag, Chr err) {
  if (USELU != 0) {
    read_old_u(oldlu, U, tag, err);
    // (A file without the record is not an LU file: named as any refused.)
    name_refused_file(oldlu, err);
    if (isfatal(err)) return;
  } else {
    bool cmdfile = false;
    KQCMDF(cmdfile, err);
    if (failed(err, "FXUSP")) return;
    if (!cmdfile) {
      KQTO1(R"(\n  Type in the value of the Harwell parameter %s.)",
            "for the sparse matrix routines", 0, err);
      if (failed(err, "FXUSP")) return;
      KQTO("  (It must be between zero and one.)", err);
      if (failed(err, "FXUSP")) return;
      KQINRL(U, err);
      if (failed(err, "FXUSP")) return;
    } else {
      bool found = false;
      Text<80> word;
      float rval = 0.0f;
      statement("Harwell parameter =", "r", found, word, rval, err);
      if (failed(err, "FXUSP")) return;
      // An absent statement is not an error: U is then 0.1 and no warning follows.
      U = found ? rval : 0.1f;
    }
  }
  bool warn = false;
  if (U < 0.0f || U > 1.0f) {
    // For example, 1.5 becomes 1 and -0.2 becomes 0; the run goes on with the clamped value.
    U = U < 0.0f ? 0.0f : 1.0f;
    warn = true;
    KQTO(R"( \%\%WARNING:  value of U must be between zero and one.)", err);
    if (failed(err, "FXUSP")) return;
    KQWRN("in", 1);
  }
  KQTOG("t", 0, R"(\n (Value of Harwell parameter U to be used is  %r.))", R"(\x)", R"(\x)", " ",
        " ", " ", 0, 0, U, 0.0f, err);
  if (failed(err, "FXUSP")) return;
  // The warning goes into err last, after the report of the value finally used, because that print
  // call shares err.
  if (warn) err.assign("W-U must be between zero and one");
}

}  // namespace qm
