// ZVOADF: the preparation and the end of the binding of data files, the
// checks of names shared by its sections, and the Command-file questions
// they ask.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cmdfile/name_lookup.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "data/binding_steps.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm::binding {

using namespace JVINC5;

int32_t next_statement(CChr keys, Chr err) {
  int32_t num = 0;
  CMGNCK(keys, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, err);
  if (failed(err, kWho)) return 0;
  return num;
}

void statement_word(int32_t num, int32_t n, Chr word, Chr err) {
  int32_t end = 0;
  value_word(word, num, 1, end, n, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
             KQCM::CMEN.view(), kWho, err);
}

void semantic_error(int32_t num, Chr err) {
  const int32_t pos = std::abs(KQCM::CMST(num)) + 1;
  CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH, pos,
        KQCM::CMCH.view(), err);
  if (failed(err, kWho)) return;
}

int32_t statement_file(const Binder& s, int32_t num, int32_t n, Chr err) {
  Text<512> word;
  statement_word(num, n, word, err);
  if (isfatal(err)) return 0;
  bool found = false;
  int32_t i = 0;
  if (s.NUMFL > 0) {
    GICFD(word, s.MMNFL, FLLNAM, 1, s.NUMFL, found, i, err);
    if (failed(err, kWho)) return 0;
  }
  if (found) return i;
  semantic_error(num, err);
  if (isfatal(err)) return 0;
  KQTO1(R"(\n \%\% Unknown logical file name '%t'.)", word, 0, err);
  if (failed(err, kWho)) return 0;
  error_return("E-Unknown logical file name", kWho, err);
  return 0;
}

