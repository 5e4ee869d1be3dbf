/*
 * Checks the file clause of a statement one token per call, with substate, held by the caller, as
 * the memory between calls. Each call first assumes refusal, and the branch for the current
 * substate lifts it when the token fits. Optional words are handled by looking ahead: a token that
 * is not the awaited word is handed back with used 0, which also ends the clause. File and header
 * faults are reported through ZPSME2 without refusing the token, so a caller learns of them from
 * STMTOK, not from refused.
 */
#include "extras/file_clause.hpp"

#include "cmdfile/name_lookup.hpp"
#include "extras/statement_diagnostics.hpp"
#include "model/shared_tables.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The length test keeps longer or shorter names from matching. A quoted "FILE" does not count as
// the keyword, since its kind is not "n".
bool word_is(CChr text, CChr tkind, CChr word, Chr err) {
  if (tkind.first() != 'n' || text.len() != word.len()) return false;
  bool same = false;
  ICCHEQ(text, word, same, err);
  return same;
}

void semantic(int32_t start, CChr message, const StmtContext& sc, Chr err) {
  ZPSME2(start, sc, err);
  if (isfatal(err)) return;
  extra_message(message, " ", 0, err);
}

bool is_ha(int32_t f) { return JVINC5::FLFM(f).first() == 'h'; }

}  // namespace

