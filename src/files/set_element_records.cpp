// Reading and skipping the set-information record and the element-name
// blocks of "RE" arrays.
#include "files/set_element_records.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/layout_conversion.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr int32_t kName = 12;
constexpr int32_t kMaxSets = 7;

void internal(CChr code, Chr err) {
  err.assign(code);
  KQPGER(0, err);
  PERETM("RDHSE", err);
}

// A reader over the bytes of one record; a field beyond its end marks the
// record short.
struct Cursor {
  const std::vector<char>& b;
  int64_t at = 0;
  bool shortrec = false;
  bool take(void* p, int64_t n) {
    if (at + n > static_cast<int64_t>(b.size())) {
      shortrec = true;
      return false;
    }
    std::memcpy(p, b.data() + at, static_cast<size_t>(n));
    at += n;
    return true;
  }
  bool i32(int32_t& v) { return take(&v, 4); }
};

// The whole next record into buf.
int32_t read_record(int32_t unit, std::vector<char>& buf) {
  int64_t len = 0;
  int32_t st = records::next_length(unit, len);
  if (st != 0) return st;
  if (len > records::kMaxRecord) return records::kTooLong;
  buf.assign(static_cast<size_t>(len), '\0');
  return records::read(unit, buf.data(), len);
}

// Mode "T": the set-information record.
void read_top(int32_t unit, bool& complete, int32_t& acdim, Chr coefname, int32_t& nblocks,
              int32_t& nsingle, CharArray& singles, bool& elnames, int32_t setsize,
              CharArray& setnames, CharArray& stelst, int32_t* setsizes, Chr err) {
  std::vector<char> buf;
  const int32_t st = read_record(unit, buf);
  if (st != 0) {
    blocked_read_failure(unit, st, "RDHSE", err);
    return;
  }
  Cursor c{buf};
  char tag[4];
  int32_t lcomplete = 0, ldim = 0, lnames = 0;
  if (!(c.take(tag, 4) && c.i32(nblocks) && c.i32(lcomplete) && c.i32(ldim) &&
        c.take(coefname.data(), coefname.len()) && c.i32(lnames))) {
    blocked_read_failure(unit, records::kShortRecord, "RDHSE", err);
    return;
  }
  KQCLOG(lcomplete);
  KQCLOG(lnames);
  complete = lcomplete != 0;
  elnames = lnames != 0;
  acdim = ldim;
  if (ldim < 0 || ldim > std::min(kMaxSets, setsize)) {
    internal("E-ACDIM problem", err);
    return;
  }
  char names[kMaxSets][kName];
  char letters[kMaxSets];
  int32_t sizes[kMaxSets];
  for (int32_t i = 0; i < ldim; ++i)
    if (!c.take(names[i], kName)) break;
  for (int32_t i = 0; i < ldim && !c.shortrec; ++i)
    if (!c.take(&letters[i], 1)) break;
  for (int32_t i = 0; i < ldim && !c.shortrec; ++i)
    if (!c.i32(sizes[i])) break;
  int32_t lsingle = 0;
  if (c.shortrec || !c.i32(lsingle)) {
    blocked_read_failure(unit, records::kShortRecord, "RDHSE", err);
    return;
  }
  for (int32_t d = 1; d <= setsize; ++d) {
    if (d <= ldim) {
      setnames(d).assign(CChr(names[d - 1], kName));
      stelst(d).assign(CChr(&letters[d - 1], 1));
      setsizes[d - 1] = sizes[d - 1];
    } else {
      setnames(d).blank_out();
      stelst(d).blank_out();
    }
  }
  nsingle = lsingle;
  if (lsingle < 0 || lsingle > std::min(kMaxSets, setsize)) {
    internal("E-NELTRD problem", err);
    return;
  }
  char single[kMaxSets][kName];
  for (int32_t i = 0; i < lsingle; ++i) {
    if (!c.take(single[i], kName)) {
      blocked_read_failure(unit, records::kShortRecord, "RDHSE", err);
      return;
    }
  }
  for (int32_t d = 1; d <= setsize; ++d) {
    if (d <= lsingle) {
      singles(d).assign(CChr(single[d - 1], kName));
    } else {
      singles(d).blank_out();
    }
  }
  if (elnames) {
    for (int32_t d = ldim + 1; d <= setsize; ++d) setsizes[d - 1] = 0;
  }
}

}  // namespace

