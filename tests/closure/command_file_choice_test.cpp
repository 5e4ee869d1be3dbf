// The choice of components from Command-file statements: whole variables,
// component numbers, the commands, the subtotal description and the
// defaults, against a pool that holds part of the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "closure/command_file_choice.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/errstr.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// A wrong entry or argument of a statement is the user's mistake, reported by
// the routine that met it, without the internal-error banner.
constexpr const char* kUserError = "E-Unexpected input in non-recovery mode";

// The command store is global, so text left by one test would be read by the next. Freeing the
// arrays and zeroing the counts together keeps the two in step; the tests that load several files
// in a loop call this before each load.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// Variables a (1 component), xb (3), c (4).  The pool: all of xb and
// components 2 and 4 of c.
class CommandChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    clear_store();
    // These switches are global too, and load_cmf hands the whole table to ZVRCMF, so each test
    // starts with all of them off.
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    err.blank_out();
    // The model arrays count from 1, as the bounds {1, 3} show, while the plain C arrays behind
    // them count from 0: names(2) goes with sizes[1].
    names.allocate(15, {{1, 3}});
    names(1).assign("a");
    names(2).assign("xb");
    names(3).assign("c");
  }
  void TearDown() override {
    // The unit stays 0 until load_cmf has obtained one, so a test that never loaded a file has
    // nothing to close here.
    if (unit != 0 && unitio::connected(unit)) unitio::close(unit);
    clear_store();
  }

  // Reads the text as a Command file in two passes over the same unit: the first measures with
  // minimal arrays, the second fills arrays of the measured size. The ASSERT macros return from
  // this helper only, so after a failed load the calling test still runs on.
  void load_cmf(const std::string& text) {
    scratch.write("t.cmf", text);
    KQUNIT("new", unit, err);
    bool ok = false;
    OPFLPN(unit, scratch.path() + "/t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    // Room for one statement and one character is enough for the measuring pass, but the arrays
    // must exist because their views are passed to it.
    KQALCM("p", 1, 1, err);
    ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize,
           ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The sizes come from NCM and CMST(1) as the measuring pass left them, so this allocation has
    // to stand between the two passes.
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize,
           ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // SetUp turned this flag off; it goes on only once the statements are in the store, before any
    // choice is made.
    KQSCMF(true);
    // Drops whatever the load printed, so that printed() looks at the output of the choice alone.
    screen.out.clear();
  }

  // Runs one choice with the fixture's pool, defaults and output arrays. The character passed as
  // deflt decides the result when no statement has the keyword; with "?" that case is an error.
  void choose(const char* pooladj, const char* keyword, const char* deflt) {
    // A choice is a count for each variable plus a list of component numbers. A variable chosen
    // whole has its full size as count and no list entries, so {0, 3, 2} with sizes {1, 3, 4}
    // needs only the two entries 2 and 4, both for the third variable. The 2 here is that list
    // length and must change with any partial count in poolc.
    ConstChoiceList from{Arr<const int32_t>(poolc, {{1, 3}}), 2, Arr<const int32_t>(pooll, {{1, 10}})};
    // The list length is 0 because the default, all of the first variable, is a whole variable;
    // pooll is passed only to fill the place.
    ConstChoiceList dflt{Arr<const int32_t>(dfltc, {{1, 3}}), 0, Arr<const int32_t>(pooll, {{1, 10}})};
    ChoiceList out{Arr<int32_t>(outc, {{1, 3}}), 0, Arr<int32_t>(outl, {{1, 10}})};
    CMCHSS(pooladj, keyword, deflt, 3, names, Arr<const int32_t>(sizes, {{1, 3}}), from, dflt,
           10, out, total, desc, args, err);
    // The struct is local, so its list length is copied to the fixture, where list() needs it. The
    // counts and the list are already written through the views.
    T = out.T;
  }
  std::vector<int32_t> counts() const { return {outc[0], outc[1], outc[2]}; }
  // Valid only after a choice has run: T starts at -1 and says how many leading entries of outl
  // count.
  std::vector<int32_t> list() const { return std::vector<int32_t>(outl, outl + T); }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }

  int32_t sizes[3] = {1, 3, 4};
  int32_t poolc[3] = {0, 3, 2};
  int32_t pooll[10] = {2, 4};
  int32_t dfltc[3] = {1, 0, 0};
  // The starting value -1 is no possible count, so an output that was never written shows up in a
  // comparison.
  int32_t outc[3] = {-1, -1, -1};
  int32_t outl[10] = {};
  int32_t T = -1, total = -1, unit = 0;
  Text<77> desc;
  // Null means that no argument or set information is available; the derived fixtures point it at
  // their own tables.
  const ChoiceArguments* args = nullptr;
  CharArray names;
  coretest::Screen screen;
  coretest::ScratchDir scratch;
  ErrText err;
};

