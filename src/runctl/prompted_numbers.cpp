// Integers and reals read from answers: the free style with repeat counts
// and several lines, the binary record of a text file's reader, and the
// small front ends for one value.
#include "runctl/prompted_numbers.hpp"

#include <cstring>
#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "closure/component_names.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/number_text.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The answer line and the longest line taken.
constexpr int32_t kLineLen = 510;
// The buffer is ten characters longer than this limit, so an overlong line leaves something in
// positions 501 to 510, where read_values looks for it.
constexpr int32_t kMaxLine = 500;

// What differs between the integer and the real reader.
struct IntegerKind {
  using T = int32_t;
  static constexpr const char* routine = "KQINI2";
  // Stands between two counts in read_values: with 3 asked for and 4 found, the message reads
  // "Expecting 3 integers but found (at least) 4."
  static constexpr const char* found_text = " integers but found (at least) ";
  static constexpr const char* file_note = R"(\n (Reading integer data from a text file.))";
  static constexpr const char* again_one = R"(\n Please input the integer again.)";
  static constexpr const char* again_many = R"(\n Please input the %i integers again.)";
};
struct RealKind {
  using T = float;
  static constexpr const char* routine = "KQINRA";
  static constexpr const char* found_text = " real numbers but found (at least) ";
  static constexpr const char* file_note = R"(\n (Reading real data from a text file.))";
  static constexpr const char* again_one = R"(\n Please input the number again.)";
  static constexpr const char* again_many = R"(\n Please input the %i numbers again.)";
};

// Caps the number before the cast, because a running total can pass the 32-bit range when large
// repeat counts add up. Eleven characters hold a 32-bit integer with its sign. An error from
// KQPITC stays in own and does not reach the caller.
std::string digits(int64_t v) {
  if (v > INT32_MAX) v = INT32_MAX;
  Text<11> t;
  int32_t n = 0;
  ErrText own;
  KQPITC(static_cast<int32_t>(v), t, n, own);
  return t.sub(1, n).str();
}

// One word of an integer answer: repeat count and value, or the message
// and the position (in the line) of the fault.
bool integer_word(CChr line, int32_t ws, int32_t we, int32_t& repeat, int32_t& value,
                  std::string& message, int32_t& errpos, Chr err) {
  // Positions inside word count from 1, so position i of word is position ws + i - 1 of the line;
  // errpos is given in line positions.
  const CChr word = line.sub(ws, we);
  const int32_t n = word.len();
  int32_t s = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (word.at(i) == '*') {
      s = i;
      break;
    }
  }
  CChr value_text = word;
  int32_t value_start = ws;
  repeat = 1;
  if (s == 1) {
    message = "Expecting a (positive) integer.";
    errpos = ws;
    return false;
  }
  // A star at the end, as in "3*", has a count but no value, and the mark goes under the star.
  // With s at 0 this can hold only for an empty word, which is left to the conversion below.
  if (s == n) {
    if (s != 0) {
      message = "Expecting an integer.";
      errpos = we;
      return false;
    }
  }
  // For "3*-7" starting at position 10, s is 2: the count comes from "3", the value from "-7", and
  // value_start becomes 12, the position of the minus sign.
  if (s > 1) {
    bool ok = false;
    KQCTIP(word.sub(1, s - 1), ok, repeat, err);
    // A false result with a fatal err carries no message; read_values therefore tests err before
    // it treats the word as a bad answer.
    if (isfatal(err)) return false;
    if (!ok) {
      message = "Expecting a (positive) integer.";
      errpos = ws;
      return false;
    }
    value_text = word.sub(s + 1, n);
    value_start = ws + s;
  }
  bool ok = false;
  KQCTAI(value_text, ok, value, err);
  if (isfatal(err)) return false;
  if (!ok) {
    message = "Expecting an integer.";
    errpos = value_start;
    return false;
  }
  return true;
}

