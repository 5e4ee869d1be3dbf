// The shared sections of the Closure Information and Set/Variable
// Information files.
#include "closure/information_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Writes the sets, variables, status letters and subsets of a model as sections of one text file.
// ENWCLI checks the table counts, then goes through the tables in order and sends each line
// through one Lines object, which holds the unit, the error string and a reused buffer. Lines with
// names and labels are built by clearing the buffer, placing fields by column and printing up to a
// given column; other lines bypass it. A step that fails has already reported its error, so ENWCLI
// just returns.
constexpr int32_t kBuffer = 200;  // the line buffer
constexpr int32_t kLettersPerLine = 40;

// The lines of one file: a 200-character buffer filled by column, printed
// through the formatter, and plain lines.  Every step answers false after
// it has set the error string and written the origin lines.
struct Lines {
  int32_t unit;
  Chr err;
  std::string buf = std::string(kBuffer, ' ');

  void clear() { buf.assign(kBuffer, ' '); }

  // Follows the TSTLEI checks, which leave their result in err: a fatal one gets its origin line
  // and a true answer.
  bool stopped() {
    if (!isfatal(err)) return false;
    PERETM("ENWCLI", err);
    return true;
  }
  bool internal_write_failure() {
    KQIWER(ERANGE, err);
    PERETM("ENWCLI", err);
    return false;
  }
  // value right-justified in columns col .. col + width - 1.
  bool number(int32_t col, int32_t width, int32_t value) {
    const std::string d = std::to_string(value);
    const int32_t n = static_cast<int32_t>(d.size());
    // Both limits are tested before the buffer is touched. With col 1, width 5 and value 42, n is
    // 2 and the digits go to index 1 + 5 - 1 - 2 = 3, columns 4 and 5; the blanks before them are
    // those left by clear().
    if (n > width || col + width - 1 > kBuffer) return internal_write_failure();
    buf.replace(static_cast<size_t>(col + width - 1 - n), static_cast<size_t>(n), d);
    return true;
  }
  // text in its full length from column col.
  bool text(int32_t col, CChr t) {
    if (col + t.len() - 1 > kBuffer) return internal_write_failure();
    buf.replace(static_cast<size_t>(col - 1), static_cast<size_t>(t.len()), t.data(),
                static_cast<size_t>(t.len()));
    return true;
  }
  // Columns 1 .. last of the buffer through the formatter ("%t").
  bool print(int32_t last) {
    const int32_t n = last < 0 ? 0 : (last > kBuffer ? kBuffer : last);
    KQTOG("u", unit, "%t", R"(\x)", R"(\x)", CChr(buf.data(), n), " ", " ", 0, 0, 0.0f, 0.0f,
          err);
    if (failed(err, "ENWCLI")) return false;
    return true;
  }
  bool plain(const std::string& line) {
    const int32_t st = unitio::write_line(unit, line);
    if (st == 0) return true;
    KQWERR(unit, st, err);
    PERETM("ENWCLI", err);
    return false;
  }
  bool plain_numbers(int32_t width, std::initializer_list<int32_t> values) {
    std::string line;
    for (int32_t v : values) {
      // Sixteen bytes hold the longest 32-bit number, 11 characters with its sign, and the widths
      // used here, 5 to 10.
      char field[16];
      std::snprintf(field, sizeof field, "%*d", static_cast<int>(width), v);
      line += field;
    }
    return plain(line);
  }
  // Letters 40 to a line.
  bool letters(const std::string& all) {
    for (size_t k = 0; k < all.size(); k += kLettersPerLine) {
      if (!plain(all.substr(k, kLettersPerLine))) return false;
    }
    return true;
  }
};

}  // namespace

