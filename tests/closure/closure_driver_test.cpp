// The closure driver: closures from the Command file (an Environment or
// Solution file, the closure statements), the refusals of the statements
// and of unsuitable files, and the interactive menu answered from scripted
// terminal input in recovery mode.
#include "closure/closure_driver.hpp"

#include "closure/environment_file.hpp"
#include "closure_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/command_store.hpp"
#include "runctl/run_control.hpp"

namespace qm::closuretest {
namespace {

// The statement store is global and outlives a test. It is emptied before and after each one,
// together with its counts, so that no statements of an earlier test are read and load_cmf can
// allocate afresh.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// The model: a(3), b(1), ccc(4), d(0), 8 components.  The file's closure:
// a partly exogenous (1 and 3), b exogenous, ccc component 4 exogenous: 4
// exogenous, 4 endogenous.
class ClosureDriver : public ClosureTest {
protected:
  // The switches set here are global too, so each test starts from the same state: no Command
  // file, no recovery mode, debug options off. Tests that need something else switch it on
  // themselves.
  void SetUp() override {
    clear_store();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    KQSFPR(false);
    names = names15(model_names);
  }
  // Some tests end with the closure file still open on purpose, and others never obtain a unit.
  // Both units are therefore closed only if they were obtained and are still connected, and this
  // happens before the base class cleans up.
  void TearDown() override {
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    if (closeunit != 0 && unitio::connected(closeunit)) unitio::close(closeunit);
    clear_store();
    KQSCMF(false);
    KQSREC(false);
    // Not the value SetUp chose: the switch is left on for whatever runs after this fixture.
    KQSFPR(true);
    ClosureTest::TearDown();
  }

