// The LU file (suffix codeword "lu"): the Environment records written by
// FXESV, then "UVAL" with the pivot threshold, the family header "MA48" or
// "MA28" with its count record, the factors' values, their row (MA48) or
// column (MA28) indices, the keep array, and "SCAL" with the scale factors
// when the LHS was scaled.  Arrays are blocked records with blank tags.
//
// MA48: count record NF (= the counts of the values and of IRN), KEEP of
// 6N + 2 + 3 NB values (NB = KEEP(6N+5)).  MA28: count record LUPOS(1); the
// total count of the values is LUPOS(2); IKEEP of 5N values.
//
// Readers find sections by header search and check every count, index,
// permutation and pointer they read before it is used: the file comes from
// the user's disk.  A damaged file is refused with its name
// (files/saved_file_checks.hpp: "E-Damaged file"); any other refusal also
// names the file.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The arrays of a decomposition and their declared lengths.
// | field | meaning |
// |---|---|
// | A, ICN | values and (MA28) column indices, declared length MMNZ1 |
// | IRN | (MA48) row indices of the factors, declared length MMNZ48 |
// | KEEP | KEEP (MA48) or IKEEP (MA28), declared length DKEEP1 = 10 MMNROW + 7 |
// | RSCAL, CSCAL | scale factors, declared length MMNROW |
struct LuArrays {
  Arr<float> A;
  Arr<int32_t> ICN, IRN, KEEP;
  Arr<float> RSCAL, CSCAL;
  int32_t MMNZ1 = 0, MMNZ48 = 0, DKEEP1 = 0, MMNROW = 0;
};

// Appends "UVAL", U, the family's section and (scaled) "SCAL" to the new LU
// file on unit.  MA48 uses LUPOS(2) as NF; MMNZ1 < MMNZ48: "E-MMNZ48,LLICN
// error" (banner).  Write failures: KQWERR ("E-WRITE ERROR").
void FXWLU(int32_t unit, int32_t USE48, float U, int32_t N, Arr<const int32_t> LUPOS,
           const LuArrays& x, int32_t scaled, Chr err);

// The family of the old LU file (1 MA48, 0 MA28) and the length of its
// factors (NF, or LUPOS(2) read from the head of the values), which sizes
// the equation store: a length below 1, beyond what the rest of the file
// holds (values and indices, 8 bytes a position), beyond what the factors
// of an LHS of NZ entries in N equations can take, or (MA48) other than
// the count of the values is a damaged file.
void FXRNLU(int32_t unit, int32_t N, int32_t NZ, int32_t& family, int32_t& length, Chr err);

// Reads the decomposition back (action "all"; "pivot": MA28 only, the
// values skipped, no scale factors, nothing printed).  LLICN: the length
// of A and ICN the MA28 family may use; NZ: the current number of LHS
// entries (MA48: must be KEEP(6N+2) - 1, else "E-LHSNZ mismatch on LU
// file").  family, scaled (out); LUPOS filled.
void FXRLU(int32_t unit, CChr action, int32_t N, Arr<int32_t> LUPOS, const LuArrays& x,
           int32_t LLICN, int32_t NZ, int32_t& family, int32_t& scaled, Chr err);

// An LHS in coordinate form after header: values (count NZ), rows and
// columns (counts "E 2 210", "E 2 220"); arrays of declared length size.
void FXRLHS(int32_t unit, CChr header, int32_t size, CChr sizename, Arr<float> A,
            Arr<int32_t> IRN, Arr<int32_t> JCN, int32_t& NZ, Chr err);

}  // namespace qm