// The whole pool comes back in the pool's own form, two list entries, while the total counts
// components: 3 of xb and 2 of c make 5.
TEST_F(CommandChoiceTest, SubtotalOfTheWholePoolKeepsItsDescription) {
  load_cmf("subtotal %all = desc ;\n");
  choose("shocked exogenous", "subtotal", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 2}));
  EXPECT_EQ(list(), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(total, 5);
  EXPECT_EQ(desc.trimmed(), "desc");
  EXPECT_TRUE(printed(" (Subtotal description is 'desc'.)")) << screen.out;
  EXPECT_TRUE(printed("be summed over is 5.")) << screen.out;
}

// The limit equals the width of desc. Each call for a subtotal takes one statement, so the first
// call sees only the 77 characters and the second goes on to the statement with 78.
TEST_F(CommandChoiceTest, DescriptionsOf77CharactersPassAnd78Fail) {
  load_cmf("subtotal xb = " + std::string(77, 'd') + " ;\nsubtotal xb = " + std::string(78, 'e') +
           " ;\n");
  choose("shocked exogenous", "subtotal", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(desc.trimmed(), std::string(77, 'd'));
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 0}));
  screen.out.clear();
  choose("shocked exogenous", "subtotal", "?");
  EXPECT_EQ(err.trimmed(), "E-Subtotal too long");
  EXPECT_TRUE(printed("Subtotal descriptions cannot exceed 77 characters.")) << screen.out;
}

// Unlike subtotals, all statements of this keyword are gathered in a single call. The result
// follows the order of the variables, not of the statements: xb is whole and adds no list entry, c
// adds the 4, and the total is 3 + 1 = 4.
TEST_F(CommandChoiceTest, ComponentNumbersAndWholeVariablesOverSeveralStatements) {
  load_cmf("XAC-retained c 4 ;\nXAC-retained xb ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 1}));
  EXPECT_EQ(list(), (std::vector<int32_t>{4}));
  EXPECT_TRUE(printed(" (All components of 'xb' chosen to be XAC-retained.)")) << screen.out;
  EXPECT_TRUE(printed("be XAC-retained is 4.")) << screen.out;
}

// The command drops xb from the statement before it, but the entry that follows it in its own
// statement still counts.
TEST_F(CommandChoiceTest, NoneDiscardsEarlierEntries) {
  load_cmf("XAC-retained xb ;\nXAC-retained %none c 2 ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(list(), (std::vector<int32_t>{2}));
}

// The variable a has no components in the pool. A subtotal passes over it, whereas the same entry
// under XAC-retained is refused, as one of the bad cases below shows.
TEST_F(CommandChoiceTest, AVariableWithoutPoolComponentsAddsNothingToASubtotal) {
  load_cmf("subtotal a xb = d ;\n");
  choose("shocked exogenous", "subtotal", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 0}));
}

// One statement with the error code and one piece of the printed text to expect; a statement with
// two messages to check needs two entries.
struct BadCase {
  const char* cmf;
  const char* code;
  const char* message;
};

