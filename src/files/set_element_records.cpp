// Reading and skipping the set-information record and the element-name
// blocks of "RE" arrays.
#include "files/set_element_records.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_array_common.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/layout_conversion.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The largest set-information record: 7 sets and 7 single names.
constexpr int64_t kMaxSetRecord = 36 + 17 * 7 + 12 * 7;

// Copying by memcpy allows any offset. The status letters take one byte each, so the integers
// after them can be unaligned: with one argument the sizes begin at 32 + 13 = 45.
int32_t int_at(const char* p) {
  int32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

bool logical_at(const char* p) {
  int32_t v = int_at(p);
  KQCLOG(v);
  return v != 0;
}

char letter_of(CharArray& stelst, int32_t k) { return haarray::field(stelst, k)[0]; }

// The set walk of modes "T" and "B"; placed receives the names placed.
void walk(int32_t unit, const Dims7& asizes, bool reading, int32_t acdim, CharArray& singles,
          int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst, int32_t* elpos,
          int32_t& blocksread, int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist,
          int64_t& placed, int32_t& nsingles_met, Chr err) {
  // The counts start afresh on each walk. Mode "T" walks with reading false and only adds up
  // sizes, while mode "B" reads or copies the names; both must place the same number, which RDHSE
  // checks at the end of mode "B".
  placed = 0;
  nsingles_met = 0;
  for (int32_t i = 1; i <= acdim; ++i) {
    // Each argument owns its names until a reading walk finds the same set earlier in the list.
    owners[i - 1] = i;
    const char letter = letter_of(stelst, i);
    if (letter == 'k') {
      int32_t owner = 0;
      // Names of a set used twice are placed once. For sets COM, REG, COM of sizes 10, 5, 10 the
      // third argument finds owner 1, so 15 names are placed from two blocks.
      for (int32_t j = 1; j < i && owner == 0; ++j) {
        if (letter_of(stelst, j) != 'k') continue;
        bool same = false;
        ICCHEQ(setnames(j), setnames(i), same, err);
        if (failed(err, "RDHSE")) return;
        if (same) owner = j;
      }
      int64_t size = 0;
      if (owner > 0) {
        if (reading) {
          elpos[i - 1] = elpos[owner - 1];
          owners[i - 1] = owner;
        }
        // The owner's size is taken so that the comparison below refuses a repeated set whose two
        // arguments differ in size.
        size = asizes[owner - 1];
      } else if (!reading) {
        placed += asizes[i - 1];
        size = asizes[i - 1];
      } else {
        // Positions in elist are one-based, so the next block begins one past the names placed so
        // far: at 11 after a first set of 10.
        elpos[i - 1] = haarray::clamp32(placed + 1);
        int32_t nread = 0;
        Text<4> tagbuf;
        XMRCBE(unit, elcap, capname, elist, haarray::clamp32(placed + 1), elist.len(), asizes[i - 1], nread,
               "    ", tagbuf, err);
        if (failed(err, "RDHSE")) return;
        ++blocksread;
        // blocksread is raised first, so block 1 goes to blocksizes[0]. A repeated set adds no
        // entry here.
        blocksizes[blocksread - 1] = nread;
        placed += nread;
        size = nread;
      }
      if (size != asizes[i - 1])
        return damaged_file(unit, "data",
                            "argument " + std::to_string(i) + " of an array has " + std::to_string(size) +
                                " element names, but its size there is " + std::to_string(asizes[i - 1]),
                            "RDHSE", err);
    } else if (letter == 'e') {
      // Single names come from the singles table of the set record, in the order the "e" arguments
      // appear, and not from an element block.
      ++nsingles_met;
      ++placed;
      if (reading) {
        // The room in elist is checked before the name is stored at position placed.
        file_needs_more(haarray::clamp32(placed), elcap, capname, "INCPAR", err);
        if (failed(err, "RDHSE")) return;
        Chr(haarray::field(elist, placed), elist.len()).assign(singles(nsingles_met));
        elpos[i - 1] = haarray::clamp32(placed);
      }
    } else if (letter == 'u') {
      // Zero marks an argument without names, since real positions begin at 1.
      if (reading) elpos[i - 1] = 0;
    } else {
      return damaged_file(unit, "data",
                          "the set information of an array gives argument " + std::to_string(i) +
                              " the element status '" + std::string(1, letter) + "', none of \"k\", \"e\" and \"u\"",
                          "RDHSE", err);
    }
  }
  // Entries beyond the last argument are cleared up to setsize, so no owner from an earlier array
  // remains.
  for (int32_t d = acdim + 1; d <= setsize; ++d) owners[d - 1] = 0;
}

}  // namespace

