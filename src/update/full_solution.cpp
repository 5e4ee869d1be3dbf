/*
 * Builds packed solution vectors and spreads them into the bounded results array. FULSLN and
 * ZVFSSB merge step solutions and shocks into one value per component, for the total and for a
 * subtotal. ZVSPDV then walks the variables with separate positions for the packed and bounded
 * layouts, copying blocks directly where the layouts agree and handing the others to ZVSPD1. These
 * positions must advance even past blocks that are not written, or later variables would land in
 * the wrong place.
 */
#include "update/full_solution.hpp"

#include "runctl/errors.hpp"
#include "data/flat_positions.hpp"

namespace qm {

void FULSLN(int32_t nvar, Arr<const int32_t> ncomp, Arr<const int32_t> nend,
            Arr<const int32_t> nexo, Arr<const int32_t> nshk, Arr<const int32_t> endlst,
            Arr<const int32_t> exlst, Arr<const int32_t> shlst, Arr<const float> shock,
            Arr<const float> stepsol, Arr<float> fulsol) {
  // Positions before the next value of each vector and list.
  int64_t full = 0, sol = 0, ien = 0, iex = 0, ish = 0, ishk = 0;
  for (int32_t v = 1; v <= nvar; ++v) {
    const int32_t m = ncomp(v);
    // A full count means the list has no entries for this variable, so ien stays put; the solution
    // position advances either way.
    if (nend(v) == m) {
      for (int32_t i = 1; i <= m; ++i) fulsol(full + i) = stepsol(++sol);
    } else {
      for (int32_t i = 1; i <= nend(v); ++i) fulsol(full + endlst(++ien)) = stepsol(++sol);
    }
    // Zeros go in before the shocks, so a component that is both exogenous and shocked ends with
    // its shock.
    if (nexo(v) == m) {
      for (int32_t i = 1; i <= m; ++i) fulsol(full + i) = 0.0f;
    } else {
      for (int32_t i = 1; i <= nexo(v); ++i) fulsol(full + exlst(++iex)) = 0.0f;
    }
    // ishk moves for every shocked component, ish only for listed ones. After a fully shocked
    // variable of 3 components, a second one with list entry 2 writes shock(4) to fulsol(5).
    if (nshk(v) == m) {
      for (int32_t i = 1; i <= m; ++i) fulsol(full + i) = shock(++ishk);
    } else {
      for (int32_t i = 1; i <= nshk(v); ++i) fulsol(full + shlst(++ish)) = shock(++ishk);
    }
    full += m;
  }
}

void ZVFSSB(int32_t tshock, Arr<const float> shock, int32_t nrows, Arr<const float> stepsol,
            int32_t ncols, Arr<float> fulsol, int32_t k, Arr<const char> shenv, Chr err) {
  // Clearing first leaves "x" components, and shocks outside this subtotal, at zero.
  for (int32_t j = 1; j <= ncols; ++j) fulsol(j) = 0.0f;
  // The letters are counted before any value is taken, so that more "n" or
  // "s" letters than solution rows or shocks never read past those vectors.
  int32_t nendo = 0;   // endogenous components of the run
  int32_t nshk = 0;    // shocked components of the run
  for (int32_t j = 1; j <= ncols; ++j) {
    const char c = shenv(j, 0);
    if (c == 'n') ++nendo;
    else if (c == 's') ++nshk;
  }
  TSTEQI(nendo, nrows, "E 1 360", err);
  if (failed(err, "ZVFSSB")) return;
  TSTEQI(nshk, tshock, "E 2 360", err);
  if (failed(err, "ZVFSSB")) return;
  nendo = 0;
  nshk = 0;
  for (int32_t j = 1; j <= ncols; ++j) {
    const char c = shenv(j, 0);
    if (c == 'n') {
      fulsol(j) = stepsol(++nendo);
    } else if (c == 's') {
      // Shock values are numbered over the whole run, so the count advances even when this
      // subtotal lacks the shock. For letters s, n, s with just the third component in the
      // subtotal, shock(2) is used.
      ++nshk;
      if (shenv(j, k - 1) == 's') fulsol(j) = shock(nshk);
    }
  }
}

void ZVSPDV(CChr action, int32_t /*numst*/, Arr<const int32_t> ssz, Arr<const int32_t> szub,
            int32_t nvar, Arr<const char> status, Arr<const int32_t> nargs,
            Arr<const int32_t> argsets, Arr<const float> fulsol, Arr<float> simres, Chr err) {
  const bool cond = eq(action, "c");
  if (!cond && !eq(action, "b")) {
    internal_error("E-Unexpected ACTION", "ZVSPDV", err);
    return;
  }
  int32_t packed = 0, bounded = 0, arg = 0;
  for (int32_t v = 1; v <= nvar; ++v) {
    const int32_t a = nargs(v);
    const char st = status(v);
    // The variable has no block in either layout, but its argument sets still occupy argsets and
    // must be stepped over.
    if (st != 'c' && st != 'b' && st != 'B') {
      arg += a;
      continue;
    }
    // Empty products leave 1, so a variable without arguments takes one position in each layout.
    int64_t size = 1, room = 1;
    bool agree = true;
    for (int32_t i = 1; i <= a; ++i) {
      const int32_t s = argsets(arg + i);
      size *= ssz(s);
      room *= szub(s);
      if (ssz(s) != szub(s)) agree = false;
    }
    // With one argument, element i sits at position i whatever the upper bound, so a direct copy
    // is enough; the spare room stays at the end of the block.
    if (a == 1) agree = true;
    // Under action "c" a "b" variable has no values in fulsol, so packed stays still while its
    // bounded block is skipped.
    const bool part = st == 'c' || (!cond && st == 'b');
    if (part) {
      if (agree) {
        for (int64_t i = 1; i <= size; ++i) simres(bounded + i) = fulsol(packed + i);
      } else {
        ZVSPD1(a, argsets, arg, ssz, szub, fulsol, packed, simres, bounded, err);
        if (failed(err, "ZVSPDV")) return;
      }
      packed += static_cast<int32_t>(size);
    }
    bounded += static_cast<int32_t>(room);
    arg += a;
  }
}

void ZVSPD1(int32_t n, Arr<const int32_t> argsets, int32_t argpos, Arr<const int32_t> ssz,
            Arr<const int32_t> szub, Arr<const float> fulsol, int32_t fulpos, Arr<float> simres,
            int32_t simpos, Chr err) {
  // The loop nest below covers seven indices.
  if (n > 7) {
    error_return("E-Not implemented", "ZVSPD1", err);
    return;
  }
  // Unused dimensions keep extent 1, so their loops run once and add nothing to the position.
  int32_t c[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Index10 b = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int32_t i = 0; i < n; ++i) {
    c[i] = ssz(argsets(argpos + i + 1));
    b[i] = szub(argsets(argpos + i + 1));
  }
  Index10 ix = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int32_t next = fulpos;
  // The first index varies fastest, matching the packed order, so next simply counts up. A set of
  // size 0 leaves the block untouched.
  for (ix[6] = 1; ix[6] <= c[6]; ++ix[6])
    for (ix[5] = 1; ix[5] <= c[5]; ++ix[5])
      for (ix[4] = 1; ix[4] <= c[4]; ++ix[4])
        for (ix[3] = 1; ix[3] <= c[3]; ++ix[3])
          for (ix[2] = 1; ix[2] <= c[2]; ++ix[2])
            for (ix[1] = 1; ix[1] <= c[1]; ++ix[1])
              for (ix[0] = 1; ix[0] <= c[0]; ++ix[0]) {
                // Sizes (2, 2) in bounds (3, 2) send the four packed values to positions 1, 2, 4
                // and 5, leaving 3 and 6 as they were.
                const int32_t pos = ZPDFOR(10, ix, b, err);
                if (failed(err, "ZVSPD1")) return;
                simres(simpos + pos) = fulsol(++next);
              }
}

}  // namespace qm