class CommandChoiceBad : public CommandChoiceTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CommandChoiceBad, IsRefusedWithItsMessage) {
  load_cmf(GetParam().cmf);
  choose("shocked exogenous", "XAC-retained", "?");
  EXPECT_EQ(err.trimmed(), GetParam().code) << screen.out;
  EXPECT_TRUE(printed(GetParam().message)) << screen.out;
  EXPECT_FALSE(printed("internal program error")) << screen.out;
}

// The limits for c are its 4 components: 0 and 5 are out of range, while 3 is in range but not in
// the pool, which gives a different message. The set pattern fails here because this fixture
// leaves args null.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandChoiceBad,
    ::testing::Values(
        BadCase{"XAC-retained xb 2 xb ;\n", "E-NOTNEW > 0 after CHAI1V called.",
                "Some components of 'xb' have been specified more than once."},
        BadCase{"XAC-retained c 2 c 2 ;\n", "E-NOTNEW > 0 after CHAI1V called.", "more than once."},
        BadCase{"XAC-retained c 5 ;\n", kUserError,
                " Component number 5 chosen is out of range."},
        BadCase{"XAC-retained c 0 ;\n", kUserError,
                " Component number 0 chosen is out of range."},
        BadCase{"XAC-retained c 3 ;\n", kUserError,
                "  and so it cannot be chosen to be XAC-retained."},
        BadCase{"XAC-retained a ;\n", kUserError,
                "\n  No components of 'a' are shocked exogenous.\n"
                "  Hence none can be chosen to be XAC-retained.\n"},
        BadCase{"XAC-retained %sum ;\n", "E-Unknown % command", " Unknown % command '%sum',."},
        BadCase{"XAC-retained (reg) ;\n", "E-Set or variable info not available",
                "Cannot process '(reg)'."}));

// The 2 is a valid choice and comes first, so the test shows a good number followed by a bad one.
// It checks the error and the message, not the counts.
TEST_F(CommandChoiceTest, AWrongEntryChangesNothingOfTheLetters) {
  // After the refused "c 3" nothing of c is chosen; the message says so.
  load_cmf("XAC-retained c 2 3 ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  EXPECT_EQ(err.trimmed(), kUserError);
  EXPECT_TRUE(printed(" (No change made to components of 'c'.)")) << screen.out;
}

// The loaded statement has another keyword, so the store is not empty but the choice finds
// nothing. Then "a" gives the whole pool, "d" gives the default list and "n" gives nothing. The
// default is not cut down to the pool: a is chosen although its pool count is 0.
TEST_F(CommandChoiceTest, WithoutAStatementTheDefaultDecides) {
  load_cmf("verbal description = x ;\n");
  choose("all", "XAC-retained", "a");
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 2}));
  EXPECT_EQ(list(), (std::vector<int32_t>{2, 4}));
  choose("all", "XAC-retained", "d");
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 0, 0}));
  choose("all", "XAC-retained", "n");
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(total, 0);
  screen.out.clear();
  choose("shocked exogenous", "subtotal", "?");
  EXPECT_EQ(err.trimmed(), "E-set not specified");
  EXPECT_TRUE(printed(" The subtotal variables have not been specified.")) << screen.out;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// a has no argument, xb one over reg, c one over com.
class CommandChoiceBySets : public CommandChoiceTest {
protected:
  void SetUp() override {
    CommandChoiceTest::SetUp();
    sets.allocate(12, {{1, 2}});
    sets(1).assign("reg");
    sets(2).assign("com");
    // The argument sets of all variables lie end to end in argsets, and nargs tells how many
    // belong to each: none for a, the first for xb, the second for c. The struct holds views of
    // the fixture's arrays, and args points to it, so both are members that outlast the calls.
    info = ChoiceArguments{Arr<const int32_t>(nargs, {{1, 3}}),
                           Arr<const int32_t>(argsets, {{1, 2}}), &sets, 2};
    args = &info;
  }
  int32_t nargs[3] = {0, 1, 1};
  int32_t argsets[2] = {1, 2};
  CharArray sets;
  ChoiceArguments info;
};

