// Whole runs without a Command file: the answers typed at the prompts, the
// files each run leaves.  The data base is copied into the run's folder and
// the closure is taken from an Environment file saved there first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The folder of a prompted run: the tiny data base and the files of a
// Command-file run that saved its closure: std.en4, std.lu4 and its
// Solution file sim.sl4.
void prepare(const Workdir& w) {
  for (const char* f : {"tiny-sets.har", "tiny-data.har"})
    w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file std ;\n"
                                                  "save LU file std ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
}

// The answers of a whole run: no options, Euler 2 steps, the model, the
// BCV and Solution files, the Display file, the data files, the default
// intermediate names, the closure (from std.en4), nothing saved, the
// shocked variable pop and its shocks (all 1 per cent) and the
// description.
std::string answers(const std::string& display, const std::string& basedata = "tiny-data.har",
                    const std::string& report = "rep.har", const std::string& updated = "upd.har",
                    const std::string& closure = "e\ne\nstd\n", const std::string& shocks = "y\n") {
  return "\ne\ns\n2\nn\nqm4471\n1\nmyid\nr1bcv\nr1sol\n" + display + "\ntiny-sets.har\n" + basedata + "\n" +
         report + "\n" + updated + "\n\nxtra\n" + closure + "u\nn\n0.1\n1\npop\n" + shocks + "a\nmy desc\n**end\n";
}

// The answers of a whole run that saves the updated formula(initial) data
// (option SUI): Euler 2 4 with extrapolation, the model, the run's files,
// the formula(initial) file, the default intermediate names, the closure,
// the Environment and LU files saved, the shock and the description.
std::string sui_answers(const std::string& fi, const std::string& closure = "env", const std::string& env = "sav",
                        const std::string& lu = "sav") {
  return std::string("sui\n\ne\n\n2\n2\n4\nn\nqm4471\n1\nid\nrun\nrun\nn\n") +
         "run-disp.txt\ntiny-sets.har\ntiny-data.har\nrun-rep.har\nrun-upd.har\n" + fi + "\n\n\ne\ne\n" + closure +
         "\nu\nb\n" + env + "\n" + lu + "\n0.1\n1\npop\ny\na\ntest run\n**end\n";
}

// No file the run made beside an existing one to take its name is left.
void nothing_left_waiting(const Workdir& w) {
  for (const std::string& f : w.files()) {
    EXPECT_EQ(f.find(".qmnew"), std::string::npos) << f;
  }
}

// The option NSM (no simulation) at the prompts: no Equations file is asked
// for, so nothing takes the equations, and the run builds none, as a Command
// file's "simulation = no ;" run. It built them and wrote them to the
// Equations file's unit, never opened: "Is the disk full?", status 1.
TEST(PromptedRunFiles, ARunWithoutASimulationBuildsNoEquations) {
  Workdir w;
  prepare(w);
  const Result r = run(w, {}, QM4471_EXE,
                       "nsm\n\nn\nqm4471\n1\nid\nr1bcv\nr1disp.txt\ntiny-sets.har\ntiny-data.har\nrep.har\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  EXPECT_FALSE(contains(r.out, "EQSUN")) << r.out;
  // The reads, formulas and writes were done: REPORT holds the writes.
  EXPECT_FALSE(array_headers(w.path() / "rep.har").empty());
  EXPECT_TRUE(w.has("r1disp.txt"));
  EXPECT_FALSE(w.has("r1bcv.bcv"));
}

// The Display file is named before the data files.  Named like one of them
// it deleted that file at once ("(Existing file 'tiny-data.har' has been
// deleted.)"), was opened at the next prompt as the data, and only then
// the Display-file check stopped the run: the data base was lost.  The
// existing file now stays, its name the Display file's from its prompt on:
// the data file's prompt refuses to read it, under any spelling, and asks
// for another name.  Answered no, the run stops with the data file as it
// was; answered with a copy of the data, the run is done, and the Display
// file takes its name at last (as asked: the run read nothing from it).
TEST(PromptedRunFiles, TheDisplayFileDeletesNoDataFile) {
  struct Case {
    const char* display;
    const char* refused;   // the name typed at the prompt that refuses it
    bool again;            // then a copy of that file named, else no other name
  };
  const Case cases[] = {
      {"tiny-data.har", "tiny-data.har", false},
      {"tiny-data.har", "./tiny-data.har", false},
      {"tiny-sets.har", "tiny-sets.har", false},
      {"tiny-data.har", "tiny-data.har", true},
      {"tiny-sets.har", "tiny-sets.har", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display) + " / " + c.refused + (c.again ? " / again" : ""));
    Workdir w;
    prepare(w);
    w.write("copy.har", w.read(c.display));
    const std::string before = w.read(c.display);
    const bool sets = std::string(c.display) == "tiny-sets.har";
    const std::string retry = c.again ? "y\ncopy.har" : "n";
    // (The SETDEFS answer is the fixed one of answers(): its retry takes
    // the BASEDATA answer's place, followed by that answer.)
    const std::string basedata = sets ? retry + "\ntiny-data.har" : std::string(c.refused) + "\n" + retry;
    const Result r = run(w, {}, QM4471_EXE, answers(c.display, basedata));
    EXPECT_TRUE(contains(r.out, std::string("%% Will not open '") + c.refused +
                                    "' to read it:\n   it is the name of the Display file of this run."))
        << r.out;
    EXPECT_FALSE(contains(r.out, "(Existing file '" + std::string(c.display) + "' has been deleted.)")) << r.out;
    nothing_left_waiting(w);
    if (!c.again) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(w.read(c.display) == before) << "the file was changed";
      EXPECT_TRUE(contains(r.out, "is as it was.)")) << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(w.has("upd.har"));
      EXPECT_TRUE(contains(w.read(c.display), "! (This Display file is '" + std::string(c.display) + "'.)"));
    }
  }
}

