/*
 * Reads one TRANSFER statement token by token and refuses a header that would be put twice on one
 * file. ZPSTR steps through numbered states and fills row NUMTR + 1 of the JVINC5 transfer tables
 * as the tokens arrive. At the closing ";" it passes the file and header of that row to ZPSWTR,
 * and only then counts the row, if STMTOK still holds. ZPSWTR changes no table: it searches the
 * counted rows and, for a transfer code, takes the source file from the row not yet counted.
 */
#include "extras/transfer_checker.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "cmdfile/name_lookup.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Passed for a text piece that is not in use; an unused string argument is passed as one blank
// instead.
constexpr const char* kEmpty = R"(\x)";

// The codes are told by an exact comparison. A transfer row that holds one names no single header,
// so the header searches over the transfers below skip it.
bool is_code(CChr h) { return eq(h, kTransferUnread) || eq(h, kTransferUnwritten); }

// Two 4-character headers equal without regard to case (codes excluded).
bool same_header(CChr a, CChr b, Chr err) {
  const Text<4> x(a), y(b);
  bool same = false;
  ICCHEQ(x, y, same, err);
  return same;
}

// A semantic error at pos with an explanation of up to three pieces and two
// strings.
void semantic(int32_t pos, CChr t1, CChr t2, CChr t3, CChr s1, CChr s2, CChr s3,
              const StmtContext& sc, Chr err) {
  // The position is reported first and the explanation follows it. isfatal takes no routine name,
  // so the trace-back line is left to the caller's failed.
  ZPSME2(pos, sc, err);
  if (isfatal(err)) return;
  KQTOG("b", ZPXCOM::INFUN, t1, t2, t3, s1, s2, s3, 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

// The sign of TRFLN2 keeps the two destinations of one file number apart: with f = 3, "w" looks
// for rows with 3 and "u" for rows with -3. Within each way a code and a plain header are checked
// by different rules, and the first conflict found ends the search.
void ZPSWTR(int32_t f, CChr header, CChr way, const ReadTables& rd, int32_t errpos,
            const StmtContext& sc, bool& conflict, Chr err) {
  conflict = false;
  const Text<4> h(header);
  if (f < 1 || h.blank()) {
    extra_internal_error("E-Unexpected WRFLNO/WRHEAD", "ZPSWTR", err);
    return;
  }
  // A way that is not exactly one character long becomes '?' and is refused together with the
  // unknown letters.
  const char w = way.len() == 1 ? way.first() : '?';
  if (w != 'w' && w != 'u') {
    extra_internal_error("E-Unexpected WRFLTP", "ZPSWTR", err);
    return;
  }
  const CChr fname = JVINC5::FLLNAM(f);
  // This does not leave the routine: each caller breaks out of its loop, and the failed test
  // behind the loop picks up a fatal error from the report.
  auto report = [&](CChr t1, CChr t2, CChr t3, CChr s1, CChr s2, CChr s3) {
    semantic(errpos, t1, t2, t3, s1, s2, s3, sc, err);
    conflict = true;
  };

  if (w == 'u') {
    // An UNREAD transfer to the updated file can only repeat itself, as source and destination are
    // the same file: for f = 3 the row looked for has TRFLN1 3 and TRFLN2 -3.
    if (eq(h, kTransferUnread)) {
      for (int32_t k = 1; k <= JVINC5::NUMTR; ++k) {
        if (eq(JVINC5::TRHD(k), kTransferUnread) && JVINC5::TRFLN1(k) == f &&
            JVINC5::TRFLN2(k) == -f) {
          report(" A previous TRANSFER statement already does this.", kEmpty, kEmpty, " ", " ",
                 " ");
          break;
        }
      }
    } else if (!eq(h, kTransferUnwritten)) {
      // A header read from old file f counts as written to its updated version too, so
      // transferring it there as well would give it twice.
      for (int32_t k = 1; k <= rd.NUMRD; ++k) {
        if (rd.RDFN(k) != f) continue;
        const bool same = same_header(rd.RDHD(k), h, err);
        if (failed(err, "ZPSWTR")) return;
        if (same) {
          report(" A previous READ statement means is a write to the",
                 R"(\n  same header "%s" on updated file '%t'.)", kEmpty, h, fname, " ");
          break;
        }
      }
      if (failed(err, "ZPSWTR")) return;
      for (int32_t k = 1; k <= JVINC5::NUMTR; ++k) {
        if (JVINC5::TRFLN2(k) != -f || is_code(JVINC5::TRHD(k))) continue;
        const bool same = same_header(JVINC5::TRHD(k), h, err);
        if (failed(err, "ZPSWTR")) return;
        if (same) {
          report(" A previous TRANSFER statement writes to the",
                 R"(\n  same header "%s" on updated file '%t'.)", kEmpty, h, fname, " ");
          break;
        }
      }
    }
    if (failed(err, "ZPSWTR")) return;
    return;
  }

  // The new file f itself.
  if (is_code(h)) {
    // The codes depend on the source, which is not an argument: it is taken from the row ZPSTR has
    // filled but not counted. With NUMTR = 2 that is row 3. The bound keeps the index inside the
    // table when it is full.
    const int32_t r = JVINC5::NUMTR + 1;
    const int32_t src = r <= JVINC5::MMNTR ? JVINC5::TRFLN1(r) : 0;
    for (int32_t k = 1; k <= JVINC5::NUMTR; ++k) {
      const CChr tk = JVINC5::TRHD(k);
      // Only a transfer between the same two files matters here; a code transfer from another
      // source to f is passed over.
      if (!is_code(tk) || JVINC5::TRFLN1(k) != src || JVINC5::TRFLN2(k) != f) continue;
      const CChr sname = src >= 1 ? JVINC5::FLLNAM(src) : CChr(" ");
      if (eq(tk, h)) {
        report(" A previous TRANSFER statement already does this.", kEmpty, kEmpty, " ", " ",
               " ");
      } else if (eq(h, kTransferUnread)) {
        report(R"( This transfers all unread from file "%t" to file "%t".)",
               R"(\n A previous TRANSFER statement transfers all unwritten)",
               R"(\n  between the same files. \n Together these will %s.)", sname, fname,
               "produce duplicate headers on the new file");
      } else {
        // UNREAD and UNWRITTEN between the same files overlap, so the second is refused whichever
        // of the two came first.
        report(R"( This transfers all unwritten from file "%t" to file "%t".)",
               R"(\n A previous TRANSFER statement transfers all unread)",
               R"(\n  between the same files. \n Together these will %s.)", sname, fname,
               "produce duplicate headers on the new file");
      }
      break;
    }
    if (failed(err, "ZPSWTR")) return;
    return;
  }
  for (int32_t k = 1; k <= JVINC5::NUMWR; ++k) {
    if (JVINC5::WRFLN(k) != f) continue;
    const bool same = same_header(JVINC5::WRHD(k), h, err);
    if (failed(err, "ZPSWTR")) return;
    if (same) {
      report(" A previous WRITE statement writes to the",
             R"(\n  same header "%s" on this file '%t'.)", kEmpty, h, fname, " ");
      break;
    }
  }
  if (failed(err, "ZPSWTR")) return;
  // The row being checked is NUMTR + 1, outside this range, so a transfer is not compared with
  // itself.
  for (int32_t k = 1; k <= JVINC5::NUMTR; ++k) {
    if (JVINC5::TRFLN2(k) != f || is_code(JVINC5::TRHD(k))) continue;
    const bool same = same_header(JVINC5::TRHD(k), h, err);
    if (failed(err, "ZPSWTR")) return;
    if (same) {
      report(" A previous TRANSFER statement writes to the",
             R"(\n  same header "%s" on this file '%t'.)", kEmpty, h, fname, " ");
      break;
    }
  }
  if (failed(err, "ZPSWTR")) return;
}

// The states are 1 header or code, 2 FROM, 3 FILE, 4 source name, 5 TO, 6 FILE or UPDATED, 7 new
// file's name, 11 FILE behind UPDATED and 20 the ";". A transfer to a new file passes 1 2 3 4 5 6
// 7 20, one to the updated file 1 2 3 4 5 6 11 20. A syntax error ends the call; after a semantic
// error reading goes on, so that later faults of the statement are reported too.
void ZPSTR(int32_t& eotf, int32_t numfl, const ReadTables& rd, int32_t& newtr,
           const StmtContext& sc, Chr err) {
  eotf = 0;
  newtr = 0;
  const int32_t r = JVINC5::NUMTR + 1;
  INCPAR(r, JVINC5::MMNTR, "MMNTR", err);
  if (failed(err, "ZPSTR")) return;
  // A refused statement leaves its row uncounted and the next one uses the same row, so old values
  // must be cleared. The zeros also mark a file not found, which the test at ";" relies on.
  JVINC5::TRHD(r).blank_out();
  JVINC5::TRFLN1(r) = 0;
  JVINC5::TRFLN2(r) = 0;
  bool updated = false;
  int32_t state = 1;

  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;

  // The expectation message of a state; states without one print nothing.
  auto expectation = [&]() {
    switch (state) {
      case 1:
        extra_message(R"( Expecting header or "UNREAD" or "UNWRITTEN".)", " ", 0, err);
        break;
      case 4:
        extra_message(" Expecting logical name of file original data is on.", " ", 0, err);
        break;
      case 7:
        extra_message(" Expecting logical name of file data is to be %s.", "transferred to", 0,
                      err);
        break;
      case 20:
        extra_message(" Expecting '%s'.", ";", 0, err);
        break;
      // For these states a wrong word is reported where it is read: by ZPSXW in 2, 3, 5 and 11,
      // and by a message of its own in 6.
      case 2:
      case 3:
      case 5:
      case 6:
      case 11:
        break;
      default:
        extra_internal_error("E-Unexpected message state", "ZPSTR", err);
        return;
    }
    if (failed(err, "ZPSTR")) return;
  };
  // A syntax error at the current token, then the state's message.
  auto syntax = [&]() {
    ZPSSE2(start, sc, err);
    if (failed(err, "ZPSTR")) return;
    expectation();
  };
  auto word_is = [&](const char* w) {
    // The length is compared first, so a longer or shorter name is turned down before ICCHEQ. A
    // failure of ICCHEQ also gives false, so callers test err before they treat the word as wrong.
    if (kind.first() != 'n' || len != static_cast<int32_t>(std::char_traits<char>::length(w))) {
      return false;
    }
    bool same = false;
    ICCHEQ(text.sub(1, len), w, same, err);
    return same;
  };
  // An expected word (ZPSXW reports a wrong one); true when found.
  auto expect_word = [&](const char* w) {
    bool bad = true;
    ZPSXW(text.sub(1, len), kind, start, w, ZPXCOM::INFUN, bad, sc, err);
    return !bad;
  };
  // The source (state 4) or destination (state 7) logical name.
  auto file_name = [&]() {
    bool found = false;
    int32_t p = 0;
    if (numfl > 0) {
      GICFD(text.sub(1, len), JVINC5::MMNFL, JVINC5::FLLNAM, 1, numfl, found, p, err);
      if (failed(err, "ZPSTR")) return;
    }
    // The file number in the row stays 0, and the statement is read on.
    if (!found) {
      semantic(start, " Unknown logical file.", kEmpty, kEmpty, " ", " ", " ", sc, err);
      if (failed(err, "ZPSTR")) return;
      return;
    }
    if (state == 4) {
      JVINC5::TRFLN1(r) = p;
    } else {
      JVINC5::TRFLN2(r) = p;
    }
    if (JVINC5::FLFM(p).first() != 'h') {
      semantic(start, " Transfer statements only apply to Header Array files.",
               R"(\n  Logical file "%t" is not a Header Array file.)", kEmpty, JVINC5::FLLNAM(p),
               " ", " ", sc, err);
      if (failed(err, "ZPSTR")) return;
    }
    // The source must be an old file and the destination of state 7 a new one; the updated version
    // of a file is reached through UPDATED, not by name.
    const CChr type = JVINC5::FLTYP(p);
    if ((state == 4 && ne(type, "old")) || (state == 7 && ne(type, "new"))) {
      semantic(start, " %s file required here.", kEmpty, kEmpty, state == 4 ? "Old" : "New",
               " ", " ", sc, err);
      if (failed(err, "ZPSTR")) return;
    }
  };

  for (;;) {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, "ZPSTR")) return;
    const char k = kind.first();
    // The text ended inside the statement: the caller learns it from eotf, and row r stays
    // uncounted.
    if (k == 'f') {
      eotf = 1;
      syntax();
      return;
    }
    // For this token kind only the state's expectation is added, without a ZPSSE2 report.
    if (k == 'e') {
      expectation();
      return;
    }
    switch (state) {
      case 1:
        if (word_is("UNREAD")) {
          JVINC5::TRHD(r).assign(kTransferUnread);
        } else if (word_is("UNWRITTEN")) {
          JVINC5::TRHD(r).assign(kTransferUnwritten);
        } else if (k == 'q') {
          if (len > 4) {
            semantic(start, " Headers are limited to 4 characters.", kEmpty, kEmpty, " ", " ",
                     " ", sc, err);
          } else if (text.sub(1, len).blank()) {
            semantic(start, " Headers must contain a nonblank character.", kEmpty, kEmpty, " ",
                     " ", " ", sc, err);
          } else if (len >= 2 && std::toupper(static_cast<unsigned char>(text.at(1))) == 'X' &&
                     std::toupper(static_cast<unsigned char>(text.at(2))) == 'X') {
            // (The files' own headers: one transferred is a second copy of the
            // new file's own, refused when the file is closed, after the run.)
            semantic(start, " Headers beginning with XX are reserved for system use.", kEmpty, kEmpty, " ",
                     " ", " ", sc, err);
          }
          if (failed(err, "ZPSTR")) return;
          // The header is stored even after one of the reports above, so that reading can go on; a
          // longer one is cut to fit, "ABCDE" to "ABCD".
          JVINC5::TRHD(r).assign(text.sub(1, std::min<int32_t>(len, 4)));
        } else {
          if (failed(err, "ZPSTR")) return;
          syntax();
          return;
        }
        if (failed(err, "ZPSTR")) return;
        state = 2;
        break;
      case 2:
      case 3:
      case 5:
      case 11: {
        const char* w = state == 2 ? "FROM" : state == 5 ? "TO" : "FILE";
        const bool ok = expect_word(w);
        if (failed(err, "ZPSTR")) return;
        if (!ok) return;
        state = state == 2 ? 3 : state == 3 ? 4 : state == 5 ? 6 : 20;
        break;
      }
      case 4:
      case 7:
        if (k != 'n') {
          syntax();
          return;
        }
        file_name();
        if (failed(err, "ZPSTR")) return;
        state = state == 4 ? 5 : 20;
        break;
      case 6:
        if (word_is("FILE")) {
          state = 7;
        } else if (word_is("UPDATED")) {
          updated = true;
          // Minus the source number stands for its updated version: source 3 gives -3. An unknown
          // source gives 0, and no conflict check follows.
          JVINC5::TRFLN2(r) = -JVINC5::TRFLN1(r);
          if (eq(JVINC5::TRHD(r), kTransferUnwritten)) {
            semantic(start, R"( "Transfer Unwritten from File xx to Updated File" %s.)",
                     R"x(\n  Use "Transfer Unread (etc)" instead.)x", kEmpty, "is not allowed",
                     " ", " ", sc, err);
            if (failed(err, "ZPSTR")) return;
          }
          state = 11;
        } else {
          if (failed(err, "ZPSTR")) return;
          ZPSSE2(start, sc, err);
          if (failed(err, "ZPSTR")) return;
          extra_message(" Expecting '%s'.", "FILE' or 'UPDATED", 0, err);
          if (failed(err, "ZPSTR")) return;
          return;
        }
        if (failed(err, "ZPSTR")) return;
        break;
      case 20: {
        if (!(k == 'o' && eq(text.sub(1, len), ";"))) {
          syntax();
          return;
        }
        const CChr h = JVINC5::TRHD(r);
        // An unknown file or a blank header has been reported already, and ZPSWTR would treat
        // either as an internal error, so the check is left out for them.
        if (JVINC5::TRFLN1(r) >= 1 && !h.blank()) {
          bool conflict = false;
          if (updated) {
            ZPSWTR(JVINC5::TRFLN1(r), h, "u", rd, start, sc, conflict, err);
          } else if (JVINC5::TRFLN2(r) >= 1) {
            ZPSWTR(JVINC5::TRFLN2(r), h, "w", rd, start, sc, conflict, err);
          }
          if (failed(err, "ZPSTR")) return;
        }
        // This test comes after the conflict check, so a row joins 1..NUMTR only once it has been
        // compared with the earlier ones. Otherwise newtr stays 0.
        if (ZPXCOM::STMTOK) {
          ++JVINC5::NUMTR;
          newtr = JVINC5::NUMTR;
        }
        return;
      }
      default:
        extra_internal_error("E-Unexpected state", "ZPSTR", err);
        return;
    }
  }
}

}  // namespace qm