void ENWCLI(CChr action, int32_t unit, int32_t mmnst, int32_t numst, const CharArray& stnm,
            Arr<const int32_t> ssz, const CharArray& stlb, const CharArray& stelst,
            Arr<const int32_t> elad, const CharArray& /*stelst2*/, int32_t mmel,
            const CharArray& stel, int32_t /*otherunit*/, int32_t mmvar, int32_t nvar,
            const CharArray& vnames, Arr<const int32_t> vnargs, const CharArray& vlabels,
            Arr<const int32_t> vncomp, Arr<const int32_t> vexo, int32_t mmargs,
            Arr<const int32_t> argsets, int32_t mmlist, Arr<const int32_t> exolist,
            int32_t withstatus, const CharArray& vstatus, const CharArray& vctp,
            int32_t withsubsets, int32_t mmnss, int32_t numss, Arr<const int32_t> ssltsn,
            Arr<const int32_t> ssbgsn, Chr err) {
  bool closure = false;
  if (eq(action, "cli")) {
    closure = true;
  } else if (!eq(action, "svi")) {
    internal_error("E-Unexpected ACTION", "ENWCLI", err);
    return;
  }
  Lines out{unit, err};
  // The counts are tested before the first line is written, so one beyond its capacity adds
  // nothing to the file.
  TSTLEI(numst, mmnst, "E 1 110", err);
  if (out.stopped()) return;
  TSTLEI(nvar, mmvar, "E 1 120", err);
  if (out.stopped()) return;
  if (withsubsets != 0) {
    TSTLEI(numss, mmnss, "E 1 130", err);
    if (out.stopped()) return;
  }

  // #SETS
  if (!out.plain("#SETS") || !out.plain_numbers(5, {numst})) return;
  const int32_t ln = stnm.len();
  for (int32_t s = 1; s <= numst; ++s) {
    out.clear();
    if (!out.number(1, 5, s) || !out.text(7, stnm(s))) return;
    const int32_t size = ssz(s);
    if (size < 0) {
      internal_error("E-SSZ negative", "ENWCLI", err);
      return;
    }
    // The columns follow from the name length: with ln = 12 the size fills 19-24, the letter
    // stands at 27 and the label starts at 28.
    const int32_t lettercol = 7 + ln + 8;
    if (!out.number(7 + ln, 6, size) || !out.text(lettercol, stelst(s))) return;
    if (!out.text(lettercol + 1, stlb(s))) return;
    int32_t l = 0;
    ZPSLL(stlb(s), l, err);
    if (failed(err, "ENWCLI")) return;
    // The label starts one column after the letter, so a label whose last non-blank is its 5th
    // character ends the line at 27 + 5 = 32.
    if (!out.print(lettercol + l)) return;
    if (stelst(s).first() != 'k' || size == 0) continue;
    TSTLEI(1, elad(s), "E 2 110", err);
    if (out.stopped()) return;
    // Position of the set's last element name: elad 10 and size 4 give 13. The sum is taken in 64
    // bits and capped, so it cannot wrap round to a negative number and pass.
    TSTLEI(static_cast<int32_t>(std::min<int64_t>(int64_t{elad(s)} + size - 1, INT32_MAX)), mmel,
           "E 2 120", err);
    if (out.stopped()) return;
    for (int32_t k = 0; k < size; ++k) {
      if (!out.plain(stel(elad(s) + k).str())) return;
    }
  }

  // #VARIABLES
  if (!out.plain("#VARIABLES") || !out.plain_numbers(10, {nvar})) return;
  const int32_t lv = vnames.len();
  // a and e count the entries already used, so the next ones are at a + 1 and e + 1. Both tables
  // must be packed in the order of the listed variables.
  int32_t a = 0;  // running position in argsets
  int32_t e = 0;  // running position in exolist
  for (int32_t v = 1; v <= nvar; ++v) {
    const int32_t ncomp = vncomp(v);
    const int32_t nargs = vnargs(v);
    const int32_t c = vexo(v);
    char mark = '?';
    if (closure) mark = c == ncomp ? 'X' : (c == 0 ? 'N' : 'x');
    out.clear();
    if (!out.number(1, 5, v) || !out.text(7, vnames(v))) return;
    if (!out.number(7 + lv + 1, 10, ncomp) || !out.number(7 + lv + 12, 5, nargs)) return;
    const int32_t markcol = 7 + lv + 18;
    if (!out.text(markcol, CChr(&mark, 1)) || !out.text(markcol + 1, vlabels(v))) return;
    int32_t l = 0;
    ZPSLL(vlabels(v), l, err);
    if (failed(err, "ENWCLI")) return;
    if (!out.print(markcol + l)) return;

    if (nargs > 7) {
      out.internal_write_failure();
      return;
    }
    if (nargs > 0) {
      TSTLEI(a + nargs, mmargs, "E 2 130", err);
      if (out.stopped()) return;
      out.clear();
      for (int32_t k = 1; k <= nargs; ++k) {
        if (!out.number(5 * (k - 1) + 1, 5, argsets(a + k))) return;
      }
      if (!out.print(5 * nargs)) return;
      a += nargs;
    }

    // The mark alone describes a wholly exogenous or wholly endogenous variable. e does not move
    // for it, so exolist must hold no entries for it, or the ranges of later variables would
    // shift.
    if (closure && c > 0 && c < ncomp) {
      TSTLEI(e + c, mmlist, "E 2 140", err);
      if (out.stopped()) return;
      if (!out.plain_numbers(9, {c})) return;
      int32_t k = e + 1;
      while (k <= e + c) {
        // Finds the end of the run that starts at k: components 2, 3, 4, 7 give the pairs 2 4 and
        // 7 7. The bound e + c keeps a run from going on into the next variable's entries.
        int32_t j = k;
        while (j < e + c && exolist(j + 1) == exolist(j) + 1) ++j;
        if (!out.plain_numbers(9, {exolist(k), exolist(j)})) return;
        k = j + 1;
      }
      if (!out.plain_numbers(9, {0, 0})) return;
      e += c;
    }
  }

  // #VCSTAT and #VCTP
  if (withstatus != 0) {
    std::string letters;
    // The first variable's letter decides for the whole section; testing nvar first keeps
    // vstatus(1) from being read when nothing is listed.
    if (nvar >= 1 && vstatus(1).first() != '?') {
      if (!out.plain("#VCSTAT")) return;
      letters.reserve(static_cast<size_t>(nvar));
      for (int32_t v = 1; v <= nvar; ++v) {
        const char s = vstatus(v).first();
        letters += s == 'B' ? 's' : s;
      }
      if (!out.letters(letters)) return;
    }
    if (!out.plain("#VCTP")) return;
    letters.clear();
    // One letter per variable in listed order, so variable 41 is the first letter of the second
    // line.
    for (int32_t v = 1; v <= nvar; ++v) letters += vctp(v).first();
    if (!out.letters(letters)) return;
  }

  // #SUBSETS
  if (withsubsets != 0) {
    if (!out.plain("#SUBSETS") || !out.plain_numbers(6, {numss})) return;
    for (int32_t s = 1; s <= numss; ++s) {
      if (!out.plain_numbers(6, {s, ssltsn(s), ssbgsn(s)})) return;
    }
  }
}

}  // namespace qm
