// The simulation bookkeeping tables: shocks, component lists, results per
// variable component, the rows and columns of the linear system, levels
// values and work arrays (module JVINC5, beside its model tables in
// model/shared_tables.hpp), the work arrays of the equation routines
// (JVINC5B), the complementarities (JVCOMP) and the stored coefficient
// values (ZVSMVL).
//
// Each allocator below allocates its arrays once per run (a second call
// fails with "E-Insufficient memory", its arrays being still allocated);
// only ZVALCP and ALLSMV take an action.  No array receives an initial
// value (storage holds zeros).  The counts in use (TSHOCK, TEXLST, ...,
// ZPCOL, NUMCP, TPSMVL) belong to the routines that fill the tables.
// Size letters: C = MBNCOL (variable components with results), R = MMNROW
// and K = MMNCOL (rows and columns of the linear system), S = MMSBT + 1
// (the total and one column per subtotal).
#pragma once

#include <array>
#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace JVINC5 {

// --- shocks and component lists ----------------------------------------------
inline Array<float> SHOCK;      // (MMSHK) shock values of the shocked components.  ALLSH
inline Array<int32_t> EXLST;    // (MMLIST) exogenous components.  ALLMLI (all six lists)
inline Array<int32_t> ENDLST;   // (MMLIST) endogenous components
inline Array<int32_t> SHLST;    // (MMLIST) shocked components
inline Array<int32_t> CNDLST;   // (MMLIST) cumulatively-retained endogenous components
inline Array<int32_t> SLXLST;   // (MMLIST) components of the extrapolation-accuracy output
inline Array<int32_t> SBLIST;   // (MMLIST) components that define the subtotals
inline Array<int32_t> CMPWK1;   // (MMCOMP) component work arrays.  ALLMCO2
inline Array<int32_t> CMPWK2;   // (MMCOMP)
inline Array<float> RUX;        // (DRUX) real work array of the update after extrapolation.  ALLRUX
inline Array<int32_t> IUX;      // (DIUX) its integer counterpart.  ALLIUX
inline int32_t MMSHK = 0, MMLIST = 0, MMCOMP = 0, DRUX = 0, DIUX = 0;
inline int32_t TSHOCK = 0, TEXLST = 0, TNDLST = 0, TSHLST = 0, TCNLST = 0, TSXLST = 0,
               TSUBLI = 0;

// --- results per variable component (C); ALLBNC ------------------------------
inline Array<float> FULSOL;     // (C) results of all components (cumulative solution)
inline Array<float> ENDSOL;     // (C) result vectors of the extrapolation, the accuracy
inline Array<float> PNDSOL;     //     check and the complementarity steps
inline Array<float> EXTSOL;
inline Array<float> CPFSOL;
inline Array<float> CPMSOL;
inline Array<float> MSTSOL;     // (C, S, 3) each multi-step solution, per subtotal and total
inline Array<float> LSTSOL;     // (C, S) the last solution, per subtotal and total
inline Array<float> LEVRES;     // (C, 3) levels results
inline CharArray LEVOK;         // *1 (C) a levels result exists
inline Array<int32_t> CMPWK3;   // (C) 0/1 work flags
inline Array<float> MVMAXP;     // (C) maxima of the step changes
inline Array<float> MVMAXC;
inline Array<float> MVMEAP;     // (C) means of the step changes
inline Array<float> MVMEAC;
inline Array<int32_t> MVSINT;   // (C) subinterval recorded with these statistics
inline CharArray MVXTPC;        // *1 (C) flag of these statistics
inline CharArray VNFGA;         // *6 (C) code of the extrapolation-accuracy summary
inline CharArray BIGSET;        // *1 (C) allocated, not used
inline CharArray SUBSET;        // *1 (C) allocated, not used
inline int32_t MBNCOL = 0;      // C
inline int32_t MMSBT = 0;       // subtotals at allocation time (ALLBNC, ALLMNR, ALLMNC)
inline int32_t NSUBTO = 0;      // subtotals asked for (the subtotal statements)
inline int32_t ZPCOL = 0;       // result columns in use
inline std::array<int32_t, 3> MSTSL{};  // steps of each multi-step solution

// --- rows of the linear system (R); ALLMNR ---------------------------------------
inline Array<int32_t> ROWPTR;   // (R+1) row pointers of the left-hand-side matrix
inline Array<float> RSCAL;      // (R) row scale factors
inline Array<float> CSCAL;      // (R) column scale factors
inline Array<float> CUMCOL;     // (R, S) right-hand sides and solutions
inline Array<float> RHS;        // (R) right-hand side
inline Array<float> ITREFY;     // (R) iterative-refinement vectors
inline Array<float> ITREFR;
inline Array<float> ITRFAR;
inline Array<double> ITRFDR;    // (R) refinement residual in double precision
inline Array<int32_t> IWW;      // (9 R) integer work array of the sparse factorisation
inline Array<int32_t> IKEEP1;   // (DKEEP1 = 10 R + 7) keep array of the factorisation
inline int32_t MMNROW = 0, DKEEP1 = 0;

