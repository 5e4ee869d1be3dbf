// The shared work arrays: scratch storage that a routine borrows for the
// length of one task and gives back before it returns.
//
//   module   array   element                 length variable
//   KQRWK    RWORK   4-byte real             DRWORK
//   KQIWK    IWORK   4-byte integer          DIWORK
//   KQCWK    CWORK   field of 1024 chars     DCWORK
//
// The arrays are indexed from 1 to their length.  The length variable holds
// the length asked for by the last allocation (freeing does not change it);
// a length of 0 or less gives an empty array.  The contents of a newly
// allocated array are not defined.  Each array has one holder at a time:
// allocating an array that is allocated, or freeing one that is not, fails
// (KQAERR "E-Insufficient memory" / KQDERR "E-Deallocation error", then
// the routine's origin lines).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQRWK {
inline Array<float> RWORK;
inline int32_t DRWORK = 0;
}  // namespace KQRWK

namespace KQIWK {
inline Array<int32_t> IWORK;
inline int32_t DIWORK = 0;
}  // namespace KQIWK

namespace KQCWK {
inline constexpr int32_t kFieldLen = 1024;
inline CharArray CWORK;
inline int32_t DCWORK = 0;
}  // namespace KQCWK

// Allocate RWORK / IWORK / CWORK with `length` elements (the length is
// taken by value: callers often pass the length variable itself).
void KQARW(int32_t length, Chr err);
void KQAIW(int32_t length, Chr err);
void KQACW(int32_t length, Chr err);
// Free them.
void KQDRW(Chr err);
void KQDIW(Chr err);
void KQDCW(Chr err);

// The status values that the allocators pass to the failure reports.
namespace workarrays {
inline constexpr int32_t kNoMemory = 12;          // the platform's "out of memory"
inline constexpr int32_t kAlreadyAllocated = 4001;
inline constexpr int32_t kNotAllocated = 4002;
}  // namespace workarrays

}  // namespace qm
