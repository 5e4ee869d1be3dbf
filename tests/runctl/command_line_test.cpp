// The command line: keys, file names, the log file named after the
// Stored-input or Command file, and the refusals.
#include "runctl/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

using coretest::Args;
using coretest::Screen;
using Lines = std::vector<std::string>;

struct Parsed {
  bool log = false, lon = false, sti = false, cmf = false;
  std::string logfil, stifil, cmdfil;
  std::string err;
};

// Runs KQPCML on the given arguments and gathers its results with trailing blanks removed. The
// Args object has to live until the call is over, since the arguments reach KQPCML through it and
// not as parameters.
Parsed parse(const std::vector<std::string>& args, const char* program = "ZVPROG") {
  Args a(args);
  Parsed p;
  ErrText err;
  Text<512> logfil("junk"), stifil("junk"), cmdfil("junk");
  // The flags start as true and the names as "junk", so an output that KQPCML leaves unset shows
  // up in the comparisons.
  p.log = p.lon = p.sti = p.cmf = true;
  KQPCML(program, p.log, p.lon, logfil, p.sti, stifil, p.cmf, cmdfil, err);
  p.logfil = logfil.trimmed();
  p.stifil = stifil.trimmed();
  p.cmdfil = cmdfil.trimmed();
  p.err = err.trimmed();
  return p;
}

TEST(CommandLine, EmptyLineSetsNothing) {
  Screen screen;
  // A value that is neither 'n' nor 's' proves that the parse itself sets this flag: 'n' normally,
  // 's' after "-los".
  KQRCONM::KQRCON.at(8) = '?';
  const Parsed p = parse({});
  EXPECT_EQ(p.err, "");
  EXPECT_FALSE(p.log || p.lon || p.sti || p.cmf);
  EXPECT_EQ(p.logfil + p.stifil + p.cmdfil, "");
  EXPECT_EQ(KQRCONM::KQRCON.at(8), 'n');
  EXPECT_TRUE(screen.lines().empty());
}

// One accepted line with the flags and names it must give; an empty name means that the file was
// not on the line.
struct Good {
  std::vector<std::string> args;
  bool log, lon, sti, cmf;
  const char* logfil;
  const char* stifil;
  const char* cmdfil;
};

TEST(CommandLine, AcceptedLines) {
  // Keys and the markers match in either case, while file names keep theirs. "%sti" or "%cmf"
  // names the log after that file with the suffix .log; "#sti" or "#cmf" takes the suffix written
  // after it, so "#sti.out" turns dir/a.b.sti into dir/a.b.out. Only the part from the last dot is
  // replaced.
  const Good cases[] = {
      {{"-STI", "Run.sti"}, false, false, true, false, "", "Run.sti", ""},
      {{"-sti", "a.sti", "-log", "%sti"}, true, false, true, false, "a.log", "a.sti", ""},
      {{"-sti", "a.sti", "-lon", "%STI"}, false, true, true, false, "a.log", "a.sti", ""},
      {{"-sti", "a.sti", "-log", "#sti.txt"}, true, false, true, false, "a.txt", "a.sti", ""},
      {{"-sti", "dir/a.b.sti", "-log", "#sti.out"}, true, false, true, false, "dir/a.b.out",
       "dir/a.b.sti", ""},
      {{"-cmf", "c.cmf", "-lon", "%cmf"}, false, true, false, true, "c.log", "", "c.cmf"},
      {{"-lOg", "x.log", "-cmf", "C.CMF"}, true, false, false, true, "x.log", "", "C.CMF"},
      // An argument with blanks is quoted when the arguments are joined, so
      // it stays one name.
      {{"-sti", "my run.sti", "-log", "%sti"}, true, false, true, false, "my run.log",
       "my run.sti", ""},
      {{"-sti", "\"q.sti\""}, false, false, true, false, "", "q.sti", ""},
      // A name passed already in quotes, blanks and all.
      {{"-cmf", "\"my run.cmf\"", "-log", "%cmf"}, true, false, false, true, "my run.log", "",
       "my run.cmf"},
      // No suffix to replace, also when the only dot is in a folder's name:
      // the log's suffix follows the name (the renaming stopped the run with
      // an internal error).
      {{"-sti", "run", "-log", "%sti"}, true, false, true, false, "run.log", "run", ""},
      {{"-sti", "dir.x/run", "-log", "%sti"}, true, false, true, false, "dir.x/run.log", "dir.x/run", ""},
      {{"-cmf", "run", "-log", "%cmf"}, true, false, false, true, "run.log", "", "run"},
  };
  for (const Good& c : cases) {
    Screen screen;
    const Parsed p = parse(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.log, c.log);
    EXPECT_EQ(p.lon, c.lon);
    EXPECT_EQ(p.sti, c.sti);
    EXPECT_EQ(p.cmf, c.cmf);
    EXPECT_EQ(p.logfil, c.logfil);
    EXPECT_EQ(p.stifil, c.stifil);
    EXPECT_EQ(p.cmdfil, c.cmdfil);
    EXPECT_EQ(KQRCONM::KQRCON.at(8), 'n');
  }
}

