// Stand-ins for CMCHSS and CHSS (see the header).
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

void CMCHSS(CChr universe, CChr words, CChr deflt, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, const ConstChoiceList& from, const ConstChoiceList& dflt,
            int32_t MMLIST, ChoiceList& out, Chr err) {
  constexpr const char* kWho = "CMCHSS";
  (void)universe;
  int32_t num = 0;
  CMGNCK(words, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, err);
  if (failed(err, kWho)) return;
  if (num == 0) {
    switch (deflt.first()) {
      case 'a': copy_list(NVAR, from, out); break;
      case 'd': copy_list(NVAR, dflt, out); break;
      case 'n':
        for (int32_t i = 1; i <= NVAR; ++i) out.COUNTS(i) = 0;
        out.T = 0;
        break;
      case '?':
        KQTO1(R"(\n The %t variables have not been specified.)", words, 0, err);
        if (failed(err, kWho)) return;
        error_return("E-set not specified", kWho, err);
        return;
      default: internal_error("E-Unexpected DEFLT", kWho, err); return;
    }
  } else {
    // Words after the statement's own words, up to ";".
    int32_t nwords = 0;
    for (const char* c = words.data(); c < words.data() + words.len(); ++c) {
      if (*c != ' ' && (c == words.data() || c[-1] == ' ')) ++nwords;
    }
    std::vector<char> chosen(static_cast<size_t>(NVAR) + 1, 0);
    for (int32_t n = nwords;; ++n) {
      Text<80> w;
      int32_t end = 0;
      CMGNWC(w, num, 1, end, n, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
             KQCM::CMEN.view(), err);
      if (failed(err, kWho)) return;
      if (w.trimmed() == ";") break;
      bool hit = false;
      for (int32_t i = 1; i <= NVAR && !hit; ++i) {
        ICCEQ2(names(i), w, hit, err);
        if (failed(err, kWho)) return;
        if (hit) chosen[static_cast<size_t>(i)] = 1;
      }
      if (!hit) {
        KQTO1(R"(\n Unknown variable '%t' in the choice.)", w, 0, err);
        if (failed(err, kWho)) return;
        error_return("E-Unknown variable in choice", kWho, err);
        return;
      }
    }
    // The universe's components of the chosen variables, in order.
    int32_t pos = 0;
    out.T = 0;
    for (int32_t i = 1; i <= NVAR; ++i) {
      const int32_t c = from.COUNTS(i);
      const bool partly = c > 0 && c < sizes(i);
      out.COUNTS(i) = chosen[static_cast<size_t>(i)] ? c : 0;
      if (partly) {
        for (int32_t k = 1; k <= c; ++k) {
          ++pos;
          if (chosen[static_cast<size_t>(i)]) {
            if (out.T >= MMLIST) {
              internal_error("E-MMLIST too small", kWho, err);
              return;
            }
            out.LIST(++out.T) = from.LIST(pos);
          }
        }
      }
    }
  }
  report_total(NVAR, words, out, err);
  failed(err, kWho);
}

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
  const char a = ans.blank() ? 'a' : ans.first();
  if ((a == 'a' || a == 'A') && std::string(letters.data(), letters.len()).find('a') != std::string::npos) {
    copy_list(NVAR, from, out);
  } else if (a == 'n' || a == 'N') {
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
