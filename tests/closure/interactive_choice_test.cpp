// The menu of ways to choose components and its command loop, answered
// from scripted terminal input (recovery mode) or without recovery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "closure/interactive_choice.hpp"
#include "runctl/errstr.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// Variables a (1 component), xb (3), c (4); the pool: a, all of xb and
// component 2 of c.
class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both switches are global: recovery mode lets a wrong answer be asked again, and the brief
    // prompts are what most menu texts below expect. TearDown sets each to the opposite value so
    // that the next fixture does not inherit them.
    KQSREC(true);
    KQSFPR(false);
    err.blank_out();
    names.allocate(15, {{1, 3}});
    names(1).assign("a");
    names(2).assign("xb");
    names(3).assign("c");
  }
  void TearDown() override {
    KQSREC(false);
    KQSFPR(true);
  }
  void menu(const char* letters, int32_t* pc, int32_t pt) {
    // The caller passes the pool counts and pt, the number of entries used in pooll. A variable
    // whose count equals its size needs no entries, so the standard pool has pt 1, for component 2
    // of c.
    ConstChoiceList pool{Arr<const int32_t>(pc, {{1, 3}}), pt, Arr<const int32_t>(pooll, {{1, 10}})};
    ChoiceList out{Arr<int32_t>(outc, {{1, 3}}), 0, Arr<int32_t>(outl, {{1, 10}})};
    CHSS("exogenous", "shocked", letters, 3, names, Arr<const int32_t>(sizes, {{1, 3}}), 10,
         "MMLIST", pool, out, total, 80, nullptr, err);
    // out is local to this helper, so T has to be copied to the member before it goes. The counts
    // and the list are written straight into outc and outl.
    T = out.T;
  }
  void loop() {
    ConstChoiceList pool{Arr<const int32_t>(poolc, {{1, 3}}), 1, Arr<const int32_t>(pooll, {{1, 10}})};
    ChoiceList out{Arr<int32_t>(outc, {{1, 3}}), 0, Arr<int32_t>(outl, {{1, 10}})};
    // This enters the command loop directly, without the menu around it, so an empty choice is
    // accepted here. Unlike menu it passes args on and leaves the member T alone; tests of the
    // loop check the counts and the total.
    CHSSL(3, Arr<const int32_t>(sizes, {{1, 3}}), names, pool, 10, "MMLIST", "exogenous",
          "shocked", quit, total, out, 80, args, err);
  }
  std::vector<int32_t> counts() const { return {outc[0], outc[1], outc[2]}; }
  // The search covers everything printed since the last clear, so a test that runs twice clears
  // screen.out in between.
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }

  int32_t sizes[3] = {1, 3, 4};
  int32_t poolc[3] = {1, 3, 1};
  int32_t empty[3] = {0, 0, 0};
  int32_t pooll[10] = {2};
  // The counts, T and total start at -1, a value no valid choice gives, so a result that was not
  // written shows up.
  int32_t outc[3] = {-1, -1, -1};
  int32_t outl[10] = {};
  int32_t T = -1, total = -1;
  bool quit = false;
  const ChoiceArguments* args = nullptr;
  CharArray names;
  coretest::Screen screen;
  ErrText err;
};

TEST_F(MenuTest, BriefMenuAndItsAnswersInEitherCase) {
  for (const char* answer : {"a", "A"}) {
    coretest::Typing typing({answer});
    screen.out.clear();
    menu("am1fsLw", poolc, 1);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(counts(), (std::vector<int32_t>{1, 3, 1}));
    EXPECT_EQ(T, 1);
    EXPECT_EQ(outl[0], 2);
    // The total counts components, not variables: 1 of a, 3 of xb and 1 of c.
    EXPECT_EQ(total, 5);
    EXPECT_TRUE(printed("  L(ists - the default) A(ll) M(acros) 1(one) F(ew) S(ome) W(hich)"))
        << screen.out;
    EXPECT_TRUE(printed("CHOICE OF WHICH exogenous VARIABLES YOU WANT")) << screen.out;
    EXPECT_TRUE(printed("be shocked is 5.")) << screen.out;
  }
}