// --- columns of the linear system (K); ALLMNC ------------------------------------
inline Array<int32_t> COLPTR;   // (K+1) column pointers
inline Array<float> XSHOCK;     // (K) shock of each column in the current step
inline Array<float> XSHOC2;     // (K) two further shock vectors
inline Array<float> XSHOC3;
inline Array<int32_t> LHSMAP;   // (K) position of each column in the matrix
inline CharArray SHENV;         // *1 (K, S) closure letter per subtotal and total
inline CharArray BGSET1;        // *1 (K) per-column flags of the closure, shock and
inline CharArray SBSET1;        //        complementarity routines
inline CharArray CPXNAP;
inline CharArray CPSHAP;
inline CharArray ENV;           // *1 (K) allocated, not used
inline int32_t MMNCOL = 0;

// --- further arrays ---------------------------------------------------------------
inline Array<float> SIMRW;      // (DSIMRW) real work vector; Solution-file buffer.  ALLSRW
inline Array<float> PRELEV;     // (MMLVAL) pre- and post-simulation levels.  ALLLVA
inline Array<float> PSTLEV;
inline Array<float> PRELVI;     // (MMLVAL) a second pair
inline Array<float> PSTLVI;
inline int32_t DSIMRW = 0, MMLVAL = 0, TLVAL = 0;

}  // namespace JVINC5

// The work arrays of the equation routines (passed to every submatrix
// routine).  ALLMCO1.
namespace JVINC5B {
inline Array<float> ENT;        // (MCO) entry values
inline Array<int32_t> ICN;      // (MCO) column numbers
inline Array<int32_t> ADR;      // (MCO) integer work arrays
inline Array<int32_t> LRW;
inline int32_t MCO = 0;
inline int32_t ROW = 0, NZ = 0;  // not used
}  // namespace JVINC5B

// The complementarities: NUMCP in use (ZVRAXS), MMNCP allocated.  ZVALCP.
namespace JVCOMP {
inline Array<int32_t> CPINT;    // (11, MMNCP) eleven integers per complementarity ["CPIN"]
inline Array<float> CPREAL;     // (2, MMNCP) allocated, not used
inline CharArray CPCHAR;        // *63 (MMNCP) a text per complementarity ["CPCH"]
inline Array<int32_t> CPCST;    // (DCPCST) states; allocated by the complementarity routines
inline int32_t DCPCST = 0;
inline int32_t NUMCP = 0;
inline int32_t MMNCP = 0;
}  // namespace JVCOMP

// The stored coefficient values.  ALLSMV.
namespace ZVSMVL {
inline Array<float> STMVAL;     // (DSMVAL) values stored one after the other
inline int32_t DSMVAL = 0;
inline int32_t TPSMVL = 0;      // values in use; the main program sets it to 0
}  // namespace ZVSMVL

// --- the allocators: n entries (the sizes of the lists above) -------------------
void ALLSH(int32_t n, Chr err);     // SHOCK; MMSHK := n
void ALLMLI(int32_t n, Chr err);    // the six lists; MMLIST := n
void ALLRUX(int32_t n, Chr err);    // RUX; DRUX := n
void ALLIUX(int32_t n, Chr err);    // IUX; DIUX := n
void ALLMCO2(int32_t n, Chr err);   // CMPWK1, CMPWK2; MMCOMP := n
void ALLBNC(int32_t n, Chr err);    // the 20 per-component arrays; MMSBT := NSUBTO, MBNCOL := n
void ALLMNR(int32_t n, Chr err);    // the 10 row arrays, then IKEEP1; MMSBT := NSUBTO,
                                    // MMNROW := n, DKEEP1 := 10 n + 7
void ALLMNC(int32_t n, Chr err);    // the 11 column arrays; MMSBT := NSUBTO, MMNCOL := n
void ALLSRW(int32_t n, Chr err);    // SIMRW; DSIMRW := n
void ALLLVA(int32_t n, Chr err);    // the four levels arrays; MMLVAL := n
void ALLMCO1(int32_t n, Chr err);   // prints "ALLMCO1 called with N1=%i"; LRW, ADR, ICN,
                                    // ENT; MCO := n
// action "p" or "d" (the protocol of model/shared_tables.hpp); MMNCP := n.
void ZVALCP(CChr action, int32_t n, Chr err);
// "p": DSMVAL := n, allocate STMVAL(n).  "d": grow to n keeping the first
// TPSMVL values (nothing when n <= DSMVAL).  Any other action: nothing, no
// error.  Errors: "E-Insufficient memory", "E-Deallocation error".
void ALLSMV(CChr action, int32_t n, Chr err);

// Frees every table of this header and clears the sizes and counts (for
// tests; the complementarity count NUMCP too).
void reset_simulation_tables();

}  // namespace qm
