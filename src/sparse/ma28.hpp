// The MA28 family: analysis and factorisation of a square sparse matrix in
// coordinate form (MA28AX), refactorisation of a new matrix with the same
// pattern (MA28BX) and solve (MA28C), with their shared control and
// statistics words.  The kernel is in sparse/ma30.hpp.
//
// All arrays are 1-based views (qm::Arr); two-dimensional arrays (IKEEP
// (N,5), IW (N,8) or (N,5)) are stored column by column and may be passed as
// views of any shape holding at least that many elements.  Messages go to
// the terminal through the message formatter; failures are reported through
// IFLAG, never through the error string (which only carries a failure of the
// formatter itself).
//
// After MA28AX the keep array holds, per pivot position k:
//   IKEEP(k,1) length of factor row k (L and U parts)
//   IKEEP(k,2) row of the given matrix pivoted at k (negative at the last row
//              of every diagonal block but the last)
//   IKEEP(k,3) column pivoted at k (negative where no usable pivot was found)
//   IKEEP(k,4) number of L entries of factor row k
//   IKEEP(k,5) off-diagonal entries of row k; IKEEP(1,5) = -1 for one block
// and A/ICN hold the off-diagonal entries from position 1 and the factors
// from LUPOS(1) to LUPOS(2), as described in sparse/ma30.hpp.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Controls of the driver.
namespace MA28E {
inline int32_t MSGUNT = 6;  // message unit (messages go through the formatter)
inline int32_t DIAUNT = 6;  // diagnostic unit (likewise)
inline bool BTFSW = true;   // permute to block triangular form first
inline bool GROWSW = true;  // growth estimate into W
}  // namespace MA28E

// Tolerance, statistics and stop switches.
namespace MA28F {
inline float PIVTOL = 1.0e-4f;  // pivot ratio checked by the refactorisation
inline float MINRAT = 0.0f;     // smallest ratio the refactorisation met
inline float RESMAX = 0.0f;     // largest value discarded by the last solve
inline int32_t IRNCP = 0;       // compressions of IRN in the last factorisation
inline int32_t ICNCP = 0;       // compressions of A/ICN
inline int32_t MINIRN = 0;      // smallest LIRN that would have served (>= NZ)
inline int32_t MINICN = 0;      // smallest LICN that would have served (>= NZ)
inline int32_t RANKST = 0;      // rank estimate
inline bool STRSTP = true;      // structurally singular matrix is an error
inline bool NUMSTP = true;      // numerically singular matrix is an error
}  // namespace MA28F

// Tolerances, largest entries, counts and limits, in their fixed order (the
// three words nothing reads keep their places).
namespace MA28H {
inline float DRPTOL = 0.0f;    // drop tolerance of the factorisation
inline float AMAXIN = 0.0f;    // largest absolute input value
inline float AMAXLU = 0.0f;    // largest value met in the factorisation
inline float SPARE4 = 0.0f;    // (not read)
inline float RFERR = 0.0f;     // error measure of the iterative refinement
inline float SPARE6 = 0.0f;    // (not read)
inline float SPARE7 = 0.5f;    // (not read)
inline int32_t NDRPD = 0;      // entries dropped by the last factorisation
inline int32_t RFMAXI = 16;    // largest number of refinement iterations
inline int32_t RFITER = 0;     // refinement iterations done
inline int32_t SRCHLM = 32768;  // pivot search limit
inline int32_t RFSTRT = 1;     // start mode of the refinement
inline bool BIGSW = true;      // keep track of the largest value met
}  // namespace MA28H

// Block triangularisation results.
namespace MC23B {
inline int32_t MSGUNT = 6;
inline int32_t STRRNK = 0;  // structural rank
inline int32_t NUMBLK = 0;  // number of diagonal blocks
inline int32_t MAXBLK = 0;  // order of the largest block
inline bool STRSTP = false;  // set from MA28F before use
}  // namespace MC23B

// The block-position words: LUPOS(1) the first position of the factors in
// A/ICN, LUPOS(2) their last position.
namespace MA28LU {
inline int32_t words[2] = {0, 0};
inline Arr<int32_t> LUPOS{words, 2};
}  // namespace MA28LU

// Puts every shared word of the MA28 and MA30 routines back to its value at
// load (tests, and a run that starts afresh).
void reset_ma28_words();

// --- the driver ------------------------------------------------------------

// Analyses and factorises the N by N matrix of NZ entries A(k) at (IRN(k),
// ICN(k)).  Lengths: A, ICN LICN; IRN LIRN; IKEEP (N,5); IW (N,8); W N.
// IFLAG: 0 success, 1/2 structurally/numerically singular with the stop
// switch off, -1 .. -7 singular or too little room (MINIRN, MINICN tell the
// sizes), -8 N < 1, -9 NZ < 1, -10 LICN < NZ, -11 LIRN < NZ, -12 an index
// out of range, -14 duplicates were summed.
void MA28AX(int32_t N, int32_t NZ, Arr<float> A, int32_t LICN, Arr<int32_t> IRN, int32_t LIRN,
            Arr<int32_t> ICN, float U, Arr<int32_t> IKEEP, Arr<int32_t> IW, Arr<float> W,
            int32_t& IFLAG, Chr err);

