// ZPSST: the frame of the SET statement checker: the main token loop, the
// declaration part (qualifier, name, information, SIZE and MAXIMUM SIZE,
// SIZE coefficient, READ ELEMENTS FROM FILE), the expectation messages and
// the closing step that enters the set.
#include "extras/set_checker.hpp"

#include <string>

#include "cmdfile/name_lookup.hpp"
#include "data/direct_text_records.hpp"
#include "extras/file_clause.hpp"
#include "extras/set_checker_state.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/element_scratch_file.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/words.hpp"

namespace qm::setcheck {

bool SetCheck::is_op(const char* s) const { return kind.first() == 'o' && eq(tok(), s); }

// Only a token of kind 'n' can match, so an operator or a number gives false at once. A failed
// comparison shows in e, which ZPSST tests after each state step.
bool SetCheck::is_word(const char* w, Chr e) const {
  if (kind.first() != 'n') return false;
  bool same = false;
  ICCHEQ(tok(), w, same, e);
  return same;
}

// True means only that the report went out, not that the statement is sound. Callers therefore
// chain it with say() and give up only when the reporting itself fails; semantic_at() and say()
// follow the same rule.
bool SetCheck::syntax_at(int32_t p) {
  ZPSSE2(p, sc, err);
  return !isfatal(err);
}

bool SetCheck::semantic_at(int32_t p) {
  ZPSME2(p, sc, err);
  return !isfatal(err);
}

bool SetCheck::say(CChr t1, CChr t2, CChr t3, CChr s1, CChr s2, int32_t i1, int32_t i2) {
  KQTOG("b", ZPXCOM::INFUN, t1, t2, t3, s1, s2, " ", i1, i2, 0.0f, 0.0f, err);
  return !isfatal(err);
}

// The sum is formed in 64 bits so that it cannot overflow, and a total equal to the limit still
// fits. False is returned both for too many names and for a failed report, so the caller has to
// look at err to tell them apart.
bool SetCheck::names_fit(int64_t more, int32_t p) {
  const int64_t total = int64_t{nelnm()} + more;
  if (total <= kMaxElementNames) return true;
  if (semantic_at(p))
    say(" The sets would then have %t element names in all,",
        R"(\n  more than the %t that the program can hold.)", R"(\x)", CChr(std::to_string(total)),
        CChr(std::to_string(kMaxElementNames)));
  return false;
}

// Expects digits only; an empty token gives 0. "2147483647" is returned as it is, while
// "2147483648" sets toobig and gives 2147483647.
int64_t digits_value(CChr digits, bool& toobig) {
  int64_t v = 0;
  toobig = false;
  for (int32_t i = 1; i <= digits.len(); ++i) {
    v = v * 10 + (digits.at(i) - '0');
    // Capping after each digit keeps the next multiplication within 64 bits however long the token
    // is. Once set, toobig stays set.
    if (v > INT32_MAX) {
      toobig = true;
      v = INT32_MAX;  // capped: the caller refuses the value
    }
  }
  return v;
}

// True tells that the message went out and reading may go on; it does not mean the value was
// accepted.
bool too_large(SetCheck& c, int32_t p, CChr what) {
  return c.semantic_at(p) &&
         c.say(" The integer %t is too large.", R"(\n  (The largest %t allowed is 2147483647.))",
               R"(\x)", c.tok(), what);
}

// The tests run in order and only the first that fails is reported. A coefficient that fails still
// gives true if its message went out, so the result must not be read as approval. The caller must
// pass a valid coefficient number, as it is used as an index unchecked.
bool coefficient_kind_checks(SetCheck& c, int32_t coef) {
  const CoefficientTables& cs = *c.t.cs;
  const char* why = nullptr;
  if (cs.CSTP(coef).first() != 'i') {
    why = " This is not an integer coefficient.";
  } else if (cs.CNIN(coef) != 0) {
    why = " Set size coefficients must have no arguments.";
  } else if (cs.CSDI(coef) != 0) {
    why = " Set size coefficients must be parameters.";
  }
  if (why == nullptr) return true;
  return c.semantic_at(c.start) && c.say(why);
}

namespace {

// The name checks of state 1 and the name into the new row.
bool set_name(SetCheck& c) {
  bool letter = false;
  KQISLT(c.tok(), letter, c.err);
  // A wrong first character, an excessive length and a name already in use are each reported, and
  // the checks go on, so one name can draw several messages. False comes only from a failed report
  // or lookup.
  if (!letter && !(c.syntax_at(c.start) && c.say(" Set names must begin with a letter.")))
    return false;
  if (c.len > 12 &&
      !(c.syntax_at(c.start) && c.say(" Set names are restricted to %i characters.", R"(\x)",
                                      R"(\x)", " ", " ", 12)))
    return false;
  const Text<12> name = c.tok();
  bool found = false;
  int32_t at = 0;
  // The search ends at NUMST, so the row being filled, NUMST + 1, is never compared with the new
  // name.
  if (JVINC5::NUMST >= 1) {
    GICFD(name, JVINC5::MMNST, JVINC5::STNM, 1, JVINC5::NUMST, found, at, c.err);
    if (isfatal(c.err)) return false;
  }
  if (found && !(c.semantic_at(c.start) && c.say(" This has already been used as a set.")))
    return false;
  JVINC5::STNM(c.row).assign(name);
  return true;
}

// The size checks of state 3.
bool set_size(SetCheck& c) {
  int32_t value = 0;
  // Nine digits always fit, as 999999999 is below 2147483647. It is the length that counts,
  // leading zeros included; a longer token is not converted and leaves the size at 0.
  if (c.len > 9) {
    if (!(c.syntax_at(c.start) &&
          c.say(" Set sizes are restricted to %i characters.", R"(\x)", R"(\x)", " ", " ", 9)))
      return false;
  } else {
    KQCHTI(c.tok(), value, c.err);
    if (isfatal(c.err)) return false;
    if (value == 0 &&
        !(c.semantic_at(c.start) && c.say(" At present, size zero is not allowed.")))
      return false;
  }
  JVINC5::SZUB(c.row) = value;
  return true;
}

// The coefficient checks of state 8.
bool size_coefficient(SetCheck& c) {
  bool found = false;
  int32_t coef = 0;
  const CoefficientTables& cs = *c.t.cs;
  if (cs.NUMCS >= 1) {
    GICFD(c.tok(), static_cast<int32_t>(cs.CSNM.size()), cs.CSNM, 1, cs.NUMCS, found, coef,
          c.err);
    if (isfatal(c.err)) return false;
  }
  // An unknown name leaves d.sizecoef at 0, and after the message the statement is still read on
  // to its ";".
  if (!found) return c.semantic_at(c.start) && c.say(" Unknown coefficient.");
  c.d.sizecoef = coef;
  return coefficient_kind_checks(c, coef);
}

// State 2, "(" of an intertemporal set: an intertemporal element when the
// second token after the "(" is "[".
bool intertemporal_ahead(SetCheck& c, bool& element) {
  // The position is saved and then restored, so the tokens looked at here are read again by the
  // later states. In "(p[0] - p[5])" the second token is "[", in "(a, b)" it is ",". Local
  // variables take them, so c still holds the "(" that state 7 may be given next.
  ZPSSRP();
  Text<1> k;
  Text<80> tx;
  int32_t st = 0, ln = 0;
  for (int i = 0; i < 2; ++i) {
    ZPSNT2(k, st, tx, ln, c.sc, c.err);
    if (isfatal(c.err)) return false;
  }
  ZPSRRP(c.err);
  if (isfatal(c.err)) return false;
  element = k.first() == 'o' && eq(tx.sub(1, ln), "[");
  return true;
}

void start_list(SetCheck& c) {
  // The source code goes to two places: d.eltsrc for the caller, and STELST, by which closing()
  // decides that the set gets element records.
  c.d.eltsrc = "f";
  JVINC5::STELST(c.row).assign("f");
  c.count = 0;
  c.range = false;
  c.state = 4;
}

// The state's expectation message; false for a state without one.
const char* expectation(const SetCheck& c) {
  // The text depends on what has already been read as well as on the state. States 12 and 13 have
  // none here, and the main loop does not ask for one while it is in them.
  const char tp = JVINC5::STTP(c.row).first();
  switch (c.state) {
    case 1:
      return c.qualseen ? "Expecting set name." : "Expecting set name or '('.";
    case 2:
      if (c.maxflag) return "Expecting 'SIZE'.";
      return c.infoseen ? "Expecting 'MAXIMUM', 'SIZE' or '('."
                        : "Looking for information, 'MAXIMUM', 'SIZE' or '('.";
    case 3:
      return c.maxflag ? "Expecting set maximum size." : "Expecting set size.";
    case 4:
      return c.count == 0 ? R"x(Expecting a set element name [or ")" if defining empty set].)x"
                          : "Expecting a set element name.";
    case 5:
      return "Expecting ',' or '-' or ')' as part of list of fixed set elements.";
    case 7:
      if (tp == 'n') {
        return c.maxflag ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                         : "Expecting ';' or 'READ ELEMENTS FROM ...'.";
      }
      return c.maxflag ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                       : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
    case 8:
      return "Expecting integer coefficient name.";
    case 20:
      return "Expecting ';'.";
    case 22:
      return "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
    case 23:
      return "Expecting ')'.";
    case 31:
      return "Expecting intertemporal element stem.";
    case 32:
      return "Expecting '[' as part of intertemporal element specification.";
    case 33:
      return !c.coefseen && !c.leadminus ? "Expecting coefficient or integer."
                                         : "Expecting integer.";
    case 34:
      return c.intseen ? "Expecting ']' as part of intertemporal element specification."
                       : "Expecting '+', '-' or ']' as part of intertemporal element.";
    case 35:
      return c.firstel ? "Expecting '-' or ')' as part of intertemporal element specification."
                       : "Expecting ')' as part of intertemporal element specification.";
    case 41:
      return "Expecting first set name as part of set complement statement.";
    case 42:
      return "Expecting '-',UNION,INTERSECT,'+' in set complement/union/intersect.";
    case 43:
      return "Expecting second set name as part of set complement statement.";
    default:
      return nullptr;
  }
}

// The expectation message of the state (one line), or the internal error
// of a state without one.
void expect(SetCheck& c) {
  const char* m = expectation(c);
  if (m == nullptr) {
    extra_internal_error("E-Unexpected message state", "ZPSST", c.err);
    return;
  }
  c.say(m);
}

}  // namespace

