// Reports of failed input-output operations and memory requests.
#include "runctl/io_failures.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "files/file_names.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/line_output.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

void io_status_text(int32_t status, Chr text) {
  text.blank_out();
  if (status == -1) {
    text.assign("End of file");
    return;
  }
  if (status <= 0) return;
  if (status == unitio::kEndInside) {
    text.assign("End of file inside a record");
    return;
  }
  if (status == unitio::kLineTooLong) {
    text.assign("A line of more than 67108864 characters: this is no text file");
    return;
  }
  const char* s = std::strerror(status);
  if (s == nullptr || std::strncmp(s, "Unknown error", 13) == 0) return;
  text.assign(s);
}

void KQTIOS(int32_t status) {
  // A record that is not as written is damage the caller has named; the
  // platform's text for the number that stands for it ("Bad message") would
  // read as a failure of the file system.
  if (records::record_damage(status)) return;
  Text<256> text;
  io_status_text(status, text);
  if (text.blank()) return;
  KQTOWE("t", 0, "x", " ");
  KQTOWE("t", 0, "x", "%% The system's own error message is:");
  KQTOWE("t", 0, "x", text.sub(1, text.len_trim()));
  KQTOWE("t", 0, "x", " ");
}

void KQTUN(int32_t unit) {
  if (unitpool::slot_of(unit) == nullptr) return;
  ErrText own;
  Text<6> desc;
  int32_t u = unit;
  KQUNI2("desc", u, desc, own);
  if (!own.blank() || desc.blank()) return;
  KQTOWE("t", 0, "x", "  [Unit is " + desc.str() + "]");
}

void KQAERR(int32_t status, Chr err) {
  KQTO(R"(\n \%\% Unable to allocate sufficient memory.)", err);
  if (failed(err, "KQAERR")) return;
  KQTO1(R"~( (IOSTAT value is %i.))~", " ", status, err);
  if (failed(err, "KQAERR")) return;
  KQTIOS(status);
  err.assign("E-Insufficient memory");
}

namespace {

// A fixed text on the second console stream, by write(2): no allocation.
void write_fixed(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(2, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void refused_memory(Chr err) {
  memory::release_reserve();
  err.blank_out();
  // (Refused before the start-up made the log setting: the fixed words
  // only, not first the internal-error report of the blank setting.)
  if (!log_setting_made()) {
    std::fflush(stdout);
    write_fixed("\n %% Unable to allocate sufficient memory.\n (E-Insufficient memory)\n");
    err.assign("E-Insufficient memory");
    return;
  }
  try {
    KQAERR(ENOMEM, err);
  } catch (const std::bad_alloc&) {
    err.blank_out();
  }
  // (Lines that could not be written, the run control not yet started say:
  // the cause stays the refused memory.)
  if (CChr(err).trimmed() == "E-Insufficient memory") return;
  std::fflush(stdout);
  write_fixed("\n %% Unable to allocate sufficient memory.\n (E-Insufficient memory)\n");
  err.assign("E-Insufficient memory");
}

namespace {

std::terminate_handler g_terminate = nullptr;

// An exception that cannot even be made (no memory left for it), or a
// refusal of memory that escaped every handler, ends as a run refused
// memory does; any other reason for the end goes to the usual handler.
[[noreturn]] void refused_memory_terminate() {
  const std::exception_ptr e = std::current_exception();
  bool memory = e == nullptr;
  if (e != nullptr) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      memory = true;
    } catch (...) {
    }
  }
  if (memory) refused_memory_stop();
  if (g_terminate != nullptr) g_terminate();
  std::abort();
}

}  // namespace

void end_refused_memory_quietly() {
  if (std::get_terminate() == refused_memory_terminate) return;
  g_terminate = std::set_terminate(refused_memory_terminate);
}

namespace {

// (Set before the program's other static tables are made, whose memory can
// be refused too.)
struct QuietEnd {
  QuietEnd() { end_refused_memory_quietly(); }
};
__attribute__((init_priority(101))) const QuietEnd g_quiet_end;

}  // namespace

void refused_memory_stop() {
  memory::release_reserve();
  std::fflush(stdout);
  write_fixed("\n %% Unable to allocate sufficient memory, even for the end of the run.\n"
              " (E-Insufficient memory)\n (The program terminated with an error.)\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

void KQDERR(int32_t status, Chr err) {
  KQTO(R"(\n \%\% Error deallocating memory.)", err);
  if (failed(err, "KQDERR")) return;
  KQTO1(R"~( (IOSTAT value is %i.))~", " ", status, err);
  if (failed(err, "KQDERR")) return;
  KQTIOS(status);
  err.assign("E-Deallocation error");
}

// The reporters below print on an error string of their own: a failure of
// the message goes unnoticed and the code is still set.

void name_file_of(int32_t unit) {
  if (!unitio::connected(unit)) return;
  ErrText own;
  KQIEFN(0, unit, "The file is", own);
}

void KQRERR(int32_t unit, int32_t status, Chr err) {
  ErrText own;
  if (status == unitio::kEndInside) {
    // The file ended inside a record: no failure of the file system but a
    // file cut short (or damaged), so the end-of-file report, the unit and
    // the name of the file.
    KQEOFE(unit, err);
    KQTUN(unit);
    KQIEFN(0, unit, "This file ends inside a record (cut short or damaged):", own);
    return;
  }
  // A full disk or a file size limit is met only by a write: a read that
  // fails so failed at the flush of what was written before it (the seek
  // that turns a written file to be read, a search for a header), and is
  // reported as the failed write it is.
  if (status == ENOSPC || status == EFBIG || status == EDQUOT) {
    KQWERR(unit, status, err);
    return;
  }
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
        R"~(\n     (IOSTAT value is %i.))~", " ", " ", unit, status, own);
  KQTUN(unit);
  if (records::record_damage(status)) {
    // A record whose length fields or contents do not hold: the file is
    // damaged, the file system did not fail.
    if (unitio::connected(unit)) KQIEFN(0, unit, kDamagedRecord, own);
  } else {
    name_file_of(unit);
    KQTIOS(status);
  }
  err.assign("E-Read error");
}

void KQEOFE(int32_t unit, Chr err) {
  ErrText own;
  KQTO2(R"(\n  **STOP since end of file reached during)",
        R"(\n    a read statement from unit number %i.)", " ", " ", unit, 0, own);
  err.assign("E--END OF FILE DURING READ");
}

void KQWERR(int32_t unit, int32_t status, Chr err) {
  ErrText own;
  KQSWER(true);
  own.blank_out();
  KQTO2(R"(\n  ** ERROR during write to unit number %i.)",
        R"~(\n     (IOSTAT value is %i.) \n%s\n)~", " Is the disk full?", " ", unit, status,
        own);
  KQTUN(unit);
  name_file_of(unit);
  KQTIOS(status);
  err.assign("E-WRITE ERROR");
}

void KQIWER(int32_t status, Chr err) {
  ErrText own;
  KQTO2(R"(\n  ** ERROR during internal write.)", R"~(\n     (IOSTAT value is %i.))~", " ",
        " ", status, 0, own);
  KQTIOS(status);
  err.assign("E-Internal write error");
}

void KQEFER(int32_t unit, int32_t status, Chr err) {
  ErrText own;
  KQTO2(R"(\n  **STOP since error putting ENDFILE record on %s %i.)",
        R"~(\n     (IOSTAT value is %i.))~", "unit number", " ", unit, status, own);
  KQTIOS(status);
  if (!isfatal(err)) err.assign("E-ENDFILE error");
}

}  // namespace qm
