/*
 * Keeps the log file from sharing a name with an output of the Command file, through the register
 * of planned outputs: the function looks the log's name up there, and the class adds entries for
 * its own lifetime.
 */
#include "driver/log_beside_outputs.hpp"

#include <string>

#include "output/outputs_named_twice.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/input_files.hpp"
#include "runctl/startup.hpp"

namespace qm {

void refuse_log_named_as_output(Chr err) {
  // (A log that existed is made new later, and refused there as a new file.)
  if (!KQBAS1::LOGCML || KQBAS1::LOGDEF) return;
  const std::string name = KQBAS1::LOGFIL.trimmed();
  const RUNINP::Input* out = planned_output_at(name);
  if (out == nullptr) return;
  KQTOG("t", 0, R"(\n \%\% The log file \b'%t'\b named on the command line is also)", R"(\n  %t.)",
        R"(\n  (Give each of them a name of its own.))", CChr(name), out->what, " ", 0, 0, 0.0f, 0.0f, err);
  // If writing the message fails, err keeps that failure's code.
  if (isfatal(err)) return;
  error_return("E-One file named as two outputs", "refuse_log_named_as_output", err);
}

OutputsPlannedForTheLog::OutputsPlannedForTheLog() {
  for (const auto& [name, what] : keep_command_file_outputs()) {
    note_planned_output(name, what, "The run makes it later.");
    names_.push_back(name);
  }
}

OutputsPlannedForTheLog::~OutputsPlannedForTheLog() {
  // Uses the stored names, so the entries removed match those the constructor noted.
  for (const std::string& name : names_) forget_planned_output(name);
}

}  // namespace qm