// KQCTMR takes the whole word, repeat count included, so no star is looked for here. Its own
// explanation in why is dropped in favour of one general message.
bool real_word(CChr line, int32_t ws, int32_t we, int32_t& repeat, float& value,
               std::string& message, int32_t& errpos, Chr err) {
  bool ok = false;
  Text<80> why;
  int32_t pos = 1;
  repeat = 1;
  KQCTMR(line.sub(ws, we), ok, repeat, value, why, pos, err);
  if (isfatal(err)) return false;
  if (!ok) {
    message = "Expecting one or more real numbers.";
    // Turns a position in the word into one in the line: ws 10 and pos 3 give 12. A pos of 0 or
    // less counts as 1, which marks the start of the word.
    errpos = ws + (pos > 0 ? pos : 1) - 1;
    return false;
  }
  return true;
}

template <class K>
bool read_word(CChr line, int32_t ws, int32_t we, int32_t& repeat, typename K::T& value,
               std::string& message, int32_t& errpos, Chr err) {
  // The choice has to be made at compile time: with a plain if both calls would be compiled, and a
  // float cannot be bound to the int32_t reference of integer_word.
  if constexpr (std::is_same_v<typename K::T, int32_t>) {
    return integer_word(line, ws, we, repeat, value, message, errpos, err);
  } else {
    return real_word(line, ws, we, repeat, value, message, errpos, err);
  }
}

// The faulty line (or word) with a "?" under the fault, then the message.
void show_fault(bool terminal, CChr line, int32_t ws, int32_t we, int32_t errpos,
                const std::string& message, char tab, CChr routine, Chr err) {
  const int32_t l = ZPSLL(line);
  // The terminal gets its whole line back. A line from a text file is shown whole only when it has
  // at most 79 characters and the fault lies within the first 78; otherwise just the word is
  // shown.
  if (terminal || (errpos <= 78 && l <= 79)) {
    KQTO1(R"(\n%t)", line.sub(1, l), 0, err);
    if (failed(err, routine)) return;
    std::string marker;
    // Tabs of the line are repeated in the marker so that the "?" stays in the right column; other
    // characters become blanks. An errpos of 5 gives four such characters and then the "?".
    for (int32_t i = 1; i < errpos; ++i) marker += line.at(i) == tab ? tab : ' ';
    marker += '?';
    KQTO1("%t", marker, 0, err);
    if (failed(err, routine)) return;
  } else {
    KQTO1("%t", line.sub(ws, we), 0, err);
    if (failed(err, routine)) return;
    KQTO1("%t", std::string(static_cast<size_t>(we - ws), ' ') + "?", 0, err);
    if (failed(err, routine)) return;
  }
  KQTO1("%t", message, 0, err);
  if (failed(err, routine)) return;
}

// The binary record of style "ft": count 4-byte values into the stepped
// places.
template <class K>
void read_binary(int32_t unit, typename K::T* array, int32_t first, int32_t count, int32_t step,
                 bool& done, Chr err) {
  using T = typename K::T;
  // The record goes into a buffer first, so a failed read leaves the caller's array untouched.
  std::vector<T> values(static_cast<size_t>(count));
  const int32_t status = records::read(unit, values.data(), static_cast<int64_t>(count) * 4);
  if (status != 0) {
    if (status == -1) {
      KQTO1(R"(\n  End of file reached unexpectedly while reading %s)", "data from a text file.", 0,
            err);
    } else {
      KQTO1(R"(\n  There was an error reading %s)", "data from a text file.", 0, err);
    }
    if (failed(err, K::routine)) return;
    // A failed read is reported by message and done alone; err stays blank, so the caller must
    // look at done.
    done = false;
    return;
  }
  for (int32_t k = 1; k <= count; ++k) {
    // Element numbers count from 1 and C++ indices from 0: with first 3 and step 2, the second
    // value goes to index 4, which is element 5.
    array[static_cast<int64_t>(first) - 1 + static_cast<int64_t>(k - 1) * step] = values[static_cast<size_t>(k - 1)];
  }
  done = true;
}

