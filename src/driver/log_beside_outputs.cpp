#include "driver/log_beside_outputs.hpp"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "model/command_store.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/input_files.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

using Outputs = std::vector<std::pair<std::string, std::string>>;

// The value of the single statement keys (word 4), "<cmf>" replaced; blank
// when there is none or it cannot be read (the set-up reports that).
std::string single_name(const char* keys) {
  ErrText own;
  Text<512> word;
  bool found = false;
  int32_t ival = 0;
  float rval = 0.0f;
  peek_statement_value(keys, "c", 4, found, word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
                       KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, own);
  if (isfatal(own) || !found) return "";
  replace_cmf(word, own);
  return isfatal(own) ? "" : word.trimmed();
}

// The names of the "updated file" statements, each given back untaken.
void updated_names(Outputs& out) {
  std::vector<int32_t> taken;
  for (;;) {
    ErrText own;
    int32_t num = 0;
    CMGNCK("updated file", num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, own);
    if (isfatal(own) || num == 0) break;
    taken.push_back(num);
    Text<512> word;
    int32_t end = 0;
    value_word(word, num, 1, end, 4, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
               KQCM::CMEN.view(), "open_log_beside_outputs", own);
    if (!isfatal(own)) replace_cmf(word, own);
    if (!isfatal(own) && !word.blank()) out.push_back({word.trimmed(), "an updated data file of this run"});
  }
  for (const int32_t num : taken)
    if (KQCM::CMST(num) < 0) KQCM::CMST(num) = -KQCM::CMST(num);
}

Outputs command_file_outputs() {
  Outputs out;
  std::string root = single_name("solution file =");
  if (!root.empty()) {
    std::string tail = root.size() > 4 ? root.substr(root.size() - 4) : "";
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".sl4") root.resize(root.size() - 4);
    out.push_back({root + ".sl4", "the Solution file of this run"});
    for (const char* sfx : {".slc", ".udc", ".avc", ".cvl", ".xac"})
      out.push_back({root + sfx, "a file of this run beside its Solution file"});
  }
  if (const std::string display = single_name("display file ="); !display.empty())
    out.push_back({display, "the Display file of this run"});
  updated_names(out);
  return out;
}

}  // namespace

void open_log_beside_outputs(Chr err) {
  const Outputs outputs = KQBAS1::LOGDEF ? command_file_outputs() : Outputs{};
  for (const auto& [name, what] : outputs) note_planned_output(name, what, "The run makes it later.");
  open_deferred_log(err);
  for (const auto& o : outputs) forget_planned_output(o.first);
}

}  // namespace qm
