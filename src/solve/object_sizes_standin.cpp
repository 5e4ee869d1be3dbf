// Stand-ins: sizes and offsets of the model's objects.
#include "solve/object_sizes_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

void ZVOBSZ(int32_t n, Arr<int32_t> counts, int32_t listlen, Arr<int32_t> argsets,
            const CharArray& flags, int32_t nsets, Arr<int32_t> SSZ, Arr<int32_t> sizes, Chr err) {
  // The argument sets of all objects lie end to end in argsets, and at counts those already
  // passed. With counts 2, 1, argsets 1, 2, 2 and SSZ 3, 4, the sizes are 12 and 4.
  int32_t at = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const char f = flags(i).first();
    if (f != 'y' && f != 'n') return internal_error("E-Unexpected OBINCH", "ZVOBSZ", err);
    // Tested before the loop below reads argsets(at + k), so that an overlong count stops here.
    TSTLEI(at + counts(i), listlen, "E 1 206", err);
    if (failed(err, "ZVOBSZ")) return;
    // An object without arguments keeps the empty product, size 1.
    int64_t size = 1;
    for (int32_t k = 1; k <= counts(i); ++k) {
      const int32_t s = argsets(at + k);
      TSTLEI(s, nsets, "E 2 206", err);
      if (failed(err, "ZVOBSZ")) return;
      size *= SSZ(s);
    }
    // Objects with flag "n" move the position on too; otherwise the next object would read their
    // sets as its own.
    at += counts(i);
    sizes(i) = f == 'y' ? static_cast<int32_t>(size) : 0;
  }
}

void ZVRCBF(int32_t nvar, Arr<int32_t> varsizes, const CharArray& varstatus, int32_t neq,
            Arr<int32_t> eqsizes, const CharArray& eqstatus, Arr<int32_t> coloff,
            Arr<int32_t> rowoff, int32_t& NCOL, int32_t& NROW, Chr err) {
  // An object takes the running total before its own size is added. Sizes 3, 5, 2 with "c" on the
  // first and third give offsets 0, 3, 3 and NCOL 5: an object of another status has an offset but
  // takes up no columns.
  int32_t off = 0;
  for (int32_t i = 1; i <= nvar; ++i) {
    coloff(i) = off;
    if (varstatus(i).first() == 'c') off += varsizes(i);
  }
  NCOL = off;
  off = 0;
  for (int32_t i = 1; i <= neq; ++i) {
    rowoff(i) = off;
    if (eqstatus(i).first() == 'c') off += eqsizes(i);
  }
  NROW = off;
  if (NCOL == 0) return error_return("E-No vectors in condensed system", "ZVRCBF", err);
  if (NROW == 0) return error_return("E-No equations in condensed system", "ZVRCBF", err);
}

}  // namespace qm
