// Message lines of the MA28 and MA30 routines (see ma28_lines.hpp).
#include "sparse/ma28_lines.hpp"

#include <string>

#include "runctl/messages.hpp"

namespace qm::ma28_detail {

// Sets integer fields into a 79-column message line and passes finished lines to the formatter.
int32_t put_int(Line79& line, int32_t col, int32_t width, int64_t value) {
  std::string digits = std::to_string(value);
  if (static_cast<int32_t>(digits.size()) > width) digits.assign(static_cast<size_t>(width), '*');
  // With col 31 and width 6, the value -12 fills columns 34 to 36 and 37 is returned.
  const int32_t from = col + width - static_cast<int32_t>(digits.size());
  for (int32_t i = 0; i < static_cast<int32_t>(digits.size()); ++i)
    if (from + i <= 79) line.at(from + i) = digits[static_cast<size_t>(i)];
  return col + width;
}

void print_line(const Line79& line, Chr err) { KQTO1("%t", line, 0, err); }

}  // namespace qm::ma28_detail
