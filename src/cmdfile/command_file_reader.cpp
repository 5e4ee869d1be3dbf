// The Command-file reader: one pass over the file (CMRDF) and the judgement
// of the passes (ZVRCMF).
#include <algorithm>
#include <cstdint>
#include <string>

#include "cmdfile/command_file.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/log_file.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr int32_t kLineLen = 512;      // characters of a line that are read
constexpr int32_t kKeptWidth = 79;     // longest piece of a kept description line
constexpr int32_t kBreakLow = 50;      // break points are searched from 79 down to 50
constexpr int32_t kExpandedLen = 512;  // the field of an expanded word
// The positions of the store are 4-byte integers: the file's statements
// must fit below this many characters.
constexpr int64_t kMaxStoreChars = INT32_MAX;

// One pass of the reader: the arguments and the state between lines.
struct Pass {
  Pass(int32_t unit_, int32_t ntempl_, const CharArray& tpl_, bool count_, int32_t mmcmch_,
       CChr chname_, Arr<char> cmch_, int32_t mmcm_, CChr cmname_, Arr<int32_t> cmst_,
       Arr<int32_t> cmen_, int32_t& ncm_, bool& ok_, Chr err_)
      : unit(unit_), ntempl(ntempl_), tpl(tpl_), count(count_), MMCMCH(mmcmch_),
        chname(chname_), CMCH(cmch_), MMCM(mmcm_), cmname(cmname_), CMST(cmst_),
        CMEN(cmen_), NCM(ncm_), ok(ok_), err(err_) {}

  int32_t unit;
  int32_t ntempl;
  const CharArray& tpl;
  bool count;  // the counting pass
  int32_t MMCMCH;
  CChr chname;
  Arr<char> CMCH;
  int32_t MMCM;
  CChr cmname;
  Arr<int32_t> CMST;
  Arr<int32_t> CMEN;
  int32_t& NCM;
  bool& ok;
  Chr err;

  char mark = '\1';        // the line mark
  int64_t p = 1;           // next free position of CMCH
  int32_t lineno = 0;
  bool at_start = true;    // at the start of a statement
  bool skipping = false;   // passing over words after a statement error
  bool verbal = false;     // in the verbal description
  bool words_after = false;  // the description had words after its "="
  bool first_copy = true;  // no line of the description kept yet
  int32_t tno = 0;         // the statement's template
  int32_t n = 0;           // the template word the next word is matched with
  std::string last_word;   // the last word read (for "Last command not complete")

  // Room for len more characters in the store (both passes).
  bool room(int64_t len) {
    if (p - 1 + len <= kMaxStoreChars) return true;
    KQTO(R"(\n \%\% The Command file is too long to be held in memory.)", err);
    if (failed(err, "CMRDF")) return false;
    error_return("E-Command file too long", "CMRDF", err);
    return false;
  }

  // One character at p (a blank between words, a line mark).
  bool put_char(char c) {
    if (!room(1)) return false;
    if (!count) {
      INCPAR(static_cast<int32_t>(p), MMCMCH, chname, err);
      if (failed(err, "CMRDF")) return false;
      if (p > CMCH.size()) {
        INCPAR(static_cast<int32_t>(p), static_cast<int32_t>(CMCH.size()), chname, err);
        if (failed(err, "CMRDF")) return false;
      }
      CMCH(p) = c;
    }
    ++p;
    return true;
  }

  // A word or a piece of a kept line from p onwards.
  bool put_text(CChr text) {
    if (!room(text.len())) return false;
    if (!count) {
      KQCSCA(text, MMCMCH, chname, CMCH, static_cast<int32_t>(p - 1), err);
      if (failed(err, "CMRDF")) return false;
    }
    p += text.len();
    return true;
  }

  // The end of the current statement.
  void end_statement() {
    if (!count) CMEN(NCM) = static_cast<int32_t>(p - 1);
    at_start = true;
    verbal = false;
  }

  // A statement error: reported in the storing pass, then the words up to
  // the next ";" are passed over.
  bool statement_error(CChr message, CChr word) {
    ok = false;
    if (!count) {
      KQTO2(R"( \%\% %t '%t')", R"(\x)", message, word, 0, 0, err);
      if (failed(err, "CMRDF")) return false;
    }
    at_start = false;
    skipping = true;
    verbal = false;
    return true;
  }

  bool internal_error(const char* code) {
    qm::internal_error(code, "CMRDF", err);
    return false;
  }

