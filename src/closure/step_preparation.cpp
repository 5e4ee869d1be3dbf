// ZVPRS: the column letters, shock vectors, LHS column map and needed
// flags of one solve.
#include "closure/step_preparation.hpp"

#include "closure/complementarity_runs.hpp"
#include "closure/shock_partition.hpp"
#include "closure/subtotals.hpp"
#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVPRS";

// Walks the components named by a component list (counts, list) over the
// condensed variables and calls put(column, value number) for each: the
// value number counts the listed components from 1 (the order of the
// shock values).  False (with the banner and the origin lines) for a count
// or a list entry outside its variable or a list too short for the counts;
// the assertion `code` when the sizes do not add up to NCOL.
template <class Put>
bool walk_list(const StepPrepArgs& a, Arr<const int32_t> counts, Arr<const int32_t> list,
               CChr code, Put put, Chr err) {
  int64_t coloff = 0, valoff = 0, listoff = 0;
  for (int32_t v = 1; v <= a.NVAR; ++v) {
    const int32_t s = a.sizes(v), c = counts(v);
    // A count outside its variable, or one that runs past the list, is
    // refused before any entry is used.
    if (c < 0 || c > s || (c < s && listoff + c > list.size())) {
      internal_error("E-Component number out of range", kWho, err);
      return false;
    }
    if (c == s) {
      for (int32_t j = 1; j <= s; ++j) put(coloff + j, valoff + j);
    } else {
      for (int32_t j = 1; j <= c; ++j) {
        const int32_t comp = list(listoff + j);
        if (comp < 1 || comp > s) {
          internal_error("E-Component number out of range", kWho, err);
          return false;
        }
        put(coloff + comp, valoff + j);
      }
      listoff += c;
    }
    coloff += s;
    valoff += c;
  }
  TSTEQI(static_cast<int32_t>(coloff), a.NCOL, code, err);
  if (isfatal(err)) {
    PERETM(kWho, err);
    return false;
  }
  return true;
}

// The shocks of this solve into SHOCK: partitioned for a pass of n steps
// numbered pass (kinds "u" and "c"), with the Newton term ("c" add, "n"
// only).  `reread` false keeps SHOCK as it is (kind "n" after the first
// right-hand side: the Newton term alone).
void shocks_for(StepPrepArgs& a, int32_t n, int32_t pass, bool reread, Chr err) {
  if (!reread) return;
  read_step_shocks(a.swkunit, a.MMSHK, a.SHOCK, *a.TSHOCK, err);
  if (failed(err, kWho)) return;
  if (a.kind == 'u' || a.kind == 'c') {
    ZVPSHK(0, a.step, a.solve, n, a.subint, a.nsubint, a.NVAR, a.shkcounts, a.types, a.MMSHK,
           *a.TSHOCK, a.SHOCK, a.NMSOL, a.MSTSL, pass, a.METHOD, *a.names, a.autoacc, a.start,
           a.len, a.DEBG, a.sizes, a.SHLST, err);
    if (failed(err, kWho)) return;
  }
  if (a.kind == 'c' || a.kind == 'n') {
    ZVNWSH(a.kind == 'c' ? "add" : "only", a.NVAR, *a.names, a.shkcounts, a.MMSHK, *a.TSHOCK,
           a.SHOCK, err);
    (void)failed(err, kWho);
  }
}

// The shocks taken whole in one Euler step (one step, one subinterval, no
// automatic accuracy) into XWHOLE, column by column; SHOCK is read again by
// the shares that follow.  (Solve number 0: the check that the planned
// steps can partition a shock is the planned shares' own.)
void whole_shocks(StepPrepArgs& a, Chr err) {
  read_step_shocks(a.swkunit, a.MMSHK, a.SHOCK, *a.TSHOCK, err);
  if (failed(err, kWho)) return;
  // (Not the approximate complementarity run's share either.)
  const int32_t approx = CPRUNW::CPCASE;
  CPRUNW::CPCASE = 0;
  ZVPSHK(0, 1, 0, 1, 1, 1, a.NVAR, a.shkcounts, a.types, a.MMSHK, *a.TSHOCK, a.SHOCK, 1, a.MSTSL, 1,
         CChr("euler"), *a.names, 0, 0.0, 1.0, a.DEBG, a.sizes, a.SHLST, err);
  CPRUNW::CPCASE = approx;
  if (failed(err, kWho)) return;
  for (int32_t i = 1; i <= a.NCOL; ++i) a.XWHOLE(i) = 0.0f;
  (void)walk_list(a, a.shkcounts, a.SHLST, "E 1 345", [&](int64_t col, int64_t k) { a.XWHOLE(col) = a.SHOCK(k); },
                  err);
}

// A failed read of the subtotal work file.
void subtotal_read_failure(int32_t status, Chr err) {
  if (status < 0) {
    KQTO2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit %t. )",
          "SBTUN", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    KQTIOS(status);
    return error_return("E--END OF FILE DURING READ", kWho, err);
  }
  KQTO2(R"(\n  **STOP since error during read from unit %t.)", R"(\n     (IOSTAT value is %i.) )",
        "SBTUN", " ", status, 0, err);
  if (failed(err, kWho)) return;
  KQTIOS(status);
  error_return("E--READ ERROR", kWho, err);
}

