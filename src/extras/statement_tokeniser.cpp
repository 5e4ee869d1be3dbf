/*
 * Cuts the stored text of a statement into tokens with a small state machine. ZPSNT2 draws
 * characters through ZPSGNC; punctuation, relations and quoted text are finished in the initial
 * state, while words and numbers continue in states of their own. Everything shares the read
 * position ZPXCOM::RDCPOS, and the character that ends a word or number is given back by moving it
 * down one. ZPSIQ reads ahead and moves the same position, which is why ZPSSRP must come before it
 * and ZPSRRP after it.
 */
#include "extras/statement_tokeniser.hpp"

#include <cstring>

#include "extras/statement_diagnostics.hpp"
#include "extras/translator_entry_points.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr int32_t kTextLen = 80;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_char(char c) {
  return is_digit(c) || c == '_' || c == '@' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// strchr also finds the terminating null of its string, so a null character must be ruled out
// first.
bool is_punctuation(char c) { return c != '\0' && std::strchr(",()+-*/=[]{}^:<>&", c) != nullptr; }

// The word operators, by length.
const char* const kWordOps[] = {"LT", "LE", "GT", "GE", "EQ", "NE", "OR", "IF", "AND",
                                "NOT", "SUM", "PROD", "MAXS", "MINS"};

// A failed comparison is left in err, which the caller tests after the call.
bool is_word_operator(CChr word, Chr err) {
  for (const char* op : kWordOps) {
    bool same = false;
    ICCHEQ(word, op, same, err);
    if (same) return true;
  }
  return false;
}

enum class State { initial, word, real };

}  // namespace

void ZPSGNC(bool& end, bool& eol, Chr ch, const StmtContext& sc, Chr err) {
  end = false;
  eol = false;
  if (!sc.EXTRAS) {
    ZPSGNL(err);
    if (failed(err, "ZPSGNC")) return;
    return;
  }
  // RDCPOS is the last character read, so it moves before the fetch. With endpos 5 and RDCPOS 4,
  // character 5 is delivered, and every later call gives end without moving.
  if (ZPXCOM::RDCPOS < sc.endpos) {
    ++ZPXCOM::RDCPOS;
    ch.assign(CChr(&sc.CMCH(ZPXCOM::RDCPOS), 1));
    return;
  }
  ch.assign(" ");
  end = true;
}

