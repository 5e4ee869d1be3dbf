// The start-up of a run.
#include <cctype>
#include <string>

#include "files/unit_pool.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/clock.hpp"
#include "runctl/command_line.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/log_file.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The start day (day of the year) and year of the run, from the date
// DD-MON-YYYY; both stay -1 when the date cannot be read, which is no
// error of the start-up (only the run's clock then has no start day).
void start_date() {
  ErrText err;
  Text<11> date;
  KQDATE(date, err);
  if (isfatal(err)) return;
  bool day_ok = false, year_ok = false, month_ok = false;
  int32_t day = 0, year = 0, month = 0;
  KQCTIP(date.sub(1, 2), day_ok, day, err);
  if (isfatal(err)) return;
  KQCTIP(date.sub(8, 11), year_ok, year, err);
  if (isfatal(err)) return;
  KQCMN(date.sub(4, 6), month, month_ok, err);
  if (isfatal(err)) return;
  if (day_ok && year_ok && month_ok) {
    KQRCONM::number(49) = KQDNO(month, day, year);
    KQRCONM::number(50) = year;
  }
}

}  // namespace

void KQSTRT(CChr identification, CChr kind, int32_t version, Chr err) {
  // 1, 2.
  err.blank_out();
  run_control_clear();

  // 3.
  KQSPVI(version);
  KQSAPN(" ");
  Text<1> ch;
  int32_t line = 0, position = 0, count = 0;
  KQSTIL("b", "n", ch, line, position, count, err);
  if (failed(err, "KQSTRT")) return;

  // 4.
  start_date();

  // 5, 6.
  KQSPRN(kind, err);
  if (failed(err, "KQSTRT")) return;
  KQSSTP(false);
  KQWRN("st", 0);
  int32_t unit = 0;
  KQUNIT("begin", unit, err);
  if (failed(err, "KQSTRT")) return;

  // 7.
  run_control_starting_settings(err);
  if (failed(err, "KQSTRT")) return;

  // 8. From here on terminal output is copied to the temporary log.
  KQTLOG(identification, err);
  if (failed(err, "KQSTRT")) return;

  // 9.
  KQBAS1::LOGDEF = false;
  KQBAS1::LOGTRY = false;
  KQBAS1::LOGWAIT = false;
  KQPCML(kind, KQBAS1::LOGCML, KQBAS1::LONCML, KQBAS1::LOGFIL, KQBAS1::STICML, KQBAS1::STIFIL,
         KQBAS1::CMFCML, KQBAS1::CMDFIL, err);
  if (failed(err, "KQSTRT")) return;
  // The running program itself (its file, whatever the name or link it is
  // reached by), and the files the command line names to be read, before a
  // log file it names is made: no output of the run may replace them.
  if (const std::string exe = platform::program_path(); !exe.empty()) {
    note_input_file(exe, "the program this run is running ('" + exe + "')");
    // Its Auxiliary files beside it, which every run of it reads, as the
    // run finds them later: a file of the options menu ("sif", "rpt",
    // "log") chosen before that had replaced one and broken the program.
    note_auxiliary_inputs(auxiliary_root(exe), "this program");
  }
  if (KQBAS1::CMFCML) note_input_file(KQBAS1::CMDFIL.trimmed(), "the Command file of this run");
  if (KQBAS1::STICML) note_input_file(KQBAS1::STIFIL.trimmed(), "the Stored-input file of this run");

  // 10.
  if (KQBAS1::STICML || KQBAS1::LOGCML || KQBAS1::LONCML) {
    KQCBOP(identification, true, err);
    if (failed(err, "KQSTRT")) return;
  }

  // 11, 12.
  ECHPRV(identification, err);
  if (failed(err, "KQSTRT")) return;
  KQPNCD(err);
  if (failed(err, "KQSTRT")) return;
}

std::string auxiliary_root(const std::string& path) {
  if (path.size() <= 4) return path;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe" ? path.substr(0, path.size() - 4) : path;
}

void note_auxiliary_inputs(const std::string& root, const std::string& whose, const std::string& logical) {
  note_input_file(root + ".axs", "the Auxiliary Statement file of " + whose, logical);
  note_input_file(root + ".axt", "the Auxiliary Table file of " + whose, logical);
}

}  // namespace qm
