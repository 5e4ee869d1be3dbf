// The allocators of the coefficient memory areas (see
// coefficient_memory.hpp).
#include "model/coefficient_memory.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "cmdfile/run_options.hpp"
#include "model/allocation_protocol.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {
namespace {

enum class Fill { none, real, integer };

// The fill value as an integer, truncated toward zero (a value beyond the
// 4-byte integers gives the nearest of them).
int32_t truncated_fill(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

// One area with its length variable.
template <class T>
struct Area {
  Array<T>& a;
  int32_t& length;
  int32_t n;
  Fill fill;
  bool all_allocated() const { return a.allocated(); }
  bool any_allocated() const { return a.allocated(); }
  void release() const { a.deallocate(); }
  void set_sizes() const { length = n; }
  void allocate() const { a.allocate({Dim(std::max(length, 0))}); }
  void initialise() const {
    if (fill == Fill::none || !RUNOPT.fill_flag) return;
    if constexpr (std::is_same_v<T, float>) {
      a.fill(RUNOPT.fill_value);
    } else {
      a.fill(truncated_fill(RUNOPT.fill_value));
    }
  }
};

// The steps of ALLRCM, ALLICM and ALLUCM: "?" keeps a long enough area or
// frees a short one and goes on as "p"; "d" and "p" as the protocol says.
template <class T>
void allocate_area(CChr action, CChr name, Area<T> g, bool with_query, Chr err) {
  if (with_query && allocation::is_action(action, '?')) {
    if (g.a.allocated()) {
      if (g.a.size() >= g.n) return;
      g.a.deallocate();
    }
    allocation::allocate_group("p", true, name, g, err);
    return;
  }
  allocation::allocate_group(action, true, name, g, err);
}

}  // namespace

void ALLRCM(CChr action, int32_t n, Chr err) {
  allocate_area(action, "ALLRCM", Area<float>{JVINC4::RCMEM, JVINC4::DRCMEM, n, Fill::real}, true,
                err);
}

void ALLICM(CChr action, int32_t n, Chr err) {
  allocate_area(action, "ALLICM",
                Area<int32_t>{JVINC4::ICMEM, JVINC4::DICMEM, n, Fill::integer}, true, err);
}

void ALLUCM(CChr action, int32_t n, Chr err) {
  allocate_area(action, "ALLUCM", Area<float>{JVINC7::UCMEM, JVINC7::DUCMEM, n, Fill::none}, true,
                err);
}

void ALLCOW(CChr action, int32_t n, Chr err) {
  allocate_area(action, "ALLCOW", Area<float>{JVINC8::RCOW, JVINC8::DRCOW, n, Fill::none}, false,
                err);
}

void reset_coefficient_memory() {
  allocation::release_all(JVINC4::RCMEM, JVINC4::ICMEM, JVINC7::UCMEM, JVINC8::RCOW);
  JVINC4::DRCMEM = JVINC4::DICMEM = JVINC7::DUCMEM = JVINC8::DRCOW = 0;
}

}  // namespace qm
