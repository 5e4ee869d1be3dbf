// Numerical factorisation of a sparse matrix that MA48A has analysed
// (MA48B), block by block along the block triangular form recorded in KEEP:
// triangular blocks are their own factors, every other diagonal block is
// factorised by MA50B with the pivot order and sparse/full split of the
// analysis.  The factors of the blocks lie one after another behind the
// stored entries in A and IRN; KEEP records where (layout in ma48.hpp and
// ma50_factorise.hpp).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Length of MA48B's integer work array IW: 2M + 2N.
int64_t ma48b_iw_length(int32_t M, int32_t N);

// M, N, NE   as for MA48A
// JOB        1 factorise (threshold pivoting within each block);
//            2 new values, same pattern: reuse the pivots of an earlier
//              successful JOB 1 or 3 call (no pivot search); fails with -7
//              when a reused pivot or a triangular block's diagonal value is
//              not above max(0, CNTL(4));
//            3 factorise, keeping with ICNTL(8) the leading columns of each
//              block's earlier factors
// LA         length of A and IRN (>= 2 NE); the factors go behind the
//            NE' = KEEP(IPTRO+N+1) - 1 stored entries
// A(LA)      A(1..NE) the values in the entry order given to MA48A; on exit
//            A(1..NE') the values in the order of IRN, then the factors
// IRN(LA)    as MA48A (and for JOB 2/3 the earlier MA48B) left it; on exit
//            the factors' integer part after position NE'
// JCN(NE)    the entry map left by MA48A (unchanged)
// KEEP       as MA48A left it (JOB 2/3: also the earlier MA48B); on exit
//            the factor pointers and block starts filled in
// CNTL(5), ICNTL(9)  controls as for MA48A (unchanged)
// RWORK(M)   work;  IW(2M+2N) work
// INFO(12)   1 0 success, 2 rank deficient; errors -1 M or N < 1, -2 NE < 1,
//              -3 LA too small (INFO(4) the length needed: LA < 2 NE, or the
//              factors do not fit; every block is still visited so that
//              INFO(4) covers them all), -6 JOB not 1..3 or JOB > 1 after a
//              factorisation that dropped entries, -7 JOB 2 and the values do
//              not suit the earlier pivots, -10 an array view shorter than
//              the call needs, -11 KEEP, IRN or JCN (or, for JOB 2/3, the
//              earlier factors) do not form a record this call can use
//            4 minimum LA for this call, 5 rank estimate from the factors,
//            6 entries dropped; the other entries are left as they were
// RINFO      operation count of the factorisation
// After an error the factors are unusable; after -6, -7 or -11 the next
// factorisation must follow a new MA48A.
void MA48B(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<float> CNTL,
           Arr<int32_t> ICNTL, Arr<float> RWORK, Arr<int32_t> IW, Arr<int32_t> INFO,
           float& RINFO);

}  // namespace qm
