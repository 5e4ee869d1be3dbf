// The closure statements of the Command file applied in file order: items
// of whole variables, component numbers, arguments and values on a file,
// "rest", "swap", and the guard of the statements that take a closure from
// a file.
#include "closure/closure_statements.hpp"

#include "closure_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/command_store.hpp"
#include "runctl/run_control.hpp"

namespace qm::closuretest {
namespace {

// KQCM outlives a single test, so statements loaded by one would still be there for the next. The
// counts are zeroed along with the arrays so that none of them describes storage that is gone.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// Sets AREA (north, south), WARE (food, manu, serv), FOUR, EIGHT (numbered)
// and FW (food, serv: a subset of WARE).  Variables x(WARE) 3, y(WARE,AREA)
// 6, z 1, f(FOUR) 4, h(FOUR) 4, g(EIGHT) 8: 26 components.
class ClosureStatements : public ClosureTest {
protected:
  // Builds by hand the tables that ENINCF reads. Both a and t hold pointers and views into members
  // of the fixture, so the vectors behind them must not be resized after this.
  void SetUp() override {
    clear_store();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    names = names15({"x", "y", "z", "f", "h", "g"});
    levelnames = names12({"lx", "ly", "lz", "lf", "lh", "lg"});
    setnames = names12({"AREA", "WARE", "FOUR", "EIGHT", "FW"});
    // The letter k marks a set whose elements are named in stel, and n a numbered set, for which
    // nelem is 0. The 7 names are therefore 2 for AREA, 3 for WARE and 2 for FW, in set order.
    stelst = letters1("kknnk");
    sttp = letters1("nnnnn");
    stel = CharArray(12, {7});
    const char* el[] = {"north", "south", "food", "manu", "serv", "food", "serv"};
    for (int32_t k = 0; k < 7; ++k) stel(k + 1).assign(el[k]);
    a.MMNST = a.NUMST = 5;
    a.STNM = &setnames;
    a.SSZ = ssz;
    a.NELEM = nelem;
    a.STELST = &stelst;
    a.STTP = &sttp;
    a.NUMVAR = 6;
    a.VCNAM = &names;
    a.VCNARG = nargs.data();
    a.DARGS = static_cast<int32_t>(argsets.size());
    a.VCARGS = argsets.data();
    a.MMEL = 7;
    a.STEL = &stel;
    a.MMNSS = a.NUMSS = 1;
    a.SSLTSN = small;
    a.SSBGSN = big;
    a.SSIOS = ios;
    a.SSMPST = mapst;
    a.DSSMP = a.NSSMP = 2;
    a.SSMP = map;
    a.second_names = &levelnames;
    t.NVAR = 6;
    t.names = &names;
    t.sizes = cview(sizes);
    t.nargs = cview(nargs);
    t.argsets = cview(argsets);
    // With level names on, a list of components may call z by the name lz.
    t.levels = true;
    t.levelnames = &levelnames;
    t.setnames = &setnames;
    t.args = &a;
  }
  void TearDown() override {
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    clear_store();
    KQSCMF(false);
    ClosureTest::TearDown();
  }

  // Reads the text in two passes over one unit, first for the sizes and then for the contents. A
  // failed assertion here ends only this helper; the calling test goes on.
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
    // The first pass leaves in NCM and CMST(1) the sizes for this allocation, so it has to come
    // first. The second pass, with false in place of true, fills the arrays.
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    unitio::close(cmfunit);
    KQUNIT("end", cmfunit, err);
    // Zero tells TearDown that no unit is left to close; the number may by then belong to another
    // file.
    cmfunit = 0;
    // Drops whatever the reading printed, so that the tests see only the output of applying the
    // statements.
    out().clear();
  }

