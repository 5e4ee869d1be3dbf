// The free-format read of values from a text data file.
#include "text/free_format.hpp"

#include <cstdint>
#include <string>
#include <type_traits>

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/prompted_input.hpp"

namespace qm {

namespace {

// The line buffer, and the longest line whose values are read: a line
// with more than blanks past it is refused, as the other readers of numbers
// refuse it, rather than lose the values there.
constexpr int32_t kLineLen = 512;
constexpr int32_t kMaxLine = 500;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

bool to_value(const std::string& w, float& v, Chr err) {
  bool ok = false;
  KQCHTR(w, ok, v, err);
  return ok;
}

bool to_value(const std::string& w, int32_t& v, Chr /*err*/) {
  size_t i = 0;
  bool negative = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
  if (i == w.size()) return false;
  int64_t x = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    x = x * 10 + (w[i] - '0');
    if (x > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) x = -x;
  if (x > INT32_MAX || x < INT32_MIN) return false;
  v = static_cast<int32_t>(x);
  return true;
}

// After a failed read, the file, and the value that is no number if it is
// one to show (printable, not too long): the messages above name neither.
void name_where(int32_t unit, const std::string& word, Chr err, bool whole = false) {
  if (isfatal(err)) return;
  if (unitio::name_of(unit).empty()) return;
  say_refused_word(word, whole, true, err);
  if (isfatal(err)) return;
  name_file_read(unit, err);
}

template <class T>
void read_values(int32_t unit, int32_t length, T* array, int32_t first, int32_t count,
                 int32_t stride, bool& done, Chr err) {
  done = false;
  int64_t n = 0;
  Text<kLineLen> line;
  while (n < count) {
    std::string raw;
    const int32_t status = unitio::read_line(unit, raw);
    if (status != 0) {
      if (status < 0) {
        KQTO1(R"(\n  End of file reached unexpectedly while reading %s)", "data from a text file.",
              0, err);
      } else {
        KQTO1(R"(\n  There was an error reading %s)", "data from a text file.", 0, err);
      }
      name_where(unit, "", err);
      failed(err, "free_format_read");
      return;
    }
    // The length counts up to a comment ("!" never stands in a number).
    if (words_past(raw, static_cast<size_t>(kMaxLine))) {
      KQTO1(R"( \%\% Line is too long. Line length should not exceed %i.)", " ", kMaxLine, err);
      if (failed(err, "free_format_read")) return;
      KQTO1(R"(\n  There was an error reading %s)", "data from a text file.", 0, err);
      name_where(unit, "", err);
      failed(err, "free_format_read");
      return;
    }
    line = raw;
    int32_t used = 0;
    KQISEX(line, used, err);
    if (failed(err, "free_format_read")) return;
    int32_t i = 1;
    while (i <= used && n < count) {
      while (i <= used && is_separator(line.at(i))) ++i;
      if (i > used) break;
      const int32_t start = i;
      while (i <= used && !is_separator(line.at(i))) ++i;
      const std::string word = line.sub(start, i - 1).str();
      T value{};
      if (!to_value(word, value, err)) {
        if (failed(err, "free_format_read")) return;
        KQTO1(R"(\n  There was an error reading %s)", "data from a text file.", 0, err);
        name_where(unit, word, err, std::is_integral_v<T>);
        failed(err, "free_format_read");
        return;
      }
      const int64_t at = int64_t{first} - 1 + n * stride;
      if (at < 0 || at >= length) {
        internal_error("E-Not enough room in array", "free_format_read", err);
        return;
      }
      array[at] = value;
      ++n;
    }
  }
  done = true;
}

}  // namespace

void name_file_read(int32_t unit, Chr err) {
  if (isfatal(err)) return;
  const std::string name = unitio::name_of(unit);
  if (name.empty()) return;
  KQTO1(R"(  (The file read is '%t'.))", name, 0, err);
  if (isfatal(err) || !unitio::lone_carriage_returns(unit)) return;
  KQTO1(R"(  (It holds carriage returns inside its lines, which end no line here:\n%s)",
        "   lines must end with a line feed, or with a carriage return and a line feed.)", 0, err);
}

void free_format_read(int32_t unit, int32_t length, float* array, int32_t first, int32_t count,
                      int32_t stride, bool& done, Chr err) {
  read_values(unit, length, array, first, count, stride, done, err);
}

void free_format_read(int32_t unit, int32_t length, int32_t* array, int32_t first, int32_t count,
                      int32_t stride, bool& done, Chr err) {
  read_values(unit, length, array, first, count, stride, done, err);
}

}  // namespace qm
