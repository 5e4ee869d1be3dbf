// Diagnostic listings of the MA50 factors (see ma50_print.hpp).
#include "sparse/ma50_print.hpp"

#include "sparse/diag_units.hpp"

namespace qm::ma50_print {

using sparse_diag::diag_line;
using sparse_diag::fmt_i;
using sparse_diag::fmt_r;

void put_pairs(int32_t unit, const std::string& heading, const float* val, const int32_t* idx,
               int64_t n) {
  diag_line(unit, heading);
  std::string line;
  for (int64_t i = 0; i < n; ++i) {
    line += " (" + fmt_r(val[i]) + "," + fmt_i(idx[i], 7) + ")";
    // A full line goes out at every third pair; with n = 7 the seventh is left over and written
    // after the loop.
    if ((i + 1) % 3 == 0) {
      diag_line(unit, line);
      line.clear();
    }
  }
  if (!line.empty()) diag_line(unit, line);
}

void put_factors(int32_t unit, int32_t N, int32_t NP, Arr<const float> FVAL,
                 Arr<const int32_t> IRNF, Arr<const int32_t> IPTRL, Arr<const int32_t> IPTRU) {
  // Entries start at position 3, since IRNF(2) holds the full block's row count; prev is the last
  // position of the column before.
  int32_t prev = 2;
  for (int32_t k = 1; k <= N; ++k) {
    // With prev = 2, IPTRU(1) = 5 and IPTRL(1) = 7, U is 3..5, L is 6..7 and column 2 starts at 8.
    const int32_t u0 = prev + 1, u1 = IPTRU(k), l1 = IPTRL(k);
    if (u1 >= u0)
      put_pairs(unit, " Column" + fmt_i(k, 7) + " of U", FVAL.at(u0), IRNF.at(u0), u1 - u0 + 1);
    if (l1 > u1)
      put_pairs(unit, " Column" + fmt_i(k, 7) + " of L", FVAL.at(u1 + 1), IRNF.at(u1 + 1),
                l1 - u1);
    prev = l1;
  }
  const int32_t FR = IRNF(2), FC = N - NP;
  if (FR < 1 || FC < 1) return;
  // From FB, IRNF holds FR row indices, then FC interchange entries.
  const int32_t FB = IPTRL(N) + 1;
  diag_line(unit, " Full part");
  sparse_diag::diag_ints(unit, " ", IRNF.at(FB + FR), FC);
  for (int32_t i = 1; i <= FR; ++i) {
    std::string line = fmt_i(IRNF(FB + i - 1), 7);
    for (int32_t j = 1; j <= FC; ++j) {
      // Stored by columns; the product is taken in 64 bits so it cannot overflow int32_t.
      line += fmt_r(FVAL(FB - 1 + (static_cast<int64_t>(j) - 1) * FR + i));
      // The test j < FC avoids a blank last line when FC is a multiple of 5.
      if (j % 5 == 0 && j < FC) {
        diag_line(unit, line);
        line = "       ";
      }
    }
    diag_line(unit, line);
  }
}

}  // namespace qm::ma50_print
