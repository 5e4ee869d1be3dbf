// The allocator of the Command-file store.
#include "model/command_store.hpp"

#include <new>

#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {

namespace {

// Status values of the allocator's own failures (the platform has no text
// for them): an array that is still allocated, an array that is not.
constexpr int32_t kStillAllocated = 1001;
constexpr int32_t kNotAllocated = 1002;
constexpr int32_t kNoMemory = 12;  // the platform's "cannot allocate memory"

bool any_allocated() {
  return KQCM::CMST.allocated() || KQCM::CMEN.allocated() || KQCM::CMCH.allocated();
}

}  // namespace

void KQALCM(CChr action, int32_t nstat, int32_t nchar, Chr err) {
  const bool renew = action.len() == 1 && action.at(1) == 'd';
  const bool first = action.len() == 1 && action.at(1) == 'p';
  if (renew) {
    // Every array is released, also when one of them was not allocated.
    const bool all = KQCM::CMST.allocated() && KQCM::CMEN.allocated() && KQCM::CMCH.allocated();
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::CMCH.deallocate();
    if (!all) {
      KQDERR(kNotAllocated, err);
      PERETM("KQALCM", err);
      return;
    }
  } else if (!first) {
    internal_error("E-Unexpected ACTION", "KQALCM", err);
    return;
  }
  KQCM::MMCM = nstat > 0 ? nstat : 0;
  KQCM::MMCMCH = nchar > 0 ? nchar : 0;
  if (any_allocated()) {
    KQAERR(kStillAllocated, err);
    PERETM("KQALCM", err);
    return;
  }
  try {
    KQCM::CMST.allocate({Dim(KQCM::MMCM)});
    KQCM::CMEN.allocate({Dim(KQCM::MMCM)});
    KQCM::CMCH.allocate({Dim(KQCM::MMCMCH)});
  } catch (const std::bad_alloc&) {
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::CMCH.deallocate();
    KQAERR(kNoMemory, err);
    PERETM("KQALCM", err);
    return;
  }
}

}  // namespace qm