// A good name still gets the Display file, also over an existing file
// (replaced once the data files are checked), and under a name of the
// longest a file's can be, 255 characters (the file that waited beside it
// had been refused as "File name too long").
TEST(PromptedRunFiles, TheDisplayFileIsWrittenUnderAGoodName) {
  const struct {
    const char* what;
    std::string name;
    bool existing;
  } cases[] = {{"a new name", "r1disp.txt", false},
               {"over an existing file", "r1disp.txt", true},
               {"over an existing file of the longest name", std::string(251, 'd') + ".txt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    prepare(w);
    if (c.existing) w.write(c.name, "an earlier run's displays\n");
    const Result r = run(w, {}, QM4471_EXE, answers(c.name));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string shown = w.read(c.name);
    EXPECT_TRUE(contains(shown, "Display of (all of) 'COMPDEM(WARE,AREA)'.")) << shown;
    EXPECT_FALSE(contains(shown, "an earlier run's displays")) << shown;
    EXPECT_TRUE(w.has("upd.har"));
    nothing_left_waiting(w);
    if (c.name.size() > 70) continue;  // (its messages break the name over lines)
    const std::string out = r.out;
    EXPECT_TRUE(contains(out, "(Display file is '" + c.name + "'.)")) << r.out;
    const std::string replaced = "(Existing file '" + c.name + "' has been replaced.)";
    EXPECT_EQ(contains(out, replaced), c.existing) << r.out;
    EXPECT_TRUE(contains(shown, "! (This Display file is '" + c.name + "'.)")) << shown;
    // (Replaced only once the closure and the shocks have named the files
    // the run reads.)
    if (c.existing) {
      EXPECT_GT(out.find(replaced), out.find("(Total number of nonzero shocks is 2.)")) << r.out;
    }
  }
}

// The Display file named over an existing file took its name once the data
// files were checked, before the closure and the shocks are asked for.
// Named like the Environment, LU or Solution file the closure was then
// taken from, or like the file of shocks, it had replaced that file: the
// saved closure (or the shocks) were lost, and the run read the Display
// file instead.  Now the file waits on till the shocks are set; the later
// prompt refuses the name, and asks again.  A run that ends there leaves
// the file as it was; one given another file reads that, and its Display
// file takes its name in the end, as for any existing file.
TEST(PromptedRunFiles, TheDisplayFileReplacesNoFileALaterPromptReads) {
  // After the refusal: the answers end (the run stops at the next
  // question), another file is named, or the closure is given up (the run
  // ends well after it).
  enum class Then { stops, another, gives_up };
  struct Case {
    const char* what;
    const char* display;  // the Display file's name
    const char* file;     // the existing file of that name, which a later prompt names
    std::string closure;  // the answers at the closure
    std::string shocks;   // at the shocks of pop
    Then then;
    const char* refused;  // the refused answer (Then::stops: the last one)
    const char* instead;  // the file read in its place (Then::another)
  };
  const std::string kEnv = "e\ne\nstd\n", kUniform = "y\n", kShockFile = "n\nn\nf\npop.txt\n";
  const Case cases[] = {
      {"the Environment file", "std.en4", "std.en4", kEnv, kUniform, Then::stops, "std", ""},
      {"the Environment file, the Display file named another way", "./std.en4", "std.en4", kEnv, kUniform,
       Then::stops, "std", ""},
      {"the LU file", "std.lu4", "std.lu4", "e\nl\nstd\n", kUniform, Then::stops, "std", ""},
      {"the Solution file", "sim.sl4", "sim.sl4", "e\ns\nsim\n", kUniform, Then::stops, "sim", ""},
      {"the file of shocks", "pop.txt", "pop.txt", kEnv, kShockFile, Then::stops, "pop.txt", ""},
      {"the Environment file, another named", "std.en4", "std.en4", kEnv + "y\nstd2\n", kUniform, Then::another,
       "std", "std2.en4"},
      {"the LU file, another named", "std.lu4", "std.lu4", "e\nl\nstd\ny\nstd2\nc\n", kUniform, Then::another,
       "std", "std2.lu4"},
      {"the file of shocks, another named", "pop.txt", "pop.txt", kEnv, kShockFile + "y\npop2.txt\n",
       Then::another, "pop.txt", "pop2.txt"},
      {"the Environment file, the closure given up", "std.en4", "std.en4", kEnv + "n\ng\ny\n", kUniform,
       Then::gives_up, "std", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    prepare(w);
    w.write("std2.en4", w.read("std.en4"));
    w.write("std2.lu4", w.read("std.lu4"));
    for (const char* f : {"pop.txt", "pop2.txt"}) w.write(f, "2 ;\n1.0 1.0\n");
    const std::string before = w.read(c.file);
    std::string typed = answers(c.display, "tiny-data.har", "rep.har", "upd.har", c.closure, c.shocks);
    if (c.then == Then::stops) {
      const std::string last = std::string("\n") + c.refused + "\n";
      typed.resize(typed.rfind(last) + last.size());
    }
    const Result r = run(w, {}, QM4471_EXE, typed);
    const std::string refusal = std::string("%% Will not open '") + c.file +
                                "' to read it:\n   it is the name of the Display file of this run.\n";
    EXPECT_TRUE(contains(r.out, refusal)) << r.out;
    if (c.then == Then::stops) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(w.read(c.file) == before) << "the file was changed";
      EXPECT_TRUE(contains(r.out, std::string("(No Display file was made: the existing file '") + c.display +
                                      "' is as it was.)"))
          << r.out;
    } else {
      // The run goes on, and its Display file replaces the file at last.
      ASSERT_EQ(r.status, 0) << r.out;
      const std::string replaced = std::string("(Existing file '") + c.display + "' has been replaced.)";
      EXPECT_GT(r.out.find(replaced), r.out.find(refusal)) << r.out;
      EXPECT_TRUE(contains(w.read(c.file), "! (This Display file is '" + std::string(c.display) + "'.)"));
      if (c.then == Then::another) {
        EXPECT_TRUE(contains(r.out, std::string("(Opened existing file '") + c.instead + "'.)")) << r.out;
        EXPECT_FALSE(array_headers(w.path() / "upd.har").empty());
      } else {
        EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
      }
    }
    nothing_left_waiting(w);
  }
}

// The prompts after the Display file's also name files to make: a new data
// file (REPORT), an updated data file, the run's own work files.  Named
// like the existing file the Display file waits to replace, their making
// deleted it ("(Existing file 'rep.har' has been deleted.)"), the run then
// stopped at the Display-file check, and its last line said the file "is
// as it was".  Each named file is now refused as that name, and asked for
// again where the prompt can ask; a work file (named after the Solution
// file) passes over an existing file of its name, and the run goes on.
TEST(PromptedRunFiles, TheDisplayFilesNameIsNoNewFilesName) {
  struct Case {
    const char* what;
    const char* display;   // the Display file's name, an existing file
    const char* report;    // the REPORT and updated answers
    const char* updated;
    const char* made;      // the REPORT file of a run that completes (nullptr: it stops)
    bool refused = true;   // the name is refused as the Display file's
  };
  const Case cases[] = {
      {"REPORT", "rep.har", "rep.har\nn", "upd.har", nullptr},
      {"the updated data", "upd.har", "rep.har", "upd.har\nn", nullptr},
      {"the Solution file's RDT work file", "r1sol.rdt", "rep.har", "upd.har", "rep.har", false},
      {"REPORT, another named", "rep.har", "rep.har\ny\nrep2.har", "upd.har", "rep2.har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    prepare(w);
    w.write(c.display, "a file of yesterday\n");
    const Result r = run(w, {}, QM4471_EXE, answers(c.display, "tiny-data.har", c.report, c.updated));
    EXPECT_EQ(contains(r.out, std::string("%% Will not open '") + c.display +
                                  "' as a new file:\n   it is the name of the Display file of this run."),
              c.refused)
        << r.out;
    EXPECT_FALSE(contains(r.out, "(Existing file '" + std::string(c.display) + "' has been deleted.)")) << r.out;
    if (c.made != nullptr) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_FALSE(array_headers(w.path() / c.made).empty());
      EXPECT_TRUE(contains(w.read(c.display), "! (This Display file is '" + std::string(c.display) + "'.)"));
    } else {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(w.read(c.display), "a file of yesterday\n");
      EXPECT_TRUE(contains(r.out, std::string("(No Display file was made: the existing file '") + c.display +
                                      "' is as it was.)"))
          << r.out;
    }
    nothing_left_waiting(w);
  }
}

// A log named on the command line over an existing file was made new as
// soon as the Auxiliary files were open, before the prompts of a run
// without a Command file named its data files and the file its closure is
// taken from: "-log tiny-data.har" deleted the data base (the run then read
// the log as data, "E-Read error"), "-log std.en4" the saved closure.  Now
// the log waits till the shocks are set (or the end of a run that gives up
// its closure), its name one the prompts refuse to read: the Stored-input
// run stops at that answer, the file is as it was, and the temporary log,
// named at the end, holds the run's lines.  A log over a file the run does
// not read replaces it then, with the whole log.
TEST(PromptedRunFiles, ALogOnTheCommandLineReplacesNoFileThePromptsRead) {
  const std::string kEnv = "e\ne\nstd\n", kGivenUp = "g\n";
  struct Case {
    const char* key;      // "-log", or "-lon" (the terminal quiet)
    const char* log;      // the name after it
    const char* file;     // the existing file of that name
    std::string closure;  // the answers at the closure
    const char* after;    // a file the prompts read: ""; else the line the log's making follows
  };
  const Case cases[] = {
      {"-log", "tiny-data.har", "tiny-data.har", kEnv, ""},
      {"-lon", "./tiny-data.har", "tiny-data.har", kEnv, ""},
      {"-log", "std.en4", "std.en4", kEnv, ""},
      {"-log", "old.log", "old.log", kEnv, "(Total number of nonzero shocks is 2.)"},
      {"-lon", "old.log", "old.log", kEnv, "(Total number of nonzero shocks is 2.)"},
      {"-log", "old.log", "old.log", kGivenUp, "CHOICE OF ECONOMIC ENVIRONMENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.log + (c.closure == kGivenUp ? ", the closure given up" : ""));
    Workdir w;
    prepare(w);
    w.write("old.log", "an earlier log\n");
    w.write("run.sti", answers("r1disp.txt", "tiny-data.har", "rep.har", "upd.har", c.closure));
    const std::string before = w.read(c.file);
    const Result r = run(w, {"-sti", "run.sti", c.key, c.log});
    std::vector<std::string> temporary;
    for (const std::string& f : w.files()) {
      if (f.rfind("kqx", 0) == 0) temporary.push_back(f);
    }
    nothing_left_waiting(w);
    if (std::string(c.after).empty()) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(w.read(c.file) == before) << "the file was changed";
      EXPECT_TRUE(contains(r.out, "(Log file '" + std::string(c.log) + "' was not replaced: the run\n"
                                  "   stopped before the files it reads were known. Its log is the file below.)"))
          << r.out;
      EXPECT_EQ(temporary.size(), 1u) << r.out;
      if (temporary.size() != 1) continue;
      EXPECT_TRUE(contains(r.out, "(Output has also been written to log file '" + temporary[0] + "'.)")) << r.out;
      const std::string log = w.read(temporary[0]);
      EXPECT_TRUE(contains(log, std::string("%% Will not open '") + c.file +
                                    "' to read it:\n   it is the name of the log file of this run.\n"))
          << log;
      EXPECT_TRUE(contains(log, "(The program terminated with an error.)")) << log;
      EXPECT_FALSE(contains(log, "E-Read error")) << log;
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(temporary.empty()) << r.out;
    if (c.closure == kEnv) {
      EXPECT_FALSE(array_headers(w.path() / "upd.har").empty());
    }
    EXPECT_TRUE(contains(r.out, "(Output has also been written to log file 'old.log'.)")) << r.out;
    EXPECT_EQ(contains(r.out, "(Opened existing file 'tiny-data.har'.)"), std::string(c.key) == "-log") << r.out;
    // The whole run's lines, from the command line's options to its end.
    const std::string log = w.read("old.log");
    EXPECT_FALSE(contains(log, "an earlier log")) << log;
    for (const char* line : {" This KORVANE log file was created", "(Processing command line options.)",
                             "(Opened existing file 'tiny-data.har'.)", "(The program has completed without error.)"}) {
      EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
    }
    const std::vector<std::string> lines = split_lines(log);
    EXPECT_TRUE(!lines.empty() && lines.back().rfind(" This run ended at ", 0) == 0) << log;
    // (Replaced only once the closure and the shocks have named the files
    // the run reads.)
    const size_t replaced = log.find("(Existing file 'old.log' has been deleted.)");
    EXPECT_NE(replaced, std::string::npos) << log;
    EXPECT_TRUE(replaced != std::string::npos && replaced > log.find(c.after)) << log;
  }
}

// The file for updated formula(initial) data (option SUI) is named before
// the closure and the files to save, and made at the run's end.  Named like
// the Environment or LU file the run then saved, or like the Environment
// file the closure was taken from, it was refused only after the whole
// simulation, and the updated data were lost.  Now the later prompt refuses
// the name and asks again, and the run saves every file.
TEST(PromptedRunFiles, TheFormulaInitialFileIsRefusedAtTheLaterPrompts) {
  struct Case {
    const char* what;
    const char* fi;       // the formula(initial) file's name
    const char* closure;  // the answers at the closure's Environment file
    const char* env;      // at the Environment file to save
    const char* lu;       // at the LU file to save
    const char* message;
    std::vector<const char*> saved;
  };
  const Case cases[] = {
      {"the Environment file saved", "sav.en4", "env", "sav\ny\nsav2", "sav",
       "%% Will not open 'sav.en4' as a new file:\n   it is the file for updated formula(initial) data of this run.",
       {"sav2.en4", "sav.lu4"}},
      {"the LU file saved", "sav.lu4", "env", "sav", "sav\ny\nsav2",
       "%% Will not open 'sav.lu4' as a new file:\n   it is the file for updated formula(initial) data of this run.",
       {"sav.en4", "sav2.lu4"}},
      {"the closure's Environment file", "./env.en4", "env\ny\nenv2", "sav", "sav",
       "%% Will not open 'env.en4' to read it:\n   it is the file for updated formula(initial) data of this run.",
       {"sav.en4", "sav.lu4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"})
      w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
    w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file env ;\n"));
    ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
    w.write("env2.en4", w.read("env.en4"));
    const Result r = run(w, {}, QM4471_EXE, sui_answers(c.fi, c.closure, c.env, c.lu));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, std::string(c.message) + "\n")) << r.out;
    // The updated formula(initial) data, the updated data and the saved files.
    EXPECT_FALSE(array_records(w.path() / c.fi, "F025").empty());
    EXPECT_FALSE(array_headers(w.path() / "run-upd.har").empty());
    for (const char* f : c.saved) {
      EXPECT_TRUE(w.has(f)) << f;
    }
  }
}