// Checks the arguments, then hands "ft" to read_binary or collects "kq" values line by line. The
// outer loop takes one whole answer per pass; the inner one reads lines until the total n reaches
// count, and the innermost takes the words of a line. Values are stored as they are read, so a
// refused answer may leave some of its values in the array.
template <class K>
void read_values(int32_t unit, CChr style, int32_t length, typename K::T* array, int32_t first,
                 int32_t count, int32_t step, bool& done, Chr err) {
  const char* routine = K::routine;
  done = false;
  const bool kq = eq(style, "kq");
  if (!kq && !eq(style, "ft")) {
    err.assign("E-Unexpected STYLE");
    KQPGER(0, err);
    PERETM(routine, err);
    return;
  }
  if (unit == 0 && !kq) {
    err.assign("E-Bad terminal STYLE");
    KQPGER(0, err);
    PERETM(routine, err);
    return;
  }
  TSTLEI(1, first, "E 1 110", err);
  if (failed(err, routine)) return;
  TSTLEI(0, count, "E 1 120", err);
  if (failed(err, routine)) return;
  // Worked out in 64 bits and capped, since first + count - 1 can exceed the 32-bit range that
  // TSTLEI takes. With length 10, first 8 and count 4 it is 11, beyond the array.
  const int64_t end = static_cast<int64_t>(first) + count - 1;
  TSTLEI(end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end), length, "E 1 130", err);
  if (failed(err, routine)) return;
  // Every stepped place must lie in the array too.
  if (count > 0) {
    // The place of the last value: first 2, count 3 and step 4 give 10. The places are evenly
    // spaced, so the ones between lie between first and this one.
    const int64_t last = static_cast<int64_t>(first) + static_cast<int64_t>(count - 1) * step;
    if (last < 1 || last > length) {
      TSTLEI(last < 1 ? 1 : length + 1, length, "E 1 140", err);
      if (failed(err, routine)) return;
    }
  }
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, routine)) return;

  if (!kq) {
    read_binary<K>(unit, array, first, count, step, done, err);
    return;
  }

  int32_t tab_code = 9;
  KQBNF1("tab", tab_code, err);
  if (failed(err, routine)) return;
  const char tab = static_cast<char>(tab_code);
  const bool terminal = unit == 0;

  Text<kLineLen> line;
  for (;;) {  // one answer, read anew after a bad one
    // Counts the values of this answer with their repeats, in 64 bits because one repeat count
    // alone may be near the 32-bit limit. It starts at 0 again for each new answer, which then
    // overwrites what a refused one stored.
    int64_t n = 0;
    bool bad = false;
    std::string message;
    int32_t errpos = 1, last_ws = 1, last_we = 1;
    int32_t lines = 0;  // the lines this answer took
    std::string bad_word;  // the word refused, if one was
    for (;;) {
      // Tested before a line is asked for, so a count of 0 succeeds without reading anything.
      if (n == count) {
        done = true;
        return;
      }
      // Reached only after a line has been read to its end, so surplus values on that line are in
      // the total. With count 3, the lines "1 2" and "3 4" give n 4 and are refused.
      if (n > count) {
        message = "Expecting " + digits(count) + K::found_text + digits(n) + ".";
        errpos = last_we;
        bad = true;
        break;
      }
      bool got = false;
      KQINC2(unit, line, got, err);
      if (failed(err, routine)) return;
      // No line was delivered: the result is done false with a blank err, even if earlier lines
      // already gave some values.
      if (!got) {
        done = false;
        return;
      }
      ++lines;
      // (A tab is read as a blank.)
      bool past = false;
      // Blanks and tabs past position 500 do no harm; one other character there, say in position
      // 503, refuses the line.
      for (int32_t i = kMaxLine + 1; i <= kLineLen && !past; ++i) past = line.at(i) != ' ' && line.at(i) != '\t';
      if (past || text_line_cut()) {
        if (!terminal) {
          KQTO(K::file_note, err);
          if (failed(err, routine)) return;
        }
        KQTO1(R"( \%\% Line is too long. Line length should not exceed %i.)", " ", kMaxLine, err);
        if (failed(err, routine)) return;
        KQTO1(R"( Positions 1 to 70 in this line are \n '%s')", line.sub(1, 70), 0, err);
        if (failed(err, routine)) return;
        KQTO2(R"( Positions %i to %i in this line are \n '%s')", R"(\x)", line.sub(460, 510), " ",
              460, 510, err);
        if (failed(err, routine)) return;
        // Leaves with bad still false: parts of the line have been shown already, so show_fault is
        // skipped, but the recovery handling below still applies.
        break;
      }
      int32_t start = 1;
      // Starts false on each line, so a comma at the start of a line is not taken as a separator,
      // even when the line before ended with a value.
      bool after_value = false;
      for (;;) {
        bool found = false;
        int32_t ws = 0, we = 0;
        KQGNW2(line, start, true, ",", found, ws, we, err);
        if (failed(err, routine)) return;
        if (!found) break;
        start = we + 1;
        last_ws = ws;
        last_we = we;
        // In "4,,5" the first comma follows a value and is skipped, which clears after_value; the
        // second then goes to read_word as if it were a value and is refused.
        if (ws == we && line.at(ws) == ',' && after_value) {
          after_value = false;
          continue;
        }
        int32_t repeat = 1;
        typename K::T value{};
        if (!read_word<K>(line, ws, we, repeat, value, message, errpos, err)) {
          if (failed(err, routine)) return;
          bad = true;
          bad_word = line.sub(ws, we).str();
          break;
        }
        // Only the values that still fit are stored. With count 5 and n 3, "4*7" fills places 4
        // and 5. Once n is past count, room is negative and the loop stores nothing.
        const int64_t room = static_cast<int64_t>(count) - n;
        const int64_t put = repeat < room ? repeat : room;
        for (int64_t k = n + 1; k <= n + put; ++k) {
          array[static_cast<int64_t>(first) - 1 + (k - 1) * step] = value;
        }
        // Adds the full repeat count, not just what was stored, so that the surplus is noticed: in
        // the example above n becomes 7. A repeat of 0 stores nothing and leaves n as it was.
        n += repeat;
        after_value = true;
      }
      if (bad) break;
    }
    if (bad) {
      show_fault(terminal, line, last_ws, last_we, errpos, message, tab, routine, err);
      if (isfatal(err)) return;
      // What the word is, where the message does not tell: a number beyond
      // the range of its type, a control character (which does not print).
      say_refused_word(bad_word, std::is_same_v<typename K::T, int32_t>, false, err);
      if (failed(err, routine)) return;
      // Too many values on a file's line that continued an answer begun on
      // the lines before: the short one is among those (a row of a
      // spreadsheet with a value missing), not the line shown.
      if (!terminal && n > count && lines > 1) {
        if (lines == 2) {
          KQTO(R"( (The values began on the line before this one, which may hold too few.))", err);
        } else {
          KQTO1(R"( (The values began %i lines before this one: one of those may hold too few.))", " ", lines - 1,
                err);
        }
        if (failed(err, routine)) return;
      }
    }
    if (!recovery) {
      err.assign("E-Unexpected input in non-recovery mode");
      PERETM(routine, err);
      return;
    }
    // A text file cannot be asked again, so the caller gets done false with a blank err and
    // decides what to do.
    if (!terminal) {
      done = false;
      return;
    }
    // At unit 0 the whole answer is asked for anew, not just the faulty word or line.
    if (count == 1) {
      KQTO(K::again_one, err);
    } else {
      KQTO1(K::again_many, " ", count, err);
    }
    if (failed(err, routine)) return;
  }
}

}  // namespace