// Permutes the first NZ entries of A/ICN, held row by row with lengths
// OFFLEN, so that row k becomes old row |ROWPRM(k)| and column c becomes the
// position k with |COLPRM(k)| = c; OFFLEN is permuted with them.  IW is
// integer (N,2) and IWP integer(NZ) workspace.
void MC22A(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t NZ, Arr<int32_t> OFFLEN,
           Arr<const int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<int32_t> IW,
           Arr<int32_t> IWP);

// Growth estimate of factors held row by row from A(1): W(1) = (largest sum
// of the absolute L entries of a row) x (largest absolute U entry off the
// diagonal).  NZ bounds the entries.
void MC24A(int32_t N, Arr<const int32_t> ICN, Arr<const float> A, int32_t NZ,
           Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<float> W);

// Block lower triangular form of the matrix held row by row from A(1):
// the diagonal-block entries go to the end of A/ICN renumbered and in the
// new row order, the off-diagonal entries stay packed at the front.  IW is
// integer (N,4) and IWP integer (N,2) workspace.  LUPOS(1) < 1 on return
// signals failure (-1 structurally singular, -2 LICN too small).
void MC23AX(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t LICN, Arr<int32_t> ROWLEN,
            Arr<int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<int32_t> COLPRM, Arr<int32_t> OFFLEN,
            Arr<int32_t> IW, Arr<int32_t> IWP, Chr err);

// --- refactorisation -----------------------------------------------------------

// Factorises the NZ new entries A(k) at (IVECT(k), JVECT(k)) with the pivot
// sequence, pattern and keep array of the last MA28AX.  Lengths: A, ICN
// LICN; IVECT, JVECT NZ; IKEEP (N,5); IW (N,5); W N.  ICN and IKEEP are not
// changed (marked during the call only).  IFLAG: 0, k > 0 smallest pivot ratio below PIVTOL at row k, -2
// a pivot became zero, -9 LICN < NZ, -10 NZ < 1, -11 N < 1, -12 an index out
// of range, -13 an entry outside the stored pattern, -14 duplicates were
// summed, -15 the stored factorisation had dropped entries, -16 the stored
// factorisation (LUPOS, IKEEP, ICN) does not describe factors of order N in
// arrays of length LICN.
void MA28BX(int32_t N, int32_t NZ, Arr<float> A, int32_t LICN, Arr<const int32_t> IVECT,
            Arr<const int32_t> JVECT, Arr<int32_t> ICN, Arr<const int32_t> IKEEP,
            Arr<int32_t> IW, Arr<float> W, int32_t& IFLAG, Chr err);

// Places the new entries into the stored pattern (positions 1..LUPOS(2) of
// A, LUPOS the shared words); W(1) receives the largest absolute value
// placed.  Placed slots are marked in ICN during the call and unmarked
// before it returns.  IW3 is integer
// (N,3) and IW2 integer (N,2) workspace.  IFLAG: 0, N+1 duplicates summed,
// -12, -13.
void MA28DX(int32_t N, Arr<float> A, int32_t LICN, Arr<const int32_t> IVECT,
            Arr<const int32_t> JVECT, int32_t NZ, Arr<int32_t> ICN, Arr<const int32_t> ROWLEN,
            Arr<const int32_t> LLEN, Arr<const int32_t> OFFLEN,
            Arr<const int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<int32_t> IW3,
            Arr<int32_t> IW2, Arr<float> W, int32_t& IFLAG, Chr err);

// True when LUPOS, the keep array and the column indices ICN(1..LUPOS(2))
// describe factors of order N in arrays of length LICN: every length and
// position in range, the two permutations permutations, every column index
// in 1..N.  IW is integer(N) workspace.  Readers of stored factors use it
// before MA28BX or MA28C touch them.
bool ma28_factors_consistent(int32_t N, int32_t LICN, Arr<const int32_t> ICN,
                             Arr<const int32_t> IKEEP, Arr<const int32_t> LUPOS, Arr<int32_t> IW);

// --- solve ---------------------------------------------------------------------

// Solves A x = b (MTYPE 1) or A^T x = b (other MTYPE) with the factors of
// MA28AX or MA28BX; RHS holds b on entry and x on exit, W is real(N)
// workspace.  RESMAX of MA28F receives the largest value discarded at
// singular pivot positions.
void MA28C(int32_t N, Arr<const float> A, int32_t LICN, Arr<const int32_t> ICN,
           Arr<int32_t> IKEEP, Arr<float> RHS, Arr<float> W, int32_t MTYPE);

}  // namespace qm
