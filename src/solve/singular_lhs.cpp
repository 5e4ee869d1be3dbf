// Modified solve of a structurally singular LHS.
#include "solve/singular_lhs.hpp"

#include <vector>

#include "files/ha_char_arrays.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

bool list_entries(CChr heading, int32_t MMNZ, Arr<float> EQCOEF, Arr<int32_t> EQROW,
                  Arr<int32_t> EQCOL, int32_t NZ, Chr err) {
  KQTO(heading, err);
  if (failed(err, "ZVSING")) return false;
  KQTOAR("t", 0, MMNZ, EQCOEF.data(), 1, NZ, 1, err);
  if (failed(err, "ZVSING")) return false;
  KQTOAI("t", 0, MMNZ, EQROW.data(), 1, NZ, 1, err);
  if (failed(err, "ZVSING")) return false;
  KQTOAI("t", 0, MMNZ, EQCOL.data(), 1, NZ, 1, err);
  return !failed(err, "ZVSING");
}

}  // namespace

void ZVSING(int32_t MMNZ, Arr<float> EQCOEF, Arr<int32_t> EQROW, Arr<int32_t> EQCOL,
            int32_t slnunit, int32_t N, Arr<float> RHS, float zero, int32_t& NZ,
            const CharArray& eqnames, const CharArray& varnames, Arr<int32_t> COLPTR, int32_t D,
            Arr<int32_t> rows, Arr<int32_t> colmap, int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  // The length is tested first, so DEBG(166) is not touched in a shorter list.
  const bool listing = ndebg >= 166 && DEBG(166) == 1;
  PUTCV(slnunit, "STSE", eqnames, static_cast<int32_t>(eqnames.size()), 1, D, 128,
        "Altered equations", err);
  if (failed(err, "ZVSING")) return;
  PUTCV(slnunit, "STSV", varnames, static_cast<int32_t>(varnames.size()), 1, D, 128,
        "Altered variables", err);
  if (failed(err, "ZVSING")) return;

  for (int32_t j = 1; j <= N; ++j) {
    // The last column ends at NZ, so COLPTR(N + 1) is not needed. With starts 1, 3, 4 and NZ = 6,
    // column 3 covers entries 4 to 6. This must precede the removal below, which shifts the
    // entries away from COLPTR.
    const int32_t to = j < N ? COLPTR(j + 1) - 1 : NZ;
    for (int32_t k = COLPTR(j); k <= to; ++k) EQCOL(k) = j;
  }
  if (listing && !list_entries("Original LHS:", MMNZ, EQCOEF, EQROW, EQCOL, NZ, err)) return;

  // One pass keeps the entries of the other rows in their order (the same
  // result as moving the later entries down once per deleted entry).
  std::vector<char> unusable(static_cast<size_t>(N) + 1, 0);
  for (int32_t k = 1; k <= D; ++k) unusable[static_cast<size_t>(rows(k))] = 1;
  int32_t kept = 0;
  for (int32_t k = 1; k <= NZ; ++k) {
    if (unusable[static_cast<size_t>(EQROW(k))]) continue;
    // kept never passes k, so copying within the same arrays cannot overwrite an entry still to be
    // read.
    ++kept;
    EQCOEF(kept) = EQCOEF(k);
    EQROW(kept) = EQROW(k);
    EQCOL(kept) = EQCOL(k);
  }
  NZ = kept;
  // Added in 64 bits so that the sum cannot overflow. NZ already matches the shortened list if
  // this returns.
  if (int64_t{MMNZ} < int64_t{kept} + D)
    return error_return("E-MMNZ not large enough to modify equations", "ZVSING", err);
  for (int32_t k = 1; k <= D; ++k) {
    const int32_t r = rows(k);
    // The unit entry is now the only one in row r, so with its right-hand side the equation sets
    // the variable of column colmap(r) to zero.
    EQCOEF(kept + k) = 1.0f;
    EQROW(kept + k) = r;
    EQCOL(kept + k) = colmap(r);
    RHS(r) = zero;
  }
  NZ = kept + D;
  if (listing) list_entries("Modified LHS:", MMNZ, EQCOEF, EQROW, EQCOL, NZ, err);
}

}  // namespace qm
