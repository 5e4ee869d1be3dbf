// ZVSIM1, FXCIRH and ZVSTRH: right-hand sides from the column-sorted
// entries of a solve.
#include "closure/rhs_shocks.hpp"

#include "closure/shock_partition.hpp"
#include "closure/subtotals.hpp"
#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "solve/equation_reports.hpp"
#include "solve/lhs_names.hpp"

namespace qm {
namespace {

// Forms right-hand sides by adding up stored matrix columns, each multiplied by its shock. ZVSIM1
// decides which right-hand sides are due, shocks_for fills the shared SHOCK array for one pass,
// and form spreads it over the target columns. SHOCK is overwritten for each pass, so form must
// run before the next shocks_for. Without subtotals FXCIRH does the sum; with them ZVSTRH runs
// once per solution column.
constexpr const char* kWho = "ZVSIM1";

// Right-hand side r of every solution column from SHOCK as it is.
void form(RhsShockArgs& a, int32_t r, Chr err) {
  const Arr<const float> shock(a.SHOCK.data(), a.SHOCK.shape());
  if (a.NSUBTO == 0) {
    Arr<float> target = r == 1 ? Arr<float>(a.CUMCOL.at(1, 0), a.NROW)
                               : Arr<float>(a.MSTSOL.at(1, 0, r), a.NROW);
    int32_t off = 0;
    FXCIRH(a.NVAR, a.sizes, a.NROW, a.shkcounts, a.MMLIST, a.SHLST, a.MMSHK, shock, a.values,
           a.rows, a.colptr, target, off, a.POS1, a.POS2, static_cast<int32_t>(a.POS1.size()), err);
    (void)failed(err, kWho);
    return;
  }
  for (int32_t j = 1; j <= a.NSUBTO + 1; ++j)
    ZVSTRH(a.MMSHK, shock, a.MMNROW, a.NROW, a.MMNCOL, a.NCOL, a.MBNCOL, a.MMSBT, j, a.SHENV, r,
           a.rows, a.values, a.colptr, a.CUMCOL, a.MSTSOL);
}

// The shocks for a pass of n steps numbered pass, with the Newton term.
void shocks_for(RhsShockArgs& a, int32_t n, int32_t pass, Chr err) {
  // Partitioning replaces the values in SHOCK, so each pass starts again from the file. Kind "n"
  // needs the read as well, because it sets TSHOCK, which ZVNWSH uses as the extent to clear.
  read_step_shocks(a.swkunit, a.MMSHK, a.SHOCK, *a.TSHOCK, err);
  if (failed(err, kWho)) return;
  if (a.kind == 'u' || a.kind == 'c') {
    ZVPSHK(0, a.step, a.solve, n, a.s, a.S, a.NVAR, a.shkcounts, a.types, a.MMSHK, *a.TSHOCK,
           a.SHOCK, a.NMSOL, a.MSTSL, pass, a.METHOD, *a.names, a.autoacc, a.start, a.len, a.DEBG,
           a.sizes, Arr<const int32_t>(a.SHLST.data(), a.SHLST.shape()), err);
    if (failed(err, kWho)) return;
  }
  if (a.kind == 'c' || a.kind == 'n') {
    ZVNWSH(a.kind == 'c' ? "add" : "only", a.NVAR, *a.names, a.shkcounts, a.MMSHK, *a.TSHOCK,
           a.SHOCK, err);
    (void)failed(err, kWho);
  }
}

}  // namespace

void ZVSIM1(RhsShockArgs& a, Chr err) {
  const bool pass1 = a.solve == 1 && a.pass == 1;
  const bool here = a.reduced == 0 || a.first != 0;
  // Outside reduced mode this runs on every solve. With reduced = 1 and first = 1 it runs for
  // solve 1 of pass 1 and is skipped from solve 2 on.
  if (a.reduced == 0 || (pass1 && a.first != 0)) {
    shocks_for(a, a.n, a.pass, err);
    if (isfatal(err)) return;
    if (a.DEBG.size() >= 15 && a.DEBG(15) != 0) {
      // The Newton-correction terms of the stored entries, headed by the
      // step number.
      ZVRELE(a.step, 0, a.values, a.colptr, a.NCOL, a.NVAR, *a.names, a.sizes, a.rows, err);
      if (failed(err, kWho)) return;
    }
    form(a, 1, err);
    if (isfatal(err)) return;
  }
  for (int32_t r = 2; r <= 3; ++r) {
    if (!(pass1 && a.NMSOL >= r && here)) continue;
    KQREW(a.swkunit, err);
    if (failed(err, kWho)) return;
    // A Newton correction alone keeps the Newton term of the first.
    if (a.kind == 'u' || a.kind == 'c') {
      // The pass number handed on is r, not 1, so ZVPSHK does not repeat its search for zero
      // levels; the call for the first solution already covered all NMSOL solutions.
      shocks_for(a, a.MSTSL(r), r, err);
      if (isfatal(err)) return;
    }
    // For kind "n" SHOCK still holds what the block above left. That block has surely run, since
    // pass1 and here together imply its condition.
    form(a, r, err);
    if (isfatal(err)) return;
  }
}

void FXCIRH(int32_t NVAR, Arr<const int32_t> sizes, int32_t NROW, Arr<const int32_t> shkcounts,
            int32_t /*MMLIST*/, Arr<int32_t> SHLST, int32_t /*MMSHK*/, Arr<const float> SHOCK,
            Arr<const float> values, Arr<const int32_t> rows, Arr<const int32_t> colptr,
            Arr<float> target, int32_t& shockoff, Arr<int32_t> POS1, Arr<int32_t> /*POS2*/,
            int32_t posext, Chr err) {
  shockoff = 0;
  for (int32_t i = 1; i <= NROW; ++i) target(i) = 0.0f;
  int32_t coloff = 0, listoff = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t s = sizes(v), c = shkcounts(v);
    if (c > 0) {
      // POS1 has posext places and is indexed up to s below, so the size is tested before the map
      // is filled.
      TSTLEI(s, posext, "E 1 110", err);
      if (isfatal(err)) return PERETM("FXCIRH", err);
      CNTPOS(s, c, SHLST, listoff, POS1);
      for (int32_t j = 1; j <= s; ++j) {
        const int32_t p = POS1(j);
        if (p == 0) continue;
        // p is the place of component j among this variable's shocks, and 0 means it is not
        // shocked; shockoff turns it into a place in the whole SHOCK array.
        const float sigma = SHOCK(shockoff + p);
        const int32_t col = coloff + j;
        for (int32_t e = colptr(col); e < colptr(col + 1); ++e) target(rows(e)) += sigma * values(e);
      }
    }
    // Both offsets advance for unshocked variables too. With sizes 3, 2 and counts 1, 2, the
    // second variable starts at SHOCK(2) and matrix column 4.
    shockoff += c;
    coloff += s;
  }
}

