// The command line.  The program names its files there: "-cmf" a Command
// file, "-sti" a Stored-input file, "-log" a log file (output to the
// terminal and the log), "-lon" a log file only, "-los" as "-lon" and silent
// from the start.  Keys are case-blind and each is followed by a file name,
// which may be in double quotes; a log file may be named "%sti", "#sti.ext",
// "%cmf" or "#cmf.ext" after the Stored-input or Command file.
#pragma once

#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The longest command line the program takes.
inline constexpr int32_t kCommandLineLen = 1024;

// Records the program's arguments (argv[1] ... argv[argc-1]); the main
// program calls it first.  Tests give the arguments as a list.
void set_command_line(int argc, const char* const* argv);
void set_command_line(const std::vector<std::string>& args);

// The arguments as one text: joined by single blanks, an argument holding a
// blank or a tab (or nothing) in double quotes.  Blank when there are none.
// A command line longer than the field: "E-Command line too long".
void KQCML(Chr line, Chr err);

// Reads the command line into the outputs (all cleared first) and sets the
// silent position of the run-control string; "-los" also turns the log mode
// of the temporary log from "b" into "l".  program: the program kind, which
// decides whether "-cmf" is allowed.
void KQPCML(CChr program, bool& logcml, bool& loncml, Chr logfil, bool& sticml, Chr stifil,
            bool& cmfcml, Chr cmdfil, Chr err);

}  // namespace qm
