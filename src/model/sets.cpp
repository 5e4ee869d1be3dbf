// SET statements (see sets.hpp).
#include "model/sets.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "data/file_name_entries.hpp"
#include "data/data_units.hpp"
#include "data/product_set_names.hpp"
#include "files/blocked_records.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/area_growth.hpp"
#include "model/element_scratch_file.hpp"
#include "includes/run_words.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVST";
using JVINC3::STEL;

// Each byte is widened to uint32_t before its shift, so a top byte of 128 or more never shifts
// into the sign bit of an int. Reading byte by byte also makes the result independent of the
// host's byte order and lets the integers start at odd offsets, as efile does at 27. The bytes 2C
// 01 00 00 give 300.
int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

// The fields of the set record.
struct SetRecord {
  int32_t N1 = 0, SZUB0 = 0, efile = 0, startc = 0, endc = 0, SZCN = 0, ISCN = 0, IECN = 0;
  // The meaning of op1 and op2 depends on the kind of set. For a computed set they are set
  // numbers, and '=' uses op1 alone. When SETCND is nonzero, op1 is still a set, but op2 is an
  // index into SSMPST.
  int32_t op1 = 0, op2 = 0, SETCND = 0;
  char TYPE = ' ', SZST = ' ', ELST = ' ', ISCOMP = ' ';
  Text<12> name;
  Text<4> header;
  Text<6> ISTEM;

  // The record is packed without padding, so a field's offset is the previous offset plus its
  // width: header at 31 is 4 wide, and startc follows at 35. The last field ends at byte 73, so r
  // must point to at least 74 bytes. Bytes 0 to 3 are skipped.
  void take(const unsigned char* r) {
    auto c = [&](int off, int len) { return CChr(reinterpret_cast<const char*>(r + off), len); };
    N1 = le32(r + 4);
    name = c(8, 12);
    SZUB0 = le32(r + 20);
    TYPE = static_cast<char>(r[24]);
    SZST = static_cast<char>(r[25]);
    ELST = static_cast<char>(r[26]);
    efile = le32(r + 27);
    header = c(31, 4);
    startc = le32(r + 35);
    endc = le32(r + 39);
    SZCN = le32(r + 43);
    ISCN = le32(r + 47);
    IECN = le32(r + 51);
    ISTEM = c(55, 6);
    ISCOMP = static_cast<char>(r[61]);
    op1 = le32(r + 62);
    op2 = le32(r + 66);
    SETCND = le32(r + 70);
  }
};

// A failed read in the words of the set builder, the file named.
bool read_failed(int32_t unit, int32_t status, Chr err) {
  // Status 0 is success, -1 is the end of the file and any other value is a read error. A true
  // result means the failure has been reported in err and the caller has only to return.
  if (status == 0) return false;
  if (status == -1) {
    KQEOFE(unit, err);
    cut_short_file(unit, status);
  } else {
    KQRERR(unit, status, err);
  }
  PERETM(kWho, err);
  return true;
}

// strchr also finds the terminating null of its string, so a '\0' letter would count as a match
// without the second test. The letters listed are those whose sets get a block of places in STEL
// from make_room.
bool named_source(char e) { return std::strchr("riCUIpF=", e) != nullptr && e != '\0'; }

// The state of one call: the record, the tables and the size being found.
struct Build {
  SetRecord r;
  // The tables are held by reference: a change make_room makes to ELAD is seen at once by element,
  // names_known and the caller.
  Array<int32_t>& SSZ;
  Array<int32_t>& ELAD;
  const CharArray& STNM;
  int32_t nsets;  // entries of the set tables
  int32_t unit;   // the statement unit the record came from
  // Sizes are kept in 64 bits because the product of two int32 sizes, or a range between two
  // coefficients, can pass the int32 limit. ZVST checks the range before storing the size, and the
  // casts to int32_t in the helpers rely on that check.
  int64_t size = 0;
  int64_t start = 0;  // first index of an intertemporal set
  int32_t names = 0;  // names found at the element header

