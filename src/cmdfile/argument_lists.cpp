/*
 * Reads parenthesised argument lists token by token and shows user errors beneath the offending
 * text. CMGAS fetches the words of a stored statement and hands them to CLAS one at a time, the
 * first with "s" and later ones with "c", until CLAS sets CLOSED. CLAS keeps its state between
 * these calls in clas_state, so one list must be finished before another is begun. User errors
 * come back through OK and VALID after report_at has shown them; CMGAS turns either flag into an
 * error in err.
 */
#include "cmdfile/argument_lists.hpp"

#include <string>

#include "cmdfile/name_lookup.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

void report_at(CChr text, int32_t pos, int32_t maxlen, CChr message, CChr string,
               int32_t integer, Chr err) {
  // Tested before anything is printed, so a position out of range leaves no partial report.
  TSTLEI(pos, maxlen, "E 1 410", err);
  if (isfatal(err)) return;
  KQTO1("%t", text, 0, err);
  if (isfatal(err)) return;
  std::string marker;
  // Tabs are repeated so that "?" lines up with the text above however wide a tab is shown: for a
  // tab followed by "ab" and pos 3, the marker is a tab, one blank and "?". The length test allows
  // pos to lie beyond the text.
  for (int32_t i = 1; i < pos; ++i) marker += i <= text.len() && text.at(i) == '\t' ? '\t' : ' ';
  marker += '?';
  KQTO1("%t", marker, 0, err);
  if (isfatal(err)) return;
  KQTO1(message, string, integer, err);
}

namespace {

// The reading state of CLAS, kept from one call to the next.
int32_t clas_state = 1;

}  // namespace

void CLAS(CChr ACTION, CChr text, int32_t capsets, int32_t numsets, const CharArray& setnames,
          bool ELTOK, int32_t MAXARG, int32_t& NARG, Arr<int32_t> ARGSET, CharArray& ARGTXT,
          bool& OK, bool& VALID, bool& CLOSED, int32_t& ENDPOS, bool COLON, Chr err) {
  const char act = ACTION.first();
  if (ACTION.len_trim() != 1 || (act != 's' && act != 'c' && act != 'w')) {
    internal_error("E-Unexpected ACTION", "CLAS", err);
    return;
  }
  // "c" must leave all of this alone: the arguments counted so far, the flags and the state belong
  // to the list still being read.
  if (act != 'c') {
    NARG = 0;
    clas_state = 1;
    OK = true;
    VALID = true;
    CLOSED = false;
    for (int32_t i = 1; i <= MAXARG; ++i) ARGTXT(i).blank_out();
  }
  int32_t& STATE = clas_state;
  const CChr delims = COLON ? CChr("(),:") : CChr("(),");
  bool pending = false;  // a colon read, its set still to come
  // A user error: the report, then OK false for a syntax error.
  auto fail = [&](int32_t pos, CChr msg, CChr s, int32_t i, bool syntax) {
    report_at(text, pos, 512, msg, s, i, err);
    if (failed(err, "CLAS")) return;
    VALID = false;
    if (syntax) OK = false;
  };
  const std::string toomany = R"(Too many arguments. At most %i are allowed.)";
  int32_t start = 1;
  while (true) {
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNW2(text, start, true, delims, found, ws, we, err);
    if (failed(err, "CLAS")) return;
    if (!found) break;
    // Moved on before the token is judged, so that every continue below goes to the next token
    // instead of meeting the same one again.
    start = we + 1;
    const CChr tok = text.sub(ws, we);
    const int32_t tl = we - ws + 1;
    if (STATE == 1) {
      if (eq(tok, "(")) {
        STATE = 2;
        continue;
      }
      fail(ws, R"(Expecting '('.)", " ", 0, true);
      return;
    }
    if (STATE == 2) {
      if (tok.first() == '"') {
        // Three characters are the least that hold a name: two quotes and one character between
        // them.
        if (tl < 3 || tok.at(tl) != '"') {
          fail(ws, R"(Element name must begin and end with " and contain no spaces.)", " ", 0,
               true);
          return;
        }
        if (!ELTOK) {
          fail(ws, R"(Element names not allowed here)", " ", 0, false);
          // The fail helper returns only from itself, so a failure while printing has to be caught
          // here before reading goes on.
          if (isfatal(err)) return;
          continue;
        }
        if (tl - 2 > 12) {
          fail(ws, R"(Element names are restricted to 12 characters.)", " ", 0, false);
          if (isfatal(err)) return;
          continue;
        }
        if (!pending) ++NARG;
        // Tested before the stores below, which would otherwise write past the MAXARG entries.
        if (NARG > MAXARG) {
          fail(ws, toomany, " ", MAXARG, false);
          if (isfatal(err)) return;
          continue;
        }
        ARGSET(NARG) = 0;
        ARGTXT(NARG).assign(tok.sub(2, tl - 1));
        STATE = COLON ? 4 : 3;
        continue;
      }
      bool letter = false;
      KQISLT(tok, letter, err);
      if (!letter) {
        fail(ws, R"(Expecting a set name)", " ", 0, true);
        return;
      }
      bool known = false;
      int32_t set = 0;
      GICFD(tok, capsets, setnames, 1, numsets, known, set, err);
      if (failed(err, "CLAS")) return;
      if (!known) {
        fail(ws, R"(Unknown set name '%t'.)", tok, 0, false);
        if (isfatal(err)) return;
        continue;
      }
      if (!pending) ++NARG;
      if (NARG > MAXARG) {
        fail(ws, toomany, " ", MAXARG, false);
        if (isfatal(err)) return;
        continue;
      }
      // The set after a colon completes the element already counted, so NARG stays and ARGTXT
      // keeps the name. With COLON, "wheat":COM as first argument, COM being set 3, gives NARG 1,
      // ARGSET(1) -3 and ARGTXT(1) wheat.
      if (pending) {
        ARGSET(NARG) = -set;
        pending = false;
      } else {
        ARGSET(NARG) = set;
        ARGTXT(NARG).blank_out();
      }
      STATE = 3;
      continue;
    }
    if (STATE == 3) {
      if (eq(tok, ",")) {
        STATE = 2;
        continue;
      }
      if (eq(tok, ")")) {
        CLOSED = true;
        ENDPOS = ws;
        return;
      }
      fail(ws, R"(Expected ',' or ')'.)", " ", 0, true);
      return;
    }
    // STATE 4: after an element in colon mode.
    if (eq(tok, ":")) {
      STATE = 2;
      pending = true;
      continue;
    }
    fail(ws, R"(Expected ':' and setname.)", " ", 0, true);
    return;
  }
  // Reached only when the text ran out before a ")". For "s" and "c" that is no error: CLOSED is
  // still false and the caller supplies the next piece.
  if (act != 'w') return;
  OK = false;
  VALID = false;
  CChr msg;
  switch (STATE) {
    case 1: msg = R"(Expecting '('.)"; break;
    case 2:
      msg = ELTOK ? CChr(R"(Expecting set/element followed by ')' to end arguments)")
                  : CChr(R"(Expecting set followed by ')' to end arguments)");
      break;
    case 3: msg = R"(Expecting ')' to end arguments)"; break;
    default: msg = R"(Expected ':' and setname.)"; break;
  }
  // The marker stands just after the last character of the text.
  report_at(text, text.len_trim() + 1, 512, msg, " ", 0, err);
  if (failed(err, "CLAS")) return;
}