// Enters the set if the statement is still sound. The coefficient and space checks come first,
// then any blank records, and only then is NUMST raised, so a set refused or failing on the way is
// never counted. True also covers a statement refused with its message given.
bool SetCheck::closing() {
  if (ZPXCOM::STMTOK) {
    const int32_t coefs[3] = {d.sizecoef, d.startcoef, d.endcoef};
    for (int32_t coef : coefs) {
      // Values of 0 and -1 stand for no coefficient and must be skipped before CSOW is indexed.
      if (coef <= 0 || t.cs->CSOW(coef) != 1) continue;
      if (!(semantic_at(start) &&
            say(" Coefficient '%t' cannot be used %s",
                R"(\n  an "extra" set since it is not in memory.)", R"(\x)", t.cs->CSNM(coef),
                "in the definition of")))
        return false;
    }
  }
  // A set whose names are made at run time has its records reserved:
  // written blank, so that every record up to the count exists when the
  // names are brought back (ZVTEM).
  const char st = JVINC5::STELST(row).first();
  const bool reserve = (st == 'C' || st == 'i') && !t.prelim;
  // The space check may itself refuse the set; err then decides whether that is an ordinary
  // refusal or a failure.
  if (ZPXCOM::STMTOK && reserve && !names_fit(JVINC5::SZUB(row), start)) return !isfatal(err);
  if (!ZPXCOM::STMTOK) return true;
  if (reserve) {
    const Text<12> blank;
    // *t.nelnm must not move inside this loop, since both the record number and the start address
    // below count from its old value. With 20 names stored and a size of 3, records 21, 22 and 23
    // are written.
    for (int32_t k = 1; k <= JVINC5::SZUB(row); ++k) {
      ZPPTRC(ZPXCOM::EL2UN, *t.nelnm + k, blank, err);
      if (isfatal(err)) return false;
    }
  }
  JVINC5::NUMST = row;
  if (st == 'f' || reserve) {
    // Continuing that example, the set starts at 21 and the count becomes 23. Sets of other
    // sources take no records and do not move the count.
    JVINC5::ELAD(row) = *t.nelnm + 1;
    *t.nelnm += JVINC5::SZUB(row);
  }
  d.setno = JVINC5::NUMST;
  return true;
}