  bool set_ok(int32_t s) const { return s >= 1 && s <= nsets; }
  // A record that does not hold what it must: the Auxiliary Statement file
  // damaged, or (the extra statements) the internal error `code`.
  bool bad(const std::string& what, CChr code, Chr err) const {
    bad_statement_record(unit, "the record of set " + std::to_string(r.N1) + " ('" + r.name.trimmed() + "') " + what,
                         code, kWho, err);
    // The result is false on every call, so a helper that returns bool can report and leave in one
    // statement.
    return false;
  }
  // Element k of set s, for the operands of computed sets.
  CChr element(int32_t s, int32_t k) const { return STEL(ELAD(s) + k - 1); }
  // Whether the name is among the names of set s (case ignored).
  bool in_set(CChr name, int32_t s, Chr err) const {
    // Names are compared one at a time, so the cost grows with the size of s. A set of size zero,
    // or a negative size, contains nothing.
    for (int32_t k = 1; k <= SSZ(s); ++k) {
      bool same = false;
      ICCHEQ(name, element(s, k), same, err);
      if (same) return true;
    }
    return false;
  }
  // An operand whose names are read: its names must lie within STEL.
  bool names_known(int32_t s, Chr err) const {
    // A negative size marks a set that has not been sized. An empty set passes whatever its ELAD,
    // since none of its names will be read. Otherwise the last place must lie within STEL: ELAD 11
    // and size 5 need place 15. The sum is formed in 64 bits so that damaged values cannot wrap
    // round and pass.
    if (set_ok(s) && SSZ(s) >= 0 &&
        (SSZ(s) == 0 || (ELAD(s) > 0 && int64_t{ELAD(s)} + SSZ(s) - 1 <= JVINC3::MMEL)))
      return true;
    return bad("names as an operand set " + std::to_string(s) + ", whose elements are not known yet",
               "E-Damaged set record", err);
  }
};

