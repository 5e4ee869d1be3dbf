/*
 * Counts the untaken statements whose first word is "subtotal": the store is walked by statement
 * number and one word is read from each candidate. With CMFON or DOSIM false the count is 0 and
 * the store is not looked at.
 */
#include "driver/closure_shocks_standin.hpp"

#include <initializer_list>

#include "cmdfile/statement_lookup.hpp"
#include "model/command_store.hpp"
#include "runctl/fixtext.hpp"

namespace qm {
namespace {

// The statements not yet taken whose first word is one of the keys.
int32_t count_first_words(std::initializer_list<const char*> keys, Chr err) {
  int32_t n = 0;
  Text<128> word;
  for (int32_t k = 1; k <= KQCM::NCM; ++k) {
    if (KQCM::CMST(k) <= 0) continue;
    int32_t end = 0;
    CMGNWC(word, k, 1, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), err);
    // A fatal error ends the walk with the count so far, so NSUBTO means something only while err
    // is not fatal.
    if (isfatal(err)) return n;
    for (const char* key : keys)
      if (eq(word, key)) ++n;
  }
  return n;
}

}  // namespace

void ZVCSBT(bool CMFON, bool DOSIM, int32_t& NSUBTO, Chr err) {
  NSUBTO = 0;
  if (!CMFON || !DOSIM) return;
  NSUBTO = count_first_words({"subtotal"}, err);
  failed(err, "ZVCSBT");
}

}  // namespace qm
