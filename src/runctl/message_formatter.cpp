// The message formatter: placeholders and escapes, lines wrapped to the
// width of the destination at break marks and blanks, comment lines kept
// comments when they wrap.
#include "runctl/messages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/number_text.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/stop.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr int32_t kTerminalWidth = 80;

// A comment line begins with "!" or " !".
bool is_comment(const std::string& s) {
  return (!s.empty() && s[0] == '!') || (s.size() >= 2 && s[0] == ' ' && s[1] == '!');
}

// One output pass over the three pieces: where its lines go and the state
// of the line being built.
struct Pass {
  char dest = 't';   // destination handed to the line writer
  int32_t unit = 0;
  char mode = 'x';   // line mode of the pass
  int32_t width = 79;  // usable width W

  std::string line;     // the current line
  int32_t mark = 0;     // break mark (0: none)
  bool pending = false;  // a line break is pending
  bool no_layout = true;  // no \n, \f, \t, \\ or \% met yet
  bool any_written = false;
  bool last_comment = false;  // the last line written was a comment line
  int islot = 1, rslot = 1, sslot = 1;

  // The continuation flag: the last line written in this pass began with
  // "!" or " !".
  bool cont() const { return any_written && last_comment; }
  int32_t len() const { return static_cast<int32_t>(line.size()); }
};

// The formatter's view of one call.
class Formatter {
public:
  Formatter(CChr s1, CChr s2, CChr s3, int32_t i1, int32_t i2, float r1, float r2, Chr err)
      : strings_{s1, s2, s3}, ints_{i1, i2}, reals_{r1, r2}, err_(err) {}

  // Runs one pass; false after a failure (already reported).
  bool run(Pass& p, CChr t1, CChr t2, CChr t3) {
    p_ = &p;
    for (CChr piece : {t1, t2, t3}) {
      if (!piece_(piece)) return false;
    }
    return finish_();
  }

private:
  // --- writing lines --------------------------------------------------------
  bool emit_(const std::string& s, char mode) {
    const char d = p_->dest;
    KQTOW(CChr(&d, 1), p_->unit, CChr(&mode, 1), s, err_);
    p_->any_written = true;
    p_->last_comment = is_comment(s);
    if (isfatal(err_)) {
      service_error_();
      return false;
    }
    return true;
  }
  bool emit_(const std::string& s) { return emit_(s, p_->mode); }

  // The current line (or a blank line when a break is pending) written
  // without any check, on the way out of a failure.
  void flush_() {
    const char d = p_->dest;
    const char m = p_->mode;
    if (!p_->line.empty()) KQTOWE(CChr(&d, 1), p_->unit, CChr(&m, 1), p_->line);
    else if (p_->pending) KQTOWE(CChr(&d, 1), p_->unit, CChr(&m, 1), " ");
    p_->line.clear();
    p_->pending = false;
  }

  // A failure of the formatter's own: code, flush, banner, origin lines.
  bool own_error_(const char* code) {
    err_.assign(code);
    flush_();
    KQPGER(0, err_);
    PERETM("KQTOG", err_);
    return false;
  }

  // A failure reported by a service: flush and the trace-back line.
  void service_error_() {
    flush_();
    PERET("KQTOG");
  }

  // --- the pieces -------------------------------------------------------------
  bool piece_(CChr piece) {
    const int32_t n = piece.len();
    if (n == 0) return own_error_("E - Error in format message");
    int32_t k = 1;
    while (k <= n) {
      const char c = piece.at(k);
      if (c == '\\') {
        if (k == n) return own_error_("E Missing escape character");
        if (!escape_(piece.at(k + 1))) return false;
        k += 2;
      } else if (c == '%') {
        if (k == n) return own_error_("E Missing percent character");
        if (!placeholder_(piece.at(k + 1))) return false;
        k += 2;
      } else {
        int32_t j = k;
        while (j + 1 <= n && piece.at(j + 1) != '\\' && piece.at(j + 1) != '%') ++j;
        if (!add_(piece.sub(k, j).str())) return false;
        k = j + 1;
      }
    }
    return true;
  }

