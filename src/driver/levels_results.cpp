/*
 * Works out levels before and after a simulation by walking the variables in number order and
 * adding up the sizes of those passed. ZVORLV fills column 1 of LEVRES and the LEVOK marks for one
 * variable per call; ZVFNLV reads both to fill columns 2 and 3, so with skip false it must run
 * after ZVORLV has covered the reported variables.
 */
#include "driver/levels_results.hpp"

#include "runctl/errors.hpp"
#include "runctl/number_conversion.hpp"

namespace qm {

namespace {

bool reported(const LevelsVariables& v, int32_t n) {
  return eq((*v.VCST)(n), "c") || eq((*v.VCST)(n), "b");
}

}  // namespace

void ZVLEVC(const LevelsVariables& v, int32_t nreported, CharArray& LVFLAG, int32_t& TLVAL, Chr err) {
  TLVAL = 0;
  int32_t k = 0;
  for (int32_t n = 1; n <= v.NUMVC; ++n) {
    if (!reported(v, n)) continue;
    ++k;
    // Stops before a flag is written past nreported; k is then nreported + 1, so the check after
    // the loop still reports the mismatch.
    if (k > nreported) break;
    if (v.VCLV[n - 1] == 0) {
      LVFLAG(k).assign("n");
    } else {
      LVFLAG(k).assign("y");
      TLVAL += v.size[n - 1];
    }
  }
  if (k != nreported) internal_error("E-Unexpected KBVC", "ZVLEVC", err);
}

void ZVORLV(CChr action, int32_t t, bool skip, const LevelsVariables& v, Array<float>& LEVRES,
            CharArray& LEVOK, float* levels, const float* RCMEM, float missing, Chr err) {
  if (!eq(action, "1")) return;
  int32_t j = 0, l = 0;
  for (int32_t n = 1; n <= v.NUMVC && n <= t; ++n) {
    if (!reported(v, n)) continue;
    const int32_t size = v.size[n - 1];
    // Earlier reported variables only move the offsets. With sizes 3, 2, 4 and VCLV 5, 0, -1, t =
    // 3 gives j = 5 and l = 3, so its first component goes to LEVRES(6, 1) and levels[3].
    if (n < t) {
      j += size;
      if (v.VCLV[n - 1] != 0) l += size;
      continue;
    }
    float c = 0.0f;
    if (v.VCLV[n - 1] < 0) {
      bool ok = false;
      KQCHTR((*v.VCLC)(n), ok, c, err);
      if (failed(err, "ZVORLV")) return;
      if (!ok) {
        internal_error("E-VCLEVC conversion error", "ZVORLV", err);
        return;
      }
    }
    for (int32_t i = 1; i <= size; ++i) {
      if (v.VCLV[n - 1] == 0) {
        if (!skip) {
          LEVRES(j + i, 1) = missing;
          LEVOK(j + i).assign("n");
        }
        continue;
      }
      const float x = v.VCLV[n - 1] < 0 ? c : RCMEM[i - 1];
      levels[l + i - 1] = x;
      if (!skip) {
        LEVRES(j + i, 1) = x;
        LEVOK(j + i).assign("y");
      }
    }
  }
}

void ZVFNLV(bool skip, const LevelsVariables& v, const CharArray& BVTP, const float* ENDSOL,
            Array<float>& LEVRES, CharArray& LEVOK, const float* PRELEV, float* levels,
            float missing, Chr err) {
  int32_t j = 0, l = 0, k = 0;
  for (int32_t n = 1; n <= v.NUMVC; ++n) {
    if (!reported(v, n)) continue;
    ++k;
    const int32_t size = v.size[n - 1];
    const bool has = v.VCLV[n - 1] != 0;
    const bool pc = eq(BVTP(k), "p");
    if (has && !pc && !eq(BVTP(k), "c")) {
      internal_error("E-Unexpected TYPE,VCLEV", "ZVFNLV", err);
      return;
    }
    for (int32_t i = 1; i <= size; ++i) {
      const float x = ENDSOL[j + i - 1];
      if (has && pc) {
        // A result of 10 percent on a level of 200 gives f = 1.1, a new level of 220 and a change
        // of 20.
        const double f = static_cast<double>(x) / 100.0 + 1.0;
        if (!skip) {
          LEVRES(j + i, 2) = static_cast<float>(LEVRES(j + i, 1) * f);
          LEVRES(j + i, 3) = LEVRES(j + i, 2) - LEVRES(j + i, 1);
        }
        levels[l + i - 1] = static_cast<float>(PRELEV[l + i - 1] * f);
      } else if (has) {
        if (!skip) {
          LEVRES(j + i, 2) = LEVRES(j + i, 1) + x;
          LEVRES(j + i, 3) = x;
        }
        levels[l + i - 1] = PRELEV[l + i - 1] + x;
      } else if (!skip) {
        // The mark must still be the "n" that ZVORLV set; another value means the two disagree on
        // which variables have levels.
        if (!eq(LEVOK(j + i), "n")) {
          internal_error("E-Unexpected LEVOK value", "ZVFNLV", err);
          return;
        }
        LEVRES(j + i, 2) = missing;
        LEVRES(j + i, 3) = missing;
      }
    }
    if (has) l += size;
    j += size;
  }
}

}  // namespace qm
