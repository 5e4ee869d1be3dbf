// The start-up and preparation of a run on the bundled data base, tried as
// a new user would: what the run can do, a run with nothing to do, a
// misspelt statement, a missing Command file, extra statements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

const char* const kRule = " ++++++++++++++++++++++++++++++++++++++++++++++++++";

// The lines from the first rule of the banner to the second.
std::vector<std::string> report_lines(const std::string& out) {
  std::vector<std::string> v;
  bool in = false;
  for (const std::string& l : split_lines(out)) {
    if (l == kRule) {
      if (in) break;
      in = true;
      continue;
    }
    if (in && l.rfind("      o ", 0) == 0) v.push_back(l);
  }
  return v;
}

// The temporary logs a run left in its folder.
std::vector<std::string> kept_logs(const Workdir& w) {
  std::vector<std::string> v;
  for (const std::string& f : w.files())
    if (f.rfind("kqx", 0) == 0) v.push_back(f);
  return v;
}

void expect_error(const Result& r, const std::string& code) {
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "   (" + code + ")\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: Main Program)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
}

TEST(StartupRun, WithoutASimulationTheReportListsWhatTheRunCanDo) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "\n  This program was written by the KORVANE program ZEPLA\n"
                              "  as described in the Information file\n  'qm4471.inf'\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "  This run of the ZEPLA-generated program\n"));
  EXPECT_EQ(report_lines(r.out),
            (std::vector<std::string>{"      o can create the Equations file (for the condensed system)",
                                      "      o can produce 1 DISPLAYs",
                                      "      o can carry out 3 WRITEs"}));
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n"));
}

TEST(StartupRun, NothingToDoStopsUnlessAnSviFileIsNamed) {
  const std::string nothing = "NEQ = yes ;\nNDS = yes ;\nNWR = yes ;\nNAS = yes ;\n";
  {
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(nothing));
    const Result r = run(w, {"-cmf", "run.cmf"});
    expect_error(r, "E-No actions to carry out");
    EXPECT_EQ(report_lines(r.out), (std::vector<std::string>{"      o can carry out no actions (as yet)"}));
    EXPECT_TRUE(contains(r.out, "\n  %% Stopping because are no actions to carry out.\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: ZPCDPD)\n"));
    EXPECT_FALSE(w.has("report.har")) << "no data file is opened before the report";
  }
  {
    Workdir w;
    w.write("run.cmf", no_simulation_cmf(nothing + "SVI file = x ;\n"));
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "Stopping because are no actions")) << r.out;
    EXPECT_TRUE(contains(r.out, "      o can carry out no actions (as yet)\n"));
    EXPECT_FALSE(contains(r.out, "(E-No actions to carry out)"));
  }
}

TEST(StartupRun, AMisspeltKeywordEndsTheRun) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf("simulashun = no ;\n"));
  const Result r = run(w, {"-cmf", "run.cmf"});
  expect_error(r, "E-Error in command file input");
  EXPECT_TRUE(contains(r.out, " There is at least one error in your Command file.\n")) << r.out;
  for (const std::string& l : split_lines(r.out)) EXPECT_NE(l, kRule) << "no banner";
}

TEST(StartupRun, AMissingCommandFile) {
  Workdir w;
  const Result r = run(w, {"-cmf", "nosuch.cmf"});
  expect_error(r, "E-Unable to open Command file");
  EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: ZVCOP)\n")) << r.out;
}

// A QM_THREADS the run does not use as it stands is said, and the run goes
// on: not a whole number from 1 up (not used), more than the 1024 threads
// the program starts (cut); a good value and none say nothing.
TEST(StartupRun, AThreadsSettingNotUsedAsItStandsIsSaid) {
  const struct {
    const char* value;  // (nullptr: unset)
    const char* note;   // (nullptr: none)
  } cases[] = {
      {"abc", "(QM_THREADS = \"abc\" is not a whole number from 1 up: the number of threads is"},
      {"0", "(QM_THREADS = \"0\" is not a whole number from 1 up: the number of threads is"},
      {"5000", "(QM_THREADS = 5000: the program starts at most 1024 threads.)"},
      {"3", nullptr},
      {" 3 ", nullptr},  // (blanks around the number)
      {"2\r", nullptr},   // (a line end of a script after it)
      {"2 x\r", "(QM_THREADS = \"2 x?\" is not a whole number from 1 up: the number of threads is"},
      // (A long value shown in part, cut before a character of two bytes.)
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xC3\xBC\xC3\xBC",
       "(QM_THREADS = \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" is not a whole"},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    Workdir w;
    w.write("run.cmf", no_simulation_cmf());
    const char* value = c.value;
    const Result r = run(w, {"-cmf", "run.cmf"}, QM4471_EXE, "", [value] {
      if (value == nullptr) ::unsetenv("QM_THREADS");
      else ::setenv("QM_THREADS", value, 1);
    });
    EXPECT_EQ(r.status, 0) << r.out;
    if (c.note != nullptr) {
      EXPECT_TRUE(contains(r.out, c.note)) << r.out;
    } else {
      EXPECT_FALSE(contains(r.out, "QM_THREADS")) << r.out;
    }
  }
}