  bool escape_(char e) {
    Pass& p = *p_;
    switch (e) {
      case 'n': {
        p.no_layout = false;
        const std::string s = p.line.empty() ? std::string(" ") : p.line;
        p.line.clear();
        p.mark = 0;
        if (!emit_line_(s)) return false;
        p.pending = true;
        return true;
      }
      case 'b':
        if (p.len() > 0) p.mark = p.len();
        return true;
      case 't': {
        p.no_layout = false;
        int32_t tab = 0;
        KQBNF1("tab", tab, err_);
        if (isfatal(err_)) {
          service_error_();
          return false;
        }
        return add_(std::string(1, static_cast<char>(tab)));
      }
      case 'f': {
        p.no_layout = false;
        int32_t ff = 0;
        KQBNF1("ff", ff, err_);
        if (isfatal(err_)) {
          service_error_();
          return false;
        }
        if (!p.line.empty()) {
          const std::string s = p.line;
          p.line.clear();
          p.mark = 0;
          if (!emit_line_(s)) return false;
        }
        p.mark = 0;
        p.pending = false;
        return emit_(std::string(1, static_cast<char>(ff)), 'a');
      }
      case '\\':
        p.no_layout = false;
        return add_("\\");
      case '%':
        p.no_layout = false;
        return add_("%");
      case 'x':
        return true;
      default:
        return own_error_("E Error in escape character");
    }
  }

  bool placeholder_(char c) {
    Pass& p = *p_;
    switch (c) {
      case 'i': {
        if (p.islot > 2) return own_error_("E - Too many integer strings");
        Text<20> digits;
        int32_t len = 0;
        KQAITC(ints_[p.islot - 1], digits, len, err_);
        if (isfatal(err_)) {
          service_error_();
          return false;
        }
        ++p.islot;
        return add_(digits.sub(1, len).str());
      }
      case 'r': {
        if (p.rslot > 2) return own_error_("E - Too many real strings");
        const Text<15> field = real_field15(reals_[p.rslot - 1]);
        ++p.rslot;
        std::string s = field.str();
        const size_t a = s.find_first_not_of(' ');
        if (a == std::string::npos) {
          // The conversion gave nothing to show.
          error_return("E-Error during Internal Write in KQTOG", "KQTOG", err_);
          return false;
        }
        s = s.substr(a, s.find_last_not_of(' ') - a + 1);
        return add_(s);
      }
      case 's':
      case 't': {
        if (p.sslot > 3) return own_error_("E -Too many character strings");
        const CChr v = strings_[p.sslot - 1];
        ++p.sslot;
        if (c == 's') return add_(v.str());
        int32_t len = 0;
        ZPSLL(v, len, err_);
        if (isfatal(err_)) {
          service_error_();
          return false;
        }
        return add_(v.sub(1, len).str());
      }
      default:
        return own_error_("E - Error in percent character");
    }
  }

