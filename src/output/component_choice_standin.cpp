// Stand-in for CHSS (see the header).
#include "output/component_choice_standin.hpp"

#include <string>
#include <vector>

#include "cmdfile/statement_lookup.hpp"
#include "model/command_store.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Turns one typed answer into a choice of components, either the whole given universe or none, and
// prints the total. CHSS prompts, reads, then copies or clears the output and has the total summed
// from its counts; an answer it refuses ends in an error with the output unchanged.
void copy_list(int32_t NVAR, const ConstChoiceList& a, ChoiceList& b) {
  for (int32_t i = 1; i <= NVAR; ++i) b.COUNTS(i) = a.COUNTS(i);
  for (int32_t k = 1; k <= a.T; ++k) b.LIST(k) = a.LIST(k);
  b.T = a.T;
}

void report_total(int32_t NVAR, CChr words, const ChoiceList& out, Chr err) {
  int32_t total = 0;
  for (int32_t i = 1; i <= NVAR; ++i) total += out.COUNTS(i);
  KQTO1(R"(\n  Total number (of components) chosen to)", " ", 0, err);
  if (isfatal(err)) return;
  KQTO2(R"(\n   be %t is %i.\n)", R"(\x)", words, " ", total, 0, err);
}

}  // namespace

void CHSS(CChr universe, CChr words, CChr letters, int32_t NVAR, const ConstChoiceList& from,
          int32_t MMLIST, ChoiceList& out, Chr err) {
  constexpr const char* kWho = "CHSS";
  (void)universe;
  (void)MMLIST;
  KQTO1(R"(\n Choose the %t components: 'a' all, 'n' none.)", words, 0, err);
  if (failed(err, kWho)) return;
  Text<8> ans;
  KQINCS(ans, err);
  if (failed(err, kWho)) return;
  // An empty answer counts as 'a', so it too is refused when the letters offered do not include
  // 'a'.
  const char a = ans.blank() ? 'a' : ans.first();
  if ((a == 'a' || a == 'A') && std::string(letters.data(), letters.len()).find('a') != std::string::npos) {
    copy_list(NVAR, from, out);
  } else if (a == 'n' || a == 'N') {
    // The counts and T are cleared together; LIST keeps its old entries, which T = 0 puts out of
    // use.
    for (int32_t i = 1; i <= NVAR; ++i) out.COUNTS(i) = 0;
    out.T = 0;
  } else {
    error_return("E-Unexpected input in non-recovery mode", kWho, err);
    return;
  }
  report_total(NVAR, words, out, err);
  failed(err, kWho);
}

}  // namespace qm
