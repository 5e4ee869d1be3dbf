// Integers and reals as text in the program's fixed forms.
#include "runctl/number_text.hpp"
#include "runctl/errors.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace qm {
namespace {

// The digits of a non-negative magnitude, left-justified into text, as
// KQPITC does (its codes and origin lines).  The magnitude is 64-bit so
// that the most negative integer's magnitude can be written too.
void put_digits(int64_t magnitude, Chr text, int32_t& length, Chr err) {
  const std::string digits = std::to_string(magnitude);
  text.assign(digits);
  length = static_cast<int32_t>(digits.size());
  if (length > text.len()) {
    internal_error("E-CHAR not long enough", "KQPITC", err);
  }
}

// 10 to the power n (n from 0 to 39) as a double, without pow().
double ten_to(int32_t n) {
  double p = 1.0;
  for (int32_t i = 0; i < n; ++i) p *= 10.0;
  return p;
}

// printf into a std::string of at most `bound` characters.
template <class... A>
std::string print(size_t bound, const char* fmt, A... a) {
  std::vector<char> buf(bound + 1);
  const int n = std::snprintf(buf.data(), buf.size(), fmt, a...);
  if (n < 0) return std::string();
  return std::string(buf.data(), std::min(static_cast<size_t>(n), bound));
}

// The exponent form 0.ddd...E+ee of a non-zero finite value with d
// decimals in w columns, right-aligned; "" when it does not fit.
std::string exponent_form(double v, int32_t d, int32_t w) {
  const bool neg = v < 0;
  // d.ddd...e+x with d decimals after the first digit gives the digits of
  // the rounded mantissa; 0.DDD...E(x+1) with d digits is then the same
  // value rounded to d significant figures.
  std::string digits;
  int32_t exp10 = 0;
  if (d > 0) {
    const std::string e = print(static_cast<size_t>(d) + 16, "%.*e", static_cast<int>(d - 1), std::fabs(v));
    const size_t epos = e.find('e');
    for (size_t i = 0; i < epos; ++i)
      if (e[i] != '.') digits += e[i];
    exp10 = std::stoi(e.substr(epos + 1)) + 1;
  } else {
    // No digits at all: only the magnitude's power of ten is shown.
    const std::string e = print(16, "%.0e", std::fabs(v));
    exp10 = std::stoi(e.substr(e.find('e') + 1)) + 1;
  }
  const int32_t need = d + 5 + (neg ? 1 : 0);
  if (need > w) return std::string();
  std::string s;
  if (neg) s += '-';
  if (need + 1 <= w) s += '0';
  s += '.';
  s += digits;
  s += 'E';
  s += exp10 < 0 ? '-' : '+';
  const int32_t ae = exp10 < 0 ? -exp10 : exp10;
  s += std::to_string(ae / 10) + std::to_string(ae % 10);
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

}  // namespace

void KQPITC(int32_t value, Chr text, int32_t& length, Chr err) {
  if (value < 0) {
    internal_error("E-Negative integer not allowed here", "KQPITC", err);
    return;
  }
  put_digits(value, text, length, err);
}

void KQAITC(int32_t value, Chr text, int32_t& length, Chr err) {
  if (value >= 0) {
    KQPITC(value, text, length, err);
    if (failed(err, "KQAITC")) return;
    return;
  }
  if (text.len() >= 1) text.at(1) = '-';
  put_digits(-static_cast<int64_t>(value), text.sub(2, text.len()), length, err);
  if (failed(err, "KQAITC")) return;
  length += 1;
}

void RTOCH(float value, int32_t decimals, Chr text, Chr err) {
  const int32_t f = text.len();
  const int32_t d = decimals;
  text.blank_out();
  if (static_cast<int64_t>(d) + 3 > f) {
    error_return("E-NDEC too large", "RTOCH", err);
    return;
  }
  if (d < 0) {
    error_return("E-NDEC too small", "RTOCH", err);
    return;
  }
  if (value == 0.0f) {
    text.at(f - d - 2) = '0';
    text.at(f - d - 1) = '.';
    for (int32_t c = f - d; c <= f - 1; ++c) text.at(c) = '0';
    text.at(f) = '*';
    return;
  }
  const int32_t w = f - 1;
  const bool neg = std::signbit(value);
  if (!std::isfinite(value)) {
    // No number to write: the sign and asterisks, as for a failed conversion.
    text.at(1) = neg ? '-' : '+';
    for (int32_t c = 2; c <= f - 1; ++c) text.at(c) = '*';
    return;
  }
  const double v = value;
  const double mag = std::fabs(v);
  const int32_t digits_before = neg ? w - d - 2 : w - d - 1;  // room for the integer part
  const bool fixed = digits_before > 39 || mag < 0.95 * ten_to(digits_before);
  std::string s;
  if (fixed) {
    // The fixed form always has its decimal point, also with no decimals.
    s = print(static_cast<size_t>(d) + 64, "%#.*f", static_cast<int>(d), v);
    // With no column to spare, a value below 1 in magnitude loses its zero
    // before the point (-.50).
    if (static_cast<int32_t>(s.size()) > w && s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
    if (static_cast<int32_t>(s.size()) > w) s.clear();
    else s = std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
  } else {
    s = exponent_form(v, d, w);
    if (s.empty()) s.assign(static_cast<size_t>(w), '*');
  }
  if (s.empty()) {
    text.at(1) = neg ? '-' : '+';
    for (int32_t c = 2; c <= f - 1; ++c) text.at(c) = '*';
    return;
  }
  text.sub(1, w).assign(s);
}

void INTTOT(int32_t size, int32_t count, const int32_t* array, int32_t& total, Chr err) {
  total = 0;
  TSTLEI(0, count, "E 1 110", err);
  if (failed(err, "INTTOT")) return;
  // The entries summed must lie inside the array.
  TSTLEI(count, size, "E 1 120", err);
  if (failed(err, "INTTOT")) return;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += array[i];
  if (sum > INT32_MAX || sum < INT32_MIN) {
    error_return("E-Integer total out of range", "INTTOT", err);
    return;
  }
  total = static_cast<int32_t>(sum);
}

}  // namespace qm