  // --- adding an item -----------------------------------------------------------
  bool add_(const std::string& item) {
    Pass& p = *p_;
    const int32_t w = p.width;
    const int32_t l = static_cast<int32_t>(item.size());
    p.pending = false;
    if (p.len() + l <= w) {
      p.line += item;
      return true;
    }
    if (p.mark > 0) {
      // Break at the mark: its head is written, the rest starts the next
      // line (marked as a comment when the head was one).
      const std::string head = p.line.substr(0, static_cast<size_t>(p.mark));
      const std::string rest = p.line.substr(static_cast<size_t>(p.mark));
      p.mark = 0;
      p.line = rest;
      if (!emit_(head)) return false;
      if (!rest.empty() && p.cont()) p.line = " !" + rest;
      if (p.len() + l <= w) {
        p.line += item;
        return true;
      }
    }
    if (!p.line.empty()) {
      const std::string s = p.line;
      p.line.clear();
      if (!emit_line_(s)) return false;
    }
    p.mark = 0;
    bool c = p.cont();
    if (l + (c ? 1 : 0) <= w) {
      p.line = (c ? "!" : "") + item;
      return true;
    }
    // The item does not fit on a line of its own: cut it at the last blank
    // in the second half of the width, or hard at the width.
    int32_t s = 1;  // first character of the rest (1-based)
    for (;;) {
      const int32_t hi = s - 1 + w;
      // The cut must leave the rest shorter, however narrow the unit.
      const int32_t lo = std::max(s - 1 + w / 2, s + (c ? 1 : 0));
      int32_t b = hi;
      bool at_blank = false;
      for (int32_t q = hi; q >= lo; --q) {
        if (item[static_cast<size_t>(q - 1)] == ' ') {
          b = q;
          at_blank = true;
          break;
        }
      }
      b = std::min(std::max(b, s + (c ? 1 : 0)), l);
      // A hard cut is moved back to the first byte of a character of several
      // bytes (UTF-8) rather than split it: each line stays text.  (The rest
      // begins at the cut with "!" in front, else after it.)
      if (!at_blank) {
        const auto first_after = [&](int32_t cut) { return c ? cut - 1 : cut; };
        int32_t nb = b;
        while (nb > s + (c ? 1 : 0) && inside_character(item, static_cast<size_t>(first_after(nb)))) --nb;
        if (!inside_character(item, static_cast<size_t>(first_after(nb)))) b = nb;
      }
      std::string out;
      int32_t next;
      if (c) {
        // "!" in front: the line holds "!" and the characters before the
        // cut, the rest begins with the character at the cut.
        out = "!" + item.substr(static_cast<size_t>(s - 1), static_cast<size_t>(b - s));
        next = b;
      } else {
        out = item.substr(static_cast<size_t>(s - 1), static_cast<size_t>(b - s + 1));
        next = b + 1;
      }
      if (!emit_(out)) return false;
      s = next;
      c = p.cont();
      const int32_t r = l - s + 1;
      if (r + (c ? 1 : 0) <= w) {
        p.line = (c ? "!" : "") + item.substr(static_cast<size_t>(s - 1));
        return true;
      }
    }
  }

  // --- end of the message ----------------------------------------------------------
  bool finish_() {
    Pass& p = *p_;
    if (p.line.empty()) {
      if (p.pending || p.no_layout) return emit_(" ");
      return true;
    }
    std::string s = p.line;
    p.line.clear();
    if (p.cont() && !is_comment(s)) s = " !" + s;
    return emit_line_(s);
  }

  // Writes a current line.  The " !" mark of a continued comment can make it
  // longer than the width (at the end of the message, or for the rest after
  // a break mark behind a lone "!"); such a line is wrapped again as a
  // comment so that it still fits: a line the line writer refused would turn
  // ordinary output into a fatal error.
  bool emit_line_(std::string s) {
    const int32_t w = p_->width;
    // Trailing blanks are never written, so they do not make a line too
    // long.
    const size_t e = s.find_last_not_of(' ');
    if (e != std::string::npos) s.resize(e + 1);
    while (w >= 3 && static_cast<int32_t>(s.size()) > w) {
      int32_t b = 0;
      for (int32_t q = w; q >= std::max(w / 2, 3); --q) {
        if (s[static_cast<size_t>(q - 1)] == ' ') {
          b = q;
          break;
        }
      }
      std::string head, rest;
      if (b > 0) {
        // Cut at the blank, which begins the next comment line after "!".
        head = s.substr(0, static_cast<size_t>(b - 1));
        rest = "!" + s.substr(static_cast<size_t>(b - 1));
      } else {
        // (Not inside a character of several bytes.)
        int32_t cut = w;
        while (cut > 3 && inside_character(s, static_cast<size_t>(cut))) --cut;
        if (inside_character(s, static_cast<size_t>(cut))) cut = w;
        head = s.substr(0, static_cast<size_t>(cut));
        rest = "!" + s.substr(static_cast<size_t>(cut));
      }
      if (!emit_(head)) return false;
      s = rest;
    }
    return emit_(s);
  }