void prepare(StepPrepArgs& a, Chr err) {
  TSTLEI(a.NCOL, a.MMNCOL, "E 1 123", err);
  if (isfatal(err)) return PERETM(kWho, err);
  TSTLEI(a.NROW, a.MMNROW, "E 1 134", err);
  if (isfatal(err)) return PERETM(kWho, err);
  const bool vectors = a.reduced != 0 || a.first != 0;
  const bool first_of_pass1 = a.solve == 1 && a.pass == 1;

  // Closure letters of every solution column: "n", then "x" for the
  // exogenous components.
  for (int32_t j = 0; j <= a.NSUBTO; ++j) {
    for (int32_t i = 1; i <= a.NCOL; ++i) a.SHENV(i, j) = 'n';
    if (!walk_list(a, a.exocounts, a.EXLST, "E 1 345",
                   [&](int64_t col, int64_t) { a.SHENV(col, j) = 'x'; }, err))
      return;
  }

  if (vectors && a.whole != 0) {
    whole_shocks(a, err);
    if (isfatal(err)) return;
  }
  if (vectors) {
    for (int32_t i = 1; i <= a.NCOL; ++i) a.XSHOCK(i) = 0.0f;
    if (first_of_pass1)
      for (int32_t i = 1; i <= a.NCOL; ++i) a.XSHOC2(i) = a.XSHOC3(i) = 0.0f;
    shocks_for(a, a.nsteps, a.pass, true, err);
    if (isfatal(err)) return;
  }
  // The shocked letters of the total (and this solve's shocks).
  if (!walk_list(a, a.shkcounts, a.SHLST, "E 1 345",
                 [&](int64_t col, int64_t k) {
                   a.SHENV(col, 0) = 's';
                   if (vectors) a.XSHOCK(col) = a.SHOCK(k);
                 },
                 err))
    return;

  // The subtotals' letters: "s" where subtotal k sums over a component.
  if (a.NSUBTO >= 1) {
    KQREW(a.sbtunit, err);
    if (failed(err, kWho)) return;
    for (int32_t k = 1; k <= a.NSUBTO; ++k) {
      const int32_t st = read_subtotal_items(a.sbtunit, k, a.NVAR, a.MMLIST, a.subcounts, a.SBLIST,
                                             a.desc, *a.TSUBLI, kWho, "E 2 310", false, err);
      if (st != 0) return subtotal_read_failure(st, err);
      if (isfatal(err)) return;
      const Arr<const int32_t> cnt(a.subcounts.data(), a.subcounts.shape());
      // The list as far as the file filled it.
      const Arr<const int32_t> lst(a.SBLIST.data(), static_cast<int64_t>(*a.TSUBLI));
      if (!walk_list(a, cnt, lst, "E 1 345", [&](int64_t col, int64_t) { a.SHENV(col, k) = 's'; },
                     err))
        return;
    }
  }

  if (vectors) {
    // The second and third right-hand sides of the first solve of pass 1.
    // A Newton correction alone keeps the Newton term it has.
    const bool reread = a.kind != 'n';
    if (first_of_pass1 && a.NMSOL >= 2) {
      shocks_for(a, a.MSTSL(2), 2, reread, err);
      if (isfatal(err)) return;
      if (!walk_list(a, a.shkcounts, a.SHLST, "E 1 355",
                     [&](int64_t col, int64_t k) { a.XSHOC2(col) = a.SHOCK(k); }, err))
        return;
      for (int32_t j = 0; j <= a.NSUBTO; ++j)
        for (int32_t i = 1; i <= a.NROW; ++i) a.MSTSOL(i, j, 2) = 0.0f;
    }
    if (first_of_pass1 && a.NMSOL >= 3) {
      shocks_for(a, a.MSTSL(3), 3, reread, err);
      if (isfatal(err)) return;
      if (!walk_list(a, a.shkcounts, a.SHLST, "E 1 365",
                     [&](int64_t col, int64_t k) { a.XSHOC3(col) = a.SHOCK(k); }, err))
        return;
      for (int32_t j = 0; j <= a.NSUBTO; ++j)
        for (int32_t i = 1; i <= a.NROW; ++i) a.MSTSOL(i, j, 3) = 0.0f;
    }
    int32_t next = 1;
    for (int32_t i = 1; i <= a.NCOL; ++i) a.LHSMAP(i) = a.SHENV(i, 0) == 'n' ? next++ : 0;
    for (int32_t j = 0; j <= a.NSUBTO; ++j)
      for (int32_t i = 1; i <= a.NROW; ++i) a.CUMCOL(i, j) = 0.0f;
    if (a.whole != 0)
      for (int32_t j = 0; j <= a.NSUBTO; ++j)
        for (int32_t i = 1; i <= a.NROW; ++i) a.WHOLE(i, j) = 0.0f;
  }

  // Needed flags.
  int32_t cv = 0;
  for (int32_t v = 1; v <= a.NUMVC; ++v) {
    const bool condensed = a.VCST(v) == 'c';
    if (condensed) ++cv;
    if (vectors) {
      a.needed(v) =
          condensed && cv <= a.NVAR && (a.endcounts(cv) >= 1 || a.shkcounts(cv) >= 1) ? 'y' : 'n';
    } else if (a.needed(v) != 'y' && a.needed(v) != 'n') {
      a.needed(v) = condensed ? 'y' : 'n';
    }
  }
}

}  // namespace

void ZVPRS(StepPrepArgs& a, Chr err) {
  Text<5> echo;
  KQEHA(echo, err);
  if (failed(err, kWho)) return;
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  prepare(a, err);
  if (isfatal(err)) return;
  KQSEHA(echo, err);
  (void)failed(err, kWho);
}

}  // namespace qm