// A new data file (the REPORT file), an updated data file or the file for
// updated formula(initial) data whose name cannot be made (a blank answer,
// a folder, a folder that does not exist) ended the run ("E-Unable to open
// original data file", "E-Unable to open updated data file").  As for an
// original data file, the run asks whether to enter another name and takes
// it, and the files are written under the good names.
TEST(PromptedRunFiles, ANewFilesBadNameIsAskedForAgain) {
  const std::string again = "\ny\n";
  struct Case {
    const char* what;
    std::string answers;
    const char* message;
    const char* written;
  };
  const Case cases[] = {
      {"REPORT blank", answers("r1disp.txt", "tiny-data.har", again + "rep.har"),
       "Filenames should not begin with a blank character.", "rep.har"},
      {"REPORT a folder", answers("r1disp.txt", "tiny-data.har", "adir" + again + "rep.har"),
       "**UNABLE TO OPEN NEW FILE 'adir'.", "rep.har"},
      {"REPORT in no folder", answers("r1disp.txt", "tiny-data.har", "nodir/rep.har" + again + "rep.har"),
       "**UNABLE TO OPEN NEW FILE 'nodir/rep.har'.", "rep.har"},
      {"updated data blank", answers("r1disp.txt", "tiny-data.har", "rep.har", again + "upd.har"),
       "Filenames should not begin with a blank character.", "upd.har"},
      {"updated data a folder", answers("r1disp.txt", "tiny-data.har", "rep.har", "adir" + again + "upd.har"),
       "**UNABLE TO OPEN NEW FILE 'adir'.", "upd.har"},
      {"updated data in no folder",
       answers("r1disp.txt", "tiny-data.har", "rep.har", "nodir/upd.har" + again + "upd.har"),
       "**UNABLE TO OPEN NEW FILE 'nodir/upd.har'.", "upd.har"},
      {"formula(initial) data blank", sui_answers(again + "fi.har"),
       "Filenames should not begin with a blank character.", "fi.har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    prepare(w);
    w.write("env.en4", w.read("std.en4"));
    fs::create_directory(w.path() / "adir");
    const Result r = run(w, {}, QM4471_EXE, c.answers);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, std::string(c.message) + "\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Do you wish to enter a different file name?")) << r.out;
    EXPECT_FALSE(array_headers(w.path() / c.written).empty()) << c.written;
    EXPECT_TRUE(fs::is_directory(w.path() / "adir"));
    EXPECT_TRUE(fs::is_empty(w.path() / "adir"));
    EXPECT_FALSE(w.has("nodir"));
  }
}

