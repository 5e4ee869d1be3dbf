// The default controls of the MA48 family and the layout of its analysis
// record KEEP.
#include "sparse/ma48.hpp"

namespace qm {

Ma48KeepOffsets ma48_keep_offsets(int32_t M, int32_t N, int32_t NB) {
  Ma48KeepOffsets o{};
  o.IPTRL = M + N;
  o.IPTRU = o.IPTRL + N;
  o.IPTRD = o.IPTRU + N;
  o.IPTRO = o.IPTRD + N + 1;
  o.NBLOCK = o.IPTRO + N - 1;
  o.MBLOCK = o.NBLOCK + 1;
  o.KBLOCK = o.MBLOCK + 1;
  o.LBLOCK = o.KBLOCK + 3 * NB;
  return o;
}

int64_t ma48_keep_length(int32_t M, int32_t N, int32_t NB, bool flagged) {
  return int64_t{M} + 5 * int64_t{N} + 2 + 3 * int64_t{NB} + (flagged ? int64_t{NB} : 0);
}

int64_t ma48_keep_length_max(int32_t M, int32_t N, bool flagged) {
  return ma48_keep_length(M, N, N, flagged);
}

int64_t ma48a_iw_length(int32_t M, int32_t N) { return 6 * int64_t{M} + 3 * int64_t{N}; }

// Sets the controls to this program's defaults.
void MA48I(Arr<float> CNTL, Arr<int32_t> ICNTL) {
  if (CNTL.size() < kMa48Cntl || ICNTL.size() < kMa48Icntl) return;
  CNTL(1) = 0.5f;   // switch to full processing at half-full active submatrix
  CNTL(2) = 0.1f;   // threshold u
  CNTL(3) = 0.0f;   // drop tolerance (none)
  CNTL(4) = 0.0f;   // pivot tolerance
  CNTL(5) = 0.5f;   // convergence ratio of the refinement
  ICNTL(1) = 0;     // no error unit
  ICNTL(2) = 0;     // no diagnostic unit
  ICNTL(3) = 0;     // print nothing
  ICNTL(4) = 3;     // columns searched per pivot
  ICNTL(5) = 32;    // block size of the full-matrix kernels
  ICNTL(6) = 1;     // minimum block size of the block triangular form
  ICNTL(7) = 1;     // structurally singular matrix is an error
  ICNTL(8) = 0;     // no flagged columns
  ICNTL(9) = 10;    // refinement steps
}

}  // namespace qm
