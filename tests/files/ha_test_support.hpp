// Helpers of the tests of Header Array arrays, on top of the files fixture:
// new Header Array files on pool units, the records of a file as byte
// strings read back through the record layer, and fields of those records
// (the bytes of records are made with record_bytes.hpp).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"
#include "record_bytes.hpp"

namespace qm::filestest {

class HaTest : public FilesTest {
protected:
  // A new Header Array file on a unit of the pool.
  int32_t new_file(const std::string& name) {
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, name, "new", "header", ok, err);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  // The records of a file written through the record layer (the unit is
  // rewound first and left at the start).
  std::vector<std::string> records_of(int32_t u) {
    std::vector<std::string> v;
    records::rewind(u);
    for (;;) {
      int64_t len = 0;
      if (records::next_length(u, len) != 0) break;
      std::string r(static_cast<size_t>(len), '\0');
      if (records::read(u, r.data(), len) != 0) break;
      v.push_back(r);
    }
    records::rewind(u);
    return v;
  }
  // Replaces the records of the file on u by `recs` and rewinds it.
  void rewrite(int32_t u, const std::vector<std::string>& recs) {
    records::rewind(u);
    for (const auto& r : recs) records::write(u, r.data(), static_cast<int64_t>(r.size()));
    records::endfile(u);
    records::rewind(u);
  }
};

// The 4-byte integers of a record from byte offset `at` on, `n` of them.
inline std::vector<int32_t> ints_at(const std::string& rec, size_t at, size_t n) {
  std::vector<int32_t> v;
  for (size_t i = 0; i < n; ++i) v.push_back(at + 4 * i + 4 <= rec.size() ? recbytes::as_i32(rec, at + 4 * i) : 0);
  return v;
}
// The record with the 4-byte integer at byte offset `at` replaced by v.
inline std::string put32(std::string rec, size_t at, int32_t v) {
  std::memcpy(rec.data() + at, &v, 4);
  return rec;
}

}  // namespace qm::filestest