void ZPSLOC(CChr kind, int32_t& substate, CChr text, CChr tkind, int32_t start, int32_t harq,
            int32_t& fileno, Chr header, Chr longname, int32_t& complete, int32_t& refused,
            int32_t& used, int32_t numfl, const StmtContext& sc, Chr err) {
  const char saved = kind.first();
  if (kind.len() < 1 || (saved != 'r' && saved != 'w' && saved != 'S')) {
    extra_internal_error("E-Unexpected type", "ZPSLOC", err);
    return;
  }
  // "S" follows the write rules for the word TO and the file type; saved keeps the difference for
  // substate 4, where HEADER is not looked for.
  const char k = saved == 'S' ? 'w' : saved;
  complete = 0;
  refused = 1;
  used = 1;
  const bool sem = ZPXCOM::SEMCHK;
  const int32_t L = text.len();

  switch (substate) {
    case 1: {
      // The results are cleared only here, so they build up over the calls and the caller must
      // keep the same variables until the clause is complete.
      header.blank_out();
      longname.blank_out();
      fileno = 0;
      bool bad = true;
      ZPSXW(text, tkind, start, k == 'r' ? "FROM" : "TO", ZPXCOM::INFUN, bad, sc, err);
      if (failed(err, "ZPSLOC")) return;
      if (!bad) {
        refused = 0;
        substate = 2;
      }
      break;
    }
    case 2:
      if (word_is(text, tkind, "FILE", err)) {
        refused = 0;
        substate = 3;
      } else if (word_is(text, tkind, "TERMINAL", err)) {
        refused = 0;
        fileno = -1;
        complete = 1;
        // When a Header Array file is required, complete and refused both end as 1, so refused has
        // to be tested first.
        if (harq != 0) {
          ZPSSE2(start, sc, err);
          if (failed(err, "ZPSLOC")) return;
          extra_message(" Header Array file required here.", " ", 0, err);
          if (failed(err, "ZPSLOC")) return;
          refused = 1;
        }
      }
      break;
    case 3:
      if (tkind.first() == 'n') {
        // With SEMCHK clear only the form of the clause is checked, and fileno stays 0 even for a
        // known name.
        if (sem) {
          bool found = false;
          int32_t p = 0;
          if (numfl > 0) {
            GICFD(text, JVINC5::MMNFL, JVINC5::FLLNAM, 1, numfl, found, p, err);
            if (failed(err, "ZPSLOC")) return;
          }
          if (!found) {
            // The 0 makes the fileno > 0 tests of substates 4 and 6 skip their form checks, so an
            // unknown name does not bring further reports about its form.
            fileno = 0;
            semantic(start, " Unknown logical file.", sc, err);
            if (failed(err, "ZPSLOC")) return;
          } else {
            fileno = p;
            const CChr type = JVINC5::FLTYP(p).sub(1, 3);
            if (k == 'r' && ne(type, "old")) {
              semantic(start, " Wrong file type to read from.", sc, err);
              if (failed(err, "ZPSLOC")) return;
            } else if (k == 'w' && ne(type, "new")) {
              semantic(start, " Wrong file type to write to.", sc, err);
              if (failed(err, "ZPSLOC")) return;
            }
            if (harq != 0 && !is_ha(p)) {
              semantic(start, " Header Array file expected.", sc, err);
              if (failed(err, "ZPSLOC")) return;
            }
          }
        }
        refused = 0;
        substate = 4;
      }
      break;
    // Nothing is refused here. For "S", and for a token other than HEADER, used stays 0 and the
    // clause ends with that token unread.
    case 4:
      refused = 0;
      used = 0;
      if (saved != 'S') {
        const bool given = word_is(text, tkind, "HEADER", err);
        if (given) {
          substate = 5;
          used = 1;
        }
        // Checked both ways: a Header Array file needs HEADER, and any other file must not have
        // it.
        if (sem && fileno > 0) {
          if (given && !is_ha(fileno)) {
            semantic(start, " Header specified but file is not Header Array file.", sc, err);
            if (failed(err, "ZPSLOC")) return;
          } else if (!given && is_ha(fileno)) {
            semantic(start, " Header not specified but file is Header Array file.", sc, err);
            if (failed(err, "ZPSLOC")) return;
          }
        }
      }
      break;
    case 5:
      if (tkind.first() == 'q') {
        if (sem) {
          bool xx = false;
          if (L >= 2) {
            ICCHEQ(text.sub(1, 2), "XX", xx, err);
            if (failed(err, "ZPSLOC")) return;
          }
          // One report at most: the five-character "XXABC" is called too long, and its XX is not
          // mentioned.
          if (L >= 5) {
            semantic(start, " Headers must not have more than 4 characters.", sc, err);
          } else if (text.blank()) {
            semantic(start, " Headers must contain an nonblank character.", sc, err);
          } else if (xx) {
            semantic(start, " Headers beginning with XX are reserved for system use.", sc, err);
          }
          if (failed(err, "ZPSLOC")) return;
        }
        header.assign(text);
        refused = 0;
        // A read ends with its header, while a write may go on to LONGNAME.
        if (k == 'r') {
          complete = 1;
        } else {
          substate = 6;
        }
      }
      break;
    case 6: {
      refused = 0;
      used = 0;
      const bool given = word_is(text, tkind, "LONGNAME", err);
      if (given) {
        substate = 7;
        used = 1;
        if (sem && fileno > 0 && !is_ha(fileno)) {
          semantic(start, " Longname specified but file is not Header Array file.", sc, err);
          if (failed(err, "ZPSLOC")) return;
        }
      }
      break;
    }
    case 7:
      if (tkind.first() == 'q') {
        if (sem && L > 70) {
          semantic(start, " Long names must not have more than 70 characters.", sc, err);
          if (failed(err, "ZPSLOC")) return;
        }
        longname.assign(text.sub(1, 70));
        refused = 0;
        complete = 1;
        // The marker tells a long name given as blank from one not given, which leaves longname
        // blank.
        if (k == 'w' && longname.blank()) longname.assign(kBlankLongName);
      }
      break;
    default:
      extra_internal_error("E-Unexpected substate", "ZPSLOC", err);
      return;
  }
  if (failed(err, "ZPSLOC")) return;

  // Only substates that demand a particular token are listed; 4 and 6 never refuse. The substate
  // has not advanced on refusal, so it still names what was missing.
  if (refused == 1 && (substate == 2 || substate == 3 || substate == 5 || substate == 7)) {
    const char* what = substate == 2   ? "'FILE' or 'TERMINAL'"
                       : substate == 3 ? "a logical file name"
                       : substate == 5 ? "a header"
                                       : "a long name";
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSLOC")) return;
    extra_message(" Expecting %t.", what, 0, err);
    if (failed(err, "ZPSLOC")) return;
  }
  // Reached with used 0 only from substates 4 and 6, when the optional word is absent.
  if (used == 0) complete = 1;
}

}  // namespace qm
