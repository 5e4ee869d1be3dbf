// The runs of slots of the column file that the columns of a pivot row look
// at when they make room for their fill-ins, each with the place (in the
// pivot row) of the column that looks.  A column may leave row p's entry
// before its turn only when no earlier column looks at the slot it frees;
// the question is asked once per column of the row, on several threads.
//
// A step has a couple of runs per column with fill-ins, each as long as
// its fill-ins, so the runs are kept as runs, not slot by slot: sorted by
// first slot, with the largest last slot of the runs up to each, so that a
// question looks back from the last run starting at or before the slot only
// while a run could still reach it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qm {

class LookedRuns {
public:
  void clear() { runs_.clear(); }
  // Slots first..last (first <= last) are looked at by the column at place kk.
  void add(int32_t first, int32_t last, int32_t kk) { runs_.push_back({first, last, kk, 0}); }
  // Done adding: ready for looked_before.
  void sort() {
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    int32_t reach = 0;
    for (size_t r = 0; r < runs_.size(); ++r) {
      reach = r == 0 ? runs_[r].last : std::max(reach, runs_[r].last);
      runs_[r].reach = reach;
    }
  }
  // Whether a column at a place before kk looks at the slot.
  bool looked_before(int32_t slot, int32_t kk) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), slot,
                               [](int32_t x, const Run& r) { return x < r.first; });
    while (it != runs_.begin()) {
      --it;
      if (it->reach < slot) return false;
      if (it->last >= slot && it->kk < kk) return true;
    }
    return false;
  }

private:
  struct Run {
    int32_t first, last, kk;
    int32_t reach;  // the largest last slot of this run and those sorted before it
  };
  std::vector<Run> runs_;
};

}  // namespace qm