  CChr strings_[3];
  int32_t ints_[2];
  float reals_[2];
  Chr err_;
  Pass* p_ = nullptr;
};

}  // namespace

Text<15> real_field15(float value) {
  Text<15> field;
  if (!std::isfinite(value)) {
    field = std::string(15, '*');
    return field;
  }
  if (value == 0.0f) {
    field = "  0.0000000    ";
    return field;
  }
  const bool neg = std::signbit(value);
  // Round once to eight significant figures; the form is chosen from the
  // rounded value.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7e", std::fabs(static_cast<double>(value)));
  const std::string e(buf);
  const size_t epos = e.find('e');
  std::string digits;
  for (size_t i = 0; i < epos; ++i)
    if (e[i] != '.') digits += e[i];
  const int exp10 = std::stoi(e.substr(epos + 1));
  std::string s;
  if (exp10 >= -1 && exp10 <= 7) {
    if (exp10 == -1) {
      s = "0." + digits;
    } else {
      s = digits.substr(0, static_cast<size_t>(exp10 + 1)) + "." +
          digits.substr(static_cast<size_t>(exp10 + 1));
    }
    if (neg) s = "-" + s;
    field = std::string(11 - s.size(), ' ') + s + "    ";
  } else {
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    s = digits.substr(0, 1) + "." + digits.substr(1) + "0" + ebuf;
    if (neg) s = "-" + s;
    field = std::string(15 - s.size(), ' ') + s;
  }
  return field;
}

void KQTOG(CChr dest, int32_t unit, CChr text1, CChr text2, CChr text3,
           CChr string1, CChr string2, CChr string3, int32_t integer1,
           int32_t integer2, float real1, float real2, Chr err) {
  if (isfatal(err)) {
    // A routine prints its explanation before it sets its code: a call in
    // a fatal state is a fault of the program, and the run is stopped.
    KQTOWE("t", 0, "x", " ");
    KQTOWE("t", 0, "x", "(Stopping because KQTOG called in a fatal error situation.)");
    KQTOWE("t", 0, "x", err);
    Text<kErrLen> stop_err("E-Fatal error at start of KQTOG");
    KQSTOP(stop_err);
  }
  const char d = dest.first();
  const int outputs = d == 'b' ? 2 : 1;
  int32_t widths[2] = {kTerminalWidth, kTerminalWidth};
  const bool terminal_only = d == 't' || (d == 'u' && unit == 0);
  if (!terminal_only) {
    int32_t w = 0;
    KQWIDE(unit, w, err);
    if (failed(err, "KQTOG")) return;
    if (w <= 0) {
      internal_error("E Output width not positive integer", "KQTOG", err);
      return;
    }
    widths[outputs - 1] = w;
  }
  Formatter f(string1, string2, string3, integer1, integer2, real1, real2, err);
  for (int o = 0; o < outputs; ++o) {
    Pass p;
    const bool terminal = d == 't' || (d == 'b' && o == 0) || (d == 'u' && unit == 0);
    p.dest = d == 'b' ? (o == 0 ? 't' : 'f') : d;
    p.unit = unit;
    p.mode = terminal ? 'x' : 'a';
    p.width = terminal ? widths[o] - 1 : widths[o];
    if (!f.run(p, text1, text2, text3)) return;
  }
}

void KQTO(CChr text, Chr err) {
  KQTOG("t", 0, text, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQTO")) return;
}

void KQTO1(CChr text, CChr string, int32_t integer, Chr err) {
  KQTOG("t", 0, text, R"(\x)", R"(\x)", string, " ", " ", integer, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQTO1")) return;
}

void KQTO2(CChr text1, CChr text2, CChr string1, CChr string2, int32_t integer1,
           int32_t integer2, Chr err) {
  KQTOG("t", 0, text1, text2, R"(\x)", string1, string2, " ", integer1, integer2, 0.0f, 0.0f,
        err);
  if (failed(err, "KQTO2")) return;
}

}  // namespace qm
