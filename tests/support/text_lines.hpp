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

// Whether part stands anywhere in text.
inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace qm::testsupport
