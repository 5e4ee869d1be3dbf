/*
 * Turns what a user writes after a variable's name into component numbers, by two separate routes.
 * On the first, CMGVCL finds the variable in a stored statement and hands the following words one
 * by one to CLCMP2, a small state machine that stores through PONE and PRANGE. Its state outlives
 * the call, so a list must be started before it is continued or ended. On the second, CLCMPA
 * checks an argument list against the variable's declared sets and then computes a number for each
 * combination of positions. Failures travel in err, which is tested after nearly every call;
 * reported user errors can instead show only in OK.
 */
#include "cmdfile/component_number_lists.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "cmdfile/argument_lists.hpp"
#include "closure/argument_positions.hpp"
#include "cmdfile/component_number_append.hpp"
#include "cmdfile/name_lookup.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/subset_walk.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The reading state of CLCMP2, kept from one call to the next.
struct Clcmp2State {
  // m has a meaning only in states 2 and 3. range records that the last thing stored was a range,
  // after which one comma may still follow.
  int32_t state = 1;
  int32_t m = 0;
  bool range = false;
};
Clcmp2State cl2;

}  // namespace

// Runs in two parts: a loop that takes the text token by token through the states, then a finish
// that deals with a number still pending and with the expected count.
void CLCMP2(CChr ACTION, CChr text, bool CHECK, CChr varname, int32_t NCOMP, int32_t DCOMP,
            CChr capname, Arr<int32_t> LIST, int32_t OFFSET, int32_t NTOT, int32_t& COUNT,
            bool& OK, bool& SORTED, bool& DONE, int32_t& ENDPOS, bool ENDNI, bool ENDSCO,
            bool DUPOK, Chr err) {
  const char act = ACTION.first();
  if (ACTION.len_trim() != 1 || (act != 's' && act != 'c' && act != 'e' && act != 'w')) {
    internal_error("E-Unexpected ACTION", "CLCMP2", err);
    return;
  }
  if (static_cast<int>(NTOT > 0) + static_cast<int>(ENDNI) + static_cast<int>(ENDSCO) != 1) {
    internal_error("E-NTOT,ENDNI,ENDSCO problem", "CLCMP2", err);
    return;
  }
  // Only "s" and "w" reset the state and check OFFSET. "c" and "e" go on from cl2, COUNT and
  // SORTED as the last call left them, so the caller must pass the same list, OFFSET and counters
  // throughout.
  if (act == 's' || act == 'w') {
    COUNT = 0;
    cl2 = Clcmp2State{};
    SORTED = true;
    TSTLEI(0, OFFSET, "E 1 110", err);
    if (failed(err, "CLCMP2")) return;
    TSTLEI(OFFSET, DCOMP, "E 1 120", err);
    if (failed(err, "CLCMP2")) return;
    // Adding in 64 bits keeps a large NTOT from overflowing. With a known count the lack of room
    // is reported here, before any number is read.
    if (NTOT > 0 && static_cast<int64_t>(NTOT) + OFFSET > DCOMP) {
      INCPAR(static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{NTOT} + OFFSET)), DCOMP,
             capname, err);
      if (failed(err, "CLCMP2")) return;
    }
  }
  OK = true;
  DONE = false;
  int32_t& STATE = cl2.state;

  // A user error reported under position pos.
  auto user_error = [&](int32_t pos, CChr msg, int32_t value) {
    OK = false;
    report_at(text, pos, 200, msg, " ", value, err);
  };
  // The message of the state reached.
  auto state_error = [&](int32_t pos) {
    if (STATE == 1 && cl2.range) {
      user_error(pos, R"( Expecting ',' or an integer.)", 0);
    } else {
      user_error(pos, R"( Expecting an integer.)", 0);
    }
  };
  // The status of a store: true when the reading may go on.
  auto stored = [&](int32_t status, int32_t value, int32_t pos) -> bool {
    if (status == 0 || (status == 1 && DUPOK)) return true;
    if (status == 1) {
      user_error(pos, R"( Number %i is duplicated.)", value);
      return false;
    }
    if (status == 2) {
      user_error(pos, R"( Input of the form M - N is only accepted if M is less than or equal to N.)",
                 0);
      return false;
    }
    // Comes before the capacity message, because a list longer than the variable has components
    // should be blamed on the input and not on DCOMP.
    if (CHECK && value > NCOMP) {
      KQTO2(R"(\n You have specified at least %i components of)",
            R"(\n variable '%t' but this only has %i components.)", varname, " ", value, NCOMP,
            err);
      if (failed(err, "CLCMP2")) return false;
      error_return("E-Too many components specified", "CLCMP2", err);
      return false;
    }
    if (value > DCOMP) {
      INCPAR(value, DCOMP, capname, err);
      if (failed(err, "CLCMP2")) return false;
    }
    internal_error("E-Expect ERVAL > DCOMP", "CLCMP2", err);
    return false;
  };
  auto store_one = [&](int32_t value, int32_t pos) -> bool {
    int32_t status = 0, stval = 0;
    PONE(DCOMP, capname, LIST, OFFSET, value, COUNT, SORTED, status, stval);
    return stored(status, stval, pos);
  };

  int32_t start = 1;
  int32_t lastpos = 1;  // where the marker of an error at the finish stands
  bool ended = false;
  while (!ended) {
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNW2(text, start, true, "-,;", found, ws, we, err);
    if (failed(err, "CLCMP2")) return;
    if (!found) break;
    start = we + 1;
    lastpos = ws;
    const CChr tok = text.sub(ws, we);
    if (ENDSCO && eq(tok, ";")) {
      // A pending M may end at ";" and is stored in the finish, but "M -" without its N may not.
      // DONE here also lets an "s" or "c" call go on to the finish.
      if (STATE == 3) {
        state_error(ws);
        return;
      }
      DONE = true;
      ENDPOS = we + 1;
      break;
    }
    bool isint = false;
    int32_t value = 0;
    KQCTIP(tok, isint, value, err);
    if (failed(err, "CLCMP2")) return;
    // Digits that make no 4-byte integer are a component number all the
    // same, one too large: taken for the word after the list, they were
    // refused as a variable unknown, or as an "=" expected.
    if (!isint && tok.len_trim() > 0 && tok.trimmed().find_first_not_of("0123456789") == std::string::npos) {
      user_error(ws, R"( The number is too large to be a component number.)", 0);
      return;
    }
    // One token may be needed twice: once to show that the pending number stands alone, and again
    // in state 1 for its own meaning.
    bool again = true;
    while (again) {
      again = false;
      if (STATE == 1) {
        // A range is stored as soon as its N is read, so its comma arrives in state 1, whereas the
        // comma after a single number is used up in state 2. Clearing range means a second comma
        // is not accepted. In "1 - 3 , 5" the numbers 1 to 3 are stored at "3", the comma clears
        // range, and 5 waits in m.
        if (eq(tok, ",") && cl2.range) {
          cl2.range = false;
        } else if (isint) {
          cl2.m = value;
          STATE = 2;
        } else if (ENDNI) {
          DONE = true;
          ENDPOS = ws;
          ended = true;
        } else {
          state_error(ws);
          return;
        }
      } else if (STATE == 2) {
        if (eq(tok, "-")) {
          STATE = 3;
        } else {
          // Any token but "-" proves that m was a single number. In "5 7" the 7 stores 5 and is
          // then looked at again, becoming the new m; a comma is simply consumed.
          if (!store_one(cl2.m, ws)) return;
          STATE = 1;
          cl2.range = false;
          again = !eq(tok, ",");
        }
      } else if (isint) {
        int32_t status = 0, stval = 0;
        PRANGE(DCOMP, capname, LIST, OFFSET, cl2.m, value, COUNT, SORTED, status, stval);
        if (!stored(status, stval, ws)) return;
        STATE = 1;
        cl2.range = true;
      } else if (ENDNI) {
        // STATE stays 3 here, so the finish reports the range left open, although the list counts
        // as ended.
        DONE = true;
        ENDPOS = ws;
        ended = true;
      } else {
        state_error(ws);
        return;
      }
    }
  }
  // When the text simply ran out, the marker goes just past its last character; otherwise it stays
  // at the token that ended the list.
  if (!ended && !DONE) lastpos = text.len_trim() + 1;

  // The finish.
  bool mismatch = false;
  if (NTOT > 0) {
    // A pending number beyond a full count is counted for the message but not stored. With NTOT 3,
    // the text "1 2 3 4" has stored three numbers and holds 4, so COUNT becomes 4 and the report
    // says 3 expected, 4 found.
    if (COUNT > NTOT) {
      mismatch = true;
    } else if (COUNT == NTOT && (STATE == 2 || STATE == 3)) {
      mismatch = true;
      ++COUNT;
    }
    if (mismatch) DONE = true;
    // The pending number is the last one expected, so the list is complete without a further
    // token. ENDPOS is not set on this path.
    if (STATE == 2 && COUNT == NTOT - 1) DONE = true;
  }
  // More text may follow, so a pending number has to wait: after a piece ending in "4" the next
  // may begin with "- 6".
  if ((act == 's' || act == 'c') && !DONE) return;
  if (!mismatch) {
    if (STATE == 2) {
      if (!store_one(cl2.m, lastpos)) return;
      STATE = 1;
    } else if (STATE == 3) {
      state_error(lastpos);
      return;
    }
  }
  if (NTOT > 0 && COUNT != NTOT) {
    KQTO2(R"(\n Expected %i integers but found %i.)", R"(\x)", " ", " ", NTOT, COUNT, err);
    if (failed(err, "CLCMP2")) return;
    OK = false;
  }
}

