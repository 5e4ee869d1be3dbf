// Whole files as strings of bytes, for tests that make their input files
// byte by byte and compare what the program wrote.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace qm::testsupport {

// The whole content of a file ("" when it cannot be read).
inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Makes bytes the whole content of a file.
inline void spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// The bytes in hexadecimal, two digits a byte, separated by blanks.
inline std::string hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

}  // namespace qm::testsupport