// Step 9: room in STEL for the set's names, in set-number order.
bool make_room(Build& b, int32_t NUMST, int32_t& NELUSE, Chr err) {
  // Blocks of names lie in STEL in set-number order, so a set built late must be inserted before
  // the sets with higher numbers. Say set 1 has places 1 to 3, set 3 has places 4 and 5, and set 2
  // now needs 4 places. The names of set 3 move to 8 and 9, ELAD(3) becomes 8, ELAD(2) becomes 4
  // and NELUSE goes from 5 to 9.
  const int32_t setno = b.r.N1;
  const int32_t n = static_cast<int32_t>(b.size);
  const int32_t old = NELUSE;
  if (int64_t{NELUSE} + n > kMaxElementNames) {
    // A size from the data (a coefficient's value, a range from
    // coefficients, the names on a file) too large for the tables.
    KQTOG("t", 0, R"(\n Set '%t' would have %i elements: the sets would then have)",
          R"(\n  more element names than the %t that the program can hold.)", R"(\x)", b.r.name,
          CChr(std::to_string(kMaxElementNames)), " ", n, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return false;
    error_return("E-Too many element names", kWho, err);
    return false;
  }
  NELUSE += n;
  // Room up to the new total is asked for before any name moves. The pointer for the move is taken
  // from STEL after this call, so it refers to the storage as the call leaves it.
  ZVINCP(NELUSE, JVINC3::MMEL, "MMEL", err);
  if (failed(err, kWho)) return false;
  // The first later set that has names already.
  int32_t first = 0;
  for (int32_t s = setno + 1; s <= std::min(NUMST, b.nsets) && first == 0; ++s)
    if (b.ELAD(s) > 0) first = s;
  // With no later set in place, the new block simply follows the last name in use.
  if (first == 0) {
    b.ELAD(setno) = old + 1;
    return true;
  }
  // The names of the later sets lie together from ELAD(first) to the old
  // count: move them up by the new set's size, each block by exactly the
  // names it holds.
  const int32_t at = b.ELAD(first);
  // An empty later set can have its ELAD at old + 1, and then there is nothing to move. Source and
  // target overlap when n is smaller than the block being moved, which memmove allows and memcpy
  // does not. Each name takes 12 bytes.
  if (n > 0 && old >= at) {
    char* base = STEL.data();
    std::memmove(base + static_cast<size_t>(at - 1 + n) * 12, base + static_cast<size_t>(at - 1) * 12,
                 static_cast<size_t>(old - at + 1) * 12);
  }
  // Only sets that already have a place are shifted. A set with ELAD of zero or less keeps that
  // mark, by which ZVST later knows that it still needs room.
  for (int32_t s = first; s <= std::min(NUMST, b.nsets); ++s)
    if (b.ELAD(s) > 0) b.ELAD(s) += n;
  b.ELAD(setno) = at;
  return true;
}

// Step 10: names of an intertemporal set from its stem.
bool stem_names(Build& b, Chr err) {
  // A name has 12 characters, so 12 - L remain after the stem, or 10 - L once two brackets are
  // counted. The form is chosen by the number of names: with a stem of 6 letters, up to 9999 names
  // get brackets, up to 999999 get the stem and index alone, and more is an error.
  const int32_t L = b.r.ISTEM.len_trim();
  int64_t lim1 = 1, lim2 = 1;
  for (int k = 0; k < 10 - L; ++k) lim1 *= 10;
  for (int k = 0; k < 12 - L; ++k) lim2 *= 10;
  const bool brackets = b.size <= lim1 - 1;
  if (!brackets && b.size > lim2 - 1) {
    internal_error("E-ISTEM too long", kWho, err);
    return false;
  }
  const int32_t setno = b.r.N1;
  if (b.size == 0) return true;
  ZVINCP(static_cast<int32_t>(b.ELAD(setno) + b.size - 1), JVINC3::MMEL, "MMEL", err);
  if (failed(err, kWho)) return false;
  const std::string stem(b.r.ISTEM.sub(1, L).str());
  for (int64_t k = 0; k < b.size; ++k) {
    const int32_t place = static_cast<int32_t>(b.ELAD(setno) + k);
    TSTLEI(place, JVINC3::MMEL, "E 1 101", err);
    if (failed(err, kWho)) return false;
    // The index is the set's start plus the offset, not the position in the set. With stem YR and
    // start 2004, the second name is YR[2005].
    const std::string idx = std::to_string(b.start + k);
    STEL(place).assign(brackets ? stem + "[" + idx + "]" : stem + idx);
  }
  return true;
}

// Step 12: the names of a computed set, from ELAD on.
bool computed_names(Build& b, int32_t DSSMP, const Array<int32_t>& SSMP,
                    const Array<int32_t>& SSMPST, Chr err) {
  // The size was found earlier by ZVST and the block at ELAD was reserved for it, so each case
  // must append exactly that many names. Operands are read through the current ELAD, which matters
  // because make_room may just have moved their names.
  const SetRecord& r = b.r;
  const int32_t setno = r.N1;
  const int32_t first = b.ELAD(setno);
  if (b.size > 0) {
    ZVINCP(static_cast<int32_t>(first + b.size - 1), JVINC3::MMEL, "MMEL", err);
    if (failed(err, kWho)) return false;
  }
  int32_t count = 0;
  // Appends a name at the next place, checked against MMEL by `code`.
  auto put = [&](CChr name, const char* code) {
    // A false result means that the place was refused and nothing was written. The callers then
    // turn the error into their own result through failed.
    TSTLEI(first + count, JVINC3::MMEL, code, err);
    if (isfatal(err)) return false;
    STEL(first + count).assign(name);
    ++count;
    return true;
  };
  auto counted = [&](const char* code) {
    // This compares the names actually appended with the size computed beforehand. For a
    // complement it is a real test, since that size is only a difference of two sizes: {a,b,c}
    // less {b,d} gives size 1, yet a and c are both appended, and the count of 2 is rejected.
    TSTEQI(count, static_cast<int32_t>(b.size), code, err);
    return !failed(err, kWho);
  };
  switch (r.ELST) {
    case 'C':
      if (r.ISCOMP != 'c')
        return b.bad("takes its elements from a complement but is none", "E-Expect ISCOMP true", err);
      if (!b.names_known(r.op1, err) || !b.names_known(r.op2, err)) return false;
      for (int32_t k = 1; k <= b.SSZ(r.op1); ++k) {
        const Text<12> e(b.element(r.op1, k));
        if (!b.in_set(e, r.op2, err) && !put(e, "E 1 101")) return !failed(err, kWho);
      }
      return counted("E 1 240");
    case 'U':
      if (!b.names_known(r.op1, err) || !b.names_known(r.op2, err)) return false;
      // All names of the first operand come first, in their order, followed by those of the second
      // that the first lacks. The union of {a,b} and {b,c} is a, b, c. ZVST sizes the union with
      // the same membership test, so the two counts agree.
      for (int32_t k = 1; k <= b.SSZ(r.op1); ++k)
        if (!put(Text<12>(b.element(r.op1, k)), "E 1 102")) return !failed(err, kWho);
      for (int32_t k = 1; k <= b.SSZ(r.op2); ++k) {
        const Text<12> e(b.element(r.op2, k));
        if (!b.in_set(e, r.op1, err) && !put(e, "E 1 103")) return !failed(err, kWho);
      }
      return counted("E 1 340");
    case 'I':
      if (!b.names_known(r.op1, err) || !b.names_known(r.op2, err)) return false;
      // The result keeps the order of the first operand; the second serves only for the membership
      // test.
      for (int32_t k = 1; k <= b.SSZ(r.op1); ++k) {
        const Text<12> e(b.element(r.op1, k));
        if (b.in_set(e, r.op2, err) && !put(e, "E 1 104")) return !failed(err, kWho);
      }
      return counted("E 1 440");
    case '=':
      if (!b.names_known(r.op1, err)) return false;
      // No count check is needed here, because ZVST copied the size of op1 and the loop appends
      // one name for each of its elements.
      for (int32_t k = 1; k <= b.SSZ(r.op1); ++k)
        if (!put(Text<12>(b.element(r.op1, k)), "E 1 106")) return !failed(err, kWho);
      return true;
    case 'p': {
      if (!b.names_known(r.op1, err) || !b.names_known(r.op2, err)) return false;
      bool distinct = true;
      Text<12> el1, el2;
      int32_t pos1 = 0, pos2 = 0;
      ZVELPR(0, STEL, b.STNM(r.op1), b.STNM(r.op2), b.ELAD(r.op1), b.ELAD(r.op2), first,
             b.SSZ(r.op1), b.SSZ(r.op2), distinct, el1, el2, pos1, pos2, err);
      if (failed(err, kWho)) return false;
      // When distinct comes back false the product set is refused, and the two element names and
      // positions handed back go into the message.
      if (distinct) return true;
      KQTO(R"( Unable to allocate names for elements of Set product.)", err);
      if (failed(err, kWho)) return false;
      KQTO2(R"(\n [Problem occurs with element "%t" (number %i) of first)",
            R"(\n   set, and element "%t" (number %i) of second set.])", el1, el2, pos1, pos2, err);
      if (failed(err, kWho)) return false;
      error_return("E-Product not set up", kWho, err);
      return false;
    }
    case 'F': {
      if (r.SETCND == 0) return b.bad("takes its elements from a condition but has none", "E-Expect SETCND", err);
      if (!b.names_known(r.op1, err)) return false;
      // By now ZVST has replaced the 0/1 flags in SSMP by positions within op1, with zeros after
      // them. The entries 1, 3, 4, 0 therefore append the first, third and fourth names of op1,
      // and the zero is passed over.
      const int32_t p = SSMPST(r.op2), n = b.SSZ(r.op1);
      for (int32_t k = 0; k < n; ++k) {
        const int32_t v = p + k <= DSSMP ? SSMP(p + k) : 0;
        if (v > 0 && v <= n && !put(Text<12>(b.element(r.op1, v)), "E 1 101"))
          return !failed(err, kWho);
      }
      return true;
    }
    default:
      return true;
  }
}

// Step 13: the names read from the file, and their checks.
bool read_names(Build& b, int32_t dataunit, bool check, Chr err) {
  const int32_t setno = b.r.N1;
  // A set of kind 'e' takes its size from the file's own count, so there is nothing to compare for
  // it.
  if (b.r.SZST != 'e' && b.names != b.size) {
    // (Checked before the names are read, so that they never run into the
    // room of the next set.)
    KQTOG("t", 0, R"(\n  At header '%s' expected %i)", R"( names but found %i.)", R"(\x)",
          b.r.header, " ", " ", static_cast<int32_t>(b.size), b.names, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return false;
    error_return("E-Unexpected number of names", kWho, err);
    return false;
  }
  const int32_t first = b.ELAD(setno);
  if (b.names > 0) {
    ZVINCP(first + b.names - 1, JVINC3::MMEL, "MMEL", err);
    if (failed(err, kWho)) return false;
  }
  int32_t nread = 0, slen = 0;
  Text<70> longname;
  GETCVN(dataunit, b.r.header, STEL, JVINC3::MMEL, first, nread, slen, longname, err);
  if (failed(err, kWho)) return false;
  TSTEQI(nread, b.names, "E 1 642", err);
  if (failed(err, kWho)) return false;
  // Names shorter than 12 on the file are blank-filled.
  if (slen < 12)
    for (int32_t k = 0; k < nread; ++k) STEL(first + k).sub(slen + 1, 12).blank_out();
  // Each name is tested for blanks, then for its characters if check is set, then against the
  // names after it. The first failure ends the read. The blank and duplicate tests apply even when
  // check is off.
  for (int32_t i = 1; i <= nread; ++i) {
    const Text<12> name(STEL(first + i - 1));
    const int32_t last = name.len_trim();
    if (last == 0) {
      KQTO1(R"(\n  Element name number %i is all blanks.)", " ", i, err);
      if (failed(err, kWho)) return false;
      KQTO(R"(\n  This is not allowed.)", err);
      if (failed(err, kWho)) return false;
      error_return("E-One name blank", kWho, err);
      return false;
    }
    if (check) {
      bool bad = true;
      auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
      if (!letter(name.at(1))) {
        KQTO2(R"(\n Element number %i "%t" does not begin with a letter.)",
              R"(\n  This is normally not allowed.)", name, " ", i, 0, err);
      } else {
        // The scan stops at the first character that is not allowed, and only that one is
        // reported: for "ab c-d" it is the space at position 3, not the hyphen. Trailing blanks
        // lie beyond last and are not examined.
        int32_t at = 0;
        for (int32_t k = 2; k <= last && at == 0; ++k) {
          const char c = name.at(k);
          if (!(letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '@')) at = k;
        }
        if (at == 0) {
          bad = false;
        } else if (name.at(at) == ' ') {
          KQTO2(R"(\n Element number %i "%t" has a space in its name.)",
                R"(\n  Normally characters must be letters, digits, "_" or "@".)", name, " ", i, 0,
                err);
        } else {
          KQTOG("t", 0, R"(\n Element number %i "%t" contains character "%t".)",
                R"(\n  Normally characters must be letters, digits, "_" or "@".)", R"(\x)", name,
                name.sub(at, at), " ", i, 0, 0.0f, 0.0f, err);
        }
      }
      if (failed(err, kWho)) return false;
      if (bad) {
        KQTOG("t", 0, R"(\n If you wish to use this element name, add the statement)",
              R"(\n   "set elements read style = flexible ;" \n%s)",
              R"( to your Command file (see section 4.6.9 of KQD-2).)", " ", " ", " ", 0, 0, 0.0f,
              0.0f, err);
        if (failed(err, kWho)) return false;
        error_return("E-Illegal element name (ZEPLA style)", kWho, err);
        return false;
      }
    }
    // Starting at i + 1 compares each pair once. Case is ignored, so "Food" and "FOOD" count as
    // duplicates.
    for (int32_t j = i + 1; j <= nread; ++j) {
      bool same = false;
      ICCHEQ(name, STEL(first + j - 1), same, err);
      if (!same) continue;
      KQTOG("t", 0, R"(\n  Element numbers %i and %i are the same '%t' %s.)",
            R"(\n  This is not allowed.)", R"(\x)", name, "(ignoring case)", " ", i, j, 0.0f, 0.0f,
            err);
      if (failed(err, kWho)) return false;
      error_return("E-Duplicate names", kWho, err);
      return false;
    }
  }
  return true;
}

}  // namespace

// Takes one SET statement from its record to entries in the set tables. The size is settled first,
// then a block in STEL is reserved, and only then are the names written, since each stage relies
// on the one before. Operand sets must have been built by earlier calls. Failures are reported
// through err with an early return, and by then SSZ, SSMP, NELUSE or ELAD may already have
// changed, so the tables should not be used after an error.
void ZVST(CChr kind, int32_t unit, int32_t& SETNO, int32_t NUMST, Array<int32_t>& SSZ,
          const Array<int32_t>& SZUB, Array<int32_t>& STIST, Array<int32_t>& ELAD,
          const CharArray& STNM, const Array<int32_t>& ICMEM, int32_t MMNFL, const CharArray& AFN,
          CharArray& AFS, int32_t& lfno, int32_t& lfver, int32_t version, int32_t dataunit,
          bool build, int32_t DSSMP, Array<int32_t>& SSMP, const Array<int32_t>& SSMPST,
          bool check, int32_t& NELUSE, int32_t& NSSMP, Chr err) {
  // 1. The records.
  const bool model = eq(kind, "zv");
  // For kind "zv" a six-byte action record precedes the set record and must be read first. Its
  // last two characters have to be "st". The set number is then checked against SETNO, whereas
  // kind "jv" hands the number back through SETNO.
  if (model) {
    unsigned char act[6];
    if (read_failed(unit, records::read(unit, act, sizeof act), err)) return;
    if (!eq(CChr(reinterpret_cast<const char*>(act + 4), 2), "st")) {
      bad_statement_record(unit,
                           "the action record of set " + std::to_string(SETNO) + " holds '" +
                               CChr(reinterpret_cast<const char*>(act + 4), 2).str() + "', not st",
                           "E-Expected ST", kWho, err);
      return;
    }
  }
  unsigned char rec[74];
  if (read_failed(unit, records::read(unit, rec, sizeof rec), err)) return;
  Build b{SetRecord{}, SSZ, ELAD, STNM, static_cast<int32_t>(SSZ.size()), unit};
  b.r.take(rec);
  SetRecord& r = b.r;
  // 2, 3. Kind of set and its number.
  if ((r.ISCOMP != ' ' || r.SETCND != 0) && r.TYPE != 'n') {
    b.bad("is computed or has a condition but is of the type '" + std::string(1, r.TYPE) + "'",
          "E-Unexpected ISCOMP/SETCND,TYPE", err);
    return;
  }
  if (model && r.N1 != SETNO) {
    b.bad("stands where the record of set " + std::to_string(SETNO) + " should", "E-Unexpected N1", err);
    return;
  }
  if (eq(kind, "jv")) SETNO = r.N1;
  // 4. Nothing more outside the preliminary step unless asked to build.
  const bool prelim = run_words::PRELST;
  // The record has already been read at this point, so the unit has moved past it even when
  // nothing is built.
  if (!build && !prelim) return;
  if (!b.set_ok(r.N1) || r.N1 > static_cast<int32_t>(ELAD.size()) ||
      r.N1 > static_cast<int32_t>(STIST.size())) {
    b.bad("holds a set number outside the model's sets", "E-Unexpected N1", err);
    return;
  }
  const int32_t setno = r.N1;
  // 5.
  if (r.SZUB0 != SZUB(setno)) {
    if (on_auxiliary_statement_file(unit)) {
      auxiliary_files_disagree("the record of set " + std::to_string(setno) + " ('" + r.name.trimmed() +
                                   "') gives it the size bound " + std::to_string(r.SZUB0) +
                                   ", the Table file's array 'SZUB' " + std::to_string(SZUB(setno)),
                               kWho, err);
      return;
    }
    internal_error("E-SZUB0 problem", kWho, err);
    return;
  }
  KQTO1(R"(Set '%t')", r.name, 0, err);
  if (failed(err, kWho)) return;
  const bool computed = r.ISCOMP != ' ';
  // op2 is tested as a set number only where it is one. '=' has no second operand, and with a
  // condition op2 is a subset index that gets its own range test in step 6.
  if ((computed || r.SETCND != 0) && (!b.set_ok(r.op1) || (r.ISCOMP != '=' && r.SETCND == 0 && !b.set_ok(r.op2)))) {
    b.bad("names as an operand a set outside the model's sets", "E-Damaged set record", err);
    return;
  }
  // A coefficient's value from its place in ICMEM.
  auto coefficient = [&](int32_t place, int64_t& v) {
    // Place 1 of ICMEM holds the size of a set, place 2 the addition to the start of an
    // intertemporal range and place 3 the addition to its end.
    if (place > static_cast<int32_t>(ICMEM.size())) {
      internal_error("E-Damaged set record", kWho, err);
      return false;
    }
    v = ICMEM(place);
    return true;
  };
  // 6. The first size.
  if (r.ISCOMP == 'c') {
    // Complement and product need only the operands' sizes. Union, intersection and '=' are sized
    // in step 8, the first two because their names must be compared. A negative difference is
    // stopped by the range check after that step.
    b.size = int64_t{SSZ(r.op1)} - SSZ(r.op2);
  } else if (r.ISCOMP == 'p') {
    b.size = int64_t{SSZ(r.op1)} * SSZ(r.op2);
  } else if (computed) {
    if (r.ISCOMP != 'u' && r.ISCOMP != 'i' && r.ISCOMP != '=') {
      b.bad("is computed by the letter '" + std::string(1, r.ISCOMP) + "', which is no set operation",
            "E-Unexpected TYPE, SZST and/or ELST", err);
      return;
    }
  } else if (r.SETCND != 0) {
    if (r.op2 < 1 || r.op2 > static_cast<int32_t>(SSMPST.size())) {
      b.bad("takes its condition from a subset outside the model's subsets", "E-Damaged set record", err);
      return;
    }
    const int32_t p = SSMPST(r.op2), n = SSZ(r.op1);
    // The whole stretch p to p + n - 1 must lie within SSMP before it is read or rewritten below.
    if (p < 1 || int64_t{p} + n - 1 > DSSMP) {
      internal_error("E-ELPOS problem", kWho, err);
      return;
    }
    int32_t ones = 0;
    for (int32_t k = 0; k < n; ++k)
      if (SSMP(p + k) == 1) ++ones;
    int32_t written = 0;
    // The flags are turned into positions in place: 1, 0, 1, 1 becomes 1, 3, 4. This works because
    // written never exceeds k, so a write lands only on flags already tested. SSMP must hold fresh
    // flags on entry, as a second pass over 1, 3, 4, 0 would find a single 1.
    for (int32_t k = 0; k < n; ++k)
      if (SSMP(p + k) == 1) SSMP(p + written++) = k + 1;
    if (written != ones) {
      internal_error("E-ELPOS problem", kWho, err);
      return;
    }
    if (DSSMP >= n)
      for (int32_t k = ones; k < n; ++k) SSMP(p + k) = 0;
    b.size = ones;
    NSSMP += prelim ? ones : r.SZUB0;
  } else if (r.TYPE == 'n' && r.SZST == 'f') {
    b.size = r.SZUB0;
  } else if (r.TYPE == 'n' && r.SZST == 'c') {
    if (r.SZCN <= 0) {
      b.bad("takes its size from a coefficient but names none", "E-Unexpected SZCN", err);
      return;
    }
    if (!coefficient(1, b.size)) return;
  } else if (r.TYPE == 'i' && r.ELST == 'f') {
    b.size = r.SZUB0;
  } else if (r.TYPE == 'i' && r.ELST == 'i') {
    int64_t v = 0, end = r.endc;
    b.start = r.startc;
    if (r.ISCN > 0) {
      if (!coefficient(2, v)) return;
      b.start += v;
    }
    if (r.IECN > 0) {
      if (!coefficient(3, v)) return;
      end += v;
    }
    // Both ends are included, so 2005 to 2010 gives 6. An end before the start gives an empty set:
    // 5 to 3 would be -1 and becomes 0.
    b.size = std::max<int64_t>(0, end - b.start + 1);
    if (r.SZST == 'f' && b.size != r.SZUB0) {
      internal_error("E-Size and Max size expected equal", kWho, err);
      return;
    }
  } else if (!(r.TYPE == 'n' && r.SZST == 'e')) {
    b.bad("holds the type, size and element letters '" + std::string{r.TYPE, r.SZST, r.ELST} +
              "', which make no kind of set",
          "E-Unexpected TYPE, SZST and/or ELST", err);
    return;
  }
  // 7. Elements read from a file: their number.
  const bool fromfile = r.TYPE == 'n' && r.ELST == 'r';
  if (fromfile) {
    // lfno and lfver tell which logical file and version dataunit holds, so consecutive sets read
    // from the same file do not open it again. The caller must keep them unchanged between calls.
    if (r.efile != lfno || version != lfver) {
      // The file is one of the model's (a damaged record names another)
      // and has a file in this run (else the two Auxiliary files disagree).
      if ((r.efile < 1 || r.efile > MMNFL) && on_auxiliary_statement_file(unit)) {
        b.bad("reads its elements from logical file " + std::to_string(r.efile) + ", which the model does not have",
              "E-ARG1 problem", err);
        return;
      }
      if (r.efile >= 1 && r.efile <= MMNFL && AFN(r.efile, version).blank() && on_auxiliary_statement_file(unit)) {
        auxiliary_files_disagree("the record of set " + std::to_string(r.N1) + " ('" + r.name.trimmed() +
                                     "') reads its elements from logical file " + std::to_string(r.efile) +
                                     ", which the Table file's tables give no file in this run",
                                 kWho, err);
        return;
      }
      ZVCFN(MMNFL, AFN, r.efile, version, err);
      if (failed(err, kWho)) return;
      ZVCOFL(AFN(r.efile, version), dataunit, lfno, lfver, "h", "r", "h", r.efile, version, MMNFL,
             AFS, 0, err);
      if (failed(err, kWho)) return;
    }
    HAHMD1(dataunit, r.header, b.names, err);
    // (A damaged or wrong file: named, as the readers' codes do not.)
    if (isfatal(err)) name_refused_file(dataunit, err);
    if (failed(err, kWho)) return;
    // A count from the file: no more names (of 12 characters) than the file
    // holds (a damaged count had the tables grown by gigabytes before the
    // read found the names missing).
    if (b.names < 0 || int64_t{b.names} * 12 > unitio::size_of(dataunit)) {
      damaged_file(dataunit, "data",
                   "the element names at header '" + r.header.trimmed() + "' are said to be " +
                       std::to_string(b.names) + ", more than the file holds",
                   kWho, err);
      return;
    }
    if (r.SZST == 'e') b.size = b.names;
  }
  // 8. Sizes of computed sets.
  if (r.ISCOMP == 'u' || r.ISCOMP == 'i') {
    if (!b.names_known(r.op1, err) || !b.names_known(r.op2, err)) return;
    // The union starts from all of op1 and adds the names found only in op2; the intersection
    // starts from zero and counts the names of op1 found in op2.
    int64_t n = r.ISCOMP == 'u' ? SSZ(r.op1) : 0;
    for (int32_t k = 1; k <= SSZ(r.op2) && r.ISCOMP == 'u'; ++k) {
      const Text<12> e(b.element(r.op2, k));
      const bool both = b.in_set(e, r.op1, err);
      if (!both) ++n;
      // An ISCN of -112 marks a union whose operands must not overlap, so the first shared name
      // ends the build. Without that mark, shared names are merely counted once.
      if (both && r.ISCN == -112) {
        KQTOG("t", 0, R"(\n \%\% Union is not disjoint since element "%t")",
              R"(\n   is in both of the sets whose union is %t.)", R"(\x)", e, "being formed", " ", 0,
              0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
        error_return("E-Sets not disjoint", kWho, err);
        return;
      }
    }
    for (int32_t k = 1; k <= SSZ(r.op1) && r.ISCOMP == 'i'; ++k)
      if (b.in_set(b.element(r.op1, k), r.op2, err)) ++n;
    b.size = n;
  } else if (r.ISCOMP == '=') {
    b.size = SSZ(r.op1);
  }
  // This check covers every way of finding the size, and the casts to int32_t from here on depend
  // on it.
  if (b.size < 0 || b.size > std::numeric_limits<int32_t>::max()) {
    internal_error("E-SSZ(SETNO) problem", kWho, err);
    return;
  }
  // A rebuild keeps the size (and the place in STEL) of the preliminary
  // step: the coefficients over the set were allocated with it.
  if (!prelim && SSZ(setno) >= 0 && b.size != SSZ(setno)) {
    KQTOG("t", 0, R"(\n Set '%t' would have %i elements when rebuilt,)",
          R"(\n  but it was given %i in the preliminary step.)", R"(\x)", r.name, " ", " ",
          static_cast<int32_t>(b.size), SSZ(setno), 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    error_return("E-Set size changed on rebuild", kWho, err);
    return;
  }
  SSZ(setno) = static_cast<int32_t>(b.size);
  // 9. Room in STEL: in the preliminary step, and for a set built for the
  // first time after it (an extra SET statement), which has none yet.
  const bool room = prelim || (ELAD(setno) <= 0 && b.size > 0);
  // On an ordinary rebuild the set keeps its place and its names are written over the old ones,
  // which fits because the size was just found unchanged.
  if (named_source(r.ELST) && room && !make_room(b, NUMST, NELUSE, err)) return;
  // 10, 11. Intertemporal names and the start index.
  const bool stem = r.TYPE == 'i' && r.ELST == 'i';
  if (stem && !stem_names(b, err)) return;
  // Only sets with stem names have a start index; for the others the entry is cleared to 0.
  STIST(setno) = stem ? static_cast<int32_t>(b.start) : 0;
  // 12, 13. Names of computed sets; names read from the file.
  if (std::strchr("CUI=pF", r.ELST) != nullptr && r.ELST != '\0' &&
      !computed_names(b, DSSMP, SSMP, SSMPST, err))
    return;
  if (fromfile && !read_names(b, dataunit, check, err)) {
    name_refused_file(dataunit, err);
    return;
  }
  // 14.
  if (ELAD(setno) > 0) {
    // An empty set can have an ELAD one past the last name in use: with 20 names, ELAD is 21 while
    // NELUSE stays 20. Room is asked for that place too, so that ELAD points inside STEL.
    ZVINCP(ELAD(setno), JVINC3::MMEL, "MMEL", err);
    if (failed(err, kWho)) return;
  }
  KQTO1(R"(  [Set has size %i.])", " ", SSZ(setno), err);
  if (failed(err, kWho)) return;
}

// Both checks finish before anything is written, so on an error SZUB and inplace are unchanged.
// The count may not shrink, and no bound in SZUBF may be below the set's actual size. Action "e"
// then lowers or raises each SZUB to the actual size, while other actions leave SZUB alone and
// only move inplace up to known.
void ZVSZUB(CChr action, int32_t& inplace, int32_t known, const Array<int32_t>& SSZ,
            Array<int32_t>& SZUB, const Array<int32_t>& SZUBF, Chr err) {
  if (known < inplace) {
    internal_error("E-NUMST,NUMSTF problem", "ZVSZUB", err);
    return;
  }
  for (int32_t s = 1; s <= known; ++s) {
    if (SZUBF(s) < SSZ(s)) {
      internal_error("E-SZUBF/SSZ problem", "ZVSZUB", err);
      return;
    }
  }
  if (eq(action, "e"))
    for (int32_t s = 1; s <= known; ++s) SZUB(s) = SSZ(s);
  inplace = known;
}

}  // namespace qm
