// The lookup operations on the Command-file store.
#include "cmdfile/statement_lookup.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The characters of statement num from its position start (1-based) to
// its end.  The view never reaches outside CMCH.
CChr statement_from(int32_t num, int32_t start, Arr<char> CMCH, Arr<int32_t> CMST,
                    Arr<int32_t> CMEN) {
  // A taken statement holds its start negated, so the sign is dropped here. Widening to 64 bits
  // first keeps the absolute value and the sums below from overflowing.
  const int64_t s = std::llabs(static_cast<int64_t>(CMST(num)));
  int64_t e = CMEN(num);
  if (e > CMCH.size()) e = CMCH.size();
  // Position 1 is the statement's first character, and a start below 1 counts as 1. A statement
  // stored at 41 to 60 and read from position 5 gives from = 45 and a length of 16.
  const int64_t from = s + (start < 1 ? 0 : start - 1);
  // An entry without a start, or a position past the end, gives an empty view and no error, so
  // callers find no word there.
  if (s < 1 || from > e) return CChr(CMCH.data(), 0);
  return CChr(CMCH.data() + (from - 1), static_cast<int32_t>(e - from + 1));
}

// The end of each word found sets where the next search begins: for "model =" pos goes 1, 6, 8 and
// the result is 2. On a fatal error the count so far comes back, so the caller must test err
// before using it.
int32_t word_count(CChr keys, Chr err) {
  int32_t k = 0, pos = 1;
  for (;;) {
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNWL(keys, pos, found, ws, we, err);
    if (isfatal(err) || !found) return k;
    ++k;
    pos = we + 1;
  }
}

// The (n+1)-th word of statement num at or after start: its first and last
// positions within the statement.
bool next_word(int32_t num, int32_t start, int32_t n, int32_t& first, int32_t& last,
               Arr<char> CMCH, Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err, const char* who) {
  // statement_from makes the same correction for itself, but first and last below are also
  // reckoned from start, and with a start of 0 they would come out one too low.
  if (start < 1) start = 1;
  const CChr rest = statement_from(num, start, CMCH, CMST, CMEN);
  int32_t pos = 1;
  // n is the number of words to skip, so n + 1 words are read and the last one read stays in first
  // and last. n must be 0 or more: a negative n reads nothing and leaves both as the caller set
  // them.
  for (int32_t k = 0; k <= n; ++k) {
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNW3(rest, pos, false, " ", true, found, ws, we, err);
    if (failed(err, who)) return false;
    if (!found) {
      // Running out of words is an error already reported under who, so callers only have to
      // return.
      err.assign("E-Word not found");
      KQPGER(0, err);
      PERETM(who, err);
      return false;
    }
    // ws and we count from the start of rest, not of the statement: with start 7, a word at 3 in
    // rest is at 9 in the statement.
    first = start + ws - 1;
    last = start + we - 1;
    pos = we + 1;
  }
  return true;
}

}  // namespace

void CMGNCK(CChr keys, int32_t& num, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  (void)MMCMCH;
  num = 0;
  // Counting the key words once fixes how many must agree. A key word that then cannot be found
  // again is an internal error, not a mismatch.
  const int32_t nk = word_count(keys, err);
  if (failed(err, "CMGNCK")) return;
  // The smaller of the two limits bounds the scan, so a statement count above MMCM is not
  // followed.
  const int32_t last = NCM < MMCM ? NCM : MMCM;
  for (int32_t i = 1; i <= last; ++i) {
    // Negative entries are taken and zero entries have no start. Passing over the taken ones is
    // what lets a second call with the same keys reach the next such statement.
    if (CMST(i) <= 0) continue;
    const CChr st = statement_from(i, 1, CMCH, CMST, CMEN);
    bool agree = true;
    int32_t kpos = 1, spos = 1;
    // Keys and statement are walked in step, each with its own position, and the first differing
    // word ends the walk. With nk = 0 the loop does not run and agree stays true.
    for (int32_t j = 1; j <= nk && agree; ++j) {
      bool kfound = false, sfound = false;
      int32_t ka = 0, kb = 0, sa = 0, sb = 0;
      KQGNWL(keys, kpos, kfound, ka, kb, err);
      if (failed(err, "CMGNCK")) return;
      if (!kfound) {
        internal_error("E-Word not found in KEYWRD", "CMGNCK", err);
        return;
      }
      kpos = kb + 1;
      KQGNWL(st, spos, sfound, sa, sb, err);
      if (failed(err, "CMGNCK")) return;
      // A statement with fewer words than the keys is just not the one sought, so no error is set.
      if (!sfound) {
        agree = false;
        break;
      }
      spos = sb + 1;
      ICCHEQ(keys.sub(ka, kb), st.sub(sa, sb), agree, err);
      if (failed(err, "CMGNCK")) return;
    }
    if (agree) {
      // Only the sign changes. The text and CMEN stay as they are, so num can still be read
      // through the absolute value, and a second negation gives the statement back.
      CMST(i) = -CMST(i);
      num = i;
      return;
    }
  }
}

