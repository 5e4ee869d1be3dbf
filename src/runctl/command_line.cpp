// The command line: the arguments joined into one text and read as keys
// with file names.
#include "runctl/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

std::vector<std::string>& arguments() {
  static std::vector<std::string> args;
  return args;
}

// An argument as it stands in the joined line: in double quotes when it
// holds a blank or a tab or is empty, so that the word scanner gives it
// back whole.  An argument already in double quotes (a script that quotes
// the names it passes) stands as it is: quoted again it would be an empty
// name followed by stray words.
std::string quoted(const std::string& a) {
  if (a.size() >= 2 && a.front() == '"' && a.back() == '"') return a;
  if (a.empty() || a.find_first_of(" \t") != std::string::npos) return "\"" + a + "\"";
  return a;
}

// Whether a lower-case word begins with a key and a blank ("-cmf", alone
// or before its file name in one argument).
bool key_word(CChr word) {
  const CChr tail = word.sub(2, 5);
  return word.at(1) == '-' &&
         (eq(tail, "log ") || eq(tail, "lon ") || eq(tail, "los ") || eq(tail, "sti ") || eq(tail, "cmf "));
}

}  // namespace

void set_command_line(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  set_command_line(args);
}

void set_command_line(const std::vector<std::string>& args) { arguments() = args; }

void KQCML(Chr line, Chr err) {
  line.blank_out();
  std::string joined;
  for (const std::string& a : arguments()) {
    if (!joined.empty()) joined += ' ';
    joined += quoted(a);
  }
  // A line that does not fit is refused: cut, it would name other files.
  if (static_cast<int64_t>(joined.size()) > line.len()) {
    KQTO1(R"(\n \%\% The command line is longer than %i characters.)", " ", line.len(), err);
    if (failed(err, "KQCML")) return;
    error_return("E-Command line too long", "KQCML", err);
    return;
  }
  line.assign(joined);
}