  // ENINCF from nothing, or (modify) from exo's closure.
  void apply(bool modify = false) {
    if (!modify) {
      // The letter u means that a component has no status yet. When modifying, the starting
      // closure comes in through exo and end instead, and the letters are not reset here.
      for (int32_t k = 1; k <= 26; ++k) letters(k).assign("u");
      exo = List(6, 30);
      end = List(6, 30);
    }
    ChoiceList x{exo.c(), exo.t, exo.l()}, n{end.c(), end.t, end.l()};
    ENINCF(t, cview(offsets), letters, 40, view(wk1), view(wk2), 30, 0, 30, 80, modify, x, n,
           Arr<float>(values.data(), static_cast<int64_t>(values.size())), 8, err);
    // Counts and entries are written straight into exo and end, but x and n hold their own totals,
    // which have to be copied back.
    exo.t = x.T;
    end.t = n.T;
  }
  // A closure to modify: x, z and f exogenous, the rest endogenous.
  void loaded() {
    // Each variable lies wholly on one side, so make_list leaves both lists empty and only the
    // counts speak: 3, 0, 1, 4, 0, 0 for exo and 0, 6, 0, 0, 4, 8 for end.
    exo = make_list(sizes, {{1, 2, 3}, {}, {1}, {1, 2, 3, 4}, {}, {}}, 30);
    end = make_list(sizes, {{}, {1, 2, 3, 4, 5, 6}, {}, {}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}}, 30);
  }
  // Joins the letters in variable order. Component k of variable v is character offsets[v - 1] +
  // k, counted from 1, so component 2 of f is character 10 + 2 = 12.
  std::string letter_string() const {
    std::string s;
    for (int32_t k = 1; k <= 26; ++k) s += letters(k).at(1);
    return s;
  }

  CharArray names, levelnames, setnames, stelst, sttp, stel;
  CharArray letters{1, {40}};
  // Each offset is the sum of the sizes before it: 3 + 6 = 9 for z, and 18 for g, whose 8
  // components end at 26. A change to one size moves all later offsets.
  std::vector<int32_t> sizes = {3, 6, 1, 4, 4, 8}, offsets = {0, 3, 9, 10, 14, 18};
  // argsets lists the argument sets of all variables one after another, nargs of them for each: x
  // takes 2, y takes 2 and 1, z none, f and h take 3 each, and g takes 4.
  std::vector<int32_t> nargs = {1, 2, 0, 1, 1, 1}, argsets = {2, 2, 1, 3, 3, 4};
  int32_t ssz[5] = {2, 3, 4, 8, 2}, nelem[5] = {2, 3, 0, 0, 2};
  // Set 5 is a subset of set 2. Its elements food and serv are elements 1 and 3 of WARE, which map
  // holds from place 1 up to, but not including, place 3.
  int32_t small[1] = {5}, big[1] = {2}, ios[1] = {0}, mapst[2] = {1, 3}, map[2] = {1, 3};
  ArgumentTables a;
  ClosureTables t;
  List exo{6, 30}, end{6, 30};
  std::vector<int32_t> wk1 = std::vector<int32_t>(30, 0), wk2 = std::vector<int32_t>(30, 0);
  std::vector<float> values = std::vector<float>(8, 0.0f);
  int32_t cmfunit = 0;
};

// An empty code means success, and only then are the letters compared. An empty message skips the
// check of the output.
struct Case {
  const char* cmf;
  bool modify;
  const char* code;
  const char* message;
  const char* letters;  // the letters afterwards (on success)
};

class StatementCases : public ClosureStatements, public ::testing::WithParamInterface<Case> {};

// The first argument of y runs fastest, so y(FW,AREA) picks components 1, 3, 4 and 6, and
// y("manu",AREA) picks 2 and 5. Starting from nothing, a second statement may move x to the other
// side but not repeat the same side; when modifying, the repeat is accepted. A rest statement
// placed first still lets a later exogenous x take effect.
TEST_P(StatementCases, Apply) {
  const Case& c = GetParam();
  load_cmf(c.cmf);
  if (c.modify) loaded();
  apply(c.modify);
  EXPECT_EQ(err.trimmed(), c.code) << out();
  if (*c.message != '\0') {
    EXPECT_TRUE(printed(c.message)) << out();
  }
  if (*c.code != '\0') return;
  EXPECT_EQ(letter_string(), c.letters) << out();
  EXPECT_TRUE(printed("(Finished specifying closure.)"));
  // The counts and lists agree with the letters.
  for (int32_t v = 1; v <= 6; ++v) {
    // The counts come from the expected letters, not from those ENINCF wrote, so the lists are
    // checked independently of the letters array.
    int32_t nx = 0, nn = 0;
    for (int32_t k = 1; k <= sizes[static_cast<size_t>(v - 1)]; ++k) {
      const char l = c.letters[offsets[static_cast<size_t>(v - 1)] + k - 1];
      nx += l == 'x';
      nn += l == 'n';
    }
    EXPECT_EQ(exo.counts[static_cast<size_t>(v - 1)], nx) << v;
    EXPECT_EQ(end.counts[static_cast<size_t>(v - 1)], nn) << v;
  }
}