TEST_F(MenuTest, AnEmptyAnswerOrLChoosesTheListsLoop) {
  for (const char* answer : {"", "l"}) {
    // The first answer enters the lists loop and f leaves it with nothing chosen. The menu refuses
    // that and asks again, and a is then its answer, giving all 5 components.
    coretest::Typing typing({answer, "f", "a"});
    screen.out.clear();
    menu("am1fsLw", poolc, 1);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_TRUE(printed(" > Next command (or ? for help)")) << screen.out;
    // Nothing chosen and n not offered: asked again.
    EXPECT_TRUE(printed("This is not a valid choice since there must be at least one."))
        << screen.out;
    EXPECT_EQ(total, 5);
  }
}

TEST_F(MenuTest, AllOfAnEmptyPoolStandsWhenNoneIsOfferedAndMChoosesMacros) {
  {
    coretest::Typing typing({"a"});
    // With n among the letters an empty result is allowed, so a is accepted here with a total of
    // 0.
    menu("amn", empty, 0);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_FALSE(printed("there must be at least one")) << screen.out;
    EXPECT_EQ(total, 0);
  }
  {
    // M: the one-component variable a.
    coretest::Typing typing({"m"});
    screen.out.clear();
    menu("am", poolc, 1);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    // c also has a pool count of 1 but is left out, so it is the variable's size that counts: 1
    // for a, 4 for c.
    EXPECT_EQ(counts(), (std::vector<int32_t>{1, 0, 0}));
  }
}

TEST_F(MenuTest, MacrosNeedAOneComponentVariableInThePool) {
  int32_t pc[3] = {0, 3, 0};
  // Outside recovery the second question ends the run with an error, so one scripted answer is
  // enough to see both messages.
  KQSREC(false);
  coretest::Typing typing({"m"});
  menu("am1fsLw", pc, 0);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("  None of the exogenous variables are macros.")) << screen.out;
  EXPECT_TRUE(printed(" Please make your choice again.")) << screen.out;
}

TEST_F(MenuTest, FullPromptsListEveryOfferedLetterWithLFirst) {
  KQSFPR(true);
  coretest::Typing typing({"n"});
  menu("anL", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  const size_t l = screen.out.find("  L     LISTS of variables, all or some of whose");
  const size_t a = screen.out.find("  a     ALL components of ALL");
  // npos is the largest size_t, so the order test further down means something only when both
  // texts were found.
  ASSERT_NE(l, std::string::npos) << screen.out;
  ASSERT_NE(a, std::string::npos) << screen.out;
  EXPECT_LT(l, a);
  EXPECT_TRUE(printed(" Enter your choice now. ('L' is the default.)")) << screen.out;
}

TEST_F(MenuTest, AnUnknownOfferedLetterIsAFaultOfTheCaller) {
  // No answer is scripted, because the x among the offered letters is refused, not something
  // typed.
  menu("ax", poolc, 1);
  EXPECT_EQ(err.trimmed(), "E--UNEXPECTED CHOICE IN GLOBANSCHOICE");
}

TEST_F(MenuTest, QuittingTheLoopWithoutRecoveryEndsTheRun) {
  KQSREC(false);
  // L enters the loop and q leaves it without a confirmation. The menu would then ask again, which
  // is an error outside recovery.
  coretest::Typing typing({"L", "q"});
  menu("am1fsLw", poolc, 1);
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" Please make your choice again.")) << screen.out;
  EXPECT_FALSE(printed("Are you sure")) << screen.out;
}

TEST_F(MenuTest, TheLoopTakesOnlyWholeLineCommands) {
  // f takes nothing after it, a leading blank is not skipped, and zz is no command. Trailing
  // blanks do no harm, as the "F  " of the next test shows.
  for (const char* line : {"f x", " f", "zz"}) {
    KQSREC(false);
    coretest::Typing typing({line});
    screen.out.clear();
    err.blank_out();
    loop();
    EXPECT_EQ(err.trimmed(), "E - Error in non-recovery mode") << line;
    EXPECT_TRUE(printed(" This is not one of the expected commands.")) << screen.out;
  }
}

TEST_F(MenuTest, QuitInRecoveryModeAsksFirst) {
  // n takes back the q, so the loop goes on and F ends it normally with quit still false. The
  // counts go from -1 to 0, which shows that the loop clears them itself.
  coretest::Typing typing({"q", "n", "F  "});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed(" Are you sure [y/n] ?")) << screen.out;
  EXPECT_FALSE(quit);
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(total, 0);
}

