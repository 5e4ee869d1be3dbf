// The result blocks of the Solution file (after its set-up records):
//
//   "CUMS"  [tag, M] [tag, 0, 0] M values (blocked reals)
//   series head ("STLS" individual solutions, "STLV" levels), with block 1:
//           header | [tag, number of blocks] | [tag, M]
//   one block of such a series:
//           [tag, 0, block number] | [tag, description (77)] | the retained
//           counts of the reported variables (blocked integers) | CNDLST
//           (blocked integers) | M values (blocked reals)
//   "STLS" subtotal: only the M values (its head records come from the
//           subtotal work file)
//
// M is the number of cumulatively-retained components; the values are the
// solution column's at their positions, in column order.  Tag: 4 blanks.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The cumulatively-retained components and the work areas of ZVWCNS.
struct RetainedColumns {
  int32_t nrep = 0;            // reported variables
  Arr<const int32_t> sizes;    // their sizes (1..nrep)
  int32_t MMLIST = 0;          // capacity of CNDLST
  Arr<int32_t> CMCOUNT;        // retained counts per reported variable
  int32_t TCNLST = 0;          // entries of CNDLST in use
  Arr<int32_t> CNDLST;         // retained component numbers
  Arr<float> SIMRW;            // work, at least M values
  int32_t MMCOMP = 0;          // largest variable size (CMPWK3's size)
  Arr<int32_t> CMPWK1;         // work: one flag per column position (MBNCOL)
  Arr<int32_t> CMPWK3;         // work: MMCOMP entries
};

// ZVWCNS: writes one result block.
//   unit       the Solution file
//   MBNCOL, column  capacity and the solution column (all components of
//              the reported variables)
//   rc         the retained components (rereads CNDLST from the shock work
//              file's "CMND" block when SCSHM is set)
//   mmrlr      real record limit; shunit the shock work file
//   kind, header  the valid pairs: "CUMS" with any kind; "STLS" with "a",
//              "l" or "S"; "STLV" with "L"; another: "E-HEAD/SSL problem"
//              (banner)
//   nsteps, method  the individual solution's steps and method word
//   nblocks, block  number of blocks of the series, this block's number
void ZVWCNS(int32_t unit, int32_t MBNCOL, Arr<const float> column, RetainedColumns& rc,
            int32_t mmrlr, int32_t shunit, bool SCSHM, CChr kind, CChr header, int32_t nsteps,
            CChr method, int32_t nblocks, int32_t block, Chr err);

}  // namespace qm
