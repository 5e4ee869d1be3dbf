// The statement templates: a typical statement of every template, stored
// and found again by its keywords; the matching rule of one word; template
// words; the copy into the character store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile_fixture.hpp"

namespace qm::cmdtest {
namespace {

// One row ties together what a user may type, the text the store then holds, and the keys that
// find it. Reading matches typed words to a template and writes them out in the template's
// spelling, as "exo" becomes "exogenous" and "no" may become "NO"; words the template leaves free,
// such as file names, stay as typed. The place of a row in the table is its template number, so a
// new template needs its row at the same position. The other tests here take the steps one by one:
// the table itself, the match of one word, the words of a template and the copy into the store.
struct Typical {
  const char* typed;
  const char* stored;
  const char* keys;  // the keywords a reader asks for
};

// One statement for each template, in table order.
const Typical kTypical[] = {
    {"equ file = a.eq4 ;", "equations file = a.eq4 ;", "equations file"},
    {"sol file = a.sl4 ;", "solution file = a.sl4 ;", "solution file"},
    {"exo x y ;", "exogenous x y ;", "exogenous"},
    {"endo x ;", "endogenous x ;", "endogenous"},
    {"rest endo ;", "rest endogenous ;", "rest"},
    {"use env file a.en4 ;", "use environment file a.en4 ;", "use environment file"},
    {"take closure from lu file a.lu4 ;", "take closure from lu file a.lu4 ;", "take closure from"},
    {"modify closure from sol file x ;", "modify closure from solution file x ;", "modify closure"},
    {"swap x = y ;", "swap x = y ;", "swap"},
    {"cum endo x ;", "cumulatively-retained endogenous x ;", "cumulatively-retained endogenous"},
    {"shock x = 1 ;", "shock x = 1 ;", "shock"},
    {"H p = 10 ;", "Harwell parameter = 10 ;", "Harwell parameter ="},
    {"save env file a ;", "save environment file a ;", "save environment file"},
    {"verbal description = text ;", "verbal description = text ;", "verbal description ="},
    {"method = eu ;", "method = euler ;", "method ="},
    {"steps = 2 4 6 ;", "steps = 2 4 6 ;", "steps ="},
    {"SSL = all ;", "SSL = all ;", "SSL"},
    {"SUP = l ;", "SUP = last ;", "SUP"},
    {"display width = 100 ;", "display width = 100 ;", "display width ="},
    {"extrap acc file = y ;", "extrapolation accuracy file = yes ;", "extrapolation accuracy file"},
    {"file base = a.har ;", "file base = a.har ;", "file"},
    {"upd file base = b.har ;", "updated file base = b.har ;", "updated file"},
    {"interm e base = c.har ;", "intermediate extra base = c.har ;", "intermediate extra"},
    {"model = qm4471 ;", "model = qm4471 ;", "model ="},
    {"version = 1 ;", "version = 1 ;", "version ="},
    {"identifier = run one ;", "identifier = run one ;", "identifier ="},
    {"XAC x ;", "XAC-retained x ;", "XAC-retained"},
    {"log o = run.log ;", "log only = run.log ;", "log only"},
    {"sim = no ;", "simulation = no ;", "simulation"},
    {"cpu=yes;", "CPU = yes ;", "CPU"},
    {"EAA = yes ;", "EAA = yes ;", "EAA"},
    {"NRP = yes ;", "NRP = yes ;", "NRP"},
    {"NEQ = yes ;", "NEQ = yes ;", "NEQ"},
    {"NDS = no ;", "NDS = NO ;", "NDS"},
    {"NWR = no ;", "NWR = NO ;", "NWR"},
    {"NUD = no ;", "NUD = NO ;", "NUD"},
    {"NIR = no ;", "NIR = NO ;", "NIR"},
    {"IZ1 = no ;", "IZ1 = NO ;", "IZ1"},
    {"KZ2 = yes ;", "KZ2 = yes ;", "KZ2"},
    {"DWS = yes ;", "DWS = yes ;", "DWS"},
    {"RQF = 4 ;", "RQF = 4 ;", "RQF ="},
    {"TWC = yes ;", "TWC = yes ;", "TWC"},
    {"NWE = yes ;", "NWE = yes ;", "NWE"},
    {"subint = 3 ;", "subintervals = 3 ;", "subintervals ="},
    {"Aux files = qm4471 ;", "Auxiliary files = qm4471 ;", "Auxiliary files ="},
    {"BCV file = a.bcv ;", "BCV file = a.bcv ;", "BCV file ="},
    {"NSC = no ;", "NSC = NO ;", "NSC ="},
    {"DPN = no ;", "DPN = NO ;", "DPN"},
    {"D1C = yes ;", "D1C = yes ;", "D1C"},
    {"DOI = yes ;", "DOI = yes ;", "DOI"},
    {"NEL = yes ;", "NEL = yes ;", "NEL"},
    {"NSE = no ;", "NSE = NO ;", "NSE ="},
    {"M28 = yes ;", "M28 = yes ;", "M28"},
    {"xwrite x to terminal ;", "xwrite x to terminal ;", "xwrite"},
    {"xdisplay x ;", "xdisplay x ;", "xdisplay"},
    {"xfile (new) out ;", "xfile (new) out ;", "xfile"},
    {"xset s (a,b) ;", "xset s (a,b) ;", "xset"},
    {"xsubset s1 is subset of s ;", "xsubset s1 is subset of s ;", "xsubset"},
    {"NAS = yes ;", "NAS = yes ;", "NAS"},
    {"NWT = no ;", "NWT = NO ;", "NWT"},
    {"SUI = yes ;", "SUI = yes ;", "SUI"},
    {"automatic accuracy = yes ;", "automatic accuracy = yes ;", "automatic accuracy"},
    {"acc fig = 4 ;", "accuracy figures = 4 ;", "accuracy figures ="},
    {"min sub len = 0.001 ;", "minimum subinterval length = 0.001 ;", "minimum subinterval length ="},
    {"range test upd values = w ;", "range test updated values = warn ;", "range test updated values ="},
    {"scale equations = yes ;", "scale equations = yes ;", "scale equations"},
    {"statements to shock variable with none exogenous are ok = yes ;",
     "statements to shock variable with none exogenous are ok = yes ;",
     "Statements to shock variable with none exogenous are ok"},
    {"debug options = 3 ;", "debug options = 3 ;", "debug options ="},
    {"levels results = no ;", "levels results = no ;", "levels results"},
    {"closure information file = a.cli ;", "closure information file = a.cli ;",
     "closure information file ="},
    {"SVI file = a.svi ;", "SVI file = a.svi ;", "SVI file ="},
    {"start with MMNZ = 5000 ;", "start with MMNZ = 5000 ;", "start with MMNZ ="},
    {"check-on-read all = y ;", "check-on-read all = yes ;", "check-on-read all ="},
    {"ashock x = 1 ;", "ashock x = 1 ;", "ashock"},
    {"assertions = w ;", "assertions = warn ;", "assertions ="},
    {"subtotal x = one ;", "subtotal x = one ;", "subtotal"},
    {"slc s = no ;", "slc system_coefficients = no ;", "slc system_coefficients"},
    {"xtransfer XXXX from file base to file out ;", "xtransfer XXXX from file base to file out ;",
     "xtransfer"},
    {"tshock x = 1 ;", "tshock x = 1 ;", "tshock"},
    {"duplicate headers = k ;", "duplicate headers = keep ;", "duplicate headers ="},
    {"randomize = no ;", "randomize = no ;", "randomize"},
    {"set elements read style = f ;", "set elements read style = flexible ;",
     "set elements read style ="},
    {"complementarity redo_steps = no ;", "complementarity redo_steps = no ;",
     "complementarity redo_steps"},
    {"auto_shocks = no ;", "auto_shocks = no ;", "auto_shocks"},
    {"CVL file = a.cvl ;", "CVL file = a.cvl ;", "CVL file ="},
    {"UDC file = a.udc ;", "UDC file = a.udc ;", "UDC file ="},
    {"AVC file = a.avc ;", "AVC file = a.avc ;", "AVC file ="},
    {"final_level x = 2 ;", "final_level x = 2 ;", "final_level"},
    {"structurally singular solve modified equations = yes ;",
     "structurally singular solve modified equations = yes ;",
     "structurally singular solve modified equations"},
    {"initialize coefficients = 1.5 ;", "initialize coefficients = 1.5 ;", "initialize coefficients"},
};

using Templates = CmdFileTest;

// All the rows are read as one file, so a statement matched to the wrong template shows up as a
// wrong stored text, and keys that are too loose as a wrong number. Row i, counted from 0, is
// statement i + 1: "steps = 2 4 6 ;" is the 16th row and has to be found as 16.
TEST_F(Templates, EveryTemplateStoresAndFindsItsTypicalStatement) {
  // A template added without a row here, or a row without a template, stops the build.
  static_assert(sizeof(kTypical) / sizeof(kTypical[0]) == kTemplateCount);
  std::string file;
  for (const Typical& t : kTypical) file += std::string(t.typed) + "\n";
  read(file);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const auto got = stored();
  // This has to be an ASSERT: the loop below indexes got up to kTemplateCount and would run past
  // its end if fewer statements were stored.
  ASSERT_EQ(got.size(), static_cast<size_t>(kTemplateCount));
  for (int32_t i = 0; i < kTemplateCount; ++i) {
    EXPECT_EQ(got[static_cast<size_t>(i)], kTypical[i].stored) << "template " << i + 1;
  }
  // The searches run in a loop of their own, after all the stored texts are compared. Each takes
  // its statement, and the answer must be the row's own number although all the later statements
  // are still open to the search. "file", for one, has to give row 21 and not "updated file" in
  // row 22.
  for (int32_t i = 0; i < kTemplateCount; ++i) {
    EXPECT_EQ(find(kTypical[i].keys), i + 1) << "template " << i + 1 << ": " << kTypical[i].keys;
    EXPECT_FALSE(isfatal(err));
  }
  EXPECT_EQ(find(""), 0);  // every statement is taken now
}

// The flag decides whether "path" is among the methods of template 15. The same array is filled
// twice, so the second call also has to replace what the first one wrote.
TEST_F(Templates, TableHasTheTwoFormsOfTheMethod) {
  CharArray t(kTemplateLen, {kTemplateCount});
  command_templates(false, t, err);
  EXPECT_EQ(t(15).trimmed(), "method = johansen|euler|midpoint|GRAGG ;");
  command_templates(true, t, err);
  EXPECT_EQ(t(15).trimmed(), "method = johansen|euler|midpoint|GRAGG|path ;");
  // Template 90 offers two spellings in its first word, divided by "|", and it is the last of the
  // table, so this also checks that the table is filled to its end.
  EXPECT_EQ(t(90).trimmed(), "initialise|initialize coefficients = * ;");
  // Room for one template fewer than the table has is refused with an error, not filled as far as
  // it goes.
  CharArray small(kTemplateLen, {kTemplateCount - 1});
  command_templates(false, small, err);
  EXPECT_EQ(err.trimmed(), "E-MSCMD too small");
}

// One word as typed, the template word it is held against, and the result. Without a match the
// expansion is a single blank of length 1.
struct Match {
  const char* word;
  const char* tword;
  bool match;
  const char* expanded;
};

TEST(TemplateWord, MatchingRule) {
  // A word matches an alternative that it begins, in either letter case, but only if it begins no
  // other one. "e" fits both "elements" and "exact" and fails, while "ex" is enough for "exact".
  // "initiali" is common to both spellings, and the ninth letter decides. "redo_steps" is not the
  // start of "redo_step_min_fraction" and so matches, but "redo_step" begins both and fails. Extra
  // letters, as in "yess", fail too. The expansion has the template's spelling, so "n" gives "NO";
  // "*" and "..." take the word as it is.
  const Match cases[] = {
      {"e", "coefficients|sets|elements|all|exact", false, " "},
      {"ex", "coefficients|sets|elements|all|exact", true, "exact"},
      {"COEF", "coefficients|sets|elements|all|exact", true, "coefficients"},
      {"initiali", "initialise|initialize", false, " "},
      {"initialis", "initialise|initialize", true, "initialise"},
      {"INITIALIZ", "initialise|initialize", true, "initialize"},
      {"y", "yes|NO", true, "yes"},
      {"n", "yes|NO", true, "NO"},
      {"yess", "yes|NO", false, " "},
      {"maybe", "yes|NO", false, " "},
      {"=", "=", true, "="},
      {"==", "=", false, " "},
      {";", ";", true, ";"},
      {";", "*", true, ";"},
      {"\"a b\"", "*", true, "\"a b\""},
      {"anything", "...", true, "anything"},
      {"p", "final_level|change|percent_change", true, "percent_change"},
      {"redo_steps", "steps_approx_run|redo_steps|redo_step_min_fraction", true, "redo_steps"},
      {"redo_step", "steps_approx_run|redo_steps|redo_step_min_fraction", false, " "},
  };
  for (const Match& c : cases) {
    ErrText err;
    Text<512> exp;
    int32_t len = -1;
    // match starts as the opposite of the expected answer, so a call that did not set it would
    // fail the test. The -1 in len likewise is no length that a result can have.
    bool match = !c.match;
    CMMAT(c.word, c.tword, match, exp, len, err);
    EXPECT_FALSE(isfatal(err));
    EXPECT_EQ(match, c.match) << c.word << " / " << c.tword;
    // Only the first len characters are compared, as exp has room for 512.
    EXPECT_EQ(exp.sub(1, len).str(), c.expanded) << c.word << " / " << c.tword;
  }
}

// "*" takes any word, so "abcd" would match, but its four characters do not fit the room of three.
// The result is an error and no match, not a word cut short.
TEST(TemplateWord, ExpandedWordMustFit) {
  coretest::Screen screen;
  ErrText err;
  Text<3> exp;
  int32_t len = 0;
  bool match = false;
  CMMAT("abcd", "*", match, exp, len, err);
  EXPECT_EQ(err.trimmed(), "E-MATCH too short");
  EXPECT_FALSE(match);
}

TEST(TemplateWord, NthWordOfATemplate) {
  ErrText err;
  bool found = false;
  int32_t a = 0, b = 0;
  // Words are counted from 1 and blanks in a row separate only once, so the third word is "def". a
  // and b are its first and last character, 7 and 9, both inclusive, unlike the end place of the
  // statement lookups, which is one past the word.
  CMSUBW("a bc  def ;", 3, found, a, b, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 9);
  // The closing ";" counts as a word, the fourth, at character 11.
  CMSUBW("a bc  def ;", 4, found, a, b, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(a, 11);
  // There is no word 0 and no word 5. That is not found rather than an error, and the bounds are
  // left alone: the -7 set before each call is still there after it.
  for (int32_t n : {0, 5}) {
    a = b = -7;
    CMSUBW("a bc  def ;", n, found, a, b, err);
    EXPECT_FALSE(found);
    EXPECT_EQ(a, -7);
  }
}

TEST(CharacterStore, CopyIsCheckedAgainstCapacityAndOffset) {
  coretest::Screen screen;
  Array<char> store({10});
  // Filling the store with dots makes each place that a copy touches, or leaves alone, visible in
  // the comparisons.
  store.fill('.');
  ErrText err;
  // The last number is how many places to pass over, not the first place to write. With 7 the
  // three characters go to places 8 to 10 and fill the store exactly.
  KQCSCA("abc", 10, "MMCMCH", store.view(), 7, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(std::string(store.data(), 10), ".......abc");
  // One character more would end at 11, past the capacity of 10. The check comes before the copy,
  // so the store keeps its earlier text whole and not a part of the new one.
  KQCSCA("abcd", 10, "MMCMCH", store.view(), 7, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_EQ(std::string(store.data(), 10), ".......abc");  // nothing written
  err.blank_out();
  // The text would end at 11, within the stated capacity of 20 but outside the array of 10, so the
  // size of the array has to be checked as well as the number given.
  KQCSCA("abc", 20, "MMCMCH", store.view(), 8, err);  // a capacity larger than the array
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  err.blank_out();
  // A negative offset is caught by a check of its own, with another error than the one for lack of
  // room.
  KQCSCA("a", 10, "MMCMCH", store.view(), -1, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

}  // namespace
}  // namespace qm::cmdtest