// Uses LIST from its first entry and calls CLCMP2 with ENDNI, so the first word that cannot
// continue the list ends it and is left for the caller.
void CMGVCL(int32_t num, int32_t start, int32_t& end, Chr varname, Chr mode, int32_t numvar,
            const CharArray& varnames, Arr<const int32_t> ncomps, bool second,
            const CharArray& second_names, int32_t DCOMP, CChr capname, Arr<int32_t> LIST,
            int32_t& COUNT, bool& SORTED, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err) {
  COUNT = 0;
  SORTED = true;
  mode.assign("a");
  Text<256> word;
  int32_t wend = 0;
  CMGNWC(word, num, start, wend, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
  if (failed(err, "CMGVCL")) return;
  varname.assign(word);
  const int32_t cap = static_cast<int32_t>(varnames.size());
  bool found = false;
  int32_t iv = 0;
  GICFD(CChr(word).sub(1, word.len_trim()), cap, varnames, 1, numvar, found, iv, err);
  if (failed(err, "CMGVCL")) return;
  if (!found && second) {
    GICFD(CChr(word).sub(1, word.len_trim()), static_cast<int32_t>(second_names.size()),
          second_names, 1, numvar, found, iv, err);
    if (failed(err, "CMGVCL")) return;
  }
  if (!found) {
    CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, std::abs(CMST(num)) + start - 1, CMCH, err);
    if (failed(err, "CMGVCL")) return;
    KQTO1(R"( '%t' is not one of the variables.)", word, 0, err);
    if (failed(err, "CMGVCL")) return;
    error_return("E-Unknown variable", "CMGVCL", err);
    return;
  }
  const int32_t ncomp = ncomps(iv);
  int32_t from = wend;
  CChr action = "s";
  while (true) {
    int32_t wnext = 0;
    CMGNWC(word, num, from, wnext, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
    if (failed(err, "CMGVCL")) return;
    // The start of this word: skip the blanks after `from`.
    int32_t wstart = from;
    // Position 1 of the statement lies at s0 in CMCH, hence the - 1. The magnitude is taken
    // because CMST entries may be negative.
    const int32_t s0 = std::abs(CMST(num));
    while (CMCH(s0 + wstart - 1) == ' ') ++wstart;
    // Only the first word after the name decides the mode; once it is "s" this test is passed
    // over.
    if (mode.first() == 'a') {
      bool digit = false;
      KQISDG(word, digit, err);
      if (!digit) {
        end = wstart;
        return;
      }
      mode.assign("s");
    }
    bool ok = true, done = false;
    int32_t endpos = 0;
    CLCMP2(action, word, true, varname, ncomp, DCOMP, capname, LIST, 0, 0, COUNT, ok, SORTED,
           done, endpos, true, false, false, err);
    if (failed(err, "CMGVCL")) return;
    if (!ok) {
      error_return("E- can not find components.", "CMGVCL", err);
      return;
    }
    if (done) {
      end = wstart;
      return;
    }
    // Only the first word may go with "s", since a second start would empty COUNT and drop the
    // number pending in CLCMP2.
    from = wnext;
    action = "c";
  }
}

// Checks the arguments one at a time, recording for each a span of positions and how to map them,
// and only then builds the list. OK is set true on the last line, so every early return leaves it
// false.
void CLCMPA(CChr varname, int32_t MAXARG, int32_t NARG, Arr<const int32_t> ARGSET,
            const CharArray& ARGTXT, const ArgumentTables& t, int32_t DCOMP, CChr capname,
            int32_t OFFSET, Arr<int32_t> LIST, int32_t& COUNT, bool& OK, bool& SORTED, Chr err) {
  constexpr int32_t XMMARG = 10;
  OK = false;
  (void)MAXARG;
  // Must come before the argument loop, whose local arrays have room for XMMARG entries.
  if (NARG > XMMARG) {
    internal_error("E-XMMARG too small", "CLCMPA", err);
    return;
  }
  // A user error: fatal outside recovery mode.
  auto user_error = [&]() {
    bool rec = false;
    KQREC(rec, err);
    if (failed(err, "CLCMPA")) return;
    if (!rec) error_return("E-Unexpected input in non-recovery mode", "CLCMPA", err);
  };
  const CChr name = varname.sub(1, varname.len_trim());
  bool found = false;
  int32_t iv = 0;
  GICFD(name, static_cast<int32_t>(t.VCNAM->size()), *t.VCNAM, 1, t.NUMVAR, found, iv, err);
  if (failed(err, "CLCMPA")) return;
  if (!found && t.second) {
    GICFD(name, static_cast<int32_t>(t.second_names->size()), *t.second_names, 1, t.NUMVAR, found,
          iv, err);
    if (failed(err, "CLCMPA")) return;
  }
  if (!found) {
    KQTO1(R"(\n Unknown variable '%t'.)", name, 0, err);
    if (failed(err, "CLCMPA")) return;
    user_error();
    return;
  }
  const int32_t nvarg = t.VCNARG[iv - 1];
  if (nvarg != NARG) {
    KQTO2(R"(\n Expected %i arguments for variable '%t',)", R"( but found %i.)", name, " ", nvarg,
          NARG, err);
    if (failed(err, "CLCMPA")) return;
    user_error();
    return;
  }
  // Adds up the arguments of the variables before iv. With VCNARG 2, 1, 3 the third variable skips
  // 3 entries, so its argument 1 is VCARGS[3].
  int64_t first = 0;
  for (int32_t k = 1; k < iv; ++k) first += t.VCNARG[k - 1];
  TSTLEI(static_cast<int32_t>(first) + NARG, t.DARGS, "E 1 110", err);
  if (failed(err, "CLCMPA")) return;
  // Spans start as 1..1, so loops for arguments the variable does not have run exactly once.
  int32_t req[XMMARG] = {}, lo[7] = {1, 1, 1, 1, 1, 1, 1}, hi[7] = {1, 1, 1, 1, 1, 1, 1};
  // Per argument for CLCMA1: the set named (-1 an element, with its
  // position in elpos) and the subset links from it up to the required set
  // (links starts[i-1]+1 .. starts[i] of the link list).
  int32_t named[XMMARG] = {}, elpos[XMMARG] = {}, starts[XMMARG + 1] = {};
  std::vector<int32_t> links;
  for (int32_t i = 1; i <= NARG; ++i) {
    const int32_t R = t.VCARGS[first + i - 1];
    req[i - 1] = R;
    const CChr rname = (*t.STNM)(R);
    if (ARGSET(i) <= 0) {
      // STEL holds names only for sets with status "k", so other sets add nothing to the offset.
      // If sets 1 and 3 are "k" with 3 and 4 names and set 2 is not, the names of set 4 start
      // after entry 7.
      int64_t base = 0;
      for (int32_t s = 1; s < R; ++s)
        if ((*t.STELST)(s).first() == 'k') base += t.NELEM[s - 1];
      int32_t pos = 0;
      const CChr el = ARGTXT(i);
      for (int32_t k = 1; k <= t.SSZ[R - 1] && pos == 0; ++k) {
        if ((*t.STELST)(R).first() != 'k' || base + k > t.MMEL) break;
        bool same = false;
        ICCHEQ((*t.STEL)(base + k), el, same, err);
        if (failed(err, "CLCMPA")) return;
        if (same) pos = k;
      }
      if (pos == 0) {
        KQTOG("t", 0, R"(\n Argument number %i of variable '%t' is '"%t"'.)",
              R"(\n  This is not an element of the required set '%t'.)", R"(\x)", name,
              el.sub(1, el.len_trim()), rname.sub(1, rname.len_trim()), i, 0, 0.0f, 0.0f, err);
        if (failed(err, "CLCMPA")) return;
        user_error();
        return;
      }
      // lo and hi have seven places while NARG may be up to 10 here; the larger counts are refused
      // after this loop.
      if (i <= 7) lo[i - 1] = hi[i - 1] = pos;
      named[i - 1] = -1;
      elpos[i - 1] = pos;
    } else {
      const int32_t S = ARGSET(i);
      bool inside = false;
      int32_t level = 0;
      std::vector<int32_t> stack(static_cast<size_t>(t.NUMSS) + 1, 0);
      // With no subset pairs the tables may be null, so KQISS is given one dummy zero and a
      // dimension of 1.
      const int32_t nopair = 0;
      KQISS(S, R, t.NUMSS > 0 ? t.MMNSS : 1, t.NUMSS, t.NUMSS > 0 ? t.SSLTSN : &nopair,
            t.NUMSS > 0 ? t.SSBGSN : &nopair, inside, level,
            static_cast<int32_t>(stack.size()), "DSMAP declared in subroutine CLCMPA", 0,
            stack.data(), err);
      if (failed(err, "CLCMPA")) return;
      if (!inside) {
        const CChr sname = (*t.STNM)(S);
        KQTOG("t", 0, R"(\n Argument number %i of variable '%t' is '%t'.)",
              R"(\n  This is not a subset of the required set '%t'.)", R"(\x)", name,
              sname.sub(1, sname.len_trim()), rname.sub(1, rname.len_trim()), i, 0, 0.0f, 0.0f,
              err);
        if (failed(err, "CLCMPA")) return;
        user_error();
        return;
      }
      // The span runs over the positions of S itself; CLCMA1 later turns each into a position in
      // the required set through the links saved here.
      if (i <= 7) hi[i - 1] = t.SSZ[S - 1];
      named[i - 1] = S;
      links.insert(links.end(), stack.begin(), stack.begin() + level);
    }
    // Set for elements too, which gives them an empty stretch. Link counts 2, 0, 1 make starts 0,
    // 2, 2, 3.
    starts[i] = static_cast<int32_t>(links.size());
  }
  COUNT = 0;
  if (NARG >= 8) {
    internal_error("E-NARG too large", "CLCMPA", err);
    return;
  }
  for (int32_t i = 1; i <= NARG; ++i) {
    if (ARGSET(i) < 0) {
      internal_error("E-Unexpected ARG value", "CLCMPA", err);
      return;
    }
  }
  int32_t ext[7] = {1, 1, 1, 1, 1, 1, 1};
  // The extents come from the required sets, not from the subsets named, because component numbers
  // count over the whole declared variable.
  for (int32_t i = 1; i <= NARG; ++i) ext[i - 1] = t.SSZ[req[i - 1] - 1];
  SORTED = true;
  int32_t p[7], pos[7];
  // Argument 1 is the innermost loop, which makes it vary fastest. A set of size 0 leaves COUNT at
  // 0.
  for (p[6] = lo[6]; p[6] <= hi[6]; ++p[6])
  for (p[5] = lo[5]; p[5] <= hi[5]; ++p[5])
  for (p[4] = lo[4]; p[4] <= hi[4]; ++p[4])
  for (p[3] = lo[3]; p[3] <= hi[3]; ++p[3])
  for (p[2] = lo[2]; p[2] <= hi[2]; ++p[2])
  for (p[1] = lo[1]; p[1] <= hi[1]; ++p[1])
  for (p[0] = lo[0]; p[0] <= hi[0]; ++p[0]) {
    for (int32_t j = 7; j >= 1; --j) {
      CLCMA1(p[j - 1], j, t.MMNST, *t.STTP, t.SSMPST, t.MMNSS, t.NUMSS, t.SSIOS, NARG, named,
             elpos, t.NSSMP, t.SSMP, starts, starts[NARG], links.data(), pos[j - 1], err);
      if (failed(err, "CLCMPA")) return;
    }
    // With extents 3 and 4, positions 2 and 3 give 2 + (3 - 1) * 3 = 8.
    const int32_t number = KQPARG("f", 10, NARG, ext, pos, err);
    if (failed(err, "CLCMPA")) return;
    ++COUNT;
    if (static_cast<int64_t>(OFFSET) + COUNT > DCOMP) {
      INCPAR(OFFSET + COUNT, DCOMP, capname, err);
      if (failed(err, "CLCMPA")) return;
    }
    // The test on COUNT keeps the caller's own entry at OFFSET out of the comparison. Numbers can
    // fall when a subset lists its elements in another order than the required set.
    if (COUNT > 1 && number <= LIST(OFFSET + COUNT - 1)) SORTED = false;
    LIST(OFFSET + COUNT) = number;
  }
  OK = true;
}

}  // namespace qm