void CMGAS(int32_t num, int32_t start, int32_t& end, int32_t capsets, int32_t numsets,
           const CharArray& setnames, bool ELTOK, int32_t MAXARG, int32_t& NARG,
           Arr<int32_t> ARGSET, CharArray& ARGTXT, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
           Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err) {
  Text<80> word;
  int32_t wend = 0;
  CMGNWC(word, num, start, wend, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
  if (failed(err, "CMGAS")) return;
  const std::string w = CChr(word).str();
  const size_t open = w.find('(');
  if (open == std::string::npos) {
    internal_error("E-no (", "CMGAS", err);
    return;
  }
  bool OK = true, VALID = true, CLOSED = false;
  int32_t endpos = 0;
  // The variable's name before the "(" is cut off, since CLAS expects "(" as its first token. The
  // find result counts from 0 and sub from 1: in x(AREA) it is 1, and the piece starts at 2.
  CChr piece = CChr(word).sub(static_cast<int32_t>(open) + 1, word.len());
  CChr action = "s";
  while (true) {
    CLAS(action, piece, capsets, numsets, setnames, ELTOK, MAXARG, NARG, ARGSET, ARGTXT, OK,
         VALID, CLOSED, endpos, false, err);
    if (failed(err, "CMGAS")) return;
    // CLAS leaves err blank after a user error, so the flags must be tested as well, and before
    // CLOSED, because a list with a wrong name can still be closed.
    if (!OK || !VALID) {
      error_return("E-Error reading set arguments", "CMGAS", err);
      return;
    }
    if (CLOSED) {
      end = wend;
      return;
    }
    // Here wend is both the start and the result, so each call takes up where the last word ended.
    CMGNWC(word, num, wend, wend, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
    if (failed(err, "CMGAS")) return;
    piece = word;
    action = "c";
  }
}

}  // namespace qm
