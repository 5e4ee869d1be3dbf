// Whole files as strings of bytes, for tests that make their input files
// byte by byte and compare what the program wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A record of a file in the marked record layout: where it begins (its
// length field), the offset and the length of its data, and the offset
// after it (past its trailing field).
struct MarkedRecord {
  size_t start, at, len, end;
};

// The records of a file in the marked record layout, after its first byte.
inline std::vector<MarkedRecord> marked_records(const std::string& f) {
  std::vector<MarkedRecord> v;
  size_t p = 1;
  while (p < f.size()) {
    const int n = static_cast<unsigned char>(f[p]) & 3;
    uint64_t w = 0;
    for (int i = 0; i <= n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(f[p + i])) << (8 * i);
    const size_t len = static_cast<size_t>(w >> 2), data = p + 1 + n;
    const uint64_t t = len + n + 1;
    const size_t end = data + len + (t < 64 ? 1 : t < 16384 ? 2 : t < 4194304 ? 3 : 4);
    v.push_back({p, data, len, end});
    p = end;
  }
  return v;
}

}  // namespace qm::testsupport
