// One file named as two of the outputs a run makes, refused before any
// output is made.
#include "output/outputs_named_twice.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cmdfile/input_statements.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "data/data_binding.hpp"
#include "data/data_units.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/input_files.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr const char* kVersion = "an intermediate version of an updated data file this run may make";
// (Made only when the run saves formula(initial) data: the binder's roots
// of the extra data then.)
constexpr const char* kExtraVersion = "an intermediate version of the extra data this run may make";

// The words of each statement that begins with keys; every statement
// given back untaken (the set-up reads these statements and reports what is
// wrong in them, as it would without a log).
std::vector<std::vector<std::string>> statements_words(const char* keys) {
  std::vector<int32_t> taken;
  std::vector<std::vector<std::string>> all;
  for (;;) {
    ErrText own;
    int32_t num = 0;
    CMGNCK(keys, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(),
           KQCM::NCM, own);
    if (isfatal(own) || num == 0) break;
    taken.push_back(num);
    all.push_back(statement_words(num, KQCM::CMCH.view(), KQCM::CMST.view(), KQCM::CMEN.view()));
  }
  for (const int32_t num : taken)
    if (KQCM::CMST(num) < 0) KQCM::CMST(num) = -KQCM::CMST(num);
  return all;
}

// A file name of a statement, "<cmf>" replaced and unquoted (blank: none).
// Where "<cmf>" cannot be replaced (the Command file's name, not ending in
// ".cmf", gives no root, or the name would be too long) the word is given
// back as it stands: an output the run makes so named is refused before any
// output is opened (refuse_outputs_named_twice), and nothing is said of one
// it does not make.
std::string file_word(const std::string& word) {
  if (word == ";" || word.size() > 512) return "";
  if (!cmf_replaceable(word)) return word;
  ErrText own;
  Text<512> value(word);
  replace_cmf(value, own);
  return isfatal(own) || value.blank() ? "" : value.trimmed();
}

// Word n (from 1) of each statement that begins with keys, as a file name.
std::vector<std::string> statement_values(const char* keys, size_t n) {
  std::vector<std::string> values;
  for (const std::vector<std::string>& w : statements_words(keys)) {
    if (w.size() <= n) continue;
    const std::string value = file_word(w[n - 1]);
    if (!value.empty()) values.push_back(value);
  }
  return values;
}

// name without its suffix sfx in any case, as the run's own file names
// take it off (KQOMSF) before giving the lower-case one.
std::string without_suffix(const std::string& name, const char* sfx) {
  ErrText own;
  Text<512> field(name);
  KQOMSF(field, sfx, own);
  return isfatal(own) ? name : field.trimmed();
}

// Whether word is this word, in any case.
bool is_word(const std::string& word, const char* what) {
  ErrText own;
  bool same = false;
  ICCEQ2(word, what, same, own);
  return same && !isfatal(own);
}

