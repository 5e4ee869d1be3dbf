/*
 * Checks one FILE statement with a state machine that reads a token per turn and fills row numfl+1
 * of the JVINC5 file tables as it goes. Qualifiers in parentheses may come first, then the logical
 * name, then an actual name and information in either order, up to the ";". Most faults of meaning
 * are reported and reading goes on, so one run can show several; a token that fits no state ends
 * the statement. Reports clear STMTOK, and the ";" counts the row only if that word is still set,
 * so the caller must set it beforehand.
 */
#include "extras/file_checker.hpp"

#include <string>

#include "cmdfile/name_lookup.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "files/file_names.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr const char* kEmpty = R"(\x)";
constexpr int32_t kLogicalLen = 20;  // an element of FLLNAM
constexpr int32_t kActualLen = 40;   // an element of FLANAM

void say(CChr t1, CChr t2, CChr t3, CChr s1, int32_t i1, Chr err) {
  KQTOG("b", ZPXCOM::INFUN, t1, t2, t3, s1, " ", " ", i1, 0, 0.0f, 0.0f, err);
}

}  // namespace

void ZPSFL(int32_t& eotf, int32_t& numfl, int32_t& newfl, Chr info, const StmtContext& sc,
           Chr err) {
  // The row just past the counted ones serves as work space. A refused statement leaves its
  // entries there uncounted, and the next FILE statement starts on the same row.
  const int32_t r = numfl + 1;
  if (r < 1 || r > JVINC5::MMNFL) {
    extra_internal_error("E-No free row for the file", "ZPSFL", err);
    return;
  }
  // "und" and "u" stand for not yet given. Later qualifiers are tested against these columns, and
  // the defaults replace them only when the logical name arrives.
  JVINC5::FLTYP(r).assign("und");
  JVINC5::FLFM(r).assign("u");
  JVINC5::FLTOO(r).blank_out();
  JVINC5::FLSPSP(r).blank_out();
  info.blank_out();
  eotf = 0;
  bool origin = false, form = false, order = false, separator = false;
  bool closed = false, actual = false, information = false;
  int32_t nqual = 0;
  // States: 1 "(" or logical name, 2 after the logical name, 3 a qualifier word, 4 "," or ")", 8
  // the "=" after SEPARATOR, 9 the quoted separator.
  int32_t state = 1;

  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;

  // Tells the user what the current state would have accepted, so it must run before state is
  // changed. In state 2 the text shrinks as the actual name and the information are taken.
  auto expectation = [&]() {
    switch (state) {
      case 1:
        extra_message(closed ? " Expected logical file name." : " Expected logical file name or '('.",
                      " ", 0, err);
        break;
      case 2:
        if (!actual && !information) {
          extra_message(" Expected actual file name, information or '%s'.", ";", 0, err);
        } else if (!information) {
          extra_message(" Expected information or '%s'.", ";", 0, err);
        } else if (!actual) {
          extra_message(" Expected actual file name or '%s'.", ";", 0, err);
        } else {
          extra_message(" Expected '%s'.", ";", 0, err);
        }
        break;
      case 3:
        say(" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],",
            R"(\n  [COL_ORDER/ROW_ORDER/SPREADSHEET] or 'SEPARATOR'.)", kEmpty, " ", 0, err);
        break;
      case 4:
        extra_message(nqual < 4 ? " Expected ',' or ')'." : " Expected ')'.", " ", 0, err);
        break;
      case 8:
        extra_message(" Expected '=' following 'SEPARATOR'.", " ", 0, err);
        break;
      case 9:
        extra_message(R"( Expecting "<ch>" - SEPARATOR character.)", " ", 0, err);
        break;
      default:
        extra_internal_error("E-Unexpected state", "ZPSFL", err);
        return;
    }
    if (failed(err, "ZPSFL")) return;
  };
  // For a token that fits no state: the report, then the expectation. The caller of this lambda
  // must return afterwards, as the state machine has no way to resume.
  auto syntax_end = [&]() {
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSFL")) return;
    expectation();
  };
  auto syntax = [&](CChr t1, CChr t2, int32_t i1) {
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSFL")) return;
    say(t1, t2, kEmpty, " ", i1, err);
  };
  // For a well-formed token with an unsuitable meaning. It does not return from ZPSFL, so reading
  // can continue after it, with STMTOK cleared.
  auto semantic = [&](CChr t1, CChr t2) {
    ZPSME2(start, sc, err);
    if (failed(err, "ZPSFL")) return;
    say(t1, t2, kEmpty, " ", 0, err);
  };
  auto is_op = [&](const char* o) {
    return kind.first() == 'o' && len == static_cast<int32_t>(std::char_traits<char>::length(o)) &&
           eq(text.sub(1, len), o);
  };
  // Lengths are compared first, so neither "NE" nor "NEWS" passes for "NEW". A failure inside
  // ICCHEQ shows only in err, which is why callers test err after a run of these calls.
  auto word_is = [&](const char* w) {
    if (len != static_cast<int32_t>(std::char_traits<char>::length(w))) return false;
    bool same = false;
    ICCHEQ(text.sub(1, len), w, same, err);
    return same;
  };

  for (;;) {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, "ZPSFL")) return;
    const char k = kind.first();
    // The text ran out before the ";". Besides the user's report, eotf tells ZVPEFL to raise an
    // error of its own.
    if (k == 'f') {
      eotf = 1;
      syntax_end();
      return;
    }
    if (k == 'e') {
      expectation();
      return;
    }
    switch (state) {
      case 1: {
        // One qualifier list is accepted. After it, closed is set, so a second "(" falls through
        // to the operator branch below and is reported as a reserved operator.
        if (is_op("(") && !closed) {
          state = 3;
          break;
        }
        if (k == 'n' || k == 'd') {
          // Missing qualifiers are settled here, once the list can no longer grow. No list gives
          // "old" and "h"; (TEXT) gives "old" and "t"; (NEW, TEXT) gives "new" and "t" with order
          // "row".
          if (!origin) JVINC5::FLTYP(r).assign("old");
          if (!form) JVINC5::FLFM(r).assign("h");
          if (eq(JVINC5::FLTYP(r), "new") && eq(JVINC5::FLFM(r), "t") && !order) {
            JVINC5::FLTOO(r).assign("row");
          }
          bool letter = false;
          KQISLT(text.sub(1, 1), letter, err);
          if (failed(err, "ZPSFL")) return;
          if (!letter) {
            syntax(" Logical file names must begin with a letter.", kEmpty, 0);
            if (failed(err, "ZPSFL")) return;
          }
          if (len > kLogicalLen) {
            syntax(" Logical file names are restricted to %i characters.", kEmpty, kLogicalLen);
            if (failed(err, "ZPSFL")) return;
          }
          // Only the counted rows 1..numfl are searched, so the row being filled is not compared
          // with itself. With no files yet the search is skipped.
          if (numfl > 0) {
            bool found = false;
            int32_t p = 0;
            GICFD(text.sub(1, len), JVINC5::MMNFL, JVINC5::FLLNAM, 1, numfl, found, p, err);
            if (failed(err, "ZPSFL")) return;
            if (found) {
              semantic(" This has already been used as a logical file name.", kEmpty);
              if (failed(err, "ZPSFL")) return;
            }
          }
          JVINC5::FLLNAM(r).assign(text.sub(1, len));
          // Stays "u" when the statement gives no actual file name; state 2 turns it into "a" when
          // one is given.
          JVINC5::FLSTAT(r).assign("u");
          actual = false;
          information = false;
          state = 2;
          break;
        }
        // Operators that state 1 cannot use end the statement here, with a message that names the
        // operator.
        if (k == 'o') {
          ZPSSE2(start, sc, err);
          if (failed(err, "ZPSFL")) return;
          KQTOG("b", ZPXCOM::INFUN, " %t is reserved as an operator.",
                " It cannot be used as the name of a FILE.", R"(\n (See section 4.2.1 of KQD-2.))",
                text.sub(1, len), " ", " ", 0, 0, 0.0f, 0.0f, err);
          if (failed(err, "ZPSFL")) return;
          return;
        }
        syntax_end();
        return;
      }
      case 2: {
        if (k == 'q') {
          // The first name is kept and reading goes on, but the report has cleared STMTOK, so the
          // file will not be counted.
          if (actual) {
            syntax(" More than one actual file name given. All but the", " first are ignored.", 0);
            if (failed(err, "ZPSFL")) return;
            break;
          }
          if (len > kActualLen) {
            syntax(" Actual file names are restricted to %i characters.", kEmpty, kActualLen);
            if (failed(err, "ZPSFL")) return;
          }
          const int32_t n = NLFNAM(text.sub(1, len), kActualLen, err);
          if (failed(err, "ZPSFL")) return;
          if (n < 1) {
            semantic(" First character cannot be part of a legal file name.", kEmpty);
            if (failed(err, "ZPSFL")) return;
          }
          JVINC5::FLANAM(r).assign(text.sub(1, len));
          JVINC5::FLSTAT(r).assign("a");
          actual = true;
          break;
        }
        if (k == 'i') {
          if (information) {
            syntax(" More than one lot of information given.  All but the first are ignored.",
                   kEmpty, 0);
            if (failed(err, "ZPSFL")) return;
            break;
          }
          info.assign(text.sub(1, len));
          information = true;
          break;
        }
        if (is_op(";")) {
          // The one place where numfl grows. After any earlier report both numfl and newfl stay as
          // they were on entry.
          if (ZPXCOM::STMTOK) {
            ++numfl;
            newfl = numfl;
          }
          return;
        }
        syntax_end();
        return;
      }
      case 3: {
        if (k != 'n') {
          syntax_end();
          return;
        }
        // Each word list runs parallel to its code list, so both must keep the same order. "TEXT"
        // matches at q = 1 of the forms, giving group 2, which 1 and the code "t".
        const char* origins[] = {"OLD", "NEW", "FOR_UPDATES"};
        const char* otypes[] = {"old", "new", "wuv"};
        const char* forms[] = {"HEADER", "TEXT", "GAMS"};
        const char* fcodes[] = {"h", "t", "g"};
        const char* orders[] = {"COL_ORDER", "ROW_ORDER", "SPREADSHEET"};
        const char* ocodes[] = {"col", "row", "sso"};
        int32_t group = 0, which = -1;
        for (int32_t q = 0; q < 3 && which < 0; ++q) {
          if (word_is(origins[q])) group = 1, which = q;
          else if (word_is(forms[q])) group = 2, which = q;
          else if (word_is(orders[q])) group = 3, which = q;
        }
        if (failed(err, "ZPSFL")) return;
        if (which < 0) {
          if (word_is("SEPARATOR")) {
            // SPREADSHEET must already have been read, since it is what puts "sso" in FLTOO. After
            // a fault state 8 still follows, so that the "=" and the character are read in their
            // places.
            if (ne(JVINC5::FLTOO(r), "sso")) {
              semantic(" This is only valid for a NEW, TEXT file ", "with SPREADSHEET order.");
            } else if (separator) {
              semantic("Spreadsheet output separator character", " has already been specified.");
            }
            if (failed(err, "ZPSFL")) return;
            state = 8;
            break;
          }
          if (failed(err, "ZPSFL")) return;
          syntax_end();
          return;
        }
        if (group == 1) {
          if (origin) {
            semantic(" File origin [OLD/NEW] has already been specified.", kEmpty);
          } else {
            JVINC5::FLTYP(r).assign(otypes[which]);
            if (which == 2) {
              semantic(R"( File qualifier FOR_UPDATES is not allowed in "extra" statements.)",
                       kEmpty);
            }
            origin = true;
          }
        } else if (group == 2) {
          if (form) {
            semantic(" File form [HEADER/TEXT/GAMS] has already been specified.", kEmpty);
          } else {
            JVINC5::FLFM(r).assign(fcodes[which]);
            // The test sees only the qualifiers read so far: (NEW, GAMS) passes, while (GAMS, NEW)
            // is reported because FLTYP is still "und".
            if (which == 2 && ne(JVINC5::FLTYP(r), "new")) {
              semantic(" This is only valid for a NEW file.", kEmpty);
            }
            form = true;
          }
        } else {
          // An order likewise needs both NEW and TEXT ahead of it in the list.
          if (ne(JVINC5::FLFM(r), "t") || ne(JVINC5::FLTYP(r), "new")) {
            semantic(" This is only valid for a NEW, TEXT file.", kEmpty);
          } else if (order) {
            semantic(
                "Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET] has already been "
                "specified.",
                kEmpty);
          } else {
            JVINC5::FLTOO(r).assign(ocodes[which]);
            // The comma is the separator unless a later SEPARATOR replaces it.
            if (which == 2) JVINC5::FLSPSP(r).assign(",");
            order = true;
          }
        }
        if (failed(err, "ZPSFL")) return;
        // Refused qualifiers count too. The count only chooses the wording in state 4, where four
        // (origin, form, order, separator) means that just ")" is expected.
        ++nqual;
        state = 4;
        break;
      }
      case 4:
        if (is_op(",")) {
          state = 3;
        } else if (is_op(")")) {
          // Back to state 1 for the logical name, with a further "(" now barred. An empty list
          // "()" never gets here, because state 3 demands a word.
          closed = true;
          state = 1;
        } else {
          syntax_end();
          return;
        }
        break;
      case 8:
        if (!is_op("=")) {
          syntax_end();
          return;
        }
        state = 9;
        break;
      case 9: {
        if (k != 'q') {
          syntax_end();
          return;
        }
        // An empty quoted text gives a blank as separator, and a single character stands for
        // itself.
        if (len <= 1) {
          JVINC5::FLSPSP(r).assign(len == 1 ? text.sub(1, 1) : CChr(" "));
        } else if (word_is("TAB")) {
          // The tab's character code comes from KQBNF1 as an integer and is stored as one
          // character.
          int32_t tab = 0;
          KQBNF1("tab", tab, err);
          if (failed(err, "ZPSFL")) return;
          const char c = static_cast<char>(tab);
          JVINC5::FLSPSP(r).assign(CChr(&c, 1));
        } else {
          // Catches a failure of the word_is call in the condition above, which would otherwise
          // pass for a plain mismatch.
          if (failed(err, "ZPSFL")) return;
          semantic(" A SEPARATOR must be a single character or 'TAB'.", kEmpty);
          if (failed(err, "ZPSFL")) return;
        }
        separator = true;
        ++nqual;
        state = 4;
        break;
      }
      default:
        extra_internal_error("E-Unexpected state", "ZPSFL", err);
        return;
    }
  }
}

}  // namespace qm
