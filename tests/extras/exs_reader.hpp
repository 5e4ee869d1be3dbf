// A small reader of the EXS file for the tests, keeping the file's reading
// discipline: one action header, then the records of its code read item by
// item in order (a reader may stop before a record's end; the difference-
// subset record is read in two steps with one step back).  Each action is
// rendered as text: the code, then per record its items joined by ",",
// characters with their trailing blanks cut, records joined by " | ".
// The sizes of all records read are kept, in file order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/record_layout.hpp"

namespace qm::extrastest {

class ExsReader {
public:
  explicit ExsReader(int32_t unit) : unit_(unit) {}

  // The next action ("" at the end of the file or after a fault, which is
  // a test failure).
  std::string next() {
    out_.clear();
    if (!record()) return "";
    const std::string blanks = c(4);
    const std::string code = c(2);
    if (blanks != "" || !ok_) return fail("no action header");
    out_ = code;
    if (code == "dn") return out_;
    if (code == "st") {
      if (!record()) return "";
      items("i c12 i c1 c1 c1 i c4 i i i i i c6 c1 i i i");
    } else if (code == "ss") {
      if (!record()) return "";
      const std::string k = items("i c1 i c1");
      const char stype = fields_[1].empty() ? ' ' : fields_[1][0];
      const char kind = fields_[3].empty() ? ' ' : fields_[3][0];
      (void)k;
      if (kind == 'C') {
        // The first four items to learn m, one record back, then the whole.
        if (!record()) return "";
        c(4);
        i();
        i();
        const int32_t m = i();
        if (!ok_ || records::backspace(unit_) != 0) return fail("difference record");
        sizes_.pop_back();
        if (!record()) return "";
        std::string layout = "i i i";
        for (int32_t j = 0; j < m; ++j) layout += " i";
        items(layout + " c12 c12");
      } else if (stype == 'n') {
        if (!record()) return "";
        items("i i i c1 i c4 c12 c12");
      } else if (stype == 'i') {
        if (!record()) return "";
        items("i i i c1 c12 c12");
      } else {
        return fail("E-Unexpected SETTP");
      }
    } else if (code == "tr") {
      if (!record()) return "";
      items("c4 i i");
    } else if (code == "3t") {
      if (!record()) return "";
      items("c2 i");
      const std::string wk = fields_[0];
      if (wk != "wr" && wk != "ds" && wk != "wm") return fail("E-Unexpected IGTYPE");
      if (wk == "wm") {
        if (!record()) return "";
        items("c1 i c12 i i i");
      }
      // The description record, item 4 the length of item 5.
      if (!record()) return "";
      out_ += " | ";
      if (c(4) != "") ok_ = false;
      const std::string actp = c(1);
      const int32_t csno = i();
      const int32_t n = i();
      out_ += actp + "," + std::to_string(csno) + "," + std::to_string(n);
      if (n < 0 || n > 7) return fail("argument count");
      for (int32_t a = 0; a < n; ++a) out_ += "," + std::to_string(i());
      more("i i c1 c4 c4 i c1 i i c12 i c1 c3 c1 i c1 i");
      out_ += "," + c(80);
      const int32_t L = fields_.size() > 5 ? std::max(0, std::stoi(fields_[5])) : 0;
      if (wk == "wr" || wk == "wm") {
        if (!record()) return "";
        out_ += " | '" + raw(L) + "'";
      }
      if (actp == "c") {
        if (!record()) return "";
        std::string layout = "i";
        for (int32_t a = 0; a < n; ++a) layout += " i";
        items(layout);
      } else if (actp == "S") {
        if (!record()) return "";
        std::string layout;
        for (int32_t a = 0; a < 3 * n; ++a) layout += a == 0 ? "i" : " i";
        if (n > 0) items(layout); else items("");
        const int32_t m = i();
        if (m < 0 || m > 60) return fail("map count");
        out_ += "," + std::to_string(m);
        for (int32_t j = 0; j < m + 1; ++j) out_ += "," + std::to_string(i());
      } else if (actp != "s") {
        return fail("E-Unexpected ACTP");
      }
    } else {
      return fail("E-Unexpected ACTP on extra (EXS) file");
    }
    return ok_ ? out_ : fail("short record");
  }

  // Every action up to and including "dn", joined by newlines.
  std::string all() {
    std::string s;
    for (;;) {
      const std::string a = next();
      if (a.empty()) break;
      s += a + "\n";
      if (a == "dn") break;
    }
    return s;
  }

  const std::vector<int64_t>& sizes() const { return sizes_; }

private:
  bool record() {
    int64_t len = 0;
    const int32_t st = records::read_some(unit_, buf_, sizeof buf_, len);
    if (st != 0) {
      if (st != -1) ADD_FAILURE() << "read status " << st;
      ok_ = false;
      return false;
    }
    len_ = len;
    at_ = 0;
    sizes_.push_back(len);
    return true;
  }
  // The record's leading blanks, then its items by layout: "i" an integer,
  // "c<w>" w characters, separated by blanks.
  std::string items(const std::string& layout) {
    if (c(4) != "") ok_ = false;
    out_ += " | ";
    fields_.clear();
    put(layout, true);
    return out_;
  }
  // More items of the same record; fields_ then holds only these.
  void more(const std::string& layout) {
    fields_.clear();
    put(layout, false);
  }
  void put(const std::string& layout, bool first) {
    size_t k = 0;
    bool lead = first;
    while (k < layout.size()) {
      size_t e = layout.find(' ', k);
      if (e == std::string::npos) e = layout.size();
      const std::string t = layout.substr(k, e - k);
      k = e + 1;
      if (t.empty()) continue;
      const std::string v = t == "i" ? std::to_string(i()) : c(std::stoi(t.substr(1)));
      fields_.push_back(v);
      if (!lead) out_ += ",";
      lead = false;
      out_ += v;
    }
  }
  std::string raw(int32_t n) {
    if (at_ + 4 + n > len_) {
      ok_ = false;
      return "";
    }
    std::string s(buf_ + at_ + 4, static_cast<size_t>(n));
    at_ += 4 + n;
    return s;
  }
  std::string c(int32_t n) {
    if (at_ + n > len_) {
      ok_ = false;
      return "";
    }
    std::string s(buf_ + at_, static_cast<size_t>(n));
    at_ += n;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int32_t i() {
    if (at_ + 4 > len_) {
      ok_ = false;
      return 0;
    }
    int32_t v = 0;
    std::memcpy(&v, buf_ + at_, 4);
    at_ += 4;
    return v;
  }
  std::string fail(const std::string& why) {
    ADD_FAILURE() << "EXS reader: " << why << " after " << out_;
    ok_ = false;
    return "";
  }

  int32_t unit_;
  char buf_[1024];
  int64_t len_ = 0, at_ = 0;
  bool ok_ = true;
  std::string out_;
  std::vector<std::string> fields_;
  std::vector<int64_t> sizes_;
};

}  // namespace qm::extrastest
