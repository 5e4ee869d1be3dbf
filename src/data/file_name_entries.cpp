// The actual-file-name guard and the sizes of the condensed system.
#include "data/file_name_entries.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

// Guards the table of file names and sizes the condensed system. ZVOBSZ multiplies set sizes into
// a component count for each object, and ZVRCBF turns object sizes into offsets and totals by
// running one helper over the variables and then over the equations. The functions share no state:
// results leave through the arguments, and err carries a failure back to the caller.
void ZVCFN(int32_t MMNFL, const CharArray& AFN, int32_t row, int32_t version, Chr err) {
  if (row < 1 || row > MMNFL) return internal_error("E-ARG1 problem", "ZVCFN", err);
  if (version < 1 || version > 9) return internal_error("E-ARG2 problem", "ZVCFN", err);
  if (!AFN(row, version).blank()) return;
  KQTO2(R"(\n [AFN(%i,%i) is blank.])", R"(\x)", " ", " ", row, version, err);
  if (failed(err, "ZVCFN")) return;
  internal_error("E-AFN problem", "ZVCFN", err);
}

void ZVOBSZ(int32_t n, Arr<int32_t> counts, int32_t listlen, Arr<int32_t> argsets,
            const CharArray& flags, int32_t nsets, Arr<int32_t> SSZ, Arr<int32_t> sizes, Chr err) {
  int64_t at = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const char f = flags(i).first();
    if (f != 'y' && f != 'n') return internal_error("E-Unexpected OBINCH", "ZVOBSZ", err);
    const int32_t m = counts(i);
    const int64_t end = at + (m > 0 ? m : 0);
    // The running end can exceed 32 bits, so an excess is passed as listlen + 1, which still fails
    // the test: with listlen 10, an end of 14 is tested as 11.
    TSTLEI(static_cast<int32_t>(end > listlen ? int64_t{listlen} + 1 : end), listlen, "E 1 206", err);
    if (failed(err, "ZVOBSZ")) return;
    int64_t size = 1;
    for (int32_t k = 1; k <= m; ++k) {
      const int32_t s = argsets(static_cast<int32_t>(at + k));
      TSTLEI(s, nsets, "E 2 206", err);
      if (failed(err, "ZVOBSZ")) return;
      TSTLEI(1, s, "E 2 206", err);
      if (failed(err, "ZVOBSZ")) return;
      size *= SSZ(s);
    }
    // Objects with flag n move this on too, as their arguments also occupy the list: counts 2, 0,
    // 1 make the third object read argsets(3).
    at = end;
    sizes(i) = f == 'y' ? static_cast<int32_t>(size) : 0;
  }
}

namespace {

// Offsets of one kind of object; the total.
int32_t offsets(int32_t n, Arr<int32_t> sizes, const CharArray& status, Arr<int32_t> off) {
  // Sizes 4, 3, 5 with statuses c, n, c give offsets 0, 4, 4 and the total 9.
  int32_t total = 0;
  for (int32_t i = 1; i <= n; ++i) {
    off(i) = total;
    if (status(i).first() == 'c') total += sizes(i);
  }
  return total;
}

}  // namespace

void ZVRCBF(int32_t nvar, Arr<int32_t> varsizes, const CharArray& varstatus, int32_t neq,
            Arr<int32_t> eqsizes, const CharArray& eqstatus, Arr<int32_t> coloff,
            Arr<int32_t> rowoff, int32_t& NCOL, int32_t& NROW, Chr err) {
  NCOL = offsets(nvar, varsizes, varstatus, coloff);
  NROW = offsets(neq, eqsizes, eqstatus, rowoff);
  if (NCOL == 0) return internal_error("E-No vectors in condensed system", "ZVRCBF", err);
  if (NROW == 0) return internal_error("E-No equations in condensed system", "ZVRCBF", err);
}

}  // namespace qm
