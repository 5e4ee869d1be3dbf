// ZVWCVA, ZVWCEI and RDSTE2 (see the header).
#include "output/model_info_select.hpp"

#include <algorithm>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "output/model_info_blocks.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

// A working copy of the kept entries of a list: argument counts, argument
// set numbers, labels (and names, sizes, status letters where they apply).
struct Kept {
  std::vector<int32_t> narg;
  // Not parallel to the other members: the lists of all kept entries run on here, and narg gives
  // the length of each.
  std::vector<int32_t> args;
  std::vector<int32_t> sizes;
  CharArray labels;
  CharArray names;
  CharArray status;
  // Entries kept so far, and also the position, from 1, of the last one in the character tables.
  int32_t count = 0;

  // Must come before the first add, which assigns into character tables that are not enlarged
  // there. The full list length n is enough, as at most every entry is kept; the vectors grow by
  // themselves.
  void reserve(int32_t n, int32_t namelen) {
    const int32_t cap = std::max(n, 1);
    labels.allocate(80, {cap});
    names.allocate(std::max(namelen, 1), {cap});
    status.allocate(1, {cap});
  }
  // Appends entry j of the caller's tables; `o` is the entry's offset in
  // the caller's argument list.
  void add(int32_t nargs, int64_t o, Arr<const int32_t> args_in, CChr label, CChr name, CChr st,
           int32_t size) {
    ++count;
    narg.push_back(nargs);
    // The offset o counts the entries before this list: with o = 3 and nargs = 2, entries 4 and 5
    // are copied. A count of 0 copies nothing.
    for (int32_t a = 1; a <= nargs; ++a) args.push_back(args_in(o + a));
    sizes.push_back(size);
    labels(count).assign(label);
    names(count).assign(name);
    status(count).assign(st);
  }
  // Points into the vector without copying, so it is valid only while the vector lives and does
  // not grow; the callers take views after the last add.
  Arr<const int32_t> view(const std::vector<int32_t>& v) const {
    return Arr<const int32_t>(v.data(), static_cast<int64_t>(v.size()));
  }
};

}  // namespace

void ZVWCVA(CChr action, int32_t unit, int32_t /*axtunit*/, int32_t nvar, const CharArray& VCST,
            Arr<const int32_t> VNIN, int32_t MMARG, Arr<const int32_t> VSTN,
            const CharArray& VCLB, int32_t intlim, int32_t chlim, Chr err) {
  const bool both = eq(action, "b");
  if (!both && !eq(action, "c")) {
    internal_error("E-Unexpected ACTION", "ZVWCVA", err);
    return;
  }
  Kept k;
  k.reserve(nvar, 1);
  int64_t o = 0;
  for (int32_t j = 1; j <= nvar; ++j) {
    const char s = VCST(j).first();
    // Name and size are fillers, since WRVCAL takes neither.
    if (s == 'c' || (both && s == 'b')) k.add(VNIN(j), o, VSTN, VCLB(j), " ", VCST(j), 0);
    // Advances for variables left out too, because VSTN holds their lists as well. With counts 2,
    // 1, 2 and the middle one dropped, the third list still starts at offset 3.
    o += VNIN(j);
  }
  if (k.count == 0) {
    error_return("E-Unexpected NUMCVC", "ZVWCVA", err);
    return;
  }
  WRVCAL(unit, k.count, k.view(k.narg), MMARG, k.view(k.args), k.labels, intlim, chlim, err);
  if (failed(err, "ZVWCVA")) return;
  // The letters are written only where two statuses can be mixed; with "c" every kept variable has
  // the same one.
  if (both) {
    WRVCST(unit, k.count, k.status, err);
    if (failed(err, "ZVWCVA")) return;
  }
}