// The menu's SVX ("Selecting variables on SLX file (later)") with an
// Extrapolation Accuracy file: the XAC-retained components are asked for
// at the first solve, and the file holds those alone.  The option had no
// effect: every component was XAC-retained without a question.
TEST(PromptedRunFiles, SvxAsksForTheXacRetainedComponents) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  const std::string closure =
      "m\nsx pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082 ao ava profitslack endwslack af afe v059\n"
      "sx qo(RESOURCE,AREA)\nf\n";
  const std::string typed = "svx\n\ne\nE\n3\n2\n4\n6\nn\nqm4471\n1\nmyid\np1\np1\ny\np1-display.txt\ntiny-sets.har\n"
                            "tiny-data.har\np1-report.har\np1-upd.har\n\np1x\nn\n" +
                            closure + "u\nn\n0.1\n1\npop\ny\na\nsvx run\n**end\nL\na pop\nf\n";
  const Result r = run(w, {}, QM4471_EXE, typed);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "TO BE XAC-retained.")) << r.out;
  ASSERT_TRUE(w.has("p1.xac")) << r.out;
  const std::string xac = w.read("p1.xac");
  EXPECT_TRUE(contains(xac, "Variable 'pop'")) << xac.substr(0, 2000);
  size_t variables = 0;
  for (size_t at = xac.find("Variable '"); at != std::string::npos; at = xac.find("Variable '", at + 1)) ++variables;
  EXPECT_EQ(variables, 1u);
}