void CMGNWC(Chr word, int32_t num, int32_t start, int32_t& end, int32_t n, int32_t MMCMCH,
            Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err) {
  (void)MMCMCH;
  (void)MMCM;
  int32_t first = 0, last = 0;
  if (!next_word(num, start, n, first, last, CMCH, CMST, CMEN, err, "CMGNWC")) return;
  // The view from first runs to the statement's end, so it is cut to the word: first 9 and last 12
  // keep 4 characters.
  const CChr found = statement_from(num, first, CMCH, CMST, CMEN).sub(1, last - first + 1);
  if (found.len() <= word.len()) {
    word.assign(found);
  } else {
    // (A word longer than its field is cut before a character of several
    // bytes, not inside it: shown in a message, it stays text.)
    const std::string text = found.str();
    // As an index from 0, cut names the first byte left out. With a field of 10 and a two-byte
    // character in bytes 10 and 11, text[10] is inside that character, so cut drops to 9 and the
    // whole character is left out.
    int32_t cut = word.len();
    while (cut > 1 && inside_character(text, static_cast<size_t>(cut))) --cut;
    word.assign(found.sub(1, cut));
  }
  // This can serve as start for the following word with n = 0. On an error end keeps its old
  // value.
  end = last + 1;
}

void value_word(Chr word, int32_t num, int32_t start, int32_t& end, int32_t n, int32_t MMCMCH,
                Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, const char* who,
                Chr err) {
  CMGNWC(word, num, start, end, n, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
  if (failed(err, who)) return;
  if (!eq(word, ";")) return;
  // end is just after the ";": the words before it are what the value
  // should have followed.
  const int32_t semi = end - 1;
  // For "model = ;" end is 10 and semi is 9, so the first 8 characters are taken and the message
  // reads "model =" once trimmed. A ";" in first place gives an empty text.
  const Text<256> before = statement_from(num, 1, CMCH, CMST, CMEN).sub(1, semi > 1 ? semi - 1 : 0);
  // CMSEP wants a position in CMCH, so the statement's start is added: semi 9 in a statement
  // starting at 41 is 49.
  CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, std::abs(CMST(num)) + semi - 1, CMCH, err);
  if (failed(err, who)) return;
  KQTO1(R"(Expected word after \b"%t".)", before.trimmed(), 0, err);
  if (failed(err, who)) return;
  error_return("E-Expected word in Command file statement", who, err);
}

void CMRFPC(int32_t num, int32_t start, Chr text, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN) {
  (void)MMCMCH;
  (void)MMCM;
  // There is no error argument: a start beyond the statement's end simply gives a blank text.
  text.assign(statement_from(num, start, CMCH, CMST, CMEN));
}

