// ZPSST, sets defined from other sets: "=" set2 ";" and "=" set2 op set3
// with op "-", UNION, "+", INTERSECT or "x".  When both operands' names are
// known now (status "f") the new set's names are computed at once on the
// element-name scratch file, each comparison reading its records; otherwise
// the status says what the run-time set builder computes.  The subsets the
// definition implies go into the subset tables with one "ss" group each.
#include <string>

#include "data/direct_text_records.hpp"
#include "data/product_set_names.hpp"
#include "extras/set_checker_state.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/subset_walk.hpp"
#include "runctl/words.hpp"

namespace qm::setcheck {

namespace {

// Sizes the work array in operation and is the limit passed to KQISS along with it, so a change
// here moves both together.
constexpr int32_t kMSSDEC = 30;  // subset chains searched for a complement

// Set number 0 stands for a name that was not found. It gives a blank here, which matches none of
// the codes tested below, so an unknown name brings no second message about its status or type.
char status(int32_t s) { return s > 0 ? JVINC5::STELST(s).first() : ' '; }
char type(int32_t s) { return s > 0 ? JVINC5::STTP(s).first() : ' '; }

// A subset relation small in big with its statement group "ss".
bool add_subset(SetCheck& c, int32_t small, int32_t big) {
  // The count checked is the one about to be needed, and err is tested before the counter moves.
  // Keep that order in both halves, or a row could be written past the table's end.
  INCPAR(JVINC5::NUMIG + 1, JVINC5::MMNIG, "MMNIG", c.err);
  if (isfatal(c.err)) return false;
  JVINC5::IGTP(++JVINC5::NUMIG).assign("ss");
  INCPAR(JVINC5::NUMSS + 1, JVINC5::MMNSS, "MMNSS", c.err);
  if (isfatal(c.err)) return false;
  const int32_t r = ++JVINC5::NUMSS;
  JVINC5::SSLTSN(r) = small;
  JVINC5::SSBGSN(r) = big;
  JVINC5::SSENFN(r) = 0;
  JVINC5::SSENHD(r).blank_out();
  return true;
}

// The result says whether the caller may go on, not whether the operand was acceptable: callers
// stop on false, and true means the message was made and the checking continues.
bool intertemporal_operand(SetCheck& c) {
  return c.semantic_at(c.start) &&
         c.say(" Intertemporal sets are not allowed in SET statements",
               R"(\n  of the form "set1 = set2 -/UNION/INTERSECT set3".)");
}

// The first %t takes "element names." and the second the set's name, so these arguments must stay
// in this order. The result has the same meaning as that of intertemporal_operand.
bool unknown_elements(SetCheck& c, const char* which, int32_t s) {
  const std::string second = std::string(R"(\n   But )") + which + " '%t' has unknown elements.";
  return c.semantic_at(c.start) &&
         c.say(" Sets in set union/intersect statements must have %t", CChr(second), R"(\x)",
               "element names.", JVINC5::STNM(s));
}

// Whether name is among the names of set s (records read one by one).
bool among(SetCheck& c, const Text<12>& name, int32_t s, bool& found) {
  // A set's names lie in consecutive records from ELAD(s): with ELAD 11 and size 4 they are
  // records 11 to 14. An empty set reads nothing and leaves found false. The return value reports
  // only a failed read, so callers must look at both.
  found = false;
  Text<12> rec;
  for (int32_t r = JVINC5::ELAD(s); r <= JVINC5::ELAD(s) + JVINC5::SZUB(s) - 1; ++r) {
    ZPGTRC(ZPXCOM::EL2UN, r, rec, c.err);
    if (isfatal(c.err)) return false;
    ICCHEQ(rec, name, found, c.err);
    if (found) return true;
  }
  return true;
}

// Writes name as the next of n new names.
bool put(SetCheck& c, int32_t& n, const Text<12>& name) {
  // n is raised before the write, so the first name goes to record nelnm() + 1, the very record
  // that ELAD of the new row points to.
  ZPPTRC(ZPXCOM::EL2UN, c.nelnm() + ++n, name, c.err);
  return !isfatal(c.err);
}

// The names of a complement, union or intersection of two "f" sets.
bool compute_names(SetCheck& c, int32_t& n) {
  // Names keep the order of the operands. With a = {p, q} and b = {q, r}, a union copies p and q,
  // then adds r, giving n = 3; an intersection gives only q. With a = {p, q, r} and b = {q}, a
  // complement gives p and r.
  n = 0;
  Text<12> name;
  const int32_t a = c.set2, b = c.set3;
  if (c.op == 'u') {
    for (int32_t i = 0; i < JVINC5::SZUB(a); ++i) {
      ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(a) + i, name, c.err);
      if (isfatal(c.err) || !put(c, n, name)) return false;
    }
  }
  // A union has already written all of a, so what is left is to filter b against a. The other two
  // operations filter a against b.
  const int32_t from = c.op == 'u' ? b : a;
  const int32_t other = c.op == 'u' ? a : b;
  for (int32_t i = 0; i < JVINC5::SZUB(from); ++i) {
    ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(from) + i, name, c.err);
    if (isfatal(c.err)) return false;
    bool found = false;
    if (!among(c, name, other, found)) return false;
    // In a "+" union each shared element gets its own message and the loop goes on. The element is
    // still not written twice, because keep is false for it.
    if (c.op == 'u' && found && c.disjoint) {
      if (!(c.semantic_at(c.start) &&
            c.say(R"( Union is not disjoint since element "%t")",
                  R"(\n   is in both of the sets whose union is %t.)", R"(\x)", name,
                  "being formed")))
        return false;
    }
    const bool keep = c.op == 'i' ? found : !found;
    if (keep && !put(c, n, name)) return false;
  }
  return true;
}

