/*
 * Parses and checks one SUBSET statement as a state machine: each turn of the loop normally
 * fetches a token, and the current state decides what that token must be. The set numbers found go
 * straight into row NUMSS+1 of the shared subset tables, which stays uncounted until the closing
 * semicolon. Syntax errors end the call, while faults in the meaning are reported and scanning
 * goes on, so one statement can yield several messages. ZPXCOM::STMTOK gates the tests that need
 * both sets as well as the final count.
 */
#include "extras/subset_checker.hpp"

#include <string>

#include "data/direct_text_records.hpp"
#include "extras/file_clause.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/subset_walk.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr const char* kEmpty = R"(\x)";
constexpr int32_t kMSSDEC = 100;

}  // namespace

void ZPSSS(int32_t& eotf, int32_t numfl, int32_t& newss, Chr kind, int32_t& elfile, Chr elhead,
           const StmtContext& sc, Chr err) {
  // Row r is written while the statement is still being read, but NUMSS is raised only at the end.
  // A refused statement thus leaves its values in an uncounted row, which a later call starting
  // from the same NUMSS resets and fills again.
  const int32_t r = JVINC5::NUMSS + 1;
  if (r < 1 || r > JVINC5::MMNSS) {
    extra_internal_error("E-No free row for the subset", "ZPSSS", err);
    return;
  }
  kind.assign("e");
  elfile = 0;
  elhead.blank_out();
  JVINC5::SSLTSN(r) = 0;
  JVINC5::SSBGSN(r) = 0;
  eotf = 0;
  int32_t state = 1;
  bool qualified = false, fetch = true;
  int32_t substate = 1;
  Text<4> header;
  Text<70> longname;

  Text<1> tk;
  Text<80> text;
  int32_t start = 0, len = 0;

  // Reads kind afresh at each call, so a qualifier accepted in state 21 governs all the tests
  // after it.
  auto by_numbers = [&]() { return kind.first() == 'n'; };
  auto expectation = [&]() {
    switch (state) {
      case 1:
        extra_message(" Expecting name of the small set.", " ", 0, err);
        break;
      case 5:
        extra_message(" Expecting name of the big set.", " ", 0, err);
        break;
      case 6:
        extra_message(" Expecting '%s'.", ";", 0, err);
        break;
      case 21:
        extra_message(" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).", " ", 0, err);
        break;
      case 22:
        extra_message(" Expecting '%s'.", ")", 0, err);
        break;
      // These states print no expectation of their own. A token of kind 'f' or 'e' can still bring
      // control here, so they must not fall into the default and its internal error.
      case 2:
      case 3:
      case 4:
      case 11:
      case 12:
      case 13:
      case 14:
        break;
      default:
        extra_internal_error("E-Unexpected message state", "ZPSSS", err);
        return;
    }
    if (failed(err, "ZPSSS")) return;
  };
  auto syntax_end = [&]() {
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSSS")) return;
    expectation();
  };
  // Reports a fault in the meaning without ending the scan: the caller goes on unless err is set.
  // The names s1 and s2 fill the '%t' places in the text made of t1 and t2.
  auto semantic = [&](CChr t1, CChr t2, CChr s1, CChr s2) {
    ZPSME2(start, sc, err);
    if (failed(err, "ZPSSS")) return;
    KQTOG("b", ZPXCOM::INFUN, t1, t2, kEmpty, s1, s2, " ", 0, 0, 0.0f, 0.0f, err);
  };
  // The length is compared as well as the text, so a longer operator that merely begins with o
  // does not match.
  auto is_op = [&](const char* o) {
    return tk.first() == 'o' && len == static_cast<int32_t>(std::char_traits<char>::length(o)) &&
           eq(text.sub(1, len), o);
  };
  auto word_is = [&](const char* w) {
    if (tk.first() != 'n' || len != static_cast<int32_t>(std::char_traits<char>::length(w))) {
      return false;
    }
    bool same = false;
    ICCHEQ(text.sub(1, len), w, same, err);
    return same;
  };
  // The tests made on either set as soon as it is known.
  auto set_tests = [&](int32_t s) {
    // The qualifier comes before both names, so kind is final here. BY_ELEMENTS refuses a set
    // whose STELST is 'u', and BY_NUMBERS refuses one whose STTP is 'i'.
    if (!by_numbers() && JVINC5::STELST(s).first() == 'u') {
      semantic(" Cannot be a subset (BY_ELEMENTS) as no elements ",
               "of it have been specified.", " ", " ");
    } else if (by_numbers() && JVINC5::STTP(s).first() == 'i') {
      semantic(" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).", kEmpty, " ", " ");
    }
  };
  // The element checks of two sets both of known names.
  auto element_tests = [&](int32_t s, int32_t b) {
    Text<12> ne1, ne2;
    int32_t lastpos = 0;
    for (int32_t i = 1; i <= JVINC5::SZUB(s); ++i) {
      ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(s) + i - 1, ne1, err);
      if (failed(err, "ZPSSS")) return;
      // pos is the element's place in the big set, 0 while not found; the inner loop stops at the
      // first match.
      int32_t pos = 0;
      for (int32_t j = 1; j <= JVINC5::SZUB(b) && pos == 0; ++j) {
        ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(b) + j - 1, ne2, err);
        if (failed(err, "ZPSSS")) return;
        bool same = false;
        ICCHEQ(ne1, ne2, same, err);
        if (failed(err, "ZPSSS")) return;
        if (same) pos = j;
      }
      if (pos == 0) {
        semantic(" Element '%t' of the first set is not in this set.", kEmpty, ne1, " ");
        if (failed(err, "ZPSSS")) return;
        continue;
      }
      // Elements of an intertemporal set must sit at consecutive places of the big set. Places 2,
      // 3, 5 give a report at 5, because 5 is not 3 + 1. An element that was not found leaves
      // lastpos alone, so the next one is compared with the last element that was found.
      if (JVINC5::STTP(s).first() == 'i' && lastpos > 0 && pos != lastpos + 1) {
        semantic(" This intertemporal set has a gap in its elements.", kEmpty, " ", " ");
        if (failed(err, "ZPSSS")) return;
      }
      lastpos = pos;
    }
  };
  auto intertemporal_tests = [&](int32_t s, int32_t b) {
    bool same = false;
    ICCEQ2(JVINC5::STISTM(s), JVINC5::STISTM(b), same, err);
    if (failed(err, "ZPSSS")) return;
    if (!same) {
      semantic(" The sets have different intertemporal elements stems.", kEmpty, " ", " ");
      if (failed(err, "ZPSSS")) return;
    }
    // The ends are compared only when both sets carry the same non-negative code in STISCN (STIECN
    // for the last element); otherwise nothing is reported about that end. With equal codes,
    // STISIN of 1 for s and 3 for b means s starts too early.
    const bool first_out = JVINC5::STISCN(s) >= 0 && JVINC5::STISCN(s) == JVINC5::STISCN(b) &&
                           JVINC5::STISIN(s) < JVINC5::STISIN(b);
    const bool last_out = JVINC5::STIECN(s) >= 0 && JVINC5::STIECN(s) == JVINC5::STIECN(b) &&
                          JVINC5::STIEIN(b) < JVINC5::STIEIN(s);
    for (int which = 0; which < 2; ++which) {
      if (!(which == 0 ? first_out : last_out)) continue;
      ZPSME2(start, sc, err);
      if (failed(err, "ZPSSS")) return;
      KQTO2(which == 0 ? " The first element of '%t' is not in '%t'."
                       : " The last element of '%t' is not in '%t'.",
            kEmpty, JVINC5::STNM(s), JVINC5::STNM(b), 0, 0, err);
      if (failed(err, "ZPSSS")) return;
    }
  };

  for (;;) {
    // fetch is false for one turn after the file clause ended on a token it did not use; that
    // token is then judged by the new state.
    if (fetch) {
      ZPSNT2(tk, start, text, len, sc, err);
      if (failed(err, "ZPSSS")) return;
      const char k = tk.first();
      if (k == 'f') {
        eotf = 1;
        syntax_end();
        return;
      }
      if (k == 'e') {
        expectation();
        return;
      }
    }
    fetch = true;
    const char k = tk.first();
    switch (state) {
      case 1:
      case 5: {
        // A qualifier is allowed once, before the small set's name. After it qualified is true, so
        // a second "(" falls through to the name test and is a syntax error.
        if (state == 1 && is_op("(") && !qualified) {
          state = 21;
          break;
        }
        if (k != 'n') {
          syntax_end();
          return;
        }
        int32_t s = 0;
        // When s stays 0 the row keeps 0 for that set and parsing continues, so later mistakes are
        // still found. The tests on both sets need a and b above 0 and are skipped.
        ZPSMST(text.sub(1, len), start, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, false, 0, 0,
               Arr<int32_t>(), ZPXCOM::INFUN, s, sc, err);
        if (failed(err, "ZPSSS")) return;
        if (s > 0) {
          (state == 1 ? JVINC5::SSLTSN(r) : JVINC5::SSBGSN(r)) = s;
          set_tests(s);
          if (failed(err, "ZPSSS")) return;
        }
        if (state == 1) {
          state = 2;
          break;
        }
        const int32_t a = JVINC5::SSLTSN(r), b = JVINC5::SSBGSN(r);
        if (ZPXCOM::STMTOK && a > 0 && b > 0) {
          const char ta = JVINC5::STTP(a).first(), tb = JVINC5::STTP(b).first();
          const char sa = JVINC5::STELST(a).first(), sb = JVINC5::STELST(b).first();
          if ((ta == 'n' && tb == 'i') || (ta == 'i' && tb == 'n')) {
            semantic(" Sets '%t' and '%t' are of different types; one is",
                     R"(\n  intertemporal, the other is not.)", JVINC5::STNM(a), JVINC5::STNM(b));
            if (failed(err, "ZPSSS")) return;
          }
          // One set with STELST 'u' is enough to make BY_NUMBERS acceptable.
          if (by_numbers() && sa != 'u' && sb != 'u') {
            semantic(" Cannot be 'BY_NUMBERS' as both sets have elements ", "specified.", " ",
                     " ");
            if (failed(err, "ZPSSS")) return;
          }
          // Names can be compared only when both sets have fixed elements, and stems and ends only
          // when both are 'i'. Other pairings get no element test.
          if (sa == 'f' && sb == 'f') {
            element_tests(a, b);
          } else if (sa == 'i' && sb == 'i') {
            intertemporal_tests(a, b);
          }
          if (failed(err, "ZPSSS")) return;
        }
        // BY_NUMBERS must be followed by the READ clause, whereas BY_ELEMENTS goes directly to the
        // semicolon.
        state = by_numbers() ? 11 : 6;
        break;
      }
      case 2:
      case 3:
      case 4:
      case 11:
      case 12:
      case 13: {
        static const char* words[] = {"IS", "SUBSET", "OF", "READ", "ELEMENT", "NUMBERS"};
        // States 2 to 4 map to words 0 to 2 and states 11 to 13 to words 3 to 5, so state 12
        // expects words[4], "ELEMENT". The order of the array and the state numbers must change
        // together.
        const int idx = state <= 4 ? state - 2 : state - 8;
        bool bad = true;
        ZPSXW(text.sub(1, len), tk, start, words[idx], ZPXCOM::INFUN, bad, sc, err);
        if (failed(err, "ZPSSS")) return;
        if (bad) return;
        state = state == 4 ? 5 : state == 13 ? 14 : state + 1;
        if (state == 14) substate = 1;
        break;
      }
      case 14: {
        int32_t complete = 0, refused = 0, used = 0;
        // Called once per token, with substate carrying the progress between calls. The header is
        // copied to elhead only on completion, so an unfinished clause leaves elhead blank.
        ZPSLOC("r", substate, text.sub(1, len), tk, start, 1, elfile, header, longname, complete,
               refused, used, numfl, sc, err);
        if (failed(err, "ZPSSS")) return;
        if (refused != 0) return;
        if (complete != 0) {
          elhead.assign(header);
          state = 6;
          fetch = used != 0;
        }
        break;
      }
      case 6: {
        if (!is_op(";")) {
          syntax_end();
          return;
        }
        const int32_t a = JVINC5::SSLTSN(r), b = JVINC5::SSBGSN(r);
        if (ZPXCOM::STMTOK) {
          // Only counted rows are searched; including row r would make the statement match itself.
          // The first match ends the search, giving one report.
          for (int32_t q = 1; q <= JVINC5::NUMSS; ++q) {
            if (JVINC5::SSLTSN(q) == a && JVINC5::SSBGSN(q) == b) {
              semantic(" This subset declaration has been made before.", kEmpty, " ", " ");
              if (failed(err, "ZPSSS")) return;
              break;
            }
          }
        }
        // STMTOK is read again here, so the outcome of the duplicate search is taken into account.
        if (ZPXCOM::STMTOK) {
          bool inside = false;
          int32_t level = 0;
          int32_t stack[kMSSDEC];
          KQISS(a, b, JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(), JVINC5::SSBGSN.data(),
                inside, level, kMSSDEC, "MSSDEC declared locally in ZPSSS", 0, stack, err);
          if (failed(err, "ZPSSS")) return;
          // After A in B and B in C, declaring A in C is such a consequence. The message goes out
          // without ZPSME2, as information, and the row can still be counted.
          if (inside) {
            KQTOG("b", ZPXCOM::INFUN, "Declaration of '%t' as a SUBSET of '%t'.",
                  R"(\n%s Information only. \n    This subset relation is a)",
                  " consequence of earlier subset declarations.", JVINC5::STNM(a),
                  JVINC5::STNM(b), "%%", 0, 0, 0.0f, 0.0f, err);
            if (failed(err, "ZPSSS")) return;
          }
        }
        if (ZPXCOM::STMTOK) {
          // The row is already filled, so raising the count is all that commits it: with NUMSS at
          // 7, row 8 was written and now becomes visible.
          ++JVINC5::NUMSS;
          newss = JVINC5::NUMSS;
        }
        return;
      }
      case 21:
        if (word_is("BY_ELEMENTS")) {
          kind.assign("e");
        } else if (word_is("BY_NUMBERS")) {
          kind.assign("n");
        } else {
          // A failed comparison can look like a mismatch, so err is tested before a syntax message
          // is given.
          if (failed(err, "ZPSSS")) return;
          syntax_end();
          return;
        }
        state = 22;
        break;
      case 22:
        if (!is_op(")")) {
          syntax_end();
          return;
        }
        qualified = true;
        state = 1;
        break;
      default:
        extra_internal_error("E-Unexpected state", "ZPSSS", err);
        return;
    }
  }
}

}  // namespace qm
