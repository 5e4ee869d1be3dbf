// The binding of logical files to actual files: "file", "updated file" and
// "intermediate" statements, the names refused before any user file is
// harmed, the files proved and their states.
#include "data/data_binding.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>

#include "data/binding_steps.hpp"
#include "data_fixture.hpp"
#include "files/unit_io.hpp"

using namespace qm;
using namespace qm::datatest;

namespace {

class DataBinding : public DataFilesTest {
protected:
  // The files of the tiny model: two originals and one new file.
  void tiny_model() {
    model_files({{"SETDEFS"}, {"BASEDATA", "old", "h", "y"}, {"REPORT", "new"}});
  }
  // A report file for the run, report.rpt.
  int32_t text_unit_for_report() {
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, "report.rpt", "new", "formatted", ok, err);
    EXPECT_TRUE(ok);
    KQSRPT(true, u);
    return u;
  }
  void TearDown() override {
    KQSRPT(false, 0);
    DataFilesTest::TearDown();
  }
};

}  // namespace

TEST_F(DataBinding, AnOriginalAndANewFileOfOneNameLeaveTheOriginalUntouched) {
  tiny_model();
  make_ha("tiny-sets.har");
  const std::string data = make_ha("tiny-data.har");
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
           "file REPORT = tiny-data.har ;\n");
  bind();
  EXPECT_EQ(err.trimmed(), "E-File name conflict");
  EXPECT_TRUE(printed("  %% The same name has been given for files with\n"
                      "   logical names 'REPORT' and 'BASEDATA'."))
      << out;
  EXPECT_TRUE(printed("one is for\n   an existing file and the other for a new file."));
  EXPECT_EQ(slurp("tiny-data.har"), data);
  // Nothing was opened before the check.
  EXPECT_EQ(afs(1, 1), " ");
  EXPECT_EQ(afs(3, 1), " ");
}

TEST_F(DataBinding, AnUpdatedOrIntermediateNameOfAnOriginalIsRefusedBeforeAnyFileIsMade) {
  struct Case {
    const char* statements;
    const char* victim;
  };
  const Case cases[] = {
      {"updated file BASEDATA = tiny-sets.har ;\n", "tiny-sets.har"},
      {"updated file BASEDATA = TINY-SETS.HAR ;\n", "tiny-sets.har"},
      {"updated file BASEDATA = upd.har ;\nintermediate file BASEDATA = tiny ;\n", "tiny.ud5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    fresh();
    model_files({{"SETDEFS"}, {"BASEDATA", "old", "h", "y"}});
    const std::string sets = make_ha("tiny-sets.har");
    make_ha("tiny-data.har");
    const std::string victim = make_ha("tiny.ud5");
    load_cmf(std::string("file SETDEFS = ") +
             (std::string(c.victim) == "tiny.ud5" ? "tiny.ud5" : "tiny-sets.har") +
             " ;\nfile BASEDATA = tiny-data.har ;\n" + c.statements);
    simulation(2);
    out.clear();
    bind();
    EXPECT_EQ(err.trimmed(), "E-File name conflict");
    EXPECT_TRUE(printed("logical names 'BASEDATA' and 'SETDEFS'.")) << out;
    EXPECT_TRUE(printed("one is for\n   original data and the other for updated data.")) << out;
    EXPECT_EQ(slurp("tiny-sets.har"), sets);
    EXPECT_EQ(slurp("tiny.ud5"), victim);
    EXPECT_FALSE(exists("upd.har"));
  }
}

// The updated data named like a new file of the run: the refusal says that
// the other file is a new one, not original data.
TEST_F(DataBinding, AnUpdatedNameOfANewFileIsRefusedAsANewFilesName) {
  tiny_model();
  make_ha("tiny-sets.har");
  make_ha("tiny-data.har");
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\nfile REPORT = rep.har ;\n"
           "updated file BASEDATA = rep.har ;\n");
  simulation(2);
  out.clear();
  bind();
  EXPECT_EQ(err.trimmed(), "E-File name conflict");
  EXPECT_TRUE(printed("logical names 'BASEDATA' and 'REPORT'.")) << out;
  EXPECT_TRUE(printed("one is for\n   a new file and the other for updated data.")) << out;
}

