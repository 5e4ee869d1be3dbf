// The code stage of WRITE and DISPLAY statements: the "3t" action of the
// EXS file, from a second walk through the statement's token records.
#include <algorithm>

#include "extras/code_stage.hpp"
#include "extras/exs_records.hpp"
#include "extras/token_reader.hpp"
#include "extras/token_records.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/subset_walk.hpp"

namespace qm {

namespace {

// ZPCD3T's name in error reports; it is passed along with each failure raised here.
constexpr const char* kWho = "ZPCD3T";
constexpr int32_t kMaxArgs = 7;    // arguments and active indices
constexpr int32_t kMXSSDN = 60;    // subset maps of one statement
constexpr int32_t kMSSDE2 = 100;   // chain of one element check
// Below 1, so tests for a real file fail. A display without ALL keeps this value and records it as
// its second file number, while a display with ALL records 0.
constexpr int32_t kNoFile = -2456;

// One argument of the coefficient.
struct Arg {
  char inel = 'i';     // "i" index, "e" fixed element
  int32_t value = 0;   // index number or element number
  int32_t gset = 0;    // the set an element was given in
  int32_t idxset = 0;  // the set the index ranges over ("S")
  int32_t nmaps = 0;   // signed map count ("S")
};

// The active indices: number and set.
struct Active {
  int32_t n = 0;
  int32_t no[kMaxArgs] = {};
  int32_t set[kMaxArgs] = {};
  // The position (1..n) of index number i, 0 when it is not active.
  int32_t find(int32_t i) const {
    for (int32_t k = 0; k < n; ++k)
      if (no[k] == i) return k + 1;
    return 0;
  }
};

bool op_is(CChr opname, const char* word) { return eq(opname, word); }

}  // namespace

// Works in three steps: a state machine walks the tokens from first to last and fills the locals,
// the argument table is then settled (some fixed elements turned into indices, subset chains
// collected), and at the end the records are written. The action code starts as 's' (whole array),
// becomes 'c' when arguments are given and 'S' when one of them needs subset maps. Failures are
// reported through err and end the routine at once.
void ZPCD3T(int32_t group, int32_t exsun, CChr stkind, const CharArray& buf, int32_t first,
            int32_t last, CChr info, const CoefficientTables& cs, const VariableTables& vc,
            Chr err) {
  // Start.
  char wrmap = 'i';
  char fform = '?';
  Text<4> header;
  Text<70> longname;
  int32_t lnlen = 1;
  int32_t fileno = kNoFile;
  bool write = false;
  if (eq(stkind, "wr")) {
    write = true;
  } else if (!eq(stkind, "ds")) {
    return internal_error("E-Unexpected type", kWho, err);
  }

  // Token walk.
  char actp = 's';
  int32_t csno = 0;
  Arg args[TokenOperand::kArgCap + 1];
  int32_t nargs = 0;
  Active act;
  int32_t nall = 0, nops = 0;
  TokenOperand od(1);
  Text<2> kind;
  Text<6> opname;
  Text<80> text;
  int32_t integer = 0, qindex = 0, qset = 0, condfl = 0, textlen = 0;
  int32_t pos = first;
  int32_t state = 0;
  // Leaves the token in the shared locals and the position after it in next. pos itself is not
  // moved, which lets state 1 look ahead.
  auto read = [&](int32_t at, int32_t& next) {
    next = at;
    ZPNXT2(0, kMMREC, buf, at, last, next, kind, integer, opname,
           qindex, qset, condfl, od, text, textlen, "DSTMAP declared locally in ZPCD3T", cs.CNIN,
           vc.VNIN, err);
    return !failed(err, kWho);
  };
  // Uses the coefficient's declared argument count, cut to the table's size; the limit of seven is
  // tested only after the walk. A number not above 0 has no arguments.
  auto coefficient_args = [&]() {
    nargs = csno > 0 ? std::min(cs.CNIN(csno), TokenOperand::kArgCap) : 0;
    for (int32_t a = 1; a <= nargs; ++a) args[a] = Arg{};
  };
  auto enter8_from5 = [&]() {
    header.blank_out();
    lnlen = 1;
    longname.blank_out();
    fform = fileno < 1 ? 't' : JVINC5::FLFM(fileno).first();
    state = 8;
  };
  for (bool done = false; !done;) {
    int32_t next = pos;
    // State 1 reads for itself and leaves next equal to pos, so the token it chose by is read
    // again in state 2 or 3.
    if (state != 1 && !read(pos, next)) return;
    switch (state) {
      case 0:
        if (!(eq(kind, "op") && op_is(opname, write ? "BWRIT" : "BDISP")))
          return internal_error("E-Expected begin operator", kWho, err);
        state = 1;
        break;
      case 1: {
        // A look at the next token; the next read returns it again.
        int32_t ahead = pos;
        if (!read(pos, ahead)) return;
        if (eq(kind, "ar")) {
          actp = 's';
          state = 2;
        } else if (eq(kind, "rv") || (eq(kind, "op") && op_is(opname, "ALL"))) {
          actp = 'c';
          nall = 0;
          state = 3;
        } else {
          return error_return("E-Expected AR, CS or ALL", kWho, err);
        }
        break;
      }
      case 2:
        if (!eq(kind, "ar")) return error_return("E-Expecting an array name", kWho, err);
        // Three ranges share this number. Above 0 it is a coefficient; from 0 down to -10000 it is
        // kept as it stands and later negated to a set number, so -3 means set 3; below that it is
        // a coefficient again, with -10005 giving 5 and wrmap 'c'.
        if (integer > 0) {
          csno = integer;
        } else if (!write) {
          return internal_error("E-Unexpected CSNO", kWho, err);
        } else if (integer >= -10000) {
          csno = integer;
        } else {
          wrmap = 'c';
          csno = -(integer + 10000);
        }
        coefficient_args();
        state = write ? 5 : 8;
        break;
      case 3:
        if (eq(kind, "op") && op_is(opname, "ALL")) {
          // nall remembers that quantifiers were seen, nops counts those still to be closed. The
          // state stays 3, so further ALL tokens pile up until the coefficient arrives.
          ++nall;
          ++nops;
          if (act.find(qindex) != 0) return error_return("E-Index is already active", kWho, err);
          if (act.n >= kMaxArgs) return internal_error("E-TPINSK too large", kWho, err);
          act.no[act.n] = qindex;
          act.set[act.n] = qset;
          ++act.n;
        } else if (eq(kind, "rv")) {
          csno = integer;
          if (csno <= 0) return internal_error("E-Expect CSNO > 0", kWho, err);
          coefficient_args();
          for (int32_t a = 1; a <= std::min(od.nargs, nargs); ++a) {
            args[a].inel = od.argkind(a).first();
            args[a].value = od.argnum(a);
            args[a].gset = od.elset(a);
          }
          if (nall == 0) {
            state = write ? 5 : 8;
          } else {
            state = 4;
          }
        }
        break;
      case 4:
        if (nops == 0) return error_return("E-No operators on the stack", kWho, err);
        // One token is used up for each ALL, whatever its kind: after two ALL operators nops goes
        // 2, 1, 0 and the second token moves the walk on.
        if (--nops == 0) {
          if (write) {
            state = 5;
          } else {
            fileno = 0;
            header.blank_out();
            lnlen = 1;
            longname.blank_out();
            fform = ' ';
            state = 8;
          }
        }
        break;
      case 5:
        if (!eq(kind, "ln")) return internal_error("E-Expecting a logical file name", kWho, err);
        fileno = integer;
        // Only form 'h' has header and long name tokens after the file name, so only it goes
        // through states 6 and 7.
        if (fileno >= 1 && JVINC5::FLFM(fileno).first() == 'h') {
          fform = 'h';
          state = 6;
        } else {
          enter8_from5();
        }
        break;
      case 6:
        if (!eq(kind, "hd")) return internal_error("E-Expecting a header", kWho, err);
        header = text.sub(1, std::min(textlen, 4));
        state = 7;
        break;
      case 7:
        if (!eq(kind, "lg")) return internal_error("E-Expecting long name", kWho, err);
        longname = text.sub(1, std::min(textlen, 70));
        // A blank long name has length 0: its record holds no characters.
        lnlen = longname.len_trim();
        state = 8;
        break;
      case 8:
        if (!(eq(kind, "op") && op_is(opname, write ? "EWRIT" : "EDISP")))
          return internal_error("E-Expected end operator", kWho, err);
        done = true;
        break;
      default:
        return internal_error("E-UNEXPECTED STATE", kWho, err);
    }
    pos = next;
  }

  // After the end operator.
  const bool coef = csno > 0;
  if (coef && cs.CNIN(csno) > kMaxArgs)
    return internal_error("E-Cannot handle more than 7 arguments", kWho, err);
  const int32_t argpos = coef ? cs.CSTNST(csno) : 0;
  // The argument sets of a coefficient lie side by side: with a start of 12 the third argument's
  // set is CSTN(14).
  auto argset = [&](int32_t a) { return cs.CSTN(argpos + a - 1); };
  int32_t maps[kMXSSDN] = {};
  int32_t nmaps = 0;
  if (actp == 'c' && nargs > 0) {
    // 1. Elements given in a single-element set become indices over it.
    for (int32_t a = 1; a <= nargs; ++a) {
      Arg& g = args[a];
      // An element numbered within the argument's own set stays fixed. Any other must come as
      // position 1 of a one-element set, the form in which ZPSCEN hands over run-time elements.
      if (g.inel != 'e' || g.gset == argset(a)) continue;
      const int32_t s = g.gset;
      if (s < 1 || s > JVINC5::NUMST || JVINC5::STELST(s).first() != 'f' ||
          JVINC5::SZUB(s) != 1 || g.value != 1)
        return internal_error("E - ZPSCEN check failed", kWho, err);
      int32_t chain[kMSSDE2];
      bool inside = false;
      int32_t level = 0;
      KQISS(s, argset(a), JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(),
            JVINC5::SSBGSN.data(), inside, level, kMSSDE2, "MSSDE2 decared locally in ZPCD3T", 0,
            chain, err);
      if (failed(err, kWho)) return;
      if (!inside) return internal_error("E - ZPSCEN check - not a subset", kWho, err);
      int32_t top = 0;
      // The new index needs a number no active index has: with 2 and 5 active it gets 6, with none
      // active 1.
      for (int32_t k = 0; k < act.n; ++k) top = std::max(top, act.no[k]);
      if (act.n >= kMaxArgs) return internal_error("E-TPINSK too large", kWho, err);
      act.no[act.n] = top + 1;
      act.set[act.n] = s;
      ++act.n;
      // From here on the argument counts as an index, so steps 2 and 3 find its set in act and
      // collect the chain from the one-element set to the argument's set.
      g.inel = 'i';
      g.value = top + 1;
    }
    // 2. Whether some index ranges over a subset of its argument's set.
    bool needmaps = false;
    // A single differing set is enough: an index over set 4 in an argument over set 2 makes the
    // whole statement use maps. The loop stops there, so later arguments are not yet checked and
    // step 3 has to look up each index again.
    for (int32_t a = 1; a <= nargs && !needmaps; ++a) {
      const Arg& g = args[a];
      if (g.inel == 'i') {
        const int32_t k = act.find(g.value);
        if (k == 0) return internal_error("E-Index not active", kWho, err);
        if (act.set[k - 1] != argset(a)) needmaps = true;
      } else if (g.inel != 'e') {
        return internal_error("E-Unexpected value of INEL(I)", kWho, err);
      }
    }
    // 3. The chains of subset maps.
    if (needmaps) {
      actp = 'S';
      for (int32_t a = 1; a <= nargs; ++a) {
        Arg& g = args[a];
        if (g.inel != 'i') {
          g.nmaps = 0;
          g.idxset = argset(a);
          continue;
        }
        const int32_t k = act.find(g.value);
        if (k == 0) return internal_error("E-Index not active", kWho, err);
        const int32_t is = act.set[k - 1];
        bool inside = false;
        int32_t level = 0;
        // nmaps is passed as the part of maps already used, so this chain follows the earlier
        // ones.
        KQISS(is, argset(a), JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(),
              JVINC5::SSBGSN.data(), inside, level, kMXSSDN, "MXSSDN", nmaps, maps, err);
        if (failed(err, kWho)) return;
        if (!inside) return internal_error("E-Expect subset", kWho, err);
        g.idxset = is;
        const char tp = JVINC5::STTP(is).first();
        // The sign carries the type of the index's set: a chain of two maps is stored as 2 for
        // type 'n' and as -2 for type 'i'.
        if (tp == 'n') {
          g.nmaps = level;
        } else if (tp == 'i') {
          g.nmaps = -level;
        } else {
          return internal_error("E-Unexpected STTP", kWho, err);
        }
        nmaps += level;
      }
    }
  }
  if (coef && cs.CSTP(csno).first() == 'i' && cs.CNIN(csno) > 2)
    return internal_error("E-Reads/writes/disp of int coeff of at most 2 dim only", kWho, err);
  const Text<4> header2(header);
  const int32_t fileno2 = fileno;

  // The kind of write; the checks that stop the statement come before any
  // record is written.
  const bool wm = write && actp == 's' && coef && cs.CSMD(csno) > 0;
  if (wrmap == 'c' && !wm) return internal_error("E-WRMAP problem", kWho, err);
  if (coef && cs.CSOW(csno) != 0) return internal_error("E-Expect coeff in memory", kWho, err);

  // Records.
  if (!write_exs_action(exsun, "3t", kWho, err)) return;
  {
    ExsRecord r;
    r.c(wm ? "wm" : (write ? "wr" : "ds"), 2).i(group);
    if (!write_exs(exsun, r, kWho, err)) return;
  }
  if (!write) fileno = 0;
  auto longname_record = [&]() {
    ExsRecord r;
    r.c(longname, lnlen);
    return write_exs(exsun, r, kWho, err);
  };
  const bool tofile = fileno > 0;
  // Only a write gets here, as state 2 refuses a display whose number is not above 0. The set
  // number is -csno; outside 1..NUMST the name field is left blank.
  if (!coef) {
    const int32_t s = -csno;
    ExsRecord r;
    r.c("s", 1).i(csno).i(0).i(fileno).i(fileno2).c(CChr(&fform, 1), 1).c(header, 4);
    r.c(header2, 4).i(lnlen).c(eq(header, "xXaS") ? "S" : "s", 1).i(0).i(0);
    r.c(s >= 1 && s <= JVINC5::NUMST ? CChr(JVINC5::STNM(s)) : CChr(), 12).i(0).c("y", 1);
    r.c("???", 3).c(" ", 1).i(0).c("n", 1).i(0).c(CChr(), 80);
    if (!write_exs(exsun, r, kWho, err)) return;
    longname_record();
    return;
  }
  const int32_t n = cs.CNIN(csno);
  if (wm) {
    ExsRecord r;
    r.c(CChr(&wrmap, 1), 1).i(csno).c(cs.CSNM(csno), 12).i(cs.CSMD(csno)).i(cs.CSMC(csno));
    r.i(lnlen);
    if (!write_exs(exsun, r, kWho, err)) return;
  }
  {
    ExsRecord r;
    r.c(CChr(&actp, 1), 1).i(csno).i(n);
    for (int32_t a = 1; a <= n; ++a) r.i(argset(a));
    r.i(fileno).i(fileno2).c(CChr(&fform, 1), 1).c(header, 4).c(header2, 4).i(lnlen);
    r.c(cs.CSTP(csno), 1).i(cs.CSOW(csno)).i(cs.CSPS(csno)).c(cs.CSNM(csno), 12).i(0).c("y", 1);
    r.c(tofile ? CChr(JVINC5::FLTOO(fileno)) : CChr("???"), 3);
    r.c(tofile ? CChr(JVINC5::FLSPSP(fileno)) : CChr(" "), 1).i(0).c(" ", 1).i(0).c(info, 80);
    if (!write_exs(exsun, r, kWho, err)) return;
  }
  if (write && !longname_record()) return;
  if (actp == 'c' || actp == 'S') {
    ExsRecord r;
    // 0 marks an argument driven by an index; a fixed one gives its element number. An index
    // followed by element 3 is written as 0, 3.
    for (int32_t a = 1; a <= n; ++a) r.i(args[a].inel == 'i' ? 0 : args[a].value);
    if (actp == 'S') {
      for (int32_t a = 1; a <= n; ++a) r.i(args[a].idxset);
      for (int32_t a = 1; a <= n; ++a) r.i(args[a].nmaps);
      r.i(nmaps);
      for (int32_t k = 0; k < nmaps; ++k) r.i(maps[k]);
    }
    r.i(0);
    if (!write_exs(exsun, r, kWho, err)) return;
  }

  // The widest line of a text file written in spreadsheet order: the size
  // of the second argument, in order, with more than one element.
  if (write && fileno >= 1 && JVINC5::FLFM(fileno).first() == 't' &&
      eq(JVINC5::FLTOO(fileno), "sso")) {
    int32_t width = 1, seen = 0;
    for (int32_t a = 1; a <= n; ++a) {
      // For a whole array each argument counts; otherwise fixed ones are passed over. Sizes 1, 5,
      // 8 give width 8, while 1 and 5 alone leave it at 1.
      if (actp != 's' && args[a].inel != 'i') continue;
      const int32_t size = JVINC5::SZUB(argset(a));
      if (size <= 1) continue;
      if (++seen == 2) {
        width = size;
        break;
      }
    }
    // The file keeps the widest line over the statements that write to it, so a narrower one must
    // not lower it.
    JVINC5::FLRLS(fileno) = std::max(JVINC5::FLRLS(fileno), width);
  }
}

}  // namespace qm
