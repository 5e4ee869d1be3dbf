/*
 * Reads the bracketed argument list token by token, checks each argument against the set the
 * coefficient expects there, and records what it finds in the caller's tables and token records.
 * ZPSGA drives this in one loop over arguments, with one branch for indices and one for quoted
 * elements. Semantic errors are reported and reading continues, so one statement can yield several
 * messages; a syntax error leaves at once. Checks that need the complete list, namely the argument
 * count and the use of the active indices, come after the loop.
 */
#include "extras/argument_checker.hpp"

#include <limits>

#include "cmdfile/name_lookup.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/token_records.hpp"
#include "model/shared_tables.hpp"
#include "runctl/messages.hpp"
#include "runctl/subset_walk.hpp"

namespace qm {

namespace {

// Capacity of the stack that inside() hands to KQISS; the array size and the capacity argument
// must stay the same.
constexpr int32_t kDSSDEC = 50;

// Whether set a lies inside set b (equal, or a chain of declared subsets).
bool inside(int32_t a, int32_t b, Chr err) {
  // The chain and its level are needed only by the search and are dropped here. A failure is left
  // in err, so callers test err before they use the result.
  int32_t stack[kDSSDEC];
  bool in = false;
  int32_t level = 0;
  KQISS(a, b, JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(), JVINC5::SSBGSN.data(), in,
        level, kDSSDEC, "DSSDEC declared locally in ZPSGA", 0, stack, err);
  return in;
}

// Writes the statement position first and the message text after it. It does not set synerr, which
// is why callers can carry on with the next token.
void semantic(int32_t pos, CChr text, CChr string, int32_t integer, const StmtContext& sc,
              Chr err) {
  ZPSME2(pos, sc, err);
  if (isfatal(err)) return;
  extra_message(text, string, integer, err);
}

}  // namespace

// For C(c, "usa") with c active, the result is count 2, kinds "i" and "e", the number of c and the
// position of the element in num, and whole "s".
void ZPSGA(CChr stkind, int32_t coef, CChr refkind, bool& end, bool& synerr,
           CheckedArguments& args, const CoefficientTables& cs, const CharArray& innames,
           const ActiveIndices& act, int32_t mmrec, int32_t& nrec, CharArray& buf,
           int32_t& nelnm, const StmtContext& sc, Chr err) {
  (void)stkind;  // only statements of the read/write/display group come here
  end = false;
  synerr = false;
  args.count = 0;
  // The early returns leave this value, so a list that was not read to its end is never marked as
  // the whole coefficient.
  args.whole = "s";
  // Stays true until an argument is found that covers less than its full set; combined with STMTOK
  // after the loop.
  bool candidate = true;
  const int32_t limit = (refkind.first() == 'c' || refkind.first() == 'v') ? 10 : 20;
  const int32_t ncoefargs = coef > 0 ? cs.CNIN(coef) : 0;

  // The set declared for argument k, or 0 when there is none to compare with, which switches the
  // set checks off. With CSTNST(coef) = 5, argument 2 is looked up at CSTN(6).
  auto expected_set = [&](int32_t k) -> int32_t {
    if (coef <= 0 || k > ncoefargs) return 0;
    const int32_t p = cs.CSTNST(coef) + k - 1;
    if (p < 1 || p > cs.CSTN.size()) return 0;
    return cs.CSTN(p);
  };

  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0, last = 0;
  // Moves on by one token and remembers its start in last, where the messages about unused ALL
  // indices are placed. False means err is set and the caller must return.
  auto read = [&]() -> bool {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, "ZPSGA")) return false;
    last = start;
    return true;
  };
  // Uses the token just read: kind "f" means the statement ended inside the list, and kind "e"
  // gets no position line. The caller must return afterwards, as this only sets the flags.
  auto syntax = [&](const char* message) {
    if (kind.first() == 'f') end = true;
    if (kind.first() != 'e') {
      ZPSSE2(start, sc, err);
      if (failed(err, "ZPSGA")) return;
    }
    extra_message(message, " ", 0, err);
    if (failed(err, "ZPSGA")) return;
    synerr = true;
  };

  // Marks the reading position so that the first token can be inspected and then given back.
  // Without a "(" it belongs to whatever follows the coefficient's name.
  ZPSSRP();
  if (!read()) return;
  bool list = false;
  if (kind.first() == 'o' && eq(text.sub(1, len), "(")) {
    ZPSRRP(err);
    if (failed(err, "ZPSGA")) return;
    list = true;
  } else if (kind.first() == 'e') {
    synerr = true;
  } else {
    ZPSRRP(err);
    if (failed(err, "ZPSGA")) return;
  }

  if (list) {
    if (!read()) return;  // the "(" again
    int32_t k = 1;
    args.count = 1;
    int32_t expset = expected_set(1);
    for (;;) {
      // Argument start.
      if (!read()) return;
      const char tk = kind.first();
      if (tk != 'n' && tk != 'q') {
        syntax(" Expecting a set mapping, index or element name.");
        return;
      }
      CChr tok = text.sub(1, len);
      // Guards the writes to num and kind, which hold kCap entries. With a limit of 20, argument
      // 11 is still read and checked but leaves no entry.
      const bool recorded = k <= limit && k <= CheckedArguments::kCap;
      // Equality rather than "greater than" gives one message however many surplus arguments
      // follow.
      if (k == limit + 1) {
        semantic(start, " Number of arguments must not exceed %i.", " ", limit, sc, err);
        if (failed(err, "ZPSGA")) return;
      }
      if (recorded) {
        args.kind(k).assign(tk == 'n' ? "i" : "e");
        args.num(k) = 0;
      }
      bool offset = false;
      if (tk == 'n') {
        bool found = false;
        int32_t j = 0;
        // Remains 0 for an inactive index, so the set comparison and the intertemporal test below
        // are skipped for it.
        int32_t idxset = 0;
        if (act.TPINSK > 0) {
          GICFD(tok, ActiveIndices::MMINSK, act.INSKNM, 1, act.TPINSK, found, j, err);
          if (failed(err, "ZPSGA")) return;
        }
        if (!found) {
          semantic(start, " Index is not active.", " ", 0, sc, err);
          if (failed(err, "ZPSGA")) return;
        } else {
          if (recorded) args.num(k) = act.INSKNO(j);
          idxset = act.INSKST(j);
        }
        // A number of 0 marks an index that was not found; two of those must not be taken for a
        // repetition.
        if (recorded && k >= 2 && args.num(k) != 0) {
          for (int32_t l = 1; l < k; ++l) {
            if (args.kind(l).first() == 'i' && args.num(l) == args.num(k)) {
              semantic(start, " Repeated indices not allowed here.", " ", 0, sc, err);
              if (failed(err, "ZPSGA")) return;
              break;
            }
          }
        }
        // Look ahead for an offset.
        {
          // The peek uses its own variables and then restores the position, so kind, text and
          // start still describe the index, and the sign is read again by read() below.
          const int32_t keep = start;
          ZPSSRP();
          Text<1> k2;
          Text<80> t2;
          int32_t s2 = 0, l2 = 0;
          ZPSNT2(k2, s2, t2, l2, sc, err);
          if (failed(err, "ZPSGA")) return;
          ZPSRRP(err);
          if (failed(err, "ZPSGA")) return;
          offset = k2.first() == 'o' && (eq(t2.sub(1, l2), "+") || eq(t2.sub(1, l2), "-"));
          start = keep;
        }
        if (coef > 0 && idxset > 0 && expset > 0) {
          const bool in = inside(idxset, expset, err);
          if (failed(err, "ZPSGA")) return;
          if (!in) {
            semantic(start, " Expected index to range over (a subset of) '%t'.",
                     JVINC5::STNM(expset), 0, sc, err);
            if (failed(err, "ZPSGA")) return;
          } else if (ZPXCOM::STMTOK && candidate) {
            // Inclusion both ways means the two sets are equal. An index over a proper subset is
            // accepted, but then only part of the coefficient is addressed.
            const bool back = inside(expset, idxset, err);
            if (failed(err, "ZPSGA")) return;
            if (!back) candidate = false;
          }
        }
        // An offset is reported whatever its value; the sign and number are still read so that the
        // loop reaches the "," or ")" that ends the argument.
        if (offset) {
          // Offset sign.
          if (!read()) return;
          const bool minus = eq(text.sub(1, len), "-");
          ZPSME2(start, sc, err);
          if (failed(err, "ZPSGA")) return;
          KQTOG("b", ZPXCOM::INFUN,
                " Index offsets [that is, index+integer or index-integer] %s",
                R"(\n  in a READ, WRITE, DISPLAY, nor on the %s.)", R"(\x)", "are not allowed",
                "LHS of a FORMULA(INITIAL)", " ", 0, 0, 0.0f, 0.0f, err);
          if (failed(err, "ZPSGA")) return;
          // Offset value, read in 64 bits.
          if (!read()) return;
          if (kind.first() == 'd') {
            int64_t v = 0;
            bool big = false;
            for (int32_t i = 1; i <= len; ++i) {
              v = v * 10 + (text.at(i) - '0');
              // Testing after each digit keeps v far inside 64 bits: 2147483647 passes, 2147483648
              // sets big and stops the loop.
              if (v > std::numeric_limits<int32_t>::max()) {
                big = true;
                break;
              }
            }
            if (big) {
              semantic(start, " Index offset too large: at most %i.", " ",
                       std::numeric_limits<int32_t>::max(), sc, err);
              if (failed(err, "ZPSGA")) return;
            }
            if (minus) v = -v;
            // An offset of zero, as in c+0, does not get this second message.
            if (v != 0 && idxset > 0 && JVINC5::STTP(idxset).first() == 'n') {
              ZPSME2(start, sc, err);
              if (failed(err, "ZPSGA")) return;
              KQTOG("b", ZPXCOM::INFUN, " Index offsets only allowed for indices ranging over",
                    " an intertemporal set.", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
              if (failed(err, "ZPSGA")) return;
            }
          } else if (kind.first() == 'e') {
            synerr = true;
            return;
          } else {
            semantic(start, " Expecting an integer as part of intertemporal index.", " ", 0, sc,
                     err);
            if (failed(err, "ZPSGA")) return;
          }
        }
      } else {
        // A quoted element picks out one position, so the statement cannot stand for the whole
        // coefficient.
        candidate = false;
        int32_t elpos = 0, elset = 0;
        // Without an expected set the element cannot be looked up; its position and set both stay
        // 0.
        if (coef > 0 && expset > 0) {
          ZPSCEN(tok, expset, elpos, elset, start, nelnm, sc, err);
          if (failed(err, "ZPSGA")) return;
          if (recorded) args.num(k) = elpos;
        }
        // Argument end.
        if (!read()) return;
        if (!(kind.first() == 'o' && (eq(text.sub(1, len), ",") || eq(text.sub(1, len), ")")))) {
          syntax(" Expecting ',' or ')' to end an argument.");
          return;
        }
        if (ZPXCOM::PASSOK && recorded) {
          int32_t n = 0;
          // Each record goes to the first free place, and nrec grows by the n reported back, so
          // the "st" record follows its "el" record directly.
          ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, "el", args.num(k), " ", n, err);
          if (failed(err, "ZPSGA")) return;
          nrec += n;
          ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, "st", elset, " ", n, err);
          if (failed(err, "ZPSGA")) return;
          nrec += n;
        }
        if (eq(text.sub(1, len), ")")) break;
        ++args.count;
        ++k;
        // Past the declared arguments this is 0, so surplus arguments are read without a set check
        // and the count test after the loop reports them.
        expset = expected_set(k);
        continue;
      }
      // Argument end of an index.
      if (!read()) return;
      if (!(kind.first() == 'o' && (eq(text.sub(1, len), ",") || eq(text.sub(1, len), ")")))) {
        syntax(" Expecting ',' or ')' to end an argument.");
        return;
      }
      if (ZPXCOM::PASSOK && recorded) {
        int32_t n = 0;
        ZPTIO(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, false, args.num(k), 0, n, err);
        if (failed(err, "ZPSGA")) return;
        nrec += n;
      }
      if (eq(text.sub(1, len), ")")) break;
      ++args.count;
      ++k;
      expset = expected_set(k);
    }
  }

  // End checks.
  if (coef > 0 && args.count != ncoefargs && args.count != 0) {
    ZPSME2(ZPXCOM::RDCPOS, sc, err);
    if (failed(err, "ZPSGA")) return;
    KQTOG("b", ZPXCOM::INFUN, " Expected %i argument(s), but found %i.", R"(\x)", R"(\x)", " ",
          " ", " ", ncoefargs, args.count, 0.0f, 0.0f, err);
    if (failed(err, "ZPSGA")) return;
  }
  args.whole = (ZPXCOM::STMTOK && candidate) ? "a" : "s";
  // The count may exceed the recorded entries: with 12 arguments only the first 10 can be
  // searched.
  const int32_t nrecorded = std::min(args.count, CheckedArguments::kCap);
  // Runs without a list as well, so each active index is then reported as missing.
  for (int32_t j = 1; j <= act.TPINSK; ++j) {
    bool used = false;
    for (int32_t l = 1; l <= nrecorded && !used; ++l) {
      used = args.kind(l).first() == 'i' && args.num(l) == act.INSKNO(j);
    }
    if (used) continue;
    const int32_t no = act.INSKNO(j);
    // Prefers the name from the pass's table and falls back on the active-index table when the
    // number lies outside it.
    CChr name = (no >= 1 && no <= innames.size()) ? innames(no) : act.INSKNM(j);
    semantic(last, " ALL index '%s' expected in one argument.", name, 0, sc, err);
    if (failed(err, "ZPSGA")) return;
  }
}

}  // namespace qm