//                                      x  y      z f   h   g
INSTANTIATE_TEST_SUITE_P(
    Statements, StatementCases,
    ::testing::Values(
        Case{"exogenous x ;\nendogenous x ;\nrest exogenous ;\n", false, "", "",
             "nnnxxxxxxxxxxxxxxxxxxxxxxx"},
        Case{"exogenous x ;\nexogenous x ;\nrest endogenous ;\n", false,
             "E-NOTNEW > 0 after CHAI1V called.",
             "%% Some components of 'x' have been specified more than once.", ""},
        Case{"exogenous x ;\nexogenous x ;\n", true, "", "", "xxxnnnnnnxxxxxnnnnnnnnnnnn"},
        Case{"exogenous x ;\nendogenous x ;\n", true, "", "", "nnnnnnnnnxxxxxnnnnnnnnnnnn"},
        Case{"exogenous (x) ;\n", false, "E-No variable name before '('",
             "Variable name expected immediately before '('.", ""},
        Case{"rest endogenous ;\nexogenous x ;\n", false, "", "", "xxxnnnnnnnnnnnnnnnnnnnnnnn"},
        Case{"exogenous ;\nrest endogenous ;\n", false, "", "", "nnnnnnnnnnnnnnnnnnnnnnnnnn"},
        Case{"exogenous x y 1 - 2 5 lz ;\nrest endogenous ;\n", false, "", "",
             "xxxxxnnxnxnnnnnnnnnnnnnnnn"},
        Case{"exogenous y(FW,AREA) ;\nrest endogenous ;\n", false, "", "",
             "nnnxnxxnxnnnnnnnnnnnnnnnnn"},
        Case{"exogenous y(\"manu\",AREA) f 2 ;\nrest endogenous ;\n", false, "", "",
             "nnnnxnnxnnnxnnnnnnnnnnnnnn"},
        Case{"exogenous x ;\n", false, "E-not all variables specified exogenous or endogenous",
             "%% Not all variables have been specified exogenous or endogenous.", ""},
        Case{"exogenous nosuch ;\n", false, "E-Unknown variable", "'nosuch' is not one of the variables.",
             ""},
        Case{"rest exogenous ;\nendogenous z ;\n", true, "", "", "xxxnnnnnnnxxxxnnnnnnnnnnnn"},
        // Swaps.
        Case{"exogenous f ;\nrest endogenous ;\nswap f 1 2 3 = h ;\n", false, "E-Swap failed",
             "  and 'h' not compatible.", ""},
        Case{"swap x = y 1 2 3 ;\nrest exogenous ;\n", false, "E-Swap failed",
             "Attempt to swap a component of 'x' which is", ""},
        Case{"exogenous x ;\nrest endogenous ;\nswap x 2 = lz ;\n", false, "", "(Swapped 1 component(s) of 'x' and 'z'.)",
             "xnxnnnnnnxnnnnnnnnnnnnnnnn"},
        Case{"exogenous x f ;\nrest endogenous ;\nswap f = y(FW,AREA) ;\n", false, "", "",
             "xxxxnxxnxnnnnnnnnnnnnnnnnn"},
        Case{"exogenous x z ;\nrest endogenous ;\nswap x 1 = z ;\n", false, "E-Swap failed",
             "or some components have not been specified as either type.", ""},
        Case{"exogenous x z ;\nrest endogenous ;\nswap x 4 = y 1 ;\n", false, "E-Swap failed",
             "Component 4 is not in range of valid components for x.", ""},
        Case{"exogenous x 1 ;\nrest endogenous ;\nswap x 1 2 = y 1 2 ;\n", false, "E-Swap failed",
             "Some components of x are exogenous  and some endogenous.", ""},
        Case{"exogenous x ;\nrest endogenous ;\nswap x 1 2 3 4 = g 1 - 4 ;\n", false, "E-Swap failed",
             "The number of swap components (4) of 'x' is greater than", ""}));

