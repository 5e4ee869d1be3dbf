// Fixed-length text fields.
//
// Every text of the program that has a declared length (names, headers,
// messages, the error string, file names) is a field of that many bytes,
// blank-padded.  Assignment pads with blanks or cuts; comparison treats the
// shorter text as padded with blanks.  Positions are 1-based.
//
//   Chr    mutable view of a field somebody owns (an argument "by reference")
//   CChr   read-only view; made implicitly from literals, std::string, Chr
//   Text<N> an owning field of N bytes, initially all blank
//   VText  an owning field whose length is chosen at run time
//
// Views are cheap to copy and are passed by value: a Chr argument refers to
// the caller's field, just as a by-reference character argument does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qm {

class Chr;

class CChr {
public:
  constexpr CChr() = default;
  constexpr CChr(const char* p, int32_t n) : p_(p), n_(n < 0 ? 0 : n) {}
  CChr(const char* s) : p_(s), n_(static_cast<int32_t>(std::strlen(s))) {}  // NOLINT
  CChr(const std::string& s) : p_(s.data()), n_(static_cast<int32_t>(s.size())) {}  // NOLINT
  constexpr CChr(std::string_view s) : p_(s.data()), n_(static_cast<int32_t>(s.size())) {}  // NOLINT

  constexpr int32_t len() const { return n_; }
  constexpr const char* data() const { return p_; }
  // Character at 1-based position i.
  constexpr char at(int32_t i) const { return p_[i - 1]; }
  // First character, or blank for a field of length 0.
  constexpr char first() const { return n_ > 0 ? p_[0] : ' '; }
  // Positions i to j inclusive (1-based), clipped to the field.
  CChr sub(int32_t i, int32_t j) const;
  // Position of the last non-blank character; 0 for an all-blank field.
  int32_t len_trim() const;
  bool blank() const { return len_trim() == 0; }
  std::string str() const { return std::string(p_, static_cast<size_t>(n_)); }
  std::string trimmed() const { return std::string(p_, static_cast<size_t>(len_trim())); }
  std::string_view view() const { return std::string_view(p_, static_cast<size_t>(n_)); }

private:
  const char* p_ = "";
  int32_t n_ = 0;
};

class Chr {
public:
  constexpr Chr() = default;
  constexpr Chr(char* p, int32_t n) : p_(p), n_(n < 0 ? 0 : n) {}

  constexpr int32_t len() const { return n_; }
  constexpr char* data() const { return p_; }
  constexpr char& at(int32_t i) const { return p_[i - 1]; }
  constexpr char first() const { return n_ > 0 ? p_[0] : ' '; }
  Chr sub(int32_t i, int32_t j) const;
  int32_t len_trim() const { return CChr(*this).len_trim(); }
  bool blank() const { return len_trim() == 0; }
  std::string str() const { return std::string(p_, static_cast<size_t>(n_)); }
  std::string trimmed() const { return CChr(*this).trimmed(); }

  // Whole-field assignment: copy, then pad with blanks or cut.  Overlapping
  // source and destination are allowed.
  void assign(CChr src) const;
  // Fill the whole field with one character.
  void fill(char c) const { if (n_ > 0) std::memset(p_, c, static_cast<size_t>(n_)); }
  void blank_out() const { fill(' '); }

  operator CChr() const { return CChr(p_, n_); }  // NOLINT

private:
  char* p_ = nullptr;
  int32_t n_ = 0;
};

// Blank-padded equality: the shorter text counts as followed by blanks.
bool eq(CChr a, CChr b);
inline bool ne(CChr a, CChr b) { return !eq(a, b); }
// Blank-padded ordering as character codes (unsigned bytes): <0, 0, >0.
int compare(CChr a, CChr b);

template <int32_t N>
class Text {
  static_assert(N >= 0, "a field length is not negative");

public:
  Text() { std::memset(buf_, ' ', N); }
  Text(CChr s) { Chr(buf_, N).assign(s); }              // NOLINT
  Text(const char* s) { Chr(buf_, N).assign(CChr(s)); }  // NOLINT
  Text(const Text& o) = default;
  Text& operator=(const Text& o) = default;
  Text& operator=(CChr s) { Chr(buf_, N).assign(s); return *this; }
  Text& operator=(const char* s) { return *this = CChr(s); }

  static constexpr int32_t length = N;
  int32_t len() const { return N; }
  char* data() { return buf_; }
  const char* data() const { return buf_; }
  char& at(int32_t i) { return buf_[i - 1]; }
  char at(int32_t i) const { return buf_[i - 1]; }
  char first() const { return N > 0 ? buf_[0] : ' '; }
  Chr ref() { return Chr(buf_, N); }
  Chr sub(int32_t i, int32_t j) { return ref().sub(i, j); }
  CChr sub(int32_t i, int32_t j) const { return CChr(*this).sub(i, j); }
  int32_t len_trim() const { return CChr(*this).len_trim(); }
  bool blank() const { return len_trim() == 0; }
  std::string str() const { return std::string(buf_, N); }
  std::string trimmed() const { return CChr(*this).trimmed(); }
  void blank_out() { std::memset(buf_, ' ', N); }

  operator Chr() { return Chr(buf_, N); }               // NOLINT
  operator CChr() const { return CChr(buf_, N); }       // NOLINT

private:
  char buf_[N > 0 ? N : 1];
};

class VText {
public:
  VText() = default;
  explicit VText(int32_t n) : s_(static_cast<size_t>(n < 0 ? 0 : n), ' ') {}
  VText(int32_t n, CChr init) : VText(n) { ref().assign(init); }
  VText& operator=(CChr s) { ref().assign(s); return *this; }
  // Change the declared length; the text is kept as far as it fits.
  void resize(int32_t n) { s_.resize(static_cast<size_t>(n < 0 ? 0 : n), ' '); }

  int32_t len() const { return static_cast<int32_t>(s_.size()); }
  char* data() { return s_.data(); }
  const char* data() const { return s_.data(); }
  char& at(int32_t i) { return s_[static_cast<size_t>(i - 1)]; }
  char at(int32_t i) const { return s_[static_cast<size_t>(i - 1)]; }
  char first() const { return s_.empty() ? ' ' : s_[0]; }
  Chr ref() { return Chr(s_.data(), len()); }
  Chr sub(int32_t i, int32_t j) { return ref().sub(i, j); }
  int32_t len_trim() const { return CChr(*this).len_trim(); }
  bool blank() const { return len_trim() == 0; }
  const std::string& str() const { return s_; }
  std::string trimmed() const { return CChr(*this).trimmed(); }
  void blank_out() { std::fill(s_.begin(), s_.end(), ' '); }

  operator Chr() { return ref(); }                      // NOLINT
  operator CChr() const { return CChr(s_.data(), len()); }  // NOLINT

private:
  std::string s_;
};

}  // namespace qm
