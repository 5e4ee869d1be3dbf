// The basic options: one selection or deselection, the end of a selection,
// the start-up's selection from the command line or the menu, the menu
// itself and the DEBUG switches.
#include "runctl/basic_options.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "files/ask_file_names.hpp"
#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/help_options.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/log_file.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// Kept between calls: the units of the Stored-input, storing and log files
// and the log mode chosen for the log file.
struct Kept {
  int32_t sti_unit = 0;
  int32_t sif_unit = 0;
  int32_t log_unit = 0;
  char log_mode = 'b';
};
Kept g_kept;

constexpr const char* kNonRecovery = "E-Unexpected input in non-recovery mode";

bool fatal_stop(CChr routine, Chr err) {
  err.assign(kNonRecovery);
  PERETM(routine, err);
  return true;
}

// Gives a unit back to the pool.
void give_back(int32_t unit, Chr err) {
  int32_t u = unit;
  KQUNIT("end", u, err);
}

// The question whether output goes to the terminal and the log or to the
// log only; 'b' or 'l'.
char ask_log_mode(Chr err) {
  KQTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
        " and the log file   [B]", "([B] is the default)", 0, 0, err);
  if (failed(err, "KQPBOP")) return 'b';
  Text<1> answer;
  ANSCK(answer, "bl ", err);
  if (failed(err, "KQPBOP")) return 'b';
  return answer.at(1) == 'l' ? 'l' : 'b';
}

