// The EN and PN work files.
#include "driver/en_pn_files.hpp"

#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

void ZVCEPS(int32_t MBNCOL, float* PNDSOL, int32_t ENSUN, int32_t PNSUN, bool ENUSE, bool PNUSE,
            int32_t ZPCOL, int32_t NSUBTO, bool AUTOAC, bool ACCEPTED, int32_t KSINT, Chr err) {
  if (!ENUSE || !PNUSE) {
    error_return("E - ENSUN,PNSUN not open", "ZVCEPS", err);
    return;
  }
  int32_t limit = 0;
  KQBNF1("mmrlr", limit, err);
  if (failed(err, "ZVCEPS")) return;
  // Tested before the automatic-accuracy case, so a first subinterval that is tried again gets its
  // zero vectors written afresh. With NSUBTO 2, three vectors are written.
  if (KSINT == 1 && !ACCEPTED) {
    for (int32_t i = 0; i < ZPCOL; ++i) PNDSOL[i] = 0.0f;
    KQREW(PNSUN, err);
    if (failed(err, "ZVCEPS")) return;
    for (int32_t c = 1; c <= NSUBTO + 1; ++c) {
      WR1R1B(PNSUN, MBNCOL, PNDSOL, 1, ZPCOL, limit, "    ", err);
      if (failed(err, "ZVCEPS")) return;
    }
    return;
  }
  // PN already holds the results at the start of this subinterval, which a repeated attempt still
  // needs.
  if (AUTOAC && !ACCEPTED) return;
  KQREW(PNSUN, err);
  if (failed(err, "ZVCEPS")) return;
  KQREW(ENSUN, err);
  if (failed(err, "ZVCEPS")) return;
  Text<4> tagwork;
  for (int32_t c = 1; c <= NSUBTO + 1; ++c) {
    int32_t n = 0;
    // The read sets n and the write below uses it, so each vector keeps the length it has in EN,
    // whatever ZPCOL is.
    R1R1BD(ENSUN, MBNCOL, "MBNCOL", PNDSOL, 1, n, "    ", tagwork, err);
    if (failed(err, "ZVCEPS")) return;
    WR1R1B(PNSUN, MBNCOL, PNDSOL, 1, n, limit, "    ", err);
    if (failed(err, "ZVCEPS")) return;
  }
}

}  // namespace qm