  // The first word of a statement, matched against the first template
  // word of every template.
  bool first_word(CChr word) {
    Text<kExpandedLen> exp, chosen;
    int32_t elen = 0, clen = 0, matches = 0, pick = 0;
    for (int32_t t = 1; t <= ntempl && matches < 2; ++t) {
      bool found = false, match = false;
      int32_t a = 0, b = 0;
      CMSUBW(tpl(t), 1, found, a, b, err);
      if (failed(err, "CMRDF")) return false;
      if (!found) return internal_error("E-first word of a prototype command not found");
      CMMAT(word, tpl(t).sub(a, b), match, exp, elen, err);
      if (failed(err, "CMRDF")) return false;
      if (!match) continue;
      if (++matches == 1) {
        pick = t;
        chosen = exp;
        clen = elen;
      }
    }
    if (matches == 0) return statement_error("Unknown keyword", word);
    if (matches > 1) return statement_error("Ambiguous keyword", word);
    tno = pick;
    verbal = eq(chosen.sub(1, clen), "verbal");
    words_after = false;
    first_copy = true;
    ++NCM;
    if (!count) {
      INCPAR(NCM, MMCM, cmname, err);
      if (failed(err, "CMRDF")) return false;
      CMST(NCM) = static_cast<int32_t>(p);
    }
    at_start = false;
    n = 1;
    if (!put_text(chosen.sub(1, clen))) return false;
    n = 2;  // a first template word is never "..."
    return true;
  }

  // A later word, matched against template word n of the statement.
  bool later_word(CChr word) {
    bool found = false, match = false;
    int32_t a = 0, b = 0, elen = 0;
    CMSUBW(tpl(tno), n, found, a, b, err);
    if (failed(err, "CMRDF")) return false;
    if (!found) return internal_error("E-Word not found in prototype command");
    const CChr tword = tpl(tno).sub(a, b);
    Text<kExpandedLen> exp;
    CMMAT(word, tword, match, exp, elen, err);
    if (failed(err, "CMRDF")) return false;
    if (!match) return statement_error("Unexpected input", word);
    const bool ended = word.len() == 1 && word.at(1) == ';';
    if (!put_char(' ')) return false;
    if (!put_text(exp.sub(1, elen))) return false;
    if (ended) {
      end_statement();
      return true;
    }
    const bool dots = tword.view() == "...";
    if (dots && verbal) words_after = true;
    if (!dots) ++n;
    return true;
  }

  // The words of a line from position 1 to len.
  bool scan_words(CChr line) {
    int32_t pos = 1;
    for (;;) {
      bool found = false;
      int32_t ws = 0, we = 0;
      KQGNW3(line, pos, true, "=;", true, found, ws, we, err);
      if (failed(err, "CMRDF")) return false;
      if (!found) return true;  // the line is finished (also after an unmatched quote)
      const CChr word = line.sub(ws, we);
      pos = we + 1;
      last_word.assign(word.data(), static_cast<size_t>(word.len()));
      if (skipping) {
        if (word.len() == 1 && word.at(1) == ';') {
          skipping = false;
          at_start = true;
        }
        continue;
      }
      if (at_start) {
        if (!first_word(word)) return false;
      } else {
        if (!later_word(word)) return false;
      }
    }
  }