// The pattern selects c, but only its pool components 2 and 4 are taken, not all 4.
TEST_F(CommandChoiceBySets, ASetPatternChoosesTheVariablesOverExactlyThoseSets) {
  load_cmf("XAC-retained (com) ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(list(), (std::vector<int32_t>{2, 4}));
}

// Both sets are in use, but each by a different variable with one argument, so none matches the
// pair. The message shows the pattern without the blank that was typed.
TEST_F(CommandChoiceBySets, NoMatchIsAnError) {
  load_cmf("XAC-retained (reg, com) ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  EXPECT_EQ(err.trimmed(), "E-None chosen from set specification") << screen.out;
  EXPECT_TRUE(printed(" '(reg,com)'")) << screen.out;
}

// The only variable without arguments is a, and its pool count is 0, so nothing is left to choose.
TEST_F(CommandChoiceBySets, MacrosAreTheVariablesWithoutArguments) {
  load_cmf("XAC-retained %MACRO ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  EXPECT_EQ(err.trimmed(), "E-No macros chosen") << screen.out;
}

TEST_F(CommandChoiceBySets, ScalarTakesAMacroOfThePool) {
  // Puts a into the pool as a whole variable. Its count equals its size of 1, so neither pooll nor
  // the list length changes.
  poolc[0] = 1;
  load_cmf("XAC-retained %scalar ;\n");
  choose("shocked exogenous", "XAC-retained", "?");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 0, 0}));
}

}  // namespace
}  // namespace qm

#include "argument_model_fixture.hpp"