// Only 3 of the 4 components of f are named, while h alone means all 4, so the two sides cannot be
// paired.
TEST_F(ClosureStatements, ThreeComponentsAgainstFourAreReportedWithBothCounts) {
  load_cmf("exogenous f ;\nrest endogenous ;\nswap f 1 2 3 = h ;\n");
  apply();
  EXPECT_EQ(err.trimmed(), "E-Swap failed");
  EXPECT_TRUE(printed(" This is because the number of swap components (3) of  on the left hand side"))
      << out();
  EXPECT_TRUE(printed(" is not equal to the number (4) on the right hand side.")) << out();
  EXPECT_TRUE(printed(" Number of components to be swapped between 'f'")) << out();
}

// When the swap is reached nothing has given x a status, and the rest statement after it does not
// help.
TEST_F(ClosureStatements, ASwapBeforeItsLeftVariableIsSpecifiedAsksWhetherAllWereSet) {
  load_cmf("swap x = y 1 2 3 ;\nrest exogenous ;\n");
  apply();
  EXPECT_EQ(err.trimmed(), "E-Swap failed");
  EXPECT_TRUE(printed(" Attempt to swap a component of 'x' which is\n   neither exogenous or endogenous.\n"
                      "  Have all components been set exogenous or endogenous?"))
      << out();
}

// The loaded closure already gives every component a status, so only endogenous z is applied and
// the rest statement is passed over.
TEST_F(ClosureStatements, RestIsNotReadWhenModifying) {
  load_cmf("rest exogenous ;\nendogenous z ;\n");
  loaded();
  apply(true);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_GT(KQCM::CMST(1), 0);  // still unconsumed
  // The sign of a CMST entry marks use: the applied statement has turned negative, the skipped one
  // has stayed positive.
  EXPECT_LT(KQCM::CMST(2), 0);
}

TEST_F(ClosureStatements, ComponentsChosenByTheirValuesOnAFile) {
  // The first line gives the number of values, which must equal the 8 components of g. The -0.0 in
  // place 7 counts as zero, so positive picks 1, 5, 6 and 8, while zero picks 2, 4 and 7.
  run_.dir.write("v.txt", "8 ;\n1.5 0.0 -2 0 3 0.25 -0.0 7\n");
  struct Mode {
    const char* mode;
    const char* g;
  };
  // The mode in capitals shows that case is ignored; only the -2 in place 3 matches it.
  for (const Mode& m : {Mode{"positive", "xnnnxxnx"}, Mode{"zero", "nxnxnnxn"},
                        Mode{"nonzero", "xnxnxxnx"}, Mode{"NEGATIVE", "nnxnnnnn"}}) {
    SCOPED_TRACE(m.mode);
    clear_store();
    load_cmf(std::string("exogenous x g = ") + m.mode + " value on file v.txt ;\nrest endogenous ;\n");
    apply();
    ASSERT_TRUE(err.blank()) << err.trimmed() << out();
    // The letters of g start after its offset of 18. The x listed before g in the same statement
    // is not touched by the values and becomes exogenous as a whole.
    EXPECT_EQ(letter_string().substr(18), m.g);
    EXPECT_EQ(letter_string().substr(0, 3), "xxx");
  }
}

