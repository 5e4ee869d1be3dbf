/*
 * Reads one quantifier as a fixed run of seven tokens, where the state number is both the token's
 * place and the key to its expected text. Names are looked up as they are read, the index before
 * the set, and the token records are stored only at the closing token, when both numbers are
 * known. A token that does not fit ends the reading at once with synerr set.
 */
#include "extras/quantifier_checker.hpp"

#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/token_records.hpp"
#include "model/shared_tables.hpp"
#include "runctl/words.hpp"

namespace qm {

void ZPSGQ(CChr stkind, bool& end, bool& synerr, Chr idxname, int32_t& idxlen, int32_t& idxno,
           Chr setname, int32_t& setlen, int32_t& setno, bool& cond, CharArray& innames,
           int32_t& ninnames, ActiveIndices& act, int32_t mmrec, int32_t& nrec, CharArray& buf,
           const StmtContext& sc, Chr err) {
  static const char* const kExpected[] = {"(", "ALL", ",", "index name", ",", "set name", ")"};
  end = false;
  synerr = false;
  cond = false;
  idxno = 0;
  setno = 0;
  const bool rwd = eq(stkind, "rd") || eq(stkind, "wr") || eq(stkind, "ds");

  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  for (int32_t state = 1; state <= 7; ++state) {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, "ZPSGQ")) return;
    const char k = kind.first();
    CChr tok = text.sub(1, len);
    bool ok = false;
    switch (state) {
      case 1: ok = k == 'o' && eq(tok, "("); break;
      case 2:
        // The length test spares the comparison for words that cannot be ALL.
        if (k == 'n' && len == 3) {
          ICCHEQ(tok, "ALL", ok, err);
          if (failed(err, "ZPSGQ")) return;
        }
        break;
      case 3:
      case 5: ok = k == 'o' && eq(tok, ","); break;
      case 4:
      case 6: ok = k == 'n'; break;
      case 7: ok = k == 'o' && (eq(tok, ")") || eq(tok, ":")); break;
    }
    if (!ok) {
      // A text that runs out sets both end and synerr. An 'e' token gets only the expectation
      // message, without a second error position.
      if (k == 'f') end = true;
      if (k != 'e') {
        ZPSSE2(start, sc, err);
        if (failed(err, "ZPSGQ")) return;
      }
      extra_message(" Expecting '%s' as part of a quantifier.", kExpected[state - 1], 0, err);
      if (failed(err, "ZPSGQ")) return;
      synerr = true;
      return;
    }
    if (state == 4) {
      idxname.assign(tok);
      idxlen = len;
      // This must come before the set is read, because the set check in state 6 is handed the
      // active-index table and its count.
      ZPSMIX(text, len, start, idxno, innames, ninnames, act, sc, err);
      if (failed(err, "ZPSGQ")) return;
    } else if (state == 6) {
      setname.assign(tok);
      setlen = len;
      ZPSMST(tok, start, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, act.TPINSK > 0,
             ActiveIndices::MMINSK, act.TPINSK, act.INSKST.view(), ZPXCOM::INFUN, setno, sc, err);
      if (failed(err, "ZPSGQ")) return;
    } else if (state == 7) {
      const bool colon = eq(tok, ":");
      // The refusal is reported without setting synerr, so the quantifier counts as read and cond
      // is still set.
      if (colon && rwd) {
        ZPSME2(start, sc, err);
        if (failed(err, "ZPSGQ")) return;
        extra_message(" Conditionals not allowed here.", " ", 0, err);
        if (failed(err, "ZPSGQ")) return;
      }
      if (ZPXCOM::PASSOK) {
        int32_t n = 0;
        ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, "op", 0, "ALL", n, err);
        if (failed(err, "ZPSGQ")) return;
        // Each call stores from nrec + 1, so nrec has to move on by n before the next one;
        // otherwise "in" would overwrite "op".
        nrec += n;
        ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, "in", idxno, " ", n, err);
        if (failed(err, "ZPSGQ")) return;
        nrec += n;
        ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, "st", setno, " ", n, err);
        if (failed(err, "ZPSGQ")) return;
        nrec += n;
      }
      if (colon) cond = true;
    }
  }
}

}  // namespace qm
