// The stop of a run.
#include "runctl/stop.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_names.hpp"
#include "files/ha_header_list.hpp"
#include "files/layout_conversion.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errstr.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/log_file.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

// The line buffers of the closing lines.
constexpr size_t kLineBuf = 75;
constexpr size_t kReportErrorBuf = 100;

void terminal(const std::string& line) { KQTOWE("t", 0, "x", line); }

std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The file named for deletion on success ("?o") or on error ("?e"):
// deleted when the run ended that way, kept otherwise.
void delete_on_end(bool on_success, Chr err) {
  bool on = false;
  int32_t unit = 0;
  Text<512> name;
  KQDFRO(on_success ? "?o" : "?e", on, unit, name, err);
  if (!on) return;
  if (isfatal(err) == on_success) {
    CLSEQ(unit, "keep", err);
    return;
  }
  terminal(" ");
  terminal(on_success ? "(Ran ok so deleting specified file)"
                      : "(Ran with error so deleting specified file)");
  terminal("(Specified file is " + name.str());
  CLSEQ(unit, "delete", err);
}

// The closing lines: how the run ended, its warnings, and (`log_notes`)
// why a log named for the run was not replaced or made.
std::vector<std::string> closing_lines(CChr err, bool log_notes) {
  std::vector<std::string> lines;
  // 9, 10. The completion line.
  lines.emplace_back(" ");
  lines.emplace_back(isfatal(err) ? " (The program terminated with an error.)"
                                  : " (The program has completed without error.)");

  // 11. The warning summary.
  int32_t warnings = 0;
  KQWRN("hm", warnings);
  if (warnings > 0) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%9d", static_cast<int>(warnings));
    if (n == 9) {
      lines.push_back(cut(std::string(" (There were ") + buf + " warnings.)", kLineBuf));
    } else {
      lines.emplace_back(" (There have been warnings.)");
    }
    lines.emplace_back(" (If you have a LOG file, search for '%%W' to see them.)");
    if (iswarning(err)) {
      const int32_t l = err.len_trim() > 3 ? err.len_trim() : 3;
      lines.emplace_back(" (The last was:");
      lines.push_back(cut("  '" + err.sub(3, l).str() + "')", kLineBuf));
    }
  }

  // 12.
  lines.emplace_back(" ");
  if (!log_notes || !KQBAS1::LOGDEF) return lines;

  // A log named for the run that existed already is replaced only once
  // the files the run reads are known; a run stopped before then leaves
  // it as it was, and says so, since it may hold an earlier run's end.
  const std::string named = KQBAS1::LOGFIL.trimmed();
  if (!KQBAS1::LOGTRY) {
    lines.push_back(" (Log file '" + named + "' was not replaced: the run");
    lines.emplace_back("  stopped before the files it reads were known. Its log is the file below.)");
  } else if (unitio::exists(named)) {
    // (Refused, as a file the run reads, or stopped by a signal.)
    lines.push_back(" (Log file '" + named + "' was not replaced: the run stopped");
    lines.emplace_back("  before it could replace it. Its log is the file below.)");
  } else {
    // (Stopped between the old file's removal and the new one's making.)
    lines.push_back(" (Log file '" + named + "' was not made: the run stopped");
    lines.emplace_back("  before it could make it. Its log is the file below.)");
  }
  return lines;
}

// A second call while the stop is running (a fault on the way out) ends
// the process at once.
bool g_stopping = false;

}  // namespace

