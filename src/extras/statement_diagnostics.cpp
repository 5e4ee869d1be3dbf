/*
 * Reports mistakes in a statement so that checking can go on after them. ZPSSE2 and ZPSME2 pass
 * extra statements to the shared report and all others to the translator's own reporters. ZPSXW
 * and ZPSMST test first, return quietly on a match, and otherwise call one of those two before
 * they write their explanation. A failure in any called routine is left in err.
 */
#include "extras/statement_diagnostics.hpp"

#include "cmdfile/name_lookup.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "extras/translator_entry_points.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {
// The location report shared by both reporters.
void report(int32_t pos, const StmtContext& sc, Chr err, const char* routine) {
  // Both pass "sm": the report reads "Semantic" for syntax errors too.
  CMSEP("sm", sc.MMCM, sc.num, sc.CMST, sc.CMEN, sc.MMCMCH, pos, sc.CMCH, err);
  // The flags are cleared only once the location report has succeeded; after a failure err alone
  // carries the trouble.
  if (failed(err, routine)) return;
  ZPXCOM::STMTOK = false;
  ZPXCOM::PASSOK = false;
}
}  // namespace

void ZPSSE2(int32_t pos, const StmtContext& sc, Chr err) {
  // On this path pos and the stored statement are not used.
  if (!sc.EXTRAS) {
    ZPSSE(err);
    if (failed(err, "ZPSSE2")) return;
    return;
  }
  report(pos, sc, err, "ZPSSE2");
}

void ZPSME2(int32_t pos, const StmtContext& sc, Chr err) {
  if (!ZPXCOM::SEMCHK) {
    extra_internal_error("E-Cannot be semantic error if SEMCHK is FALSE", "ZPSME2", err);
    return;
  }
  if (!sc.EXTRAS) {
    ZPSME(err);
    if (failed(err, "ZPSME2")) return;
    return;
  }
  report(pos, sc, err, "ZPSME2");
}

void ZPSXW(CChr text, CChr kind, int32_t pos, CChr expected, int32_t unit, bool& bad,
           const StmtContext& sc, Chr err) {
  // Set before the comparison, so a return on failure also reads as "not found".
  bad = true;
  if (kind.first() == 'n') {
    bool same = false;
    ICCHEQ(text, expected, same, err);
    if (failed(err, "ZPSXW")) return;
    if (same) {
      bad = false;
      return;
    }
  }
  ZPSSE2(pos, sc, err);
  if (failed(err, "ZPSXW")) return;
  KQTOG("b", unit, " Expecting '%s'.", R"(\x)", R"(\x)", expected, " ", " ", 0, 0, 0.0f, 0.0f,
        err);
  if (failed(err, "ZPSXW")) return;
}

void ZPSMST(CChr name, int32_t pos, int32_t cap, int32_t nused, const CharArray& list, bool store,
            int32_t storecap, int32_t storeidx, Arr<int32_t> storelist, int32_t unit,
            int32_t& setnum, const StmtContext& sc, Chr err) {
  (void)storecap;
  setnum = 0;
  bool found = false;
  int32_t k = 0;
  GICFD(name, cap, list, 1, nused, found, k, err);
  if (failed(err, "ZPSMST")) return;
  if (found) {
    setnum = k;
    if (store) storelist(storeidx) = k;
    return;
  }
  ZPSME2(pos, sc, err);
  if (failed(err, "ZPSMST")) return;
  KQTOG("b", unit, " Unknown set.", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZPSMST")) return;
  // The list gets -1 while setnum stays 0, so callers must test for the value that belongs to the
  // output they use.
  if (store) storelist(storeidx) = -1;
}

void extra_message(CChr text, CChr string, int32_t integer, Chr err) {
  KQTOG("b", ZPXCOM::INFUN, text, R"(\x)", R"(\x)", string, " ", " ", integer, 0, 0.0f, 0.0f,
        err);
}

void extra_internal_error(CChr code, CChr routine, Chr err) {
  err.assign(code);
  KQPGER(0, err);
  if (ZPXCOM::INFUN > 0 && unitio::connected(ZPXCOM::INFUN)) KQPGER(ZPXCOM::INFUN, err);
  PERETM(routine, err);
}

}  // namespace qm
