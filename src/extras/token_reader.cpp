/*
 * Decodes four-character token records back into kinds, integers and texts. ZPNXPT looks at the
 * first character of a group and passes the payload to ZPNXTI or ZPNXTC, while ZPNXT2 calls ZPNXPT
 * repeatedly to collect what belongs to a quantifier or an operand. Progress is carried only by
 * record positions, each group starting where the one before it ended. A refusal is passed up
 * through err, and the outputs may then be partly filled.
 */
#include "extras/token_reader.hpp"

#include <cstring>

#include "extras/statement_diagnostics.hpp"
#include "extras/token_records.hpp"
#include "extras/translator_entry_points.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// Letter number i (from 0) stands for the pair at 2*i in kIntKinds: 'E' is number 4 and gives
// characters 8 and 9, "el". The two strings must be extended together. 'o' is left out on purpose
// of the table, so an offset group that does not follow J, j or n is refused as an unexpected
// token.
constexpr const char* kIntLetters = "IJijESVACFedmn";
constexpr const char* kIntKinds = "inini*i*elstvvarrvlnexdfmpmp";
constexpr const char* kTextLetters = "OXRfHLp";
constexpr const char* kTextKinds = "opoprcfnhdlg$p";

// Position (0-based) of c in letters, or -1.
int32_t find_letter(char c, const char* letters) {
  const char* p = std::strchr(letters, c);
  // strchr also finds the terminating zero, so a zero character must be excluded by hand.
  return (p && c != 0) ? static_cast<int32_t>(p - letters) : -1;
}

bool is(CChr kind, const char* k) { return kind.at(1) == k[0] && kind.at(2) == k[1]; }

// Returns true when the caller must stop at once: a nonzero tkstor means the records are not in
// buf, and the refusal has then already been reported under the caller's name.
bool translator_store(int32_t tkstor, CChr routine, Chr err) {
  if (tkstor == 0) return false;
  ZPTTK9(err);
  PERETM(routine, err);
  return true;
}

}  // namespace

void ZPNXTC(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            CChr first, Chr text, int32_t& textlen, int32_t& nread, Chr err) {
  if (translator_store(tkstor, "ZPNXTC", err)) return;
  if (pos > endpos || pos < 1 || endpos > cap) {
    extra_internal_error("E-MAXPOS too small", "ZPNXTC", err);
    return;
  }
  text.blank_out();
  textlen = 0;
  nread = 1;
  // textlen goes on counting past the end of text while storing stops, which is how the final test
  // detects an overflow. With an 80-character text, record 27 raises textlen to 81; character 81
  // is dropped and the text refused. Padding blanks count too.
  auto append = [&](CChr rec) {
    for (int32_t i = 2; i <= 4; ++i) {
      ++textlen;
      if (textlen <= text.len()) text.at(textlen) = rec.at(i);
    }
  };
  append(first);
  while (pos + nread <= endpos) {
    CChr rec = buf(pos + nread);
    // A '*' in the first column marks a text continuation. Integers mark theirs in the fourth
    // column of the first record instead, as their second record is digits throughout.
    if (rec.at(1) != '*') break;
    if (textlen >= text.len()) {
      extra_internal_error("E-No room for continuation", "ZPNXTC", err);
      return;
    }
    ++nread;
    append(rec);
  }
  if (textlen > text.len()) {
    extra_internal_error("E-CHAR not long enough", "ZPNXTC", err);
    return;
  }
}

