/*
 * Checks one WRITE or DISPLAY statement and, as it reads, lays down the token records from which
 * the code stage works. ZPSRWD loops over the tokens with a State: operand() reads the
 * quantifiers, the name and its arguments, ZPSLOC takes the file clause token by token, and
 * clause_done() compares the finished clause with the earlier writes. The local helpers share the
 * current token, the operand code and res, so they must run in statement order. The records come
 * out in that order too: opening operator, quantifiers, operand and arguments, one "EALL" per
 * quantifier, file, header, long name, closing operator.
 */
#include "extras/write_display_checker.hpp"

#include <string>

#include "cmdfile/name_lookup.hpp"
#include "extras/argument_checker.hpp"
#include "extras/element_index_checks.hpp"
#include "extras/file_clause.hpp"
#include "extras/quantifier_checker.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/token_records.hpp"
#include "extras/transfer_checker.hpp"
#include "model/shared_tables.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr const char* kEmpty = R"(\x)";
// Stored as the header of a WRITE(ALLSETS), for which the user gives none. Later writes to the
// same file recognise such a write by an exact comparison with it.
constexpr const char* kAllSetsHeader = "xXaS";
// The sets a write can name (see the operand's code below).
constexpr int32_t kWritableSets = 10000;

// A plain WRITE goes operand, file_clause, end, and a DISPLAY goes operand, end. WRITE(SET) and
// WRITE(BY_ELEMENTS) go operand, qualifier_word, qualifier_close, operand, file_clause, end;
// WRITE(ALLSETS) has no name to read and goes from qualifier_close straight to file_clause.
enum class State { operand, qualifier_word, qualifier_close, file_clause, end };

}  // namespace

