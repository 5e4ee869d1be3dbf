// The temporary log of the start-up, its copy into the chosen log file, its
// end after option processing, and the log's entry in the report file.
#include "runctl/log_file.hpp"

#include <cerrno>
#include <string>
#include <vector>

#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/kept_logs.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// Names tried for the temporary log before the run gives up.
constexpr int32_t kTempLogAttempts = 200;
// The longest line copied from the temporary log.
constexpr size_t kCopyLineLen = 1024;

// The temporary log's unit while it is the run's log (0 otherwise) and the
// user's wish to keep it.
int32_t g_temporary_unit = 0;
bool g_temporary_kept = false;

}  // namespace

int32_t temporary_log_unit() { return g_temporary_unit; }
void keep_temporary_log(bool keep) { g_temporary_kept = keep; }
bool temporary_log_kept() { return g_temporary_kept; }

namespace {

// Every short temporary name of a log is taken and none of the files is a
// log this run may replace: the user is told which files to remove.
void names_all_taken(CChr suffix, Chr err) {
  const std::vector<std::string> names = short_temporary_names(suffix.trimmed());
  KQTO(R"(\n \%\% Unable to open a temporary log file.)", err);
  if (failed(err, "KQTLOG")) return;
  KQTOG("t", 0, " Every name it may have is taken: the files %t to %t",
        R"(\n and %t all exist, none of them being a finished log of an\n earlier run of this program.)",
        R"(\x)", names.front(), names[names.size() - 2], names.back(), 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQTLOG")) return;
  KQTO1(R"( (They are in the directory \b'%t'\b.))", platform::current_dir(), 0, err);
  if (failed(err, "KQTLOG")) return;
  KQTO2(R"(\n Please remove those of these files that you no longer need)",
        R"(\n and then run the program again.)", " ", " ", 0, 0, err);
  if (failed(err, "KQTLOG")) return;
  error_return("E-Unable to open temporary log file", "KQTLOG", err);
}

}  // namespace

void KQTLOG(CChr identification, Chr err) {
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQTLOG")) return;
  Text<4> suffix;
  int32_t suffix_len = 0;
  KQSUF("log", suffix, suffix_len, err);
  if (failed(err, "KQTLOG")) return;

  // No echo of the opening.
  KQSEFO(false);
  Text<30> name, previous;
  bool ok = false;
  int32_t status = 0;
  std::string replaced;
  for (int32_t attempt = 1; attempt <= kTempLogAttempts && !ok; ++attempt) {
    const bool free = free_short_temporary_name(suffix, previous, name, err);
    if (failed(err, "KQTLOG")) return;
    if (!free) {
      // Every name is taken: the oldest log an earlier run left makes room,
      // when there is one that is beyond doubt this program's.
      if (!remove_oldest_kept_log(suffix.trimmed(), identification, replaced)) {
        KQSEFO(true);
        names_all_taken(suffix, err);
        return;
      }
      name = CChr(replaced);
    }
    // Created exclusively: a file made under the name since it was found
    // free is passed over, never replaced.
    status = unitio::open(unit, name.trimmed(), unitio::Access::create_excl, unitio::Form::formatted);
    ok = status == 0;
    previous = name;
    // (Only a name taken meanwhile is worth another try: a folder that
    // refuses this file refuses every other.)
    if (!ok && status != EEXIST) break;
  }
  KQSEFO(true);
  if (!ok) {
    // The name, the folder and the file system's reason: the run had said
    // only the code.
    KQTO1(R"(
 \%\% Unable to open a temporary log file \b'%t'.)", name, 0, err);
    if (failed(err, "KQTLOG")) return;
    KQTO1(R"( (It would be in the directory \b'%t'\b.))", platform::current_dir(), 0, err);
    if (failed(err, "KQTLOG")) return;
    KQTIOS(status);
    error_return("E-Unable to open temporary log file", "KQTLOG", err);
    return;
  }
  KQSLOG(true, unit, "b", err);
  if (failed(err, "KQTLOG")) return;
  g_temporary_unit = unit;
  log_heading(unit, identification, "KQTLOG", err);
  if (failed(err, "KQTLOG")) return;
  if (!replaced.empty() && replaced == name.trimmed()) {
    KQTO1(R"(\n (Every temporary log name was taken: the oldest log left by an\n  earlier run, '%t', has been replaced by this run's log.))",
          replaced, 0, err);
    if (failed(err, "KQTLOG")) return;
  }
}

void log_heading(int32_t unit, CChr identification, CChr routine, Chr err) {
  Text<40> when;
  KQTDC(when, err);
  if (failed(err, routine)) return;
  Text<70> release;
  RELINF(release, err);
  KQTOG("f", unit, R"(\n This KORVANE log file was created %t by the program)",
        R"(\n  %t\n which accesses some of the routines in)",
        R"( the KORVANE software release\n  %t\n)", when, identification, release, 0, 0, 0.0f, 0.0f,
        err);
  if (failed(err, routine)) return;
}

void KQPLOG(int32_t logunit, Chr err) {
  bool silent = false;
  KQSIL(silent, err);
  if (failed(err, "KQPLOG")) return;
  Text<1> mode;
  int32_t tmpunit = 0;
  KQLOG(mode, tmpunit, err);
  if (failed(err, "KQPLOG")) return;
  const char m = mode.at(1);
  if (!((m == 'l' && silent) || (m == 'b' && !silent))) {
    internal_error("E-Unexpected TLOGCH", "KQPLOG", err);
    return;
  }

  int32_t status = unitio::write_line(tmpunit, kLogMarker);
  if (status != 0) {
    KQWERR(tmpunit, status, err);
    PERETM("KQPLOG", err);
    return;
  }
  KQREW(tmpunit, err);
  if (failed(err, "KQPLOG")) return;

  std::string line;
  for (;;) {
    status = unitio::read_line(tmpunit, line);
    if (status == -1) {
      KQTO2(R"(\n  **STOP since end of file reached during)",
            R"(\n    a read statement from unit number %i.)", " ", " ", tmpunit, 0, err);
      if (failed(err, "KQPLOG")) return;
      error_return("E--END OF FILE DURING READ", "KQPLOG", err);
      return;
    }
    if (status != 0) {
      KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
            R"(\n     (IOSTAT value is %i.) )", " ", " ", tmpunit, status, err);
      if (failed(err, "KQPLOG")) return;
      error_return("E--READ ERROR", "KQPLOG", err);
      return;
    }
    if (line.size() > kCopyLineLen) line.resize(kCopyLineLen);
    if (eq(line, kLogMarker)) break;
    const int32_t l = ZPSLL(line);
    status = unitio::write_line(logunit, l > 0 ? line.substr(0, static_cast<size_t>(l)) : " ");
    if (status != 0) {
      KQWERR(logunit, status, err);
      PERETM("KQPLOG", err);
      return;
    }
  }
  CLSEQ(tmpunit, "delete", err);
  if (failed(err, "KQPLOG")) return;
  g_temporary_unit = 0;
  // The temporary log's unit is free again.
  KQUNIT("end", tmpunit, err);
  if (failed(err, "KQPLOG")) return;
}

