// Section 3 of ZVOADF: the intermediate updated versions 3 to 9, one root
// for each updated Header Array file and one for the extra data, each
// needed version created exclusively and removed once to prove its name.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "data/binding_steps.hpp"
#include "data/data_binding.hpp"
#include "data/file_name_entries.hpp"
#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm::binding {

using namespace JVINC5;

namespace {

// The first used text file of type "old" or "wuv" (0: none): text data are
// updated when there is one.
int32_t text_row(const Binder& s) {
  for (int32_t k = 1; k <= s.NUMFL; ++k) {
    if (FLSM(k) != 0 && eq(FLFM(k), "t") && (eq(FLTYP(k), "old") || eq(FLTYP(k), "wuv"))) {
      return k;
    }
  }
  return 0;
}

// (single_one_step_run, of the binder's settings.)
bool single_one_step(const Binder& s) {
  return single_one_step_run(s.b.NMSOL, s.b.MSTSL[0], s.b.METHOD, s.b.STEPV);
}

// Steps 4 to 6: the "intermediate file" statements.
void intermediate_statements(Binder& s, Chr err) {
  for (;;) {
    const int32_t num = next_statement("intermediate file", err);
    if (isfatal(err)) return;
    if (num == 0) return;
    const int32_t i = statement_file(s, num, 2, err);
    if (isfatal(err)) return;
    if (!AFN(i, 3).blank()) {
      semantic_error(num, err);
      if (isfatal(err)) return;
      KQTO2(R"(\n \%\% Name of intermediate version of file '%t')",
            R"(\n  has been specified twice on the Command file.)", FLLNAM(i), " ", 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Intermediate file name specified twice", kWho, err);
    }
    statement_word(num, 4, AFN(i, 3), err);
    if (isfatal(err)) return;
    replace_cmf(s, AFN(i, 3), err);
    if (isfatal(err)) return;
  }
}

// Step 7: whether row k gets intermediate names; a file read but not
// updated gets its original as versions 8 and 9.
void choose_row(Binder& s, int32_t k, bool& handled, Chr err) {
  handled = false;
  if (k == s.NUMFL + 1) {
    handled = true;
    return;
  }
  const bool wuv = eq(FLTYP(k), "wuv");
  const bool considered = FLSM(k) != 0 && (wuv || eq(FLTYP(k), "old")) && eq(FLFM(k), "h") &&
                          !single_one_step(s);
  if (!considered) return;
  if (wuv || eq(FLUDST(k), "y")) {
    handled = true;
    return;
  }
  if ((s.b.NSUBI > 1 || s.b.AUTOACC) && s.b.FROMEQ) {
    KQTO2(R"(\n \%\% Nothing on data file with logical name '%t' is %s.)",
          R"(\n Consequently, at present you cannot carry out this)", FLLNAM(k), "updated", 0, 0,
          err);
    if (failed(err, kWho)) return;
    KQTO2("  simulation starting from existing Equations and BCV files.",
          R"(\n Please re-run this starting from the original data\n%s)",
          "  files (rather than from the Equations/BCV files).", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    return error_return("E-Must start from original data", kWho, err);
  }
  AFN(k, 8).assign(AFN(k, 1));
  AFN(k, 9).assign(AFN(k, 1));
}

// Whether root is the default root of one of the data files.
bool data_root(const Binder& s, const std::string& root) {
  for (int32_t j = 1; j <= s.NUMFL; ++j) {
    const std::string other = AFN(j, 2).trimmed();
    if (static_cast<int32_t>(other.size()) <= s.L) continue;
    if (same_place(s, CChr(root), CChr(other.substr(0, other.size() - static_cast<size_t>(s.L))))) return true;
  }
  return false;
}

// The root of the extra data's versions with saved formula(initial) data:
// the file's name less its suffix, as a data file's.  Where that root is
// no good (a last part of the suffix's length or less would cut into the
// folder's name, as "<cmf>" gives; "upd.sui" beside "upd.har" would repeat
// the data's root), the whole name serves ("upd.sui.ud5"), so that the
// versions SUP keeps are never the temporary root's, which every later
// multi-step run in the folder needs; the temporary root only when that
// too is a data file's root.
std::string formula_initial_root(const Binder& s) {
  const std::string name = s.b.FINAME.trimmed();
  const size_t slash = name.find_last_of('/');
  const size_t base = slash == std::string::npos ? name.size() : name.size() - slash - 1;
  if (static_cast<int32_t>(base) > s.L) {
    const std::string root = name.substr(0, name.size() - static_cast<size_t>(s.L));
    if (!data_root(s, root)) return root;
  }
  return base == 0 || data_root(s, name) ? "" : name;
}

// Step 8: the default root of row k (blank: none).
std::string default_root(const Binder& s, int32_t k, int32_t T) {
  const bool extra = k == s.NUMFL + 1;
  const bool textupd = T > 0;
  if (extra && s.b.EXTIF && !s.b.TERMD && !s.b.SAVEFI && !textupd) return "";
  if (!s.b.UPDATES) return "";
  const int32_t row = extra && !s.b.TERMD && !s.b.SAVEFI ? T : k;
  if (row < 1 || row > s.MMNFL) return "";
  // The extra row of saved formula(initial) data has its final name in the
  // binder's own field, not in AFN: its versions are named after it, so
  // that those SUP keeps are the user's files, not the temporary root's.
  const bool fi = extra && s.b.SAVEFI && !s.b.TERMD;
  if (fi) return formula_initial_root(s);
  const std::string name = AFN(row, 2).trimmed();
  if (static_cast<int32_t>(name.size()) <= s.L) return "";
  return name.substr(0, name.size() - static_cast<size_t>(s.L));
}

// AFN(k, 3..9) := root + the suffixes of "ud3" .. "ud9"; a root too long
// for them is refused (suffixed_name), never cut.
void seven_names(Binder& s, int32_t k, const std::string& root, Chr err) {
  for (int32_t v = 3; v <= 9; ++v) {
    suffixed_name(CChr(root), s.sfx[static_cast<size_t>(v - 3)], AFN(k, v), err);
    if (failed(err, kWho)) return;
  }
}

// Step 10: the names of row k from the Command file and the defaults.
void command_file_names(Binder& s, int32_t k, int32_t T, Chr err) {
  const std::string def = default_root(s, k, T);
  std::string root;
  if (k == s.NUMFL + 1) {
    bool found = false;
    single_value("intermediate extra data =", 5, found, AFN(k, 3), err);
    if (isfatal(err)) return;
    if (found) {
      replace_cmf(s, AFN(k, 3), err);
      if (isfatal(err)) return;
      root = AFN(k, 3).trimmed();
    } else {
      root = def.empty() ? program_version_root(0) : def;
    }
  } else if (!AFN(k, 3).blank()) {
    root = AFN(k, 3).trimmed();
  } else if (!def.empty()) {
    root = def;
  } else {
    const std::string digits = std::to_string(k);
    if (digits.size() > 4) return internal_error("E-LCHINT too large", kWho, err);
    root = program_version_root(k);
  }
  seven_names(s, k, root, err);
}

// Steps 9 and 11: the root of row k asked for.
void prompted_names(Binder& s, int32_t k, int32_t T, Chr err) {
  const std::string def = default_root(s, k, T);
  KQTO(R"(\n Name of file to use for intermediate updated versions)", err);
  if (failed(err, kWho)) return;
  if (k == s.NUMFL + 1) {
    KQTO("   of extra data. (No suffix is necessary.)", err);
  } else {
    KQTO1("   of data file with logical name '%t'.", FLLNAM(k), 0, err);
  }
  if (failed(err, kWho)) return;
  if (!def.empty()) {
    KQTO(" Enter carriage-return to use the name:", err);
    if (failed(err, kWho)) return;
    KQTO1("   '%t'", def, 0, err);
    if (failed(err, kWho)) return;
  }
  KQINCS(AFN(k, 3), err);
  if (failed(err, kWho)) return;
  if (AFN(k, 3).blank() && !def.empty()) {
    seven_names(s, k, def, err);
    return;
  }
  const int32_t n = std::max(AFN(k, 3).len_trim(), 1);
  const int32_t most = AFN(k, 3).len() - s.L;
  seven_names(s, k, AFN(k, 3).sub(1, std::min(n, most)).str(), err);
}

// A version the run needs that stands in the way, or "": a file under its
// name that the run will not replace (one SUP does not keep, or one in
// use).  Then SUP replaces nothing either, so that a run refused there has
// not first deleted the versions an earlier run kept.
std::string version_refused(const Binder& s) {
  for (int32_t k = 1; k <= s.ntot3 && k < static_cast<int32_t>(s.inter.size()); ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    for (int32_t v = 3; v <= 9; ++v) {
      if (!needs_version(s, k, v)) continue;
      const std::string name = AFN(k, v).trimmed();
      if (name.empty() || !unitio::exists(name)) continue;
      if (!kept_by_sup(s, k, v) || !std::filesystem::is_regular_file(name) || file_in_use(name)) return name;
    }
  }
  return "";
}

// The root of row k's versions (their names less the suffix), or "".
std::string root_of(const Binder& s, int32_t k) {
  const std::string name = AFN(k, 3).trimmed();
  if (static_cast<int32_t>(name.size()) <= s.L) return "";
  return name.substr(0, name.size() - static_cast<size_t>(s.L));
}

// Whether the run holds a row's root now (unitio::hold_root); false: another
// run holds it, and root_taken says so.
bool held_root(Binder& s, const std::string& root) {
  if (root.empty() || unitio::hold_root(root)) return true;
  s.root_taken = true;
  return false;
}

// Step 13: each version row k needs, created exclusively and removed.
// ok false: the version named failed could not be created (an existing
// file is never touched, except a version SUP keeps: it is one of the
// results a run like this one leaves, replaced as its other results are,
// unless it is a file in use, which is refused as any other).
// Once every version of the row is proved, the row's versions are claimed
// as this run's (DataUnits::CLAIMS).
void create_row(Binder& s, int32_t k, bool& ok, std::string& failed_name, Chr err) {
  ok = true;
  // The run holds the row's root for the rest of the run: two runs at once
  // using one root (the program's own, KQXXX, is every job's in a folder)
  // took each other's versions between their steps, where a run holds
  // none of them, and one or both failed.  The later one is refused here,
  // before either has made a version.
  s.root_taken = false;
  s.trial_status = 0;
  const std::string root = root_of(s, k);
  if (!held_root(s, root)) {
    ok = false;
    failed_name = AFN(k, 3).trimmed();
    return;
  }
  for (int32_t v = 3; v <= 9; ++v) {
    if (!needs_version(s, k, v)) continue;
    ZVCFN(s.MMNFL, AFN, k, v, err);
    if (failed(err, kWho)) return;
    const std::string name = AFN(k, v).trimmed();
    if (kept_by_sup(s, k, v) && std::filesystem::is_regular_file(name) && !file_in_use(name) &&
        version_refused(s).empty() && unitio::remove_file(name) == 0) {
      KQTO1(R"(\n  (Existing file \b'%s'\b has been deleted.))", name, 0, err);
      if (failed(err, kWho)) return;
    }
    if (const int32_t st = open_trial(s, AFN(k, v)); st != 0) {
      // (A root not to be used after all is not held: a prompted run asks
      // for another.)
      if (!root.empty()) unitio::let_root_go(root);
      s.trial_status = st;
      ok = false;
      failed_name = AFN(k, v).trimmed();
      return;
    }
    AFS(k, v).assign("w");
    if (const int32_t st = close_trial(s); st != 0) {
      // (Made but not to be deleted: refused as a name not to be opened.)
      AFS(k, v).assign(" ");
      if (!root.empty()) unitio::let_root_go(root);
      s.trial_status = st;
      ok = false;
      failed_name = AFN(k, v).trimmed();
      return;
    }
    AFS(k, v).assign("n");
  }
  for (int32_t v = 3; v <= 9; ++v) {
    if (needs_version(s, k, v)) s.du.CLAIMS.push_back({k, 0, v});
  }
}

// The other files under the intermediate names named so far that exist
// already, other than the refused one and the versions SUP keeps (those
// are replaced): a run stopped midway leaves several, and naming them all
// at once spares a rerun for each.
std::vector<std::string> other_leftovers(const Binder& s, const std::string& refused) {
  std::vector<std::string> found;
  for (int32_t k = 1; k <= s.ntot3 && k < static_cast<int32_t>(s.inter.size()); ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    for (int32_t v = 3; v <= 9; ++v) {
      if (!needs_version(s, k, v) || kept_by_sup(s, k, v)) continue;
      const std::string name = AFN(k, v).trimmed();
      if (name.empty() || name == refused || !unitio::exists(name)) continue;
      if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
    }
  }
  return found;
}

// With a Command file, the statement that names the refused version's set:
// the program's own roots ("KQXXX" for the extra data) are one name for
// every job in a folder, so another job there is refused without it.
void name_statement(const Binder& s, const std::string& name, Chr err) {
  if (!s.cmf) return;
  for (int32_t k = 1; k <= s.ntot3 && k < static_cast<int32_t>(s.inter.size()); ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    for (int32_t v = 3; v <= 9; ++v) {
      if (AFN(k, v).trimmed() != name) continue;
      const std::string statement = k == s.NUMFL + 1 ? std::string("\"intermediate extra data = ... ;\"")
                                                     : "\"intermediate file " + FLLNAM(k).trimmed() + " = ... ;\"";
      KQTO1(R"(\n (A statement in the Command file can name these files:\n  %t))", statement, 0, err);
      return;
    }
  }
}

// A version could not be created: what stopped it, naming the file, then
// the question whether to try another name.  again true: ask for the row
// again.  A file that exists already (left by an earlier run, a run's still
// going, or not the run's at all) is refused, never replaced; the others of
// the run's names that exist are listed with it.
void not_created(const Binder& s, const std::string& name, bool& again, Chr err) {
  if (s.trial_status == EMFILE || s.trial_status == ENFILE) {
    // No file handle left: the advice every open gives then.
    OPNOFH(CChr(name), static_cast<int32_t>(name.size()), s.trial_status, err);
    if (isfatal(err)) return;
  }
  KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name, 0, err);
  if (failed(err, kWho)) return;
  if (s.root_taken) {
    KQTO(" Another run of this program in this folder is using files of this name now;", err);
    if (failed(err, kWho)) return;
    KQTO("  they are not replaced: choose another name, or wait for that run to end.", err);
  } else if (name_taken(name)) {
    // A file of this run under the name (its log, an input, an output it
    // keeps) is named as that: removing it is not the answer.  (A link
    // whose target is not there is an entry of the name all the same.)
    std::string own;
    if (const RUNINP::Input* in = input_file_at(name)) {
      own = in->what;
    } else if (const RUNINP::Input* out = kept_output_at(name)) {
      own = out->what;
    } else if (const int32_t holder = unitio::unit_holding(name); holder >= 0) {
      own = "open in this run (as '" + unitio::name_of(holder) + "')";
    }
    if (own.empty() && unitio::held_by_another(name)) {
      KQTO(" Another run of this program is writing a file of this name now;", err);
      if (failed(err, kWho)) return;
      KQTO("  it is not replaced: choose another name, or wait for that run to end.", err);
    } else if (own.empty()) {
      // Between its steps a run holds its intermediate files closed, so
      // the file may be a live run's: the advice must not be to remove it.
      KQTO(" A file of this name exists already: an earlier run left it, or a run", err);
      if (failed(err, kWho)) return;
      KQTO("  still going uses it. It is not replaced: choose another name, or", err);
      if (failed(err, kWho)) return;
      KQTO("  remove it once no run in this folder is using it.", err);
    } else {
      KQTO1(R"( The file of this name is one this run uses: it is %t;)", own, 0, err);
      if (failed(err, kWho)) return;
      KQTO("  it is not replaced: choose another name.", err);
    }
    if (failed(err, kWho)) return;
    const std::vector<std::string> others = other_leftovers(s, name);
    if (!others.empty()) {
      KQTO(" Files of these other intermediate names of the run exist as well:", err);
      for (const std::string& o : others) {
        if (failed(err, kWho)) return;
        KQTO1(R"(   \b'%t')", o, 0, err);
      }
    }
  } else {
    KQTO2(R"(\n This may be because this is not a legal file name, or)",
          R"(\n an existing version of this file may be in use\n%s\n%s)",
          " in another application. If so, you will need to close the",
          " file in that application before proceeding here.", 0, 0, err);
  }
  if (failed(err, kWho)) return;
  name_statement(s, name, err);
  if (failed(err, kWho)) return;
  KQTO1(R"(\n Unable to open one of the intermediate %s)", "update files.", 0, err);
  if (failed(err, kWho)) return;
  KQDFNM(again, err);
  if (failed(err, kWho)) return;
  if (!again) error_return("E-File not opened", kWho, err);
}

}  // namespace

// The versions of the multi-step solutions of a model file (or of the
// extra data, when they are the user's), all of them or the last one's.
bool kept_by_sup(const Binder& s, int32_t k, int32_t v) {
  // The extra row's versions hold data the user gets back only with saved
  // formula(initial) data or updated terminal data of its own.
  const bool extra_kept = k == s.NUMFL + 1 && (s.b.SAVEFI || (s.b.TERMD && FLUDST(k).trimmed() == "y"));
  if ((k > s.NUMFL && !extra_kept) || v < 5 || v > 7) return false;
  // The run sets SUP to none before its loops with several subintervals or
  // one solution (it keeps nothing then): such a run replaces nothing.
  if (s.b.NSUBI != 1 || s.b.NMSOL == 1) return false;
  return s.b.SUPOPT == 'a' || (s.b.SUPOPT == 'l' && v - 4 == s.b.NMSOL);
}

bool needs_version(const Binder& s, int32_t k, int32_t v) {
  const int32_t m = s.b.NMSOL, n = s.b.NSUBI;
  switch (v) {
    case 3:
    case 4: return s.b.STEPV;
    case 5: return k == s.NUMFL + 1 || m != 1;
    case 6: return m != 1;
    case 7: return m != 1 && m != 2;
    case 8: return s.b.AUTOACC || n != 1;
    case 9: return s.b.AUTOACC || (n != 1 && n != 2);
    default: return false;
  }
}

bool intermediate_root_repeated(Binder& s, int32_t k, Chr err) {
  for (int32_t j = 1; j < k; ++j) {
    if (!same_place(s, AFN(j, 5), AFN(k, 5))) continue;
    const int32_t n = AFN(k, 5).len_trim();
    const std::string root = AFN(k, 5).sub(1, std::max(n - s.L, 1)).str();
    KQTO2(R"(\n \%\% Names excluding suffix for %s)",
          R"(\n  be different for different logical files.)", "updated data files must", " ", 0, 0,
          err);
    if (failed(err, kWho)) return true;
    KQTOG("t", 0, " But you have used the same name excluding ",
          R"(suffix '%t'\n  for logical files '%t')", " and '%t'.", root, logical_name(s, j),
          logical_name(s, k), 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return true;
    name_clash_end(s, "E-Intermediate file name problem", err);
    return true;
  }
  return false;
}

void prompted_intermediate_row(Binder& s, int32_t k, Chr err) {
  const int32_t T = text_row(s);
  for (;;) {
    prompted_names(s, k, T, err);
    if (isfatal(err)) return;
    for (int32_t v = 3; v <= 9; ++v) {
      if (!needs_version(s, k, v)) continue;
      check_against_originals(s, AFN(k, v), k, v, err);
      if (isfatal(err)) return;
    }
    const bool repeated = intermediate_root_repeated(s, k, err);
    if (isfatal(err)) return;
    if (repeated) continue;
    bool ok = false;
    std::string name;
    create_row(s, k, ok, name, err);
    if (isfatal(err)) return;
    if (ok) return;
    bool again = false;
    not_created(s, name, again, err);
    if (isfatal(err)) return;
  }
}

void name_intermediate_versions(Binder& s, Chr err) {
  KQSEFO(false);
  const int32_t T = text_row(s);
  s.ntot3 = s.NUMFL;
  if (s.b.EXTIF || T > 0) {
    const bool multi = s.b.NMSOL >= 2 || s.b.TERMD || s.b.SAVEFI || T > 0 ||
                       (eq(s.b.METHOD, "gragg") && s.b.STEPV) || s.b.MSTSL[0] > 1;
    if (multi) {
      s.ntot3 = s.NUMFL + 1;
      TSTLEI(s.ntot3, s.MMNFL, "E 1 430", err);
      if (failed(err, kWho)) return;
    }
  }
  if (s.cmf) {
    intermediate_statements(s, err);
    if (isfatal(err)) return;
  }
  for (int32_t k = 1; k <= s.ntot3; ++k) {
    bool handled = false;
    choose_row(s, k, handled, err);
    if (isfatal(err)) return;
    if (!handled) continue;
    s.inter[static_cast<size_t>(k)] = 1;
    if (s.cmf) {
      command_file_names(s, k, T, err);
      if (isfatal(err)) return;
    } else {
      prompted_intermediate_row(s, k, err);
      if (isfatal(err)) return;
    }
  }
  if (!s.cmf) KQSEFO(true);
}

void create_intermediate_versions(Binder& s, Chr err) {
  for (int32_t k = 1; k <= s.ntot3; ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    if (intermediate_root_repeated(s, k, err)) {
      if (!isfatal(err)) error_return("E-Intermediate file name problem", kWho, err);
      return;
    }
  }
  // The roots are held before any version in the way is looked for: a
  // version another run has made is refused as that run's.
  for (int32_t k = 1; k <= s.ntot3; ++k) {
    if (!s.inter[static_cast<size_t>(k)] || held_root(s, root_of(s, k))) continue;
    bool again = false;
    not_created(s, AFN(k, 3).trimmed(), again, err);
    if (isfatal(err)) return;
    return error_return("E-File not opened", kWho, err);
  }
  // (The version that stands in the way is named first: the others are
  // not replaced then.)
  if (const std::string refused = version_refused(s); !refused.empty()) {
    bool again = false;
    not_created(s, refused, again, err);
    if (isfatal(err)) return;
    return error_return("E-File not opened", kWho, err);
  }
  for (int32_t k = 1; k <= s.ntot3; ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    bool ok = false;
    std::string name;
    create_row(s, k, ok, name, err);
    if (isfatal(err)) return;
    if (ok) continue;
    bool again = false;
    not_created(s, name, again, err);
    if (isfatal(err)) return;
    // With a Command file the names cannot be given again.
    return error_return("E-File not opened", kWho, err);
  }
  KQSEFO(true);
}

}  // namespace qm::binding

namespace qm {

bool single_one_step_run(int32_t nsol, int32_t first_steps, CChr method, bool step_versions) {
  return nsol == 1 && first_steps <= 1 && !(eq(method, "gragg") && step_versions);
}

std::string program_version_root(int32_t k) {
  const std::string root = "KQXXX";
  if (k <= 0) return root;
  const std::string digits = std::to_string(k);
  return root.substr(0, root.size() - std::min(digits.size(), root.size())) + digits;
}

}  // namespace qm