struct Bad {
  std::vector<std::string> args;
  const char* code;
};

TEST(CommandLine, RefusedLines) {
  // Several rows break more than one rule, so they also fix which refusal wins. "-log x -lon y"
  // has no sti or cmf either, yet the clash of the two keys is reported. "-los" counts as "-lon",
  // hence the repeated key. A name of 600 characters exceeds the 512 of the name fields, while
  // 1100 already make the line itself too long.
  const Bad cases[] = {
      {{"-log", "x"}, "E-log/lon without sti/cmf"},
      {{"-lon", "x"}, "E-log/lon without sti/cmf"},
      {{"-sti", "a", "-cmf", "b"}, "E-sti and cmf both on command line"},
      {{"-cmf", "b", "-sti", "a"}, "E-sti and cmf both on command line"},
      {{"-los", "x", "-lon", "y"}, "E-Repeated key on command line"},
      {{"-sti", "a", "-sti", "b"}, "E-Repeated key on command line"},
      {{"-log", "x", "-lon", "y"}, "E-log and lon both on command line"},
      {{"-logfile", "x"}, "E-Unexpected word on command line"},
      {{"log", "x"}, "E-Unexpected word on command line"},
      {{"-sti"}, "E-File name missing on command line"},
      {{"-sti", ""}, "E-File name missing on command line"},
      {{"-log", "%sti", "-sti", "a.sti"}, R"(E-Need "-sti" first)"},
      {{"-sti", "a.sti", "-log", "%cmf"}, R"(E-Need "-cmf" first)"},
      {{"-sti", std::string(600, 'a')}, "E-File name too long on command line"},
      {{"-sti", std::string(1100, 'a')}, "E-Command line too long"},
  };
  for (const Bad& c : cases) {
    Screen screen;
    const Parsed p = parse(c.args);
    // Some rows hold a single argument, so only the first can be put in the trace.
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(p.err, c.code);
  }
}

TEST(CommandLine, MessagesOfTheRefusals) {
  {
    Screen screen;
    EXPECT_EQ(parse({"-log", "x"}).err, "E-log/lon without sti/cmf");
    // The whole screen is compared here: a line of two blanks, the message, another such line and
    // the error return. The later blocks therefore look for their message at index 1.
    EXPECT_EQ(screen.lines(), (Lines{"  ", R"(  %% Cannot have "-log" or "-lon" on the command)",
                                     R"(    line without having "-sti" or "-cmf" also.)", "  ",
                                     "   (ERROR RETURN FROM ROUTINE: KQPCML)",
                                     "   (E-log/lon without sti/cmf)"}));
  }
  {
    Screen screen;
    parse({"-los", "x", "-lon", "y"});
    // The message names "-lon" although the first key was "-los", because both fill the same
    // place.
    EXPECT_EQ(screen.lines()[1], R"(  %% "-lon" appears twice on the command line.)");
  }
  {
    Screen screen;
    parse({"-Sti", "a.sti", "-LOGFILE", "x"});
    // The word is shown in lower case, not as it was typed.
    EXPECT_EQ(screen.lines()[1], "  %% Unexpected word '-logfile' on the command line;");
    EXPECT_EQ(screen.lines()[2], "   expecting -log, -lon, -sti or -cmf.");
  }
  {
    Screen screen;
    parse({"-cmf"});
    EXPECT_EQ(screen.lines()[1], "  %% Expected a file name to follow '-cmf' on the command line.");
  }
}