TEST_F(DataBinding, FileStatementErrors) {
  struct Case {
    const char* cmf;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"file NOSUCH = x.har ;\n", "E-Unknown logical file name",
       "  %% Unknown logical file name 'NOSUCH'."},
      {"file SETDEFS = a.har ;\nfile setdefs = b.har ;\n", "E-Original file name specified twice",
       "  %% Name of original version of file 'SETDEFS'\n   has been specified twice on the "
       "Command file."},
      {"file SETDEFS = <cmf>.har ;\n", "E-<cmf> replacement not allowed here",
       "Command file since its name does not end with \".cmf\""},
      {"file SETDEFS = tiny-sets.har ;\nfile REPORT = r.har ;\n", "E-One data file not named",
       "  %% No name has been given to data file with logical name 'BASEDATA'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf);
    fresh();
    tiny_model();
    make_ha("tiny-sets.har");
    load_cmf(c.cmf, "sim.txt");
    bind();
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.message)) << out;
  }
}

TEST_F(DataBinding, AnUnknownNameIsShownInItsStatement) {
  tiny_model();
  load_cmf("file NOSUCH = x.har ;\n");
  bind();
  EXPECT_TRUE(printed("file NOSUCH = x.har ;")) << out;
  EXPECT_TRUE(printed("?"));
  EXPECT_TRUE(printed("Semantic error in Command file statement")) << out;
}

TEST_F(DataBinding, OriginalsAreReadAndKeptNewFilesGetTheirCreationRecord) {
  model_files({{"SETDEFS"}, {"BASEDATA"}, {"REPORT", "new"}, {"UNUSED", "old", "h", "n", 0},
               {"GIVEN", "old", "h", "n", 1, "given.har"}});
  const std::string sets = make_ha("sim.har");
  const std::string data = make_ha("TINY-DATA.har");
  make_ha("given.har");
  load_cmf("file SETDEFS = <cmf>.har ;\nfile BASEDATA = TINY-DATA.har ;\n"
           "file REPORT = report.har ;\nfile GIVEN = other.har ;\n");
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(afn(1, 1), "sim.har");
  EXPECT_EQ(afn(5, 1), "given.har");  // the model's own name wins, silently
  EXPECT_EQ(afs(1, 1), "k");
  EXPECT_EQ(afs(2, 1), "k");
  EXPECT_EQ(afs(3, 1), "d");
  EXPECT_EQ(afs(4, 1), " ");
  EXPECT_EQ(afs(5, 1), "k");
  EXPECT_EQ(units.LFNORD, 0);
  EXPECT_EQ(units.LFNOWR, 0);
  EXPECT_NE(units.RDUN, 0);
  EXPECT_NE(units.WRUN, 0);
  EXPECT_EQ(slurp("sim.har"), sets);
  EXPECT_EQ(slurp("TINY-DATA.har"), data);
  // The new file holds a creation record naming this program.
  EXPECT_NE(slurp("report.har").find(kIdent), std::string::npos);
  EXPECT_EQ(iou, 0);  // no report file
}

TEST_F(DataBinding, WithoutWritesNewFilesAreNeitherNamedNorMade) {
  tiny_model();
  make_ha("tiny-sets.har");
  make_ha("tiny-data.har");
  settings.WRITES = false;
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n");
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(afs(3, 1), " ");
}

