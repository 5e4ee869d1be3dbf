/*
 * Moves coefficient values between memory, the BCV file and the Data Work file. SSRWCV lets ZVRWCV
 * handle the tables first and then transfers the coefficient arrays through the unit it returned;
 * SSWDWK places coefficients at their own records of the Data Work file, from memory or from a
 * saved file. Both find an array's extents and room with shape_of and room_ok before taking
 * memory. Values held in memory pass through the shared areas RCMEM and ICMEM: SSCTRI fills them
 * before a write, and SSRITC takes them back after a read.
 */
#include "driver/bcv_coefficients.hpp"

#include <algorithm>
#include <string>

#include "files/checked_sizes.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "output/data_work_file.hpp"
#include "runctl/errors.hpp"
#include "runctl/work_arrays.hpp"

namespace qm {

namespace {

// Coefficient k's extents (its argument sets' current sizes, 1 past its
// arguments) and n, the product of its argument sets' declared extents.
struct CoefShape {
  Dims7 d{1, 1, 1, 1, 1, 1, 1};
  // Starting from 1 gives a coefficient without arguments one value.
  int64_t n = 1;
};

// CSTNST(k) is the position in CSTN of the first argument's set number, and the others follow it:
// a start of 5 with three arguments uses CSTN(5) to CSTN(7). Each index is checked before it is
// used, and a false return means that err has already been set.
bool shape_of(const CoefficientTables& cs, int32_t k, CoefShape& sh, CChr who, Chr err) {
  sh = CoefShape{};
  const int32_t nargs = cs.CNIN(k);
  if (nargs < 0 || nargs > 7) {
    internal_error("E-Unexpected CNIN", who, err);
    return false;
  }
  for (int32_t a = 1; a <= nargs; ++a) {
    // The sum is formed in 64 bits so that a large start position cannot overflow before the range
    // test.
    const int64_t at = int64_t{cs.CSTNST(k)} + a - 1;
    if (at < 1 || at > cs.CSTN.size()) {
      internal_error("E-Unexpected CSTN position", who, err);
      return false;
    }
    const int32_t set = cs.CSTN(static_cast<int32_t>(at));
    if (set < 1 || set > JVINC5::NUMST) {
      internal_error("E-Unexpected set number", who, err);
      return false;
    }
    // The extents use the current size, while n takes the larger of the declared and current
    // sizes, so the room covers at least the array transferred. Sets with current sizes 3 and 2
    // and declared sizes 5 and 2 give extents 3 by 2 and n = 10. Negative sizes count as 0.
    sh.d[static_cast<size_t>(a - 1)] = std::max(0, JVINC5::SSZ(set));
    // Sizes from a file may multiply beyond 64 bits: more than any room.
    if (!checked::mul(sh.n, std::max({0, JVINC5::SZUB(set), JVINC5::SSZ(set)}), sh.n))
      sh.n = checked::kBeyond;
  }
  return true;
}

// The room of a coefficient is a 4-byte count.
bool room_ok(const CoefShape& sh, CChr who, Chr err) {
  // Callers narrow n to int32_t after this test, so it has to come first.
  if (sh.n <= INT32_MAX) return true;
  internal_error("E-Memory total too large", who, err);
  return false;
}

// SSCTRI and SSRITC are passed both areas whatever the coefficient's type, so the area not needed
// for the values must exist too; one element is enough for it.
void ensure_areas(Chr err) {
  if (!JVINC4::RCMEM.allocated() || JVINC4::DRCMEM <= 0) ALLRCM("?", 1, err);
  if (isfatal(err)) return;
  if (!JVINC4::ICMEM.allocated() || JVINC4::DICMEM <= 0) ALLICM("?", 1, err);
}

}  // namespace

void SSRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool echo, BcvTables& t, const CoefficientTables& cs, int32_t limit, Chr err) {
  constexpr const char* kWho = "SSRWCV";
  const bool writing = eq(action, "w");
  int32_t unit = 0;
  // The work sits in a lambda so that an early return still reaches the last step of the function,
  // which names a refused file.
  [&] {
    if (writing) {
      // The cast to const picks the overload for writing, which receives the tables as read-only;
      // reading passes them modifiable.
      ZVRWCV(action, filekind, bcvunit, iwkunit, ksint, echo, static_cast<const BcvTables&>(t), unit,
             err);
    } else {
      ZVRWCV(action, filekind, bcvunit, iwkunit, ksint, echo, t, unit, err);
    }
    if (failed(err, kWho)) return;
    const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
    for (int32_t k = 1; k <= cs.NUMCS; ++k) {
      // Coefficients not marked "y", or of a type other than "i" and "r", are skipped both when
      // writing and when reading, so the two directions agree on which arrays the file holds.
      if (!eq(cs.CSNU(k), "y")) continue;
      const bool integer = eq(cs.CSTP(k), "i");
      if (!integer && !eq(cs.CSTP(k), "r")) continue;
      CoefShape sh;
      if (!shape_of(cs, k, sh, kWho, err)) return;
      // An array to be read is on the file: its values must fit there
      // before memory is taken for them.
      if (!writing && sh.n > unitio::size_of(unit) / 4) {
        // The limit counts 4 bytes for a value: a file of 4000 bytes cannot hold an array of more
        // than 1000.
        damaged_file(unit, "BCV",
                     "the sets of coefficient " + std::to_string(k) + " give it " + std::to_string(sh.n) +
                         " values, more than the file holds",
                     kWho, err);
        return;
      }
      if (!room_ok(sh, kWho, err)) return;
      // An argument set of size 0 makes n 0; the request is raised to 1 so that the area still has
      // an element.
      const int32_t n = static_cast<int32_t>(std::max<int64_t>(1, sh.n));
      const Text<4> header = bcv_coefficient_header(k);
      if (integer) {
        if (cs.CSOW(k) != 0) return internal_error("E-Integers should be in memory", kWho, err);
        ALLICM("?", n, err);
        if (failed(err, kWho)) return;
        // This must follow the request for n values and precede the data() calls below, so that
        // the pointers passed on are those of the final areas.
        ensure_areas(err);
        if (failed(err, kWho)) return;
        if (writing) {
          SSCTRI(JVINC5::MMNST, JVINC5::SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(),
                 JVINC4::DICMEM, JVINC4::ICMEM.data(), err);
          if (failed(err, kWho)) return;
          PUTIM(unit, header, JVINC4::ICMEM.data(), sh.d[0], sh.d[1], sh.d[0], sh.d[1], " ", err);
          if (failed(err, kWho)) return;
        } else {
          Text<70> longname;
          // Integer coefficients travel as a matrix of the first two extents, whereas real ones
          // carry all seven. The long name is received but not used afterwards.
          GETIMC(unit, header, JVINC4::ICMEM.data(), sh.d[0], sh.d[1], sh.d[0], sh.d[1], longname,
                 err);
          if (failed(err, kWho)) return;
          SSRITC(JVINC5::MMNST, JVINC5::SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(),
                 JVINC4::DICMEM, JVINC4::ICMEM.data(), err);
          if (failed(err, kWho)) return;
        }
        continue;
      }
      if (cs.CSOW(k) != 0) return internal_error("E-should be in memory", kWho, err);
      ALLRCM("?", n, err);
      if (failed(err, kWho)) return;
      ensure_areas(err);
      if (failed(err, kWho)) return;
      if (writing) {
        SSCTRI(JVINC5::MMNST, JVINC5::SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
               JVINC4::ICMEM.data(), err);
        if (failed(err, kWho)) return;
        // The offsets are all 1 and the sizes equal the extents, so the whole array is written.
        PUT7R(unit, header, JVINC4::RCMEM.data(), sh.d, ones, sh.d, cs.CSNM(k), limit, false, err);
        if (failed(err, kWho)) return;
      } else {
        Text<70> longname;
        FGTR7C(unit, header, JVINC4::RCMEM.data(), sh.d, ones, sh.d, echo, longname, 0, nullptr, 1,
               err);
        if (failed(err, kWho)) return;
        SSRITC(JVINC5::MMNST, JVINC5::SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
               JVINC4::ICMEM.data(), err);
        if (failed(err, kWho)) return;
      }
    }
  }();
  // A file read back that was refused is named.
  if (!writing && unit != 0) name_refused_file(unit, err);
}