// One engine serves four modes, and the case of the letter matters. "T" reads the set record and
// "B" the element blocks; "t" and "b" step over the same data. The top half must run first,
// because the bottom half works from the counts and tables it delivered.
void RDHSE(int32_t unit, const Dims7& asizes, CChr mode, bool& complete, int32_t& acdim,
           Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
           int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
           int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
           int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount, Chr err) {
  // A mode of any other length becomes '\0' and ends in the internal error below.
  const char m = mode.len() == 1 ? mode.first() : '\0';
  if (m == 't') {
    Text<4> tag;
    int32_t count = 0;
    // Only the first 8 bytes are wanted, and the record layer steps over the rest. The block count
    // is all that mode "b" needs.
    const int32_t st = records::read(unit, {{tag.data(), 4}, {&count, 4}});
    if (st != 0) return blocked_read_failure(unit, st, "RDHSE", err);
    nblocks = count;
    return;
  }
  if (m == 'b') {
    if (nblocks <= 0) return;
    Text<4> tagwork;
    SKARB(unit, nblocks, "    ", tagwork, err);
    if (failed(err, "RDHSE")) return;
    return;
  }
  if (m != 'T' && m != 'B') return internal_error("E-Unexpected HMTORD", "RDHSE", err);
  // An array may have up to 7 arguments and 7 single names, so the tables must have at least 7
  // places before anything is stored in them.
  if (setsize < 7) return internal_error("E-DDSET problem", "RDHSE", err);
  haarray::check_vector(setnames, setsize);
  haarray::check_vector(stelst, setsize);
  haarray::check_vector(singles, setsize);

  if (m == 'T') {
    char rec[kMaxSetRecord];
    int64_t len = 0;
    int32_t st = records::read_some(unit, rec, kMaxSetRecord, len);
    // The smallest record is 36 bytes: 32 fixed ones and the count of single names, with no
    // arguments. The buffer may be only partly filled, so each later offset is checked against len
    // before it is used.
    if (st == 0 && len < 36) st = records::kShortRecord;
    if (st != 0) return blocked_read_failure(unit, st, "RDHSE", err);
    const int32_t a = int_at(rec + 12);
    // Counts from the file: a damaged record, not a fault of the program.
    const std::string array = "the set information of the array '" + CChr(rec + 16, 12).trimmed() + "'";
    if (a < 0 || a > std::min(7, setsize))
      return damaged_file(unit, "data",
                          array + " gives it " + std::to_string(a) + " arguments, outside 0 to " +
                              std::to_string(std::min(7, setsize)),
                          "RDHSE", err);
    // Each argument takes 17 bytes: a 12-byte name, a 1-byte letter and a 4-byte size. With 2
    // arguments the names begin at 32, the letters at 56, the sizes at 58, and the count of single
    // names is at 66.
    const int64_t at_single = 32 + 17 * int64_t{a};
    if (len < at_single + 4) return blocked_read_failure(unit, records::kShortRecord, "RDHSE", err);
    const int32_t ns = int_at(rec + at_single);
    if (ns < 0 || ns > std::min(7, setsize))
      return damaged_file(unit, "data",
                          array + " names " + std::to_string(ns) + " single elements, outside 0 to " +
                              std::to_string(std::min(7, setsize)),
                          "RDHSE", err);
    if (len < at_single + 4 + 12 * int64_t{ns})
      return blocked_read_failure(unit, records::kShortRecord, "RDHSE", err);
    // Results are stored only from here on, so a record refused by the checks above leaves the
    // caller's variables as they were.
    nblocks = int_at(rec + 4);
    complete = logical_at(rec + 8);
    acdim = a;
    coefname.assign(CChr(rec + 16, 12));
    elnames = logical_at(rec + 28);
    for (int32_t k = 1; k <= setsize; ++k) {
      setnames(k).assign(k <= a ? CChr(rec + 32 + 12 * (k - 1), 12) : CChr(" "));
      stelst(k).assign(k <= a ? CChr(rec + 32 + 12 * a + (k - 1), 1) : CChr(" "));
    }
    for (int32_t k = 1; k <= a; ++k) setsizes[k - 1] = int_at(rec + 32 + 13 * a + 4 * (k - 1));
    nsingle = ns;
    for (int32_t k = 1; k <= setsize; ++k)
      singles(k).assign(k <= ns ? CChr(rec + at_single + 4 + 12 * (k - 1), 12) : CChr(" "));
    if (elnames) {
      for (int32_t k = a + 1; k <= setsize; ++k) setsizes[k - 1] = 0;
      int64_t placed = 0;
      int32_t met = 0;
      int32_t none = 0;
      // This walk reads nothing from the unit; it gives the number of names that mode "B" must
      // place. Sizes 10, 5, a repeated 10 and one single element give 16.
      walk(unit, asizes, false, a, singles, setsize, setnames, owners, stelst, elpos, none, blocksizes,
           elcap, capname, elist, placed, met, err);
      if (isfatal(err)) return;
      elcount = haarray::clamp32(placed);
    }
    return;
  }

  // Mode "B".
  if (acdim < 0 || acdim > 7) return internal_error("E-ACDIM problem", "RDHSE", err);
  blocksread = 0;
  int32_t met = 0;
  if (elnames) {
    haarray::check_vector(elist, elcap);
    int64_t placed = 0;
    walk(unit, asizes, true, acdim, singles, setsize, setnames, owners, stelst, elpos, blocksread,
         blocksizes, elcap, capname, elist, placed, met, err);
    if (isfatal(err)) return;
    // The names actually placed must equal the count worked out by mode "T" from the sizes alone.
    if (placed != elcount) return internal_error("E-TPSTEL problem", "RDHSE", err);
  }
  // Without element names no walk is made and both counts stay 0, so nblocks and nsingle are then
  // compared with 0.
  TSTEQI(blocksread, nblocks, "E 1 160", err);
  if (haarray::stopped("RDHSE", err)) return;
  TSTEQI(nsingle, met, "E 1 170", err);
  if (haarray::stopped("RDHSE", err)) return;
}

