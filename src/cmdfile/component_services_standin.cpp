#include "cmdfile/component_services_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

void PONE(int32_t cap, CChr, Arr<int32_t> LIST, int32_t offset, int32_t value, int32_t& count,
          bool& sorted, int32_t& status, int32_t& stval) {
  status = 0;
  stval = 0;
  ++count;
  const int64_t at = static_cast<int64_t>(offset) + count;
  if (at > cap) {
    status = 3;
    stval = static_cast<int32_t>(at);
    return;
  }
  LIST(at) = value;
  if (count > 1 && (!sorted || value <= LIST(at - 1))) {
    sorted = false;
    for (int64_t k = offset + 1; k < at; ++k) {
      if (LIST(k) == value) {
        status = 1;
        stval = value;
        return;
      }
    }
  }
}

void PRANGE(int32_t cap, CChr, Arr<int32_t> LIST, int32_t offset, int32_t first, int32_t last,
            int32_t& count, bool& sorted, int32_t& status, int32_t& stval) {
  status = 0;
  stval = 0;
  if (last < first) {
    status = 2;
    return;
  }
  const int64_t need = static_cast<int64_t>(offset) + count + (static_cast<int64_t>(last) - first + 1);
  if (need > cap) {
    status = 3;
    stval = need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need);
    return;
  }
  const int64_t before = static_cast<int64_t>(offset) + count;
  const bool check = count > 0 && (!sorted || LIST(before) >= first);
  if (check) {
    sorted = false;
    for (int64_t k = offset + 1; k <= before && status == 0; ++k) {
      if (LIST(k) >= first && LIST(k) <= last) {
        status = 1;
        stval = LIST(k);
      }
    }
  }
  for (int64_t v = first; v <= last; ++v) LIST(before + (v - first) + 1) = static_cast<int32_t>(v);
  count += last - first + 1;
}

}  // namespace qm
