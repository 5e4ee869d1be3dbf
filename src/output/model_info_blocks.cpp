// The writers of the model-information blocks (see the header).
#include "output/model_info_blocks.hpp"

#include <algorithm>
#include <cstdio>

#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/number_text.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

namespace {

// Sends model tables to an output unit as named blocks: write_block_header puts the 4-character
// name, then put_ints or put_strings hands each array to the blocked writers with the tag below.
// Each public writer keeps a fixed block order and stops at the first failure, so the blocks
// before it stay on the unit. Nothing is remembered between calls; tables and record limits come
// from the caller, except that WRVCST and WRVCTP look up the character limit themselves.
constexpr const char* kTag = "    ";

// A blocked integer array of the first n entries of a table.  An empty
// table is given a one-entry stand-in so that the array can still be
// written as its one empty record.
void put_ints(int32_t unit, Arr<const int32_t> a, int32_t first, int32_t n, int32_t lim, Chr err) {
  static const int32_t none = 0;
  const int64_t size = a.size();
  if (size <= 0) {
    WR1I1B(unit, 1, &none, 1, n, lim, kTag, err);
    return;
  }
  // The bound handed on is the table's own size, not a capacity argument of the public writer;
  // first counts from 1.
  WR1I1B(unit, static_cast<int32_t>(size), a.data(), first, n, lim, kTag, err);
}

// The same for strings of a character table.
void put_strings(int32_t unit, const CharArray& a, int32_t first, int32_t n, int32_t lim, Chr err) {
  const int64_t size = a.size();
  if (size <= 0) {
    static const char blank[1] = {' '};
    WR1C1B(unit, 1, blank, std::max(a.len(), 1), 1, n, lim, kTag, err);
    return;
  }
  WR1C1B(unit, static_cast<int32_t>(size), a.data(), a.len(), first, n, lim, kTag, err);
}

}  // namespace

// False means the failure has already been reported with the caller's name in routine, so callers
// return at once and add nothing to err.
bool write_block_header(int32_t unit, CChr header, CChr routine, Chr err) {
  Text<4> h = header;
  const int32_t st = records::write(unit, h.data(), 4);
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(routine, err);
  return false;
}

// The remainder keeps the text to three digits: 12 gives "E012", but 1012 would give "E012" as
// well, which is why WRSTEL tests the number against 999 first. RDSTE2 builds its search key with
// this same function, so a change here alters what is written and what is looked for together.
Text<4> element_block_header(int32_t set) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "E%03d", static_cast<int>(set % 1000));
  return Text<4>(buf);
}

// All three blocks cover entries 1 to NUMST, so entry i of each belongs to set i. MMNST is not
// consulted; the arrays carry their own sizes.
void WRSTS(int32_t unit, int32_t /*MMNST*/, int32_t NUMST, const CharArray& STNM,
           Arr<const int32_t> SSZ, const CharArray& STLB, int32_t intlim, int32_t chlim,
           Chr err) {
  if (!write_block_header(unit, "STNM", "WRSTS", err)) return;
  put_strings(unit, STNM, 1, NUMST, chlim, err);
  if (failed(err, "WRSTS")) return;
  if (!write_block_header(unit, "STSZ", "WRSTS", err)) return;
  put_ints(unit, SSZ, 1, NUMST, intlim, err);
  if (failed(err, "WRSTS")) return;
  if (!write_block_header(unit, "STLB", "WRSTS", err)) return;
  put_strings(unit, STLB, 1, NUMST, chlim, err);
  if (failed(err, "WRSTS")) return;
}

void WRSTEL(int32_t unit, int32_t /*MMNST*/, int32_t NUMST, Arr<const int32_t> SSZ,
            Arr<const int32_t> SZUB, const CharArray& STELST, int32_t /*MMEL*/, const CharArray& STEL,
            int32_t chlim, Chr err) {
  if (!write_block_header(unit, "ELST", "WRSTEL", err)) return;
  put_strings(unit, STELST, 1, NUMST, chlim, err);
  if (failed(err, "WRSTEL")) return;
  // Position in STEL, from 1, of the next "k" set's names. With two "k" sets, SZUB 5 and 3 and SSZ
  // 2 and 3, E001 takes entries 1 to 2 and E002 takes 6 to 8; the unused places 3 to 5 are stepped
  // over, not written.
  int64_t p = 1;
  for (int32_t i = 1; i <= NUMST; ++i) {
    // Tested ahead of the status, so sets that are not "k" must keep to their bound too. "ELST" is
    // already on the unit when this fails.
    TSTLEI(SSZ(i), SZUB(i), "E 1 110", err);
    if (failed(err, "WRSTEL")) return;
    // A skipped set leaves p alone but still uses up its number: if only set 2 is not "k", the
    // blocks are E001 and E003.
    if (STELST(i).first() != 'k') continue;
    // The three digits of the header name at most 999 sets.
    TSTLEI(i, 999, "E 1 120", err);
    if (failed(err, "WRSTEL")) return;
    if (!write_block_header(unit, element_block_header(i), "WRSTEL", err)) return;
    put_strings(unit, STEL, static_cast<int32_t>(p), SSZ(i), chlim, err);
    if (failed(err, "WRSTEL")) return;
    p += SZUB(i);
  }
}