TEST_F(DataBinding, FinalAndIntermediateVersionsAreNamedAndProved) {
  model_files({{"SETDEFS"}, {"BASEDATA", "old", "h", "y"}, {"REPORT", "new"}});
  make_ha("tiny-sets.har");
  make_ha("tiny-data.har");
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
           "file REPORT = report.har ;\nupdated file BASEDATA = upd1.har ;\n");
  simulation(2);
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_TRUE(printed("  UPDATED VERSION OF DATA FILE WITH LOGICAL NAME 'BASEDATA'\n  " +
                      std::string(8 + 49, '-')))
      << out;
  EXPECT_EQ(afn(2, 2), "upd1.har");
  EXPECT_EQ(afs(2, 2), "n");
  EXPECT_TRUE(exists("upd1.har"));
  EXPECT_LT(slurp("upd1.har").size(), 4u);  // no record in it
  // The run's own: the new REPORT file with its creation information, to
  // remove when a failed run never wrote to it; the final version, to
  // remove unless written; and the two intermediate versions proved, to
  // remove when the run fails.
  ASSERT_EQ(units.CLAIMS.size(), 4u);
  EXPECT_EQ(units.CLAIMS[0].version, 1);
  EXPECT_EQ(afn(units.CLAIMS[0].row, 1), "report.har");
  EXPECT_EQ(units.CLAIMS[0].size, static_cast<int64_t>(slurp("report.har").size()));
  EXPECT_EQ(units.CLAIMS[1].row, 2);
  EXPECT_EQ(units.CLAIMS[1].version, 2);
  EXPECT_EQ(units.CLAIMS[1].size, static_cast<int64_t>(slurp("upd1.har").size()));
  EXPECT_EQ(units.CLAIMS[2].row, 2);
  EXPECT_EQ(units.CLAIMS[2].version, 5);
  EXPECT_EQ(units.CLAIMS[3].row, 2);
  EXPECT_EQ(units.CLAIMS[3].version, 6);
  for (int32_t v = 3; v <= 9; ++v) EXPECT_EQ(afn(2, v), "upd1.ud" + std::to_string(v));
  // Two solutions, one subinterval: versions 5 and 6 proved, none kept.
  EXPECT_EQ(afs(2, 5), "n");
  EXPECT_EQ(afs(2, 6), "n");
  for (int32_t v : {3, 4, 7, 8, 9}) EXPECT_EQ(afs(2, v), " ") << v;
  for (int32_t v = 3; v <= 9; ++v) EXPECT_FALSE(exists("upd1.ud" + std::to_string(v)));
  // SETDEFS is read but not updated: its original stands for versions 8, 9.
  EXPECT_EQ(afn(1, 8), "tiny-sets.har");
  EXPECT_EQ(afn(1, 9), "tiny-sets.har");
  EXPECT_EQ(afn(1, 5), "");
}

TEST_F(DataBinding, WithUpdatesOffTheTemporaryRootsAreUsed) {
  model_files({{"A"}, {"B"}, {"C", "old", "h", "y"}});
  for (const char* f : {"a.har", "b.har", "c.har"}) make_ha(f);
  load_cmf("file A = a.har ;\nfile B = b.har ;\nfile C = c.har ;\n");
  simulation(1, 4);
  settings.UPDATES = false;
  settings.EXTIF = true;
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  for (int32_t v = 3; v <= 9; ++v) {
    EXPECT_EQ(afn(3, v), "KQXX3.ud" + std::to_string(v));
    EXPECT_EQ(afn(4, v), "KQXXX.ud" + std::to_string(v));
  }
  // One solution: only the extra-data row needs version 5.
  EXPECT_EQ(afs(3, 5), " ");
  EXPECT_EQ(afs(4, 5), "n");
}

// One root however spelt: by case, made absolute, or through a link to the
// folder (which once passed, and the run failed after its first pass with
// one row's version deleted by the other's).
TEST_F(DataBinding, OneRootForTwoFilesIsRefusedBeforeAnyTrialFile) {
  std::filesystem::create_directory_symlink(".", "lnk");
  for (const char* other : {"SAME", "./same", "lnk/same"}) {
    SCOPED_TRACE(other);
    fresh();
    model_files({{"A", "old", "h", "y"}, {"B", "old", "h", "y"}});
    make_ha("a.har");
    make_ha("b.har");
    load_cmf("file A = a.har ;\nfile B = b.har ;\nupdated file A = ua.har ;\n"
             "updated file B = ub.har ;\nintermediate file A = same ;\n"
             "intermediate file B = " + std::string(other) + " ;\n");
    simulation(2);
    bind();
    EXPECT_EQ(err.trimmed(), "E-Intermediate file name problem");
    EXPECT_TRUE(printed("  But you have used the same name excluding suffix '" + std::string(other) + "'\n"
                        "   for logical files 'A' and 'B'."))
        << out;
    EXPECT_EQ(afs(1, 5), " ");
  }
}

