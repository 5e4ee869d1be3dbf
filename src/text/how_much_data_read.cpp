// Reading the how-much-data statement of a text data file, and the check
// of the data type found against the one expected.
#include <algorithm>
#include <string>

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "text/free_format.hpp"
#include "text/how_much_data.hpp"

namespace qm {

namespace {

// A word as a message shows it: a byte that is no printable character as
// "?" and at most 40 characters ("..." after them), so that a binary file
// read as a text file does not put its bytes on the terminal and the log.
std::string shown_word(const std::string& w) {
  std::string shown;
  for (const char c : w) {
    if (shown.size() == 40) return shown + "...";
    shown += c >= ' ' && c <= '~' ? c : '?';
  }
  return shown;
}

// A line of the file as a message shows it: each byte that is no printable
// character as "?" (a tab as a blank).
std::string shown_line(CChr line) {
  std::string shown = line.trimmed();
  for (char& c : shown) c = c == '\t' ? ' ' : (c >= ' ' && c <= '~' ? c : '?');
  return shown;
}

// Whether a line holds control bytes no text file has: a binary file (a
// Header Array file named as a text file) read as text.
bool binary_line(const std::string& raw) {
  for (const char c : raw) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < ' ' && c != '\t' && c != '\r' && c != '\f') || u == 127) return true;
  }
  return false;
}

constexpr int32_t kLineLen = 512;  // the line buffer; longer lines are cut
constexpr int32_t kMaxUsed = 500;  // the longest line taken

const char* type_name(char t) {
  switch (t) {
    case 'r': return "real";
    case 'i': return "integer";
    default: return "character";
  }
}

// The syntax help after a syntax error; `type` is the type found so far
// (blank when none), which decides the parts shown.
void syntax_help(char type, CChr message, Chr err) {
  if (type != 'c') {
    KQTO2(" For real or integer data, the expected format is",
          R"(\n   <sizes>  <type>  <order>  <header>  <longname> ; \n %s)",
          " where <sizes> is a list of 1 to 7 positive integers,", " ", 0, 0, err);
    if (failed(err, "TXHMDF")) return;
    KQTO2("        <type> is either 'real' or 'integer', and",
          R"(\n        <order> is either 'row_order', %s)", "'col_order' or 'spreadsheet'.", " ",
          0, 0, err);
    if (failed(err, "TXHMDF")) return;
  }
  if (type != 'r' && type != 'i') {
    KQTO2(" For character string data, the expected format is",
          R"(\n   <n1>  strings length <n2>  <header> <longname> ; \n %s %s)",
          "      where <n1> and <n2> are positive integers specifying", "respectively", 0, 0, err);
    if (failed(err, "TXHMDF")) return;
    KQTO("     the number of strings and the length of each string.", err);
    if (failed(err, "TXHMDF")) return;
  }
  KQTO2("  <header> and <longname> are optional.", R"(\n They take the form HEADER "...." and %s.)",
        R"(LONGNAME "....." respectively)", " ", 0, 0, err);
  if (failed(err, "TXHMDF")) return;
  KQTO(" In all cases a semicolon ';' is required at the end.", err);
  if (failed(err, "TXHMDF")) return;
  KQTO(" Detailed syntax and examples are in KQD-4, Chapter 6.", err);
  if (failed(err, "TXHMDF")) return;
  KQTO2(R"(\n  When reading "amount of data" information from a )", R"(text file,\n  %t.)", message,
        " ", 0, 0, err);
  failed(err, "TXHMDF");
}

bool is_word(CChr word, const char* keyword, Chr err) {
  bool equal = false;
  ICCHEQ(word, keyword, equal, err);
  return equal;
}

}  // namespace

void KQCDT(CChr expected, CChr found, bool& same, Chr err) {
  same = true;
  const char e = expected.len() > 0 ? expected.at(1) : ' ';
  const char f = found.len() > 0 ? found.at(1) : ' ';
  if (e != 'r' && e != 'i' && e != 'c') {
    internal_error("E-Unexpected EXTP", "KQCDT", err);
    return;
  }
  if (e == f) return;
  if (f != 'r' && f != 'i' && f != 'c') {
    internal_error("E-Unexpected NEWTP", "KQCDT", err);
    return;
  }
  KQTO2(R"( \nExpected %t data but found %t data on the file.)", R"(\x)", type_name(e),
        type_name(f), 0, 0, err);
  if (failed(err, "KQCDT")) return;
  same = false;
}

