// The model's variable storage and results array (module QM4471_V1,
// model/generated/model_variables.hpp) and the select-by-number routines
// through which the general machinery reaches one variable by its number
// VCNO (1 .. 119) without naming its array.
//
// Extents are SSZ(s) of the variable's sets in catalogue order, lower
// bounds 1, first index fastest.  The variables without storage (83 .. 89)
// have no case anywhere.
//
// SIMRES layout: variables in increasing number; each whose status letter
// (trailing blanks ignored, case kept) is c, b or B occupies SSVSZ
// consecutive positions in its array's storage order, the first from
// position 1; every other letter takes no room.
//
// Unknown numbers: SSVSZ, SSVTS1 and SSSTV1 report "E-Unexpected VCNO"
// (origin lines, no banner).
#pragma once

#include <cstdint>

#include "model/generated/model_variables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Allocates every array variable (V00001 .. V00118, scalars and variables
// without storage left out) in number order at the sizes SSZ; nothing is
// filled.  A set of size 0 gives an empty array.  A failure (an array
// already allocated, memory short) stops at that array: KQAERR ("E-
// Insufficient memory"), origin lines "SSALVC"; the arrays before it stay
// allocated, the later ones are not allocated.
//
//   MMNST  in   the declared length of SSZ
//   SSZ    in   (MMNST) the size of each set
void SSALVC(int32_t MMNST, const Array<int32_t>& SSZ, Chr err);

// The number of values of variable VCNO: the product of its allocated
// extents; 1 for a rank-0 variable (allocated or not).  A variable without
// storage or a number outside 1..119: 0 and "E-Unexpected VCNO" (origin
// line "SSVSZ "); an array variable not yet allocated: 0 and the internal
// error "E-Variable not allocated" (banner, "SSVSZ").
int32_t SSVSZ(int32_t VCNO, Chr err);

// Sets DSMRES = N and allocates SIMRES(1..N); nothing is filled.  A failure
// (already allocated, memory short, N < 0): KQAERR, origin lines "ALLSMR";
// DSMRES keeps N either way.
void ALLSMR(int32_t N, Chr err);

// Moves the values of one solution column between SIMRES and the
// variables' arrays.
//
//   FROMTO  in   "f": SIMRES into the arrays of the c variables;
//                "t": the arrays of the b and B variables into SIMRES
//                (trailing blanks ignored, case kept)
//   NVAR    in   the number of variables (119; no storage included)
//   VCST    in   (NVAR) *1 the status letter of each variable
// Codes: "E-Unexpected FROMTO" (banner, origin lines "SSVFTS") before
// anything else; the codes of SSVSZ, SSVTS1 and SSSTV1 (line "SSVFTS"
// added).  The variables before a failure have moved.
void SSVFTS(CChr FROMTO, int32_t NVAR, const CharArray& VCST, Chr err);

// Copies backsolved variable VCNO (the 24 marked b) into SIMRES from
// position POS on (SSVTS1), or SIMRES from POS on into condensed variable
// VCNO (the 88 marked c; SSSTV1), SSVSZ values as one block.  Any other
// number: "E-Unexpected VCNO" (origin lines), nothing moves.  Values
// that would pass the end of SIMRES (or SIMRES not allocated): the internal
// error "E-SIMRES too small" (banner), nothing moves.
void SSVTS1(int32_t VCNO, int32_t POS, Chr err);
void SSSTV1(int32_t VCNO, int32_t POS, Chr err);

// Frees every variable array and SIMRES, sets the scalars and DSMRES to 0
// (a fresh run state, for tests).
void reset_variable_tables();

}  // namespace qm
