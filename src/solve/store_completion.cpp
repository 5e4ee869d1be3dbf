// Growing the sparse equation store and reading spilled entries back.
#include "solve/store_completion.hpp"

#include <algorithm>
#include <cerrno>

#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/numeric_facts.hpp"
#include "model/equation_store.hpp"
#include "solve/entry_filing.hpp"

namespace qm {
namespace {

namespace Z = ZVMNZ;

// Entries 1 .. n of the store as spill records after the file's position.
bool write_entries(int32_t unit, int32_t n, Chr err) {
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t st = filing::write_entry(unit, Z::EQCOEF(k), Z::EQROW(k), Z::EQCOL(k));
    if (st == 0) continue;
    KQWERR(unit, st, err);
    PERETM("ZVCMNZ", err);
    return false;
  }
  return true;
}

// n records from the file's position into entries first .. first + n - 1.
bool read_entries(int32_t unit, int32_t first, int32_t n, Chr err) {
  for (int32_t k = first; k < first + n; ++k) {
    float v = 0.0f;
    int32_t row = 0, col = 0;
    const int32_t st = records::read(unit, {{&v, 4}, {&row, 4}, {&col, 4}});
    if (st == 0) {
      Z::EQCOEF(k) = v;
      Z::EQROW(k) = row;
      Z::EQCOL(k) = col;
      continue;
    }
    if (st == -1) {
      KQEOFE(unit, err);
    } else {
      KQRERR(unit, st, err);
    }
    PERETM("ZVCMNZ", err);
    return false;
  }
  return true;
}

// The new allocation, with the memory reports of debug option 95.
bool reallocate(bool simulating, int32_t margin, bool report, Chr err) {
  float mb = 0.0f;
  if (report) {
    KQHMEM("before reallocation in ZVCMNZ", mb, err);
    if (failed(err, "ZVCMNZ")) return false;
  }
  if (simulating) {
    const int64_t need = 2 * int64_t{Z::EQNZ} + margin;
    if (need > INT32_MAX) {
      // No such store can be indexed: as a failed allocation.
      KQAERR(ENOMEM, err);
      PERETM("ZVCMNZ", err);
      return false;
    }
    ALLMNZ("e", static_cast<int32_t>(need), static_cast<int32_t>(need), err);
  } else {
    ALLMNZ("d", Z::EQNZ, Z::EQNZ, err);
  }
  if (failed(err, "ZVCMNZ")) return false;
  if (report) {
    KQHMEM("after reallocation in ZVCMNZ", mb, err);
    if (failed(err, "ZVCMNZ")) return false;
  }
  return true;
}

}  // namespace

void ZVCMNZ(bool simulating, int32_t margin, int32_t spillunit, int32_t ndebg, Arr<int32_t> DEBG,
            Chr err) {
  const bool report = ndebg >= 95 && DEBG(95) == 1;
  if (Z::EQNZ > Z::MMNZ) {
    // The spilled entries are in the file; the in-memory ones follow them.
    // They come back in the order the equations made them (the spilled
    // ones behind the others), so that the factors, and the Equations
    // file, do not depend on the size the store started with.
    const int32_t held = Z::MMNZ, spilled = Z::EQNZ - Z::MMNZ;
    if (!write_entries(spillunit, held, err)) return;
    KQREW(spillunit, err);
    if (failed(err, "ZVCMNZ")) return;
    if (!reallocate(simulating, margin, report, err)) return;
    if (!read_entries(spillunit, held + 1, spilled, err)) return;
    read_entries(spillunit, 1, held, err);
    return;
  }
  if (!simulating) return;
  const int64_t need = 2 * int64_t{Z::EQNZ} + margin;
  if (std::min(Z::MMNZ, Z::MMNZ1) >= need) return;
  KQREW(spillunit, err);
  if (failed(err, "ZVCMNZ")) return;
  if (!write_entries(spillunit, Z::EQNZ, err)) return;
  if (!reallocate(simulating, margin, report, err)) return;
  KQREW(spillunit, err);
  if (failed(err, "ZVCMNZ")) return;
  read_entries(spillunit, 1, Z::EQNZ, err);
}

void size_store_as_file_start(int32_t n1, int32_t n2, int32_t spillunit, Chr err) {
  if (Z::MMNZ == n1 && Z::MMNZ1 == n2) return;
  if (Z::EQNZ > std::min(n1, n2))
    return internal_error("E-Store smaller than its entries", "SSEQB", err);
  KQREW(spillunit, err);
  if (isfatal(err)) return;
  if (!write_entries(spillunit, Z::EQNZ, err)) return;
  ALLMNZ("d", n1, n2, err);
  if (isfatal(err)) return;
  KQREW(spillunit, err);
  if (isfatal(err)) return;
  read_entries(spillunit, 1, Z::EQNZ, err);
}

}  // namespace qm
