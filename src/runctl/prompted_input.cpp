// Answers read one line at a time from the terminal, the Stored-input file
// or a text file, and the comment rule of all text input.
#include "runctl/prompted_input.hpp"

#include <algorithm>
#include <string>

#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// A Stored-input file that keeps failing to read is not asked again for
// ever: after this many failed reads in a row the run ends with a read
// error (the terminal can always be asked again).
constexpr int32_t kMaxFailedFileReads = 10;

// Reads the next line of the terminal (state "n") or of the Stored-input
// file on `unit` into the buffer, keeping its first `limit` characters.
// Status 0, -1 at the end of the input, above 0 a read error.
// Whether the last line read lost characters other than blanks past the
// limit (text_line_cut).
bool g_line_cut = false;

int32_t read_source(bool terminal, int32_t unit, int32_t limit, Chr buffer) {
  std::string line;
  int32_t status = 0;
  if (terminal) {
    status = platform::terminal_read(line) ? 0 : -1;
  } else {
    status = unitio::read_line(unit, line);
  }
  buffer.blank_out();
  g_line_cut = false;
  if (status != 0) return status;
  if (static_cast<int64_t>(line.size()) > limit) {
    // Only characters before a comment count: a long comment is no loss.
    g_line_cut = words_past(line, static_cast<size_t>(limit));
    line.resize(static_cast<size_t>(limit));
  }
  buffer.assign(line);
  return 0;
}

// The end of a Stored-input file in the "add" state: answers come from the
// terminal from now on and are appended to the file.
// A Control-Z that ends the incomplete file (only blanks and line ends
// after it) is taken out before the answers are added after it: left, it
// would stand before them, and the completed file would be refused when
// read again.  The unit stays at the file's end.
void drop_final_control_z(int32_t unit, char ctrlz, Chr err) {
  const int64_t end = unitio::tell(unit);
  if (end <= 0) return;
  // (The last bytes: a Control-Z is the last character but blanks.)
  const int64_t from = std::max<int64_t>(0, end - 4096);
  std::string tail(static_cast<size_t>(end - from), '\0');
  if (unitio::seek(unit, from) != 0 || unitio::read_bytes(unit, tail.data(), end - from) != 0) {
    unitio::seek(unit, end);
    return;
  }
  const size_t last = tail.find_last_not_of(" \t\r\n");
  if (last == std::string::npos || tail[last] != ctrlz) {
    unitio::seek(unit, end);
    return;
  }
  const std::string after = tail.substr(last + 1);
  int32_t st = unitio::seek(unit, from + static_cast<int64_t>(last));
  if (st == 0 && !after.empty()) st = unitio::write_bytes(unit, after.data(), static_cast<int64_t>(after.size()));
  if (st == 0) st = unitio::truncate_here(unit);
  if (st != 0) {
    KQWERR(unit, st, err);
    return;
  }
  KQTO(R"(  (The Control-Z that ended it is taken out: your answers follow.))", err);
}

void switch_to_terminal(int32_t sti_unit, char ctrlz, Chr err) {
  KQSSTI("n", sti_unit, err);
  if (failed(err, "KQINC2")) return;
  KQSSIF(true, sti_unit);
  Text<1> log;
  int32_t log_unit = 0;
  KQLOG(log, log_unit, err);
  if (failed(err, "KQINC2")) return;
  if (log.at(1) != 'n') {
    KQSLOG(true, log_unit, "b", err);
    if (failed(err, "KQINC2")) return;
  }
  bool at_end = false;
  ENDSEQ(sti_unit, "formatted", at_end, err);
  if (isfatal(err)) {
    error_return("E-ENDSEQ failed", "KQINC2", err);
    return;
  }
  // The file was read up to here; the writes that follow append to it.
  unitio::seek(sti_unit, unitio::tell(sti_unit));
  KQIEFN(0, sti_unit, "Finished reading incomplete Stored-input file", err);
  if (failed(err, "KQINC2")) return;
  drop_final_control_z(sti_unit, ctrlz, err);
  if (failed(err, "KQINC2")) return;
  KQTO2(R"(\n  Please respond to the previous prompt )", R"(and to all that follow.\n%s)",
        "  Your answers will be added to this Stored-input file.", " ", 0, 0, err);
  if (failed(err, "KQINC2")) return;
}