void single_value(CChr keys, int32_t wordnum, bool& found, Chr word, Chr err) {
  int32_t ival = 0;
  float rval = 0.0f;
  CMPSC(keys, "c", wordnum, found, word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
        KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  if (failed(err, kWho)) return;
}

void replace_cmf(const Binder& s, Chr name, Chr err) {
  KQREPS("cmf", !s.cmroot.blank(), s.cmroot, name, err);
  if (failed(err, kWho)) return;
}

bool same(const Binder& s, CChr a, CChr b) { return same_file_name(a, b, s.casesens); }

bool same_place(const Binder& s, CChr a, CChr b) {
  if (same(s, a, b)) return true;
  std::error_code ec1, ec2;
  // (Folders and a link under the name followed: runctl/input_files.hpp.)
  const auto pa = file_place(a.trimmed(), ec1);
  const auto pb = file_place(b.trimmed(), ec2);
  return !ec1 && !ec2 && same_file_name(CChr(pa.string()), CChr(pb.string()), s.casesens);
}

void name_clash_end(const Binder& s, CChr code, Chr err) {
  if (s.recovery) {
    KQTO(" Please enter your answer again.", err);
    return;
  }
  KQTO1(" Please re-run the program and choose %s", "different names for one of these.", 0,
        err);
  if (failed(err, kWho)) return;
  error_return(code, kWho, err);
}

bool blank_answer(CChr name, Chr err) {
  if (name.first() != ' ') return false;
  KQTO(" Filenames should not begin with a blank character.", err);
  if (failed(err, kWho)) return true;
  return true;
}

bool another_name(const Binder& s, Chr err) {
  if (!s.recovery) return false;
  bool again = false;
  KQDFNM(again, err);
  if (failed(err, kWho)) return false;
  return again;
}

std::string logical_name(const Binder& s, int32_t k) {
  if (k >= 1 && k <= s.NUMFL) return FLLNAM(k).trimmed();
  return "extra data";
}

void check_against_originals(const Binder& s, CChr name, int32_t k, int32_t version, Chr err) {
  if (name.blank()) return;
  for (int32_t j = 1; j <= s.NUMFL; ++j) {
    // The formula(initial) file however spelt ("./tiny-data.har", a link to
    // it): it is made at the run's end, and would be refused only then.
    // (The versions are made now, and refused as the inputs they are.)
    if (k == 0 ? !same_place(s, AFN(j, 1), name) : !same(s, AFN(j, 1), name)) continue;
    const std::string own = k == 0 ? std::string("formula initial data") : logical_name(s, k);
    KQTO2(R"(\n \%\% The same name has been given for files with)",
          R"(\n  logical names '%t' and '%t'.)", own, FLLNAM(j), 0, 0, err);
    if (failed(err, kWho)) return;
    // (File j is read, or is a new file the model writes.)
    const std::string type = FLTYP(j).trimmed();
    const bool read = type == "old" || type == "wuv";
    KQTO1(R"( You must change one of these since one is for\n%s)",
          read ? "  original data and the other for updated data." : "  a new file and the other for updated data.",
          0, err);
    if (failed(err, kWho)) return;
    say_names_differ_in_case(AFN(j, 1), name, err);
    if (failed(err, kWho)) return;
    // An intermediate version's name is made by the run, not given for the
    // logical file: the two names above may differ, or be the same one.
    if (k != 0 && version >= 3) {
      KQTO2(R"( (The file \b'%t' is an intermediate version)", R"( of the data of '%t'.))", name,
            logical_name(s, k), 0, 0, err);
      if (failed(err, kWho)) return;
    }
    return error_return("E-File name conflict", kWho, err);
  }
}

void report_lines(Binder& s, CChr kind, bool text, int32_t k, int32_t unit, Chr err) {
  if (!s.report) return;
  ++s.iou;
  const std::string digits = std::to_string(s.iou);
  std::string line = "Lfile " + digits + " =";
  auto column = [&line](size_t col) {
    if (line.size() < col - 1) line.resize(col - 1, ' ');
  };
  column(15);
  line += text ? "text" : "HA";
  column(20);
  line += kind.trimmed();
  column(28);
  line += logical_name(s, k).substr(0, 18);
  line.resize(45, ' ');
  KQTOWE("f", s.rptun, "a", line);
  KQFNRP("File " + digits + " ", unit, err);
  if (failed(err, kWho)) return;
}

int32_t open_trial(const Binder& s, CChr name) {
  const std::string n = name.trimmed();
  if (n.empty()) return ENOENT;
  return unitio::open(s.du.WRUN, n, unitio::Access::create_excl, unitio::Form::unformatted);
}

int32_t close_trial(const Binder& s) {
  const std::string name = unitio::name_of(s.du.WRUN);
  const int32_t st = unitio::close(s.du.WRUN, true);
  if (name.empty() || !unitio::exists(name)) return 0;
  // (Removed, or the name led to another file, and a file under it again:
  // one another run made in that moment, not one the folder keeps; the
  // refusal names it so.)
  if (st == 0) return EEXIST;
  // (A folder that lets files be made but none deleted: the trial file
  // stays, named; the name cannot serve.)
  say_not_deleted(name, st);
  return st;
}

int32_t open_pseudo_trial(const Binder& s, CChr name, bool& existed) {
  const std::string n = name.trimmed();
  existed = !n.empty() && unitio::exists(n);
  if (n.empty()) return EINVAL;
  return unitio::open(s.du.WRUN, n, existed ? unitio::Access::readwrite : unitio::Access::create_excl,
                      unitio::Form::unformatted);
}

namespace {

// Steps 1 to 9: settings, units, suffixes, the Command-file root, clear
// tables.
void prepare(Binder& s, Chr err) {
  int32_t cs = 0;
  KQBNF1("case-sensitive file names", cs, err);
  if (failed(err, kWho)) return;
  s.casesens = cs != 0;
  if (!s.b.FIDATA) s.b.SAVEFI = false;
  KQCMDF(s.cmf, err);
  if (failed(err, kWho)) return;
  KQREC(s.recovery, err);
  if (failed(err, kWho)) return;
  Text<6> desc = "RDUN";
  KQUNI2("new", s.du.RDUN, desc, err);
  if (failed(err, kWho)) return;
  desc = "WRUN";
  KQUNI2("new", s.du.WRUN, desc, err);
  if (failed(err, kWho)) return;
  const std::vector<std::string> suffixes = version_suffixes(kWho, err);
  if (isfatal(err)) return;
  for (size_t v = 0; v < s.sfx.size(); ++v) s.sfx[v] = Text<4>(suffixes[v]);
  s.L = static_cast<int32_t>(suffixes[0].size());
  s.cmroot.blank_out();
  if (s.cmf) {
    const CChr name = KQBAS1::CMDFIL;
    const int32_t n = name.len_trim();
    bool cmfsuffix = false;
    if (n > 4) {
      ICCHEQ(name.sub(n - 3, n), ".cmf", cmfsuffix, err);
      if (failed(err, kWho)) return;
    }
    if (cmfsuffix) {
      if (n - 4 > s.cmroot.len()) return internal_error("E-CMROOT not long enough", kWho, err);
      s.cmroot = name.sub(1, n - 4);
    }
  }
  s.du.LFNORD = 0;
  s.du.LFVORD = 0;
  s.du.LFNOWR = 0;
  s.du.LFVOWR = 0;
  s.du.LFFOWR.blank_out();
  if (s.b.EXTIF) {
    TSTLEI(s.NUMFL + 1, s.MMNFL, "E 1 110", err);
    if (failed(err, kWho)) return;
  }
  for (int32_t i = 1; i <= s.MMNFL; ++i) {
    for (int32_t v = 1; v <= 9; ++v) AFN(i, v).blank_out();
    FLNTRU(i) = 0;
  }
  KQRPT(s.report, s.rptun, err);
  if (failed(err, kWho)) return;
}

}  // namespace

namespace {

// The formula(initial) file named like another file of the run: the clash
// (`line` names that file, `what` its %t) and the run's end with `code`.
void fi_clash(const Binder& s, CChr line, CChr what, CChr code, Chr err) {
  KQTO2(R"(\n \%\% The file for updated formula(initial) data \b'%t')", line, s.b.FINAME, what, 0, 0, err);
  if (failed(err, kWho)) return;
  name_clash_end(s, code, err);
}

}  // namespace

bool fi_is_updated_file(const Binder& s, Chr err) {
  // A file the run uses already (an input, however named, the Command or
  // Display file, a special file) would be refused only when made.
  if (refuse_new_file(s.b.FINAME.trimmed(), err)) {
    if (isfatal(err)) return true;
    // A file another run of the program holds (its own such file, an
    // output it made) ends the run as an updated data file of its name
    // does: no other name of this run is to be changed.
    if (!s.recovery && unitio::held_by_another(s.b.FINAME.trimmed())) {
      error_return("E-Unable to open updated data file", kWho, err);
      return true;
    }
    name_clash_end(s, "E-File name conflict", err);
    return true;
  }
  for (int32_t k = 1; k <= s.NUMFL; ++k) {
    if (AFN(k, 2).blank() || !same_place(s, s.b.FINAME, AFN(k, 2))) continue;
    fi_clash(s, R"(\n  is the updated data file of '%t'.)", logical_name(s, k), "E-File name conflict", err);
    return true;
  }
  return false;
}

namespace {

// The formula(initial) file is made at the run's end, when the
// intermediate versions still hold what the update after extrapolation
// reads: it may not be one of them (the version was deleted to make it,
// and the update then failed).
void fi_against_versions(const Binder& s, Chr err) {
  if (fi_is_updated_file(s, err) || isfatal(err)) return;
  // Nor the Environment or LU file the Command file has the run save (made
  // during the run, they would stand in its way only at its end).  Their
  // statements are looked at and left to the stage that saves the files.
  struct Saved {
    const char* keys;
    const char* suffix;
    const char* what;
  };
  for (const Saved& f : {Saved{"save Environment file", "env", "the Environment file"},
                         Saved{"save LU file", "lu", "the LU file"}}) {
    bool found = false;
    Text<512> name;
    Text<12> sfx;
    saved_file_statement(f.keys, f.suffix, found, name, sfx, err);
    if (failed(err, kWho)) return;
    if (!found) continue;
    // (The name without its suffix, which the file takes.)
    if (!same_place(s, s.b.FINAME, CChr(name.trimmed() + sfx.trimmed()))) continue;
    return fi_clash(s, R"(\n  is %t this run saves.)", f.what, "E-File name conflict", err);
  }
  for (const auto& [later, what] : s.b.LATER) {
    if (!same_place(s, s.b.FINAME, CChr(later))) continue;
    return fi_clash(s, R"(\n  is %t of this run.)", CChr(what), "E-File name conflict", err);
  }
  for (int32_t k = 1; k <= s.MMNFL; ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    for (int32_t v = 3; v <= 9; ++v) {
      if (!needs_version(s, k, v) || AFN(k, v).blank() || !same_place(s, s.b.FINAME, AFN(k, v))) continue;
      return fi_clash(s, R"(\n  is an intermediate version of the data of '%t'.)", logical_name(s, k),
                      "E-Intermediate file name problem", err);
    }
  }
}

// An intermediate version named like a file the run makes later (LATER):
// the version would be refused only where it is made, after the solutions
// before it.
void versions_against_later(const Binder& s, Chr err) {
  for (int32_t k = 1; k <= s.MMNFL; ++k) {
    if (!s.inter[static_cast<size_t>(k)]) continue;
    for (int32_t v = 3; v <= 9; ++v) {
      if (!needs_version(s, k, v) || AFN(k, v).blank()) continue;
      for (const auto& [later, what] : s.b.LATER) {
        if (!same_place(s, AFN(k, v), CChr(later))) continue;
        KQTOG("t", 0, R"(\n \%\% The name \b'%t'\b)", " of %t of this run",
              R"(\n  is an intermediate version of the data of '%t'.)", CChr(later), CChr(what), logical_name(s, k), 0,
              0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(  (Intermediate version \b'%t'.))", AFN(k, v), 0, err);
        if (failed(err, kWho)) return;
        return name_clash_end(s, "E-Intermediate file name problem", err);
      }
    }
  }
}

// With a Command file, before sections 2 and 3 create anything: versions
// 2 to 9 against the version-1 names and the files the run makes later,
// and the formula(initial) file too.
void check_versions(Binder& s, Chr err) {
  for (int32_t k = 1; k <= s.MMNFL; ++k) {
    for (int32_t v = 2; v <= 9; ++v) {
      if (v >= 3 && !s.inter[static_cast<size_t>(k)]) break;
      check_against_originals(s, AFN(k, v), k, v, err);
      if (isfatal(err)) return;
    }
  }
  versions_against_later(s, err);
  if (isfatal(err)) return;
  if (s.b.SAVEFI) {
    check_against_originals(s, s.b.FINAME, 0, 2, err);
    if (isfatal(err)) return;
    fi_against_versions(s, err);
    if (isfatal(err)) return;
  }
}

}  // namespace

}  // namespace qm::binding

namespace qm {

void ZVOADF(int32_t NUMFL, BindSettings& b, DataUnits& du, int32_t& iou, Chr err) {
  using namespace binding;
  Binder s(b, du, iou);
  s.NUMFL = NUMFL;
  s.MMNFL = JVINC5::MMNFL;
  s.inter.assign(static_cast<size_t>(s.MMNFL) + 1, 0);
  prepare(s, err);
  if (isfatal(err)) return;

  if (NUMFL != 0 || b.EXTIF) {
    if (!b.FROMEQ) {
      original_files(s, err);
      if (isfatal(err)) return;
    }
    const bool updated = b.SIMUL && b.UPDATES;
    const bool intermediate = b.SIMUL && b.MULTI;
    if (updated) {
      name_updated_versions(s, err);
      if (isfatal(err)) return;
    }
    if (intermediate) {
      name_intermediate_versions(s, err);
      if (isfatal(err)) return;
    }
    if (s.cmf) {
      check_versions(s, err);
      if (isfatal(err)) return;
      if (updated) {
        create_updated_versions(s, err);
        if (isfatal(err)) return;
      }
      if (intermediate) {
        create_intermediate_versions(s, err);
        if (isfatal(err)) return;
      }
    }
  }

  KQSECI(false);
  if (s.report) KQTOWE("f", s.rptun, "a", "Number of IOU files = " + std::to_string(iou));
}

}  // namespace qm