void KQINI2(int32_t unit, CChr style, int32_t length, int32_t* array, int32_t first,
            int32_t count, int32_t step, bool& done, Chr err) {
  read_values<IntegerKind>(unit, style, length, array, first, count, step, done, err);
}

void KQINRA(int32_t unit, CChr style, int32_t length, float* array, int32_t first, int32_t count,
            int32_t step, bool& done, Chr err) {
  read_values<RealKind>(unit, style, length, array, first, count, step, done, err);
}

// Has no done to pass on. With unit 0 and a blank err, done is false only when KQINC2 delivered no
// line, and that is turned into an internal error here.
void KQINIA(int32_t length, int32_t* array, int32_t first, int32_t count, int32_t step, Chr err) {
  bool done = false;
  KQINI2(0, "kq", length, array, first, count, step, done, err);
  if (failed(err, "KQINIA")) return;
  if (!done) {
    internal_error("E-DONEOK problem", "KQINIA", err);
  }
}

// Treats value as an array of one element, so the free style still applies: "1*5" is accepted and
// "2*5" refused as too many.
void KQINNT(int32_t& value, Chr err) {
  KQINIA(1, &value, 1, 1, 1, err);
  if (failed(err, "KQINNT")) return;
}

void KQINRL(float& value, Chr err) {
  bool done = false;
  KQINRA(0, "kq", 1, &value, 1, 1, 1, done, err);
  if (failed(err, "KQINRL")) return;
  if (!done) {
    internal_error("E-DONEOK error", "KQINRL", err);
  }
}

