// The model's coefficient and update storage (modules QM4471_C1 and
// QM4471_U1, model/generated/model_arrays.hpp) and the select-by-number
// routines through which the general machinery reaches one coefficient by
// its number CSNO (1 .. 137) without naming its array.
//
// One table drives every routine: the catalogue (model/catalogue.hpp) gives
// each coefficient's sets in argument order, the generated table
// model_arrays::kCoefficients / kUpdates its storage.  Extents are SSZ(s)
// of those sets, lower bounds 1, first index fastest, so element
// (i1, i2, i3) of a coefficient with extents m1, m2, m3 is at flat
// position i1 + m1 (i2 - 1) + m1 m2 (i3 - 1), in the arrays and in the
// transfer areas RCMEM and UCMEM alike.  Values move as 4-byte words.
//
// What holds between calls:
//   1. A coefficient's array is allocated once in a run (SSAL1C) and never
//      reshaped; the update arrays likewise (SSALUC).
//   2. The copies take their extents from SSZ but never move more values
//      than the array was allocated with, nor past the area they are given:
//      a difference is an internal error and nothing moves.
//
// Unknown numbers: SSAL1C does nothing and reports nothing; SSCSZ gives 0;
// SSCTRI, SSRITC and SSCTU report "E-Unexpected CSNO" (origin lines, no
// banner).
#pragma once

#include <cstdint>

#include "model/generated/model_arrays.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Allocates the storage of coefficient CSNO at the current set sizes and
// fills it when the fill flag of RUNOPT is on.
//
//   CSNO   in   the coefficient; outside 1..137: nothing, no error
//   MMNST  in   the declared length of SSZ
//   SSZ    in   (MMNST) the size of each set; a size of 0 (or a negative,
//               not yet known size) gives an empty array, which is no error
//   err    in/out  "E-Insufficient memory" (KQAERR, origin lines "SSAL1C")
//               when the array is already allocated (its values stay) or
//               the memory is short
// A scalar is never allocated: each call only refills it.  The fill copies
// RUNOPT.fill_value unchanged into every element.
void SSAL1C(int32_t CSNO, int32_t MMNST, const Array<int32_t>& SSZ, Chr err);

// The number of values of coefficient CSNO as its array is allocated (the
// product of its extents); 1 for a scalar; 0 for a number outside 1..137
// or an array not allocated.  err is never changed.
int32_t SSCSZ(int32_t CSNO, Chr err);

// Copies coefficient CSNO into RCMEM(1..N) (SSCTRI) or RCMEM(1..N) into
// the coefficient (SSRITC), N the product of SSZ over its sets (1 for a
// scalar).  Elements of RCMEM after N are neither read nor changed.
//
//   MMNST, SSZ     in   the set sizes that give the extents
//   CSNO           in   the coefficient, 1..137
//   DRCMEM         in   places of RCMEM from RCMEM[0] on
//   RCMEM          in/out  the real working memory
//   DICMEM, ICMEM  in   the integer working memory: not used (every
//                       coefficient of the model is real)
//   err            in/out
// Codes: "E-Unexpected CSNO" (origin lines); internal errors (banner):
// "E-SSZ/allocated size problem" when N differs from the number of values
// allocated, "E-DRCMEM too small" when DRCMEM < N; KQEQR7's assertion codes
// for a negative extent.  Nothing moves on any error.
void SSCTRI(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRCMEM, float* RCMEM,
            int32_t DICMEM, const int32_t* ICMEM, Chr err);
void SSRITC(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRCMEM,
            const float* RCMEM, int32_t DICMEM, const int32_t* ICMEM, Chr err);

// B(p) = A(p) for p = 1 .. N1 N2 ... N7 (storage order), through KQEQAR
// with start positions 1 and the whole shape as the block; origin line
// "KQEQR7" on a failure (a negative extent: its assertion code).
void KQEQR7(int32_t N1, int32_t N2, int32_t N3, int32_t N4, int32_t N5, int32_t N6, int32_t N7,
            const float* A, float* B, Chr err);
// KQEQR7(N, 1, 1, 1, 1, 1, 1, A, B); origin line "KQEQR1".
void KQEQR1(int32_t N, const float* A, float* B, Chr err);

// Allocates the 25 update arrays U00001 .. U00026 (no 24) in number order
// at the current set sizes; nothing is filled.  A failure (an array
// already allocated, memory short) stops at that array: KQAERR ("E-
// Insufficient memory"), origin lines "SSALUC"; the arrays before it stay
// allocated, the later ones are not allocated.
void SSALUC(int32_t MMNST, const Array<int32_t>& SSZ, Chr err);

// Copies the update array of coefficient CSNO into UCMEM(1..N), N the
// product of SSZ over its sets; UCMEM after N is untouched.
//
//   MMNST, SSZ  in   the set sizes that give the extents
//   CSNO        in   1..23, 25 or 26
//   DUCMEM      in   places of UCMEM from UCMEM[0] on (a caller passing
//                    the area from position k on passes the room from k)
//   UCMEM       out  the update coefficient memory
//   err         in/out
// Codes: "E-Unexpected CSNO" (any other number; origin lines); internal
// errors (banner): "E-SSZ/allocated size problem", "E-DUCMEM too small"
// (DUCMEM < N); KQEQR7's codes.  Nothing moves on any error.
void SSCTU(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DUCMEM, float* UCMEM,
           Chr err);

// Frees every coefficient and update array and sets the scalars to 0 (a
// fresh run state, for tests).
void reset_coefficient_tables();

}  // namespace qm
