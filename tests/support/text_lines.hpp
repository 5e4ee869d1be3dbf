// Texts as the tests look at them: split into lines, searched for a piece.
// Shared by every test program (the tests folder is on their include path).
#pragma once

#include <string>
#include <vector>

namespace qm::testsupport {

// The lines of a text, split at each LF; a last line without its LF counts,
// an empty text has no lines.
inline std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == '\n') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

// Whether every character of the text is whole (UTF-8): no byte of a
// character of several bytes is cut from its first, none stands alone.
inline bool whole_characters(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The text with the breaks that the terminal's width made undone: each LF
// together with the one blank that opens the next line.  The program
// breaks a long name (a folder, a file) where it reaches the width, and
// where that is depends on the folder the tests run in.
inline std::string unbroken(const std::string& s) {
  std::string flat;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') {
      if (i + 1 < s.size() && s[i + 1] == ' ') ++i;
      continue;
    }
    flat += s[i];
  }
  return flat;
}

// The text without blanks and line breaks: for a line such as "Current
// directory is: <folder>", which puts a folder too long for it on lines of
// its own, losing the blank where it broke.
inline std::string squeezed(const std::string& s) {
  std::string v;
  for (char c : s)
    if (c != ' ' && c != '\n') v += c;
  return v;
}

// Whether part stands anywhere in text.
inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// How many times piece stands in text (overlapping places counted).
inline int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace qm::testsupport