// The new row's entries for an operation without errors so far.
bool operation_entries(SetCheck& c) {
  const int32_t a = c.set2, b = c.set3, row = c.row;
  // These two are not opposites. When an operand is itself left to the run-time builder (status
  // "U", say), both are false, and the new set gets the capital letter or "p" of its own
  // operation.
  const bool known = status(a) == 'f' && status(b) == 'f';
  const bool unknown = status(a) == 'u' || status(b) == 'u';
  // Sizes are held in 64 bits so that the sum or product is exact before it is compared with the
  // limit: 50000 times 50000 is 2500000000, which would not fit in int32_t.
  const int64_t sa = JVINC5::SZUB(a), sb = JVINC5::SZUB(b);
  // A product always has type "n". Otherwise a type shared by both operands is kept, and two
  // different types give "u".
  JVINC5::STTP(row).assign(
      std::string(1, c.op == 'p' ? 'n' : (type(a) == type(b) ? type(a) : 'u')));
  int64_t size = 0;
  char st = ' ';
  switch (c.op) {
    case 'c':
      c.d.eltsrc = "C";
      // Exact when the names are known, since the second set must lie inside the first: 7 less 3
      // is 4. Otherwise the first set's size serves as an upper bound.
      size = known ? sa - sb : sa;
      st = unknown ? 'u' : 'C';
      break;
    case 'u':
      c.d.eltsrc = "U";
      // An upper bound, reached when the sets share nothing. Neither this case nor the
      // intersection looks at unknown, because operands of status "u" have been reported before
      // this point.
      size = sa + sb;
      st = 'U';
      break;
    case 'i':
      c.d.eltsrc = "I";
      size = sa < sb ? sa : sb;
      st = 'I';
      break;
    default:  // 'p'
      c.d.eltsrc = "p";
      size = sa * sb;
      st = unknown ? 'u' : 'p';
      break;
  }
  // After the report this returns true, so the size and status of the row are not set but the
  // checking goes on.
  if (size > INT32_MAX) {
    return c.semantic_at(c.start) &&
           c.say(" The set being formed would have %t elements.",
                 R"(\n  (The largest size allowed is 2147483647.))", R"(\x)",
                 std::to_string(size));
  }
  // The names computed now (at most `size` of them) must fit.
  if (known && !c.names_fit(size, c.start)) return !isfatal(c.err);
  JVINC5::SZUB(row) = static_cast<int32_t>(size);
  JVINC5::STELST(row).assign(std::string(1, st));
  if (!known) return true;

  // Replaces the letter stored just above, which holds only for sets left to run time.
  JVINC5::STELST(row).assign("f");
  JVINC5::ELAD(row) = c.nelnm() + 1;
  if (c.op == 'p') {
    CharArray none(12, {Dim(1)});
    bool distinct = false;
    Text<12> el1, el2;
    int32_t pos1 = 0, pos2 = 0;
    ZVELPR(ZPXCOM::EL2UN, none, JVINC5::STNM(a), JVINC5::STNM(b), JVINC5::ELAD(a),
           JVINC5::ELAD(b), c.nelnm() + 1, JVINC5::SZUB(a), JVINC5::SZUB(b), distinct, el1, el2,
           pos1, pos2, c.err);
    if (isfatal(c.err)) return false;
    // Two products of element names came out alike. The message shows the pair by name and by
    // number within each set. A product that succeeds keeps its size sa * sb and needs no recount.
    if (!distinct) {
      return c.semantic_at(c.start) &&
             c.say(" Unable to allocate names for elements of Set product.",
                   R"(\n [Problem occurs with element "%t" (number %i) of first)",
                   R"(\n   set, and element "%t" (number %i) of second set.])", el1, el2, pos1,
                   pos2);
    }
    return true;
  }
  int32_t n = 0;
  if (!compute_names(c, n)) return false;
  // A complement must yield exactly the sa - sb names expected, so another count is an internal
  // error. For a union or intersection the bound gives way to the real count: sets of 3 and 2
  // names sharing one start at 5 and end at 4.
  if (c.op == 'c') {
    TSTEQI(n, JVINC5::SZUB(row), "E 1 640", c.err);
    if (isfatal(c.err)) {
      PERETM("ZPSST", c.err);
      return false;
    }
  } else {
    JVINC5::SZUB(row) = n;
  }
  return true;
}