void KQSTOP(Chr err) {
  if (g_stopping) platform::exit_process(isfatal(err) ? 1 : 0);
  g_stopping = true;

  // 1. The run is stopping: the routines that close files and write the
  // log stay quiet about further failures from here on.
  KQSSTP(true);

  // 2. Duplicate headers found under a policy that let the run go on.
  {
    Text<1> policy, occurred;
    KQDPHS("m", policy, occurred, 0, err);
  }

  // 3. Floating-point problems not reported yet.
  bool any = false;
  Text<128> problems;
  KQAPRB(true, any, problems, err);
  if (any) {
    terminal("%% Have encountered the arithmetic problem:");
    terminal(problems.trimmed());
    if (!isfatal(err)) err.assign("E-Arithmetic problem");
  }

  // 4. The Stored-input file.
  {
    Text<1> state;
    int32_t unit = 0;
    KQSTI(state, unit, err);
    if (state.at(1) != 'n') {
      unitio::keep_what_reached(unit);
      CLSEQ(unit, "keep", err);
    }
  }

  // 5. The file storing the inputs.
  {
    bool storing = false;
    int32_t unit = 0;
    KQSIF(storing, unit, err);
    if (storing) {
      KQIEFN(0, unit, "Inputs are stored on file", err);
      unitio::keep_what_reached(unit);
      CLSEQ(unit, "keep", err);
    }
  }

  // 6, 7. The files to delete when the run ends without or with an error.
  delete_on_end(true, err);
  delete_on_end(false, err);

  // 8. A run that wrote to its log alone shows its closing lines on the
  // terminal too.
  Text<1> logmode;
  int32_t logunit = 0;
  KQLOG(logmode, logunit, err);
  bool silent = false;
  KQSIL(silent, err);
  // A silent run ("-los") whose named log was never made (it could not be
  // opened, or the run stopped before) logs to its temporary log, whose name
  // the user never saw: its end is shown and the file named, as without
  // "-los" (the run had ended with status 1 and nothing said anywhere).
  if (silent && logunit > 0 && logunit == temporary_log_unit() && KQBAS1::LONCML) silent = false;
  const char mode = logmode.at(1);
  if (!silent && mode == 'l') KQSLOG(true, logunit, "b", err);

  // 13 (first part). Whether the log is kept, and named, at the end: a run
  // that ends before its log was settled (an error during the start-up or
  // the options) still logs to the temporary log: that goes, unless the
  // user asked to keep it or the report file names it as the log.  Only
  // when the terminal has had the same lines: a run logging to the file
  // alone keeps it, as it is the only record of what went wrong.
  bool report_named = false;
  {
    int32_t unit = 0;
    KQRPT(report_named, unit, err);
  }
  // (A temporary log standing in for a named log not yet replaced is the
  // run's log: it is kept, and named.)
  const bool temporary = logunit > 0 && logunit == temporary_log_unit() &&
                         !temporary_log_kept() && !report_named && !KQBAS1::LOGDEF;
  const bool keep_log = (mode == 'l' || mode == 'b') && !(mode == 'b' && temporary);

  if (!keep_log) {
    for (const std::string& line : closing_lines(err, false)) terminal(line);
    if (mode == 'b') {
      KQSLOG(false, logunit, " ", err);
      CLSEQ(logunit, "delete", err);
    }
  } else {
    // A kept log takes its closing lines, and the line saying when the run
    // ended, before the terminal is told how the run ended: its last
    // buffers reach the file first, so that a log cut by a full disk (or a
    // file size limit) makes the run end with an error that the terminal
    // shows, never a run that said it completed without error and then
    // failed at the log's close.  The failure is reported on the terminal
    // alone (the log takes no more lines).
    const bool was_fatal = isfatal(err);
    KQSLOG(false, logunit, " ", err);
    // (The first failed write's status: a line that fails inside the
    // buffer's write loses the buffer, and a flush after it finds nothing
    // to write.)
    int32_t st = 0;
    const auto to_log = [&st, logunit](const char* mode, const std::string& line) {
      const int32_t w = KQTOWE("f", logunit, mode, line);
      if (st == 0) st = w;
    };
    for (const std::string& line : closing_lines(err, !silent)) to_log("x", line);
    Text<40> when;
    KQTDC(when, err);
    to_log("a", " ");
    to_log("a", cut(" This run ended " + when.trimmed(), kLineBuf));
    // A run that failed already keeps its own error: the log's failure is
    // reported beside it (a full disk that stopped the run also cuts its
    // log, which then lacks the error the terminal shows).
    bool log_failed = false;
    if (unitio::connected(logunit)) {
      if (st == 0) st = unitio::flush(logunit);
      if (st == 0 && unitio::writes_lost(logunit)) st = EIO;
      if (st != 0) {
        // (Reported once: a log that filled up mid-run was reported then.)
        ErrText own;
        if (write_failure_reported(logunit)) {
          KQSWER(true);
          if (!was_fatal) err.assign("E-WRITE ERROR");
        } else {
          KQWERR(logunit, st, was_fatal ? own : err);
        }
        log_failed = true;
      }
    }
    // The terminal had the lines the log had, when it had them: all but a
    // silent run logging to the file alone, unless that file failed.
    if (mode == 'b' || !silent || log_failed) {
      for (const std::string& line : closing_lines(err, !silent)) terminal(line);
    }
    // (Not a log cut short: the failure above named it.)
    if (!silent && !log_failed) KQIEFN(0, logunit, "Output has also been written to log file", err);
    // (What reached a log is kept, even when a full disk stopped the rest.)
    unitio::keep_what_reached(logunit);
    CLSEQ(logunit, "keep", err);
  }

  // 14. The report file: the end status.
  {
    bool report = false;
    int32_t unit = 0;
    KQRPT(report, unit, err);
    if (report) {
      if (isfatal(err)) {
        KQTOWE("f", unit, "a", "Status = error");
        KQTOWE("f", unit, "a", cut("Error = " + CChr(err).trimmed(), kReportErrorBuf));
      } else {
        KQTOWE("f", unit, "a", "Status = ok");
      }
      unitio::keep_what_reached(unit);
      CLSEQ(unit, "keep", err);
    }
  }

  // The run's own copies of files converted from the plain record layout
  // are not left behind.
  converted_copies_remove();
  // Nor files made to take an existing file's name that never took it.
  deferred_files_remove();

  // 15.
  platform::exit_process(isfatal(err) ? 1 : 0);
}

}  // namespace qm
