// The run-option record: its presets, the options given as Command-file
// statements, the starting sizes of the sparse equation store and the
// derivation of what the run does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../files/files_fixture.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/run_options.hpp"
#include "cmdfile_fixture.hpp"
#include "runctl/log_file.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm::cmdtest {
namespace {

// Checks how the option statements of a Command file end up in a RunOptions record and what the
// run then does. The Options fixture reads text into the KQCM store and passes it to ZVOPCF with a
// record of its own, after which a test looks at fields, error text and screen lines. StoreSizes
// does the same for ZVSNZ and its two starting sizes, and the last test calls ZVPOP with plain
// flags and no Command file. Logging and the Command file name are global state, so the Options
// fixture resets them around each test.
class Options : public CmdFileTest {
protected:
  void SetUp() override {
    // Several tests call SetUp() again in the middle, so a log opened by the previous case has to
    // be ended here and not only in TearDown().
    end_log();
    CmdFileTest::SetUp();
    o = RunOptions();
    // Only the temporary-log test sets this to true, after starting such a log with KQTLOG.
    o.TMPLOG = false;
    // The ".cmf" ending lets "<cmf>" and "log file = yes" be turned into file names. Tests that
    // need another name set it after SetUp().
    KQBAS1::CMDFIL = dir + "/run.cmf";
  }
  void TearDown() override {
    end_log();
    KQBAS1::CMDFIL.blank_out();
    CmdFileTest::TearDown();
  }
  // Closes a log file a test opened and turns logging off.
  static void end_log() {
    // A separate error text leaves err as the test set it.
    ErrText e;
    int32_t u = 0;
    Text<1> mode;
    KQLOG(mode, u, e);
    // The unit counts only when the mode is not 'n', and it may have been closed already. It is
    // closed before KQSLOG switches logging off, because afterwards KQLOG could no longer be
    // relied on to give the unit.
    if (mode.at(1) != 'n' && unitio::connected(u)) unitio::close(u);
    KQSLOG(false, 0, " ", e);
  }
  // Reads the file and applies its option statements.
  void apply(const std::string& file) {
    // A fatal read error leaves apply() at the next line, before ZVOPCF runs. It does not end the
    // calling test, which goes on to its own checks.
    read(file);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    screen.out.clear();
    // The first argument is a code for the caller. Another code, such as "xx", is refused with
    // "E-Unexpected CALLER".
    ZVOPCF("zv", o, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, "QM4471 test identification", err);
  }
  // Wants a whole screen line, with its leading blanks and final bracket, whereas printed() is
  // also given pieces of lines.
  bool line(const std::string& l) const {
    const auto v = lines();
    return std::find(v.begin(), v.end(), l) != v.end();
  }