// A symbolic link whose target is not there, under an intermediate name,
// is refused as a file of the name is (it was given the advice for a name
// that may be illegal or in use in another application), and left.
TEST_F(DataBinding, ADanglingLinkOfAnIntermediateNameIsToldAsAnEntryOfTheName) {
  model_files({{"A", "old", "h", "y"}});
  make_ha("a.har");
  ASSERT_EQ(::symlink("nowhere/x", "ua.ud6"), 0);
  load_cmf("file A = a.har ;\nupdated file A = ua.har ;\n");
  simulation(3);
  bind();
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'ua.ud6'.")) << out;
  EXPECT_TRUE(printed("A file of this name exists already")) << out;
  EXPECT_FALSE(printed("in another application")) << out;
  char target[32] = {};
  EXPECT_EQ(::readlink("ua.ud6", target, sizeof target - 1), 9);
}

TEST_F(DataBinding, AnExistingFileOfAnIntermediateNameIsNeverTouched) {
  model_files({{"A", "old", "h", "y"}});
  make_ha("a.har");
  spit("ua.ud6", "someone's data");
  spit("ua.ud7", "an earlier run's version");
  load_cmf("file A = a.har ;\nupdated file A = ua.har ;\n");
  simulation(3);
  bind();
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("  Unable to open one of the intermediate update files.")) << out;
  EXPECT_EQ(slurp("ua.ud6"), "someone's data");
  EXPECT_FALSE(exists("ua.ud5"));
  // The refusal names the file and says why; nothing of row A is claimed.
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'ua.ud6'.")) << out;
  EXPECT_TRUE(printed("A file of this name exists already")) << out;
  // It may be a live run's (closed between its steps): the advice is not
  // to remove it at once.
  EXPECT_TRUE(printed("A file of this name exists already: an earlier run left it, or a run\n"
                      "   still going uses it. It is not replaced: choose another name, or\n"
                      "   remove it once no run in this folder is using it.")) << out;
  EXPECT_LT(out.find("ua.ud6"), out.find("Unable to open one of the intermediate")) << out;
  for (const DataUnits::Claim& c : units.CLAIMS) EXPECT_EQ(c.version, 2) << c.version;
  // The other file of the run's intermediate names that exists is named
  // with it, so that one look clears both; it is not touched either.
  EXPECT_TRUE(printed("Files of these other intermediate names of the run exist as well:")) << out;
  EXPECT_TRUE(printed("'ua.ud7'")) << out;
  EXPECT_EQ(slurp("ua.ud7"), "an earlier run's version");
  // And the statement that names the set otherwise.
  EXPECT_TRUE(shows("(A statement in the Command file can name these files:\n  \"intermediate file A = ... ;\")"))
      << out;
}

// The extra data's versions are named after the program's own root when no
// statement names them: the same for every job in a folder, so a job run
// beside another is refused there. The refusal says how to name them.
TEST_F(DataBinding, AnIntermediateExtraDataNameInTheWayNamesItsStatement) {
  model_files({{"A"}, {"C", "old", "h", "y"}});
  for (const char* f : {"a.har", "c.har"}) make_ha(f);
  spit("KQXXX.ud5", "another job's version");
  load_cmf("file A = a.har ;\nfile C = c.har ;\n");
  simulation(1, 4);
  settings.UPDATES = false;
  settings.EXTIF = true;
  bind();
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'KQXXX.ud5'.")) << out;
  EXPECT_TRUE(shows("(A statement in the Command file can name these files:\n  \"intermediate extra data = ... ;\")"))
      << out;
  EXPECT_EQ(slurp("KQXXX.ud5"), "another job's version");
}

