// The kernel of the MA28 family: threshold Markowitz factorisation of the
// diagonal blocks of a block lower triangular matrix (MA30AX, with its
// storage compression MA30D), numerical refactorisation with a stored pivot
// sequence (MA30BX) and the block forward and back substitution (MA30C).
// The driver routines of sparse/ma28.hpp are the only callers.
//
// All arrays are 1-based views (qm::Arr); every routine works in the
// caller's storage only and keeps nothing between calls except the shared
// words below.  Reals are single precision, integers 32-bit.
//
// Factor layout in A/ICN (read by MA30BX and MA30C, kept in LU files): the
// off-diagonal block entries from position 1, row by row in pivot order
// (OFFLEN(k) entries for row k, columns as pivot positions, unused when
// OFFLEN(1) < 0); then from LUPOS(1) the factor rows in pivot order, row k
// of ROWLEN(k) entries: its LLEN(k) L entries stored as negated multipliers
// in increasing column order, the pivot, then the rest of its U part.
// ROWPRM(k) (row of the given matrix pivoted at k) is negative at the last
// row of every diagonal block but the last; COLPRM(k) (column pivoted at k)
// is negative at a pivot position left without a usable pivot.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Controls of the factorisation kernel.  MSGUNT is kept for the record: all
// messages go through the message formatter.
namespace MA30E {
inline int32_t MSGUNT = 6;
inline bool STRSTP = true;   // structurally singular matrix is an error
inline bool NUMSTP = true;   // numerically singular matrix is an error
inline bool SPCSTP = false;  // stop as soon as the factors must be discarded for room
}  // namespace MA30E

// Refactorisation: the relative pivot tolerance (a ratio check only when it
// is at most 1) and the smallest ratio met.
namespace MA30G {
inline float PIVTOL = 1.0e-4f;
inline float MINRAT = 0.0f;
}  // namespace MA30G

// Factorisation controls and the largest value met.
namespace MA30I {
inline float DRPTOL = 0.0f;     // created entries below it are dropped
inline float AMAXLU = 0.0f;     // largest value met (when BIGSW)
inline int32_t NDRPD = 0;       // entries dropped by the last factorisation
inline int32_t SRCHLM = 32768;  // rows examined per pivot search; no column lists when N >= it
inline bool BIGSW = true;       // keep AMAXLU
}  // namespace MA30I

// Statistics of the last factorisation (copied by the driver into MA28F).
namespace MA30ST {
inline int32_t IRNCP = 0;   // compressions of IRN
inline int32_t ICNCP = 0;   // compressions of A/ICN
inline int32_t RANKST = 0;  // rank estimate
inline int32_t MINIRN = 0;  // smallest LIRN that would have served
inline int32_t MINICN = 0;  // smallest LICN that would have served
}  // namespace MA30ST

// Largest value the last solve discarded at singular pivot positions.
namespace MA30RW {
inline float RESMAX = 0.0f;
}  // namespace MA30RW

// Chooses the pivots of every diagonal block and factorises it.  Argument
// lengths: ICN, A LICN; IRN LIRN; LUPOS 2; all others N.  On entry ROWLEN
// holds the row lengths inside the diagonal blocks, rows stored one after
// another from LUPOS(2) to LICN; LUPOS(1) is the first free position for
// the factors.  IFLAG: 0, 1 structurally singular (STRSTP off), 2 zero pivot
// (NUMSTP off), -1/-2 the same with the stop switches on, -3 LIRN too small,
// -4 LICN too small, -5 factors discarded for room, -6 LIRN too small after
// a discard.  U is clamped in place to 0 .. 0.9999.
void MA30AX(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t LICN, Arr<int32_t> ROWLEN,
            Arr<int32_t> LLEN, Arr<int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<int32_t> COLPRM,
            Arr<int32_t> IRN, int32_t LIRN, Arr<int32_t> COLCNT, Arr<int32_t> CNTHD,
            Arr<int32_t> RPREV, Arr<int32_t> RNEXT, Arr<int32_t> CPREV, Arr<int32_t> CNEXT,
            Arr<int32_t> RSTART, Arr<int32_t> CSTART, float& U, int32_t& IFLAG, Chr err);

// Compresses the entries between START and TOP of IND (and of A when
// WITHVAL) towards TOP, dropping free positions (index 0), and moves the
// NPTR list starts PTR that lie in the range with them.  START becomes the
// lowest position used; the positions freed below it are cleared.
void MA30D(Arr<float> A, Arr<int32_t> IND, Arr<int32_t> PTR, int32_t NPTR, int32_t& START,
           int32_t TOP, bool WITHVAL);

// Repeats the elimination with the pivot sequence and pattern of a previous
// MA30AX on the values now in A.  W is real(N) and IW integer(N) workspace.
// IFLAG: 0, k > 0 (the smallest pivot ratio below PIVTOL, at row k) or -k
// (no usable pivot at row k).
void MA30BX(int32_t N, Arr<const int32_t> ICN, Arr<float> A, int32_t LICN,
            Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<const int32_t> LUPOS,
            Arr<const int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<float> W, Arr<int32_t> IW,
            int32_t& IFLAG, Chr err);

// Solves A x = b (MTYPE 1) or A^T x = b (any other MTYPE) with the factors;
// X holds b on entry and x on exit, W is real(N) workspace.  ROWPRM is
// marked during the call and restored.
void MA30C(int32_t N, Arr<const int32_t> ICN, Arr<const float> A, int32_t LICN,
           Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<const int32_t> OFFLEN,
           Arr<const int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<float> X,
           Arr<float> W, int32_t MTYPE);

}  // namespace qm