// A Command file whose full name does not fit the program's names (the
// later names are made from it) stops the run at once: a cut root would
// have misled it into asking for a Display file name.
TEST(StartupRun, ACommandFileWhoseFullNameIsTooLong) {
  Workdir w;
  std::string folder;
  while (folder.size() + 61 <= 500) folder.append(60, 'd').append("/");  // a name of 495 characters
  fs::create_directories(w.path() / folder);
  w.write(folder + "run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", folder + "run.cmf"});
  expect_error(r, "E-Command file name too long");
  EXPECT_TRUE(contains(r.out, "The full name of the Command file is longer than 512 characters:")) << r.out;
  // (The folder counts with its links followed: the current folder does
  // not matter, as "Run it from a folder with a shorter path" had said.)
  EXPECT_TRUE(contains(r.out, "Put it in a folder whose full path, links followed, is shorter.")) << r.out;
  EXPECT_FALSE(contains(r.out, "Display file name has not been specified")) << r.out;
}

// A log file named on the command line is made before the Command file is
// read: under any spelling of its path it must not be the Command file or
// the Stored-input file, which are left as they were.
TEST(StartupRun, ALogFileOnTheCommandLineNeverReplacesAFileOfTheRun) {
  const std::string cmf = no_simulation_cmf();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-cmf", "run.cmf", "-log", "run.cmf"},
        std::vector<std::string>{"-cmf", "run.cmf", "-lon", "./run.cmf"},
        std::vector<std::string>{"-sti", "run.sti", "-log", "./run.sti"}}) {
    SCOPED_TRACE(args[3]);
    Workdir w;
    w.write("run.cmf", cmf);
    w.write("run.sti", "cmf\nrun.cmf\n");
    const Result r = run(w, args);
    expect_error(r, "E-Unexpected input in non-recovery mode");
    EXPECT_TRUE(contains(r.out, " as a new file:\n")) << r.out;
    EXPECT_TRUE(contains(r.out, args[0] == "-cmf" ? "it is the Command file of this run."
                                                  : "it is the Stored-input file of this run."))
        << r.out;
    EXPECT_EQ(w.read("run.cmf"), cmf);
    EXPECT_EQ(w.read("run.sti"), "cmf\nrun.cmf\n");
  }
}