void control_z_note(Chr err) {
  KQTOG("t", 0, "[Having such a character before the end of the file will",
        "  confuse some compilers and editors.]\n", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

void KQISEX(Chr line, int32_t& count, Chr /*err*/) {
  int32_t l = line.len();
  count = l;
  int32_t start = 1;
  for (;;) {
    int32_t p = 0;
    for (int32_t i = start; i <= l; ++i) {
      if (line.at(i) == '!') {
        p = i;
        break;
      }
    }
    if (p == 0) return;
    if (p == l) {
      line.at(l) = ' ';
      count = l - 1;
      return;
    }
    if (line.at(p + 1) != '!') {
      line.sub(p, l).blank_out();
      count = p - 1;
      return;
    }
    // A doubled "!": keep one of them.
    if (p + 1 == l) {
      line.at(l) = ' ';
      count = l - 1;
      return;
    }
    line.sub(p + 1, l - 1).assign(line.sub(p + 2, l));
    line.at(l) = ' ';
    --count;
    start = p + 1;
  }
}

void KQINC2(int32_t unit, Chr answer, bool& done, Chr err) {
  done = false;
  int32_t tab_code = 0, ctrlz_code = 0;
  KQBNF1("tab", tab_code, err);
  if (failed(err, "KQINC2")) return;
  KQBNF1("ctrlz", ctrlz_code, err);
  if (failed(err, "KQINC2")) return;
  const char tab = static_cast<char>(tab_code);
  const char ctrlz = static_cast<char>(ctrlz_code);
  const bool text_file = unit != 0;
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, "KQINC2")) return;

  Text<kInputLineLen> buffer;
  int32_t failed_reads = 0;
  for (;;) {  // each attempt
    int32_t l = 0;
    Text<1> state(" ");
    if (text_file) {
      int32_t limit = 0;
      KQBNF1("max read length", limit, err);
      if (failed(err, "KQINC2")) return;
      if (limit > kInputLineLen || limit < 1) limit = kInputLineLen;
      const int32_t status = read_source(false, unit, limit, buffer);
      if (status != 0) {
        // The numbers of a text file are read here: a file that ends
        // before the values asked for is not an error of the file system.
        if (status == -1) {
          KQTO1(R"(\n  End of file reached unexpectedly while reading %s)", "data from a text file.", 0,
                err);
        } else {
          KQTO(R"(\n Error reading from file.)", err);
        }
        if (failed(err, "KQINC2")) return;
        if (recovery) return;
        error_return("E-Unexpected input in non-recovery mode", "KQINC2", err);
        return;
      }
      l = ZPSLL(buffer);
    } else {
      KQCPMT(err);
      if (failed(err, "KQINC2")) return;

      int32_t sti_unit = 0, line_no = 0;
      int32_t status = 0;
      for (;;) {  // until a line is read (the end of an "add" file switches source)
        KQSTI(state, sti_unit, err);
        if (failed(err, "KQINC2")) return;
        // The line number of this line in its source.
        Text<1> unused_ch;
        int32_t unused_line = 0, unused_pos = 0;
        KQSTIL("i", state, unused_ch, unused_line, unused_pos, line_no, err);
        if (failed(err, "KQINC2")) return;
        const bool terminal = state.at(1) == 'n';
        status = read_source(terminal, sti_unit, kInputLineLen, buffer);
        if (status != -1) break;
        if (terminal) {
          KQTO1(R"(\n  **STOP since end of file reached during\n%s)",
                "    a read statement from default input unit *.", 0, err);
          if (failed(err, "KQINC2")) return;
          error_return("E--END OF FILE DURING READ", "KQINC2", err);
          return;
        }
        if (state.at(1) == 'u') {
          KQTO2(R"(\n  ** END OF FILE reached during a read from)",
                R"(\n    the Stored-input file on unit number %i.)", " ", " ", sti_unit, 0, err);
          if (failed(err, "KQINC2")) return;
          error_return("E--END OF FILE DURING READ", "KQINC2", err);
          return;
        }
        if (state.at(1) != 'a') {
          internal_error("E-Unexpected ISSTI", "KQINC2", err);
          return;
        }
        switch_to_terminal(sti_unit, ctrlz, err);
        if (isfatal(err)) return;
        KQCPMT(err);
        if (failed(err, "KQINC2")) return;
      }
      if (status > 0) {
        const bool from_file = state.at(1) != 'n';
        ++failed_reads;
        if (from_file && failed_reads >= kMaxFailedFileReads) {
          KQRERR(sti_unit, status, err);
          PERETM("KQINC2", err);
          return;
        }
        KQTO(R"(\n Error reading your input.)", err);
        if (failed(err, "KQINC2")) return;
        if (!recovery) {
          error_return("E-Unexpected input in non-recovery mode", "KQINC2", err);
          return;
        }
        KQTO(R"(\n Please input it again.)", err);
        if (failed(err, "KQINC2")) return;
        continue;
      }
      failed_reads = 0;
      l = ZPSLL(buffer);

      // Control characters.
      Text<30> source(state.at(1) == 'u' || state.at(1) == 'a' ? "Stored-input file"
                                                                : "terminal data (or input file)");
      Text<1> memo;
      int32_t memo_line = 0, memo_pos = 0, memo_count = 0;
      KQSTIL("?", state, memo, memo_line, memo_pos, memo_count, err);
      if (failed(err, "KQINC2")) return;
      if (memo.at(1) == ctrlz && !buffer.blank()) {
        KQTOG("t", 0, R"(\n \%\% Found a Control-Z character in the %t)",
              R"(\n   at character position %i in line %i.)",
              R"(\n   Please remove this character and try again.\n)", source, " ", " ", memo_pos,
              memo_line, 0.0f, 0.0f, err);
        if (failed(err, "KQINC2")) return;
        control_z_note(err);
        if (failed(err, "KQINC2")) return;
        error_return("E-Control character in Stored-input file/terminal input", "KQINC2", err);
        return;
      }
      Text<kInputLineLen> cleaned;
      bool found = false;
      int32_t p = 0;
      KQRMCC(buffer.sub(1, l), CChr(&tab, 1), " ", cleaned, found, p, err);
      if (failed(err, "KQINC2")) return;
      if (found) {
        const char c = buffer.at(p);
        if (p == l && c == ctrlz) {
          Text<1> z;
          z.at(1) = ctrlz;
          int32_t unchanged = 0;
          KQSTIL("s", state, z, line_no, p, unchanged, err);
          if (failed(err, "KQINC2")) return;
        } else {
          if (c == ctrlz) {
            KQTOG("t", 0, R"(\n \%\% Found a Control-Z character in the %t)",
                  R"(\n   at character position %i in line %i \n%t)",
                  R"(\n   Please remove this character and try again.\n)", source, cleaned.sub(1, l),
                  " ", p, line_no, 0.0f, 0.0f, err);
            if (failed(err, "KQINC2")) return;
            control_z_note(err);
            if (failed(err, "KQINC2")) return;
          } else {
            KQTOG("t", 0, R"(\n \%\% Found a Control Character in the %t)",
                  R"(\n   at character position %i in line %i\n%t)",
                  R"(\n   Please remove this character and try again.\n)", source, cleaned.sub(1, l),
                  " ", p, line_no, 0.0f, 0.0f, err);
            if (failed(err, "KQINC2")) return;
            KQTOG("t", 0, R"(   [The offending character has ICHAR value %i.]\n)", R"(\x)", R"(\x)",
                  " ", " ", " ", static_cast<unsigned char>(c), 0, 0.0f, 0.0f, err);
            if (failed(err, "KQINC2")) return;
          }
          error_return("E-Control character in Stored-input file/terminal input", "KQINC2", err);
          return;
        }
      }
      buffer.sub(1, l).assign(cleaned.sub(1, l));

      // Echo, so that the line reaches the log, and copy to the storing file.
      KQTO1("%t", buffer.sub(1, l), 0, err);
      if (failed(err, "KQINC2")) return;
      bool storing = false;
      int32_t store_unit = 0;
      KQSIF(storing, store_unit, err);
      if (failed(err, "KQINC2")) return;
      if (storing) {
        KQTOG("f", store_unit, "%t", R"(\x)", R"(\x)", buffer.sub(1, l), " ", " ", 0, 0, 0.0f,
              0.0f, err);
        if (failed(err, "KQINC2")) return;
      }
    }

    // The comment; a line with nothing before it answers nothing.
    int32_t count = 0;
    KQISEX(buffer.sub(1, l), count, err);
    if (failed(err, "KQINC2")) return;
    if (count == 0) continue;
    answer.assign(buffer.sub(1, count));
    // (Words beyond the characters the line is read to count too: lost,
    // the answer was taken without them, "cmf" + blanks + "zzz" as "cmf".)
    if (!text_file && (count > kMaxAnswerLen || g_line_cut)) {
      KQTOG("t", 0, R"(\n \%\% Problem reading input from terminal (or STI file).)",
            R"(\n  Maximum number of characters accepted is %i but)",
            R"(\n   input line has at least %i non-comment characters.\n)", " ", " ", " ",
            kMaxAnswerLen, count > kMaxAnswerLen ? count : kInputLineLen + 1, 0.0f, 0.0f, err);
      if (failed(err, "KQINC2")) return;
      error_return("E-Terminal input too long", "KQINC2", err);
      return;
    }
    done = true;
    return;
  }
}

void KQINCS(Chr answer, Chr err) {
  bool done = false;
  KQINC2(0, answer, done, err);
  if (failed(err, "KQINCS")) return;
  if (!done) {
    internal_error("E-DONEOK problem", "KQINCS", err);
  }
}

void KQPAUS(Chr answer, Chr err) {
  KQINCS(answer, err);
  if (failed(err, "KQPAUS")) return;
}

bool text_line_cut() { return g_line_cut; }

size_t comment_start(const std::string& line) {
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k] != '!') continue;
    if (k + 1 < line.size() && line[k + 1] == '!') {
      ++k;  // ("!!": one "!", no comment)
      continue;
    }
    return k;
  }
  return line.size();
}

bool words_past(const std::string& line, size_t from) {
  // (A Control-Z last before the comment marks the end of the input: no word.)
  size_t end = comment_start(line);
  if (const size_t last = end == 0 ? std::string::npos : line.find_last_not_of(" \t", end - 1);
      last != std::string::npos && line[last] == '\x1a')
    end = last;
  return line.find_first_not_of(" \t", from) < end;
}

}  // namespace qm