TEST_F(ClosureStatements, ValuesFileErrors) {
  run_.dir.write("six.txt", "6 ;\n1 2 3 4 5 6\n");
  run_.dir.write("v.txt", "8 ;\n1 2 3 4 5 6 7 8\n");
  run_.dir.write("bad.txt", "8 ;\n1 2 3 x 5 6 7 8\n");
  struct Case {
    const char* cmf;
    const char* code;
    const char* message;
  };
  // The number of values is checked against the size of g, hence 8 against 6 for six.txt. The form
  // with values does not accept a level name: lg is unknown here, although lz works in a plain
  // list.
  const Case cases[] = {
      {"exogenous g = positive value on file six.txt ;", "E-Error reading closure values file",
       " Expected 8 values but found 6."},
      {"exogenous g = positive value on file bad.txt ;", "E-Error reading closure values file", ""},
      {"exogenous g = positive value on file v.txt z ;", "E-Error in Command file statement",
       " Expected ';' but found 'z'."},
      {"exogenous g = big value on file v.txt ;", "E-Expected zero/nonzero etc",
       "   'negative' but found 'big'."},
      {"exogenous g = positive data on file v.txt ;", "E-Error in Command file statement",
       " Expected 'value' but found 'data'."},
      {"exogenous g = positive value on file none.txt ;", "E-Closure values file not opened", ""},
      {"exogenous qq = zero value on file v.txt ;", "E-Unknown variable", "%% Unknown variable 'qq'."},
      {"exogenous lg = zero value on file v.txt ;", "E-Unknown variable", "%% Unknown variable 'lg'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf);
    clear_store();
    // load_cmf asserts that err is not fatal, so the error left by the previous round has to be
    // wiped first.
    err.blank_out();
    load_cmf(std::string(c.cmf) + "\nrest endogenous ;\n");
    // The unit the values file is opened on.
    int32_t u = 0;
    ErrText e;
    // Takes the next free unit and gives it back at once, so that u is the number the request
    // inside ENINCF is expected to get.
    KQUNIT("new", u, e);
    KQUNIT("end", u, e);
    apply();
    EXPECT_EQ(err.trimmed(), c.code) << out();
    if (*c.message != '\0') {
    EXPECT_TRUE(printed(c.message)) << out();
  }
    // The two codes for a file that cannot be opened or read may come without the message that
    // names the statement.
    EXPECT_TRUE(printed("Semantic error in Command file statement number 1") ||
                eq(c.code, "E-Closure values file not opened") ||
                eq(c.code, "E-Error reading closure values file"))
        << out();
    // The values file is closed again and its unit free.
    EXPECT_FALSE(unitio::connected(u));
    int32_t again = 0;
    // A unit still held after the error would make this request return a different number.
    KQUNIT("new", again, e);
    EXPECT_EQ(again, u);
    KQUNIT("end", again, e);
  }
}

TEST_F(ClosureStatements, NoComponentChosenByValuesChangesNothing) {
  run_.dir.write("v.txt", "8 ;\n1 2 3 4 5 6 7 8\n");
  // All 8 values are positive, so negative picks nothing. That gives a message and no error, and
  // the rest statement then makes g endogenous with the others.
  load_cmf("exogenous g = negative value on file v.txt ;\nrest endogenous ;\n");
  apply();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed(" (No components of 'g' set exogenous.)")) << out();
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(ClosureStatements, ANonzeroStartingOffsetIsAnInternalError) {
  load_cmf("rest endogenous ;\n");
  ChoiceList x{exo.c(), 0, exo.l()}, n{end.c(), 0, end.l()};
  // The 1 stands where apply passes 0, the starting offset that ENINCF insists on.
  ENINCF(t, cview(offsets), letters, 40, view(wk1), view(wk2), 30, 1, 30, 80, false, x, n,
         Arr<float>(values.data(), 8), 8, err);
  EXPECT_EQ(err.trimmed(), "E-Expect SKCOMP=0");
  EXPECT_TRUE(banner());
}

TEST_F(ClosureStatements, FileClosureStatementsCannotStandBesideClosureStatements) {
  for (const char* cmf : {"exogenous x ;\n", "endogenous x ;\n", "swap x = z ;\n", "rest exogenous ;\n"}) {
    SCOPED_TRACE(cmf);
    clear_store();
    load_cmf(std::string("take closure from environment file c ;\n") + cmf);
    // Starts from a value that neither outcome uses, so a 0 afterwards shows that CMUSCK really
    // set it.
    int32_t found = -1;
    CMUSCK(found, "take closure from...", err);
    ASSERT_TRUE(err.blank());
    // A rest statement may stand beside the file statement: it gives 0 and prints nothing, while
    // the other three give 1 and the message.
    const bool rest = std::string(cmf).rfind("rest", 0) == 0;
    EXPECT_EQ(found, rest ? 0 : 1);
    if (rest) {
      EXPECT_EQ(out(), "");
      continue;
    }
    EXPECT_TRUE(printed(" %% Error in command file syntax\n"
                        "  'take closure from...' cannot be used with statements:\n"
                        "   'exogenous...' 'endogenous...' 'swap...'\n"
                        "  To modify a existing closure, the statement is :\n"
                        "   'modify closure from .....'"))
        << out();
  }
}

}  // namespace
}  // namespace qm::closuretest
