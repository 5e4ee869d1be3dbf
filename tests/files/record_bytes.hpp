// Test data for the Header Array and blocked-record tests, made byte by byte
// here (independently of the record layer): records in the marked layout,
// the header and second records of arrays, blocked records, and a reader
// that splits a file back into its records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qm::recbytes {

inline std::string i32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

inline std::string f32(float v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

inline int32_t as_i32(const std::string& s, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// A length field of the marked layout: 4*v + n in n + 1 bytes, least
// significant first (forward) or most significant first (reverse).
inline std::string field(int64_t v, bool reverse) {
  const int n = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
  const uint64_t w = static_cast<uint64_t>(4 * v + n);
  std::string s;
  for (int i = 0; i <= n; ++i) s += static_cast<char>((w >> (8 * i)) & 0xFF);
  if (reverse) s = std::string(s.rbegin(), s.rend());
  return s;
}

// One record of the marked layout.
inline std::string rec(const std::string& data) {
  const std::string lead = field(static_cast<int64_t>(data.size()), false);
  return lead + data + field(static_cast<int64_t>(data.size() + lead.size()), true);
}

// A whole file: the marker and the records.
inline std::string marked_file(const std::vector<std::string>& records) {
  std::string s = "\xFD";
  for (const auto& r : records) s += rec(r);
  return s;
}

// The data of each record of a marked file (empty on a framing fault).
inline std::vector<std::string> split_records(const std::string& f) {
  std::vector<std::string> out;
  if (f.empty() || static_cast<unsigned char>(f[0]) != 0xFD) return out;
  size_t p = 1;
  while (p < f.size()) {
    const unsigned char b0 = static_cast<unsigned char>(f[p]);
    const int n = b0 & 3;
    if (p + 1 + n > f.size()) return {};
    uint64_t w = 0;
    for (int i = 0; i <= n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(f[p + i])) << (8 * i);
    const size_t len = static_cast<size_t>(w >> 2);
    const size_t data = p + 1 + n;
    if (data + len > f.size()) return {};
    out.push_back(f.substr(data, len));
    const size_t trail = field(static_cast<int64_t>(len + n + 1), true).size();
    p = data + len + trail;
  }
  return out;
}

inline std::string pad(const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}

// The second record of an array.
inline std::string second(const std::string& type, const std::string& longname,
                          const std::vector<int32_t>& dims, const std::string& tag = "    ",
                          const std::string& storage = "FULL") {
  std::string s = tag + type + storage + pad(longname, 70) + i32(static_cast<int32_t>(dims.size()));
  for (int32_t d : dims) s += i32(d);
  return s;
}

// A blocked record [tag | to come | total | count | values].
inline std::string block(int32_t tocome, int32_t total, int32_t count, const std::string& values,
                         const std::string& tag = "    ") {
  return tag + i32(tocome) + i32(total) + i32(count) + values;
}

// count integers 1, 2, ... from `from` as bytes.
inline std::string ints(int32_t from, int32_t count) {
  std::string s;
  for (int32_t i = 0; i < count; ++i) s += i32(from + i);
  return s;
}

// A small "1C" array: header, second record, one data record.
inline std::vector<std::string> strings_array(const std::string& header, const std::string& longname,
                                              const std::vector<std::string>& values, int32_t len) {
  std::string data;
  for (const auto& v : values) data += pad(v, static_cast<size_t>(len));
  const int32_t n = static_cast<int32_t>(values.size());
  return {header, second("1C", longname, {n, len}), block(1, n, n, data)};
}

// A small "2R" matrix: header, second record, one data record (the
// matrix-record layout: tag, to come, rows, columns, box, values).
inline std::vector<std::string> matrix_array(const std::string& header, int32_t rows, int32_t cols) {
  std::string data = std::string("    ") + i32(1) + i32(rows) + i32(cols) + i32(1) + i32(rows) + i32(1) + i32(cols);
  for (int32_t i = 0; i < rows * cols; ++i) data += f32(static_cast<float>(i));
  return {header, second("2R", "a matrix", {rows, cols}), data};
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace qm::recbytes