  // A line of the verbal description kept as typed (its length without
  // trailing blanks is len, at least 1).
  bool copy_line(CChr line) {
    // The line's pieces, a line mark between them (a long word had lost
    // the rest of its line where no blank broke it).
    const std::vector<std::string> pieces =
        description_pieces(std::string(line.data(), static_cast<size_t>(line.len())));
    std::string piece;
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (k > 0) piece.push_back(mark);
      piece += pieces[k];
    }
    if (first_copy && words_after) {
      // The words after the "=" on the first line form a line of their own.
      if (!put_char(mark)) return false;
    }
    first_copy = false;
    if (!put_text(piece)) return false;
    last_word = piece;
    if (piece.back() == ';') {
      end_statement();
      return true;
    }
    return put_char(mark);
  }

  // A control character in the line: the message and the fatal error.
  bool control_error(bool ctrlz, int32_t pos, int32_t line, int32_t code) {
    const char* head = ctrlz ? R"(\n \%\% Found a Control-Z character in the Command file)"
                             : R"(\n \%\% Found a Control Character in the Command file)";
    KQTOG("t", 0, head, R"(\n   at character position %i of line number %i.)",
          R"(\n   Please remove this character and try again.\n)", " ", " ", " ", pos, line,
          0.0f, 0.0f, err);
    if (failed(err, "CMRDF")) return false;
    if (ctrlz) {
      KQTO2("[Having such a character before the end of the file will",
            R"(  confuse some compilers and editors.]\n)", " ", " ", 0, 0, err);
    } else {
      KQTO1(R"(   [The offending character has ICHAR value %i.]\n)", " ", code, err);
    }
    if (failed(err, "CMRDF")) return false;
    error_return("E-Control character in Command file", "CMRDF", err);
    return false;
  }

  // A line too long: its end shown, and the fatal error.
  bool line_too_long(CChr tail) {
    KQTOG("t", 0, R"(\n \%\% This line of the Command file is too long.)",
          R"(\n  At most %i characters are allowed in each line.)",
          R"(\n The line in question ends with \n  '%t'.)", tail, " ", " ", kMaxCommandLine, 0, 0.0f, 0.0f, err);
    if (failed(err, "CMRDF")) return false;
    error_return("E-Line too long", "CMRDF", err);
    return false;
  }

  bool run() {
    int32_t tab = 9, ctrlz = 26, mlen = 0;
    KQBNF1("tab", tab, err);
    if (failed(err, "CMRDF")) return false;
    KQBNF1("ctrlz", ctrlz, err);
    if (failed(err, "CMRDF")) return false;
    KQBNFC("npch", Chr(&mark, 1), mlen, err);
    if (failed(err, "CMRDF")) return false;
    if (!count) {
      KQTO(R"(\n --> Reading the Command file.\n)", err);
      if (failed(err, "CMRDF")) return false;
    }
    KQREW(unit, err);
    if (failed(err, "CMRDF")) return false;
    NCM = 0;
    ok = true;
    const char ctab = static_cast<char>(tab);
    const char cz = static_cast<char>(ctrlz);
    bool zseen = false;
    int32_t zline = 0, zpos = 0;
    Text<kLineLen> raw, line;
    std::string record;
    for (;;) {
      const int32_t status = unitio::read_line(unit, record);
      if (status == -1) break;
      if (status != 0) {
        KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
              R"~(\n     (IOSTAT value is %i.))~", " ", " ", unit, status, err);
        if (failed(err, "CMRDF")) return false;
        KQTIOS(status);
        error_return("E--READ ERROR", "CMRDF", err);
        return false;
      }
      ++lineno;
      raw = CChr(record);
      // Words beyond the characters a line is read to would be lost without
      // a word (an option there not taken, status 0): such a line is too
      // long, as one of words beyond the allowed length is.
      // (A Control-Z last on the line is no word there.)
      if (!count && record.size() > static_cast<size_t>(kLineLen) && words_past(record, kLineLen)) {
        const size_t end = record.find_last_not_of(" \t", comment_start(record) - 1) + 1;
        // (The last 40 bytes, from the first byte of a character.)
        size_t first = end > 40 ? end - 40 : 0;
        while (first < end && inside_character(record, first)) ++first;
        const Text<kLineLen> tail(record.substr(first, end - first));
        return line_too_long(tail.sub(1, std::max(tail.len_trim(), 1)));
      }
      const int32_t len = ZPSLL(raw);
      // After an accepted Ctrl-Z only blank lines may follow.
      if (zseen) {
        for (int32_t i = 1; i <= len; ++i) {
          if (raw.at(i) != ' ' && raw.at(i) != ctab) return control_error(true, zpos, zline, ctrlz);
        }
      }
      bool found = false;
      int32_t cpos = 0;
      KQRMCC(raw, CChr(&ctab, 1), "", line, found, cpos, err);
      if (failed(err, "CMRDF")) return false;
      if (found) {
        const char c = raw.at(cpos);
        if (c == cz && cpos == len) {
          zseen = true;
          zline = lineno;
          zpos = cpos;
        } else {
          return control_error(c == cz, cpos, lineno, static_cast<unsigned char>(c));
        }
      }
      if (!count) {
        KQTO1("%t", line.sub(1, len), 0, err);
        if (failed(err, "CMRDF")) return false;
      }
      int32_t clen = 0;
      KQISEX(line.sub(1, len), clen, err);
      if (failed(err, "CMRDF")) return false;
      if (clen <= 0) continue;  // the comment begins in the first column
      if (!count && clen > kMaxCommandLine) {
        // (The last 41 bytes, from the first byte of a character.)
        const std::string text = line.sub(1, clen).str();
        int32_t first = clen - 40;
        while (first < clen && inside_character(text, static_cast<size_t>(first - 1))) ++first;
        return line_too_long(line.sub(first, clen));
      }
      if (verbal && !at_start && !skipping && n >= 4) {
        if (!copy_line(line.sub(1, ZPSLL(line.sub(1, clen))))) return false;
      } else {
        if (!scan_words(line.sub(1, clen))) return false;
      }
    }
    // The end of the file.
    if (!at_start || skipping) {
      if (!statement_error("Last command not complete", last_word)) return false;
    }
    if (count) {
      INCPAR(1, MMCM, cmname, err);
      if (failed(err, "CMRDF")) return false;
      CMST(1) = static_cast<int32_t>(p - 1);
      return true;
    }
    KQTO(R"(\n (Finished reading the command file.))", err);
    if (failed(err, "CMRDF")) return false;
    CLSEQ(unit, "keep", err);
    if (failed(err, "CMRDF")) return false;
    int32_t u = unit;
    KQUNIT("end", u, err);
    if (failed(err, "CMRDF")) return false;
    return true;
  }
};

}  // namespace

