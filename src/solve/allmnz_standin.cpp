// Stand-in allocator of the sparse equation store.
#include "solve/allmnz_standin.hpp"

#include <cerrno>
#include <new>

#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "solve/zvmnz_standin.hpp"

namespace qm {
namespace {

// Both arrays of the given lengths, or false (the store then holds nothing).
bool try_sizes(int64_t n1, int64_t n2) {
  namespace Z = ZVMNZ;
  Z::EQROW.deallocate();
  Z::EQCOEF.deallocate();
  Z::EQCOL.deallocate();
  Z::MMNZ = Z::MMNZ1 = Z::MMNZ48 = 0;
  if (n1 > INT32_MAX || n2 > INT32_MAX) return false;
  if (allmnz_standin::limit > 0 && (n1 > allmnz_standin::limit || n2 > allmnz_standin::limit))
    return false;
  try {
    Z::EQROW.allocate({n1});
    Z::EQCOEF.allocate({n2});
    Z::EQCOL.allocate({n2});
  } catch (const std::bad_alloc&) {
    Z::EQROW.deallocate();
    Z::EQCOEF.deallocate();
    Z::EQCOL.deallocate();
    return false;
  }
  Z::MMNZ = static_cast<int32_t>(n1);
  Z::MMNZ1 = static_cast<int32_t>(n2);
  Z::MMNZ48 = Z::MMNZ < Z::MMNZ1 ? Z::MMNZ : Z::MMNZ1;
  return true;
}

}  // namespace

void ALLMNZ(CChr action, int32_t size1, int32_t size2, Chr err) {
  if (size2 < size1) return internal_error("E-MMNZ/MMNZ1 problem", "ALLMNZ", err);
  const int64_t n1 = size1 < 0 ? 0 : size1;
  const int64_t n2 = size2 < 0 ? 0 : size2;
  if (eq(action, "e")) {
    for (const double f : {1.2, 1.1, 1.05})
      if (try_sizes(static_cast<int64_t>(static_cast<double>(n1) * f),
                    static_cast<int64_t>(static_cast<double>(n2) * f)))
        return;
  } else if (!eq(action, "d")) {
    return internal_error("E-Unexpected ACTION", "ALLMNZ", err);
  }
  if (try_sizes(n1, n2)) return;
  KQAERR(ENOMEM, err);
  PERETM("ALLMNZ", err);
}

}  // namespace qm
