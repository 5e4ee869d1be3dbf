// Words and characters: trimmed length, case, character classes, searching,
// quotes, suffixes, control characters, "<key>" replacement, word scanners
// and numbers written as text.
#include "runctl/words.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/number_conversion.hpp"

namespace qm {
namespace {

// Work fields of the quote and suffix removal and of the replacement.
constexpr int32_t kWorkLen = 1024;
// The marker line of the word scanner.
constexpr int32_t kMarkerLen = 512;

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The case twin of a letter (a <-> A); any other character is its own twin.
char case_twin(char c) {
  if (is_lower(c)) return static_cast<char>(c - 'a' + 'A');
  if (is_upper(c)) return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool contains(CChr list, char c) {
  return list.len() > 0 && std::memchr(list.data(), c, static_cast<size_t>(list.len())) != nullptr;
}

}  // namespace

// --- lengths and blanks -----------------------------------------------------

// The first blank is found first; a short text in a long field is then done
// after one scan of the blanks, and long blank tails are skipped 100 at a
// time from the end.
void ZPSLL(CChr s, int32_t& len, Chr /*err*/) { len = ZPSLL(s); }

int32_t ZPSLL(CChr s) {
  const int32_t n = s.len();
  if (n == 0) return 0;
  const char* p = s.data();
  const void* fb = std::memchr(p, ' ', static_cast<size_t>(n));
  if (fb == nullptr) return n;
  const int32_t first_blank = static_cast<int32_t>(static_cast<const char*>(fb) - p) + 1;
  bool rest_blank = true;
  for (int32_t i = first_blank; i < n; ++i) {
    if (p[i] != ' ') {
      rest_blank = false;
      break;
    }
  }
  if (rest_blank) return first_blank - 1 > 1 ? first_blank - 1 : 1;
  static const std::string blanks(100, ' ');
  int32_t k = n;
  while (k > 100 && std::memcmp(p + k - 100, blanks.data(), 100) == 0) k -= 100;
  while (k > 1 && p[k - 1] == ' ') --k;
  return k;
}

void INITCH(Chr s, CChr ch, Chr err) {
  if (ch.len() != 1) {
    error_return("E-LEN(CH) not 1", "INITCH", err);
    return;
  }
  s.fill(ch.at(1));
}

void KQCPMT(Chr err) {
  KQTO(R"(\n )", err);
  if (failed(err, "KQCPMT")) return;
}

// --- character classes --------------------------------------------------------

void KQISDG(CChr ch, bool& result, Chr /*err*/) { result = ch.len() > 0 && is_digit(ch.at(1)); }

void KQISLT(CChr ch, bool& result, Chr /*err*/) {
  result = ch.len() > 0 && (is_lower(ch.at(1)) || is_upper(ch.at(1)));
}

// --- case -----------------------------------------------------------------------

void ZPTRCS(Chr s, CChr type, Chr err) {
  if (s.len() == 0) return;
  if (type.len() == 0) {
    error_return("E - Empty TYPE", "ZPTRCS", err);
    return;
  }
  if (eq(type, "UPPER") || eq(type, "upper")) {
    for (int32_t i = 1; i <= s.len(); ++i)
      if (is_lower(s.at(i))) s.at(i) = case_twin(s.at(i));
  } else if (eq(type, "LOWER") || eq(type, "lower")) {
    for (int32_t i = 1; i <= s.len(); ++i)
      if (is_upper(s.at(i))) s.at(i) = case_twin(s.at(i));
  } else {
    error_return("E - Invalid TYPE of case translation", "ZPTRCS", err);
  }
}

void ICCHEQ(CChr s1, CChr s2, bool& equal, Chr /*err*/) {
  equal = false;
  if (s1.len() != s2.len()) return;
  for (int32_t i = 1; i <= s1.len(); ++i) {
    const char a = s1.at(i);
    const char b = s2.at(i);
    if (a != b && case_twin(a) != b) return;
  }
  equal = true;
}

void ICCEQ2(CChr s1, CChr s2, bool& equal, Chr err) {
  const int32_t l1 = ZPSLL(s1);
  const int32_t l2 = ZPSLL(s2);
  equal = false;
  if (l1 != l2) return;
  ICCHEQ(s1.sub(1, l1), s2.sub(1, l2), equal, err);
  if (failed(err, "ICCEQ2")) return;
}

// --- searching --------------------------------------------------------------

// An empty text is found nowhere.
void KQFPLC(CChr s, CChr text, bool& found, int32_t& pos, Chr /*err*/) {
  found = false;
  pos = 0;
  const int32_t n = s.len();
  const int32_t m = text.len();
  if (m == 0 || m > n) return;
  for (int32_t i = 1; i + m - 1 <= n; ++i) {
    if (std::memcmp(s.data() + (i - 1), text.data(), static_cast<size_t>(m)) == 0) {
      found = true;
      pos = i;
    }
  }
}

// --- quotes, suffixes, control characters, replacements ----------------------

void KQOMQ(Chr s, Chr err) {
  const int32_t n = s.len();
  if (n > kWorkLen) {
    internal_error("E-NEWSTR not long enough", "KQOMQ", err);
    return;
  }
  if (n < 3 || s.at(1) != '"') return;
  int32_t q = 0;
  for (int32_t i = 2; i <= n; ++i) {
    if (s.at(i) == '"') {
      q = i;
      break;
    }
  }
  if (q == 0 || q == 2) return;
  for (int32_t i = q + 1; i <= n; ++i)
    if (s.at(i) != ' ') return;
  s.assign(CChr(s.data() + 1, q - 2));
}

void KQOMSF(Chr name, CChr suffix, Chr err) {
  KQOMQ(name, err);
  if (failed(err, "KQOMSF")) return;
  const int32_t ln = ZPSLL(name);
  const int32_t ls = ZPSLL(suffix);
  if (ln > kWorkLen) {
    internal_error("E-STR2 too short", "KQOMSF", err);
    return;
  }
  if (ln <= ls) return;
  bool same = false;
  ICCHEQ(CChr(name).sub(ln - ls + 1, ln), suffix.sub(1, ls), same, err);
  if (failed(err, "KQOMSF")) return;
  if (same) name.assign(CChr(name.data(), ln - ls));
}

void KQRMCC(CChr line, CChr blank_list, CChr keep_list, Chr out, bool& found,
            int32_t& pos, Chr err) {
  out.blank_out();
  found = false;
  pos = 0;
  if (line.len() > out.len()) {
    internal_error("E-OUTSTR not long enough", "KQRMCC", err);
    return;
  }
  for (int32_t i = 1; i <= line.len(); ++i) {
    char c = line.at(i);
    const auto code = static_cast<unsigned char>(c);
    if (contains(blank_list, c)) {
      c = ' ';
    } else if ((code <= 31 || code == 127) && !contains(keep_list, c)) {
      c = ' ';
      if (!found) {
        found = true;
        pos = i;
      }
    }
    out.at(i) = c;
  }
}

// The new text is built in a 1024-character work field.  A result whose
// non-blank part does not fit the caller's field is refused rather than cut:
// a file name cut short would name another file.
void KQREPS(CChr key, bool repok, CChr replacement, Chr s, Chr err) {
  KQOMQ(s, err);
  if (failed(err, "KQREPS")) return;
  const int32_t n = s.len_trim();
  if (n == 0 || std::memchr(s.data(), '<', static_cast<size_t>(n)) == nullptr) return;
  const int32_t r = ZPSLL(replacement);
  const int32_t k = key.len();
  // (Built whole, then put back: a result that does not fit the field is
  // the user's name, refused in words, never cut.)
  std::string work;
  int32_t i = 1;
  while (i <= n) {
    const char c = s.at(i);
    bool is_key = false;
    if (c == '<' && i + k + 1 <= n && s.at(i + k + 1) == '>') {
      ICCHEQ(CChr(s).sub(i + 1, i + k), key, is_key, err);
      if (failed(err, "KQREPS")) return;
    }
    if (!is_key) {
      work += c;
      ++i;
      continue;
    }
    if (!repok) {
      if (eq(key, "cmf")) {
        KQTO2(R"(\n \%\% You are not allowed to use "<cmf>" as a %s)",
              R"(\n  Command file since its name does not end with ".cmf"\n)",
              "replacement string in your", " ", 0, 0, err);
        if (failed(err, "KQREPS")) return;
        err.assign("E-<cmf> replacement not allowed here");
      } else {
        err.assign("E-REPOK is false");
      }
      PERETM("KQREPS", err);
      return;
    }
    work.append(replacement.data(), static_cast<size_t>(r));
    i += k + 2;
  }
  if (static_cast<int64_t>(work.size()) > s.len()) {
    KQTOG("t", 0, R"(\n \%\% The name \b'%t'\b is too long once \b"<%t>"\b is replaced by \b'%t':)",
          R"(\n  it would have %i characters, more than the %i it may have.)",
          R"(\n  Give a shorter name, or run in a folder with a shorter path.)", CChr(s).sub(1, n), key,
          replacement.sub(1, std::max(r, 1)), static_cast<int32_t>(work.size()), s.len(), 0.0f, 0.0f, err);
    if (failed(err, "KQREPS")) return;
    error_return("E-Name too long after replacement", "KQREPS", err);
    return;
  }
  s.assign(work);
}

// --- word scanners ------------------------------------------------------------

// A start position below 1 is taken as 1.
void KQGNW3(CChr line, int32_t start, bool usedelim, CChr delims, bool quotes,
            bool& found, int32_t& ws, int32_t& we, Chr err) {
  found = false;
  const int32_t n = line.len();
  if (start < 1) start = 1;
  if (start > n) return;
  int32_t tab = 9;
  KQBNF1("tab", tab, err);
  if (failed(err, "KQGNW3")) return;
  const char ctab = static_cast<char>(tab);
  auto is_delim = [&](char c) { return usedelim && contains(delims, c); };
  for (int32_t i = start; i <= n; ++i) {
    const char c = line.at(i);
    if (is_delim(c)) {
      ws = we = i;
      found = true;
      return;
    }
    if (quotes && c == '"') {
      int32_t close = 0;
      for (int32_t j = i + 1; j <= n; ++j) {
        if (line.at(j) == '"') {
          close = j;
          break;
        }
      }
      if (close == 0) {
        // Unmatched: show the line with a "?" under it, after the quote.
        Text<kMarkerLen> marker;
        if (i + 1 <= kMarkerLen) marker.at(i + 1) = '?';
        KQTO2(R"(\n%t)", R"(\n%t)", line.sub(1, ZPSLL(line)), marker, 0, 0, err);
        if (failed(err, "KQGNW3")) return;
        KQTO1(R"(\n \%\% No matching quote for quote in position %i.)", " ", i, err);
        if (failed(err, "KQGNW3")) return;
        return;
      }
      ws = i;
      we = close;
      found = true;
      return;
    }
    if (c != ' ' && c != ctab) {
      ws = i;
      found = true;
      we = n;
      for (int32_t j = i + 1; j <= n; ++j) {
        const char d = line.at(j);
        if (d == ' ' || d == ctab || is_delim(d)) {
          we = j - 1;
          break;
        }
      }
      return;
    }
  }
}

void KQGNW2(CChr line, int32_t start, bool usedelim, CChr delims, bool& found,
            int32_t& ws, int32_t& we, Chr err) {
  KQGNW3(line, start, usedelim, delims, false, found, ws, we, err);
  if (failed(err, "KQGNW2")) return;
}

void KQGNWL(CChr line, int32_t start, bool& found, int32_t& ws, int32_t& we, Chr err) {
  KQGNW2(line, start, false, " ", found, ws, we, err);
  if (failed(err, "KQGNWL")) return;
}

// --- numbers as text --------------------------------------------------------

// Digits only, up to the last non-blank.  A text of length 0 holds no digit
// and a number above the largest 4-byte integer is no such integer: both
// give ok false.
void KQCTIP(CChr text, bool& ok, int32_t& value, Chr err) {
  ok = false;
  const int32_t l = ZPSLL(text);
  if (l == 0) return;
  int64_t v = 0;
  for (int32_t i = 1; i <= l; ++i) {
    const char c = text.at(i);
    if (!is_digit(c)) return;
    if (v <= INT32_MAX) v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return;
  int32_t got = 0;
  KQCHTI(text.sub(1, l), got, err);
  if (failed(err, "KQCTIP")) return;
  value = got;
  ok = true;
}

void KQCTMR(CChr text, bool& ok, int32_t& count, float& value, Chr message,
            int32_t& pos, Chr err) {
  ok = false;
  const int32_t lt = text.len();
  const void* star = lt > 0 ? std::memchr(text.data(), '*', static_cast<size_t>(lt)) : nullptr;
  const int32_t k = star ? static_cast<int32_t>(static_cast<const char*>(star) - text.data()) + 1 : 0;
  int32_t first = 1;  // first position of the value text
  if (k == 0) {
    count = 1;
  } else if (k == 1) {
    message.assign("Expecting a (positive) integer.");
    pos = 1;
    return;
  } else if (k == lt) {
    message.assign("Expecting a real number.");
    pos = lt;
    return;
  } else {
    bool okc = false;
    KQCTIP(text.sub(1, k - 1), okc, count, err);
    if (failed(err, "KQCTMR")) return;
    if (!okc) {
      message.assign("Expecting a (positive) integer.");
      pos = 1;
      return;
    }
    first = k + 1;
  }
  KQCHTR(text.sub(first, lt), ok, value, err);
  if (failed(err, "KQCTMR")) return;
  if (!ok) {
    message.assign("Expecting a real number.");
    pos = first;
  }
}

}  // namespace qm