// A closure given up at the prompts ("g", then "y") ends the run after it:
// the run says nothing was simulated, and gives no advice on the store's
// sizes (it had said "MMNZ=1 and MMNZ1=1"); no Solution file is made.
TEST(PromptedRunFiles, AClosureGivenUpEndsTheRunSayingNothingWasSimulated) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  const std::string typed = "\ne\nE\n3\n2\n4\n6\nn\nqm4471\n1\nmyid\np1\np1\nn\np1-display.txt\ntiny-sets.har\n"
                            "tiny-data.har\np1-report.har\np1-upd.har\n\np1x\nn\ng\ny\n";
  const Result r = run(w, {}, QM4471_EXE, typed);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(No simulation was done: the run ended after its closure.)")) << r.out;
  EXPECT_FALSE(contains(r.out, "Minimum values for successful completion")) << r.out;
  EXPECT_FALSE(w.has("p1.sl4"));
  EXPECT_FALSE(w.has("p1-upd.har"));
}

// A value refused at a prompt and typed again leaves no trace: telling
// that "1e400" is beyond the range of real numbers raised the overflow
// flag, and the good run then stopped with "E-Arithmetic problem
// -arithmetic overflow" at a formula.
TEST(PromptedRunFiles, AValueRefusedAndTypedAgainLeavesTheRunAsItWas) {
  for (const char* typo : {"1e400", "1D400"}) {
    SCOPED_TRACE(typo);
    Workdir w;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
    w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file std ;\n"));
    ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
    fs::remove(w.path() / "sim.sl4");
    w.write("pop.txt", "2 real ;\n1.0 1.0\n");
    const std::string answers =
        "\ne\ns\n2\nn\nqm4471\n1\nmyid\nsimbcv\nsim\nsim-disp.txt\ntiny-sets.har\ntiny-data.har\nrep.har\nupd.har\n"
        "\nxtra\ne\ne\nstd\nu\nn\n" + std::string(typo) + "\n0.1\n1\npop\nn\nn\nf\npop.txt\na\nmy desc\n**end\n";
    const Result r = run(w, {}, QM4471_EXE, answers);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "is beyond the range of real numbers (3.4E+38).")) << r.out;
    EXPECT_FALSE(contains(r.out, "arithmetic overflow")) << r.out;
    EXPECT_TRUE(w.has("sim.sl4")) << r.out;
  }
}