// A name that cannot be made for another reason is named with the
// explanation of a failed new file.
TEST_F(DataBinding, AnIntermediateNameThatCannotBeMadeIsNamed) {
  model_files({{"A", "old", "h", "y"}});
  make_ha("a.har");
  load_cmf("file A = a.har ;\nupdated file A = ua.har ;\n"
           "intermediate file A = nodir/inter ;\n");
  simulation(2);
  bind();
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'nodir/inter.ud5'.")) << out;
  EXPECT_TRUE(printed("This may be because this is not a legal file name, or")) << out;
  EXPECT_FALSE(printed("A file of this name exists already")) << out;
}

// No file handle left when an intermediate version's trial is made: the
// advice every open gives then, not the guesses of a name that cannot be
// made.  (The limit drops to nothing just before the trial's open.)
rlimit handles_before{};
void no_handle_left_for_versions(const std::string& name) {
  if (name.find(".ud") == std::string::npos) return;
  rlimit none = handles_before;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
}

TEST_F(DataBinding, AnIntermediateVersionWithoutAFileHandleLeftGetsTheAdvice) {
  model_files({{"A", "old", "h", "y"}});
  make_ha("a.har");
  load_cmf("file A = a.har ;\nupdated file A = ua.har ;\n");
  simulation(2);
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &handles_before), 0);
  unitio::set_make_hook(no_handle_left_for_versions);
  bind();
  unitio::set_make_hook(nullptr);
  setrlimit(RLIMIT_NOFILE, &handles_before);
  EXPECT_EQ(err.trimmed(), "E - Not enough file handles");
  EXPECT_TRUE(printed("Not enough file handles")) << out;
  EXPECT_FALSE(printed("This may be because this is not a legal file name, or")) << out;
}

// A prompted run whose first name for a row's versions is in the way asks
// for another; the root it gave up is not held any more: another run may
// use it (a child process takes it after the binding), while the root in
// use stays held.
bool child_holds(const std::string& root) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    unitio::forget_marks();  // (another run: none of this process's holds)
    ::_exit(unitio::hold_root(root) ? 0 : 1);
  }
  int st = 0;
  return ::waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

TEST_F(DataBinding, APromptedRootGivenUpIsNotHeld) {
  model_files({{"A", "old", "h", "y"}});
  make_ha("a.har");
  spit("x1.ud5", "left by an earlier run");
  KQSREC(true);
  std::deque<std::string> answers = {"a.har", "ua.har", "x1", "y", "x2"};
  platform::set_terminal_source([&answers](std::string& l) {
    if (answers.empty()) return false;
    l = answers.front();
    answers.pop_front();
    return true;
  });
  simulation(2);
  bind();
  EXPECT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(answers.empty()) << out;
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'x1.ud5'.")) << out;
  EXPECT_EQ(afn(1, 5), "x2.ud5");
  EXPECT_TRUE(child_holds("x1"));
  EXPECT_FALSE(child_holds("x2"));
  EXPECT_EQ(slurp("x1.ud5"), "left by an earlier run");
}

// Another run holds the extra data's root and has a version of it on disk:
// the refusal says that the root is in use, not that an earlier run left a
// file to be removed (the roots are held before versions in the way are
// looked for).
TEST_F(DataBinding, AVersionOfARootInUseIsRefusedAsInUse) {
  model_files({{"A"}, {"C", "old", "h", "y"}});
  for (const char* f : {"a.har", "c.har"}) make_ha(f);
  spit("KQXXX.ud5", "the other run's version");
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(go[1]);
    ::close(ready[0]);
    unitio::forget_marks();
    const char held = unitio::hold_root("KQXXX") ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    char x = 0;
    (void)!::read(go[0], &x, 1);  // (held until the test closes its end)
    ::_exit(0);
  }
  ::close(go[0]);
  ::close(ready[1]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(held, 'y');
  load_cmf("file A = a.har ;\nfile C = c.har ;\n");
  simulation(1, 4);
  settings.UPDATES = false;
  settings.EXTIF = true;
  bind();
  ::close(go[1]);
  int st = 0;
  EXPECT_EQ(::waitpid(other, &st, 0), other);
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("Another run of this program in this folder is using files of this name now;")) << out;
  EXPECT_FALSE(printed("A file of this name exists already")) << out;
  EXPECT_EQ(slurp("KQXXX.ud5"), "the other run's version");
}