TEST_F(MenuTest, ARecoveredWrongLineOffersTheCommands) {
  // n declines the list of commands, after which q and y are read as a new command and its
  // confirmation.
  coretest::Typing typing({"zz", "n", "q", "y"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed(" Do you want a list of the legal commands?   [Y/n]")) << screen.out;
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MenuTest, OneVariableByNameTakesItsPoolComponents) {
  coretest::Typing typing({"1", "c"});
  menu("am1fsLw", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed(" Enter the NAME of the vector to be shocked.")) << screen.out;
  EXPECT_FALSE(printed("NAMES")) << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(T, 1);
  // The entry is component 2, the one component of c in the pool, although c has 4.
  EXPECT_EQ(outl[0], 2);
}

TEST_F(MenuTest, AFewVariablesAreAskedForByOrdinalAndARepetitionFails) {
  coretest::Typing typing({"f", "3", "a", "xb", "c"});
  menu("am1fsLw", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("Type in the 3 NAMES of the vectors you want")) << screen.out;
  const size_t f = screen.out.find(" Enter the NAME of the first vector");
  const size_t n = screen.out.find(" Enter the NAME of the next vector");
  const size_t l = screen.out.find(" Enter the NAME of the last vector");
  // A missing prompt must stop the test here, since the comparisons of position would otherwise
  // work with npos.
  ASSERT_TRUE(f != std::string::npos && n != std::string::npos && l != std::string::npos)
      << screen.out;
  EXPECT_LT(f, n);
  EXPECT_LT(n, l);
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 3, 1}));

  // Recovery is switched off so that the repeated name ends in an error code instead of another
  // question.
  KQSREC(false);
  coretest::Typing again({"f", "2", "xb", "xb"});
  screen.out.clear();
  err.blank_out();
  menu("am1fsLw", poolc, 1);
  EXPECT_EQ(err.trimmed(), "E - Error in non-recovery mode");
  EXPECT_TRUE(printed("This is a repetition since vector 'xb' has")) << screen.out;
}

TEST_F(MenuTest, FewIsLeftOutWhenThePoolIsEmpty) {
  coretest::Typing typing({"n"});
  // f is among the letters offered but F(ew) is missing from the line expected below; 1, s and w
  // stay even though the pool is empty.
  menu("amn1fsLw", empty, 0);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("  L(ists - the default) A(ll) M(acros) N(one) 1(one) S(ome) W(hich)"))
      << screen.out;
}

TEST_F(MenuTest, WhichListsThePoolAndAsksAgain) {
  coretest::Typing typing({"w", "a"});
  menu("am1fsLw", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("TOTAL NUMBER OF exogenous VARIABLES IS 5.")) << screen.out;
  EXPECT_TRUE(printed(" All 3 components of 'xb'")) << screen.out;
  EXPECT_TRUE(printed(" Just 1 of the 4 components of 'c' -- namely components:")) << screen.out;
  EXPECT_TRUE(printed(" You will now be asked again to choose the")) << screen.out;
  EXPECT_EQ(total, 5);
}

// A list longer than the dialogue's width counts to its end.
TEST_F(MenuTest, TheLoopReadsALongLineToItsEnd) {
  // c stands in column 95, beyond the 80 that loop passes on. Were the line cut there, only xb
  // would be chosen and the total would be 3.
  coretest::Typing typing({"a xb" + std::string(90, ' ') + "c", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 1}));
  EXPECT_EQ(total, 4);
}

TEST_F(MenuTest, TheLoopChoosesListedVariablesAndShowsThem) {
  // After the choice, c shows the total so far, ? lists the commands and "? a q" explains two of
  // them. The bare a names no variable and must leave the 3 + 1 components as they are.
  coretest::Typing typing({"a xb c", "c", "?", "? a q", "a", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 1}));
  EXPECT_EQ(total, 4);
  EXPECT_TRUE(printed("TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 4.")) << screen.out;
  EXPECT_TRUE(printed("The commands are:")) << screen.out;
  EXPECT_TRUE(printed("TO CHOOSE ALL exogenous COMPONENTS OF A VARIABLE")) << screen.out;
  EXPECT_TRUE(printed("TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES")) << screen.out;
  EXPECT_TRUE(printed(" No variables specified. (No change made.)")) << screen.out;
}