void RDHSET(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t& elcount, Chr err) {
  // The top half needs no name storage, so a list of one name and scratch tables satisfy the
  // engine's parameters.
  CharArray elist(12, {1});
  // At least one entry is allocated even when setsize is zero or negative, since RDHSE judges
  // setsize only later.
  std::vector<int32_t> elpos(static_cast<size_t>(std::max(setsize, 1)), 0);
  std::vector<int32_t> blocksizes(static_cast<size_t>(std::max(setsize, 1)), 0);
  int32_t blocksread = 0;
  RDHSE(unit, asizes, readflag ? "T" : "t", complete, acdim, coefname, nblocks, nsingle, singles,
        elnames, setsize, setnames, owners, stelst, setsizes, elpos.data(), blocksread,
        blocksizes.data(), 1, "MMEL", elist, elcount, err);
  if (failed(err, "RDHSET")) return;
}

void RDHSEB(int32_t unit, const Dims7& asizes, bool readflag, int32_t acdim, int32_t nblocks,
            int32_t nsingle, const CharArray& singles, bool elnames, int32_t setsize,
            const CharArray& setnames, int32_t* owners, const CharArray& stelst,
            const int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
            int32_t elcap, CChr capname, CharArray& elist, int32_t elcount, Chr err) {
  // The engine takes its tables by reference for every mode; the bottom
  // half only reads these, so it is given copies.
  bool complete = false;
  Text<12> coefname;
  int32_t dim = acdim, blocks = nblocks, nsing = nsingle, count = elcount;
  bool names = elnames;
  CharArray sing = singles, snames = setnames, letters = stelst;
  // setsizes must hold setsize entries even when the blocks are only skipped, because the copy is
  // made for both modes. A negative setsize gives an empty copy.
  std::vector<int32_t> ssizes(setsizes, setsizes + std::max(setsize, 0));
  RDHSE(unit, asizes, readflag ? "B" : "b", complete, dim, coefname, blocks, nsing, sing, names,
        setsize, snames, owners, letters, ssizes.data(), elpos, blocksread, blocksizes, elcap,
        capname, elist, count, err);
  if (failed(err, "RDHSEB")) return;
}

void RDHASE(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners,
            CharArray& stelst, int32_t* setsizes, int32_t* elpos, int32_t& blocksread,
            int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount,
            Chr err) {
  int32_t nblocks = 0, nsingle = 0;
  // The single names live only between the two halves. The table has at least 7 places, or setsize
  // if that is larger.
  CharArray singles(12, {std::max(setsize, 7)});
  RDHSET(unit, asizes, readflag, complete, acdim, coefname, nblocks, nsingle, singles, elnames,
         setsize, setnames, owners, stelst, setsizes, elcount, err);
  // A failed top half ends the call here, as the bottom half would otherwise work from counts that
  // were not delivered.
  if (failed(err, "RDHASE")) return;
  RDHSEB(unit, asizes, readflag, acdim, nblocks, nsingle, singles, elnames, setsize, setnames,
         owners, stelst, setsizes, elpos, blocksread, blocksizes, elcap, capname, elist, elcount,
         err);
  if (failed(err, "RDHASE")) return;
}

}  // namespace qm