void ZPNXTI(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            CChr first, int32_t& integer, int32_t& nread, Chr err) {
  if (translator_store(tkstor, "ZPNXTI", err)) return;
  if (pos > endpos || pos < 1 || endpos > cap) {
    extra_internal_error("E-MAXPOS too small", "ZPNXTI", err);
    return;
  }
  char digits[6];
  int32_t n = 0;
  // A long integer has two characters in the first record and up to four in the second: "I-1*" and
  // "2345" give -12345. That makes six at most, which fills digits exactly and keeps the value
  // well within 32 bits.
  if (first.at(4) == '*') {
    if (pos + 1 > endpos) {
      extra_internal_error("E-MAXPOS too small", "ZPNXTI", err);
      return;
    }
    CChr second = buf(pos + 1);
    digits[n++] = first.at(2);
    digits[n++] = first.at(3);
    for (int32_t i = 1; i <= 4; ++i) digits[n++] = second.at(i);
    nread = 2;
  } else {
    for (int32_t i = 2; i <= 4; ++i) digits[n++] = first.at(i);
    nread = 1;
  }
  // An optionally signed decimal integer; the padding blanks are ignored.
  int64_t v = 0;
  bool neg = false, any = false, bad = false;
  for (int32_t i = 0; i < n; ++i) {
    const char c = digits[i];
    if (c == ' ') continue;
    // A minus sign counts only once and before any digit; elsewhere it makes the integer bad.
    if (c == '-' && !any && !neg) {
      neg = true;
    } else if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      any = true;
    } else {
      bad = true;
    }
  }
  if (bad || !any) {
    extra_internal_error("E-Bad integer in token record", "ZPNXTI", err);
    return;
  }
  integer = static_cast<int32_t>(neg ? -v : v);
}

void ZPNXPT(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            int32_t& nextpos, Chr kind, int32_t& integer, Chr opname, int32_t& offset, Chr text,
            int32_t& textlen, Chr err) {
  if (translator_store(tkstor, "ZPNXPT", err)) return;
  if (pos > endpos || pos < 1 || endpos > cap) {
    extra_internal_error("E-MAXPOS too small", "ZPNXPT", err);
    return;
  }
  CChr first = buf(pos);
  const char letter = first.at(1);
  int32_t nread = 0;
  const int32_t il = find_letter(letter, kIntLetters);
  const int32_t tl = il < 0 ? find_letter(letter, kTextLetters) : -1;
  if (il >= 0) {
    kind.assign(CChr(kIntKinds + 2 * il, 2));
    ZPNXTI(tkstor, cap, buf, pos, endpos, first, integer, nread, err);
    if (failed(err, "ZPNXPT")) return;
    textlen = 1;
    opname.blank_out();
    offset = 0;
    // J, j and n share their kinds with I, i and m; the difference survives only in offset. Their
    // 'o' group is an integer group in its own right and may take two records, so its length is
    // added to nread.
    if (letter == 'J' || letter == 'j' || letter == 'n') {
      const int32_t op = pos + nread;
      if (op > endpos || buf(op).at(1) != 'o') {
        extra_internal_error("E-Expected offset", "ZPNXPT", err);
        return;
      }
      int32_t n2 = 0;
      ZPNXTI(tkstor, cap, buf, op, endpos, buf(op), offset, n2, err);
      if (failed(err, "ZPNXPT")) return;
      nread += n2;
    }
  } else if (tl >= 0) {
    kind.assign(CChr(kTextKinds + 2 * tl, 2));
    ZPNXTC(tkstor, cap, buf, pos, endpos, first, text, textlen, nread, err);
    if (failed(err, "ZPNXPT")) return;
    integer = 0;
    offset = 0;
  } else {
    extra_internal_error("E-Unexpected next token", "ZPNXPT", err);
    return;
  }
  // Set only after the payload was read. pos is a copy, so a caller may pass one variable as both
  // pos and nextpos, as ZPNXT2 does.
  nextpos = pos + nread;
  if (is(kind, "op")) {
    opname.assign(CChr(text.data(), std::min(textlen, text.len())));
    // An 'X' record holds just the first three letters of the name. Stepping by three keeps the
    // search on whole stems, where a plain substring search could match across two neighbours.
    // Entry 2 then takes its name from characters 10 to 14 of kOperatorNames.
    if (letter == 'X') {
      const char* stems = kOperatorStems;
      const char* hit = nullptr;
      for (const char* s = stems; *s; s += 3) {
        if (std::strncmp(s, text.data(), 3) == 0) {
          hit = s;
          break;
        }
      }
      if (!hit) {
        extra_internal_error("E-Unexpected operator", "ZPNXPT", err);
        return;
      }
      const int32_t entry = static_cast<int32_t>(hit - stems) / 3;
      opname.assign(CChr(kOperatorNames + 5 * entry, 5));
    }
  }
}