// Malformed answers are dealt with inside KQINNT; this loop only judges the size. When it gives up
// in non-recovery mode, value holds the number that was refused.
void KQINIM(int32_t& value, int32_t minimum, Chr err) {
  for (;;) {
    KQINNT(value, err);
    if (failed(err, "KQINIM")) return;
    if (value >= minimum) return;
    KQTOG("t", 0, R"(\n Your response must be greater than or equal to %i.)", R"(\x)", R"(\x)", " ",
          " ", " ", minimum, 0, 0.0f, 0.0f, err);
    if (failed(err, "KQINIM")) return;
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, "KQINIM")) return;
    if (!recovery) {
      error_return("E-Unexpected input in non-recovery mode", "KQINIM", err);
      return;
    }
    KQTO(" Please enter your response again.", err);
    if (failed(err, "KQINIM")) return;
  }
}

void KQBET(int32_t low, int32_t high, int32_t& value, Chr err) {
  // An empty range has to be refused first, since no answer could ever end the loop below.
  TSTLEI(low, high, "E 1 110", err);
  if (failed(err, "KQBET")) return;
  for (;;) {
    KQINNT(value, err);
    if (failed(err, "KQBET")) return;
    // Both ends belong to the range: with low 1 and high 5, the answers 1 and 5 are accepted, 0
    // and 6 are not.
    if (value < low) {
      KQTO2(R"(\n Your input %i is lower than expected.)", R"(\n  It must be at least %i.)", " ",
            " ", value, low, err);
    } else if (value > high) {
      KQTO2(R"(\n Your input %i is larger than expected.)", R"(\n  It must not be more than %i.)",
            " ", " ", value, high, err);
    } else {
      return;
    }
    if (failed(err, "KQBET")) return;
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, "KQBET")) return;
    // Out of recovery mode the first number outside the range ends the call with an error, after
    // the message that explains it.
    if (!recovery) {
      error_return("E-INVALID INPUT IN NON-RECOVERY MODE", "KQBET", err);
      return;
    }
    KQTO2(R"(\n Please input the integer again.)", R"(\n  (It must be between %i and %i.))", " ",
          " ", low, high, err);
    if (failed(err, "KQBET")) return;
  }
}

}  // namespace qm