// Handles one token for the states outside element lists, intertemporal elements and set
// operations. Step::go means that c.state, and c.fetch where needed, are ready for the next round;
// Step::stop means the statement is finished or its error reported. Step::syntax leaves the report
// to the main loop, which words it from c.state, so a case must not change the state before
// returning it.
Step frame_state(SetCheck& c) {
  Chr err = c.err;
  const char k = c.kind.first();
  const char tp = JVINC5::STTP(c.row).first();
  switch (c.state) {
    case 1:
      // A qualifier takes the path 1, 22, 23 and back to 1 with qualseen set, so a second "("
      // before the name is a syntax error.
      if (c.is_op("(") && !c.qualseen) {
        c.state = 22;
        return Step::go;
      }
      if (k == 'n' || k == 'd') {
        if (!set_name(c)) return Step::stop;
        c.state = 2;
        c.maxflag = c.infoseen = false;
        return Step::go;
      }
      if (k == 'o') {
        if (c.syntax_at(c.start))
          c.say(" %t is reserved as an operator.", " It cannot be used as a SET name.",
                R"(\n (See section 4.2.1 of KQD-2.) )", c.tok());
        return Step::stop;
      }
      return Step::syntax;
    case 22:
      if (k != 'n') return Step::syntax;
      if (c.is_word("INTERTEMPORAL", err)) {
        JVINC5::STTP(c.row).assign("i");
        c.qualknown = true;
      } else if (c.is_word("NON_INTERTEMPORAL", err)) {
        JVINC5::STTP(c.row).assign("n");
        c.qualknown = true;
      } else {
        // Type "u" lets state 7 accept both the intertemporal "(" and the forms of an ordinary
        // set, so the unknown qualifier does not bring further errors there.
        JVINC5::STTP(c.row).assign("u");
        if (!(c.semantic_at(c.start) &&
              c.say(" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or",
                    " 'NON_INTERTEMPORAL'.")))
          return Step::stop;
      }
      c.state = 23;
      return Step::go;
    case 23:
      if (!c.is_op(")")) return Step::syntax;
      c.qualseen = true;
      c.state = 1;
      return Step::go;
    case 2:
      if (k == 'i' && !c.maxflag) {
        // Only the first information text is kept. The state stays 2, so SIZE, "(" or "=" may
        // still follow.
        if (!c.infoseen) {
          JVINC5::STLB(c.row).assign(c.tok());
          c.infoseen = true;
        } else if (!(c.syntax_at(c.start) && c.say(" More than one lot of information given.",
                                                   "  All but the first are ignored."))) {
          return Step::stop;
        }
        return Step::go;
      }
      if (c.is_word("SIZE", err)) {
        // After MAXIMUM the source is left open, as the number is only an upper bound and a later
        // SIZE or READ settles where the elements come from.
        if (!c.maxflag) c.d.eltsrc = "f";
        c.state = 3;
        return Step::go;
      }
      if (c.is_word("MAXIMUM", err)) {
        c.maxflag = true;
        return Step::go;
      }
      if (k == 'n') {
        c.state = 7;
        // The word is not used up: state 7 gets the same token and decides whether it is READ or
        // an error.
        c.fetch = false;
        return Step::go;
      }
      if (c.is_op("(") && !c.maxflag) {
        // For an intertemporal set "(" can open either a list of names or an element such as p[0],
        // so the tokens behind it decide. For other types it opens a list here.
        if (tp == 'i') {
          bool element = false;
          if (!intertemporal_ahead(c, element)) return Step::stop;
          if (element) {
            c.state = 7;
            c.fetch = false;
            return Step::go;
          }
        }
        start_list(c);
        return Step::go;
      }
      if (c.is_op("=") && !c.maxflag) return condition_lookahead(c);
      return Step::syntax;
    case 3:
      if (k == 'd') {
        if (!set_size(c)) return Step::stop;
        c.state = 7;
        return Step::go;
      }
      if (k == 'r') {
        if (c.syntax_at(c.start)) c.say(" Set sizes cannot contain a decimal point.");
        return Step::stop;
      }
      if (k == 'n') {
        // A word in place of the number is taken as the size coefficient, and state 8 gets this
        // same token to look it up.
        c.d.eltsrc = "c";
        c.state = 8;
        c.fetch = false;
        return Step::go;
      }
      return Step::syntax;
    case 7:
      if ((tp == 'i' || tp == 'u') && c.is_op("(")) {
        c.firstel = true;
        c.state = 31;
        return Step::go;
      }
      if (tp == 'n' || tp == 'u') {
        if (c.is_op(";")) {
          // A maximum alone does not tell the actual size, so ";" is accepted only after a plain
          // SIZE.
          if (c.maxflag) return Step::syntax;
          // The result can be dropped because a failure is also in err, which the main loop tests
          // before it looks at the step.
          c.closing();
          return Step::stop;
        }
        if (c.is_word("READ", err)) {
          JVINC5::STELST(c.row).assign("r");
          // "SIZE 5 READ ..." arrives with "f" and keeps it, while "MAXIMUM SIZE 5 READ ..."
          // arrives with "u" and becomes "e".
          if (c.d.eltsrc.first() != 'f') c.d.eltsrc = "e";
          c.state = 12;
          return Step::go;
        }
        if (c.maxflag && c.is_word("SIZE", err)) {
          c.d.eltsrc = "c";
          c.state = 8;
          return Step::go;
        }
      }
      return Step::syntax;
    case 8:
      if (k != 'n') return Step::syntax;
      if (!size_coefficient(c)) return Step::stop;
      c.state = 20;
      return Step::go;
    case 12: {
      bool bad = false;
      ZPSXW(c.tok(), c.kind, c.start, "ELEMENTS", ZPXCOM::INFUN, bad, c.sc, c.err);
      if (isfatal(c.err) || bad) return Step::stop;
      c.state = 13;
      return Step::go;
    }
    case 20:
      if (!c.is_op(";")) return Step::syntax;
      c.closing();
      return Step::stop;
    default:
      extra_internal_error("E-Unexpected state", "ZPSST", c.err);
      return Step::stop;
  }
}

}  // namespace qm::setcheck

