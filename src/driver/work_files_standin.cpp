/*
 * Fills the PN work file with NSUBTO+1 solution vectors, either zeros or a copy of what the EN
 * file holds, passing them through PNDSOL one at a time.
 */
#include "driver/work_files_standin.hpp"

#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

void ZVCEPS(int32_t MBNCOL, Arr<float> PNDSOL, int32_t ENSUN, int32_t PNSUN, bool enuse,
            bool pnuse, int32_t ZPCOL, int32_t NSUBTO, bool autoac, bool accepted, int32_t KSINT,
            Chr err) {
  if (!enuse || !pnuse) {
    error_return("E - ENSUN,PNSUN not open", "ZVCEPS", err);
    return;
  }
  int32_t limit = 0;
  KQBNF1("mmrlr", limit, err);
  if (failed(err, "ZVCEPS")) return;
  // Tested before autoac, so the first attempt at subinterval 1 writes zeros under automatic
  // accuracy too. NSUBTO = 2 gives three vectors.
  if (KSINT == 1 && !accepted) {
    for (int32_t i = 1; i <= ZPCOL; ++i) PNDSOL(i) = 0.0f;
    KQREW(PNSUN, err);
    if (failed(err, "ZVCEPS")) return;
    for (int32_t k = 1; k <= NSUBTO + 1; ++k) {
      WR1R1B(PNSUN, MBNCOL, PNDSOL.data(), 1, ZPCOL, limit, "    ", err);
      if (failed(err, "ZVCEPS")) return;
    }
    return;
  }
  if (autoac && !accepted) return;
  // Both files are read or written in sequence, so each must be rewound before the loop pairs
  // their vectors.
  KQREW(PNSUN, err);
  if (failed(err, "ZVCEPS")) return;
  KQREW(ENSUN, err);
  if (failed(err, "ZVCEPS")) return;
  Text<4> tagwork;
  for (int32_t k = 1; k <= NSUBTO + 1; ++k) {
    int32_t n = 0;
    R1R1BD(ENSUN, MBNCOL, "MBNCOL", PNDSOL.data(), 1, n, "    ", tagwork, err);
    if (failed(err, "ZVCEPS")) return;
    WR1R1B(PNSUN, MBNCOL, PNDSOL.data(), 1, n, limit, "    ", err);
    if (failed(err, "ZVCEPS")) return;
  }
}

}  // namespace qm