TEST_F(MenuTest, AnArgumentListWithoutSetInformationIsSkipped) {
  // args is null here. The list in brackets is kept as one item despite its blank, so the whole of
  // 'c(reg, com)' is skipped and xb after it is still chosen.
  coretest::Typing typing({"a c(reg, com) xb", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("Cannot process 'c(reg, com)'.")) << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 3, 0}));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MenuTest, SomeGoesVariableByVariable) {
  // Offered alone, s is taken without a menu; the heading still shows.
  coretest::Typing typing({"a", "w", "s", "2", "1", "3", "n"});
  menu("s", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("CHOICE OF WHICH exogenous VARIABLES YOU WANT")) << screen.out;
  EXPECT_FALSE(printed("Make ONE of the following choices")) << screen.out;
  EXPECT_TRUE(printed(" All 3 components of variable 'xb' are")) << screen.out;
  EXPECT_TRUE(printed(" Now enter a response  (a/s/n)  for variable 'xb'.")) << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 2, 0}));
  // Two entries are enough, because a is chosen whole and takes none; both belong to xb.
  ASSERT_EQ(T, 2);
  EXPECT_EQ(outl[0], 1);
  EXPECT_EQ(outl[1], 3);
}

TEST_F(MenuTest, SomeAsksTheSameVariableAgainAfterAWrongEntry) {
  // The two n pass over a and xb. For c, component 3 is not in the pool, so the answers start
  // afresh with s, and component 2 is accepted.
  coretest::Typing typing({"n", "n", "s", "1", "3", "s", "1", "2"});
  menu("s", poolc, 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("variable 'c' again.")) << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(outl[0], 2);
}

TEST_F(MenuTest, TheLoopsSCommandAsksForComponentNumbers) {
  // The first number says how many components follow; they may be typed out of order, here 3
  // before 1.
  coretest::Typing typing({"s xb", "2", "3", "1", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 2, 0}));
  EXPECT_TRUE(printed("Type in the NUMBER of components of 'xb' you")) << screen.out;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(MenuTest, TheLoopsMChoosesTheVariablesWithoutArguments) {
  // a has no argument; xb and c one each (set 1, then set 2).
  int32_t nargs[3] = {0, 1, 1};
  int32_t argsets[2] = {1, 2};
  CharArray sets(12, {{1, 2}});
  sets(1).assign("reg");
  sets(2).assign("com");
  ChoiceArguments info{Arr<const int32_t>(nargs, {{1, 3}}), Arr<const int32_t>(argsets, {{1, 2}}),
                       &sets};
  // args points at a local, which is good for both calls of loop in this test. The fixture does
  // not own it.
  args = &info;
  coretest::Typing typing({"m", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 0, 0}));

  // No variable without arguments in the pool.
  poolc[0] = 0;
  coretest::Typing again({"m", "f"});
  screen.out.clear();
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed(" There are no macro variables available for selection.")) << screen.out;
}

}  // namespace
}  // namespace qm

#include "argument_model_fixture.hpp"