std::vector<std::string> description_pieces(const std::string& line) {
  std::vector<std::string> pieces;
  size_t s = 0;
  while (line.size() - s > static_cast<size_t>(kKeptWidth)) {
    size_t k = 0;
    for (size_t q = s + kKeptWidth; q >= s + kBreakLow && k == 0; --q)
      if (line[q - 1] == ' ') k = q;
    if (k == 0) {
      // (Not inside a character of several bytes: each piece stays text.)
      size_t cut = kKeptWidth;
      while (cut > 1 && inside_character(line, s + cut)) --cut;
      if (inside_character(line, s + cut)) cut = kKeptWidth;
      pieces.push_back(line.substr(s, cut));
      s += cut;
    } else {
      pieces.push_back(line.substr(s, k - 1 - s));
      s = k;
    }
  }
  pieces.push_back(line.substr(s));
  return pieces;
}

void CMRDF(int32_t unit, int32_t ntempl, const CharArray& MSCMD, bool countonly,
           int32_t MMCMCH, CChr chname, Arr<char> CMCH, int32_t MMCM, CChr cmname,
           Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t& NCM, bool& ok, Chr err) {
  const int32_t nt = ntempl < MSCMD.size() ? ntempl : static_cast<int32_t>(MSCMD.size());
  Pass pass(unit, nt, MSCMD, countonly, MMCMCH, chname, CMCH, MMCM, cmname, CMST, CMEN, NCM,
            ok, err);
  pass.run();
}

void ZVRCMF(int32_t unit, int32_t MMCMCH, CChr chname, Arr<char> CMCH, int32_t MMCM,
            CChr cmname, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t& NCM, bool countonly,
            int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  const bool path = ndebg >= 130 && DEBG.size() >= 130 && DEBG(130) != 0;
  CharArray MSCMD(kTemplateLen, {kTemplateCount});
  command_templates(path, MSCMD, err);
  if (isfatal(err)) return;
  bool ok = true;
  CMRDF(unit, kTemplateCount, MSCMD, countonly, MMCMCH, chname, CMCH, MMCM, cmname, CMST, CMEN,
        NCM, ok, err);
  if (failed(err, "ZVRCMF")) return;
  if (countonly || ok) return;
  KQTO(R"(\n There is at least one error in your Command file.)", err);
  if (failed(err, "ZVRCMF")) return;
  Text<1> log;
  int32_t logunit = 0;
  KQLOG(log, logunit, err);
  if (failed(err, "ZVRCMF")) return;
  if (log.at(1) != 'n') {
    KQIEFN(0, logunit, "To see the error(s), look at the LOG file", err);
    if (failed(err, "ZVRCMF")) return;
    KQTO(R"~((Search for \%\% in this LOG file.))~", err);
    if (failed(err, "ZVRCMF")) return;
    // The log just named stays, also when it is still the temporary log
    // that a failed run would otherwise delete at its stop.
    if (logunit == temporary_log_unit()) keep_temporary_log(true);
  }
  error_return("E-Error in command file input", "ZVRCMF", err);
}

}  // namespace qm