void WRSSMP(int32_t unit, int32_t /*MMNSS*/, int32_t NUMSS, Arr<const int32_t> SSLTSN,
            Arr<const int32_t> SSBGSN, Arr<const int32_t> SSIOS, Arr<const int32_t> SSMPST,
            int32_t /*MMNST*/, int32_t NUMST, const CharArray& STTP, int32_t /*MMSSMP*/, int32_t NSSMP,
            Arr<const int32_t> SSMP, int32_t intlim, int32_t chlim, Chr err) {
  if (!write_block_header(unit, "STTP", "WRSSMP", err)) return;
  put_strings(unit, STTP, 1, NUMST, chlim, err);
  if (failed(err, "WRSSMP")) return;
  if (!write_block_header(unit, "SSI1", "WRSSMP", err)) return;
  // The four arrays follow one another under the single header "SSI1" with nothing to tell them
  // apart, so this order is part of the file format. The loop runs over pointers to the caller's
  // views.
  for (const Arr<const int32_t>* a : {&SSLTSN, &SSBGSN, &SSIOS, &SSMPST}) {
    put_ints(unit, *a, 1, NUMSS, intlim, err);
    if (failed(err, "WRSSMP")) return;
  }
  if (!write_block_header(unit, "SSMP", "WRSSMP", err)) return;
  put_ints(unit, SSMP, 1, NSSMP, intlim, err);
  if (failed(err, "WRSSMP")) return;
}

void WRVCAL(int32_t unit, int32_t n, Arr<const int32_t> NARG, int32_t MMARG,
            Arr<const int32_t> ARGS, const CharArray& LABELS, int32_t intlim, int32_t chlim,
            Chr err) {
  int32_t total = 0;
  // The counts alone fix the length of the argument list: 2, 0 and 1 give total 3, so "VCAR" holds
  // three numbers and the middle variable has none there. "VCNA" is needed to cut the list up
  // again.
  INTTOT(static_cast<int32_t>(NARG.size()), n, NARG.data(), total, err);
  if (failed(err, "WRVCAL")) return;
  // Tested before the first header is written, so a total beyond the capacity leaves none of the
  // three blocks on the unit.
  TSTLEI(total, MMARG, "E 1 110", err);
  if (failed(err, "WRVCAL")) return;
  if (!write_block_header(unit, "VCNA", "WRVCAL", err)) return;
  put_ints(unit, NARG, 1, n, intlim, err);
  if (failed(err, "WRVCAL")) return;
  if (!write_block_header(unit, "VCAR", "WRVCAL", err)) return;
  put_ints(unit, ARGS, 1, total, intlim, err);
  if (failed(err, "WRVCAL")) return;
  if (!write_block_header(unit, "VCLB", "WRVCAL", err)) return;
  put_strings(unit, LABELS, 1, n, chlim, err);
  if (failed(err, "WRVCAL")) return;
}

namespace {

// Shared body of WRVCST and WRVCTP. The record limit is fetched before the header is written, so a
// failed lookup leaves the unit untouched; routine carries the public writer's name into the error
// lines.
void letters_block(int32_t unit, CChr header, int32_t n, const CharArray& letters, CChr routine,
                   Chr err) {
  int32_t chlim = 0;
  KQBNF1("mmrlch", chlim, err);
  if (failed(err, routine)) return;
  if (!write_block_header(unit, header, routine, err)) return;
  put_strings(unit, letters, 1, n, chlim, err);
  if (failed(err, routine)) return;
}

}  // namespace

void WRVCST(int32_t unit, int32_t n, const CharArray& letters, Chr err) {
  letters_block(unit, "VCST", n, letters, "WRVCST", err);
}

void WRVCTP(int32_t unit, int32_t n, const CharArray& letters, Chr err) {
  letters_block(unit, "VCTP", n, letters, "WRVCTP", err);
}

// Follows the pattern of WRVCAL, with names and sizes added: the total is worked out and tested
// before "EQNM" goes out, then entry i of names, sizes, counts and labels describes equation i,
// while ARGS is one run of total numbers.
void WREQI(int32_t unit, int32_t n, const CharArray& NAMES, Arr<const int32_t> SIZES,
           Arr<const int32_t> NARG, int32_t MMARG, Arr<const int32_t> ARGS,
           const CharArray& LABELS, int32_t intlim, int32_t chlim, Chr err) {
  int32_t total = 0;
  INTTOT(static_cast<int32_t>(NARG.size()), n, NARG.data(), total, err);
  if (failed(err, "WREQI")) return;
  TSTLEI(total, MMARG, "E 1 110", err);
  if (failed(err, "WREQI")) return;
  if (!write_block_header(unit, "EQNM", "WREQI", err)) return;
  put_strings(unit, NAMES, 1, n, chlim, err);
  if (failed(err, "WREQI")) return;
  if (!write_block_header(unit, "EQSZ", "WREQI", err)) return;
  put_ints(unit, SIZES, 1, n, intlim, err);
  if (failed(err, "WREQI")) return;
  if (!write_block_header(unit, "EQNA", "WREQI", err)) return;
  put_ints(unit, NARG, 1, n, intlim, err);
  if (failed(err, "WREQI")) return;
  if (!write_block_header(unit, "EQAR", "WREQI", err)) return;
  put_ints(unit, ARGS, 1, total, intlim, err);
  if (failed(err, "WREQI")) return;
  if (!write_block_header(unit, "EQLB", "WREQI", err)) return;
  put_strings(unit, LABELS, 1, n, chlim, err);
  if (failed(err, "WREQI")) return;
}

}  // namespace qm