namespace qm {
namespace {

// The loop's command a with argument lists, over the model of
// argument_model_fixture.hpp.  The pool: all of tm, component 2 of pop
// (area01), gdp.
class MenuByArguments : public MenuTest {
protected:
  void SetUp() override {
    // The base must run first, because it allocates names; the model's names and sizes then
    // replace its own. names counts from 1 and sizes from 0.
    MenuTest::SetUp();
    for (int32_t i = 1; i <= 3; ++i) {
      names(i).assign(model.names(i));
      sizes[i - 1] = model.sizes[i - 1];
    }
    // pooll keeps its first entry 2, which now means component 2 of pop. tm and gdp are in the
    // pool whole and need no entries, so the single entry that loop passes still fits.
    poolc[0] = 4;
    poolc[1] = 1;
    poolc[2] = 1;
    // model is a member of the fixture, so the pointer stays good for the whole test.
    args = &model.args;
  }
  closuretest::ArgumentModel model;
};

TEST_F(MenuByArguments, ArgumentListsAndSetPatternsChooseTheirComponents) {
  struct Case {
    const char* line;
    std::vector<int32_t> counts;
    const char* echo;
  };
  // A quoted argument is an element and a bare one a set. tm("ware01", area) gives 2 of tm's 4
  // components. Blanks inside the brackets are allowed and none is needed after them, as in "sub
  // )gdp". A list without a variable name matches by argument sets: (area) finds pop and takes its
  // one pool component.
  const std::vector<Case> cases = {
      {R"(a tm("ware01", area) pop(sub))", {2, 1, 0},
       " (The following components of 'tm' have been chosen to be shocked :"},
      {"a tm( ware , sub )gdp", {2, 0, 1}, " (All components of 'gdp' chosen to be shocked.)"},
      {"a (area) gdp", {0, 1, 1}, " (The following components of 'pop'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    coretest::Typing typing({c.line, "f"});
    screen.out.clear();
    err.blank_out();
    loop();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(counts(), c.counts);
    EXPECT_TRUE(printed(c.echo)) << screen.out;
  }
}

// Recovery mode: a wrong argument is reported and the next item follows;
// an argument list that cannot be read drops the rest of the line.
TEST_F(MenuByArguments, InRecoveryAWrongItemIsReportedAndTheLineGoesOn) {
  {
    // Three items fail in turn: area00 is no element of ware, ware is no subset of area, and no
    // variable has ware as its single argument. gdp is still chosen.
    coretest::Typing typing({R"(a tm("area00", area) pop(ware) (ware) gdp)", "f"});
    loop();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_TRUE(printed("  This is not an element of the required set 'ware'.")) << screen.out;
    EXPECT_TRUE(printed("  This is not a subset of the required set 'area'.")) << screen.out;
    EXPECT_TRUE(printed(" There are no variables of the form")) << screen.out;
  }
  {
    // The closing bracket is missing, so gdp stands where a comma or bracket is expected and is
    // dropped with the rest of the line.
    coretest::Typing typing({"a tm(ware, sub gdp", "f"});
    screen.out.clear();
    loop();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(printed("Expected ',' or ')'.")) << screen.out;
    EXPECT_TRUE(printed(" Ignoring the rest of this input line.")) << screen.out;
  }
}

TEST_F(MenuByArguments, OutsideRecoveryAWrongItemEndsTheChoice) {
  struct Case {
    const char* line;
    const char* code;
    const char* message;
  };
  // Naming pop(area) asks for both components, and component 1 is not in the pool, whereas the
  // pattern (area) takes what the pool has. In the third line tm(ware,area) already covers the two
  // components that tm("ware01",area) names again.
  const std::vector<Case> cases = {
      {"a pop(ware)", "E-Unexpected input in non-recovery mode",
       "  This is not a subset of the required set 'area'."},
      {"a pop(area)", "E-Unexpected input in non-recovery mode", " Component number 1 of variable 'pop'"},
      {R"(a tm(ware,area) tm("ware01",area))", "E-Unexpected input in non-recovery mode",
       " Some components of 'tm' have been specified more than once."},
      {"a (ware)", "E-Unexpected input in non-recovery mode", " There are no variables of the form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    KQSREC(false);
    coretest::Typing typing({c.line, "f"});
    screen.out.clear();
    err.blank_out();
    loop();
    EXPECT_EQ(err.trimmed(), c.code) << screen.out;
    EXPECT_TRUE(printed(c.message)) << screen.out;
    // These are mistakes in the typed line, so they must not be reported as faults of the program.
    EXPECT_FALSE(printed("internal program error")) << screen.out;
  }
}

TEST_F(MenuByArguments, WithoutSubsetInformationAnArgumentListIsSkipped) {
  // args itself stays set; only its element table is taken away. The named list tm(ware,area) is
  // then skipped, while the pattern (area) still finds pop, giving the counts 0, 1, 1.
  model.args.elements = nullptr;
  coretest::Typing typing({"a tm(ware,area) (area) gdp", "f"});
  loop();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(printed("Cannot process 'tm(ware,area)'.")) << screen.out;
  EXPECT_TRUE(printed(" Set,subset and/or variable argument info is not available.")) << screen.out;
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 1, 1}));
}

}  // namespace
}  // namespace qm
