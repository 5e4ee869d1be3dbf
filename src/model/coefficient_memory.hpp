// The coefficient memory areas: the flat areas through which the general
// routines reach one coefficient at a time.  A coefficient's values are
// copied into the working memory (RCMEM real, ICMEM integer) before a READ,
// WRITE or DISPLAY statement works on them and copied back afterwards; the
// change of an updated coefficient is copied into UCMEM.
//
// What holds between calls:
//   1. The length variable of an area is its allocated length (0 before the
//      first allocation); only the area's allocator sets it (and ZVINCP,
//      model/area_growth.hpp, which calls the allocator).
//   2. "?" never shrinks an area: its length is the largest asked for
//      since its last "d".
//   3. Contents never survive a reallocation: "d" and a "?" that renews
//      give an area holding the fill (RCMEM, ICMEM, when the fill flag of
//      RUNOPT is on) or zeros.  ZVINCP copies contents around a "d".
//   4. Nobody keeps a pointer into an area across a call of its allocator
//      or of ZVINCP: the area moves.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The coefficient working memory.
namespace JVINC4 {
inline Array<float> RCMEM;     // (1..DRCMEM) values of the coefficient worked on.  ALLRCM.
inline Array<int32_t> ICMEM;   // (1..DICMEM) the integer counterpart.  ALLICM.
inline int32_t DRCMEM = 0;
inline int32_t DICMEM = 0;
}  // namespace JVINC4

// The update coefficient memory.
namespace JVINC7 {
inline Array<float> UCMEM;     // (1..DUCMEM) the change of the updated coefficient.  ALLUCM.
inline int32_t DUCMEM = 0;
}  // namespace JVINC7

// A real work area sized for the largest coefficient kept in the Data Work
// file; no routine reads or writes it.
namespace JVINC8 {
inline Array<float> RCOW;      // (1..DRCOW)  ALLCOW.
inline int32_t DRCOW = 0;
}  // namespace JVINC8

// The allocators: action, n (the length), error string.
//   "p"  allocate (the area must not be allocated yet)
//   "d"  free the area (it must be allocated), then allocate it
//   "?"  keep an allocated area of at least n as it is (contents, length,
//        no fill); else renew it at n (ALLRCM, ALLICM, ALLUCM only)
// Fill of new storage: ALLRCM every element := RUNOPT.fill_value, ALLICM
// the fill value truncated toward zero, both only when RUNOPT.fill_flag is
// on; ALLUCM and ALLCOW none.  Errors: "E-Unexpected ACTION" (banner),
// "E-Deallocation error", "E-Insufficient memory"; origin lines "ALLRCM",
// "ALLICM", "ALLUCM", "ALLCOW".
void ALLRCM(CChr action, int32_t n, Chr err);
void ALLICM(CChr action, int32_t n, Chr err);
void ALLUCM(CChr action, int32_t n, Chr err);
void ALLCOW(CChr action, int32_t n, Chr err);

// Frees the four areas and clears their lengths (for tests).
void reset_coefficient_memory();

}  // namespace qm