void TXHMDF(int32_t unit, Dims7& sizes, int32_t& ndim, bool typecheck, Chr type, Chr order,
            bool& nothing, bool& valid, bool& hgiven, Chr header, bool& lgiven, Chr longname,
            bool& cgiven, Chr coefname, Chr err) {
  sizes.fill(1);
  ndim = 0;
  header.blank_out();
  longname.blank_out();
  coefname.blank_out();
  hgiven = lgiven = cgiven = false;
  nothing = true;
  valid = true;
  if (unit == 0) {
    internal_error("E-Unexpected ACTUN", "TXHMDF", err);
    return;
  }

  static Text<kLineLen> line;
  static Text<128> message;
  static Text<100> arguments;
  line.blank_out();

  char found_type = ' ';  // the type set by the statement so far
  char found_order = ' ';
  int32_t nsizes = 0;
  bool after_sizes = false;  // a type, order, header or long name was given
  bool header_pending = false, longname_pending = false;
  int32_t string_state = 0;  // 1: "length" expected, 2: the length expected
  bool coefficient_word = false, coefficient_named = false;

  // The tail of every refusal: the file (the reason said names no file, and
  // the statement may be read long after the file was opened) and the line.
  auto refuse_tail = [&]() {
    name_file_read(unit, err);
    if (failed(err, "TXHMDF")) return;
    KQTO1(R"(Line: %t \n)", shown_line(line), 0, err);
    if (failed(err, "TXHMDF")) return;
    valid = false;
    if (!typecheck) {
      type.assign("x");
      order.assign("xxx");
    }
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, "TXHMDF")) return;
    if (!recovery) error_return("E-Unexpected input in non-recovery mode", "TXHMDF", err);
  };
  auto syntax_error = [&](const std::string& text) {
    message = text;
    syntax_help(found_type, message, err);
    if (isfatal(err)) return;
    refuse_tail();
  };
  // A type set by the statement, checked against the one expected.
  auto type_matches = [&](char t) {
    if (!typecheck) return true;
    bool same = true;
    KQCDT(type, CChr(&t, 1), same, err);
    return same;
  };

  for (;;) {  // each line
    std::string raw;
    const int32_t status = unitio::read_line(unit, raw);
    if (status < 0 && nothing) return;
    if (status != 0) {
      line.blank_out();
      if (status < 0) {
        KQTO1(R"(\n  End of file reached unexpectedly while reading %s)", "data from a text file.",
              0, err);
      } else {
        KQTO1(R"(\n  There was an error reading %s)", "data from a text file.", 0, err);
      }
      if (failed(err, "TXHMDF")) return;
      refuse_tail();
      return;
    }
    line = raw;
    int32_t used = 0;
    KQISEX(line, used, err);
    if (failed(err, "TXHMDF")) return;
    // Words past the line buffer before the comment would be lost, so the
    // line is too long as well (a comment beginning there, after blanks, is
    // no loss).
    const bool cut = words_past(raw, static_cast<size_t>(kLineLen));
    if ((used > kMaxUsed && !line.sub(kMaxUsed + 1, kLineLen).blank()) || cut) {
      if (binary_line(raw)) {
        // (Its bytes are not shown, and breaking the line would not help.)
        KQTO1(R"(\n \%\% Unable to read the file since it is %s)",
              "no text file: it holds bytes that no text has.", 0, err);
        if (failed(err, "TXHMDF")) return;
        line.blank_out();
        refuse_tail();
        return;
      }
      KQTO1(R"(\n %s)", shown_line(line.sub(1, std::max(used, 1))), 0, err);
      if (failed(err, "TXHMDF")) return;
      KQTO2(R"(\n \%\% Unable to read the file since the \n%s)",
            R"(\n  Please modify the file to break this line %s)",
            " above line from the file has more than 500 characters.", "into shorter lines.", 0, 0,
            err);
      if (failed(err, "TXHMDF")) return;
      refuse_tail();
      return;
    }
    if (used == 0) continue;
    const CChr part = line.sub(1, used);

    int32_t start = 1;
    for (;;) {  // each word of the line
      const char* delims = coefficient_named ? "(;)" : (coefficient_word ? "(;" : ";,");
      bool found = false;
      int32_t ws = 0, we = 0;
      KQGNW2(part, start, true, delims, found, ws, we, err);
      if (failed(err, "TXHMDF")) return;
      if (!found) break;
      nothing = false;
      start = we + 1;
      const CChr word = part.sub(ws, we);

      if (eq(word, ",")) continue;

      if (header_pending || longname_pending) {
        if (part.at(ws) != '"') {
          syntax_error("was expecting \"");
          return;
        }
        int32_t close = 0;
        for (int32_t i = ws + 1; i <= used; ++i) {
          if (part.at(i) == '"') {
            close = i;
            break;
          }
        }
        if (close == 0) {
          syntax_error("was expecting closing \"");
          return;
        }
        // An empty header is refused; an empty long name is a blank one,
        // as the writers write a blank long name after a header.
        if (close == ws + 1 && header_pending) {
          syntax_error("did not expect two adjacent \"");
          return;
        }
        const CChr quoted = part.sub(ws + 1, close - 1);
        if (header_pending) {
          if (quoted.len() > header.len()) {
            syntax_error("found header name with more than 4 characters");
            return;
          }
          header.assign(quoted);
          hgiven = true;
          header_pending = false;
        } else {
          if (quoted.len() > longname.len()) {
            syntax_error("found a long name with more than 70 characters");
            return;
          }
          longname.assign(quoted);
          lgiven = true;
          longname_pending = false;
        }
        start = close + 1;
        continue;
      }

      if (string_state == 1) {
        if (!is_word(word, "length", err)) {
          syntax_error("expecting 'length'");
          return;
        }
        string_state = 2;
        continue;
      }
      if (string_state == 2) {
        bool is_int = false;
        int32_t value = 0;
        KQCTIP(word, is_int, value, err);
        if (failed(err, "TXHMDF")) return;
        if (!is_int) {
          syntax_error("expecting integer to indicate length of each string");
          return;
        }
        sizes[1] = value;
        nsizes = 2;
        string_state = 0;
        continue;
      }

      if (eq(word, ";")) {
        if (found_type == ' ') {
          found_type = 'r';
          if (!type_matches('r')) {
            if (isfatal(err)) return;
            refuse_tail();
            return;
          }
        }
        if (found_order == ' ') found_order = 'w';
        if (nsizes == 0) {
          syntax_error("no sizes were specified");
          return;
        }
        if (found_type == 'i' && nsizes > 2) {
          syntax_error("more than 2 sizes were specified for integer data");
          return;
        }
        if (coefficient_word && !coefficient_named) {
          syntax_error("no coefficient name was specified");
          return;
        }
        ndim = nsizes;
        if (!typecheck) type.assign(CChr(&found_type, 1));
        order.assign(found_order == 'c' ? "col" : (found_order == 's' ? "sso" : "row"));
        valid = true;
        return;
      }

      if (is_word(word, "strings", err) || is_word(word, "string", err)) {
        if (found_type != ' ') {
          syntax_error("Type already specified in character case");
          return;
        }
        if (nsizes == 0) {
          syntax_error("no sizes were specified");
          return;
        }
        if (nsizes > 1) {
          syntax_error("more than one size was given before the word 'strings'");
          return;
        }
        found_type = 'c';
        after_sizes = true;
        if (!type_matches('c')) {
          if (isfatal(err)) return;
          refuse_tail();
          return;
        }
        string_state = 1;
        continue;
      }

      bool is_int = false;
      int32_t value = 0;
      KQCTIP(word, is_int, value, err);
      if (failed(err, "TXHMDF")) return;
      if (is_int) {
        if (after_sizes) {
          syntax_error("found an integer after one of order, type etc was specified");
          return;
        }
        if (nsizes == 7) {
          syntax_error("found more than 7 sizes");
          return;
        }
        sizes[nsizes++] = value;
        continue;
      }

      const bool is_real = is_word(word, "real", err);
      if (is_real || is_word(word, "integer", err)) {
        if (found_type != ' ') {
          syntax_error("type was specified twice");
          return;
        }
        found_type = is_real ? 'r' : 'i';
        after_sizes = true;
        if (!type_matches(found_type)) {
          if (isfatal(err)) return;
          refuse_tail();
          return;
        }
        continue;
      }

      char order_word = ' ';
      if (is_word(word, "col_order", err)) order_word = 'c';
      if (is_word(word, "row_order", err)) order_word = 'w';
      if (is_word(word, "spreadsheet", err)) order_word = 's';
      if (order_word != ' ') {
        if (found_order != ' ') {
          syntax_error("order found specified twice");
          return;
        }
        found_order = order_word;
        after_sizes = true;
        continue;
      }

      if (is_word(word, "header", err)) {
        header_pending = true;
        after_sizes = true;
        continue;
      }
      if (is_word(word, "longname", err)) {
        longname_pending = true;
        after_sizes = true;
        continue;
      }
      if (is_word(word, "coefficient", err)) {
        coefficient_word = true;
        continue;
      }
      if (coefficient_word && !coefficient_named) {
        coefname.assign(word);
        coefficient_named = true;
        cgiven = true;
        continue;
      }
      if (coefficient_named) {
        if (eq(word, "(")) {
          int32_t close = 0;
          for (int32_t i = ws + 1; i <= used; ++i) {
            if (part.at(i) == ')') {
              close = i;
              break;
            }
          }
          if (close == 0) {
            KQTO(" Expecting closing )", err);
            if (failed(err, "TXHMDF")) return;
            refuse_tail();
            return;
          }
          if (close == ws + 1) {
            KQTO(" Did not expect adjacent brackets ()", err);
            if (failed(err, "TXHMDF")) return;
            refuse_tail();
            return;
          }
          arguments = part.sub(ws, close);
          KQTO2(R"(\n Coefficient = %t %t.)", " ", coefname, arguments, 0, 0, err);
          if (failed(err, "TXHMDF")) return;
          start = close + 1;
        }
        continue;
      }
      syntax_error("encoutered unexpected word '" + shown_word(word.str()) + "'");
      return;
    }
  }
}

}  // namespace qm