// The first lines of a new report file after its heading.
void report_lines(int32_t unit, Chr err) {
  const int32_t release = KQRCONM::number(14);
  if (release > 0) {
    KQTOG("f", unit, "KQVer Large = %i", R"(\x)", R"(\x)", " ", " ", " ", release, 0, 0.0f, 0.0f,
          err);
    if (failed(err, "KQPBOP")) return;
  }
  int32_t version = 0;
  KQPVI(version);
  if (version > 0) {
    KQTOG("f", unit, "PRVer Integer = %i", R"(\x)", R"(\x)", " ", " ", " ", version, 0, 0.0f, 0.0f,
          err);
    if (failed(err, "KQPBOP")) return;
  }
  Text<6> build;
  KQCCMP(build, err);
  KQTOG("f", unit, "Compiler = %t", R"(\x)", R"(\x)", build, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQPBOP")) return;
  const bool path_known = KQBAS1::PROGRAMFULLPATHNAMEKNOWN;
  KQTOG("f", unit, "Full path name of EXE known = %t", R"(\x)", R"(\x)", path_known ? "yes" : "no",
        " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQPBOP")) return;
  if (path_known) {
    KQTOG("f", unit, "Full path name of EXE = %t", R"(\x)", R"(\x)", KQBAS1::PROGRAMFULLPATHNAME,
          " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "KQPBOP")) return;
  }
  const bool dir_known = KQBAS1::CURRENTDIRECTORYKNOWN;
  KQTOG("f", unit, "Current directory known = %t", R"(\x)", R"(\x)", dir_known ? "yes" : "no", " ",
        " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "KQPBOP")) return;
  if (dir_known) {
    KQTOG("f", unit, "CurrentDirectory = %t", R"(\x)", R"(\x)", KQBAS1::CURRENTDIRECTORY, " ", " ",
          0, 0, 0.0f, 0.0f, err);
    if (failed(err, "KQPBOP")) return;
  }
}

// A stored answer the file that stores inputs may have to give back: its
// first word (before blanks or a comment), in any case or exactly.
struct StoredAnswer {
  std::string word;
  bool any_case;
};

bool is_answer(const std::string& line, const StoredAnswer& a) {
  const size_t first = line.find_first_not_of(" \t");
  std::string word;
  if (first != std::string::npos) {
    const size_t last = line.find_first_of(" \t!", first);
    word = line.substr(first, last == std::string::npos ? last : last - first);
  }
  if (a.any_case)
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == a.word;
}

// Takes the last lines of the file that stores inputs out of it when they
// are these answers, in order; else leaves the file as it is.  (A refused
// answer: read again, the file would not replay the run; "sti" and its
// file's name: the file gets that file's answers as they are read.)
void take_out_last_answers(int32_t unit, const std::vector<StoredAnswer>& answers) {
  const int64_t end = unitio::tell(unit);
  int64_t start = end;
  bool ok = end > 0;
  for (size_t k = answers.size(); ok && k-- > 0;) {
    ok = start > 0 && unitio::seek(unit, start) == 0 && unitio::backspace_line(unit) == 0;
    if (!ok) break;
    start = unitio::tell(unit);
    std::string line;
    ok = unitio::read_line(unit, line) == 0 && is_answer(line, answers[k]);
  }
  if (ok && unitio::seek(unit, start) == 0 && unitio::truncate_here(unit) == 0) return;
  unitio::seek(unit, end);
}

// Select "sti" or "asi".
void select_stored_input(bool add, bool& batch, Chr sti, bool& storing, bool logging, Chr status,
                         Chr err) {
  if (sti.first() != 'n') {
    // (An incomplete file the terminal now completes: the answers come from
    // the terminal and are added to that file.  Refused there at the
    // terminal, the menu going on, and the answer just stored taken out
    // again: it had been fatal, said of input from a file, and kept.)
    Text<1> reading;
    int32_t sti_unit = 0;
    KQSTI(reading, sti_unit, err);
    if (failed(err, "KQPBOP")) return;
    if (reading.at(1) == 'n') {
      bool stored = false;
      int32_t store_unit = 0;
      KQSIF(stored, store_unit, err);
      if (failed(err, "KQPBOP")) return;
      if (stored && store_unit > 0) take_out_last_answers(store_unit, {{add ? "asi" : "sti", true}});
      KQTO(" The answers are being added to an incomplete Stored-input file.", err);
      if (failed(err, "KQPBOP")) return;
      status.assign("(Adding to incomplete Stored-input file)");
      return;
    }
    KQTO(" Input is already being taken from a Stored-input file.", err);
    if (failed(err, "KQPBOP")) return;
    fatal_stop("KQPBOP", err);
    return;
  }
  const bool from_command_line = !add && KQBAS1::STICML;
  char mode = 'b';
  if (!add && logging) {
    if (from_command_line) {
      mode = KQBAS1::LONCML ? 'l' : 'b';
    } else {
      mode = ask_log_mode(err);
      if (isfatal(err)) return;
    }
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  if (!from_command_line) {
    KQTO(R"(\n STORED-INPUT FILE TO USE)", err);
    if (failed(err, "KQPBOP")) return;
  }
  KQSECI(false);
  bool ok = false;
  Text<KQBAS1::kNameLen> name;
  if (from_command_line) {
    KQTO1(R"(\n (Opening Stored-input file '%t'))", KQBAS1::STIFIL, 0, err);
    if (failed(err, "KQPBOP")) return;
    OPFLPN(unit, KQBAS1::STIFIL, "old", "formatted", ok, err);
    name = KQBAS1::STIFIL;
  } else if (!add) {
    OPFILE(unit, "old", "formatted", name, ok, err);
  } else {
    KQUNIT("w512", unit, err);
    if (failed(err, "KQPBOP")) return;
    OPFILE(unit, "wro", "formatted", name, ok, err);
  }
  KQSECI(true);
  if (failed(err, "KQPBOP")) return;
  if (ok) KQBAS1::STIFIL = name;

  if (!ok) {
    status.assign("(Not taking inputs from a Stored-input file)");
    if (batch) {
      fatal_stop("KQPBOP", err);
      return;
    }
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    return;
  }
  g_kept.sti_unit = unit;
  if (!add) {
    status.assign("Taking inputs from a Stored-input file");
    sti.assign("u");
    bool on = false;
    int32_t store_unit = 0;
    KQSIF(on, store_unit, err);
    if (failed(err, "KQPBOP")) return;
    if (on && store_unit > 0 && !from_command_line)
      take_out_last_answers(store_unit, {{"sti", true}, {name.trimmed(), false}});
    if (logging) {
      g_kept.log_mode = mode;
      int32_t logunit = g_kept.log_unit;
      if (KQBAS1::LOGDEF) {
        // The log file is made once the run's inputs are known; till then
        // the temporary log is the log, and the file opens in this mode.
        KQBAS1::LOGDEFMODE = mode;
        Text<1> now;
        KQLOG(now, logunit, err);
        if (failed(err, "KQPBOP")) return;
      }
      KQSLOG(true, logunit, CChr(&mode, 1), err);
      if (failed(err, "KQPBOP")) return;
    }
  } else {
    status.assign("Adding to incomplete Stored-input file");
    sti.assign("a");
    bool on = false;
    int32_t store_unit = 0;
    KQSIF(on, store_unit, err);
    if (failed(err, "KQPBOP")) return;
    if (on) {
      // The answers typed after the file's end go into the file itself.
      CLSEQ(store_unit, "delete", err);
      if (failed(err, "KQPBOP")) return;
      give_back(store_unit, err);
      if (failed(err, "KQPBOP")) return;
      KQSSIF(false, store_unit);
    }
    storing = false;
  }
  KQSSTI(sti, unit, err);
  if (failed(err, "KQPBOP")) return;
  batch = true;
  KQSREC(false);
}

// Select "sif".
void select_storing(bool& batch, CChr sti, bool& storing, Chr status, Chr err) {
  const bool batch_like = batch || sti.first() != 'n';
  // A second file would take the inputs from here on, the first left open,
  // unnamed and cut short (read again, it then made the second afresh).
  // Refused as a second log is; at the terminal the menu goes on.  (Inputs
  // are stored on the menu's file, or on an incomplete Stored-input file
  // the terminal now completes; the answer just stored there is taken out
  // again: read again, it would make a file of the next answer's name.)
  bool stored = false;
  int32_t store_unit = 0;
  KQSIF(stored, store_unit, err);
  if (failed(err, "KQPBOP")) return;
  // (Nor while an incomplete file is read: the answers to come are added to
  // it, and a file chosen now would keep its first line alone.)
  Text<1> reading;
  int32_t sti_unit = 0;
  KQSTI(reading, sti_unit, err);
  if (failed(err, "KQPBOP")) return;
  if (storing || stored || reading.at(1) == 'a') {
    if (stored && store_unit > 0) take_out_last_answers(store_unit, {{"sif", true}});
    KQTO(" Inputs are already being stored on a file.", err);
    if (failed(err, "KQPBOP")) return;
    status.assign("(Inputs are already being stored on a file)");
    // (Fatal only while the answers come from a Stored-input file: one the
    // terminal completes takes them from the terminal now.)
    if (reading.at(1) != 'n') fatal_stop("KQPBOP", err);
    return;
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQUNIT("w512", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQTO(R"(\n FILE TO STORE INPUTS ON)", err);
  if (failed(err, "KQPBOP")) return;
  Text<KQBAS1::kNameLen> name;
  bool ok = false;
  OPFILE(unit, "nwk", "formatted", name, ok, err);
  if (failed(err, "KQPBOP")) return;
  if (!ok) {
    status.assign("(Not storing inputs on a file)");
    if (batch_like) {
      fatal_stop("KQPBOP", err);
      return;
    }
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    return;
  }
  status.assign("Storing inputs on a file");
  storing = true;
  g_kept.sif_unit = unit;
  KQSSIF(true, unit);
  batch = true;
  KQSREC(false);
  KQTOW("f", unit, "a", R"(bat  !  This runs the program in "batch" mode)", err);
  if (failed(err, "KQPBOP")) return;
}

// The temporary log, still the run's log, takes the output in mode
// ("l" alone, "b" beside the terminal).
void temporary_log_mode(CChr mode, Chr err) {
  Text<1> now;
  int32_t tmpunit = 0;
  KQLOG(now, tmpunit, err);
  if (failed(err, "KQPBOP")) return;
  KQSLOG(true, tmpunit, mode, err);
  if (failed(err, "KQPBOP")) return;
}

// What the options menu shows for a log in mode 'b' or 'l'.
const char* log_status(char mode) {
  return mode == 'l' ? "Sending output just to a log file"
                     : "Sending output to a log file (and the terminal)";
}

// The log file on `unit` takes over what the temporary log holds and
// becomes the run's log in `mode`.
void log_takes_over(int32_t unit, char mode, Chr err) {
  KQPLOG(unit, err);
  if (failed(err, "KQPBOP")) return;
  g_kept.log_unit = unit;
  g_kept.log_mode = mode;
  KQSLOG(true, unit, CChr(&mode, 1), err);
  if (failed(err, "KQPBOP")) return;
}

// Select "log".
void select_log(bool batch, CChr sti, bool storing, bool& logging, Chr status,
                CChr identification, bool& tmplog, Chr err) {
  const bool batch_like = batch || sti.first() != 'n';
  if (logging) {
    KQTO(" There is already a log file in use.", err);
    if (failed(err, "KQPBOP")) return;
    status.assign("(There is already a log file in use)");
    if (batch_like) fatal_stop("KQPBOP", err);
    return;
  }
  const bool named = KQBAS1::LOGCML || KQBAS1::LONCML;
  char mode = 'b';
  if (batch_like || storing) {
    if (KQBAS1::LOGCML) {
      mode = 'b';
    } else if (KQBAS1::LONCML) {
      mode = 'l';
    } else {
      bool recovery = false;
      KQREC(recovery, err);
      if (failed(err, "KQPBOP")) return;
      KQSREC(false);
      mode = ask_log_mode(err);
      KQSREC(recovery);
      if (isfatal(err)) return;
    }
  }
  // A named log that exists already may be a file the run reads, which
  // start-up does not know yet: it is made new later (open_deferred_log),
  // the temporary log serving till then.  One the run is known to read
  // now is refused at once.
  if (named && tmplog && unitio::exists(KQBAS1::LOGFIL.trimmed()) &&
      input_file_at(KQBAS1::LOGFIL.trimmed()) == nullptr) {
    KQTO1(R"(\n (Log file '%t' exists: it is replaced once the files\n  this run reads are known.))",
          KQBAS1::LOGFIL, 0, err);
    if (failed(err, "KQPBOP")) return;
    KQBAS1::LOGDEF = true;
    KQBAS1::LOGDEFMODE = mode;
    status.assign(log_status(mode));
    logging = true;
    // The temporary log is the log now; its end after the options leaves
    // it alone.
    tmplog = false;
    if (mode == 'l') temporary_log_mode("l", err);
    return;
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  bool ok = false;
  if (named) {
    KQTO1(R"(\n (Opening log file '%t'))", KQBAS1::LOGFIL, 0, err);
    if (failed(err, "KQPBOP")) return;
    OPFLPN(unit, KQBAS1::LOGFIL, "nwk", "formatted", ok, err);
  } else {
    KQTO(R"(\n FILE TO WRITE OUTPUT TO)", err);
    if (failed(err, "KQPBOP")) return;
    Text<KQBAS1::kNameLen> name;
    OPFILE(unit, "nwk", "formatted", name, ok, err);
    if (ok) KQBAS1::LOGFIL = name;
  }
  if (failed(err, "KQPBOP")) return;
  if (!ok) {
    status.assign("(Not sending output to a log file)");
    if (batch_like) {
      fatal_stop("KQPBOP", err);
      return;
    }
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    return;
  }
  status.assign(log_status(mode));
  logging = true;
  if (tmplog) {
    tmplog = false;
    log_takes_over(unit, mode, err);
    if (isfatal(err)) return;
  } else {
    g_kept.log_unit = unit;
    g_kept.log_mode = mode;
    KQSLOG(true, unit, CChr(&mode, 1), err);
    if (failed(err, "KQPBOP")) return;
    // A log file that does not take over the temporary log has a heading
    // of its own.
    log_heading(unit, identification, "KQPBOP", err);
    if (isfatal(err)) return;
  }
}

// Select "rpt".
void select_report(bool& report, Chr status, Chr err) {
  bool in_use = false;
  int32_t runit = 0;
  KQRPT(in_use, runit, err);
  if (failed(err, "KQPBOP")) return;
  if (in_use) {
    status.assign("Is already a report file open");
    return;
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQUNIT("w612", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQTO(R"(\n FILE TO WRITE REPORTS TO)", err);
  if (failed(err, "KQPBOP")) return;
  Text<KQBAS1::kNameLen> name;
  bool ok = false;
  OPFILE(unit, "nwk", "formatted", name, ok, err);
  if (failed(err, "KQPBOP")) return;
  if (!ok) {
    status.assign("(Not writing a report file)");
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    return;
  }
  status.assign("Writing a report file");
  report = true;
  KQTOW("f", unit, "a", "[Result]", err);
  if (failed(err, "KQPBOP")) return;
  KQSRPT(true, unit);
  report_lines(unit, err);
  if (isfatal(err)) return;
}

// Select "dro" or "dre".
void select_delete(bool on_success, Chr status, Chr err) {
  bool chosen = false;
  int32_t unit = 0;
  Text<512> name;
  KQDFRO(on_success ? "?o" : "?e", chosen, unit, name, err);
  if (failed(err, "KQPBOP")) return;
  if (chosen) {
    status.assign(on_success ? "DRO already chosen" : "DRE already chosen");
    return;
  }
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQTO(on_success ? R"(\n FILE TO DELETE IF RUN OK)" : R"(\n FILE TO DELETE IF RUN WITH ERROR)",
       err);
  if (failed(err, "KQPBOP")) return;
  bool ok = false;
  OPFILE(unit, "wro", "formatted", name, ok, err);
  if (failed(err, "KQPBOP")) return;
  if (!ok) {
    status.assign("(Could not open file to delete)");
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    return;
  }
  status.assign(on_success ? "Deleting specified file if run ok"
                           : "Deleting specified file if run with error");
  bool on = true;
  KQDFRO(on_success ? "so" : "se", on, unit, name, err);
  if (failed(err, "KQPBOP")) return;
}

}  // namespace

void KQBOP(CChr code, bool& isbasic, Chr /*err*/) {
  static const char* const kCodes[] = {"bat", "bpr", "sti", "sif", "log",
                                       "asi", "rpt", "klg", "dro", "dre"};
  isbasic = false;
  for (const char* c : kCodes) {
    if (eq(code, c)) isbasic = true;
  }
}

void KQPBOP(CChr sign, CChr code, bool& batch, bool& brief, Chr sti, bool& storing, bool& logging,
            Chr status, CChr identification, bool& tmplog, bool& report, bool& keep_tmplog,
            Chr err) {
  const bool select = eq(sign, "+");
  if (!select && !eq(sign, "-")) {
    internal_error("E-Unexpcted ONOFF", "KQPBOP", err);
    return;
  }
  const bool batch_like = batch || sti.first() != 'n';
  // Any other code, with either sign.
  auto invalid = [&]() {
    if (batch_like) {
      KQTO(R"(\n Invalid option)", err);
      if (failed(err, "KQPBOP")) return;
      fatal_stop("KQPBOP", err);
      return;
    }
    status.assign("Invalid option");
  };
  const Text<3> c(code);
  if (select) {
    if (eq(c, "sti") || eq(c, "asi")) {
      select_stored_input(eq(c, "asi"), batch, sti, storing, logging, status, err);
    } else if (eq(c, "sif")) {
      select_storing(batch, sti, storing, status, err);
    } else if (eq(c, "log")) {
      select_log(batch, sti, storing, logging, status, identification, tmplog, err);
    } else if (eq(c, "rpt")) {
      select_report(report, status, err);
    } else if (eq(c, "dro") || eq(c, "dre")) {
      select_delete(eq(c, "dro"), status, err);
    } else if (eq(c, "bat")) {
      batch = true;
      status.assign("Running in batch");
    } else if (eq(c, "bpr")) {
      brief = true;
      status.assign("Brief prompts");
    } else if (eq(c, "klg")) {
      keep_tmplog = true;
      keep_temporary_log(true);
      status.assign("Keeping temporary log file");
    } else {
      invalid();
    }
    return;
  }

  if (eq(c, "bat")) {
    batch = false;
    status.assign("Not running in batch");
  } else if (eq(c, "bpr")) {
    brief = false;
    status.assign("Full prompts");
  } else if (eq(c, "klg")) {
    keep_tmplog = false;
    keep_temporary_log(false);
    status.assign("Not keeping temporary log file");
  } else if (eq(c, "sti") || eq(c, "asi")) {
    const bool add = eq(c, "asi");
    if (sti.first() == 'n') {
      status.assign(add ? "Not adding to an incomplete Stored-input file"
                        : "Not taking inputs from a Stored-input file");
      return;
    }
    // (Typed at the terminal that completes an incomplete file, the answer
    // just stored there is taken out again before the run stops: left, the
    // completed file stopped every run that read it.)
    Text<1> reading;
    int32_t sti_unit = 0;
    KQSTI(reading, sti_unit, err);
    if (failed(err, "KQPBOP")) return;
    bool stored = false;
    int32_t store_unit = 0;
    KQSIF(stored, store_unit, err);
    if (failed(err, "KQPBOP")) return;
    if (reading.at(1) == 'n' && stored && store_unit > 0)
      take_out_last_answers(store_unit, {{add ? "-asi" : "-sti", true}});
    KQTO(add ? R"(\n Cannot turn off adding to Stored-input file.)"
             : R"(\n Cannot turn off Stored-input file input.)",
         err);
    if (failed(err, "KQPBOP")) return;
    fatal_stop("KQPBOP", err);
  } else if (eq(c, "sif")) {
    bool on = false;
    int32_t unit = 0;
    KQSIF(on, unit, err);
    if (failed(err, "KQPBOP")) return;
    // (The inputs stored on an incomplete Stored-input file the terminal
    // completes: that file is the user's, and is kept; the answer is taken
    // out of it again.  Deleted as a storing file, it was lost.)
    if (on && sti.first() == 'a') {
      take_out_last_answers(unit, {{"-sif", true}});
      KQTO(" The answers are being added to an incomplete Stored-input file: it is kept.", err);
      if (failed(err, "KQPBOP")) return;
      status.assign("(Adding to incomplete Stored-input file)");
      return;
    }
    status.assign("Not storing inputs on a file");
    if (on) {
      CLSEQ(unit, "delete", err);
      if (failed(err, "KQPBOP")) return;
      KQSSIF(false, unit);
      give_back(unit, err);
      if (failed(err, "KQPBOP")) return;
    }
    storing = false;
  } else if (eq(c, "log")) {
    status.assign("Not sending output to a log file");
    if (logging && KQBAS1::LOGDEF) {
      // A named log put off till the inputs are known was never made: the
      // file stays as it is, and the temporary log is the temporary log
      // again (ended with the options, as when no log is chosen).
      KQBAS1::LOGDEF = false;
      temporary_log_mode("b", err);
      if (isfatal(err)) return;
      tmplog = true;
    } else if (logging) {
      const int32_t unit = g_kept.log_unit;
      KQSLOG(false, unit, " ", err);
      if (failed(err, "KQPBOP")) return;
      CLSEQ(unit, "delete", err);
      if (failed(err, "KQPBOP")) return;
      give_back(unit, err);
      if (failed(err, "KQPBOP")) return;
    }
    logging = false;
  } else if (eq(c, "rpt")) {
    bool on = false;
    int32_t unit = 0;
    KQRPT(on, unit, err);
    if (failed(err, "KQPBOP")) return;
    if (on) {
      CLSEQ(unit, "delete", err);
      if (failed(err, "KQPBOP")) return;
      KQSRPT(false, unit);
      give_back(unit, err);
      if (failed(err, "KQPBOP")) return;
    }
    status.assign("Not writing a Report file");
    report = false;
  } else {
    invalid();
  }
}

void KQPBOP(CChr sign, CChr code, BasicOptions& o, CChr identification, Chr err) {
  KQPBOP(sign, code, o.batch, o.brief, o.sti, o.storing, o.logging, o.status, identification,
         o.tmplog, o.report, o.keep_tmplog, err);
}

void KQSBOP(bool batch, bool brief, Chr err) {
  if (batch) KQSREC(false);
  if (brief) KQSFPR(false);
  bool report = false;
  int32_t unit = 0;
  KQRPT(report, unit, err);
  if (failed(err, "KQSBOP")) return;
  if (!report) return;
  Text<70> release;
  RELINF(release, err);
  KQTOW("f", unit, "a", "Release = " + release.sub(19, 70).trimmed(), err);
  if (failed(err, "KQSBOP")) return;
  Text<1> state;
  int32_t sti_unit = 0;
  KQSTI(state, sti_unit, err);
  if (failed(err, "KQSBOP")) return;
  if (state.at(1) == 'u' || state.at(1) == 'a') {
    KQFNRP(state.at(1) == 'u' ? "STI file" : "ASI file", sti_unit, err);
    if (failed(err, "KQSBOP")) return;
  }
}

void KQDBOP(CChr title, CChr part, bool batch, bool brief, CChr sti, bool storing, bool logging,
            Chr err) {
  auto mark = [](bool on) { return on ? "-->" : "   "; };
  if (eq(part, "top")) {
    KQTO2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO2(R"(\n\n%s%s OPTIONS)", R"(\x)", std::string(19, ' '), title, 0, 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO1("%s ( --> indicates those in effect )", std::string(13, ' '), 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO2(R"(\n  %s BAT Run in batch         )", " %s STI Take inputs from a Stored-input file",
          mark(batch), mark(sti.first() == 'u'), 0, 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", mark(brief),
          mark(storing), 0, 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file",
          mark(logging), mark(sti.first() == 'a'), 0, 0, err);
    if (failed(err, "KQDBOP")) return;
  } else if (eq(part, "bot")) {
    KQTO1(R"(\n Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, err);
    if (failed(err, "KQDBOP")) return;
    KQTO1(R"( Redisplay options  : /%s\n)", "           Finish option selection : Carriage return",
          0, err);
    if (failed(err, "KQDBOP")) return;
  } else {
    internal_error("E-Unexpected PART", "KQDBOP", err);
  }
}

void KQCBOP(CChr identification, bool cmdonly, Chr err) {
  BasicOptions o;
  const bool keys = KQBAS1::STICML || KQBAS1::CMFCML;
  const bool named_log = KQBAS1::LOGCML || KQBAS1::LONCML;
  auto show_status = [&]() {
    KQTO1(R"(%t\n)", o.status, 0, err);
    return !failed(err, "KQCBOP");
  };
  auto show_menu = [&]() {
    KQDBOP("KORVANE", "top", o.batch, o.brief, o.sti, o.storing, o.logging, err);
    if (failed(err, "KQCBOP")) return false;
    KQDBOP("KORVANE", "bot", o.batch, o.brief, o.sti, o.storing, o.logging, err);
    return !failed(err, "KQCBOP");
  };

  bool menu = !keys;
  if (keys) {
    KQTO(R"(\n (Processing command line options.)\n)", err);
    if (failed(err, "KQCBOP")) return;
    o.batch = true;
    if (named_log) {
      KQPBOP("+", "log", o, identification, err);
      if (failed(err, "KQCBOP")) return;
      if (!show_status()) return;
    }
    if (KQBAS1::STICML) {
      KQPBOP("+", "sti", o, identification, err);
      if (failed(err, "KQCBOP")) return;
      if (!show_status()) return;
    }
    menu = !cmdonly;
  }
  if (menu) {
    if (!show_menu()) return;
    for (;;) {
      KQTO("Your selection >", err);
      if (failed(err, "KQCBOP")) return;
      Text<70> answer;
      KQINCS(answer, err);
      if (failed(err, "KQCBOP")) return;
      ZPTRCS(answer, "lower", err);
      if (failed(err, "KQCBOP")) return;
      if (answer.blank()) break;
      const char first = answer.at(1);
      if (first == '/' && answer.sub(2, 70).blank()) {
        if (!show_menu()) return;
        continue;
      }
      if (first == '?') {
        Text<70> text(answer.sub(2, 70));
        Text<3> code;
        KQHOP(text, 3, code, err);
        if (failed(err, "KQCBOP")) return;
        continue;
      }
      if (first == '-') {
        KQPBOP("-", answer.sub(2, 4), o, identification, err);
      } else {
        KQPBOP("+", answer.sub(1, 3), o, identification, err);
      }
      if (failed(err, "KQCBOP")) return;
      if (!show_status()) return;
    }
  }
  KQSBOP(o.batch, o.brief, err);
  if (failed(err, "KQCBOP")) return;
  if (!(cmdonly && !named_log)) {
    KQTLG(o.tmplog, o.keep_tmplog, err);
    if (failed(err, "KQCBOP")) return;
  }
}

void open_deferred_log(Chr err) {
  if (!KQBAS1::LOGDEF) return;
  // (Pending till the file is open: a run stopped before, even by a signal
  // while the old file was being removed, keeps its temporary log as its
  // log, and says so.)
  KQBAS1::LOGTRY = true;
  const char mode = KQBAS1::LOGDEFMODE;
  Text<1> now;
  int32_t tmpunit = 0;
  KQLOG(now, tmpunit, err);
  if (failed(err, "KQPBOP")) return;
  bool silent = false;
  KQSIL(silent, err);
  if (failed(err, "KQPBOP")) return;
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQPBOP")) return;
  KQTO1(R"(\n (Opening log file '%t'))", KQBAS1::LOGFIL, 0, err);
  if (failed(err, "KQPBOP")) return;
  bool ok = false;
  OPFLPN(unit, KQBAS1::LOGFIL, "nwk", "formatted", ok, err);
  if (failed(err, "KQPBOP")) return;
  if (!ok) {
    give_back(unit, err);
    if (failed(err, "KQPBOP")) return;
    error_return("E-Unable to open log file", "KQPBOP", err);
    return;
  }
  KQBAS1::LOGDEF = false;
  // The temporary log is copied as the terminal's log ("-lon" kept the
  // terminal quiet meanwhile), then the new file takes over.
  if (mode == 'l' && !silent) {
    KQSLOG(true, tmpunit, "b", err);
    if (failed(err, "KQPBOP")) return;
  }
  log_takes_over(unit, mode, err);
}

void hold_deferred_log(Chr err) {
  constexpr const char* kWho = "hold_deferred_log";
  if (!KQBAS1::LOGDEF) return;
  const std::string name = KQBAS1::LOGFIL.trimmed();
  // (Refused as the log's making refuses it, and said so at the run's end.)
  const bool refused = refuse_new_file(name, err);
  if (failed(err, kWho)) return;
  if (refused) {
    KQBAS1::LOGTRY = true;
    error_return("E-Unable to open log file", kWho, err);
    return;
  }
  note_planned_output(name, "the name of the log file of this run",
                      "The log file takes this name once the closure and the shocks are set.");
  KQBAS1::LOGWAIT = true;
}

void place_waiting_log(Chr err) {
  if (!KQBAS1::LOGWAIT) return;
  KQBAS1::LOGWAIT = false;
  // (Its own name is checked as a new file's: no longer a planned output.)
  forget_planned_output(KQBAS1::LOGFIL.trimmed());
  open_deferred_log(err);
  if (failed(err, "place_waiting_log")) return;
}

void KQDBSL(int32_t count, int32_t* switches, Chr err) {
  KQTO(R"(\n Setting DEBUG options)", err);
  if (failed(err, "KQDBSL")) return;
  for (int32_t i = 0; i < count; ++i) switches[i] = 0;
  constexpr int32_t kMaxList = 100;
  KQTO(R"(\n Enter the total number of DEBUG options:)", err);
  if (failed(err, "KQDBSL")) return;
  int32_t n = 0;
  KQBET(0, count < kMaxList ? (count > 0 ? count : 0) : kMaxList, n, err);
  if (failed(err, "KQDBSL")) return;
  KQTO(R"(\n Enter the list of DEBUG numbers:)", err);
  if (failed(err, "KQDBSL")) return;
  int32_t list[kMaxList] = {};
  KQINIA(kMaxList, list, 1, n, 1, err);
  if (failed(err, "KQDBSL")) return;
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, "KQDBSL")) return;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = list[i];
    if (k >= 1 && k <= count) {
      switches[k - 1] = 1;
      continue;
    }
    KQTO2(" DEBUG option number %i is %s", R"(\x)", "invalid and has been ignored.", " ", k, 0, err);
    if (failed(err, "KQDBSL")) return;
    if (!recovery) {
      error_return(kNonRecovery, "KQDBSL", err);
      return;
    }
  }
}

}  // namespace qm
