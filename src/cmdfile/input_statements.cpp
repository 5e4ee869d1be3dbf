// The files a Command file names to be read, noted as inputs of the run.
#include "cmdfile/input_statements.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdfile/option_statements.hpp"
#include "files/file_names.hpp"
#include "runctl/input_files.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

std::vector<std::string> statement_words(int32_t i, Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN) {
  const int32_t first = std::abs(CMST(i)), last = CMEN(i);
  std::vector<std::string> w;
  std::string cur;
  bool quoted = false;
  for (int32_t k = first; k <= last; ++k) {
    const char c = CMCH(k);
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      if (!cur.empty()) w.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name of a statement's file as its reader makes it: "<cmf>" replaced
// (when the Command file has a root), enclosing quotes removed, the suffix
// (when not blank) taken off and put on again.  Blank when the name cannot
// be made.
std::string file_name(const std::string& word, CChr root, const std::string& suffix) {
  if (word.size() > 512) return "";
  // A name that "<cmf>" would make longer than a name can be is left to the
  // statement's own reader, which refuses it: the replacement would report
  // it here too, as an internal error, and the run would go on.
  if (!root.blank()) {
    const std::string low = lower(word);
    int64_t grown = static_cast<int64_t>(word.size());
    for (size_t p = low.find("<cmf>"); p != std::string::npos; p = low.find("<cmf>", p + 5))
      grown += root.len_trim() - 5;
    if (grown > 512) return "";
  }
  Text<512> name(word);
  ErrText own;
  if (root.blank()) {
    KQOMQ(name, own);
  } else {
    KQREPS("cmf", true, root, name, own);
  }
  if (!suffix.empty() && !isfatal(own)) KQOMSF(name, suffix, own);
  if (isfatal(own)) return "";
  return name.trimmed() + suffix;
}

std::string suffix_of(const char* codeword) {
  Text<4> sfx;
  int32_t l = 0;
  ErrText own;
  KQSUF(codeword, sfx, l, own);
  return isfatal(own) ? "" : sfx.trimmed();
}

// An extra FILE statement: "xfile" [ "(" qualifiers ")" ] logical-name
// [ "actual name" ] [ #information# ] ";".  Its parts as they stand (the
// actual name with its quotes; blank when not given), or false when it has
// no logical name.
struct ExtraFile {
  bool is_new = false;
  std::string logical;
  std::string actual;
};

bool extra_file_parts(const std::vector<std::string>& w, ExtraFile& f) {
  f = ExtraFile();
  std::string rest;
  for (size_t k = 1; k < w.size(); ++k) rest += (k > 1 ? " " : "") + w[k];
  size_t at = 0;
  auto blanks = [&]() {
    while (at < rest.size() && rest[at] == ' ') ++at;
  };
  blanks();
  if (at < rest.size() && rest[at] == '(') {
    // (The list ends at the first ")" outside quotes: a qualifier may hold
    // one, separator=")".)
    size_t close = at + 1;
    for (bool quoted = false; close < rest.size() && (quoted || rest[close] != ')'); ++close)
      if (rest[close] == '"') quoted = !quoted;
    if (close >= rest.size()) return false;
    std::string q;
    for (size_t k = at + 1; k <= close; ++k) {
      const char c = k < close ? rest[k] : ',';
      if (c == ',' || c == ' ') {
        if (lower(q) == "new") f.is_new = true;
        q.clear();
      } else {
        q += c;
      }
    }
    at = close + 1;
    blanks();
  }
  while (at < rest.size() && rest[at] != ' ' && rest[at] != '"' && rest[at] != '#' &&
         rest[at] != ';')
    f.logical += rest[at++];
  if (f.logical.empty()) return false;
  bool information = false;
  for (; at < rest.size(); ++at) {
    if (rest[at] == '#') information = !information;
    if (information || rest[at] != '"') continue;
    const size_t end = rest.find('"', at + 1);
    if (end != std::string::npos) f.actual = rest.substr(at, end - at + 1);
    break;
  }
  return true;
}

// A file that is not NEW (OLD is the default) and has its actual name in
// its extra FILE statement is read by the run.
void extra_file(const std::vector<std::string>& w, CChr root) {
  ExtraFile f;
  if (!extra_file_parts(w, f) || f.is_new || f.actual.empty()) return;
  note_input_file(file_name(f.actual, root, ""), "the data file with logical name '" + f.logical + "'",
                  f.logical);
}

}  // namespace

void note_command_file_inputs(int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
                              Arr<int32_t> CMEN, int32_t NCM) {
  (void)MMCMCH;
  (void)MMCM;
  note_input_file(KQBAS1::CMDFIL.trimmed(), "the Command file of this run");
  note_input_file(KQBAS1::STIFIL.trimmed(), "the Stored-input file of this run");
  Text<512> root;
  cmf_root(root);
  const std::string env = suffix_of("env"), lu = suffix_of("lu"), sln = suffix_of("sln"),
                    eq = suffix_of("eq"), bcv = suffix_of("bcv");
  // The file a closure is taken from, by its kind's word.
  const struct {
    const char* word;
    const std::string& suffix;
    const char* what;
  } kinds[] = {{"environment", env, "the Environment file the closure is taken from"},
               {"lu", lu, "the LU file the closure is taken from"},
               {"solution", sln, "the Solution file the closure is taken from"}};
  auto closure_file = [&](const std::string& kind, const std::string& word) {
    for (const auto& k : kinds)
      if (lower(kind) == k.word) note_input_file(file_name(word, root, k.suffix), k.what);
  };
  for (int32_t i = 1; i <= NCM; ++i) {
    const std::vector<std::string> w = statement_words(i, CMCH, CMST, CMEN);
    if (w.empty()) continue;
    const std::string head = lower(w[0]);
    if (head == "file" && w.size() >= 4) {
      note_input_file(file_name(w[3], root, ""), "the data file with logical name '" + w[1] + "'",
                      w[1]);
    } else if (head == "use" && w.size() >= 4) {
      const std::string k = lower(w[1]);
      if (k == "equations") {
        note_input_file(file_name(w[3], root, eq), "the Equations file this run starts from");
        note_input_file(file_name(w[3], root, bcv), "the BCV file this run starts from");
      } else if (k == "bcv") {
        note_input_file(file_name(w[3], root, bcv), "the BCV file this run starts from");
      } else {
        closure_file(k, w[3]);
      }
    } else if ((head == "take" || head == "modify") && w.size() >= 6) {
      closure_file(w[3], w[5]);
    } else if (head == "xfile" && w.size() >= 3) {
      extra_file(w, root);
    } else if (head == "shock" || head == "ashock" || head == "tshock" || head == "final_level" ||
               head == "change" || head == "percent_change") {
      // "... = file NAME ..." or "... = select from file NAME ...".
      size_t at = 0;
      while (at < w.size() && w[at] != "=") ++at;
      for (size_t k = at + 1; k + 1 < w.size(); ++k) {
        if (lower(w[k]) != "file") continue;
        note_input_file(file_name(w[k + 1], root, ""), "a file of shocks of this run");
        break;
      }
    } else if (head == "exogenous" || head == "endogenous") {
      // "... NAME = MODE value on file FILE ;": the file of values that
      // chooses the components.
      for (size_t k = 0; k + 3 < w.size(); ++k) {
        if (lower(w[k]) == "value" && lower(w[k + 1]) == "on" && lower(w[k + 2]) == "file")
          note_input_file(file_name(w[k + 3], root, ""), "a closure values file of this run");
      }
    }
  }
}

std::vector<std::string> new_extra_file_names(Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN,
                                              int32_t NCM) {
  std::vector<std::string> names;
  const Text<512> no_root;  // (the run takes an extra file's name as it stands)
  for (int32_t i = 1; i <= NCM; ++i) {
    const std::vector<std::string> w = statement_words(i, CMCH, CMST, CMEN);
    ExtraFile f;
    if (w.empty() || lower(w[0]) != "xfile" || !extra_file_parts(w, f) || !f.is_new || f.actual.empty())
      continue;
    const std::string name = file_name(f.actual, no_root, "");
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace qm
