#include "files/file_position.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/layout_conversion.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// An integer right-aligned in 6 columns (asterisks when it does not fit).
std::string i6(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%6d", v);
  std::string s(b);
  return s.size() > 6 ? std::string(6, '*') : s;
}

void terminal(const std::string& line) { KQTOWE("t", 0, "x", line); }

// The kinds of sequential files.
enum class Kind { binary, text, unknown };

Kind kind_of(CChr kind, Chr err) {
  bool same = false;
  for (const char* k : {"header", "unformatted"}) {
    ICCEQ2(kind, k, same, err);
    if (same) return Kind::binary;
  }
  ICCEQ2(kind, "formatted", same, err);
  return same ? Kind::text : Kind::unknown;
}

// One record (a line of a text file) read and dropped.
int32_t pass_record(int32_t unit, bool binary) {
  if (binary) return records::skip(unit);
  std::string line;
  return unitio::read_line(unit, line);
}

}  // namespace

void CLFILE(int32_t unit, CChr status, Chr err) {
  const bool fatal = isfatal(err);
  bool remove = false;
  if (eq(status, "keep")) {
    remove = false;
  } else if (eq(status, "delete")) {
    remove = true;
  } else if (fatal) {
    terminal(" (In subroutine CLFILE,");
    terminal("  status set to 'keep' for file in fatal error situation.)");
  } else {
    KQPGER(0, err);
    terminal(" Status must be lowercase 'keep' or 'delete'");
    error_return("E-Unexpected status", "CLFILE", err);
    return;
  }
  // A file opened to take an existing file's name later that has not
  // taken it is deleted: the existing file stays as it was.
  if (!deferred_file_name(unit).empty()) remove = true;
  const std::string name = unitio::name_of(unit);
  // A file to keep that could not be written to its end (a full disk, a
  // file size limit, met by a write or only by the last flush) is not kept
  // as if it were whole: it goes, and the run says so, also on the way out
  // of a failed run.
  const bool lost = !remove && unitio::writes_lost(unit);
  const int32_t st = records::close(unit, remove || lost);
  // A converted copy has served once its file is closed.
  if (!name.empty()) converted_copy_release(name);
  // A file that was to go and could not be deleted (its folder made
  // read-only, say) is named, also on the way out of a failed run: left
  // without a word, a Solution file without results or an empty updated
  // data file stood under its name as if it were the run's output.
  const bool stayed = (remove || lost) && st > 0 && !name.empty() && unitio::exists(name);
  if (lost) {
    terminal(" ");
    if (stayed) {
      terminal(" (Incomplete file '" + name + "' could not be deleted (" + std::strerror(st) + "):");
      terminal("  not all that was written to it reached the disk.)");
    } else {
      terminal(" (Incomplete file '" + name + "' has been deleted: not all that was written to it");
      terminal("  reached the disk.)");
    }
    if (!fatal) error_return("E-WRITE ERROR", "CLFILE", err);
    return;
  }
  if (stayed) say_not_deleted(name, st);
  // (A file deleted as asked: a last flush it refused lost nothing.)
  if (st == 0 || fatal || (remove && !stayed)) return;
  terminal(" ");
  terminal("   ** ERROR closing file attached to unit number " + i6(unit) + ".");
  terminal("      (IOSTAT value is " + i6(st) + ".)");
  KQTIOS(st);
  error_return("E-Error closing unit", "CLFILE", err);
}

void say_not_deleted(const std::string& name, int32_t st) {
  terminal(" ");
  terminal(" (File '" + name + "' could not be deleted (" + std::strerror(st) + ").)");
}