void RDHSE(int32_t unit, const int32_t* sizes, CChr mode, bool& complete, int32_t& acdim,
           Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
           int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
           int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
           int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount, Chr err) {
  const bool top_skip = eq(mode, "t"), top = eq(mode, "T"), bottom_skip = eq(mode, "b"),
             bottom = eq(mode, "B");
  if (top_skip) {
    char tag[4];
    int32_t n = 0;
    const int32_t st = records::read(unit, {{tag, 4}, {&n, 4}});
    if (st != 0) {
      blocked_read_failure(unit, st, "RDHSE", err);
      return;
    }
    nblocks = n;
    return;
  }
  if (bottom_skip) {
    if (nblocks > 0) {
      Text<4> tagwork;
      SKARB(unit, nblocks, "    ", tagwork, err);
      failed(err, "RDHSE");
    }
    return;
  }
  if (!top && !bottom) {
    internal("E-Unexpected HMTORD", err);
    return;
  }
  if (setsize < kMaxSets) {
    internal("E-DDSET problem", err);
    return;
  }
  if (top) {
    read_top(unit, complete, acdim, coefname, nblocks, nsingle, singles, elnames, setsize,
             setnames, stelst, setsizes, err);
    if (isfatal(err)) return;
    if (!elnames) return;
  } else {
    blocksread = 0;
  }

  // The set walk: counting (mode "T") or reading the blocks ("B").
  int32_t placed = 0, met = 0;
  if (elnames) {
    for (int32_t i = 1; i <= acdim; ++i) {
      owners[i - 1] = i;
      const char letter = stelst(i).first();
      if (letter == 'k') {
        int32_t j = 0;
        for (int32_t k = 1; k < i && j == 0; ++k) {
          if (stelst(k).first() != 'k') continue;
          bool same = false;
          ICCHEQ(setnames(k), setnames(i), same, err);
          if (same) j = k;
        }
        int64_t size = 0;
        if (j > 0) {
          if (bottom) {
            elpos[i - 1] = elpos[j - 1];
            owners[i - 1] = j;
          }
          size = sizes[j - 1];
        } else if (top) {
          placed = static_cast<int32_t>(std::min<int64_t>(int64_t{placed} + sizes[i - 1], INT32_MAX));
          size = sizes[i - 1];
        } else {
          elpos[i - 1] = placed + 1;
          int32_t nread = 0;
          Text<4> tagbuf;
          XMRCBD(unit, elcap, capname, elist, placed + 1, elist.len(), nread, "    ", tagbuf, err);
          if (failed(err, "RDHSE")) return;
          ++blocksread;
          if (blocksread <= setsize) blocksizes[blocksread - 1] = nread;
          placed += nread;
          size = nread;
        }
        if (size != sizes[i - 1]) {
          internal("E-Size problem", err);
          return;
        }
      } else if (letter == 'e') {
        ++met;
        ++placed;
        if (bottom) {
          INCPAR(placed, elcap, capname, err);
          if (failed(err, "RDHSE")) return;
          elist(placed).assign(singles(met));
          elpos[i - 1] = placed;
        }
      } else if (letter == 'u') {
        if (bottom) elpos[i - 1] = 0;
      } else {
        err.assign("E-Unexpected RDELST " + std::string(1, letter));
        KQPGER(0, err);
        PERETM("RDHSE", err);
        return;
      }
    }
    for (int32_t d = acdim + 1; d <= setsize; ++d) owners[d - 1] = 0;
  }
  if (top) {
    elcount = placed;
    return;
  }
  if (elnames && placed != elcount) {
    internal("E-TPSTEL problem", err);
    return;
  }
  TSTEQI(blocksread, nblocks, "E 1 160", err);
  if (isfatal(err)) {
    PERETM("RDHSE", err);
    return;
  }
  TSTEQI(nsingle, met, "E 1 170", err);
  if (isfatal(err)) {
    PERETM("RDHSE", err);
    return;
  }
}

void RDHSET(int32_t unit, const int32_t* sizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t& elcount, Chr err) {
  CharArray elist(kName, {1});
  const size_t n = static_cast<size_t>(std::max(setsize, 1));
  std::vector<int32_t> elpos(n, 0), blocksizes(n, 0);
  int32_t blocksread = 0;
  RDHSE(unit, sizes, readflag ? "T" : "t", complete, acdim, coefname, nblocks, nsingle, singles,
        elnames, setsize, setnames, owners, stelst, setsizes, elpos.data(), blocksread,
        blocksizes.data(), 1, "MMEL", elist, elcount, err);
  failed(err, "RDHSET");
}

void RDHSEB(int32_t unit, const int32_t* sizes, bool readflag, int32_t acdim, int32_t nblocks,
            int32_t nsingle, const CharArray& singles, bool elnames, int32_t setsize,
            const CharArray& setnames, int32_t* owners, const CharArray& stelst,
            const int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
            int32_t elcap, CChr capname, CharArray& elist, int32_t elcount, Chr err) {
  // The engine takes its tables by reference for every mode; the bottom
  // half only reads these, so it is given copies.
  bool complete = false;
  Text<kName> coefname;
  int32_t dim = acdim, blocks = nblocks, nsing = nsingle, count = elcount;
  bool names = elnames;
  CharArray sing = singles, snames = setnames, letters = stelst;
  std::vector<int32_t> ssizes(setsizes, setsizes + std::max(setsize, 0));
  RDHSE(unit, sizes, readflag ? "B" : "b", complete, dim, coefname, blocks, nsing, sing, names,
        setsize, snames, owners, letters, ssizes.data(), elpos, blocksread, blocksizes, elcap,
        capname, elist, count, err);
  failed(err, "RDHSEB");
}

void RDHASE(int32_t unit, const int32_t* sizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners,
            CharArray& stelst, int32_t* setsizes, int32_t* elpos, int32_t& blocksread,
            int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount,
            Chr err) {
  int32_t nblocks = 0, nsingle = 0;
  // Room for the single element names of every set of the table.
  CharArray singles(kName, {std::max(setsize, kMaxSets)});
  RDHSET(unit, sizes, readflag, complete, acdim, coefname, nblocks, nsingle, singles, elnames,
         setsize, setnames, owners, stelst, setsizes, elcount, err);
  if (failed(err, "RDHASE")) return;
  RDHSEB(unit, sizes, readflag, acdim, nblocks, nsingle, singles, elnames, setsize, setnames,
         owners, stelst, setsizes, elpos, blocksread, blocksizes, elcap, capname, elist, elcount,
         err);
  failed(err, "RDHASE");
}

}  // namespace qm
