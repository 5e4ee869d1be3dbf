/*
 * Copies a coefficient's values into a caller's area from a given position, by handing SSCTRI or
 * SSCTU a pointer moved to that position and the length left after it. Positions are tested first,
 * because pointer and length are both computed from them.
 */
#include "includes/coefficient_copies.hpp"

#include "model/coefficient_storage.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

bool inside(int32_t pos, int32_t len) { return pos >= 1 && pos <= len; }

}  // namespace

void ZVCTRI(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRA, float* RA,
            int32_t RPOS, int32_t DIA, int32_t* IA, int32_t IPOS, Chr err) {
  // Both positions must be valid, whichever type the coefficient has, so neither area may have
  // length 0.
  if (!inside(RPOS, DRA) || !inside(IPOS, DIA))
    return internal_error("E-Unexpected start position", "ZVCTRI", err);
  // With DRA 10 and RPOS 4 the copy gets 7 places, starting at RA[3].
  SSCTRI(MMNST, SSZ, CSNO, DRA - RPOS + 1, RA + (RPOS - 1), DIA - IPOS + 1, IA + (IPOS - 1), err);
  if (failed(err, "ZVCTRI")) return;
}

void ZVUTV(int32_t MMNST, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DA, float* A,
           int32_t POS, Chr err) {
  if (!inside(POS, DA)) return internal_error("E-Unexpected start position", "ZVUTV", err);
  SSCTU(MMNST, SSZ, CSNO, DA - POS + 1, A + (POS - 1), err);
  if (failed(err, "ZVUTV")) return;
}

}  // namespace qm