// The helpers that return bool give false when the call must end, after a fatal error or after a
// user fault that stops the reading. A semantic fault is reported and the reading goes on, so a
// return with err clear does not by itself mean that the statement is sound.
void ZPSRWD(CChr stkind, int32_t& endflag, const ModelTables& mt, int32_t numfl,
            CharArray& innames, int32_t& ninnames, int32_t& nelnm, int32_t mmrec,
            CharArray& buf, int32_t& nrec, int32_t& numdsp, WriteDisplayResults& res,
            const StmtContext& sc, Chr err) {
  const CoefficientTables& cs = mt.cs;
  // Clears what an earlier statement left, so that fields not reached by an early return hold
  // their defaults.
  res = WriteDisplayResults{};
  endflag = 0;
  const bool write = eq(stkind, "wr");
  if (!write && !eq(stkind, "ds")) {
    extra_internal_error("E-Unexpected statement type", "ZPSRWD", err);
    return;
  }
  const char* verb = write ? " write" : " display";
  ActiveIndices act;
  act.TPINSK = 0;
  int32_t nquant = 0;
  bool qclosed = false;
  bool info_given = false;
  // Above 0 it is a coefficient number, -s is set s (set 7 gives -7), and -10000 - c is mapping c
  // written BY_ELEMENTS (mapping 25 gives -10025). 0 means that the name was refused.
  int32_t code = 0;        // the operand code
  int32_t coef = 0;        // the coefficient named, 0 for none
  int32_t arpos = 0, arcount = 0;  // the "ar" record and its length
  int32_t substate = 1;
  // Set by ZPSLOC: 0 means that the current token was not taken and must be looked at again in the
  // next state.
  int32_t used = 1;
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  State state = State::operand;

  // One token record; false after a fatal error.
  auto record = [&](CChr k, int32_t integer, CChr payload) {
    int32_t n = 0;
    ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, nrec + 1, k, integer, payload, n, err);
    if (failed(err, "ZPSRWD")) return false;
    nrec += n;
    return true;
  };
  // True means that the fault was reported and checking can go on; false means that the report
  // itself failed. Hence the pattern "condition && !semantic(...)" around the returns below.
  auto semantic = [&](int32_t pos, CChr t1, CChr t2, CChr s1, CChr s2, CChr s3) {
    ZPSME2(pos, sc, err);
    if (failed(err, "ZPSRWD")) return false;
    KQTOG("b", ZPXCOM::INFUN, t1, t2, kEmpty, s1, s2, s3, 0, 0, 0.0f, 0.0f, err);
    return !failed(err, "ZPSRWD");
  };
  // The syntax-error exit: the report at the current token, the state's
  // message; the call then ends.
  auto syntax_exit = [&]() {
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSRWD")) return;
    const char* t1 = " ";
    const char* t2 = kEmpty;
    const char* s1 = " ";
    // The explanation depends on how far the statement has got. In the end state it also depends
    // on its kind: a display takes no long name, and WRITE(ALLSETS) neither header nor long name.
    switch (state) {
      case State::operand:
        t1 = " Looking for a quantifier or a coefficient name.";
        break;
      case State::end:
        s1 = ";";
        if (!write) {
          t1 = " Expected information or '%s'.";
        } else if (res.wrtype.first() == 'S') {
          t1 = " Expected labelling information or '%s'.";
          t2 = R"(\n (Neither header nor long name allowed here.))";
        } else {
          t1 = " Expected information, '%s' or 'LONGNAME'.";
        }
        break;
      case State::qualifier_word:
        t1 = " Expecting a WRITE qualifier %t.";
        s1 = "SET/ALLSETS/BY_ELEMENTS";
        break;
      case State::qualifier_close:
        t1 = " Expecting ')' to end WRITE qualifier SET.";
        break;
      case State::file_clause:
        t1 = " End of file reached while still processing statement.";
        break;
    }
    KQTOG("b", ZPXCOM::INFUN, t1, t2, kEmpty, s1, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "ZPSRWD")) return;
  };
  auto read = [&]() {
    ZPSNT2(kind, start, text, len, sc, err);
    return !failed(err, "ZPSRWD");
  };
  auto is_op = [&](const char* op) { return kind.first() == 'o' && eq(text.sub(1, len), op); };

  if (ZPXCOM::PASSOK) {
    // first and last enclose the statement's records, both operators included.
    res.first = nrec + 1;
    if (!record("op", 0, write ? "BWRIT" : "BDISP")) return;
  }

  // The operand state: quantifiers, then the qualifier's "(" or the name,
  // its checks, its record and its arguments.  False: the call ends.
  auto operand = [&]() -> bool {
    for (;;) {
      // ZPSIQ only looks ahead: the reading position is put back by ZPSRRP, so that ZPSGQ, or
      // read() for a name, meets the same tokens again.
      ZPSSRP();
      bool bad = false, isq = false;
      ZPSIQ(3, bad, isq, sc, err);
      if (failed(err, "ZPSRWD")) return false;
      if (bad) {
        extra_message(" Looking for a quantifier or a coefficient name.", " ", 0, err);
        failed(err, "ZPSRWD");
        return false;
      }
      ZPSRRP(err);
      if (failed(err, "ZPSRWD")) return false;
      if (!isq) break;
      bool qend = false, qsyn = false, qcond = false;
      Text<80> qidx, qset;
      int32_t qidxlen = 0, qidxno = 0, qsetlen = 0, qsetno = 0;
      ZPSGQ(stkind, qend, qsyn, qidx, qidxlen, qidxno, qset, qsetlen, qsetno, qcond, innames,
            ninnames, act, mmrec, nrec, buf, sc, err);
      if (failed(err, "ZPSRWD")) return false;
      if (qend) endflag = 1;
      // endflag is set before the return, so that the caller can tell an ended text from a plain
      // syntax error.
      if (qsyn || qend) return false;
      ++nquant;
    }
    if (!read()) return false;
    if (kind.first() == 'e') return false;
    if (kind.first() == 'f') {
      endflag = 1;
      syntax_exit();
      return false;
    }
    // Only a WRITE takes a qualifier, and only one: once qclosed is set, or in a DISPLAY, a "("
    // here falls through to the syntax error.
    if (!qclosed && write && is_op("(")) {
      state = State::qualifier_word;
      return true;
    }
    if (kind.first() != 'n') {
      syntax_exit();
      return false;
    }
    const CChr name = text.sub(1, len);
    const int32_t namepos = start;
    Text<1> refkind(" ");
    // With SET the name is looked up among the sets, otherwise among the coefficients and
    // variables. BY_ELEMENTS changes only wrmap, so its mapping is looked up as a coefficient.
    if (res.wrtype.first() == 's') {
      bool found = false;
      int32_t s = 0;
      GICFD(name, JVINC5::MMNST, JVINC5::STNM, 1, JVINC5::NUMST, found, s, err);
      if (failed(err, "ZPSRWD")) return false;
      if (!found) {
        code = 0;
        if (!semantic(namepos, " Unknown set.", kEmpty, " ", " ", " ")) return false;
      } else if (s > kWritableSets) {
        // A set's write is coded as minus its number down to -10000; the
        // codes below are mappings written BY_ELEMENTS, which a later set
        // would be taken for.
        code = 0;
        if (!semantic(namepos, " Only the first 10000 sets of the model and the extra statements",
                      R"(\n  can be written: this set is number %t.)", std::to_string(s), " ", " ")) {
          return false;
        }
      } else {
        code = -s;
        // The fault is reported, but the code stays -s and the rest of the statement is still
        // read.
        if (JVINC5::STELST(s).first() == 'u' &&
            !semantic(namepos, " The elements of this set have not been specified.", kEmpty,
                      " ", " ", " ")) {
          return false;
        }
      }
    } else {
      bool found = false;
      int32_t pos = 0;
      ZPSMCV(name, found, refkind, pos, cs.NUMCS, cs.CSNM, mt.vc.NUMVC, mt.vc.VCNM, err);
      if (failed(err, "ZPSRWD")) return false;
      if (!found) {
        code = 0;
        if (!semantic(namepos, " Unknown coefficient.", kEmpty, " ", " ", " ")) return false;
      } else if (refkind.first() == 'v') {
        code = 0;
        if (!semantic(namepos, " A variable must not occur here.", kEmpty, " ", " ", " ")) {
          return false;
        }
      } else {
        const int32_t c = pos;
        // coef keeps the plain number even when code is changed below; the argument checker and
        // the "rv" records need it.
        coef = c;
        code = c;
        if (res.wrmap.first() == 'c') {
          // CSMC is used as a set number in the next test, so a coefficient that is not a mapping
          // must be caught first.
          if (cs.CSMD(c) < 1 || cs.CSMC(c) < 1) {
            if (!semantic(namepos, " Only set mappings can be read/written BY_ELEMENTS.", kEmpty,
                          " ", " ", " ")) {
              return false;
            }
          } else if (JVINC5::STELST(cs.CSMC(c)).first() == 'u') {
            if (!semantic(namepos, R"( Elements of codomain set "%t" are not known.)",
                          R"(\n  Hence cannot read/write values of mapping BY_ELEMENTS.)",
                          JVINC5::STNM(cs.CSMC(c)), " ", " ")) {
              return false;
            }
          }
          if (nquant > 0 &&
              !semantic(namepos, " No ALL quantifiers are allowed when writing",
                        R"(\n  values of a set mapping BY_ELEMENTS.)", " ", " ", " ")) {
            return false;
          }
          // The offset keeps mappings apart from sets, whose codes end at -10000. The code is now
          // negative, so the tests on code > 0 further down pass this operand by.
          if (ZPXCOM::STMTOK) code = -10000 - c;
        }
        // Integer coefficients: the code stage handles at most 2 arguments,
        // for displays as for writes.
        if (cs.CSTP(c).first() == 'i' && cs.CNIN(c) > 2 &&
            !semantic(namepos, " Writes only allowed from integer coefficients of at",
                      " most 2 dimensions.", " ", " ", " ")) {
          return false;
        }
      }
    }
    res.operand = code;

    // Code 0 and the negative codes have no entry in the coefficient tables, so code > 0 must be
    // tested before CSAS is indexed.
    if (code > 0 && sc.EXTRAS) {
      const char as = cs.CSAS(code).first();
      if (as == 'n') {
        if (!semantic(namepos,
                      R"( Coefficient '%t' cannot be written %s in an "extra"\n  statement since no values have been assigned to it.)",
                      kEmpty, cs.CSNM(code), "or displayed", " ")) {
          return false;
        }
      } else {
        if (as == 's') {
          KQTOG("b", ZPXCOM::INFUN, R"(\n %sOnly some values have been assigned %s)",
                R"(\n '%t' which is being written or displayed in )",
                R"(an "extra" statement.\n)", "%%WARNING.  ", "to coefficient", cs.CSNM(code),
                0, 0, 0.0f, 0.0f, err);
          if (failed(err, "ZPSRWD")) return false;
          // Partly assigned values give a warning only: err receives a "W-" text and checking
          // continues.
          KQWRN("in", 1);
          err.assign(R"(W-Only some values assigned to coefficient in "extra" write/display)");
        }
        if (cs.CSOW(code) == 1 &&
            !semantic(namepos,
                      R"( Coefficient '%t' cannot be written %s in an "extra"\n  statement since it is not in memory.)",
                      kEmpty, cs.CSNM(code), "or displayed", " ")) {
          return false;
        }
      }
    }

    if (ZPXCOM::PASSOK) {
      // Whether arguments follow is not known yet. Without quantifiers the whole-array record is
      // written for now, and its place and length are kept so that it can be replaced.
      if (nquant == 0) {
        arpos = nrec + 1;
        if (!record("ar", code, " ")) return false;
        arcount = nrec + 1 - arpos;
      } else {
        // For a set, code is minus its number, so the sign is turned back; for the rest coef is
        // used, because code may carry the BY_ELEMENTS offset.
        const int32_t position = res.wrtype.first() == 's' ? -code : coef;
        if (!record("rv", position, " ")) return false;
      }
    }

    if (res.wrtype.first() == 's') {
      // Quantifiers come before the name, and may stand before the qualifier too, so they are
      // refused only now that the operand is known to be a set.
      if (nquant > 0) {
        ZPSSE2(namepos, sc, err);
        if (failed(err, "ZPSRWD")) return false;
        extra_message(" No quantifiers are allowed when writing a set.", " ", 0, err);
        if (failed(err, "ZPSRWD")) return false;
      }
      res.whole = "a";
      res.nargs = 0;
    } else {
      bool aend = false, asyn = false;
      CheckedArguments args;
      // This is called for a refused name as well, with coef 0, so that its arguments are read
      // past and the file clause can still be checked.
      ZPSGA(stkind, coef, refkind, aend, asyn, args, cs, innames, act, mmrec, nrec, buf, nelnm,
            sc, err);
      if (failed(err, "ZPSRWD")) return false;
      if (aend) endflag = 1;
      if (asyn || aend) return false;
      res.nargs = args.count;
      res.whole = (nquant == 0 && args.count == 0) ? Text<1>("a") : args.whole;
      // The values of a mapping BY_ELEMENTS are written whole.
      if (res.wrmap.first() == 'c' && args.count > 0 && coef > 0 &&
          !semantic(ZPXCOM::RDCPOS, " No arguments are allowed when writing",
                    R"(\n  values of a set mapping BY_ELEMENTS.)", " ", " ", " ")) {
        return false;
      }
      // Arguments were found, so the "ar" record is overwritten in place by "rv" and nrec stays as
      // it is. The argument records already follow, so the new group must be as long as the old
      // one: coefficient 12 takes one record in both forms, coefficient 1234 two.
      if (nquant == 0 && args.count > 0 && ZPXCOM::PASSOK) {
        int32_t n = 0;
        ZPTTK1(ZPXCOM::TKSTOR, mmrec, "MMREC", buf, arpos, "rv", coef, " ", n, err);
        if (failed(err, "ZPSRWD")) return false;
        if (n != arcount) {
          extra_internal_error("E-NREC mismatch", "ZPSRWD", err);
          return false;
        }
      }
      if (ZPXCOM::STMTOK && code > 0 && cs.CNIN(code) > 7) {
        ZPSME2(ZPXCOM::RDCPOS, sc, err);
        if (failed(err, "ZPSRWD")) return false;
        extra_message(" Cannot %t coefficients with more than 7 arguments.", verb, 0, err);
        if (failed(err, "ZPSRWD")) return false;
      }
    }
    if (ZPXCOM::PASSOK && nquant > 0) {
      // Indices brought in by the arguments must be gone again by now, leaving just those of the
      // quantifiers.
      if (act.TPINSK != nquant) {
        extra_internal_error("E-Unexpected value of TPINSK", "ZPSRWD", err);
        return false;
      }
      // Each quantifier opened before the operand is closed by a record of its own: two ALL
      // quantifiers give two "EALL" records.
      for (int32_t q = 1; q <= nquant; ++q) {
        if (!record("op", 0, "EALL")) return false;
      }
    }
    // A DISPLAY has no file clause, so the next token must already be information or the ";".
    state = write ? State::file_clause : State::end;
    substate = 1;
    used = 1;
    return true;
  };

  // The file clause is complete: the results and the checks against the
  // earlier writes.
  auto clause_done = [&]() -> bool {
    const bool allsets = res.wrtype.first() == 'S';
    if (allsets) res.header = kAllSetsHeader;
    const int32_t f = res.fileno;
    // The file number is tested first, since a value below 1 is no index into FLFM.
    const bool ha = f > 0 && JVINC5::FLFM(f).first() == 'h';
    if (ZPXCOM::PASSOK && ha) {
      // This statement is not yet counted in NUMWR, so it is not compared with itself. The rule
      // works both ways: ALLSETS must be the only write to its Header Array file, whether it comes
      // first or last.
      for (int32_t i = 1; i <= JVINC5::NUMWR; ++i) {
        if (JVINC5::WRFLN(i) != f) continue;
        if (allsets) {
          if (!semantic(start, " Cannot WRITE(ALLSETS) to this file since is",
                        R"(\n  an earlier write to this same file.)", " ", " ", " ")) {
            return false;
          }
        } else if (eq(JVINC5::WRHD(i), kAllSetsHeader)) {
          if (!semantic(start, " Cannot write again to this file since is an.",
                        R"(\n  an earlier WRITE(ALLSETS) to this file.)", " ", " ", " ")) {
            return false;
          }
        }
      }
    }
    if (f > 0 && JVINC5::FLFM(f).first() == 'g') {
      if (nquant > 0 && !semantic(start, " No ALL quantifiers are allowed in WRITEs to a GAMS file.",
                                  kEmpty, " ", " ", " ")) {
        return false;
      }
      if (res.wrtype.first() == 'c' && code > 0) {
        for (int32_t a = 1; a <= cs.CNIN(code); ++a) {
          // The sets of the arguments lie one after another in CSTN from CSTNST(code) on: with a
          // start of 41, the third argument is entry 43.
          const int32_t s = cs.CSTN(cs.CSTNST(code) + a - 1);
          if (s < 1 || JVINC5::STELST(s).first() != 'u') continue;
          if (!semantic(start, " Elements have not been specified for the set '%t' over",
                        R"(\n  which one of the arguments of the coefficient '%t' %s.)",
                        JVINC5::STNM(s), cs.CSNM(code), "range")) {
            return false;
          }
        }
      }
    }
    if (ZPXCOM::PASSOK && ha && !res.header.blank()) {
      bool conflict = false;
      ZPSWTR(f, res.header, "w", mt.rd, start, sc, conflict, err);
      if (failed(err, "ZPSRWD")) return false;
      for (int32_t i = 1; i <= JVINC5::NUMWR; ++i) {
        if (JVINC5::WRFLN(i) != f) continue;
        const Text<4> h(JVINC5::WRHD(i));
        bool same = false;
        ICCHEQ(h, res.header, same, err);
        if (!same) continue;
        ZPSME2(start, sc, err);
        if (failed(err, "ZPSRWD")) return false;
        KQTOG("b", ZPXCOM::INFUN, " Header '%s' has already been used on the WRITE ",
              "file with", R"(\n  logical name '%s'.)", res.header, JVINC5::FLLNAM(f), " ", 0, 0,
              0.0f, 0.0f, err);
        if (failed(err, "ZPSRWD")) return false;
        break;
      }
    }
    // The "hd" record, like the "lg" record at the ";", is written for Header Array files only.
    // The header goes in without its trailing blanks.
    if (ZPXCOM::PASSOK) {
      if (!record("ln", f, " ")) return false;
      if (ha && !record("hd", 0, res.header.sub(1, res.header.len_trim()))) return false;
    }
    state = State::end;
    return true;
  };

  for (;;) {
    // operand() leaves the state changed whenever it returns true, and the token it stopped at is
    // used up. The next one is therefore read without regard to used.
    if (state == State::operand) {
      // The operand reads its own tokens; what follows it starts afresh.
      if (!operand()) return;
      if (!read()) return;
    } else if (used != 0) {
      if (!read()) return;
    }
    used = 1;
    if (kind.first() == 'e') return;
    // The text ended inside the statement; the message shown is the one for the state reached.
    if (kind.first() == 'f') {
      endflag = 1;
      syntax_exit();
      return;
    }
    switch (state) {
      case State::operand:
        break;
      case State::qualifier_word: {
        bool set = false, allsets = false, byel = false;
        if (kind.first() == 'n') {
          ICCHEQ(text.sub(1, len), "SET", set, err);
          ICCHEQ(text.sub(1, len), "ALLSETS", allsets, err);
          ICCHEQ(text.sub(1, len), "BY_ELEMENTS", byel, err);
        }
        if (!set && !allsets && !byel) {
          syntax_exit();
          return;
        }
        // ICCHEQ has matched at most one of the three words, so wrtype and wrmap are not both
        // changed.
        if (set) res.wrtype = "s";
        if (allsets) res.wrtype = "S";
        if (byel) res.wrmap = "c";
        state = State::qualifier_close;
        break;
      }
      case State::qualifier_close:
        if (!is_op(")")) {
          syntax_exit();
          return;
        }
        qclosed = true;
        if (res.wrtype.first() == 'S') {
          if (nquant > 0) {
            ZPSSE2(start, sc, err);
            if (failed(err, "ZPSRWD")) return;
            extra_message(" No quantifiers are allowed when writing a set.", " ", 0, err);
            if (failed(err, "ZPSRWD")) return;
          }
          // ALLSETS names no set, so the operand is given as minus the number of sets: -12 when
          // there are 12.
          if (!record("ar", -JVINC5::NUMST, " ")) return;
          state = State::file_clause;
          substate = 1;
        } else {
          state = State::operand;
        }
        break;
      case State::file_clause: {
        int32_t complete = 0, refused = 0;
        const bool allsets = res.wrtype.first() == 'S';
        // ZPSLOC sees one token per call and keeps its place in the clause in substate, so
        // substate must go back to it unchanged.
        ZPSLOC(allsets ? "S" : "w", substate, text.sub(1, len), kind, start, allsets ? 1 : 0,
               res.fileno, res.header, res.longname, complete, refused, used, numfl, sc, err);
        if (failed(err, "ZPSRWD")) return;
        if (refused != 0) return;
        if (complete != 0 && !clause_done()) return;
        break;
      }
      case State::end:
        // The first information text is kept. A further one is reported and dropped, and the loop
        // goes on to look for the ";".
        if (kind.first() == 'i') {
          if (!info_given) {
            info_given = true;
            res.info = text.sub(1, len);
          } else {
            ZPSSE2(start, sc, err);
            if (failed(err, "ZPSRWD")) return;
            KQTOG("b", ZPXCOM::INFUN, " More than one lot of information given.",
                  "  All but the first are ignored.", kEmpty, " ", " ", " ", 0, 0, 0.0f, 0.0f,
                  err);
            if (failed(err, "ZPSRWD")) return;
          }
        } else if (is_op(";")) {
          // The long name is recorded here, just before the closing operator, and not with the
          // rest of the file clause.
          if (write) {
            const int32_t f = res.fileno;
            if (ZPXCOM::PASSOK && f > 0 && JVINC5::FLFM(f).first() == 'h' &&
                !record("lg", 0, res.longname.sub(1, res.longname.len_trim()))) {
              return;
            }
            // Only the count moves on here; file, header and index go back in res. The searches
            // over 1..NUMWR in the next statement take in this row.
            ++JVINC5::NUMWR;
            res.index = JVINC5::NUMWR;
          } else {
            ++numdsp;
            res.index = numdsp;
          }
          if (ZPXCOM::PASSOK) {
            if (!record("op", 0, write ? "EWRIT" : "EDISP")) return;
            res.last = nrec;
          }
          return;
        } else {
          syntax_exit();
          return;
        }
        break;
    }
  }
}

}  // namespace qm