  // Writes an environment file with one of two closures, chosen by the number of variables. Four
  // variables get the fixture's own closure; any other number gets all components endogenous,
  // enough for tests in which the file is refused anyway.
  void write_env(const std::string& path, std::vector<std::string> n, std::vector<int32_t> s) {
    const int32_t u = binary(path, unitio::Access::create);
    const CharArray nn = names15(n);
    List exo(static_cast<int32_t>(n.size()), 10), end(static_cast<int32_t>(n.size()), 10);
    if (n.size() == 4) {
      // The two lists complement each other over the 8 components: 2 + 1 + 1 = 4 exogenous and 1 +
      // 3 = 4 endogenous. d has size 0 and is empty in both.
      exo = make_list(s, {{1, 3}, {1}, {4}, {}}, 10);
      end = make_list(s, {{2}, {}, {1, 2, 3}, {}}, 10);
    } else {
      // A wholly endogenous variable needs only its count, equal to its size, and no listed
      // components.
      for (size_t i = 0; i < n.size(); ++i) end.counts[i] = s[i];
    }
    WREN4(u, "QM4471", 7, "identifier", static_cast<int32_t>(n.size()), nn, cview(s), exo.cc(),
          end.cc(), 10, exo.t, exo.cl(), end.t, end.cl(), 8000, 30000, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    close(u);
  }
  void write_env(const std::string& path) { write_env(path, model_names, sizes); }

  // Loads the text as the Command file in two passes. The first ZVRCMF call supplies the number of
  // statements in NCM and the length in CMST(1); KQALCM then allocates by these, and the second
  // call reads again into the larger store. The order cannot be changed, since the second
  // allocation depends on the first pass.
  void load_cmf(const std::string& text) {
    run_.dir.write("t.cmf", text);
    KQUNIT("new", cmfunit, err);
    bool ok = false;
    OPFLPN(cmfunit, "t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, err);
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    // The views are taken anew for this call, because the store has been allocated since the first
    // pass and the earlier views no longer describe it.
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // Switched on only once the store is filled. Tests that skip load_cmf leave it off, and their
    // answers come from the typed lines.
    KQSCMF(true);
    out().clear();
  }

  // Fills the inputs from the members at the moment of the call, so a test must change required,
  // lureuse or the like before it calls run().
  void run(const char* caller = "zv") {
    if (closeunit == 0) KQUNIT("new", closeunit, err);
    ClosureInputs in;
    in.caller = caller;
    in.NVAR = 4;
    in.names = &names;
    in.sizes = cview(sizes);
    in.required = required;
    in.modelname = "QM4471";
    in.version = 7;
    in.unit = closeunit;
    in.envsuffix = ".en4";
    in.lusuffix = ".lu4";
    in.slnsuffix = ".sl4";
    in.lureuse = lureuse;
    // Must agree with the room of the exo and end members, which are made for 10 listed components
    // each.
    in.mmlist = 10;
    in.mmcomp = 100;
    in.mmncol = 100;
    tables.NVAR = 4;
    tables.names = &names;
    tables.sizes = cview(sizes);
    tables.nargs = cview(nargs);
    tables.argsets = cview(argsets);
    tables.NEQN = 2;
    tables.eqstatus = &eqstatus;
    tables.eqnargs = cview(eqnargs);
    tables.eqargsets = cview(eqargsets);
    tables.setnames = &setnames;
    tables.setsizes = cview(setsizes);
    in.tables = &tables;
    in.letters = &letters;
    in.wk1 = view(wk1);
    in.wk2 = view(wk2);
    in.values = Arr<float>(values.data(), static_cast<int64_t>(values.size()));
    in.mmshk = static_cast<int32_t>(values.size());
    // The choice lists refer to the storage of the members exo and end. After the call a test
    // reads counts there, but the number of listed components only from o.exo.T and o.end.T, which
    // start at 0.
    o.exo = ChoiceList{exo.c(), 0, exo.l()};
    o.end = ChoiceList{end.c(), 0, end.l()};
    o.offsets = view(offsets);
    o.filename = fname;
    ENINI(in, o, err);
  }
  std::vector<int32_t> exocounts() const { return exo.counts; }

  // a(S3), b, ccc(S4), d(S0); equations e(S4) and a scalar one outside
  // the condensed system.
  std::vector<std::string> model_names = {"a", "b", "ccc", "d"};
  // d has no components at all, so each path through the driver also has to cope with an empty
  // variable.
  std::vector<int32_t> sizes = {3, 1, 4, 0};
  // b takes no argument, so the three set numbers belong to a, ccc and d in turn.
  std::vector<int32_t> nargs = {1, 0, 1, 1}, argsets = {1, 2, 3};
  // Only the first equation has an argument, set 2, which gives 4 rows. The scalar one carries
  // status 'b' and adds nothing to the 4 endogenous components required below.
  std::vector<int32_t> eqnargs = {1, 0}, eqargsets = {2};
  std::vector<int32_t> setsizes = {3, 4, 0};
  CharArray setnames = names12({"S3", "S4", "S0"});
  CharArray eqstatus = letters1("cb");
  ClosureTables tables;
  CharArray letters{1, {100}};
  std::vector<int32_t> wk1 = std::vector<int32_t>(100, 0), wk2 = std::vector<int32_t>(100, 0);
  std::vector<float> values = std::vector<float>(20, 0.0f);
  CharArray names;
  // The number of endogenous components a valid closure must have. With 8 components in all, 4
  // means that 4 must be exogenous.
  int32_t required = 4;
  bool lureuse = false;
  List exo{4, 10};
  List end{4, 10};
  // Starts at -1, a value no offset can have, so that the offsets checked in a test must have been
  // written by ENINI.
  std::vector<int32_t> offsets = std::vector<int32_t>(4, -1);
  Text<512> fname;
  ClosureOutputs o;
  // Zero means that no unit has been obtained yet; run() and TearDown both test for it.
  int32_t cmfunit = 0, closeunit = 0;
};

TEST_F(ClosureDriver, TakesAValidClosureFromAnEnvironmentFileWithoutAQuestion) {
  write_env("c.en4");
  load_cmf("take closure from environment file c.en4 ;\n");
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Completed specifying a closure.)"));
  EXPECT_TRUE(printed("ENVIRONMENT FILE TO BE USED"));
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{2, 1, 1, 0}));
  // Only partly exogenous variables have their components listed: 1 and 3 of a, and 4 of ccc. b is
  // wholly exogenous and is covered by its count, so the total is 3 and not 4.
  EXPECT_EQ(o.exo.T, 3);
  EXPECT_EQ(end.counts, (std::vector<int32_t>{1, 0, 3, 0}));
  // Each offset is the sum of the sizes before it: 0, 3, 3 + 1 = 4 and 4 + 4 = 8.
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 3, 4, 8}));
  EXPECT_FALSE(o.gaveup);
  EXPECT_FALSE(o.luinuse);
  EXPECT_FALSE(o.modifiedenv);
  EXPECT_FALSE(unitio::connected(closeunit));
  EXPECT_EQ(CChr(fname).trimmed(), "c.en4");
}

// The file gives counts 2, 1, 1, 0. Setting ccc exogenous raises its count to 4, and setting a
// endogenous lowers that to 0, which leaves 1 + 4 = 5 exogenous and 3 endogenous. The name is
// given as "c", so the suffix .en4 has to be added to find the file.
TEST_F(ClosureDriver, ModifyingAnEnvironmentClosureAppliesTheStatementsAfterIt) {
  write_env("c.en4");
  required = 3;  // b and ccc exogenous, a endogenous
  load_cmf("modify closure from environment file c ;\nexogenous ccc ;\nendogenous a ;\n");
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(o.modifiedenv);
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{0, 1, 4, 0}));
  EXPECT_TRUE(printed("(Completed specifying a closure.)"));
}