void ENDSEQ(int32_t unit, CChr kind, bool& found, Chr err) {
  found = false;
  const Kind k = kind_of(kind, err);
  if (failed(err, "ENDSEQ")) return;
  if (k == Kind::unknown) {
    error_return("E-UNEXPECTED FILE TYPE", "ENDSEQ", err);
    return;
  }
  const bool binary = k == Kind::binary;
  KQREW(unit, err);
  if (failed(err, "ENDSEQ")) return;
  int64_t count = 0;
  int32_t st = 0;
  while ((st = pass_record(unit, binary)) == 0) ++count;
  if (st == -1) {
    KQREW(unit, err);
    if (failed(err, "ENDSEQ")) return;
    for (int64_t i = 0; i < count; ++i) {
      st = pass_record(unit, binary);
      if (st == 0) continue;
      if (st == -1) {
        KQTO(R"(\n Premature end-of-file on second pass)", err);
        if (failed(err, "ENDSEQ")) return;
        KQTO2(R"(  (Unit number is %i, IOSTAT value is %i.))", R"(\x)", " ", " ", unit, st, err);
        if (failed(err, "ENDSEQ")) return;
        error_return("E-Premature EOF", "ENDSEQ", err);
        return;
      }
      break;
    }
  }
  if (st > 0) {
    KQTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))",
          " ", " ", unit, st, err);
    if (failed(err, "ENDSEQ")) return;
    error_return("E-Read error", "ENDSEQ", err);
    return;
  }
  // A text file read to its last line is set up for writing from there; a
  // last line without its line end gets one, so that what is written next
  // starts a line of its own instead of lengthening that one.
  if (!binary) {
    const int64_t end = unitio::tell(unit);
    char last = '\n';
    const bool open_line =
        end > 0 && unitio::seek(unit, end - 1) == 0 && unitio::read_bytes(unit, &last, 1) == 0 && last != '\n';
    unitio::seek(unit, end);
    if (open_line && unitio::write_bytes(unit, "\n", 1) != 0) {
      KQTO1(R"(\n  **STOP since error during write to unit number %i.)", " ", unit, err);
      if (failed(err, "ENDSEQ")) return;
      error_return("E-Write error", "ENDSEQ", err);
      return;
    }
  }
  found = true;
}

void KQBSP(int32_t unit, int32_t count, Chr err) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t st = 0;
    if (!unitio::connected(unit)) {
      st = EBADF;
    } else {
      switch (unitio::form_of(unit)) {
        case unitio::Form::formatted: st = unitio::backspace_line(unit); break;
        case unitio::Form::unformatted: st = records::backspace(unit); break;
        case unitio::Form::direct: st = EINVAL; break;  // not a sequential file
      }
    }
    if (st == 0) continue;
    ErrText own;
    KQTO2(R"(\n  ** ERROR backspacing file attached to unit number %i.)", R"(\n     (IOSTAT value is %i.))",
          " ", " ", unit, st, own);
    KQTUN(unit);
    KQTIOS(st);
    error_return("E-ERROR backspacing file", "KQBSP", err);
    return;
  }
}

void KQREW(int32_t unit, Chr err) {
  if (!unitio::connected(unit)) return;  // nothing to rewind
  const int32_t st =
      unitio::form_of(unit) == unitio::Form::unformatted ? records::rewind(unit) : unitio::rewind(unit);
  if (st == 0 || isfatal(err)) return;
  // A rewind fails so when what was written before it does not reach the
  // disk (full, or beyond the file size limit): the failed write it is,
  // with the file named, as a read that fails so is.
  const int32_t lost = unitio::first_write_failure(unit);
  if (lost != 0 || st == ENOSPC || st == EFBIG || st == EDQUOT) {
    KQWERR(unit, lost != 0 ? lost : st, err);
    PERETM("KQREW", err);
    return;
  }
  terminal(" ");
  terminal("   ** ERROR rewinding file attached to unit number " + i6(unit) + ".");
  KQTUN(unit);
  terminal("      (IOSTAT value is " + i6(st) + ".)");
  KQTIOS(st);
  error_return("E-ERROR REWINDING FILE", "KQREW", err);
}

void KQWNDF(int32_t unit, Chr err) {
  int32_t st = EBADF;
  if (unitio::connected(unit)) {
    st = unitio::form_of(unit) == unitio::Form::unformatted ? records::endfile(unit)
                                                             : unitio::truncate_here(unit);
  }
  if (st == 0) return;
  KQEFER(unit, st, err);
  PERETM("KQWNDF", err);
}

}  // namespace qm