NamedOutputs command_file_outputs() {
  NamedOutputs out;
  Text<512> field;
  cmf_root(field);
  const std::string cmfroot = field.trimmed();  // (blank: none)
  // Every statement's name counts: a statement given twice stops the run
  // only at the set-up, after the log is made.
  std::vector<std::string> roots = statement_values("solution file =", 4);
  if (roots.empty() && !cmfroot.empty()) roots.push_back(cmfroot);
  for (const std::string& given : roots) {
    const std::string root = without_suffix(given, ".sl4");
    out.push_back({root + ".sl4", "the Solution file of this run"});
    for (const char* sfx : {".slc", ".udc", ".avc", ".cvl", ".xac", ".aal"})
      out.push_back({root + sfx, "a file this run may write beside its Solution file"});
  }
  // (Without its statement the Display file is named after the Command file.)
  std::vector<std::string> displays = statement_values("display file =", 4);
  if (displays.empty() && !cmfroot.empty()) displays.push_back(cmfroot + ".dis");
  for (const std::string& display : displays) out.push_back({display, "the Display file of this run"});
  // The intermediate versions a multi-step run makes of its updated data:
  // a root and the binder's suffixes, all of one length.
  ErrText own;
  std::vector<std::string> sfx = version_suffixes("command_file_outputs", own);
  if (isfatal(own) || sfx.empty() || sfx[0].empty()) sfx.clear();
  const auto versions = [&](const std::string& root, const char* what = kVersion) {
    for (const std::string& x : sfx) out.push_back({root + x, what});
  };
  for (const std::string& name : statement_values("updated file", 5)) {
    out.push_back({name, "an updated data file this Command file names"});
    // (The default root: the name less as many characters as the suffixes
    // have, as the binder takes it, a folder's name or not.)
    if (!sfx.empty() && name.size() > sfx[0].size()) versions(name.substr(0, name.size() - sfx[0].size()));
  }
  // The roots the Command file gives them.
  for (const char* keys : {"intermediate file", "intermediate extra data ="})
    for (const std::string& root : statement_values(keys, 5)) versions(root);
  // The extra data's, after the file of saved formula(initial) data: its
  // name less the suffixes' length, or the whole name where that root is no
  // good (both are taken: the binder's choice depends on the data's roots).
  for (const std::string& name : statement_values("updated formula initial data =", 6)) {
    versions(name, kExtraVersion);
    const size_t slash = name.find_last_of('/');
    const size_t base = slash == std::string::npos ? name.size() : name.size() - slash - 1;
    if (!sfx.empty() && base > sfx[0].size()) versions(name.substr(0, name.size() - sfx[0].size()), kExtraVersion);
  }
  // And the program's own roots, where no root is named: that of the extra
  // data and those of the first nine data files whose names give none.
  for (int32_t k = 0; k <= 9; ++k) versions(program_version_root(k));
  for (const std::string& name :
       new_extra_file_names(KQCM::CMCH.view(), KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM))
    out.push_back({name, "a new extra file this Command file makes"});
  const struct {
    const char* keys;
    size_t word;
    const char* sfx;
    const char* what;
  } saved[] = {{"equations file =", 4, ".eq4", "the Equations file this Command file names"},
               {"BCV file =", 4, ".bcv", "the BCV file this Command file names"},
               {"save environment file", 4, ".en4", "the Environment file this Command file saves"},
               {"save LU file", 4, ".lu4", "the LU file this Command file saves"},
               {"CVL file =", 4, ".cvl", "the CVL file this Command file names"},
               {"updated formula initial data =", 6, "", "the SUI file this Command file names"},
               {"closure information file =", 5, "", "the Closure Information file this Command file names"},
               {"SVI file =", 4, "", "the SVI file this Command file names"}};
  for (const auto& f : saved) {
    for (const std::string& name : statement_values(f.keys, f.word)) {
      // (A yes/no value of the CVL statement: "yes" names the file after the
      // Command file, "no" none.)
      const bool yes = is_word(name, "yes");
      if (yes && std::string(f.sfx) == ".cvl") {
        if (!cmfroot.empty()) out.push_back({cmfroot + ".cvl", f.what});
        continue;
      }
      if (yes || is_word(name, "no")) continue;
      out.push_back({*f.sfx != '\0' ? without_suffix(name, f.sfx) + f.sfx : name, f.what});
    }
  }
  return out;
}

}  // namespace

const NamedOutputs& keep_command_file_outputs() {
  NAMEDOUT::KEPT = command_file_outputs();
  return NAMEDOUT::KEPT;
}