namespace qm {
namespace {

// Entries with argument lists over the model of argument_model_fixture.hpp.
// The pool: all of tm, component 2 of pop (area01), gdp.
class CommandChoiceByArguments : public CommandChoiceTest {
protected:
  // The base set-up must come first, because it allocates the names that are overwritten here with
  // those of the model.
  void SetUp() override {
    CommandChoiceTest::SetUp();
    for (int32_t i = 1; i <= 3; ++i) {
      names(i).assign(model.names(i));
      sizes[i - 1] = model.sizes[i - 1];
    }
    args = &model.args;
  }
  void choose_args(const char* pooladj, const char* keyword) {
    // This pool replaces poolc and pooll for the class. The 4 and the last 1 are whole variables
    // without list entries, so the single entry 2 belongs to pop.
    int32_t pc[3] = {4, 1, 1}, pl[10] = {2};
    ConstChoiceList from{Arr<const int32_t>(pc, {{1, 3}}), 1, Arr<const int32_t>(pl, {{1, 10}})};
    ConstChoiceList dflt{Arr<const int32_t>(dfltc, {{1, 3}}), 0, Arr<const int32_t>(pl, {{1, 10}})};
    ChoiceList out{Arr<int32_t>(outc, {{1, 3}}), 0, Arr<int32_t>(outl, {{1, 10}})};
    CMCHSS(pooladj, keyword, "?", 3, names, Arr<const int32_t>(sizes, {{1, 3}}), from, dflt, 10,
           out, total, desc, args, err);
    T = out.T;
  }
  closuretest::ArgumentModel model;
};

// Sets, a subset and elements as arguments: the components they denote,
// first argument fastest; element names match without regard to case; an
// argument list may be written with blanks inside.
TEST_F(CommandChoiceByArguments, ArgumentsChooseTheComponentsTheyDenote) {
  struct Case {
    std::string cmf;
    std::vector<int32_t> counts, list;
    std::string echo;
  };
  const std::vector<Case> cases = {
      {"XAC-retained tm(ware, area) ;\n", {4, 0, 0}, {},
       " (All components of 'tm' chosen to be XAC-retained.)"},
      {"XAC-retained tm(\"ware01\",area) ;\n", {2, 0, 0}, {2, 4},
       " (The following components of 'tm' have been chosen to be XAC-retained :"},
      {"XAC-retained tm( ware , sub ) pop(sub) ;\n", {2, 1, 0}, {3, 4, 2},
       " (The following components of 'pop' have been chosen to be XAC-retained :"},
      {"XAC-retained tm(\"WARE00\",\"Area01\") gdp ;\n", {1, 0, 1}, {3}, " 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf);
    // SetUp runs once for the test, not for each case, so the store and the error text are reset
    // here; a leftover error would be taken for a failure of the next load.
    clear_store();
    err.blank_out();
    load_cmf(c.cmf);
    choose_args("all", "XAC-retained");
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(counts(), c.counts);
    EXPECT_EQ(list(), c.list);
    EXPECT_TRUE(printed(c.echo)) << screen.out;
  }
}

// Fixing the second argument to its first element leaves components 1 and 2 of tm. The text after
// the equals sign is kept with its blanks and is not read as further entries.
TEST_F(CommandChoiceByArguments, ASubtotalByElementEndsAtItsDescription) {
  load_cmf("subtotal tm(ware,\"area00\") = trade of area00 ;\n");
  choose_args("shocked exogenous", "subtotal");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{2, 0, 0}));
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(desc.trimmed(), "trade of area00");
  EXPECT_TRUE(printed("be summed over is 2.")) << screen.out;
}

// The first two entries share a statement because each checks one of its two messages. The entry
// pop(area) denotes components 1 and 2, of which only 2 is in the pool. In the overlap case
// "ware01" repeats components 2 and 4 of a variable already chosen whole.
TEST_F(CommandChoiceByArguments, WrongArgumentsAreRefusedWithTheirMessages) {
  const std::vector<BadCase> cases = {
      {"XAC-retained tm(\"area00\", area) ;\n", kUserError,
       "  This is not an element of the required set 'ware'."},
      {"XAC-retained tm(\"area00\", area) ;\n", kUserError,
       R"( Argument number 1 of variable 'tm' is '"area00"'.)"},
      {"XAC-retained pop(ware) ;\n", kUserError,
       "  This is not a subset of the required set 'area'."},
      {"XAC-retained pop(area, ware) ;\n", kUserError,
       " Expected 1 arguments for variable 'pop', but found 2."},
      {"XAC-retained qq(area) ;\n", kUserError, " Unknown variable 'qq'."},
      {"XAC-retained pop(area) ;\n", kUserError, " Component number 1 of variable 'pop'"},
      {"XAC-retained tm(ware,area) tm(\"ware01\",area) ;\n", "E-NOTNEW > 0 after CLCMPA called.",
       " Some components of 'tm' have been specified more than once."},
      {"XAC-retained tm(ware, sub ;\n", "E-Error reading set arguments", "Expected ',' or ')'."},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.cmf);
    clear_store();
    err.blank_out();
    load_cmf(c.cmf);
    choose_args("shocked exogenous", "XAC-retained");
    EXPECT_EQ(err.trimmed(), c.code) << screen.out;
    EXPECT_TRUE(printed(c.message)) << screen.out;
    EXPECT_FALSE(printed("internal program error")) << screen.out;
  }
}

TEST_F(CommandChoiceByArguments, WithoutSubsetInformationAnArgumentListCannotBeProcessed) {
  // args points to this same struct, so the change reaches the choice. The argument list itself is
  // sound: with the elements present it chooses all of tm.
  model.args.elements = nullptr;
  load_cmf("XAC-retained tm(ware,area) ;\n");
  choose_args("all", "XAC-retained");
  EXPECT_EQ(err.trimmed(), "E-Set or variable info not available") << screen.out;
  EXPECT_TRUE(printed("Cannot process 'tm(ware,area)'.")) << screen.out;
  EXPECT_TRUE(printed(" Set,subset and/or variable argument info is not available.")) << screen.out;
}

}  // namespace
}  // namespace qm