// The input ending at the prompt for the Environment file's name ends the
// run once: its end was reported, the closure's first question asked again,
// and the end reported a second time.
TEST(PromptedRunFiles, TheInputEndingAtTheClosuresFilePromptEndsTheRunOnce) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  const std::string typed = "\ne\ns\n2\nn\nqm4471\n1\nmyid\nr1bcv\nr1sol\nr1disp.txt\ntiny-sets.har\n"
                            "tiny-data.har\nrep.har\nupd.har\n\nxtra\ne\ne\n";
  const Result r = run(w, {}, QM4471_EXE, typed);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(occurrences(r.out, "(E--END OF FILE DURING READ)"), 1) << r.out;
  EXPECT_EQ(occurrences(r.out, "How do you want to start specifying your closure ?"), 1) << r.out;
  EXPECT_FALSE(w.has("r1sol.sl4"));
}

// The log chosen at the menu under a data file's name, named later as the
// data file: refused as the run's own log (it was read as a damaged Header
// Array file, "Is this file really a Header Array file?").
TEST(PromptedRunFiles, TheRunsOwnLogIsNotReadAsADataFile) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  w.write("mine.har", "a file the log will take");
  const std::string typed = "log\nmine.har\nb\n\ne\nE\n3\n2\n4\n6\nn\nqm4471\n1\nmyid\np1\np1\nn\np1-display.txt\n"
                            "tiny-sets.har\nmine.har\n";
  const Result r = run(w, {}, QM4471_EXE, typed);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "%% Will not open 'mine.har' to read it:\n   it is the log file of this run")) << r.out;
  EXPECT_FALSE(contains(r.out, "really a Header Array file")) << r.out;
}

}  // namespace
}  // namespace qm::drivertest
