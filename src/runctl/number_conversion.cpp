// Digits to an integer and texts to reals.
#include "runctl/number_conversion.hpp"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cfloat>
#include <cfenv>
#include <cmath>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr char kDigits[] = "0123456789";

// The value of a digit (its position in "0123456789" less one), -1 for any
// other character.
int digit_value(char c) {
  for (int k = 0; k < 10; ++k)
    if (kDigits[k] == c) return k;
  return -1;
}

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// The "C" locale, so that the decimal point is always "." whatever locale
// the process runs in.
locale_t c_locale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

void KQCHTI(CChr text, int32_t& value, Chr err) {
  int64_t v = 0;
  int64_t mult = 1;
  bool too_large = false;
  for (int32_t i = text.len(); i >= 1; --i) {
    const int d = digit_value(text.at(i));
    if (d < 0) {
      internal_error("E-Character is not a digit", "KQCHTI", err);
      return;
    }
    // Leading zeros never make a value too large; any other digit in the
    // eleventh place or beyond does.
    if (d != 0) {
      if (mult > INT32_MAX) {
        too_large = true;
      } else {
        v += d * mult;
        if (v > INT32_MAX) too_large = true;
      }
    }
    if (mult <= INT32_MAX) mult *= 10;
  }
  if (too_large) {
    internal_error("E-Integer too large", "KQCHTI", err);
    return;
  }
  value = static_cast<int32_t>(v);
}

void KQCHTR(CChr text, bool& ok, float& value, Chr err) {
  ok = false;
  if (text.len() == 0) return;
  int32_t l = 0;
  ZPSLL(text, l, err);
  if (failed(err, "KQCHTR")) return;
  if (l < 1) l = 1;

  // The form: signs, digits, decimal points and exponent letters.
  int32_t npoints = 0, lastpoint = 0;
  int32_t nexp = 0, exppos = l + 1;
  bool digit_before = false, digit_after = false;  // of the exponent letter
  for (int32_t i = 1; i <= l; ++i) {
    const char c = text.at(i);
    if (i == 1 && is_sign(c)) {
      if (l == 1) return;  // a sign alone
    } else if (c == '.') {
      ++npoints;
      lastpoint = i;
    } else if (is_exponent_letter(c)) {
      ++nexp;
      exppos = i;
    } else if (is_sign(c) && nexp > 0 && i == exppos + 1) {
      // the sign of the exponent
    } else if (digit_value(c) < 0) {
      return;
    } else {
      (nexp == 0 ? digit_before : digit_after) = true;
    }
  }
  if (npoints > 1 || nexp > 1) return;
  if (npoints == 1 && lastpoint > exppos) return;
  if (nexp == 1 && exppos == l) return;
  // A mantissa or an exponent without a digit (".", "+.", "E5", "1E+") is
  // no number either: read as one, a slip in a list of values ("1 . 5")
  // would become a value of 0 without a word.
  if (!digit_before || (nexp == 1 && !digit_after)) return;
  ok = true;

  // The read: the sign, the mantissa (digits and point) and the exponent.
  std::string num;
  int32_t i = 1;
  if (is_sign(text.at(1))) {
    num.push_back(text.at(1));
    i = 2;
  }
  for (; i < exppos; ++i) num.push_back(text.at(i));
  if (nexp == 1) {
    num.push_back('E');
    for (int32_t j = exppos + 1; j <= l; ++j) num.push_back(text.at(j));
  }

  // The read's own overflow or underflow flags are not the run's
  // arithmetic: a number beyond the 4-byte reals is answered below.
  fenv_t held;
  std::feholdexcept(&held);
  errno = 0;
  char* end = nullptr;
  const float v = strtof_l(num.c_str(), &end, c_locale());
  std::fesetenv(&held);
  if (end != num.c_str() + num.size()) {
    ok = false;
    internal_error("E-Conversion error", "KQCHTR", err);
    return;
  }
  if (std::isinf(v)) {  // beyond the largest 4-byte real
    ok = false;
    return;
  }
  value = v;
}

RefusedWord refused_word(const std::string& word, bool whole, int& code) {
  code = -1;
  for (const char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      code = u;
      return RefusedWord::control;
    }
  }
  std::string w = word;
  for (char& c : w)
    if (c == 'd' || c == 'D') c = 'e';
  if (w.empty()) return RefusedWord::no_number;
  if (whole && w.find_first_not_of("+-0123456789") != std::string::npos) return RefusedWord::no_number;
  // (The read's overflow flag is not the run's arithmetic: left raised, it
  // made a good run that had been asked again for the value stop later with
  // "E-Arithmetic problem -arithmetic overflow".)
  fenv_t held;
  std::feholdexcept(&held);
  errno = 0;
  char* end = nullptr;
  const double x = strtod_l(w.c_str(), &end, c_locale());
  const int read_errno = errno;
  std::fesetenv(&held);
  errno = read_errno;
  if (end != w.c_str() + w.size()) return RefusedWord::no_number;
  // (strtod's infinity for a text that says so is no number; for one too
  // large, a number beyond the range.)
  if (std::isinf(x)) return errno == ERANGE ? RefusedWord::beyond_range : RefusedWord::no_number;
  if (std::isnan(x)) return RefusedWord::no_number;
  const double limit = whole ? double{INT32_MAX} : double{FLT_MAX};
  return std::fabs(x) > limit ? RefusedWord::beyond_range : RefusedWord::no_number;
}

void say_refused_word(const std::string& word, bool whole, bool plain, Chr err) {
  if (word.empty()) return;
  int code = -1;
  switch (refused_word(word, whole, code)) {
    case RefusedWord::control:
      KQTO1(R"(  (A value holds the control character of code %i.))", " ", code, err);
      return;
    case RefusedWord::beyond_range:
      KQTO1(whole ? R"(  (The value '%t' is beyond the range of 4-byte whole numbers.))"
                  : R"(  (The value '%t' is beyond the range of real numbers (3.4E+38).))",
            word, 0, err);
      return;
    case RefusedWord::no_number:
      if (plain && word.size() <= 40) KQTO1(R"(  (The value '%t' is no number.))", word, 0, err);
      return;
  }
}

}  // namespace qm
