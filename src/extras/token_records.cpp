/*
 * Encodes tokens as groups of four-character records in the caller's buffer. ZPTTK0 does the
 * encoding, ZPTTK1 and ZPTTK pass calls on to it, and ZPTIO joins an index and its offset from two
 * groups. Each call reports its number of records in nrec, which the caller adds to its position
 * before writing the next token.
 */
#include "extras/token_records.hpp"

#include <cstring>

#include "extras/statement_diagnostics.hpp"
#include "extras/translator_entry_points.hpp"
#include "runctl/errors.hpp"
#include "runctl/number_text.hpp"

namespace qm {

namespace {

constexpr const char* kIntKinds = "rvarvvlnstineljnosi*j*exdfmpnp";
constexpr const char* kIntLetters = "CAVFSIEJoijedmn";
constexpr const char* kTextKinds = "oprcfnhdlg$p";
constexpr const char* kTextLetters = "ORfHLp";
constexpr int32_t kMaxText = 128;

// The letter of kind in a kind string (pairs), or 0 when it is not there.
char letter_of(CChr kind, const char* kinds, const char* letters) {
  if (kind.len() < 2) return 0;
  const size_t n = std::strlen(kinds);
  // Going in steps of two keeps the search on whole pairs; otherwise "va" would be found inside
  // "rvar".
  for (size_t p = 0; p + 1 < n; p += 2) {
    if (kinds[p] == kind.at(1) && kinds[p + 1] == kind.at(2)) return letters[p / 2];
  }
  return 0;
}

// Blanks the record first, so a payload shorter than three characters is padded and nothing of an
// earlier token remains.
void put(CharArray& buf, int32_t r, char c1, CChr rest) {
  Chr rec = buf(r);
  rec.blank_out();
  rec.at(1) = c1;
  for (int32_t i = 1; i <= rest.len() && i <= 3; ++i) rec.at(i + 1) = rest.at(i);
}

}  // namespace

void ZPTTK0(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
            int32_t integer, CChr text, int32_t& nrec, Chr err) {
  nrec = 0;
  if (tkstor != 0) {
    ZPTTK9(err);
    PERETM("ZPTTK0", err);
    return;
  }
  // pos may be cap + 1, a full buffer; the shortage is then left to INCPAR below, which knows the
  // capacity's name.
  if (pos < 1 || pos > cap + 1 || cap > buf.size()) {
    extra_internal_error("E-Impossible starting position", "ZPTTK0", err);
    return;
  }
  const char ilet = letter_of(kind, kIntKinds, kIntLetters);
  const char tlet = ilet ? 0 : letter_of(kind, kTextKinds, kTextLetters);
  if (!ilet && !tlet) {
    extra_internal_error("E-Unexpected TKTP", "ZPTTK0", err);
    return;
  }
  const bool isop = kind.at(1) == 'o' && kind.at(2) == 'p';
  const bool ismark = kind.at(1) == '$';

  // The payload text.
  Text<12> digits;
  CChr payload;
  if (ilet) {
    int32_t n = 0;
    KQAITC(integer, digits, n, err);
    if (failed(err, "ZPTTK0")) return;
    payload = CChr(digits.data(), n);
  } else if (ismark) {
    payload = CChr(" ");
  } else {
    if (text.len() > kMaxText) {
      extra_internal_error("E-TKCHA2 too short", "ZPTTK0", err);
      return;
    }
    payload = text;
  }
  const int32_t n = payload.len();
  // Rounds up to three characters per record: a text of 7 takes (7 - 1) / 3 + 1 = 3 records, an
  // integer of 4 to 6 characters takes 2, and an empty text still takes one.
  const int32_t need = isop ? 1 : (n <= 0 ? 1 : (n - 1) / 3 + 1);

  // Capacity is checked before anything is written, so a token that does not fit leaves the buffer
  // unchanged.
  INCPAR(pos + need - 1, cap, capname, err);
  if (failed(err, "ZPTTK0")) return;

  if (ilet) {
    // Six characters including the sign allow -99999 to 999999.
    if (n > 6) {
      extra_internal_error("E-TKINT too large", "ZPTTK0", err);
      return;
    }
    if (n <= 3) {
      put(buf, pos, ilet, payload);
    } else {
      // The '*' in column 4 tells the reader that a second record follows: 12345 becomes "I12*"
      // and "345 ".
      Chr first = buf(pos);
      first.blank_out();
      first.at(1) = ilet;
      first.at(2) = payload.at(1);
      first.at(3) = payload.at(2);
      first.at(4) = '*';
      Chr second = buf(pos + 1);
      second.blank_out();
      for (int32_t i = 3; i <= n; ++i) second.at(i - 2) = payload.at(i);
    }
  } else if (isop) {
    // Only three letters are kept. "ALL" is stored whole as "OALL", while "VSUM" becomes "XVSU",
    // whose 'X' tells the reader to restore the name from its table.
    int32_t word = 0;
    while (word < payload.len() && payload.at(word + 1) != ' ') ++word;
    put(buf, pos, word > 3 ? 'X' : 'O', payload.sub(1, 3));
  } else if (ismark) {
    put(buf, pos, tlet, CChr(""));
  } else {
    put(buf, pos, tlet, payload.sub(1, 3));
    for (int32_t r = 1; r < need; ++r) put(buf, pos + r, '*', payload.sub(3 * r + 1, 3 * r + 3));
  }
  nrec = need;
}

void ZPTTK1(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
            int32_t integer, CChr text, int32_t& nrec, Chr err) {
  ZPTTK0(tkstor, cap, capname, buf, pos, kind, integer, text, nrec, err);
  if (failed(err, "ZPTTK1")) return;
}

void ZPTTK(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, CChr kind,
           int32_t integer, CChr text, int32_t& nrec, Chr err) {
  nrec = 0;
  // Only calls naming "MMREC" are encoded; others go to ZPTTK9 and leave nrec at 0.
  if (ne(capname, "MMREC")) {
    ZPTTK9(err);
    if (failed(err, "ZPTTK")) return;
    return;
  }
  ZPTTK0(tkstor, cap, capname, buf, pos, kind, integer, text, nrec, err);
  if (failed(err, "ZPTTK")) return;
}

void ZPTIO(int32_t tkstor, int32_t cap, CChr capname, CharArray& buf, int32_t pos, bool pointer,
           int32_t index, int32_t offset, int32_t& nrec, Chr err) {
  nrec = 0;
  // A zero offset is not stored. Index 12 with offset -1 gives "J12 " and "o-1 ", so nrec is 2;
  // with offset 0 it is just "I12 ".
  if (offset == 0) {
    ZPTTK(tkstor, cap, capname, buf, pos, pointer ? "i*" : "in", index, " ", nrec, err);
    if (failed(err, "ZPTIO")) return;
    return;
  }
  int32_t n1 = 0, n2 = 0;
  ZPTTK(tkstor, cap, capname, buf, pos, pointer ? "j*" : "jn", index, " ", n1, err);
  if (failed(err, "ZPTIO")) return;
  ZPTTK(tkstor, cap, capname, buf, pos + n1, "os", offset, " ", n2, err);
  if (failed(err, "ZPTIO")) return;
  nrec = n1 + n2;
}

}  // namespace qm
