// The shared work arrays and their allocators.
#include "runctl/work_arrays.hpp"

#include <new>
#include <stdexcept>

#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {

namespace {

// Allocates `a` with max(length, 0) elements; the status value of the
// failure (0 on success).  An allocation the platform cannot satisfy is the
// one place where the standard library's exception is turned into a status.
template <class A, class Alloc>
int32_t take(A& a, int32_t length, Alloc alloc) {
  if (a.allocated()) return workarrays::kAlreadyAllocated;
  const int64_t n = length > 0 ? length : 0;
  try {
    alloc(a, n);
  } catch (const std::bad_alloc&) {
    a.deallocate();
    return workarrays::kNoMemory;
  } catch (const std::length_error&) {
    a.deallocate();
    return workarrays::kNoMemory;
  }
  return 0;
}

template <class A>
int32_t give(A& a) {
  if (!a.allocated()) return workarrays::kNotAllocated;
  a.deallocate();
  return 0;
}

// The reports set the code (or pass up a failure of their message); the
// origin lines are the allocating routine's.
void report_alloc(int32_t status, CChr routine, Chr err) {
  KQAERR(status, err);
  PERETM(routine, err);
}

void report_free(int32_t status, CChr routine, Chr err) {
  KQDERR(status, err);
  PERETM(routine, err);
}

}  // namespace

void KQARW(int32_t length, Chr err) {
  KQRWK::DRWORK = length;
  const int32_t st = take(KQRWK::RWORK, length, [](Array<float>& a, int64_t n) { a.allocate({Dim(n)}); });
  if (st != 0) report_alloc(st, "KQARW", err);
}

void KQAIW(int32_t length, Chr err) {
  KQIWK::DIWORK = length;
  const int32_t st = take(KQIWK::IWORK, length, [](Array<int32_t>& a, int64_t n) { a.allocate({Dim(n)}); });
  if (st != 0) report_alloc(st, "KQAIW", err);
}

void KQACW(int32_t length, Chr err) {
  KQCWK::DCWORK = length;
  const int32_t st = take(KQCWK::CWORK, length,
                          [](CharArray& a, int64_t n) { a.allocate(KQCWK::kFieldLen, {Dim(n)}); });
  if (st != 0) report_alloc(st, "KQACW", err);
}

void KQDRW(Chr err) {
  const int32_t st = give(KQRWK::RWORK);
  if (st != 0) report_free(st, "KQDRW", err);
}

void KQDIW(Chr err) {
  const int32_t st = give(KQIWK::IWORK);
  if (st != 0) report_free(st, "KQDIW", err);
}

void KQDCW(Chr err) {
  const int32_t st = give(KQCWK::CWORK);
  if (st != 0) report_free(st, "KQDCW", err);
}

}  // namespace qm
