#include "closure/value_counts.hpp"

#include <limits>
#include <string>

#include "runctl/messages.hpp"

namespace qm {

void say_value_count(int64_t expected, int64_t found, Chr err) {
  // (A product past 64 bits comes saturated: said as such, not as a count.)
  const std::string text =
      found == std::numeric_limits<int64_t>::max() ? "more than " + std::to_string(found) : std::to_string(found);
  KQTO2(R"(\n Expected %i values but found %s.)", R"(\x)", text, " ", static_cast<int32_t>(expected), 0, err);
}

bool count_refused_read(int64_t declared, int64_t room, int64_t expected) {
  return declared > room && declared != expected;
}

}  // namespace qm