void ZPSNT2(Chr kind, int32_t& start, Chr text, int32_t& len, const StmtContext& sc, Chr err) {
  kind.assign(" ");
  // Starting at 1 is what makes an empty quoted text one blank of length 1.
  len = 1;
  text.blank_out();
  int32_t tab = 0;
  KQBNF1("tab", tab, err);
  if (failed(err, "ZPSNT2")) return;
  const int32_t cap = text.len() < kTextLen ? text.len() : kTextLen;

  // Appends c to the text (a character beyond the cap is read over).
  int32_t stored = 0;
  // Beyond the cap neither the text nor len changes, but the caller keeps reading, so the rest of
  // a long word does not turn into a second token.
  auto append = [&](char c) {
    if (stored < cap) {
      ++stored;
      text.at(stored) = c;
      len = stored;
    }
  };
  // Wipes whatever part of the token was already stored, so an "e" token never carries half a
  // text.
  auto finish_error = [&]() {
    kind.assign("e");
    text.blank_out();
    len = 1;
  };

  Text<1> chbuf;
  bool end = false, eol = false;
  bool alldigits = false;
  State state = State::initial;
  for (;;) {
    ZPSGNC(end, eol, chbuf, sc, err);
    if (failed(err, "ZPSNT2")) return;
    const char c = chbuf.at(1);
    const bool space = c == ' ' || static_cast<unsigned char>(c) == tab;
    switch (state) {
      case State::initial: {
        if (end) {
          kind.assign("f");
          start = ZPXCOM::RDCPOS;
          text.blank_out();
          len = 1;
          return;
        }
        if (space) continue;
        if (is_punctuation(c)) {
          kind.assign("o");
          start = ZPXCOM::RDCPOS;
          text.at(1) = c;
          len = 1;
          if (c == '<' || c == '>') {
            const char* rel = c == '<' ? "LT" : "GT";
            // Looks one character ahead, but not past endpos, and takes it only if it completes a
            // relation. "<=" gives one token LE; "< =" gives LT and then "=".
            if (ZPXCOM::RDCPOS < sc.endpos) {
              const char next = sc.CMCH(ZPXCOM::RDCPOS + 1);
              const char* two = nullptr;
              if (next == '=') two = c == '<' ? "LE" : "GE";
              if (c == '<' && next == '>') two = "NE";
              if (two != nullptr) {
                rel = two;
                ++ZPXCOM::RDCPOS;
              }
            }
            text.assign(rel);
            len = 2;
          }
          return;
        }
        if (c == ';') {
          kind.assign("o");
          start = ZPXCOM::RDCPOS;
          text.at(1) = ';';
          len = 1;
          return;
        }
        if (c == '!') {
          start = ZPXCOM::RDCPOS;
          if (!sc.EXTRAS) {
            ZPSGSC(err);
            if (failed(err, "ZPSNT2")) return;
            return;
          }
          ZPSSE2(ZPXCOM::RDCPOS, sc, err);
          if (failed(err, "ZPSNT2")) return;
          extra_message(R"( ZEPLA-like comments are not allowed in "extra" statements.)", " ", 0,
                        err);
          if (failed(err, "ZPSNT2")) return;
          finish_error();
          return;
        }
        if (c == '"' || c == '#') {
          start = ZPXCOM::RDCPOS;
          int32_t n = 0;
          // Reads CMCH directly, so blanks, ";" and the other kind of quote are kept as text. The
          // closing quote is tested before the cap, so exactly 80 characters followed by the quote
          // are still accepted.
          for (int32_t p = ZPXCOM::RDCPOS + 1; p <= sc.endpos; ++p) {
            const char q = sc.CMCH(p);
            if (q == c) {
              ZPXCOM::RDCPOS = p;
              kind.assign(c == '"' ? "q" : "i");
              return;
            }
            if (n == cap) {
              // The 81st character: the text is abandoned on its 80th.
              ZPXCOM::RDCPOS = p - 1;
              // Marks the overrun, so that the test after the loop does not move RDCPOS to the
              // end. Reading resumes at the 81st character.
              n = -1;
              break;
            }
            ++n;
            text.at(n) = q;
            len = n;
          }
          if (n >= 0) ZPXCOM::RDCPOS = sc.endpos;
          ZPSSE2(ZPXCOM::RDCPOS, sc, err);
          if (failed(err, "ZPSNT2")) return;
          extra_message(" Expected '%s'.", CChr(&c, 1), 0, err);
          if (failed(err, "ZPSNT2")) return;
          finish_error();
          return;
        }
        if (c == '.') {
          start = ZPXCOM::RDCPOS;
          append('.');
          state = State::real;
          continue;
        }
        // "$" may only begin a word. In "A$B" it ends the word "A", and "$B" is read as the next
        // one.
        if (is_word_char(c) || c == '$') {
          start = ZPXCOM::RDCPOS;
          append(c);
          alldigits = is_digit(c);
          state = State::word;
          continue;
        }
        ZPSSE2(ZPXCOM::RDCPOS, sc, err);
        if (failed(err, "ZPSNT2")) return;
        // (A byte of a character of several bytes is shown as "?", its value
        // on the next line: alone it would be no text.)
        const char shown = static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
        extra_message(" Unexpected character '%s'.", CChr(&shown, 1), 0, err);
        if (failed(err, "ZPSNT2")) return;
        extra_message("   [ICHAR value is %i.]", " ", static_cast<unsigned char>(c), err);
        if (failed(err, "ZPSNT2")) return;
        finish_error();
        return;
      }
      case State::word: {
        if (!end && !space) {
          if (is_word_char(c)) {
            append(c);
            alldigits = alldigits && is_digit(c);
            continue;
          }
          // Only a word made of digits so far can become a real number: "12.5" is one token, but
          // "A1.5" gives the word "A1" and then the real ".5".
          if (c == '.' && alldigits) {
            append('.');
            state = State::real;
            continue;
          }
        }
        // The word ends; its ending character is read again next time.
        if (!end) --ZPXCOM::RDCPOS;
        const CChr word = CChr(text).sub(1, len);
        kind.assign(alldigits ? "d" : "n");
        // The word operators have two to four characters, so other lengths skip the search.
        if (len >= 2 && len <= 4) {
          const bool op = is_word_operator(word, err);
          if (failed(err, "ZPSNT2")) return;
          if (op) {
            ZPTRCS(text.sub(1, len), "UPPER", err);
            if (failed(err, "ZPSNT2")) return;
            kind.assign("o");
            return;
          }
        }
        if (kind.first() == 'n' && text.at(1) == '$') {
          bool pos = false;
          ICCHEQ(word, "$POS", pos, err);
          if (failed(err, "ZPSNT2")) return;
          if (pos) {
            text.assign("$POS");
            len = 4;
            kind.assign("$");
            return;
          }
          ZPSSE2(ZPXCOM::RDCPOS, sc, err);
          if (failed(err, "ZPSNT2")) return;
          extra_message(" Unexpected word.", " ", 0, err);
          if (failed(err, "ZPSNT2")) return;
          finish_error();
        }
        return;
      }
      case State::real: {
        if (!end && !space) {
          // Digits alone continue a real number; there is no exponent. "1.5E3" gives the real
          // "1.5" and then the word "E3".
          if (is_digit(c)) {
            append(c);
            continue;
          }
          if (c == '.') {
            ZPSSE2(ZPXCOM::RDCPOS, sc, err);
            if (failed(err, "ZPSNT2")) return;
            extra_message(" Two decimal points.", " ", 0, err);
            if (failed(err, "ZPSNT2")) return;
            finish_error();
            return;
          }
        }
        if (!end) --ZPXCOM::RDCPOS;
        kind.assign("r");
        return;
      }
      default:
        extra_internal_error("E-Unexpected state", "ZPSNT2", err);
        return;
    }
  }
}

