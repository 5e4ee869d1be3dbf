// Header Array files a run wrote, read back through the project's own
// record layer and array readers: the records of one array, the headers of
// a file, the strings of a character array.  The unit pool must have been
// begun in the test's process (instance::output_setup, for example).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/ha_char_arrays.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/close_sequential.hpp"
#include "support/record_reads.hpp"

namespace qm::drivertest {

// Every record of the file, as bytes; empty when it cannot be opened.
inline std::vector<std::string> file_records(const std::filesystem::path& file) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  std::vector<std::string> all;
  if (records::open(u, file.string(), unitio::Access::read) == 0) {
    all = testsupport::remaining_records(u);
    records::close(u, false);
  }
  KQUNIT("end", u, err);
  return all;
}

// The records of the array at header (its header record excluded, up to
// the next record of four bytes, the next header), as bytes; empty when it
// is missing.
inline std::vector<std::string> array_records(const std::filesystem::path& file,
                                              const std::string& header) {
  const std::vector<std::string> all = file_records(file);
  std::vector<std::string> v;
  for (size_t k = 0; k < all.size(); ++k) {
    if (all[k] != header) continue;
    for (size_t j = k + 1; j < all.size() && all[j].size() != 4; ++j) v.push_back(all[j]);
    break;
  }
  return v;
}

// The headers of the file in their order (its records of four bytes).
inline std::vector<std::string> array_headers(const std::filesystem::path& file) {
  std::vector<std::string> v;
  for (const std::string& r : file_records(file))
    if (r.size() == 4) v.push_back(r);
  return v;
}

// The arrays of the file by header, in their order, the creation and
// history arrays (XX...) left out: they carry the clock (and the method).
inline std::vector<std::pair<std::string, std::vector<std::string>>> clockless_arrays(
    const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::vector<std::string>>> v;
  for (const std::string& h : array_headers(file))
    if (h.compare(0, 2, "XX") != 0) v.emplace_back(h, array_records(file, h));
  return v;
}

// The strings of the character array at header, blanks at their ends cut;
// empty when the file or the header is missing.
inline std::vector<std::string> array_strings(const std::filesystem::path& file,
                                              const std::string& header) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, file.string(), "old", "header", ok, err);
  std::vector<std::string> v;
  if (ok) {
    constexpr int32_t kCap = 1000;
    CharArray strings(12, {Dim(kCap)});
    int32_t n = 0, slen = 0;
    Text<70> longname;
    GETCVN(u, header, strings, kCap, 1, n, slen, longname, err);
    for (int32_t i = 1; !isfatal(err) && i <= n; ++i) v.push_back(strings(i).trimmed());
    ErrText e2;
    CLSEQ(u, "keep", e2);
  }
  ErrText e3;
  KQUNIT("end", u, e3);
  return v;
}

}  // namespace qm::drivertest
