#include "closure/value_counts.hpp"

#include <string>

#include "runctl/messages.hpp"

namespace qm {

void say_value_count(int64_t expected, int64_t found, Chr err) {
  KQTO2(R"(\n Expected %i values but found %s.)", R"(\x)", std::to_string(found), " ",
        static_cast<int32_t>(expected), 0, err);
}

bool count_refused_read(int64_t declared, int64_t room, int64_t expected) {
  return declared > room && declared != expected;
}

}  // namespace qm