void KQTLG(bool& tmplog, bool keep, Chr err) {
  if (tmplog) {
    Text<1> mode;
    int32_t unit = 0;
    KQLOG(mode, unit, err);
    if (failed(err, "KQTLG")) return;
    if (mode.at(1) != 'b') {
      internal_error("E-Unexpected TLOGCH", "KQTLG", err);
      return;
    }
    if (!keep) {
      CLSEQ(unit, "delete", err);
      if (failed(err, "KQTLG")) return;
      KQSLOG(false, unit, " ", err);
      if (failed(err, "KQTLG")) return;
      KQUNIT("end", unit, err);
      if (failed(err, "KQTLG")) return;
    }
    // Deleted, or kept as the run's log under its temporary name.
    g_temporary_unit = 0;
    tmplog = false;
  }
  KQLFRP(err);
  if (failed(err, "KQTLG")) return;
}

void KQLFRP(Chr err) {
  const bool fatal_on_entry = isfatal(err);
  bool stopping = false;
  KQISTP(stopping);
  const bool pass_up = !fatal_on_entry && !stopping;
  bool report = false;
  int32_t report_unit = 0;
  KQRPT(report, report_unit, err);
  if (pass_up && failed(err, "KQLFRP")) return;
  if (!report) return;
  Text<1> mode;
  int32_t unit = 0;
  KQLOG(mode, unit, err);
  if (pass_up && failed(err, "KQLFRP")) return;
  if (mode.at(1) != 'n') {
    KQFNRP("Log file", unit, err);
    if (pass_up && failed(err, "KQLFRP")) return;
  }
}

}  // namespace qm