void ZPNXT2(int32_t tkstor, int32_t cap, const CharArray& buf, int32_t pos, int32_t endpos,
            int32_t& nextpos, Chr kind, int32_t& integer, Chr opname, int32_t& qindex,
            int32_t& qset, int32_t& condfl, TokenOperand& od, Chr text, int32_t& textlen,
            CChr mapcapname, const Array<int32_t>& cnin, const Array<int32_t>& vnin, Chr err) {
  int32_t offset = 0;
  ZPNXPT(tkstor, cap, buf, pos, endpos, nextpos, kind, integer, opname, offset, text, textlen,
         err);
  if (failed(err, "ZPNXT2")) return;

  // A token read behind the one in hand, for the quantifier and arguments.
  Text<2> k2;
  Text<6> op2;
  Text<80> t2;
  int32_t i2 = 0, o2 = 0, l2 = 0;
  // Reads the token at nextpos and moves nextpos behind it. k2, i2 and o2 are overwritten, so
  // values still needed must be stored before the next call.
  auto next = [&]() -> bool {
    ZPNXPT(tkstor, cap, buf, nextpos, endpos, nextpos, k2, i2, op2, o2, t2, l2, err);
    return !failed(err, "ZPNXT2");
  };

  // Steps back to the start, so that the argument loop below reads the whole expression again as
  // its single argument. An index pointer is not included and ends at the refusal at the bottom.
  if (is(kind, "in") || is(kind, "el") || is(kind, "mp")) {
    kind.assign("ie");
    nextpos = pos;
  }

  if (is(kind, "op")) {
    const bool quant = eq(opname, "ALL") || eq(opname, "VSUM") || eq(opname, "RSUM") ||
                       eq(opname, "RPROD") || eq(opname, "MAXS") || eq(opname, "MINS");
    if (quant) {
      if (!next()) return;
      if (is(k2, "in")) {
        qindex = i2;
      } else if (is(k2, "i*")) {
        // The sign tells a pointer from an index: pointer 4 becomes -4.
        qindex = -i2;
      } else {
        extra_internal_error("E-Index expected", "ZPNXT2", err);
        return;
      }
      if (!next()) return;
      if (!is(k2, "st")) {
        extra_internal_error("E-Set expected", "ZPNXT2", err);
        return;
      }
      qset = i2;
    }
    if (quant || eq(opname, "BCE")) {
      condfl = 0;
      // This only looks ahead. nextpos is put back, so the caller still receives BCOND as its next
      // token. Testing for 'X' first suffices, since names longer than three letters are written
      // with that letter.
      if (nextpos <= endpos && buf(nextpos).at(1) == 'X') {
        int32_t look = nextpos;
        if (!next()) return;
        if (eq(op2, "BCOND")) condfl = 1;
        nextpos = look;
      }
    }
    return;
  }

  if (is(kind, "rv") || is(kind, "vv") || is(kind, "$p") || is(kind, "ie")) {
    int32_t n = 1;
    if (is(kind, "rv")) {
      // A positive integer is a coefficient number whose argument count comes from cnin. Otherwise
      // the count is the integer negated: -2 means two arguments and 0 means none.
      if (integer > 0) {
        if (integer > cnin.size()) {
          extra_internal_error("E-Coefficient number out of range", "ZPNXT2", err);
          return;
        }
        n = cnin(integer);
      } else {
        n = -integer;
      }
    } else if (is(kind, "vv")) {
      if (integer < 1 || integer > vnin.size()) {
        extra_internal_error("E-Variable number out of range", "ZPNXT2", err);
        return;
      }
      n = vnin(integer);
    }
    // Guards the per-argument arrays of od, which have kArgCap entries.
    if (n < 0 || n > TokenOperand::kArgCap) {
      extra_internal_error("E-Too many arguments", "ZPNXT2", err);
      return;
    }
    od.nargs = n;
    od.nmaps = 0;
    for (int32_t k = 1; k <= n; ++k) {
      od.nmapsof(k) = 0;
      if (!next()) return;
      od.argkind(k).assign(" ");
      od.argnum(k) = i2;
      od.argoff(k) = o2;
      od.elset(k) = 0;
      // Mappings come before the index or element they apply to. Two "mp" tokens and then index 5
      // give nmapsof(k) = 2 and argnum(k) = 5. mapnum is filled through all arguments in turn, so
      // those of argument k start after the sum of the earlier nmapsof values. INCPAR checks the
      // capacity before each store.
      while (is(k2, "mp")) {
        ++od.nmapsof(k);
        ++od.nmaps;
        INCPAR(od.nmaps, static_cast<int32_t>(od.mapnum.size()), mapcapname, err);
        if (failed(err, "ZPNXT2")) return;
        od.mapnum(od.nmaps) = i2;
        od.mapoff(od.nmaps) = o2;
        if (!next()) return;
        od.argnum(k) = i2;
        od.argoff(k) = o2;
      }
      if (is(k2, "in") || is(k2, "i*")) {
        od.argkind(k).assign(is(k2, "in") ? "i" : "*");
      } else if (is(k2, "el")) {
        od.argkind(k).assign("e");
        // The element's position is already in argnum(k), so i2 is free to receive the set number.
        if (!next()) return;
        if (!is(k2, "st")) {
          extra_internal_error("E-Expect set following element", "ZPNXT2", err);
          return;
        }
        const int32_t s = i2;
        od.elset(k) = s;
        // The order matters: s must be in range before it indexes STELST, SZUB or STNM, and the
        // set must have fixed elements before the position is held against SZUB.
        if (s < 1 || s > JVINC5::NUMST) {
          KQTO2(R"(\n ELSTN(%i)=%i is out of range.\x)", R"(\x)", " ", " ", k, s, err);
          if (failed(err, "ZPNXT2")) return;
          extra_internal_error("E-ELSTN out of range", "ZPNXT2", err);
          return;
        }
        if (JVINC5::STELST(s).first() != 'f') {
          KQTO1(R"(\n Set '%t' does not have fixed elements.)", JVINC5::STNM(s), 0, err);
          if (failed(err, "ZPNXT2")) return;
          extra_internal_error("E-STELST not fixed", "ZPNXT2", err);
          return;
        }
        if (od.argnum(k) < 1 || od.argnum(k) > JVINC5::SZUB(s)) {
          KQTO2(R"(\n Element number %i is out of range for set '%t'.)", R"(\x)",
                JVINC5::STNM(s), " ", od.argnum(k), 0, err);
          if (failed(err, "ZPNXT2")) return;
          extra_internal_error("E-IEINT(INDREC) out of range", "ZPNXT2", err);
          return;
        }
      } else {
        extra_internal_error("E-Unexpected TKTP1", "ZPNXT2", err);
        return;
      }
    }
    if (is(kind, "$p")) {
      if (!next()) return;
      if (!is(k2, "st")) {
        extra_internal_error("E-Expect set for $POS", "ZPNXT2", err);
        return;
      }
      qset = i2;
    }
    return;
  }

  if (is(kind, "i*")) {
    extra_internal_error("E-Index pointers not expected here", "ZPNXT2", err);
    return;
  }
  // "ar", "st", "ln", "hd", "lg", "ex", "df", "rc", "fn": as read.
}

}  // namespace qm