TEST_F(ClosureDriver, ClosureStatementsAloneMakeTheClosure) {
  required = 3;
  load_cmf("exogenous b ccc ;\nrest endogenous ;\n");
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{0, 1, 4, 0}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{3, 0, 0, 0}));
  EXPECT_TRUE(printed("Current closure is valid"));
}

// Only b is exogenous, while 8 - 4 = 4 are required, hence the 3 more. In batch mode there is
// nobody to ask, so the closure is reported by argument type and the run fails.
TEST_F(ClosureDriver, AnInvalidClosureFromTheCommandFileIsReportedAndFails) {
  load_cmf("exogenous b ;\nrest endogenous ;\n");
  run();
  EXPECT_EQ(err.trimmed(), "E - Error in batch mode");
  EXPECT_TRUE(printed("Current Closure on Command file:"));
  EXPECT_TRUE(printed("! S4  [Size: 4.]"));
  EXPECT_TRUE(printed("End of Closure on Command file."));
  EXPECT_TRUE(printed("%% E-Environment not ok for using."));
  EXPECT_TRUE(printed("(You require 3 more exogenous.)"));
}

// One set of statements that must be refused, with the exact error code and a part of the message
// the user sees.
struct Refusal {
  const char* cmf;
  const char* code;
  const char* message;
};

class ClosureDriverRefusal : public ClosureDriver, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ClosureDriverRefusal, FailsWithItsMessage) {
  // Written for all cases alike, so that where c.en4 is named the refusal is due to the statements
  // and not to an absent file.
  write_env("c.en4");
  load_cmf(GetParam().cmf);
  run();
  EXPECT_EQ(err.trimmed(), GetParam().code) << out();
  EXPECT_TRUE(printed(GetParam().message)) << out();
}

// In order: a "take" statement together with a closure statement, the same command twice, an LU
// file where lureuse is false, a file that does not exist, and a swap after "use", where the
// message points to "modify closure from" instead.
INSTANTIATE_TEST_SUITE_P(
    Statements, ClosureDriverRefusal,
    ::testing::Values(
        Refusal{"take closure from environment file c ;\nexogenous a ;\n",
                "E-Error in command file input", "'take closure from' cannot be used with statements:"},
        Refusal{"take closure from environment file c ;\ntake closure from environment file c ;\n",
                "E-Repeated command not allowed here",
                "%% Found more than one command beginning with"},
        Refusal{"use lu file c ;\n", "E-Cannot use LU file",
                "Cannot use LU file here. Can only take closure from it."},
        Refusal{"take closure from environment file nothere ;\n", "E - Error in batch mode",
                "ENVIRONMENT FILE TO BE USED"},
        Refusal{"use environment file c ;\nswap a = b ;\n", "E-Error in command file input",
                "'modify closure from .....'"}));

// The sizes are those of the model and only one name differs, so the comparison of names alone
// must be enough to refuse the file.
TEST_F(ClosureDriver, AnEnvironmentFileOfAnotherModelIsNotCompatible) {
  write_env("c.en4", {"a", "bx", "ccc", "d"}, sizes);
  load_cmf("take closure from environment file c ;\n");
  run();
  EXPECT_EQ(err.trimmed(), "E - Error in batch mode");
  EXPECT_TRUE(printed("(The environment on file 'c.en4' is not compatible with your model.)")) << out();
  EXPECT_TRUE(printed(" (Giving up attempt to specify a closure.)"));
  EXPECT_FALSE(unitio::connected(closeunit));
}

// Five variables against four. The file is an environment file in content, and its suffix .sl4 is
// what lets the solution file statement find it.
TEST_F(ClosureDriver, ASolutionFileOfMoreVariablesIsRefusedWithTheBacksolvedNote) {
  write_env("c.sl4", {"a", "b", "ccc", "d", "e"}, {3, 1, 4, 0, 2});
  load_cmf("take closure from solution file c ;\n");
  run();
  EXPECT_EQ(err.trimmed(), "E-Inappropriate closure");
  EXPECT_TRUE(printed("suitable since it relates to a model with"))
      << out();
  EXPECT_TRUE(printed(" 5 variables but the current model only has 4 variables"));
  EXPECT_TRUE(printed("cannot be used"));
}

// No Command file is loaded and nothing is typed: the caller is refused before either is needed.
TEST_F(ClosureDriver, AnUnexpectedCallerIsAnInternalError) {
  run("xx");
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER: xx");
  EXPECT_TRUE(banner());
}

