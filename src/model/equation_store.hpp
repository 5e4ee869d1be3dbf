// The sparse equation store (module ZVMNZ): the non-zero entries of the
// left-hand-side matrix of a step in coordinate form, and its allocator
// ALLMNZ.  The equation routines append entries, the equation-system code
// sorts, scales and factorises them, and the sparse LU factorisation uses
// the same arrays as its working space, so the store is given room beyond
// the entries in use.
//
// What holds between calls:
//   1. MMNZ, MMNZ1 are the allocated lengths of EQROW and of EQCOL, EQCOEF
//      (0 before the first allocation); MMNZ <= MMNZ1 after every successful
//      ALLMNZ.
//   2. MMNZ48 = min(MMNZ, MMNZ1), the length the sparse LU may use.
//   3. ALLMNZ never keeps contents: a caller that needs the entries in use
//      writes them out before the call and reads them back afterwards.
//   4. Only ALLMNZ allocates or frees the arrays and sets MMNZ, MMNZ1 and
//      MMNZ48; EQNZ belongs to the equation routines.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace ZVMNZ {
inline Array<float> EQCOEF;    // (1..MMNZ1) value of each entry
inline Array<int32_t> EQROW;   // (1..MMNZ)  row (equation component) of each entry
inline Array<int32_t> EQCOL;   // (1..MMNZ1) column (variable component) of each entry
inline int32_t EQNZ = 0;       // entries in use (kept by the equation routines)
inline int32_t MMNZ = 0;       // allocated length of EQROW
inline int32_t MMNZ1 = 0;      // allocated length of EQCOL and EQCOEF
inline int32_t MMNZ48 = 0;     // min(MMNZ, MMNZ1)
}  // namespace ZVMNZ

// Allocates the store.
//
//   action  in  "p" allocate EQROW(n1), EQCOL(n2), EQCOEF(n2) exactly (the
//               store must not be allocated: else try 4 fails);
//               "d" free the store, then allocate it exactly;
//               "e" free the store, then allocate it with spare room: the
//               factors 1.2, 1.1 and 1.05 are tried in turn (a try that
//               cannot be allocated prints "(ALLMNZ - TRY %i did not
//               work)"); the first that can be allocated is given back and
//               half its margin kept ((f + 1) / 2); else the exact sizes.
//   n1      in  entries needed in EQROW
//   n2      in  entries needed in EQCOL and EQCOEF; not below n1
//   err     out blank, or:
//               "E-Unexpected ACTION" (banner; nothing freed)
//               "E-Deallocation error" ("d"/"e" on a store never allocated)
//               "E-MMNZ/MMNZ1 problem" (n1 > n2, banner; "d"/"e" have freed
//               the store)
//               "E-Insufficient memory" (the exact try, or the halved
//               margin after "\n ** Reallocatino failed.")
//
// Sizes are n x factor in single precision, formed exactly and truncated
// toward zero (100 x 1.05 gives 104, the halved margin 102); a size beyond
// the 4-byte integers makes the try fail.  Every call prints its call line
// and the sizes it tries; all but "p" print the sizes kept.
void ALLMNZ(CChr action, int32_t n1, int32_t n2, Chr err);

// The bytes of the store's three arrays at sizes MMNZ = n1, MMNZ1 = n2.
int64_t store_bytes(int64_t n1, int64_t n2);

// Frees the store and clears its sizes and EQNZ (a fresh run state, for
// tests).
void reset_equation_store();

namespace allmnz_testing {
// Tests: an allocation of the store with more than `limit` entries in one of
// its arrays fails as if the memory were short (0: no limit); with
// fail_reduced the allocation of the halved margin fails.
inline int64_t limit = 0;
inline bool fail_reduced = false;
}  // namespace allmnz_testing

}  // namespace qm