void CMSEP(CChr kind, int32_t MMCM, int32_t num, Arr<int32_t> CMST, Arr<int32_t> CMEN,
           int32_t MMCMCH, int32_t pos, Arr<char> CMCH, Chr err) {
  (void)MMCM;
  (void)MMCMCH;
  const int32_t s = std::abs(CMST(num));
  const int32_t e = CMEN(num);
  int32_t p = pos;
  // A position just after the last word lies past the end, so up to three places beyond are drawn
  // back to the last character. With e = 60, 61 to 63 become 60 and 64 is refused. The sum is made
  // in 64 bits so that e + 3 cannot overflow.
  if (p > e && static_cast<int64_t>(p) <= static_cast<int64_t>(e) + 3) p = e;
  if (p < s || p > e) {
    KQTO2(R"(\n \%\% START=%i, END=%i)", R"(\x)", " ", " ", s, e, err);
    if (failed(err, "CMSEP")) return;
    // The position shown is the one passed in, pos, not the adjusted p.
    KQTO1(" but CMCHPS=%i", " ", pos, err);
    if (failed(err, "CMSEP")) return;
    internal_error("E-CMCHPS is out of range", "CMSEP", err);
    return;
  }
  constexpr int32_t kWindow = 76;
  const CChr st = statement_from(num, 1, CMCH, CMST, CMEN);
  const int32_t len = e - s + 1;
  int32_t from = 1, col = 0;
  // A statement that fits is shown whole, so the column is the position within it.
  if (len <= kWindow) {
    col = p - s + 1;
  } else if (e - p < 39) {
    // Near the end the last 76 characters are shown. With s = 101, e = 300 and p = 290, from is
    // 125 and col is 66, and 125 + 65 is position 190, which is p.
    from = len - kWindow + 1;
    col = kWindow - (e - p);
  } else if (p - s < 39) {
    col = p - s + 1;
  } else {
    // In the middle the position stands in column 38, with 37 characters before it and 38 after.
    // With s = 101, e = 300 and p = 200, from is 63, and 63 + 37 is position 100.
    from = p - 37 - s + 1;
    col = 38;
  }
  // marker has exactly kWindow places, so a column outside 1 to 76 must not get further.
  if (col < 1 || col > kWindow) {
    internal_error("E-Unexpected LNPOS", "CMSEP", err);
    return;
  }
  // The window holds whole characters (UTF-8): its ends move in to the
  // first byte of a character of several bytes, and the marker stands under
  // the character at the position, counted in characters, not bytes.
  const std::string text = st.str();
  // st can be shorter than len, because statement_from stops at the end of CMCH; the window must
  // end within both.
  int32_t to = std::min(from + kWindow - 1, st.len());
  // The left end moves no further than the marked position, and col drops by one for each byte
  // given up so that from + col - 1 still names that position.
  while (from < p - s + 1 && inside_character(text, static_cast<size_t>(from - 1))) {
    ++from;
    --col;
  }
  while (to > from && inside_character(text, static_cast<size_t>(to))) --to;
  // Counts the characters that begin before the marked one. With col = 10 and one two-byte
  // character among the 9 bytes before it, shown is 8 and the "?" goes in place 9.
  int32_t shown = 0;
  for (int32_t k = from; k < from + col - 1; ++k)
    if (!inside_character(text, static_cast<size_t>(k - 1))) ++shown;
  Text<kWindow> marker;
  marker.at(shown + 1) = '?';
  KQTO2(R"(\n %t\n %t)", R"(\x)", st.sub(from, to), marker, 0, 0, err);
  if (failed(err, "CMSEP")) return;
  const char* name = nullptr;
  if (eq(kind, "sy")) name = "Syntax";
  if (eq(kind, "sm")) name = "Semantic";
  if (name == nullptr) {
    internal_error("E-Unexpected TYPE", "CMSEP", err);
    return;
  }
  // Unlike the marker, this number counts bytes from the statement's first character.
  KQTO2(R"( \%\% %t error in Command file statement number %i near)",
        R"(\n      character number %i. )", name, " ", num, p - s + 1, err);
  if (failed(err, "CMSEP")) return;
}

void CMEXWD(CChr expected, int32_t start, int32_t& end, int32_t n, int32_t MMCM, int32_t num,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t MMCMCH, Arr<char> CMCH, Chr err) {
  // The word is taken as CMGNWC takes it, and a failure there is traced
  // back through both routines.
  int32_t first = 0, last = 0;
  if (!next_word(num, start, n, first, last, CMCH, CMST, CMEN, err, "CMGNWC")) {
    failed(err, "CMEXWD");
    return;
  }
  const CChr found = statement_from(num, first, CMCH, CMST, CMEN).sub(1, last - first + 1);
  // Set before the comparison, so the caller gets the position even when the word is not the
  // expected one.
  end = last + 1;
  bool same = false;
  ICCEQ2(found, expected, same, err);
  if (failed(err, "CMEXWD")) return;
  if (same) return;
  const int32_t at = std::abs(CMST(num)) + first - 1;
  CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, at, CMCH, err);
  if (failed(err, "CMEXWD")) return;
  KQTO2(" Expected '%t' but found '%t'.", R"(\x)", expected, found, 0, 0, err);
  if (failed(err, "CMEXWD")) return;
  error_return("E-Error in Command file statement", "CMEXWD", err);
}