TEST_F(ClosureDriver, AllExogenousNeedsModifyingThenGiveUpCanBeTakenBack) {
  KQSREC(true);
  // All 8 components must be endogenous, so the all-exogenous choice is as wrong as it can be and
  // the all-endogenous one is exactly right.
  required = 8;
  // x: invalid, g, not sure; n: valid, use.
  coretest::Typing typing({"x", "g", "n", "n", ""});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(You require 8 more endogenous.)"));
  EXPECT_TRUE(printed("Type a CARRIAGE RETURN (or [m]) if you wish"));
  EXPECT_TRUE(printed("Are you sure?   [Y/n]"));
  EXPECT_TRUE(printed("(Completed specifying a closure.)"));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{3, 1, 4, 0}));
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_FALSE(o.gaveup);
  // Every scripted line was used, so each answer met a question, the last empty line included.
  EXPECT_EQ(typing.left(), 0u);
}

// The file's closure is valid and lists 3 exogenous components. After "s" and "x" whole variables
// are exogenous, so both totals must be back at 0; a total left from the file would describe
// components that are no longer listed.
TEST_F(ClosureDriver, StartingAgainAfterAFileGivesEmptyListsForAllExogenous) {
  KQSREC(true);
  write_env("c.en4");
  coretest::Typing typing({"e", "e", "c", "s", "x", "g", "y"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("Current closure is valid"));
  EXPECT_TRUE(o.gaveup);
  EXPECT_EQ(o.exo.T, 0);
  EXPECT_EQ(o.end.T, 0);
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{3, 1, 4, 0}));
  EXPECT_FALSE(unitio::connected(closeunit));
}

// The empty answer accepts the offered default, to use the decomposition as well as the closure.
// The unit must then stay connected after ENINI returns, since the decomposition is still to be
// read from it; TearDown closes it.
TEST_F(ClosureDriver, AnLuFileKeptOpenWhenItsDecompositionIsUsed) {
  KQSREC(true);
  lureuse = true;
  write_env("c.lu4");
  coretest::Typing typing({"e", "l", "c", "", "u"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(o.luinuse);
  EXPECT_TRUE(unitio::connected(closeunit));
  EXPECT_TRUE(printed("(Completed specifying a closure.)"));
}

// Differs from the test before only in the fourth answer, "c" in place of the default. The closure
// is the same, but nothing more is needed from the file, so it must be closed.
TEST_F(ClosureDriver, AnLuFileTakenForItsClosureOnlyIsClosedAfterReading) {
  KQSREC(true);
  lureuse = true;
  write_env("c.lu4");
  coretest::Typing typing({"e", "l", "c", "c", "u"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_FALSE(o.luinuse);
  EXPECT_FALSE(unitio::connected(closeunit));
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{2, 1, 1, 0}));
}

// The same statement is among the refusals above, where lureuse is false. Here the flag is set
// before run(), and the statement is accepted without a question.
TEST_F(ClosureDriver, UseLuFileKeepsTheFileOpenWhenTheRunCanReuseIt) {
  lureuse = true;
  write_env("c.lu4");
  load_cmf("use lu file c.lu4 ;\n");
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(o.luinuse);
  EXPECT_TRUE(unitio::connected(closeunit));
  EXPECT_TRUE(printed("LU FILE TO BE USED"));
}

// The typed answers are those of the test that keeps the file open, and only lureuse differs. The
// flag thus decides whether the decomposition can be used, whatever is typed.
TEST_F(ClosureDriver, AnLuFileWithoutReuseIsReadForItsClosureAndTheDecompositionRecalculated) {
  KQSREC(true);
  write_env("c.lu4");
  coretest::Typing typing({"e", "l", "c", "", "u"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Will calculate LU decomposition of LHS matrix from scratch - not reading"));
  EXPECT_FALSE(o.luinuse);
  EXPECT_FALSE(unitio::connected(closeunit));
}

// After "p" the answers a, n, a are for a, b and ccc: all, none, all. d has no components and
// takes no answer, so "u" already belongs to the menu. That gives 3 + 4 = 7 exogenous and the 1
// endogenous component required.
TEST_F(ClosureDriver, PromptsChooseTheExogenousAndTheRestIsEndogenous) {
  KQSREC(true);
  required = 1;
  coretest::Typing typing({"p", "a", "n", "a", "u"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_EQ(exocounts(), (std::vector<int32_t>{3, 0, 4, 0}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << out();
}

// Giving up is a regular outcome, reported by the flag and not by an error. Without recovery mode
// the single typed line has to be enough, as no confirmation follows.
TEST_F(ClosureDriver, GivingUpWithoutRecoveryAsksNothing) {
  coretest::Typing typing({"g"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(o.gaveup);
  EXPECT_FALSE(printed("Are you sure"));
}

}  // namespace
}  // namespace qm::closuretest