// The operation at set3 (state 43).
bool operation(SetCheck& c) {
  const int32_t a = c.set2, b = c.set3;
  if (c.op != 'p' && type(b) == 'i' && !intertemporal_operand(c)) return false;
  // Both numbers must be positive, as a name that was not found has no place in the subset
  // relations. KQISS takes the smaller set first, here b, the set being taken away.
  if (c.op == 'c' && a > 0 && b > 0) {
    bool inside = false;
    int32_t level = 0;
    int32_t stack[kMSSDEC];
    KQISS(b, a, JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(), JVINC5::SSBGSN.data(),
          inside, level, kMSSDEC, "MSSDEC declared locally in ZPSST", 0, stack, c.err);
    if (isfatal(c.err)) return false;
    if (!inside && !(c.semantic_at(c.start) && c.say(" Set '%t' is not a subset of set '%t'.",
                                                     R"(\x)", R"(\x)", JVINC5::STNM(b),
                                                     JVINC5::STNM(a))))
      return false;
  }
  // Only the second operand is tested here; state 42 has already tested the first one.
  if ((c.op == 'u' || c.op == 'i') && status(b) == 'u' && !unknown_elements(c, "this set", b))
    return false;
  // An unknown set name clears STMTOK when it is reported, which keeps operation_entries from
  // reading the tables at set number 0.
  if (ZPXCOM::STMTOK && !operation_entries(c)) return false;

  SetDescription& d = c.d;
  // The order must match idx: complement, UNION, "+", INTERSECT, product. A "+" therefore gives
  // index 2 and code -112, while UNION gives -110.
  static constexpr int32_t kCode[] = {-100, -110, -112, -120, -140};
  const int idx = c.op == 'c' ? 0 : c.op == 'u' ? (c.disjoint ? 2 : 1) : c.op == 'i' ? 3 : 4;
  d.startcoef = d.endcoef = kCode[idx];
  d.startint = a;
  d.endint = b;
  const int32_t row = c.row;
  bool ok = true;
  // The direction of each relation follows from the operation: a complement lies in its first
  // operand, both operands lie in a union, and an intersection lies in both operands. A product
  // implies no subset at all.
  switch (c.op) {
    case 'c':
      ok = add_subset(c, row, a);
      d.sscode = (a > 0 && b > 0 && status(a) != 'u' && status(b) != 'u') ? "e" : "C";
      break;
    case 'u':
      ok = add_subset(c, a, row) && add_subset(c, b, row);
      d.sscode = "e";
      break;
    case 'i':
      ok = add_subset(c, row, a) && add_subset(c, row, b);
      d.sscode = "e";
      break;
    default:
      break;
  }
  if (!ok) return false;
  // Taken after the relations are added, so for a union or intersection it is the second of the
  // two. A product added none and leaves lastss alone.
  if (c.op != 'p') d.lastss = JVINC5::NUMSS;
  d.sshead.blank_out();
  d.ssfile = 0;
  return true;
}

