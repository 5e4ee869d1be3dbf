// Layout of the condensed system and the lists of its variables.
#include "solve/condensed_layout.hpp"

#include <algorithm>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "data/file_name_entries.hpp"

namespace qm {

// The two ZVOBSZ calls must come before ZVRCBF, which turns their sizes into offsets and the
// totals NCOL and NROW. The insystem and status pointers of both layouts are dereferenced
// unchecked, so the caller must set them.
void ZVPREQ(const ObjectLayout& vars, const ObjectLayout& eqs, int32_t nsets, Arr<int32_t> SSZ,
            int32_t MMNCOL, int32_t MMNROW, Arr<int32_t> coloff, int32_t& NCOL, Arr<int32_t> rowoff,
            int32_t& NROW, Chr err) {
  ZVOBSZ(vars.count, vars.nargs, vars.listlen, vars.argsets, *vars.insystem, nsets, SSZ, vars.sizes,
         err);
  if (failed(err, "ZVPREQ")) return;
  ZVOBSZ(eqs.count, eqs.nargs, eqs.listlen, eqs.argsets, *eqs.insystem, nsets, SSZ, eqs.sizes, err);
  if (failed(err, "ZVPREQ")) return;
  ZVRCBF(vars.count, vars.sizes, *vars.status, eqs.count, eqs.sizes, *eqs.status, coloff, rowoff,
         NCOL, NROW, err);
  if (failed(err, "ZVPREQ")) return;
  // Both checks are made, so that both sizes are reported.
  bool small = false;
  INCPAR(NROW, MMNROW, "MMNROW", err);
  if (isfatal(err)) {
    small = true;
    // Clearing the error lets the column check start clean; `small` remembers the failure until
    // both checks are done.
    err.blank_out();
  }
  INCPAR(NCOL, MMNCOL, "MMNCOL", err);
  if (isfatal(err)) {
    small = true;
    err.blank_out();
  }
  if (!small) return;
  KQTO1(R"(\n \%\% At least one of the parameters MMNROW,MMNCOL %s)",
        "has a value which is too small.", 0, err);
  if (failed(err, "ZVPREQ")) return;
  error_return("E-At least one of MMNROW,MMNCOL is too small", "ZVPREQ", err);
}

void ZVCVC(CChr action, int32_t nvar, const CharArray& names, Arr<int32_t> sizes,
           const CharArray& status, int32_t expected, CharArray& names_out, Arr<int32_t> sizes_out,
           Chr err) {
  const bool both = eq(action, "b");
  if (!both && !eq(action, "c")) return internal_error("E-Unexpected ACTION", "ZVCVC", err);
  // The shorter of the two outputs sets the bound, so one index k is valid in both.
  const int64_t cap = std::min<int64_t>(names_out.size(), sizes_out.size());
  int32_t k = 0;
  for (int32_t v = 1; v <= nvar; ++v) {
    const char s = status(v).first();
    if (s != 'c' && !(both && s == 'b')) continue;
    ++k;
    // Counting goes on past the capacity while storing stops: with room for 2 and 3 matching
    // variables, two are stored and k ends at 3, so the assertion below compares the true count
    // with expected.
    if (k > cap) continue;
    names_out(k).assign(names(v));
    sizes_out(k) = sizes(v);
  }
  // On a mismatch the outputs have already been filled, so they hold usable lists only when err is
  // clear.
  TSTEQI(k, expected, "E 1 100", err);
  if (failed(err, "ZVCVC")) return;
}

}  // namespace qm