void ZVSTRH(int32_t /*MMSHK*/, Arr<const float> SHOCK, int32_t /*MMNROW*/, int32_t NROW,
            int32_t /*MMNCOL*/, int32_t NCOL, int32_t /*MBNCOL*/, int32_t /*MMSBT*/, int32_t j,
            Arr<const char> SHENV, int32_t r, Arr<const int32_t> rows, Arr<const float> values,
            Arr<const int32_t> colptr, Arr<float> CUMCOL, Arr<float> MSTSOL) {
  const int32_t jc = solution_column(j);
  float* t = r == 1 ? CUMCOL.at(1, jc) : MSTSOL.at(1, jc, r);
  Arr<float> target(t, NROW);
  for (int32_t i = 1; i <= NROW; ++i) target(i) = 0.0f;
  int32_t counter = 0;
  for (int32_t col = 1; col <= NCOL; ++col) {
    if (SHENV(col, 0) != 's') continue;
    // The counter moves for every column shocked in the total, before the subtotal's letter is
    // tested, because SHOCK is numbered over the total. If columns 1, 3 and 4 are shocked and the
    // subtotal holds only column 4, that column must take SHOCK(3).
    ++counter;
    if (SHENV(col, jc) != 's') continue;
    const float sigma = SHOCK(counter);
    for (int32_t e = colptr(col); e < colptr(col + 1); ++e) target(rows(e)) += sigma * values(e);
  }
}

}  // namespace qm
