// Component membership flags.
#include "closure/membership_flags.hpp"

#include "closure/component_entry.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

bool stopped(Chr err) {
  if (!isfatal(err)) return false;
  PERETM("SBSET", err);
  return true;
}

// A count is not negative, and the entries of a variable in a list at
// running position pos, when the count names them (0 < count < size), lie
// inside the list and inside the variable: VLSET uses them as positions in
// the work vector.
bool entries_fit(int32_t count, int32_t size, int32_t pos, int32_t mmlist,
                 Arr<const int32_t> list, Chr err) {
  TSTLEI(0, count, "E 3 130", err);
  if (stopped(err)) return false;
  if (count == 0 || count >= size) return true;
  TSTLEI(pos + count, mmlist, "E 3 130", err);
  if (stopped(err)) return false;
  for (int32_t k = pos + 1; k <= pos + count; ++k) {
    TSTLEI(1, list(k), "E 3 140", err);
    if (stopped(err)) return false;
    TSTLEI(list(k), size, "E 3 140", err);
    if (stopped(err)) return false;
  }
  return true;
}

}  // namespace

void SBSET(int32_t NVAR, Arr<const int32_t> sizes, Arr<const int32_t> outcounts, int32_t mmlist,
           int32_t /*outT*/, Arr<const int32_t> outlist, Arr<const int32_t> incounts,
           int32_t /*inT*/, Arr<const int32_t> inlist, int32_t mmflag, int32_t mmwork,
           Arr<int32_t> flags, int32_t& nflags, int32_t& nones, Arr<int32_t> work, Chr err) {
  nflags = 0;
  nones = 0;
  int32_t outpos = 0, inpos = 0;
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t size = sizes(i);
    if (outcounts(i) == 0) {
      // Such a variable moves neither running position, so inner entries
      // of it would be taken for those of the next variables.
      const bool inner_entries = incounts(i) > 0 && incounts(i) < size;
      TSTLEI(inner_entries ? 1 : 0, 0, "E 3 150", err);
      if (stopped(err)) return;
      continue;
    }
    TSTLEI(size, mmwork, "E 3 110", err);
    if (stopped(err)) return;
    if (!entries_fit(outcounts(i), size, outpos, mmlist, outlist, err)) return;
    if (!entries_fit(incounts(i), size, inpos, mmlist, inlist, err)) return;
    VLSET(size, size, 0, mmlist, 0, outlist, outpos, work);
    VLSET(size, outcounts(i), -1, mmlist, 0, outlist, outpos, work);
    VLSET(size, incounts(i), 1, mmlist, 0, inlist, inpos, work);
    for (int32_t k = 1; k <= size; ++k) {
      if (work(k) == 0) continue;
      ++nflags;
      TSTLEI(nflags, mmflag, "E 3 120", err);
      if (stopped(err)) return;
      if (work(k) == 1) {
        flags(nflags) = 1;
        ++nones;
      } else {
        flags(nflags) = 0;
      }
    }
  }
}

}  // namespace qm
