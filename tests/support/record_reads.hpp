// The records of a file read back as byte strings through the record
// layer, for tests that check what was written record by record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/record_layout.hpp"

namespace qm::testsupport {

// The records from the unit's position to the end of the file (or up to
// the first that cannot be read), each as its bytes.
inline std::vector<std::string> remaining_records(int32_t unit) {
  std::vector<std::string> v;
  for (;;) {
    int64_t len = 0;
    if (records::next_length(unit, len) != 0) break;
    std::string r(static_cast<size_t>(len), '\0');
    if (records::read(unit, r.data(), len) != 0) break;
    v.push_back(r);
  }
  return v;
}

}  // namespace qm::testsupport
