// WRPARL: heading templates with parameters and justify groups.
#include "text/layout_templates.hpp"

#include <algorithm>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

constexpr int32_t kBuffer = 200;
constexpr int32_t kLevels = 4;

// The working state of one level: the template part it covers, the group
// code opened at it and what it has placed so far.
struct Level {
  int32_t scan = 0;   // last template position consumed
  int32_t end = 0;    // last template position of this level
  char code = 'N';    // letter of the group opened at this level
  char buf[kBuffer];  // its output, positions 1 ... kBuffer
  int32_t out = 0;    // last buffer position written
  int32_t width = 0;  // field width

  void reset(int32_t w) {
    std::fill(buf, buf + kBuffer, ' ');
    out = 0;
    width = w;
    code = 'N';
  }
  bool full() const { return out >= width; }
  // Appends text after the output position, cut at the field width.
  void put(const char* p, int32_t n) {
    for (int32_t k = 0; k < n && out < width && out < kBuffer; ++k) buf[out++] = p[k];
  }
};

// Position (1-based) of the first occurrence of pat in t[from ... to], 0
// when there is none.
int32_t find(CChr t, int32_t from, int32_t to, const char* pat) {
  const int32_t n = static_cast<int32_t>(std::char_traits<char>::length(pat));
  for (int32_t p = from; p + n - 1 <= to; ++p) {
    bool match = true;
    for (int32_t k = 0; k < n && match; ++k) match = t.at(p + k) == pat[k];
    if (match) return p;
  }
  return 0;
}

// The decimal integer of t[from ... to]: an optional sign and at least one
// digit; false for anything else or a value beyond 9 digits.
bool read_integer(CChr t, int32_t from, int32_t to, int64_t& value) {
  int32_t p = from;
  bool neg = false;
  if (p <= to && (t.at(p) == '+' || t.at(p) == '-')) {
    neg = t.at(p) == '-';
    ++p;
  }
  if (p > to || to - p + 1 > 9) return false;
  int64_t v = 0;
  for (; p <= to; ++p) {
    const char c = t.at(p);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = neg ? -v : v;
  return true;
}

class Expander {
public:
  Expander(CChr line, const CharArray& params, int32_t nparams, const int32_t* lengths,
           int32_t width)
      : t_(line), params_(params), nparams_(nparams), lengths_(lengths), width_(width) {}

  // The printed text of the template line.
  std::string expand() {
    for (Level& l : lv_) l.reset(width_);
    lv_[0].scan = 0;
    lv_[0].end = t_.len();
    int32_t cur = 1;
    while (cur >= 1) {
      const bool opened = process(cur);
      if (opened) {
        ++cur;
        continue;
      }
      if (cur == 1) break;
      // Close the level into the one below it.
      merge(cur);
      --cur;
      if (level(cur).full()) break;
    }
    Level& top = lv_[0];
    // A centred group may stand beyond the output position.
    int32_t n = kBuffer;
    while (n > 0 && top.buf[n - 1] == ' ') --n;
    n = std::min(n, width_ - 1);
    return std::string(top.buf, static_cast<size_t>(std::max(n, 0)));
  }

private:
  Level& level(int32_t k) { return lv_[k - 1]; }

  // Plain template text t[a ... b] into the level; at the declared end of
  // the line its trailing blanks are left out (one character stays).
  void plain(Level& l, int32_t a, int32_t b) {
    if (a > b) return;
    if (b == t_.len()) {
      int32_t e = b;
      while (e > a && t_.at(e) == ' ') --e;
      b = e;
    }
    l.put(t_.data() + a - 1, b - a + 1);
  }

  // Works through the current level's segment; true when it opened a
  // group (the next level is then the current one).
  bool process(int32_t cur) {
    Level& l = level(cur);
    while (l.scan < l.end && !l.full()) {
      const int32_t from = l.scan + 1;
      const int32_t to = l.end;
      char letter = 'N';
      int32_t p = 0;
      for (const char* code : {"%L(", "%C(", "%R("}) {
        p = find(t_, from, to, code);
        if (p > 0) {
          letter = code[1];
          break;
        }
      }
      if (p == 0) p = find(t_, from, to, "%");
      if (p == 0) {
        plain(l, from, to);
        l.scan = to;
        continue;
      }
      if (letter != 'N') {
        if (cur == kLevels) {
          plain(l, from, p + 2);
          l.scan = p + 2;
          continue;
        }
        if (to - p + 1 < 6) {
          plain(l, from, to);
          l.scan = to;
          continue;
        }
        const char close[] = {'%', letter, ')', '\0'};
        const int32_t q = find(t_, p + 3, to, close);
        if (q == 0) {
          plain(l, from, p + 2);
          l.scan = p + 2;
          continue;
        }
        plain(l, from, p - 1);
        if (q == p + 3) {
          l.scan = p + 5;
          continue;
        }
        l.code = letter;
        Level& next = level(cur + 1);
        next.reset(width_);
        next.scan = p + 2;
        next.end = q - 1;
        l.scan = q + 2;
        return true;
      }
      // A single "%": a parameter reference or plain text.
      if (p == to) {
        plain(l, from, to);
        l.scan = to;
        continue;
      }
      if (t_.at(p + 1) == ' ') {
        plain(l, from, p + 1);
        l.scan = p + 1;
        continue;
      }
      int32_t e = p + 1;
      while (e + 1 <= to && t_.at(e + 1) != ' ') ++e;
      int64_t n = 0;
      if (!read_integer(t_, p + 1, e, n) || n < 1 || n > nparams_) {
        plain(l, from, p);
        l.scan = p;
        continue;
      }
      plain(l, from, p - 1);
      const int32_t len = std::min(lengths_[n - 1], params_.len());
      if (len > 0) l.put(params_(static_cast<int64_t>(n)).data(), len);
      l.scan = e;
    }
    return false;
  }

  // Merges level k's text into level k - 1 by the code opened there.
  void merge(int32_t k) {
    Level& g = level(k);
    Level& r = level(k - 1);
    const int32_t glen = g.out;
    switch (r.code) {
      case 'L':
        r.put(g.buf, glen);
        break;
      case 'C': {
        const int32_t start = std::max((width_ - glen) / 2, 0);
        for (int32_t i = 0; i < glen && start + i < kBuffer; ++i) r.buf[start + i] = g.buf[i];
        break;
      }
      case 'R': {
        const int32_t first = std::max(r.width - glen + 1, r.out + 1);
        for (int32_t pos = first; pos <= r.width && pos <= kBuffer; ++pos)
          r.buf[pos - 1] = g.buf[pos - first];
        r.width = first - 1;
        break;
      }
      default:
        bad_code_ = true;
        break;
    }
    r.code = 'N';
  }

public:
  bool bad_code_ = false;

private:
  CChr t_;
  const CharArray& params_;
  int32_t nparams_;
  const int32_t* lengths_;
  int32_t width_;
  Level lv_[kLevels];
};

}  // namespace

void WRPARL(int32_t unit, int32_t nlines, const CharArray& lines, int32_t first, int32_t last,
            const CharArray& params, int32_t nparams, const int32_t* lengths, int32_t width,
            Chr err) {
  const int32_t w = std::clamp(width, 1, kBuffer);
  for (int32_t k = std::max(first, 1); k <= std::min(last, nlines); ++k) {
    Expander x(lines(static_cast<int64_t>(k)), params, nparams, lengths, w);
    const std::string text = x.expand();
    if (x.bad_code_) {
      internal_error("E - Invalid format at nested level", "WRPARL", err);
      return;
    }
    KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "WRPARL")) return;
  }
}

}  // namespace qm