void KQPCML(CChr program, bool& logcml, bool& loncml, Chr logfil, bool& sticml, Chr stifil,
            bool& cmfcml, Chr cmdfil, Chr err) {
  logcml = loncml = sticml = cmfcml = false;
  logfil.blank_out();
  stifil.blank_out();
  cmdfil.blank_out();
  bool silent = false;

  Text<kCommandLineLen> line;
  KQCML(line, err);
  if (failed(err, "KQPCML")) return;

  if (!line.blank()) {
    int32_t start = 1;
    for (;;) {
      bool found = false;
      int32_t ws = 0, we = 0;
      KQGNWL(line, start, found, ws, we, err);
      if (failed(err, "KQPCML")) return;
      if (!found) break;
      Text<kCommandLineLen> word(line.sub(ws, we));
      ZPTRCS(word, "lower", err);
      if (failed(err, "KQPCML")) return;
      if (!key_word(word)) {
        // (The word whole: one argument holding a blank stands in quotes in
        // the joined line.)
        bool whole = false;
        int32_t gs = 0, ge = 0;
        KQGNW3(line, ws, false, " ", true, whole, gs, ge, err);
        if (failed(err, "KQPCML")) return;
        Text<kCommandLineLen> given(whole ? line.sub(gs, ge) : line.sub(ws, we));
        KQOMQ(given, err);
        if (failed(err, "KQPCML")) return;
        ZPTRCS(given, "lower", err);
        if (failed(err, "KQPCML")) return;
        KQTO2(R"(\n \%\% Unexpected word '%t' on the command line;)",
              R"(\n  expecting -log, -lon, -sti or -cmf.)", given, " ", 0, 0, err);
        if (failed(err, "KQPCML")) return;
        // A key and its file name given as one argument ("$OPTS" quoted in
        // a script; not two arguments that quotes of their own joined).
        const std::string whole_word = given.trimmed();
        const bool one_argument = std::any_of(arguments().begin(), arguments().end(), [&](const std::string& a) {
          std::string low = a;
          std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
          return low == whole_word;
        });
        if (one_argument && key_word(given)) {
          KQTO("  (It is one argument: give the key and the file name as two.)", err);
          if (failed(err, "KQPCML")) return;
        }
        error_return("E-Unexpected word on command line", "KQPCML", err);
        return;
      }
      const Text<4> typed(word.sub(1, 4));
      Text<3> k(word.sub(2, 4));
      if (eq(k, "los")) {
        silent = true;
        k = "lon";
      }

      // The file name: the next word, a quoted name whole.
      KQGNW3(line, we + 1, false, " ", true, found, ws, we, err);
      if (failed(err, "KQPCML")) return;
      Text<kCommandLineLen> name;
      if (found) {
        name = line.sub(ws, we);
        KQOMQ(name, err);
        if (failed(err, "KQPCML")) return;
        start = we + 1;
      }
      // A name that is empty once its quotes are gone names no file.
      if (!found || name.blank() || eq(name, "\"\"")) {
        KQTO2(R"(\n \%\% Expected a file name to follow '%t' %s.)", R"(\x)", typed,
              "on the command line", 0, 0, err);
        if (failed(err, "KQPCML")) return;
        error_return("E-File name missing on command line", "KQPCML", err);
        return;
      }
      if (name.len_trim() > KQBAS1::kNameLen || name.len_trim() > logfil.len()) {
        KQTO2(R"(\n \%\% The file name after '%t' is longer than %i characters.)", R"(\x)",
              typed, " ", KQBAS1::kNameLen, 0, err);
        if (failed(err, "KQPCML")) return;
        error_return("E-File name too long on command line", "KQPCML", err);
        return;
      }

      auto repeated = [&]() {
        KQTO1(R"(\n \%\% "-%t" appears twice on the command line.)", k, 0, err);
        if (failed(err, "KQPCML")) return;
        error_return("E-Repeated key on command line", "KQPCML", err);
      };
      auto both_sti_cmf = [&]() {
        KQTO(R"(\n \%\% Both "-sti" and "-cmf" appear on the command line.)", err);
        if (failed(err, "KQPCML")) return;
        error_return("E-sti and cmf both on command line", "KQPCML", err);
      };

      if (eq(k, "sti")) {
        if (sticml) return repeated();
        if (cmfcml) return both_sti_cmf();
        sticml = true;
        stifil.assign(name);
      } else if (eq(k, "cmf")) {
        if (cmfcml) return repeated();
        if (sticml) return both_sti_cmf();
        Text<8> prog(program);
        if (!(eq(prog, "DRUMEL") || eq(prog, "FOTRA") || eq(prog, "ZVPROG"))) {
          KQTO1(R"(\n \%\% "-cmf" cannot appear on the command line %s.)", "with this program", 0,
                err);
          if (failed(err, "KQPCML")) return;
          error_return(R"(E-"-cmf" not allowed here on command line)", "KQPCML", err);
          return;
        }
        cmfcml = true;
        cmdfil.assign(name);
      } else {
        const bool is_log = eq(k, "log");
        bool& same = is_log ? logcml : loncml;
        const bool other = is_log ? loncml : logcml;
        if (same) return repeated();
        if (other) {
          KQTO(R"(\n \%\% Both "-log" and "-lon" appear on the command line.)", err);
          if (failed(err, "KQPCML")) return;
          error_return("E-log and lon both on command line", "KQPCML", err);
          return;
        }
        same = true;
        logfil.assign(name);
        Text<4> head(name.sub(1, 4));
        ZPTRCS(head, "lower", err);
        if (failed(err, "KQPCML")) return;
        const bool by_sti = eq(head, "%sti") || eq(head, "#sti");
        const bool by_cmf = eq(head, "%cmf") || eq(head, "#cmf");
        if (by_sti || by_cmf) {
          const bool given = by_sti ? sticml : cmfcml;
          if (!given) {
            KQTO2(by_sti ? R"(\n \%\% "-log %t" can only appear after "-sti" part of )"
                         : R"(\n \%\% "-log %t" can only appear after "-cmf" part of )",
                  "the command line.", name, " ", 0, 0, err);
            if (failed(err, "KQPCML")) return;
            error_return(by_sti ? R"(E-Need "-sti" first)" : R"(E-Need "-cmf" first)", "KQPCML",
                         err);
            return;
          }
          const CChr base = by_sti ? CChr(stifil) : CChr(cmdfil);
          // "%..." takes ".log"; "#..." the rest of the name as it was given
          // (up to its last non-blank).
          const CChr suffix = head.at(1) == '%' ? CChr(".log") : name.sub(5, name.len_trim());
          // (Made whole first: a name longer than a file name may have is
          // the user's, refused in words, never an error of the program.)
          Text<2 * KQBAS1::kNameLen> whole;
          KQCFE(base, suffix, whole, err);
          if (failed(err, "KQPCML")) return;
          const int32_t wl = whole.len_trim();
          if (wl > KQBAS1::kNameLen || wl > logfil.len()) {
            KQTOG("t", 0, R"(\n \%\% The log file name \b'%t'\b made from the Command or Stored-input file's)",
                  R"(\n  name \b'%t'\b would have %i characters, more than the %i a file name may have.)",
                  R"(\n  Give a shorter name, or run in a folder with a shorter path.)", name.sub(1, name.len_trim()),
                  base.sub(1, std::max(base.len_trim(), 1)), " ", wl, std::min(KQBAS1::kNameLen, logfil.len()), 0.0f,
                  0.0f, err);
            if (failed(err, "KQPCML")) return;
            error_return("E-Log file name too long", "KQPCML", err);
            return;
          }
          logfil.assign(whole.sub(1, wl));
        }
      }
    }

    if ((logcml || loncml) && !sticml && !cmfcml) {
      KQTO2(R"(\n \%\% Cannot have "-log" or "-lon" on the command\n%s.)", R"(\x)",
            R"(   line without having "-sti" or "-cmf" also)", " ", 0, 0, err);
      if (failed(err, "KQPCML")) return;
      error_return("E-log/lon without sti/cmf", "KQPCML", err);
      return;
    }
    if (silent) {
      // The temporary log of the start-up is running; from now on output
      // goes to it alone.
      Text<1> mode;
      int32_t unit = 0;
      KQLOG(mode, unit, err);
      if (failed(err, "KQPCML")) return;
      if (mode.at(1) != 'b') {
        internal_error("E-Unexpected TLOGCH", "KQPCML", err);
        return;
      }
      KQSLOG(true, unit, "l", err);
      if (failed(err, "KQPCML")) return;
    }
  }
  KQSSIL(silent);
}

}  // namespace qm
