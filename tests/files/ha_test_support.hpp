// Helpers of the tests of Header Array arrays, on top of the files fixture:
// new Header Array files on pool units, the records of a file as byte
// strings read back through the record layer, and fields of those records
// (the bytes of records are made with record_bytes.hpp).
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"
#include "record_bytes.hpp"
#include "runctl/array7.hpp"
#include "support/record_reads.hpp"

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
    records::rewind(u);
    std::vector<std::string> v = testsupport::remaining_records(u);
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

// The set tables given to the writer of "RE" arrays (PUT7RE): set k's
// name, letter, size and the position of its first element name, and the
// element list filled in order.
struct WriterSets {
  CharArray names{12, {7}}, letters{1, {7}}, elist{12, {20}};
  int32_t sizes[7] = {}, elad[7] = {};
  int32_t nelist = 0;
  void set(int32_t k, const char* name, char letter, int32_t size, int32_t first) {
    names(k).assign(name);
    letters(k).at(1) = letter;
    sizes[k - 1] = size;
    elad[k - 1] = first;
  }
  void elements(std::initializer_list<const char*> e) {
    for (const char* s : e) elist(++nelist).assign(s);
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