void ZVWCEI(int32_t unit, int32_t /*axtunit*/, int32_t neq, const CharArray& EQST,
            const CharArray& EQNM, Arr<const int32_t> EQSZ, Arr<const int32_t> ENIN,
            int32_t MMARG, Arr<const int32_t> ESTN, const CharArray& EQLB, int32_t intlim,
            int32_t chlim, Chr err) {
  Kept k;
  k.reserve(neq, 20);
  int64_t o = 0;
  // Sizes are checked in the same pass that selects, so a bad equation ends the routine before any
  // block is written.
  for (int32_t j = 1; j <= neq; ++j) {
    const char s = EQST(j).first();
    if (s == 'c') {
      if (EQSZ(j) < 0) {
        internal_error("E-Expected EQSZ > 0", "ZVWCEI", err);
        return;
      }
      k.add(ENIN(j), o, ESTN, EQLB(j), EQNM(j), EQST(j), EQSZ(j));
    } else if (s != 'b' && EQSZ(j) != 0) {
      internal_error("E-Expected EQSZ = 0", "ZVWCEI", err);
      return;
    }
    // Reached for passed-over equations as well, which keeps o in step with ESTN.
    o += ENIN(j);
  }
  if (k.count == 0) {
    internal_error("E-Unexpected NUMCEQ", "ZVWCEI", err);
    return;
  }
  WREQI(unit, k.count, k.names, k.view(k.sizes), k.view(k.narg), MMARG, k.view(k.args), k.labels,
        intlim, chlim, err);
  if (failed(err, "ZVWCEI")) return;
}

void RDSTE2(int32_t unit, int32_t MMNST, CChr stname, int32_t NUMST, Arr<const int32_t> SSZ,
            Arr<const int32_t> SZUB, CChr mode, Arr<int32_t> ELAD, bool& found,
            CharArray& STELST, int32_t MMEL, CChr elname, CharArray& STEL, Chr err) {
  const bool actual = eq(mode, "a");
  if (!actual && !eq(mode, "u")) {
    internal_error("E-Unexpected WHICH", "RDSTE2", err);
    return;
  }
  // Set to true only at the very end. A missing header returns with false and no error, but
  // STELST, ELAD and part of STEL may already have been filled.
  found = false;
  bool there = false;
  PS4BFS(unit, "ELST", there, err);
  if (failed(err, "RDSTE2")) return;
  if (!there) return;
  Text<4> tag = "    ", tagwork;
  int32_t n = 0;
  // Never more than the tables hold, whatever the capacities say.
  const int32_t stcap = static_cast<int32_t>(std::min<int64_t>(MMNST, STELST.size()));
  const int32_t elcap = static_cast<int32_t>(std::min<int64_t>(MMEL, STEL.size()));
  R1C1BD(unit, stcap, stname, STELST, 1, n, tag, tagwork, err);
  if (failed(err, "RDSTE2")) return;
  // The count must match before the loops below rely on STELST(1..NUMST).
  TSTEQI(n, NUMST, "E 1 110", err);
  if (failed(err, "RDSTE2")) return;
  // First pass: fix the starts before any names are read. For two "k" sets with SSZ 2 and 3 and
  // SZUB 5 and 3, mode "a" gives starts 1 and 3, mode "u" 1 and 6, the layout WRSTEL expects.
  int64_t p = 1;
  for (int32_t i = 1; i <= NUMST; ++i) {
    if (STELST(i).first() != 'k') {
      ELAD(i) = 0;
      continue;
    }
    // Held at INT32_MAX so that a large 64-bit position does not wrap when narrowed.
    ELAD(i) = static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX));
    p += actual ? SSZ(i) : SZUB(i);
  }
  for (int32_t i = 1; i <= NUMST; ++i) {
    if (STELST(i).first() != 'k') continue;
    PS4BFS(unit, element_block_header(i), there, err);
    if (failed(err, "RDSTE2")) return;
    if (!there) return;
    // Last place the set needs: start 3 and size 2 give 4. Computed in 64 bits and tested against
    // elcap before the names are read in.
    const int64_t last = int64_t{ELAD(i)} + SSZ(i) - 1;
    INCPAR(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)), elcap, elname, err);
    if (failed(err, "RDSTE2")) return;
    // A set of no elements still reads its (empty) block; its start may
    // lie just past the table.
    const int32_t first = std::min(ELAD(i), std::max(elcap, 1));
    // With elcap 10, an empty set starting at 11 has last = 10, passes the test, and is read with
    // first = 10.
    R1C1BD(unit, elcap, elname, STEL, first, n, tag, tagwork, err);
    if (failed(err, "RDSTE2")) return;
    TSTEQI(n, SSZ(i), "E 1 210", err);
    if (failed(err, "RDSTE2")) return;
  }
  found = true;
}

}  // namespace qm