TEST(CommandLine, CommandFileOnlyForItsPrograms) {
  Screen screen;
  // The third program name that may use "-cmf" is ZVPROG, the default of parse, on which the
  // accepted lines rely.
  EXPECT_EQ(parse({"-cmf", "a.cmf"}, "OTHER").err, R"(E-"-cmf" not allowed here on command line)");
  EXPECT_EQ(parse({"-cmf", "a.cmf"}, "FOTRA").err, "");
  EXPECT_EQ(parse({"-cmf", "a.cmf"}, "DRUMEL").err, "");
}

TEST(CommandLine, SilentRunSendsTheTemporaryLogAlone) {
  Screen screen;
  ErrText err;
  // Has to come before the parse: "-los" needs the temporary log that this call registers on unit
  // 17.
  KQSLOG(true, 17, "b", err);
  const Parsed p = parse({"-sti", "a.sti", "-los", "a.log"});
  EXPECT_EQ(p.err, "");
  // "-los" sets the same flag as "-lon"; only the 's' at position 8 tells the two apart.
  EXPECT_TRUE(p.lon);
  EXPECT_FALSE(p.log);
  EXPECT_EQ(p.logfil, "a.log");
  EXPECT_EQ(KQRCONM::KQRCON.at(8), 's');
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'l');
  // The unit given to KQSLOG must still be there after the parse.
  EXPECT_EQ(KQRCONM::number(3), 17);
}

TEST(CommandLine, SilentRunNeedsTheTemporaryLog) {
  Screen screen;
  // The same line as in the test before, but with no KQSLOG call ahead of it, is refused.
  const Parsed p = parse({"-sti", "a.sti", "-los", "a.log"});
  EXPECT_EQ(p.err, "E-Unexpected TLOGCH");
}

TEST(CommandLine, JoinedArguments) {
  Screen screen;
  ErrText err;
  Text<1024> line("old");
  {
    // An argument with a blank gets quotes and an empty one becomes a pair of quotes, so both
    // survive as single words when the line is split again. The inner block ends these arguments
    // before the next set is made.
    Args a({"-sti", "a b.sti", "", "x"});
    KQCML(line, err);
  }
  EXPECT_EQ(line.trimmed(), R"(-sti "a b.sti" "" x)");
  {
    Args a({});
    // The line still holds the earlier text, so this also shows that no arguments blank it.
    KQCML(line, err);
  }
  EXPECT_TRUE(line.blank());
  EXPECT_TRUE(err.blank());
}

TEST(SuffixChange, NewSuffixes) {
  Screen screen;
  struct Case {
    const char* name;
    const char* suffix;
    const char* result;
  };
  // A dot counts only after the last slash or backslash, so the one in dir.x is never taken for a
  // suffix. A name ending in a dot has an empty suffix, and the new one replaces that dot.
  const Case cases[] = {
      {"run.sti", ".log", "run.log"},
      {"a.b.sti", ".log", "a.b.log"},
      {"dir.x/run.sti", ".log", "dir.x/run.log"},
      {"dir.x\\run.sti", ".txt", "dir.x\\run.txt"},
      {"run.", ".log", "run.log"},
      // No dot in the last part: after its last non-blank, not after the
      // whole field ("-cmf run -log %cmf").
      {"run", ".log", "run.log"},
      {"dir.x/run", ".log", "dir.x/run.log"},
  };
  for (const Case& c : cases) {
    ErrText err;
    Text<512> name(c.name), out;
    KQCFE(name, c.suffix, out, err);
    EXPECT_EQ(err.trimmed(), "") << c.name;
    EXPECT_EQ(out.trimmed(), c.result) << c.name;
  }
  // A short field without a dot takes the suffix after its name.
  ErrText err;
  Text<20> out;
  KQCFE("abc", ".log", out, err);
  EXPECT_EQ(out.trimmed(), "abc.log");
  // Fields of equal length and no dot: no room.
  Text<8> name8("abcdefgh"), out8;
  // The name fills its 8 characters and the suffix needs 4 more, so the result would take 12 in a
  // field of 8.
  KQCFE(name8, ".log", out8, err);
  EXPECT_EQ(err.trimmed(), "E-NEWFN not long enough");
}

}  // namespace
}  // namespace qm