namespace {

// CMPSC, also giving the number of the statement read (0: none).
void value_statement(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
                     float& rval, int32_t& num, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
                     Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  // The outputs get their "absent" values before anything can fail, so an early return does not
  // leave old values in them.
  word.blank_out();
  ival = -1;
  rval = -1.0f;
  found = false;
  num = 0;
  CMGNCK(keys, num, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  if (failed(err, "CMPSC")) return;
  if (num == 0) return;
  // Set before the value is checked, so found can be true together with an error; callers test err
  // first.
  found = true;
  // The value word, as CMGNWC gives it, with its place: its whole length
  // is what a field is checked against below.
  int32_t first = 0, last = 0;
  // wordnum counts from 1 and next_word takes the number of words to skip: 3 for "model =" becomes
  // 2.
  if (!next_word(num, 1, wordnum - 1, first, last, CMCH, CMST, CMEN, err, "CMGNWC")) {
    (void)failed(err, "CMPSC");
    return;
  }
  Text<256> value;
  Chr(value).assign(statement_from(num, first, CMCH, CMST, CMEN).sub(1, last - first + 1));
  int32_t end = last + 1;

  // A value that is missing or of the wrong form: the statement shown with
  // the place of the value marked, the explanation and the code.
  auto refuse = [&](const char* line, const char* code, int32_t number = 0) {
    // The place is reckoned from the length of keys plus one blank. For "model =" (7 characters)
    // in a statement starting at 41 it is 49, the character where the value begins.
    const int64_t at = static_cast<int64_t>(std::abs(CMST(num))) + keys.len() + 1;
    CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, static_cast<int32_t>(at > INT32_MAX ? INT32_MAX : at),
          CMCH, err);
    if (failed(err, "CMPSC")) return;
    KQTO1(line, keys, number, err);
    if (failed(err, "CMPSC")) return;
    // err is set from here on, so each use of refuse is followed by a return.
    error_return(code, "CMPSC", err);
  };
  if (eq(kind, "c")) {
    if (eq(value, ";")) {
      refuse(R"(Expected word after \b"%t".)", "E-Expected word in Command file statement");
      return;
    }
    // A word longer than what holds it would be cut without a word, and a
    // file name cut so names another file.
    const int32_t room = std::min<int32_t>(value.len(), word.len());
    // The length comes from the word's positions, because value holds at most 256 characters and
    // would hide a longer word.
    if (last - first + 1 > room) {
      // (A quoted name is held with its quotes.)
      const bool quoted = statement_from(num, first, CMCH, CMST, CMEN).first() == '"';
      refuse(quoted ? R"(The word after \b"%t" is longer than %i characters, its quotes counted.)"
                    : R"(The word after \b"%t" is longer than %i characters.)",
             "E-Word too long in Command file statement", room);
      return;
    }
    word.assign(value);
  } else if (eq(kind, "i")) {
    bool ok = false;
    int32_t v = 0;
    KQCTIP(value, ok, v, err);
    if (failed(err, "CMPSC")) return;
    if (!ok) {
      // A ";" in the value's place is not tested for separately here: it is no integer and ends in
      // this message.
      refuse(R"(Expected integer after \b"%t".)", "E-Expected integer in Command file statement");
      return;
    }
    ival = v;
  } else if (eq(kind, "r")) {
    bool ok = false;
    float v = 0.0f;
    KQCHTR(value, ok, v, err);
    if (failed(err, "CMPSC")) return;
    if (!ok) {
      refuse(R"(Expected real number after \b"%t".)",
             "E-Expected real number in Command file statement");
      return;
    }
    rval = v;
  } else {
    internal_error("E-Unexpected EXVAL", "CMPSC", err);
    return;
  }
  // Skipping wordnum words lands on the one after the value: for "model = abc ;" with wordnum 3
  // that is the fourth, ";". Anything else there is reported as an unexpected word.
  CMEXWD(";", 1, end, wordnum, MMCM, num, CMST, CMEN, MMCMCH, CMCH, err);
  if (failed(err, "CMPSC")) return;
  int32_t again = 0;
  // The first statement is already taken, so this search can only find another with the same keys.
  CMGNCK(keys, again, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  if (failed(err, "CMPSC")) return;
  if (again == 0) return;
  CMSEP("sm", MMCM, again, CMST, CMEN, MMCMCH, std::abs(CMST(again)), CMCH, err);
  if (failed(err, "CMPSC")) return;
  KQTO2(R"(\%\% Found more than one command beginning with \n '%t')",
        R"(\n This should not happen.)", keys, " ", 0, 0, err);
  if (failed(err, "CMPSC")) return;
  error_return("E-Repeated command not allowed here", "CMPSC", err);
}

}  // namespace

void CMPSC(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
           float& rval, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
           Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  int32_t num = 0;
  value_statement(keys, kind, wordnum, found, word, ival, rval, num, MMCMCH, CMCH, MMCM, CMST,
                  CMEN, NCM, err);
}

void peek_statement_value(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
                          float& rval, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
                          Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  int32_t num = 0;
  value_statement(keys, kind, wordnum, found, word, ival, rval, num, MMCMCH, CMCH, MMCM, CMST,
                  CMEN, NCM, err);
  // The sign is restored only after value_statement has finished, since its search for a repeat
  // relies on the statement being taken. After a fatal error the statement stays taken.
  if (!isfatal(err) && num > 0 && CMST(num) < 0) CMST(num) = -CMST(num);
}

void CMPSOC(CChr keys, int32_t wordnum, CChr choices, bool& found, Chr choice, int32_t MMCMCH,
            Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM,
            Chr err) {
  Text<256> value;
  int32_t ival = 0, num = 0;
  float rval = 0.0f;
  value_statement(keys, "c", wordnum, found, value, ival, rval, num, MMCMCH, CMCH, MMCM, CMST,
                  CMEN, NCM, err);
  if (failed(err, "CMPSOC")) return;
  if (!found) return;
  // Only the first character decides: with choices "yn", the values "Yes", "y" and "yellow" all
  // give "y".
  const char first = value.at(1);
  for (int32_t i = 1; i <= choices.len(); ++i) {
    const char c = choices.at(i);
    char twin = c;
    CHCS1(CChr(&c, 1), Chr(&twin, 1), err);
    if (failed(err, "CMPSOC")) return;
    if (first == c || first == twin) {
      choice.assign(CChr(&c, 1));
      return;
    }
  }
  // A value the statement's template leaves open ("*") that is none of
  // the choices is the user's mistake: shown at the value.
  int32_t at = 0, last = 0;
  // value_statement hands back the statement's number but not the value's place, so the word is
  // located again for the marker.
  if (!next_word(num, 1, wordnum - 1, at, last, CMCH, CMST, CMEN, err, "CMPSOC")) return;
  CMSEP("sm", MMCM, num, CMST, CMEN, MMCMCH, std::abs(CMST(num)) + at - 1, CMCH, err);
  if (failed(err, "CMPSOC")) return;
  KQTO2(R"( Value '%t' is not one of those allowed after \b"%t".)", R"(\x)", value.trimmed(),
        keys, 0, 0, err);
  if (failed(err, "CMPSOC")) return;
  error_return("E-Unexpected value in Command file statement", "CMPSOC", err);
}

void CMPYN(CChr keys, bool& flag, CChr yestext, CChr notext, int32_t MMCMCH, Arr<char> CMCH,
           int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  const int32_t nk = word_count(keys, err);
  if (failed(err, "CMPYN")) return;
  bool found = false;
  Text<1> ch;
  // keys comes without the "=", so the value is two words beyond the keywords: for "NDS" word 3.
  // The list is in lower case, which is why comparing ch with 'y' and 'n' is enough however the
  // value was typed.
  CMPSOC(keys, nk + 2, "yn", found, ch, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  if (failed(err, "CMPYN")) return;
  if (!found) return;
  if (ch.at(1) == 'y') {
    flag = true;
    KQTO1(R"~(\n (%t.))~", yestext, 0, err);
    if (failed(err, "CMPYN")) return;
    return;
  }
  if (ch.at(1) == 'n') {
    flag = false;
    if (!notext.blank()) {
      KQTO1(R"~(\n (%t.))~", notext, 0, err);
    } else {
      std::string no = "Not " + yestext.trimmed();
      if (!yestext.blank()) {
        char twin = yestext.at(1);
        CHCS1(yestext.sub(1, 1), Chr(&twin, 1), err);
        if (failed(err, "CMPYN")) return;
        // Index 4 is the first character after "Not ": "Run in parallel" becomes "Not run in
        // parallel". A blank yestext has no such character, hence the test above.
        no[4] = twin;
      }
      KQTO1(R"~(\n (%t.))~", no, 0, err);
    }
    if (failed(err, "CMPYN")) return;
    return;
  }
  // Reached only if the list passed to CMPSOC gains a letter that has no branch here.
  internal_error("E-Unexpected CH", "CMPYN", err);
}

}  // namespace qm