TEST_F(DataBinding, UpdatedFileStatementErrors) {
  struct Case {
    const char* cmf;
    bool terminal;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"updated file REPORT = r2.har ;\n", false, "E-Do not update NEW file",
       "  %% Logical file 'REPORT' is a NEW file so must not\n   produce updated version of it."},
      {"updated file BASEDATA = u.har ;\nupdated file BASEDATA = v.har ;\n", false,
       "E-Updated file name specified twice", "has been specified twice"},
      {"updated file BASEDATA = u.har ;\nupdated file OTHER = U.HAR ;\n", false,
       "E-Update file name problem",
       "  But you have used the same name 'U.HAR'\n   for logical files 'BASEDATA' and 'OTHER'."},
      {"updated file BASEDATA = u.har ;\nupdated file OTHER = o.har ;\n", true,
       "E-Updated terminal data file not named",
       "   data read initially from the terminal.."},
      {"updated file OTHER = o.har ;\n", false, "E-One updated data file not named",
       "updated data file with logical name 'BASEDATA'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf);
    fresh();
    model_files({{"SETDEFS"}, {"BASEDATA", "old", "h", "y"}, {"REPORT", "new"},
                 {"OTHER", "wuv"}});
    if (c.terminal) JVINC5::FLUDST(5).assign("y");
    std::filesystem::remove("u.har");
    make_ha("tiny-sets.har");
    make_ha("tiny-data.har");
    load_cmf(std::string("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
                         "file REPORT = report.har ;\n") +
             c.cmf);
    simulation(1, 1);
    settings.MULTI = false;
    settings.TERMD = c.terminal;
    out.clear();
    bind();
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.message)) << out;
    // No updated version is made before all names are checked.
    EXPECT_FALSE(exists("u.har"));
    EXPECT_FALSE(exists("U.HAR"));
  }
}

TEST_F(DataBinding, AnUpdatedFileForDataNotUpdatedIsOnlyReported) {
  tiny_model();
  make_ha("tiny-sets.har");
  make_ha("tiny-data.har");
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
           "file REPORT = report.har ;\nupdated file SETDEFS = us.har ;\n"
           "updated file BASEDATA = ub.har ;\n");
  simulation(1, 1);
  settings.MULTI = false;
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_TRUE(printed("Nothing read from logical file 'SETDEFS' is\n   updated")) << out;
  EXPECT_EQ(afn(1, 2), "");
  EXPECT_FALSE(exists("us.har"));
  EXPECT_TRUE(exists("ub.har"));
}

TEST_F(DataBinding, TheReportFileListsTheDataFilesAfterTheRunFiles) {
  model_files({{"SETDEFS"}, {"A-VERY-LONG-LOGICAL1"}, {"REPORT", "new", "t"}});
  make_ha("tiny-sets.har");
  make_ha("long.har");
  const int32_t ru = text_unit_for_report();
  load_cmf("file SETDEFS = tiny-sets.har ;\nfile A-VERY-LONG-LOGICAL1 = long.har ;\n"
           "file REPORT = report.txt ;\n");
  iou = 4;  // the run files already counted
  bind();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(iou, 7);
  records::close(ru);
  const std::vector<std::string> l = split_lines(slurp("report.rpt"));
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[0], "Lfile 5 =     HA   input   SETDEFS");
  EXPECT_EQ(l[2], "Lfile 6 =     HA   input   A-VERY-LONG-LOGICA");
  EXPECT_EQ(l[4], "Lfile 7 =     text output  REPORT");
  EXPECT_EQ(l[5].rfind("File 7  = ", 0), 0u) << l[5];
  EXPECT_EQ(l.back(), "Number of IOU files = 7");
}