  // The record under test. It is separate from the global RUNOPT, which only the warning-reset
  // test touches.
  RunOptions o;
};

// The reset before the simulation loops: every warning count of the run's
// record back to 0 and every limit to 5, the other fields untouched.
TEST_F(Options, WarningLimitsAndCountsAreResetBeforeTheSimulation) {
  // ZVIRWA takes no argument and works on the global record, so that record is saved here and put
  // back at the end. The EXPECT checks in between do not return on failure, so the restore is
  // still reached.
  const RunOptions saved = RUNOPT;
  RUNOPT.RWCNTI = 7;
  RUNOPT.RWCNTU = 8;
  RUNOPT.RWCNTE = 9;
  RUNOPT.ASWCNT = 3;
  // The limits start at 1, not 5, so that the reset shows.
  RUNOPT.RWMAXI = RUNOPT.RWMAXU = RUNOPT.RWMAXE = RUNOPT.ASWMAX = 1;
  // Stands for the fields that the reset must leave alone.
  RUNOPT.DSPWID = 99;
  ZVIRWA();
  EXPECT_EQ(RUNOPT.RWCNTI, 0);
  EXPECT_EQ(RUNOPT.RWCNTU, 0);
  EXPECT_EQ(RUNOPT.RWCNTE, 0);
  EXPECT_EQ(RUNOPT.ASWCNT, 0);
  EXPECT_EQ(RUNOPT.RWMAXI, 5);
  EXPECT_EQ(RUNOPT.RWMAXU, 5);
  EXPECT_EQ(RUNOPT.RWMAXE, 5);
  EXPECT_EQ(RUNOPT.ASWMAX, 5);
  EXPECT_EQ(RUNOPT.DSPWID, 99);
  RUNOPT = saved;
}

TEST_F(Options, FreshRecordHoldsThePresets) {
  RunOptions r;
  // These four fields are moved off their presets first, so the checks below fail if the two
  // preset calls do not write them.
  r.KEEPZ1 = true;
  r.CORSET = "nnnn";
  r.RANDOM = false;
  r.AXSNAM = "other";
  preset_menu_options(r, err);
  preset_main_options(r);
  EXPECT_FALSE(isfatal(err));
  const RunOptions fresh;
  // The refilled record and a newly built one must pass the same checks, which keeps the member
  // defaults and the preset routines in step. The cast gives both entries the type const
  // RunOptions*; with mixed pointer types the list would not compile.
  for (const RunOptions* p : {static_cast<const RunOptions*>(&r), &fresh}) {
    EXPECT_FALSE(p->KEEPZ1);  // zero coefficients ignored at step 1
    EXPECT_TRUE(p->REUSEP);
    EXPECT_TRUE(p->ITREF);
    EXPECT_EQ(p->DSPWID, 80);
    EXPECT_EQ(p->DSPLEN, 58);
    EXPECT_EQ(p->DSPDEC, 6);
    EXPECT_FALSE(p->DSPNPC);
    EXPECT_TRUE(p->DSP1DR);
    EXPECT_EQ(p->CORSET.str(), "wynn");
    EXPECT_TRUE(p->fill_flag);
    EXPECT_EQ(p->fill_value, 0.0f);
    EXPECT_TRUE(p->LEVOUT);
    EXPECT_TRUE(p->RANDOM);
    EXPECT_EQ(p->AXSNAM.trimmed(), "qm4471");
    EXPECT_EQ(p->TWRALL, p->DSPALL);
    EXPECT_EQ(p->CPNSTP, -1);
    EXPECT_FLOAT_EQ(p->CPMINF, 0.005f);
  }
}

TEST_F(Options, NoStatementsChangeNothing) {
  // A copy, because apply() changes o itself.
  const RunOptions before = o;
  apply("model = qm4471 ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(screen.out, "");
  EXPECT_EQ(before.CORSET.str(), "wynn");
  EXPECT_EQ(o.CORSET.str(), "wfnn");  // after the statements "y" is always "f"
  EXPECT_EQ(o.REUSEP, before.REUSEP);
  // This is the value with NOASRT off. With NOASRT on and no assertions statement the letter
  // becomes "n", as ChoicesAndNames shows.
  EXPECT_EQ(o.ASRMOD.str(), "y");
  EXPECT_EQ(find("model ="), 1);  // statements of other readers stay untaken
}

// One row of the yes/no table. The field is a function so that a row can test one flag, two
// together (DWS) or a text (TWC). The value is what that function gives afterwards, not the word
// in the statement: "NIR = yes" expects ITREF to be false. The message is held without its
// brackets and full stop.
struct Switch {
  const char* statement;
  std::function<bool(const RunOptions&)> field;
  bool value;
  const char* message;
};

TEST_F(Options, YesNoStatementsSetTheirFields) {
  const Switch cases[] = {
      {"simulation = no ;", [](const RunOptions& r) { return r.NOSIM; }, true, "Not doing a simulation"},
      {"NIR = yes ;", [](const RunOptions& r) { return r.ITREF; }, false,
       "Not doing iterative refinement of solutions"},
      {"CPU = yes ;", [](const RunOptions& r) { return r.CPUREP; }, true, "Reporting CPU times"},
      {"NRP = yes ;", [](const RunOptions& r) { return r.REUSEP; }, false, "Not reusing pivots"},
      {"NWE = yes ;", [](const RunOptions& r) { return r.WARNEQ; }, false,
       "Not warning how well equations are solved"},
      {"IZ1 = no ;", [](const RunOptions& r) { return r.KEEPZ1; }, true,
       "Not ignoring zero coefficients on step 1"},
      {"KZ2 = yes ;", [](const RunOptions& r) { return r.KEEPZ2; }, true,
       "Keeping zero coefficients on steps 2,3 etc"},
      {"DWS = yes ;", [](const RunOptions& r) { return r.DSPALL && r.TWRALL; }, true,
       "Doing displays and writes to terminal at all steps"},
      {"TWC = yes ;", [](const RunOptions& r) { return r.TWORD.str() == "col"; }, true,
       "Writes to the terminal will be in column order"},
      {"NEQ = yes ;", [](const RunOptions& r) { return r.NOEQ; }, true, "Doing no equations"},
      {"NDS = yes ;", [](const RunOptions& r) { return r.NODSP; }, true, "Doing no displays"},
      {"NWR = yes ;", [](const RunOptions& r) { return r.NOWRT; }, true, "Doing no writes"},
      {"NUD = yes ;", [](const RunOptions& r) { return r.NOUPD; }, true, "Not doing the final updates"},
      {"NAS = yes ;", [](const RunOptions& r) { return r.NOASRT; }, true, "Doing no assertions"},
      {"DPN = no ;", [](const RunOptions& r) { return r.DSPNPC; }, true,
       "New page will be started on display file for each coefficient"},
      {"D1C = yes ;", [](const RunOptions& r) { return r.DSP1DR; }, false,
       "Will display 1-dimensional arrays as columns"},
      {"DOI = yes ;", [](const RunOptions& r) { return r.DSPNOI; }, true,
       "\"Identical\" row messages will be suppressed in displays"},
      {"NEL = yes ;", [](const RunOptions& r) { return r.NOELAB; }, true,
       "No element labels will be written on text files"},
      {"M28 = yes ;", [](const RunOptions& r) { return r.USEM48; }, false,
       "Using MA28 routines (rather than MA48)"},
      {"NWT = yes ;", [](const RunOptions& r) { return r.NEWTON; }, true, "Using Newtons method"},
      {"SUI = yes ;", [](const RunOptions& r) { return r.SAVSUI; }, true,
       "Saving updated formula(initial) data"},
      {"statements to shock variable with none exogenous are ok = yes ;",
       [](const RunOptions& r) { return r.SHKNOX; }, true,
       "\"Shock <x> = select from ..\" ok even if <x> has none exogenous"},
      {"levels results = no ;", [](const RunOptions& r) { return r.LEVOUT; }, false,
       "Will not put levels results on Solution file"},
      {"randomize = no ;", [](const RunOptions& r) { return r.RANDOM; }, false,
       "Not randomizing at the start"},
      {"complementarity do_approx_run = no ;", [](const RunOptions& r) { return r.CPAPRX; }, false,
       "Will not do approx run for complementarities"},
      {"complementarity report_state_changes = no ;", [](const RunOptions& r) { return r.CPREPS; },
       false, "Not reporting state changes for complementarities"},
      {"complementarity redo_steps = no ;", [](const RunOptions& r) { return r.CPREDO; }, false,
       "Will not redo steps if state changes during approx run"},
      {"complementarity do_acc_run = no ;", [](const RunOptions& r) { return r.CPNOAC; }, true,
       "Will not do accurate run for complementarities"},
      {"auto_shocks = no ;", [](const RunOptions& r) { return r.AUTOSH; }, false,
       "Will not appply any automatic shocks"},
      {"structurally singular solve modified equations = yes ;",
       [](const RunOptions& r) { return r.SSMODE; }, true,
       "Will solve modified equations if structurally singular"},
  };
  for (const Switch& c : cases) {
    SetUp();
    // Taken before the statement is applied, so that a row whose expected value is already the
    // preset fails instead of passing unnoticed.
    const bool before = c.field(o);
    apply(c.statement);
    EXPECT_FALSE(isfatal(err)) << c.statement << ": " << err.trimmed();
    EXPECT_EQ(c.field(o), c.value) << c.statement;
    EXPECT_NE(before, c.value) << c.statement;  // the statement made a difference
    EXPECT_TRUE(line(std::string("  (") + c.message + ".)")) << c.statement << "\n" << screen.out;
    EXPECT_EQ(find(""), 0) << c.statement;  // the statement is taken
  }
}

TEST_F(Options, RepeatedYesNoStatementStopsTheRun) {
  // The second statement differs in letter case and in value and still counts as a repeat.
  apply("cpu = yes ;\nCPU = no ;\n");
  EXPECT_EQ(err.trimmed(), "E-Repeated command not allowed here");
}

// The four letters of CORSET stand for sets, elements, coefficients and exact. From the preset
// "wynn", "sets = no" and "coef = yes" give "nyyn", and the yes letters then turn into "f", which
// makes "nffn". The fourth letter keeps its "y", as "wwwy" shows.
TEST_F(Options, CheckOnReadLetters) {
  struct Case {
    const char* file;
    const char* corset;
  } cases[] = {
      {"check-on-read all = yes ;", "fffn"},
      {"check-on-read all = warn ;\ncheck-on-read exact = yes ;", "wwwy"},
      {"check-on-read sets = no ;\ncheck-on-read coef = yes ;", "nffn"},
      {"check-on-read elements = warn ;", "wwnn"},
  };
  for (const auto& c : cases) {
    SetUp();
    apply(c.file);
    EXPECT_FALSE(isfatal(err)) << c.file << ": " << err.trimmed();
    EXPECT_EQ(o.CORSET.str(), c.corset) << c.file;
    EXPECT_EQ(screen.out, "") << c.file;
  }
  // An "all" statement excludes the separate ones whichever comes first, and also when both have
  // the same value.
  for (const char* f : {"check-on-read all = no ;\ncheck-on-read sets = no ;",
                        "check-on-read coefficients = yes ;\ncheck-on-read all = yes ;"}) {
    SetUp();
    apply(f);
    EXPECT_EQ(err.trimmed(), "E:Check-on-read problem") << f;
    EXPECT_TRUE(printed("Since is a \"check-on-read all\" statement,")) << f;
    EXPECT_TRUE(printed("cannot have any \"check-on-read coeff|sets|elem\" ones.")) << f;
  }
  SetUp();
  // "exact" accepts yes, as above, but not warn.
  apply("check-on-read exact = warn ;");
  EXPECT_EQ(err.trimmed(), "E-Unexpected check-on-read statement");
  EXPECT_TRUE(printed("The statement \"check-on-read exact = warn ;\" is not allowed."));
}

// A statement and whether its value lies within the limits.
struct Bound {
  const char* statement;
  bool accepted;
};

// The values sit on both sides of each limit: width 70 to 200, decimals 0 to 10, and length from
// 20 up.
TEST_F(Options, DisplaySettingsWithinTheirBounds) {
  const Bound cases[] = {
      {"display width = 70 ;", true},    {"display width = 200 ;", true},
      {"display width = 69 ;", false},   {"display width = 201 ;", false},
      {"display length = 20 ;", true},   {"display length = 19 ;", false},
      {"display decimals = 0 ;", true},  {"display decimals = 10 ;", true},
      {"display decimals = 11 ;", false},
  };
  for (const Bound& c : cases) {
    SetUp();
    apply(c.statement);
    if (c.accepted) {
      EXPECT_FALSE(isfatal(err)) << c.statement;
    } else {
      EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode") << c.statement;
    }
  }
  SetUp();
  // Also shows that shortened keywords such as "disp dec" are understood.
  apply("display width = 132 ;\ndisplay length = 60 ;\ndisp dec = 3 ;\nRQF = 5 ;");
  EXPECT_EQ(o.DSPWID, 132);
  EXPECT_EQ(o.DSPLEN, 60);
  EXPECT_EQ(o.DSPDEC, 3);
  EXPECT_EQ(o.RQFIG, 5);
  EXPECT_TRUE(line("  (Display file width set to 132.)"));
  EXPECT_TRUE(line("  (3 figures after decimal place in display files.)"));
  EXPECT_TRUE(line("  (Requiring 5 figures accuracy.)"));
  SetUp();
  // A negative number fails while the integer is being read, so the error differs from the one for
  // 11, which is read and then found too large.
  apply("display decimals = -1 ;");
  EXPECT_EQ(err.trimmed(), "E-Expected integer in Command file statement");
}

TEST_F(Options, ComplementarityValues) {
  // Both ends of the range 0 to 0.9 are accepted, and the nearest values tried outside it are
  // refused.
  const Bound fractions[] = {
      {"complementarity redo_step_min_fraction = 0.9 ;", true},
      {"complementarity redo_step_min_fraction = 0.0 ;", true},
      {"complementarity redo_step_min_fraction = 0.91 ;", false},
      {"complementarity redo_step_min_fraction = -0.01 ;", false},
  };
  for (const Bound& c : fractions) {
    SetUp();
    apply(c.statement);
    if (c.accepted) {
      EXPECT_FALSE(isfatal(err)) << c.statement;
      // The text stops after "0." so that it fits both accepted values, 0.9 and 0.0.
      EXPECT_TRUE(printed("(Complmentarities: redo_step_min_fraction set at 0.")) << c.statement;
    } else {
      EXPECT_EQ(err.trimmed(), "E-Unexpected redo_step_min_fraction") << c.statement;
      EXPECT_TRUE(printed("redo_step_min_fraction value must be between zero and 0.9."));
    }
  }
  SetUp();
  apply("complementarity steps_approx_run = 0 ;");
  EXPECT_EQ(err.trimmed(), "E-Must be at least 1 Euler step in approx run");
  SetUp();
  // The shorter "steps" sets the same count that "steps_approx_run" sets, and "warn" clears
  // CPSBFT.
  apply("complementarity steps = 4 ;\ncomplementarity state/bound_error = warn ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(o.CPNSTP, 4);
  EXPECT_FALSE(o.CPSBFT);
  EXPECT_TRUE(line("  (Approximate run will use 4 Euler steps.)"));
  EXPECT_TRUE(line(" (State/bound errors for complementarities will not be fatal.)"));
}

TEST_F(Options, CoefficientInitialisation) {
  // The message repeats the number as it was typed, so "-2e3" is shown although -2000 is stored.
  struct Case {
    const char* statement;
    bool flag;
    float value;
    const char* message;
  } cases[] = {
      {"initialise coefficients = 1.5 ;", true, 1.5f, "  (Will initialise all coefficients to 1.5.)"},
      {"initialize coefficients = YES ;", true, 0.0f, "  (Will initialise all coefficients to zero.)"},
      {"initialis coefficients = No ;", false, 0.0f, "  (Will not initialise coefficients.)"},
      {"initialise coefficients = -2e3 ;", true, -2000.0f,
       "  (Will initialise all coefficients to -2e3.)"},
  };
  for (const auto& c : cases) {
    SetUp();
    // A value no case expects, so that the 0 wanted for "YES" and "No" must have been written by
    // the statement.
    o.fill_value = 7.0f;
    apply(c.statement);
    EXPECT_FALSE(isfatal(err)) << c.statement;
    EXPECT_EQ(o.fill_flag, c.flag) << c.statement;
    EXPECT_EQ(o.fill_value, c.value) << c.statement;
    EXPECT_TRUE(line(c.message)) << c.statement << "\n" << screen.out;
  }
  SetUp();
  apply("initialise coefficients = many ;");
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("since \"many\" does not represent a real number."));
  SetUp();
  // The spellings with "s" and "z" are one statement, so the pair is refused even though both give
  // the same value.
  apply("initialise coefficients = 1 ;\ninitialize coefficients = 1 ;");
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("\"INITIALIZE COEFFICIENTS =\" cannot both occur."));
}

TEST_F(Options, ChoicesAndNames) {
  // The ending is recognised in capitals too. "<cmf>" then stands for "/runs/x", so "<cmf>.cli"
  // gives "/runs/x.cli". The quoted name loses its quotes but keeps the blank inside, giving
  // "/runs/x s.svi".
  KQBAS1::CMDFIL = "/runs/x.CMF";
  apply("EAA = yes ;\nassertions = warn ;\nSSL = last ;\nSUP = all ;\n"
        "closure information file = <cmf>.cli ;\nSVI file = \"<cmf> s.svi\" ;\n"
        "duplicate headers = warn ;\nset elements read style = flexible ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(o.ECHOAL.str(), "y");
  EXPECT_EQ(o.ASRMOD.str(), "w");
  EXPECT_FALSE(o.NOASRT);
  EXPECT_EQ(o.SSLOPT.str(), "l");
  EXPECT_EQ(o.SUPOPT.str(), "a");
  EXPECT_TRUE(o.CIFON);
  EXPECT_EQ(o.CIFNAM.trimmed(), "/runs/x.cli");
  EXPECT_TRUE(o.SVION);
  EXPECT_EQ(o.SVINAM.trimmed(), "/runs/x s.svi");
  // The choice for duplicate headers is not kept in o but in position 16 of the global KQRCON: 'w'
  // for warn and 'k' for keep.
  EXPECT_EQ(KQRCONM::KQRCON.at(16), 'w');
  EXPECT_FALSE(o.ZPSTYL);
  EXPECT_TRUE(line("  (Echoing all activity.)"));
  EXPECT_TRUE(line(" (Will only warn about assertion failures.)"));
  EXPECT_TRUE(line(" (Duplicate headers on any file are not a fatal error."));
  EXPECT_TRUE(line("  A warning only will be issued.)"));
  EXPECT_TRUE(line(" (Will check set elements read using flexible style syntax.)"));

  SetUp();
  // Set by hand to show that, without an assertions statement, NOASRT decides the ASRMOD letter.
  o.NOASRT = true;
  apply("set elements read style = ZEPLA ;\nduplicate headers = keep ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(o.ZPSTYL);
  EXPECT_EQ(o.ASRMOD.str(), "n");
  EXPECT_EQ(KQRCONM::KQRCON.at(16), 'k');
  EXPECT_TRUE(line("  A new file with them will be KEPT.)"));
}

TEST_F(Options, CmfReplacementNeedsACmfName) {
  // There is no ".cmf" to take off this name, so "<cmf>" has nothing to stand for and the
  // statement fails.
  KQBAS1::CMDFIL = "/runs/x.txt";
  apply("SVI file = <cmf>.svi ;\n");
  EXPECT_EQ(err.trimmed(), "E-<cmf> replacement not allowed here");
}

TEST_F(Options, StatementsNoLongerAvailable) {
  // The statement is refused even with the value "no".
  apply("NSE = no ;\n");
  EXPECT_EQ(err.trimmed(), "E-NSC/NSE statements no longer available");
  EXPECT_TRUE(printed("are no longer available. See section 14.4 of KQD-3."));
}

TEST_F(Options, UnknownCallerIsAnInternalError) {
  // ZVOPCF is called directly because apply() always passes "zv".
  read("cpu = yes ;");
  ZVOPCF("xx", o, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, " ", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER");
}

TEST_F(Options, LogFileStatements) {
  // With "yes" the log takes its name from the Command file, the ending replaced: "run.CMF" gives
  // "run.log".
  KQBAS1::CMDFIL = dir + "/run.CMF";
  apply("log file = yes ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  Text<1> mode;
  int32_t u = 0;
  KQLOG(mode, u, err);
  // Mode "b" writes to both log and terminal, while "l", checked below for "log only", writes to
  // the log alone.
  EXPECT_EQ(mode.str(), "b");
  EXPECT_TRUE(std::filesystem::exists(dir + "/run.log"));
  EXPECT_EQ(unitio::name_of(u), dir + "/run.log");
  EXPECT_TRUE(printed("(Writing output to log file, and also to the terminal.)"));
  // Written lines may still be in a buffer, so they are flushed before the file is read back by
  // name.
  unitio::flush(u);
  EXPECT_NE(filestest::slurp(dir + "/run.log").find("This KORVANE log file was created"),
            std::string::npos);
  EXPECT_FALSE(o.TMPLOG);
  unitio::close(u);
  KQSLOG(false, 0, " ", err);

  SetUp();
  KQBAS1::CMDFIL = dir + "/sim.cmf";
  apply("log only = <cmf>.log ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  KQLOG(mode, u, err);
  EXPECT_EQ(mode.str(), "l");
  EXPECT_TRUE(std::filesystem::exists(dir + "/sim.log"));

  SetUp();
  // The ending is changed after SetUp(), which would otherwise put "run.cmf" back.
  KQBAS1::CMDFIL = dir + "/run.txt";
  apply("log file = yes ;\n");
  EXPECT_EQ(err.trimmed(), "E-\"Log=yes\" problem");
  EXPECT_TRUE(printed("because Command file name does not end with \".CMF\"."));

  SetUp();
  apply("log file = a.log ;\nlog only = b.log ;\n");
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("\"LOG FILE =\" and \"LOG ONLY =\" cannot both occur."));

  SetUp();
  // Three steps build the state of a log already open: get a free unit, open the file on it, then
  // register it with KQSLOG. This has to come after SetUp(), which ends logging.
  int32_t lu = 0;  // the command line named a log already
  KQUNIT("new", lu, err);
  ASSERT_EQ(unitio::open(lu, dir + "/cl.log", unitio::Access::create, unitio::Form::formatted), 0);
  KQSLOG(true, lu, "b", err);
  apply("log file = c.log ;\n");
  EXPECT_EQ(err.trimmed(), "E-Log command invalid");
  EXPECT_TRUE(printed("LOG file command invalid since a log file is already open."));
}

TEST_F(Options, LogStatementTakesOverTheTemporaryLog) {
  KQSSIL(false);  // as the command line leaves it
  ::setenv("TEMP", dir.c_str(), 1);  // the temporary log goes to the scratch directory
  KQTLOG("QM4471 test identification", err);
  ::unsetenv("TEMP");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // KQTLOG has no access to o, so the record has to be told separately that a temporary log is
  // running.
  o.TMPLOG = true;
  // Written before the statement is applied, so finding it in kept.log shows that the earlier
  // output is carried over.
  KQTO(" A line before the log file was named.", err);
  apply("log file = " + dir + "/kept.log ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(o.TMPLOG);
  Text<1> mode;
  int32_t u = 0;
  KQLOG(mode, u, err);
  EXPECT_EQ(mode.str(), "b");
  unitio::flush(u);
  EXPECT_NE(filestest::slurp(dir + "/kept.log").find("A line before the log file was named."),
            std::string::npos);
}

// Fixture for ZVSNZ, which works out the two starting sizes without a RunOptions record. With
// dynamic false the size statements have no effect.
class StoreSizes : public CmdFileTest {
protected:
  void sizes(const std::string& file, bool dynamic = true) {
    read(file);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // ZVSNZ heeds the stored statements only while a Command file is marked as in use; with false
    // both sizes are 1.
    KQSCMF(true);
    ZVSNZ(dynamic, mmnz, mmnz1, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
          KQCM::CMEN.view(), KQCM::NCM, err);
  }
  int32_t mmnz = 0, mmnz1 = 0;
};

TEST_F(StoreSizes, StartingSizesFromStatements) {
  // MMNZ1 follows MMNZ when it is not given and is raised to MMNZ when it is smaller: 40000 with
  // 50000 gives 50000, while 60000 stays. Without either statement both are 1.
  struct Case {
    const char* file;
    int32_t mmnz, mmnz1;
  } cases[] = {
      {"start with MMNZ = 50000 ;", 50000, 50000},
      {"start with MMNZ = 50000 ;\nstart with MMNZ1 = 60000 ;", 50000, 60000},
      {"start with MMNZ1 = 40000 ;\nstart with MMNZ = 50000 ;", 50000, 50000},
      {"cpu = yes ;", 1, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    sizes(c.file);
    EXPECT_FALSE(isfatal(err)) << c.file;
    EXPECT_EQ(mmnz, c.mmnz) << c.file;
    EXPECT_EQ(mmnz1, c.mmnz1) << c.file;
  }
  // Looks at the last case, which has no size statement and so prints no message.
  EXPECT_FALSE(printed("Starting with"));
  SetUp();
  sizes("start with MMNZ = 50000 ;");
  EXPECT_TRUE(printed("(Starting with MMNZ=50000, MMNZ1=50000.)"));
  SetUp();
  sizes("start with MMNZ = 50000 ;", false);
  EXPECT_EQ(mmnz, 1);
  EXPECT_EQ(mmnz1, 1);
}

TEST_F(StoreSizes, WithoutACommandFileTheStartsAreOne) {
  read("start with MMNZ = 50000 ;");
  // The statement is in the store, but without a Command file in use it is passed over.
  KQSCMF(false);
  ZVSNZ(true, mmnz, mmnz1, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
        KQCM::CMEN.view(), KQCM::NCM, err);
  EXPECT_EQ(mmnz, 1);
  EXPECT_EQ(mmnz1, 1);
}

TEST_F(StoreSizes, OtherStartWithStatementsAreRefused) {
  // The first statement is valid, so the error has to point at statement number 2.
  sizes("start with MMNZ = 5 ;\nstart with MMNQ = 3 ;");
  EXPECT_EQ(err.trimmed(), "E-Unexpected \"start with\" statement");
  EXPECT_TRUE(printed("Semantic error in Command file statement number 2 near"));
  EXPECT_TRUE(printed("Unexpected statement."));
}

// One row: what the model allows, the options that switch parts off, the echo choice, and the
// flags wanted afterwards.
struct Derivation {
  bool doeq, dosim, doupd;  // as the model allows them
  bool noeq, nosim, noupd;
  const char* echoal;
  bool want_doeq, want_dosim, want_doupd, want_doud, want_echo, want_eqonly;
};

TEST(DerivedFlags, WhatTheRunDoes) {
  // No equations also means no simulation and no updates, while no simulation leaves the equations
  // on. "No updates" clears doud but not doupd. Without an echo choice, echo is on when there is
  // no simulation; "y" and "n" override that. eqonly is on when equations are done without a
  // simulation.
  const Derivation cases[] = {
      {true, true, true, false, false, false, " ", true, true, true, true, false, false},
      {true, true, true, false, true, false, " ", true, false, false, false, true, true},
      {true, true, true, false, true, false, "n", true, false, false, false, false, true},
      {true, true, true, true, false, false, " ", false, false, false, false, true, false},
      {true, true, true, false, false, true, "y", true, true, true, false, true, false},
      {true, false, true, false, false, false, " ", true, false, true, true, true, true},
  };
  for (const Derivation& c : cases) {
    bool doeq = c.doeq, dosim = c.dosim, doupd = c.doupd, dodsp = true, dowr = true, doasrt = true;
    bool doud = false, echo = false, eqonly = false;
    // The displays start at 2 with the pair 5 and 4 and end at 3. The writes have the equal pair 3
    // and 3 and stay at 1. With no assertions to do, doasrt is turned off although it went in as
    // true.
    int32_t ndspdo = 2, nwrdo = 1, nasrdo = 0;
    ErrText err;
    ZVPOP(doeq, dodsp, dowr, dosim, doupd, doasrt, c.noeq, false, false, c.nosim, c.noupd,
          c.echoal, doud, echo, eqonly, false, 5, 4, ndspdo, 3, 3, nwrdo, 0, 0, nasrdo, 0, err);
    EXPECT_EQ(doeq, c.want_doeq);
    EXPECT_EQ(dosim, c.want_dosim);
    EXPECT_EQ(doupd, c.want_doupd);
    EXPECT_EQ(doud, c.want_doud);
    EXPECT_EQ(echo, c.want_echo);
    EXPECT_EQ(eqonly, c.want_eqonly);
    EXPECT_EQ(ndspdo, 3);  // one display added by the extra statements
    EXPECT_TRUE(dodsp);
    EXPECT_EQ(nwrdo, 1);
    EXPECT_TRUE(dowr);
    EXPECT_FALSE(doasrt);
  }
  // Switched off by the options; transfers alone make writes happen.
  bool doeq = true, dosim = true, doupd = true, dodsp = true, dowr = false, doasrt = true;
  bool doud = false, echo = false, eqonly = false;
  int32_t ndspdo = 2, nwrdo = 0, nasrdo = 4;
  ErrText err;
  // The flag after eqonly is now true, and it turns dowr on although nwrdo is 0. The displays are
  // switched off by option, which sets ndspdo to 0 despite the extra display counted above.
  ZVPOP(doeq, dodsp, dowr, dosim, doupd, doasrt, false, true, false, false, false, " ", doud, echo,
        eqonly, true, 5, 4, ndspdo, 0, 0, nwrdo, 1, 1, nasrdo, 2, err);
  EXPECT_FALSE(dodsp);
  EXPECT_EQ(ndspdo, 0);
  EXPECT_TRUE(dowr);
  EXPECT_FALSE(doasrt);
  // The count goes from 4 to 0 together with the flag, so the two agree.
  EXPECT_EQ(nasrdo, 0);
}

}  // namespace
}  // namespace qm::cmdtest
