// The statement "debug options = ... ;".
#include "cmdfile/debug_options.hpp"

#include <cstdlib>

#include "cmdfile/statement_lookup.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

void CMDBOP(int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN,
            int32_t NCM, int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  constexpr const char* kKeys = "debug options =";
  // The smaller of the table's own size and ndebg bounds the subscript, so a larger ndebg cannot
  // lead to a write past the table.
  const int32_t size = DEBG.size() < ndebg ? static_cast<int32_t>(DEBG.size()) : ndebg;
  int32_t num = 0;
  CMGNCK(kKeys, num, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  if (failed(err, "CMDBOP")) return;
  if (num != 0) {
    // The statement is shown with its second character marked, then the
    // explanation and the code.
    auto refuse = [&](const char* text, int32_t value, const char* code) {
      // A statement that has been taken has a negative start in CMST, hence the abs. The return
      // statements here leave just the lambda, so each use of refuse is followed by its own
      // return.
      CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, std::abs(CMST(num)) + 1, CMCH, err);
      if (failed(err, "CMDBOP")) return;
      KQTO1(text, " ", value, err);
      if (failed(err, "CMDBOP")) return;
      error_return(code, "CMDBOP", err);
    };
    int32_t count = 0;
    for (;;) {
      Text<256> word;
      int32_t end = 0;
      CMGNWC(word, num, 1, end, 3 + count, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
      if (failed(err, "CMDBOP")) return;
      if (eq(word, ";")) break;
      bool ok = false;
      int32_t k = 0;
      KQCTIP(word, ok, k, err);
      if (failed(err, "CMDBOP")) return;
      // Zero is refused even if the conversion succeeds, because DEBG is 1-based.
      if (!ok || k == 0) {
        refuse(R"( \%\% Positive integer debug options expected but not found.)", 0,
               "E-integer debug options expected");
        return;
      }
      // Words are applied as they are read: with ndebg 200, "5 300" sets entry 5 and is then
      // refused at 300.
      if (k > size) {
        refuse(R"( \%\% Debug options cannot exceed %i.)", ndebg, "E-debug option too large");
        return;
      }
      DEBG(k) = 1;
      // Repeated options count again: "7 7" sets one entry and reports 2.
      ++count;
    }
    if (count == 0) {
      refuse(R"( \%\% No debug options listed.)", 0, "E-No debug options listed");
      return;
    }
    KQTO1("(%i debug options set.)", " ", count, err);
    if (failed(err, "CMDBOP")) return;
  }
  int32_t second = 0;
  // The first lookup took its statement, so a hit with the same keys is a second one. By then the
  // first has already set its options.
  CMGNCK(kKeys, second, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  if (failed(err, "CMDBOP")) return;
  if (second == 0) return;
  KQTO1(R"(\n \%\% Only one "debug options = ... ;" statement is %s)",
        "allowed in a Command file.", 0, err);
  if (failed(err, "CMDBOP")) return;
  error_return("E-Two 'DEBUG OPTIONS =' statements", "CMDBOP", err);
}

}  // namespace qm