void ZPSSRP() {
  ZPXCOM::SVRDCP = ZPXCOM::RDCPOS;
  ZPXCOM::SVSAVD = true;
}

void ZPSRRP(Chr err) {
  if (!ZPXCOM::SVSAVD) {
    extra_internal_error("E-values not stored", "ZPSRRP", err);
    return;
  }
  ZPXCOM::RDCPOS = ZPXCOM::SVRDCP;
  // Each save serves one restore: a second call without a new ZPSSRP is an internal error.
  ZPXCOM::SVSAVD = false;
}

void ZPSIQ(int32_t nmchrq, bool& bad, bool& isq, const StmtContext& sc, Chr err) {
  bad = false;
  isq = false;
  if (nmchrq < 1 || nmchrq > 3) {
    extra_internal_error("E-Unexpected value of NMCHRQ", "ZPSIQ", err);
    return;
  }
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  for (int32_t step = 1; step <= nmchrq; ++step) {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, "ZPSIQ")) return;
    // Running out of text is not an error here: both bad and isq stay false.
    if (kind.first() == 'f') return;
    if (kind.first() == 'e') {
      bad = true;
      return;
    }
    bool match = false;
    switch (step) {
      case 1:
        match = kind.first() == 'o' && eq(text.sub(1, len), "(");
        break;
      case 2:
        // The kind is checked as well as the text, so "ALL" between quotes, which has kind "q",
        // does not count.
        if (kind.first() == 'n') {
          ICCHEQ(text.sub(1, len), "ALL", match, err);
          if (failed(err, "ZPSIQ")) return;
        }
        break;
      case 3:
        match = kind.first() == 'o' && eq(text.sub(1, len), ",");
        break;
      default:
        extra_internal_error("E-Unexpected state", "ZPSIQ", err);
        return;
    }
    // The first token that does not fit ends the test, so RDCPOS may have moved by one, two or
    // three tokens on return.
    if (!match) return;
  }
  isq = true;
}

}  // namespace qm
