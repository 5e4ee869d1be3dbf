// The Auxiliary Statement file qm4471.axs: binary sequential records in
// the marked layout, in blocks found by their 4-character headers: the head
// blocks XSVN, BENF, JVEN, BPNF, the element names BFE , the statement
// records of a sweep BCBC, the general submatrices BEQS, the updated-data
// writes BUPD and the update after extrapolation BUDX (docs/INSTANCE.md,
// section 8).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm::instance {

// The bytes of one record, built field by field: integers 4-byte
// little-endian, texts blank-padded or cut to their width.
class RecordBytes {
public:
  RecordBytes& tag() { return text("    ", 4); }
  RecordBytes& i32(int32_t v);
  RecordBytes& text(const std::string& s, size_t width);
  RecordBytes& ch(char c) { return text(std::string(1, c), 1); }
  const std::vector<char>& bytes() const { return b_; }
private:
  std::vector<char> b_;
};

// The records of the whole file, in order (a block header is a record of
// its 4 characters alone).
std::vector<RecordBytes> auxiliary_statement_records();

// Writes the Auxiliary Statement file at path; the file layer must be set
// up (output_setup).
void write_auxiliary_statements(const std::string& path, Chr err);

}  // namespace qm::instance
