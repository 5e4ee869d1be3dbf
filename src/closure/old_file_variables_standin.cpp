// Stand-in: the reader of the VARS record group (see the header).
#include "closure/old_file_variables_standin.hpp"

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

// Reads back the variable names and sizes that WRVARS wrote, then refuses the file if its largest
// variable exceeds mmcomp. The reads follow the order of the file: header, names, sizes. NVAR is
// set only once both counts agree, yet before the mmcomp test, so a caller can receive it together
// with that error.
void RDVARS(int32_t unit, int32_t mmvar, CChr mmvarname, int32_t mmcomp, CChr mmcompname,
            int32_t& NVAR, CharArray& names, Arr<int32_t> sizes, CChr tag, Chr tagbuf, Chr err) {
  if (mmvar > sizes.size()) array_index_fault(1, mmvar, 1, sizes.size());
  Text<4> work;
  POSFIL(unit, "VARS", work, err);
  if (failed(err, "RDVARS")) return;
  int32_t n = 0;
  R1C1BD(unit, mmvar, mmvarname, names, 1, n, tag, tagbuf, err);
  if (failed(err, "RDVARS")) return;
  int32_t nsizes = 0;
  R1I1BD(unit, mmvar, mmvarname, sizes.data(), 1, nsizes, tag, tagbuf, err);
  if (failed(err, "RDVARS")) return;
  TSTEQI(nsizes, n, "E 2 110", err);
  if (isfatal(err)) {
    PERETM("RDVARS", err);
    return;
  }
  NVAR = n;
  int32_t largest = 0, at = 0;
  // Using >= makes the last of equal sizes the one reported: sizes 4, 9, 9 give at = 3. With n =
  // 0, at stays 0 and the routine returns normally.
  for (int32_t i = 1; i <= n; ++i) {
    if (at == 0 || sizes(i) >= largest) {
      largest = sizes(i);
      at = i;
    }
  }
  if (at == 0 || largest <= mmcomp) return;
  KQTO1(" **STOP because must increase the parameter %t", mmcompname, 0, err);
  if (failed(err, "RDVARS")) return;
  KQTO1(" to at least %i. ", " ", largest, err);
  if (failed(err, "RDVARS")) return;
  KQTO2(R"( Vector '%t' has length %i.\n)", R"(\x)", names(at), " ", largest, 0, err);
  if (failed(err, "RDVARS")) return;
  error_return("E-MMAXLE too small", "RDVARS", err);
}

}  // namespace qm