namespace qm {

using namespace setcheck;

// Checks one SET statement by a state machine over its tokens. Each round takes a token, or the
// last one again, and passes it to the handler of the current state until a handler stops or an
// error ends the reading. The caller learns the outcome from several places: err for failures,
// d.endflag for a text that ran out, ZPXCOM::STMTOK for a refused statement, and d.setno, which
// stays 0 unless the set was entered.
void ZPSST(SetCheckTables& t, SetDescription& d, const StmtContext& sc, Chr err) {
  d.setno = 0;
  d.eltsrc = "u";
  d.elfile = 0;
  d.elhead.blank_out();
  d.sizecoef = 0;
  d.startcoef = d.endcoef = -1;
  d.startint = d.endint = 0;
  d.stem.blank_out();
  d.construct.blank_out();
  d.condition = 0;
  d.endflag = 0;

  SetCheck c(t, d, sc, err);
  // The set is built in the row behind the last counted one. Until closing() raises NUMST the row
  // does not count, so a refused statement leaves it to be reset and used by the next.
  c.row = JVINC5::NUMST + 1;
  if (c.row > JVINC5::MMNST) {
    INCPAR(c.row, JVINC5::MMNST, "MMNST", err);
    if (failed(err, "ZPSST")) return;
  }
  JVINC5::STNM(c.row).blank_out();
  JVINC5::ELAD(c.row) = 0;
  JVINC5::SZUB(c.row) = 0;
  JVINC5::STELST(c.row).assign("u");
  JVINC5::STLB(c.row).blank_out();
  JVINC5::STTP(c.row).assign("n");

  // The file clause of state 13 keeps its results between its calls.
  int32_t substate = 1, fileno = 0;
  Text<4> header;
  Text<70> longname;
  for (;;) {
    // With fetch off, the token of the last round is still in c and goes to the new state
    // unchanged.
    if (c.fetch) {
      ZPSNT2(c.kind, c.start, c.text, c.len, sc, err);
      if (failed(err, "ZPSST")) return;
    }
    const char k = c.kind.first();
    const bool clause = c.state == 12 || c.state == 13;
    if (k == 'f') {
      d.endflag = 1;
      ZPSSE2(c.start, sc, err);
      if (failed(err, "ZPSST")) return;
      if (!clause) expect(c);
      if (failed(err, "ZPSST")) return;
      return;
    }
    // Unlike the end of the text above, this kind gets no error position here, only the
    // expectation message, and d.endflag stays 0.
    if (k == 'e') {
      if (!clause) expect(c);
      if (failed(err, "ZPSST")) return;
      return;
    }
    // Reading on is the default for each round, so a state that hands its token over has to clear
    // fetch every time.
    c.fetch = true;
    Step s = Step::syntax;
    if (c.state == 13) {
      int32_t complete = 0, refused = 0, used = 0;
      ZPSLOC("r", substate, c.tok(), c.kind, c.start, 1, fileno, header, longname, complete,
             refused, used, t.numfl, sc, err);
      if (failed(err, "ZPSST")) return;
      if (refused != 0) return;
      // A token the file clause did not use is offered again. When the clause is also complete,
      // that token goes to state 20, which accepts only ";".
      c.fetch = used != 0;
      if (complete != 0) {
        d.elfile = fileno;
        d.elhead = header;
        c.state = 20;
      }
      s = Step::go;
    } else if (c.state == 4 || c.state == 5) {
      s = list_state(c);
    } else if (c.state >= 31 && c.state <= 35) {
      s = intertemporal_state(c);
    } else if (c.state >= 41 && c.state <= 43) {
      s = operation_state(c);
    } else {
      s = frame_state(c);
    }
    // This test must precede the one on the step, since a handler may return any step after a
    // failed call.
    if (failed(err, "ZPSST")) return;
    if (s == Step::stop) return;
    if (s == Step::syntax) {
      ZPSSE2(c.start, sc, err);
      if (failed(err, "ZPSST")) return;
      expect(c);
      if (failed(err, "ZPSST")) return;
      return;
    }
  }
}

}  // namespace qm