// A log file named on the command line that exists already is made new
// only once the files the run reads are known: one of them is refused and
// left as it was (the temporary log keeps the run's output); any other
// file is replaced by the whole log, the lines before its opening
// included, and with "-lon" the terminal stays quiet meanwhile.  The same
// when the run takes its answers from a Stored-input file.
TEST(StartupRun, AnExistingLogFileOnTheCommandLineWaitsForTheRunsInputs) {
  const std::string d = QM_EXAMPLES_DIR;
  const std::string cmf = no_simulation_cmf("NEQ = yes ;\n");
  struct Case {
    const char* start;
    const char* key;
    const char* name;
    bool refused;
  } cases[] = {{"-cmf", "-log", "old.log", false},     {"-cmf", "-lon", "old.log", false},
               {"-cmf", "-log", "sets.har", true},     {"-cmf", "-lon", "./sets.har", true},
               {"-sti", "-log", "old.log", false},     {"-sti", "-lon", "old.log", false},
               {"-sti", "-log", "./sets.har", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.key + " " + c.name);
    Workdir w;
    w.write("run.sti", "cmf\nrun.cmf\n");
    fs::copy_file(d + "/tiny-sets.har", w.path() / "sets.har");
    const std::string sets = w.read("sets.har");
    std::string text = cmf;
    text.replace(text.find(d + "/tiny-sets.har"), d.size() + 14, "sets.har");
    w.write("run.cmf", text);
    w.write("old.log", "an earlier log\n");
    const std::string start = std::string(c.start) == "-cmf" ? "run.cmf" : "run.sti";
    const Result r = run(w, {c.start, start, c.key, c.name});
    const bool quiet = std::string(c.key) == "-lon";
    EXPECT_EQ(contains(r.out, " file SETDEFS = sets.har ;"), !quiet) << r.out;
    if (c.refused) {
      EXPECT_EQ(w.read("sets.har"), sets);
      EXPECT_EQ(w.read("old.log"), "an earlier log\n");
      if (!quiet) {
        expect_error(r, "E-Unable to open log file");
        EXPECT_TRUE(contains(r.out, "it is the data file with logical name 'SETDEFS'.")) << r.out;
        continue;
      }
      // What the terminal did not show is in the temporary log.
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
      const std::vector<std::string> logs = kept_logs(w);
      ASSERT_EQ(logs.size(), 1u) << r.out;
      const std::string log = w.read(logs[0]);
      EXPECT_TRUE(contains(log, "it is the data file with logical name 'SETDEFS'.")) << log;
      EXPECT_TRUE(contains(log, "(E-Unable to open log file)")) << log;
      EXPECT_TRUE(contains(r.out, "(Output has also been written to log file '" + logs[0]))
          << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string log = w.read("old.log");
    EXPECT_FALSE(contains(log, "an earlier log")) << log;
    EXPECT_TRUE(contains(log, " This KORVANE log file was created")) << log;
    EXPECT_TRUE(contains(log, " file SETDEFS = sets.har ;")) << log;
    EXPECT_TRUE(contains(log, "(The program has completed without error.)")) << log;
    EXPECT_TRUE(kept_logs(w).empty());
    EXPECT_EQ(w.read("run.sti"), "cmf\nrun.cmf\n");
  }
}

// A log file named on the command line as one of the outputs the Command
// file names is refused before anything is replaced: the log had replaced
// the earlier run's file under that name (its results), and the run then
// failed opening the file as its output.
TEST(StartupRun, ALogFileNamedAsAnOutputOfTheCommandFileIsRefused) {
  Workdir w;
  w.write("sim.cmf", tiny_simulation_cmf("outputs", "method = euler ;\nsteps = 2 ;\ndisplay file = sim-disp.txt ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "sim.cmf"}).status, 0);
  const struct {
    const char* name;
    const char* what;
  } cases[] = {{"sim.sl4", "the Solution file of this run"},
               {"./upd.har", "an updated data file this Command file names"},
               {"sim-disp.txt", "the Display file of this run"},
               {"sim.slc", "a file this run may write beside its Solution file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = w.read(c.name);
    ASSERT_FALSE(before.empty());
    const Result r = run(w, {"-cmf", "sim.cmf", "-log", c.name});
    expect_error(r, "E-Unable to open log file");
    EXPECT_TRUE(
        contains(unbroken(r.out), std::string("Will not open '") + c.name + "' as a new file:  it is " + c.what))
        << r.out;
    EXPECT_EQ(w.read(c.name), before);
  }
  // An intermediate version of the updated data (a file of that name the
  // run's binder would refuse, not replace).
  {
    w.write("upd.ud3", "my own notes");
    const Result r = run(w, {"-cmf", "sim.cmf", "-log", "upd.ud3"});
    expect_error(r, "E-Unable to open log file");
    EXPECT_TRUE(contains(unbroken(r.out), "it is an intermediate version of an updated data file this run may make"))
        << r.out;
    EXPECT_EQ(w.read("upd.ud3"), "my own notes");
    std::filesystem::remove(w.path() / "upd.ud3");
  }
  // Those of a root the Command file gives, and of a default root that ends
  // in a folder's name (the updated data "sub/upd": the versions "sub.ud3"...).
  // And those of the extra data after the saved formula(initial) data, or
  // under the program's own root.
  const std::string data = "an intermediate version of an updated data file this run may make";
  const std::string extra = "an intermediate version of the extra data this run may make";
  for (const auto& [more, version, role] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"intermediate file BASEDATA = myroot ;\n", "myroot.ud3", data},
           {"", "sub.ud5", data},
           {"SUI = yes ;\nupdated formula initial data = fi.har ;\n", "fi.ud5", extra},
           {"SUI = yes ;\nupdated formula initial data = fi ;\n", "fi.ud6", extra},
           {"", "KQXXX.ud5", data}}) {
    SCOPED_TRACE(version);
    std::string cmf = w.read("sim.cmf") + more;
    if (more.empty())
      cmf.replace(cmf.find("updated file BASEDATA = upd.har ;"), 33, "updated file BASEDATA = sub/upd ;");
    w.write("roots.cmf", cmf);
    w.write(version, "my own notes");
    const Result r = run(w, {"-cmf", "roots.cmf", "-log", version});
    expect_error(r, "E-Unable to open log file");
    EXPECT_TRUE(contains(unbroken(r.out), "it is " + role)) << r.out;
    EXPECT_EQ(w.read(version), "my own notes");
    // (Left, a file under a version's name stops the later runs here.)
    std::filesystem::remove(w.path() / version);
  }
  // The accuracy log of automatic accuracy, beside the Solution file too.
  w.write("aa.cmf", tiny_simulation_cmf("outputs", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n"
                                                   "automatic accuracy = yes ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "aa.cmf"}).status, 0);
  {
    const std::string before = w.read("sim.aal");
    ASSERT_FALSE(before.empty());
    const Result r = run(w, {"-cmf", "aa.cmf", "-log", "sim.aal"});
    expect_error(r, "E-Unable to open log file");
    EXPECT_TRUE(contains(unbroken(r.out), "it is a file this run may write beside its Solution file")) << r.out;
    EXPECT_EQ(w.read("sim.aal"), before);
  }
  // The Solution file named after the Command file (no "solution file"
  // statement), a saved BCV file, and the Command file's own log statement.
  std::string dflt = tiny_simulation_cmf("outputs", "method = euler ;\nsteps = 2 ;\nBCV file = keep ;\n");
  dflt.erase(dflt.find("solution file = sim ;\n"), 22);
  w.write("dflt.cmf", dflt);
  ASSERT_EQ(run(w, {"-cmf", "dflt.cmf"}).status, 0);
  for (const char* name : {"dflt.sl4", "keep.bcv"}) {
    SCOPED_TRACE(name);
    const std::string before = w.read(name);
    ASSERT_FALSE(before.empty());
    expect_error(run(w, {"-cmf", "dflt.cmf", "-log", name}), "E-Unable to open log file");
    EXPECT_EQ(w.read(name), before);
  }
  // A name given with its suffix in upper case is the lower-case file the
  // run makes; a log named like no output of the run is made as before
  // (the Display file is named after the Command file, not the Solution
  // file).
  w.write("eqs.cmf", tiny_simulation_cmf("outputs", "method = johansen ;\nequations file = E.EQ4 ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "eqs.cmf"}).status, 0);
  const std::string eqs = w.read("E.eq4");
  ASSERT_FALSE(eqs.empty());
  expect_error(run(w, {"-cmf", "eqs.cmf", "-log", "E.eq4"}), "E-Unable to open log file");
  EXPECT_EQ(w.read("E.eq4"), eqs);
  std::string other = tiny_simulation_cmf("outputs", "method = johansen ;\nlog file = s.dis ;\n");
  other.replace(other.find("solution file = sim ;"), 21, "solution file = s ;");
  w.write("other.cmf", other);
  const Result fine = run(w, {"-cmf", "other.cmf"});
  EXPECT_EQ(fine.status, 0) << fine.out;
  EXPECT_TRUE(w.has("s.dis"));
  const std::string before = w.read("sim.sl4");
  w.write("own.cmf", w.read("sim.cmf") + "log file = sim.sl4 ;\n");
  const Result own = run(w, {"-cmf", "own.cmf"});
  EXPECT_EQ(own.status, 1) << own.out;
  EXPECT_TRUE(contains(unbroken(own.out), "Will not open 'sim.sl4' as a new file:  it is the Solution file"))
      << own.out;
  EXPECT_EQ(w.read("sim.sl4"), before);
  // The second of two "solution file" statements (the set-up stops such a
  // run, after the log is made).
  std::string twice = w.read("sim.cmf");
  twice.replace(twice.find("solution file = sim ;"), 21, "solution file = first ;");
  w.write("two.cmf", twice + "solution file = sim ;\n");
  expect_error(run(w, {"-cmf", "two.cmf", "-log", "sim.sl4"}), "E-Unable to open log file");
  EXPECT_EQ(w.read("sim.sl4"), before);
  // The new file of an extra FILE statement (the log had replaced it, and
  // the run then failed making it).
  // (Also one whose qualifiers hold a ")" in quotes.)
  w.write("x.cmf", no_simulation_cmf("NEQ = yes ;\nxfile (new) XOUT \"x out.har\" ;\n"
                                     "xwrite COMPDEM to file XOUT header \"XCMP\" ;\n"
                                     "xfile (new,text,spreadsheet,separator=\")\") XCSV \"x.csv\" ;\n"
                                     "xwrite COMPDEM to file XCSV ;\n"));
  const Result made = run(w, {"-cmf", "x.cmf"});
  ASSERT_EQ(made.status, 0) << made.out;
  for (const char* name : {"x out.har", "x.csv"}) {
    SCOPED_TRACE(name);
    const std::string xout = w.read(name);
    ASSERT_FALSE(xout.empty());
    const Result x = run(w, {"-cmf", "x.cmf", "-log", name});
    expect_error(x, "E-Unable to open log file");
    EXPECT_TRUE(contains(unbroken(x.out), "it is a new extra file this Command file makes")) << x.out;
    EXPECT_EQ(w.read(name), xout);
  }
  // The Closure Information and SVI files the Command file names.
  w.write("info.cmf", w.read("sim.cmf") + "closure information file = one.cif ;\nSVI file = one.svi ;\n");
  const Result info = run(w, {"-cmf", "info.cmf"});
  ASSERT_EQ(info.status, 0) << info.out;
  for (const char* name : {"one.cif", "one.svi"}) {
    SCOPED_TRACE(name);
    const std::string was = w.read(name);
    ASSERT_FALSE(was.empty());
    expect_error(run(w, {"-cmf", "info.cmf", "-log", name}), "E-Unable to open log file");
    EXPECT_EQ(w.read(name), was);
  }
}

// The extra SET statement is built by its action in the preliminary step;
// the end of the run leaves none of the run's scratch files behind.
TEST(StartupRun, ExtraStatementsLeaveNoScratchFileBehind) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf("NEQ = yes ;\nxset MYSET (m1, m2) ;\n"));
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " Set 'MYSET'\n   [Set has size 2.]\n")) << r.out;
  for (const std::string& f : w.files()) {
    EXPECT_NE(f.substr(f.size() > 4 ? f.size() - 4 : 0), ".exs") << f;
    EXPECT_NE(f.substr(f.size() > 4 ? f.size() - 4 : 0), ".inf") << f;
    EXPECT_NE(f.substr(f.size() > 4 ? f.size() - 4 : 0), ".el2") << f;
  }
  EXPECT_TRUE(contains(r.out, "(The program ")) << r.out;
}

// A simulation whose data file cannot be opened ends after the Solution
// and coefficient-value files were opened: none of them is left behind as
// if it held results.
TEST(StartupRun, AnErrorAfterTheRunFilesLeavesNoIncompleteResults) {
  Workdir w;
  const std::string d = QM_EXAMPLES_DIR;
  w.write("sim.cmf", "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = nosuch.har ;\n"
                     "file REPORT = report.har ;\nsolution file = sim ;\n"
                     "verbal description = a failing run ;\nmethod = euler ;\nsteps = 2 4 6 ;\n"
                     "exogenous pop ;\nrest endogenous ;\nshock pop = uniform 1 ;\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  expect_error(r, "E-File not opened");
  EXPECT_TRUE(contains(r.out, "(Opened new file 'sim.sl4'.)")) << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
  EXPECT_FALSE(w.has("sim.slc"));
  EXPECT_FALSE(w.has("sim.el2"));
}

// A run that saves an LU file opens it with the closure and gives it the
// factors of its first step: a run that stops before them leaves no LU
// file that a later run could take for one (it held only the closure).
TEST(StartupRun, ARunStoppedBeforeItsFirstFactorsLeavesNoLuFile) {
  const std::string d = QM_EXAMPLES_DIR;
  const std::string head = "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
                           "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
                           "solution file = sim ;\nmethod = johansen ;\n"
                           "save environment file sim ;\nsave LU file sim ;\nexogenous pop v113 v115 "
                           "v116 v117 tm tx tradslack atr txs tms v082 ao ava profitslack endwslack "
                           "af afe v059 qo(RESOURCE,AREA) ;\nrest endogenous ;\n";
  struct Case {
    const char* what;
    const char* tail;
    const char* code;
  } cases[] = {
      {"no verbal description", "shock pop = uniform 1 ;\n", "E-no verbal description"},
      {"a shock to no variable", "verbal description = x ;\nshock nosuch = uniform 1 ;\n", "E-Unknown variable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("sim.cmf", head + c.tail);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    expect_error(r, c.code);
    EXPECT_TRUE(contains(r.out, " (Incomplete new LU file has been deleted.)\n")) << r.out;
    EXPECT_FALSE(w.has("sim.lu4"));
    EXPECT_FALSE(w.has("sim.sl4"));
  }
}

}  // namespace