// "set1 = set2 ;" at its ";".
bool equality(SetCheck& c) {
  SetDescription& d = c.d;
  const int32_t a = c.set2, row = c.row;
  d.construct = "=";
  if (type(a) == 'i' && !(c.semantic_at(c.start) &&
                          c.say(" Intertemporal sets are not allowed in SET statements",
                                R"(\n  of the form "set1 = set2 ;".)")))
    return false;
  if (status(a) == 'u' &&
      !(c.semantic_at(c.start) &&
        c.say(" Sets in set equality statements must have %t",
              R"(\n   But this set '%t' has unknown elements.)", R"(\x)", "element names.",
              JVINC5::STNM(a))))
    return false;
  if (ZPXCOM::STMTOK) {
    // The lookup through c.t.eltsrc is optional; without it the source is recorded as "u".
    d.eltsrc = c.t.eltsrc != nullptr ? (*c.t.eltsrc)(a) : CChr("u");
    JVINC5::SZUB(row) = JVINC5::SZUB(a);
    JVINC5::STELST(row).assign(status(a) == 'f' ? "f" : "=");
    // The names are copied to new records instead of pointing ELAD at those of set2, so the new
    // set has its own consecutive run.
    if (status(a) == 'f') {
      if (!c.names_fit(JVINC5::SZUB(a), c.start)) return !isfatal(c.err);
      JVINC5::ELAD(row) = c.nelnm() + 1;
      Text<12> name;
      int32_t n = 0;
      for (int32_t i = 0; i < JVINC5::SZUB(a); ++i) {
        ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(a) + i, name, c.err);
        if (isfatal(c.err) || !put(c, n, name)) return false;
      }
    }
    JVINC5::STTP(row).assign(std::string(1, type(a)));
    d.startcoef = d.endcoef = -130;
    d.startint = d.endint = a;
    // Equality is recorded as two relations, each set being a subset of the other.
    if (!(add_subset(c, a, row) && add_subset(c, row, a))) return false;
    d.sscode = "e";
    d.lastss = JVINC5::NUMSS;
  }
  d.sshead.blank_out();
  d.ssfile = 0;
  return true;
}

}  // namespace

// Reads up to three tokens to see whether "(ALL," follows, then puts the read position back, so
// that state 41 sees the same tokens again. A bad token stops without a message here because the
// tokeniser has already reported it.
Step condition_lookahead(SetCheck& c) {
  ZPSSRP();
  bool bad = false, isq = false;
  ZPSIQ(3, bad, isq, c.sc, c.err);
  if (isfatal(c.err)) return Step::stop;
  ZPSRRP(c.err);
  if (isfatal(c.err) || bad) return Step::stop;
  if (isq) {
    c.d.condition = 1;
    if (c.semantic_at(c.start))
      c.say(" At present, sets defined by %s",
            R"(\n  allowed in "extra" statements (that is, those on %s).)", R"(\x)",
            "a condition are not", "a Command file");
    return Step::stop;
  }
  c.state = 41;
  return Step::go;
}

// Walks from the first operand (41) through the operator or ";" (42) to the second operand (43),
// and then hands over to state 20. An unknown set is not fatal: its number is 0 and the walk
// continues, so later mistakes are found too.
Step operation_state(SetCheck& c) {
  const char k = c.kind.first();
  Chr err = c.err;
  switch (c.state) {
    case 41:
      if (k != 'n') return Step::syntax;
      ZPSMST(c.tok(), c.start, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, false, 0, 0,
             Arr<int32_t>(), ZPXCOM::INFUN, c.set2, c.sc, c.err);
      if (isfatal(c.err)) return Step::stop;
      if (type(c.set2) == 'i' && !intertemporal_operand(c)) return Step::stop;
      if (c.qualknown && JVINC5::STTP(c.row).first() == 'i' &&
          !(c.semantic_at(c.start) &&
            c.say(" The set qualifier 'INTERTEMPORAL' is not allowed in SET",
                  R"(\n  statements of the form "set1 = set2 %s set3".)", R"(\x)",
                  "-/UNION/INTERSECT")))
        return Step::stop;
      c.state = 42;
      return Step::go;
    case 42:
      if (c.is_op("-")) {
        c.op = 'c';
      } else if (c.is_op(";")) {
        // The stop after closing is the normal end of "set1 = set2 ;", so Step::stop does not by
        // itself mean an error.
        if (!equality(c)) return Step::stop;
        c.closing();
        return Step::stop;
      } else if (c.is_op("+") || c.is_word("UNION", err)) {
        // "+" and UNION share the letter "u"; only disjoint tells them apart, and it decides
        // whether shared elements are reported.
        c.op = 'u';
        c.disjoint = c.is_op("+");
      } else if (c.is_word("INTERSECT", err)) {
        c.op = 'i';
      } else if (c.is_word("x", err)) {
        c.op = 'p';
      } else {
        return Step::syntax;
      }
      c.d.construct = std::string(1, c.op);
      if (c.op != 'c' && c.op != 'p' && status(c.set2) == 'u' &&
          !unknown_elements(c, "the earlier set", c.set2))
        return Step::stop;
      c.state = 43;
      return Step::go;
    default:  // 43
      if (k != 'n') return Step::syntax;
      ZPSMST(c.tok(), c.start, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, false, 0, 0,
             Arr<int32_t>(), ZPXCOM::INFUN, c.set3, c.sc, c.err);
      if (isfatal(c.err)) return Step::stop;
      if (!operation(c)) return Step::stop;
      c.state = 20;
      return Step::go;
  }
}

}  // namespace qm::setcheck
