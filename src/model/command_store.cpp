// The allocator of the Command-file store.
#include "model/command_store.hpp"

#include <algorithm>

#include "model/allocation_protocol.hpp"

namespace qm {

namespace {

// The store's three arrays for the allocation protocol.
struct Store {
  int32_t nstat, nchar;
  // Differs from any_allocated when only some of the three arrays exist, such as CMST allocated
  // but CMCH not.
  bool all_allocated() const { return allocation::all_of(KQCM::CMST, KQCM::CMEN, KQCM::CMCH); }
  bool any_allocated() const { return allocation::any_of(KQCM::CMST, KQCM::CMEN, KQCM::CMCH); }
  void release() const { allocation::release_all(KQCM::CMST, KQCM::CMEN, KQCM::CMCH); }
  void set_sizes() const {
    KQCM::MMCM = std::max(nstat, 0);
    KQCM::MMCMCH = std::max(nchar, 0);
  }
  // Takes its lengths from MMCM and MMCMCH, not from nstat and nchar, so set_sizes must run first;
  // otherwise the arrays would get the previous sizes.
  void allocate() const {
    KQCM::CMST.allocate({Dim(KQCM::MMCM)});
    KQCM::CMEN.allocate({Dim(KQCM::MMCM)});
    KQCM::CMCH.allocate({Dim(KQCM::MMCMCH)});
  }
  // Nothing is filled here, whatever the fill flag of RUNOPT says.
  void initialise() const {}
};

}  // namespace

void KQALCM(CChr action, int32_t nstat, int32_t nchar, Chr err) {
  allocation::allocate_group(action, true, "KQALCM", Store{nstat, nchar}, err);
}

}  // namespace qm
