// Stand-in allocator of the complementarity tables (see
// complementarity_tables_standin.hpp).
#include "model/complementarity_tables_standin.hpp"

#include <algorithm>

#include "model/allocation_protocol.hpp"

namespace qm {

namespace {

// Gives allocation::allocate_group the callbacks with which it handles the three JVCOMP tables as
// one group. ZVALCP wraps the wanted count in a Tables value; set_sizes puts it in MMNCP, and
// allocate takes its dimensions from there, so set_sizes has to run first.
struct Tables {
  int32_t n;
  bool all_allocated() const {
    return allocation::all_of(JVCOMP::CPINT, JVCOMP::CPREAL, JVCOMP::CPCHAR);
  }
  bool any_allocated() const {
    return allocation::any_of(JVCOMP::CPINT, JVCOMP::CPREAL, JVCOMP::CPCHAR);
  }
  void release() const { allocation::release_all(JVCOMP::CPINT, JVCOMP::CPREAL, JVCOMP::CPCHAR); }
  // A negative count is raised to 0: n = -3 gives MMNCP = 0.
  void set_sizes() const { JVCOMP::MMNCP = std::max(n, 0); }
  void allocate() const {
    JVCOMP::CPINT.allocate({Dim(11), Dim(JVCOMP::MMNCP)});
    JVCOMP::CPREAL.allocate({Dim(2), Dim(JVCOMP::MMNCP)});
    JVCOMP::CPCHAR.allocate(63, {Dim(JVCOMP::MMNCP)});
  }
  void initialise() const {}
};

}  // namespace

void ZVALCP(CChr action, int32_t n, Chr err) {
  allocation::allocate_group(action, true, "ZVALCP", Tables{n}, err);
}

void reset_complementarity_tables() {
  allocation::release_all(JVCOMP::CPINT, JVCOMP::CPREAL, JVCOMP::CPCHAR);
  JVCOMP::NUMCP = JVCOMP::MMNCP = 0;
}

}  // namespace qm