void refuse_outputs_named_twice(const OutputsMade& run, Chr err) {
  // A file a yes/no statement asks for ("UDC file = yes ;"): its last word,
  // the one after "=" (word 4 of the statement as a rule, word 5 of
  // "extrapolation accuracy file = yes ;").
  const auto asked = [](const char* keys, bool otherwise) {
    const size_t word = static_cast<size_t>(std::count(keys, keys + std::strlen(keys), ' ')) + 2;
    bool yes = otherwise;
    for (const std::string& v : statement_values(keys, word)) yes = is_word(v, "yes") || (!is_word(v, "no") && yes);
    return yes;
  };
  const bool sim = run.simulation;
  // A run from existing Equations and BCV files makes no new ones (their
  // statements are ignored with a warning): a good restart was refused.
  const bool restart = !statements_words("use equations file").empty();
  // The files beside the Solution file, by their suffixes: each made when
  // the run makes it (the SLC file unless "slc file = no ;"; the CVL file is
  // counted by its own statement, a simulation writing none).
  const auto beside = [&](const std::string& name) -> const char* {
    const auto ends = [&](const char* sfx) {
      return name.size() > 4 && name.compare(name.size() - 4, 4, sfx) == 0;
    };
    if (!sim) return nullptr;
    if (ends(".slc")) return asked("slc file =", true) ? "the SLC file of this run" : nullptr;
    if (ends(".udc")) return asked("UDC file =", false) ? "the UDC file of this run" : nullptr;
    if (ends(".avc")) return asked("AVC file =", false) ? "the AVC file of this run" : nullptr;
    if (ends(".xac"))
      return run.extrapolates && asked("extrapolation accuracy file =", false) ? "the XAC file of this run" : nullptr;
    if (ends(".aal")) return run.automatic_accuracy ? "the AAL file of this run" : nullptr;
    return nullptr;
  };
  // The outputs the run will make whatever it meets (not those it "may"
  // make), as a role to name, or nullptr.
  const auto made = [&](const std::string& name, const std::string& what) -> const char* {
    if (what == "a file this run may write beside its Solution file") return beside(name);
    bool yes = sim && (what == "the Solution file of this run" || what.find("this Command file") != std::string::npos);
    if (what.rfind("the new data file with logical name", 0) == 0) yes = true;
    // (A start from existing Equations and BCV files makes no Display file.)
    if (what == "the Display file of this run") yes = run.displays && !restart;
    if (what == "the Equations file this Command file names") yes = run.equations && !restart;
    if (what == "the BCV file this Command file names") yes = sim && !restart;
    if (what == "a new extra file this Command file makes") yes = true;
    if (what == "the CVL file this Command file names") yes = !sim;
    if (what == "the SVI file this Command file names") yes = run.svi;
    if (what == "the Closure Information file this Command file names") yes = run.closure;
    if (what == kVersion) yes = sim && run.multi_step;
    if (what == kExtraVersion) yes = sim && run.multi_step && run.sui;
    // (Counted under NUD too, which writes no SUI file: the binder refuses
    // an output of its name all the same, after the set-up's outputs.)
    if (what == "the SUI file this Command file names") yes = sim && run.sui;
    // (An updated data file is counted under NUD too: the binder refuses an
    // output of its name all the same, after the outputs of the set-up.)
    return yes ? what.c_str() : nullptr;
  };
  struct Named {
    std::string name, path, what;
  };
  std::vector<Named> named;
  NamedOutputs all = NAMEDOUT::KEPT.empty() ? command_file_outputs() : NAMEDOUT::KEPT;
  // And the model's new data files the Command file names ("file REPORT =
  // r.har ;"): a data file the model writes.
  for (const std::vector<std::string>& w : statements_words("file")) {
    if (w.size() < 4 || w[2] != "=") continue;
    for (int32_t i = 1; i <= run.data_files; ++i) {
      const std::string logical = JVINC5::FLLNAM(i).trimmed();
      if (!is_word(w[1], logical.c_str()) || !is_word(JVINC5::FLTYP(i).trimmed(), "new")) continue;
      const std::string name = file_word(w[3]);
      if (!name.empty())
        all.push_back({name, "the new data file with logical name '" + JVINC5::FLLNAM(i).trimmed() + "'"});
    }
  }
  for (const auto& [name, what] : all) {
    const char* role = made(name, what);
    if (role == nullptr) continue;
    // (A name whose "<cmf>" cannot be replaced: the replacement refuses it,
    // as it would where the file is opened.  An extra file's name is taken
    // as it stands, "<cmf>" and all.)
    if (what != "a new extra file this Command file makes" && holds_cmf(name) && !cmf_replaceable(name)) {
      Text<512> field(name);
      replace_cmf(field, err);
      if (failed(err, "refuse_outputs_named_twice")) return;
    }
    // (The same file under two spellings of its path counts once.)
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(name, ec);
    const std::filesystem::path full = ec ? std::filesystem::path(name) : std::filesystem::weakly_canonical(abs, ec);
    named.push_back({name, ec ? abs.lexically_normal().string() : full.string(), role});
  }
  // (The pairs the binder and the Display file's check compare without
  // regard to case, unless the setting says otherwise, are compared so here
  // too: two names that differ only in case were refused there, after this
  // run's first outputs had replaced an earlier run's.  The binder compares
  // the updated data, its versions and the SUI file with the files of the
  // first version, new data files and extra files; two updated data files;
  // the SUI file with the updated data, its versions, the saved Environment
  // and LU files and the files made later (the Closure Information and SVI
  // files); the versions with those later files.  The Display file's check
  // compares the Display file with all the data files.  Other pairs are two
  // files.)
  int32_t casesens = 0;
  {
    ErrText own;
    KQBNF1("case-sensitive file names", casesens, own);
  }
  const auto version = [](const std::string& what) { return what == kVersion || what == kExtraVersion; };
  const auto updated = [](const std::string& what) { return what == "an updated data file this Command file names"; };
  const auto sui = [](const std::string& what) { return what == "the SUI file this Command file names"; };
  const auto later = [](const std::string& what) {
    return what == "the Closure Information file this Command file names" ||
           what == "the SVI file this Command file names";
  };
  const auto saved = [](const std::string& what) {
    return what == "the Environment file this Command file saves" || what == "the LU file this Command file saves";
  };
  const auto first_version = [](const std::string& what) {
    return what.rfind("the new data file with logical name", 0) == 0 ||
           what == "a new extra file this Command file makes";
  };
  const auto later_version = [&](const std::string& what) { return version(what) || updated(what) || sui(what); };
  const auto display = [](const std::string& what) { return what == "the Display file of this run"; };
  const auto one_way = [&](const std::string& a, const std::string& b) {
    return (later_version(a) && first_version(b)) || (display(a) && (later_version(b) || first_version(b))) ||
           (sui(a) && (updated(b) || version(b) || saved(b) || later(b))) || (version(a) && later(b)) ||
           (updated(a) && updated(b));
  };
  const auto compared_in_any_case = [&](const std::string& a, const std::string& b) {
    return one_way(a, b) || one_way(b, a);
  };
  // (The binder compares the SUI file and the versions against the files
  // made later by their places, any spelling of a path; the others by the
  // names as given.)
  const auto place_pair_one_way = [&](const std::string& a, const std::string& b) {
    return (sui(a) && (updated(b) || version(b) || saved(b) || later(b) || first_version(b))) ||
           (version(a) && later(b));
  };
  const auto by_place = [&](const std::string& a, const std::string& b) {
    return place_pair_one_way(a, b) || place_pair_one_way(b, a);
  };
  for (size_t i = 0; i < named.size(); ++i) {
    for (size_t j = i + 1; j < named.size(); ++j) {
      const bool place = by_place(named[i].what, named[j].what);
      const bool case_only = named[i].path != named[j].path && casesens == 0 &&
                             compared_in_any_case(named[i].what, named[j].what) &&
                             same_file_name(CChr(place ? named[i].path : named[i].name),
                                            CChr(place ? named[j].path : named[j].name), false);
      if (named[i].path != named[j].path && !case_only) continue;
      // (Versions under one root the Command file gives twice are one
      // file: two data files of one root the binder refuses itself.)
      if (version(named[i].what) && version(named[j].what)) continue;
      // (Two statements of one kind naming one file: two extra files, two
      // updated data files.)
      const bool alike = named[i].what == named[j].what;
      KQTOG("t", 0, R"(\n \%\% The Command file names the file \b'%t'\b both as)", R"(\n  %t)",
            alike ? R"(\n  and as another of them.\n  (Give each of them a name of its own.))"
                  : R"(\n  and as %t.\n  (Give each of them a name of its own.))",
            CChr(named[j].name), named[i].what, named[j].what, 0, 0, 0.0f, 0.0f, err);
      if (isfatal(err)) return;
      // (Named as given, or by their places where only those differ in case.)
      if (case_only) {
        const bool names = same_file_name(CChr(named[i].name), CChr(named[j].name), false);
        say_names_differ_in_case(CChr(names ? named[i].name : named[i].path),
                                 CChr(names ? named[j].name : named[j].path), err);
      }
      if (isfatal(err)) return;
      error_return("E-One file named as two outputs", "refuse_outputs_named_twice", err);
      return;
    }
  }
}

}  // namespace qm