TEST_F(DataBinding, APromptedNewFileNamedLikeAnOriginalIsRefusedBeforeItIsMade) {
  tiny_model();
  make_ha("tiny-sets.har");
  const std::string data = make_ha("tiny-data.har");
  std::deque<std::string> answers = {"tiny-sets.har", "tiny-data.har", "TINY-DATA.HAR"};
  platform::set_terminal_source([&answers](std::string& l) {
    if (answers.empty()) return false;
    l = answers.front();
    answers.pop_front();
    return true;
  });
  bind();
  EXPECT_EQ(err.trimmed(), "E-File name conflict");
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(printed("  NEW DATA FILE WITH LOGICAL NAME 'REPORT'\n  " + std::string(6 + 34, '-')))
      << out;
  EXPECT_EQ(slurp("tiny-data.har"), data);
  EXPECT_EQ(afs(1, 1), "k");
  EXPECT_EQ(afs(2, 1), "r");
  EXPECT_EQ(afn(3, 1), "TINY-DATA.HAR");
}

TEST_F(DataBinding, TerminalDataGetATrialFileThatLeavesNothingBehind) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing);
    fresh();
    model_files({{"A", "old", "h", "y"}});
    JVINC5::FLUDST(2).assign("y");
    make_ha("a.har");
    std::filesystem::remove("term.har");
    if (existing) spit("term.har", "an earlier run's results");
    load_cmf("file A = a.har ;\nupdated file A = ua.har ;\nupdated terminal data = term.har ;\n");
    simulation(1, 1);
    settings.MULTI = false;
    settings.TERMD = true;
    bind();
    ASSERT_TRUE(err.blank()) << err.trimmed() << out;
    EXPECT_TRUE(printed("  FILE TO CONTAIN UPDATED VERSIONS OF DATA\n"
                        "   READ INITIALLY FROM THE TERMINAL"))
        << out;
    EXPECT_EQ(afn(2, 2), "term.har");
    EXPECT_EQ(afs(2, 2), "n");
    if (existing) {
      EXPECT_EQ(slurp("term.har"), "an earlier run's results");
    } else {
      EXPECT_FALSE(exists("term.har"));
    }
  }
}

TEST_F(DataBinding, TheVersionsARowNeeds) {
  struct Case {
    int32_t nmsol, nsub;
    bool autoacc, stepv;
    const char* logical;  // versions 3..9 of a logical file, "y" needed
    const char* extra;    // those of the extra-data row
  };
  const Case cases[] = {
      {1, 1, false, false, "nnnnnnn", "nnynnnn"}, {2, 1, false, false, "nnyynnn", "nnyynnn"},
      {3, 1, false, false, "nnyyynn", "nnyyynn"}, {1, 2, false, false, "nnnnnyn", "nnynnyn"},
      {1, 3, false, true, "yynnnyy", "yyynnyy"},  {1, 1, true, false, "nnnnnyy", "nnynnyy"},
  };
  binding::Binder s(settings, units, iou);
  s.NUMFL = 1;
  for (const Case& c : cases) {
    settings.NMSOL = c.nmsol;
    settings.NSUBI = c.nsub;
    settings.AUTOACC = c.autoacc;
    settings.STEPV = c.stepv;
    std::string logical, extra;
    for (int32_t v = 3; v <= 9; ++v) {
      logical += binding::needs_version(s, 1, v) ? 'y' : 'n';
      extra += binding::needs_version(s, 2, v) ? 'y' : 'n';
    }
    EXPECT_EQ(logical, c.logical) << c.nmsol << " " << c.nsub;
    EXPECT_EQ(extra, c.extra) << c.nmsol << " " << c.nsub;
  }
}