// With rdform set the values come from memory; otherwise they are read from a file into RWORK. In
// both cases they end up at record DWKP(k) of dwkunit, in the direct form.
void SSWDWK(bool rdform, int32_t bcvunit, int32_t ksint, int32_t iwkunit, int32_t dwkunit,
            bool echo, int32_t limit, const CoefficientTables& cs, Chr err) {
  constexpr const char* kWho = "SSWDWK";
  ZVWDWK("zv", rdform, bcvunit, ksint, iwkunit, 1, echo, err);
  if (failed(err, kWho)) return;
  const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 1; k <= cs.NUMCS; ++k) {
    // DWKP(k) is the array's first record, so a value of 0 or less means there is no place for it
    // in the work file.
    if (cs.DWKP(k) <= 0) continue;
    CoefShape sh;
    if (!shape_of(cs, k, sh, kWho, err) || !room_ok(sh, kWho, err)) return;
    const int32_t n = static_cast<int32_t>(std::max<int64_t>(1, sh.n));
    if (!rdform) {
      KQARW(n, err);
      if (failed(err, kWho)) return;
      Text<70> longname;
      // The source depends on the subinterval: for ksint 1 the values are read from bcvunit, from
      // 2 onward from iwkunit.
      FGTR7C(ksint <= 1 ? bcvunit : iwkunit, bcv_coefficient_header(k), KQRWK::RWORK.data(), sh.d,
             ones, sh.d, false, longname, 0, nullptr, 1, err);
      // A failed read skips the write but does not return yet, because the work array taken by
      // KQARW still has to be given up below.
      if (!isfatal(err))
        WR7RM(dwkunit, "dir", " ", cs.DWKP(k), sh.d, KQRWK::RWORK.data(), ones, sh.d, limit, err);
      // The release gets an error text of its own, so that it cannot disturb a failure already
      // recorded in err, which is tested afterwards.
      ErrText e2;
      KQDRW(e2);
      if (failed(err, kWho)) return;
      continue;
    }
    if (cs.CSOW(k) != 0) return internal_error("E-Expect CSOW false", kWho, err);
    ALLRCM("?", n, err);
    if (failed(err, kWho)) return;
    ensure_areas(err);
    if (failed(err, kWho)) return;
    // The values are gathered into RCMEM anew for each coefficient, so they have to be written out
    // before the loop moves on.
    SSCTRI(JVINC5::MMNST, JVINC5::SSZ, k, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
           JVINC4::ICMEM.data(), err);
    if (failed(err, kWho)) return;
    WR7RM(dwkunit, "dir", " ", cs.DWKP(k), sh.d, JVINC4::RCMEM.data(), ones, sh.d, limit, err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace qm
