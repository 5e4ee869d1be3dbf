// Component number lists: the two compact printed forms, the reading of a
// list at the terminal, the question for some components of a variable, the
// listing of one variable's chosen components and the marking from a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure/component_entry.hpp"
#include "closure/component_lists.hpp"
#include "closure/number_list_printing.hpp"
#include "closure_fixture.hpp"
#include "runctl/run_control.hpp"

namespace qm::closuretest {
namespace {

// Fixture that hands the printers' output back as plain strings. line() takes the text PRCMPC
// writes into a buffer, while stream() and shown() read what reached the terminal.
class NumberLists : public ClosureTest {
protected:
  void SetUp() override {
    KQSREC(true);
    KQWRN("st", 0);
  }
  void TearDown() override {
    KQSREC(false);
    ClosureTest::TearDown();
  }
  // One PRCMPC line of the whole list.
  std::string line(std::vector<int32_t> v, int32_t cap, int32_t *len = nullptr,
                   int32_t *taken = nullptr) {
    Text<200> text;
    int32_t l = 0, t = 0;
    PRCMPC(static_cast<int32_t>(v.size()), cview(v),
           static_cast<int32_t>(v.size()), 0, cap, text, l, t, err);
    if (len)
      *len = l;
    if (taken)
      *taken = t;
    // The text is cut at the reported length and not trimmed, so a blank behind the last comma
    // stays visible: "1 - 3, " comes back with seven characters.
    return std::string(text.data(), static_cast<size_t>(l));
  }
  // The KQLSTC lines of a stream of numbers.
  std::vector<std::string> stream(std::vector<int32_t> v, int32_t width) {
    out().clear();
    Text<80> buf;
    // started, last, first and pos carry the open range and the place in the line from one call to
    // the next, so they must live outside the loop.
    bool started = false;
    int32_t last = 0, first = 0, pos = 0;
    for (int32_t n : v)
      KQLSTC(0, width, buf, true, n, started, last, first, pos, err);
    // The call with false ends the list: it writes what is still pending, such as the range 4-5
    // whose end was not known before, and its 0 is not printed. started is back at false
    // afterwards, ready for another list.
    KQLSTC(0, width, buf, false, 0, started, last, first, pos, err);
    EXPECT_FALSE(started);
    return shown();
  }
  // The terminal's lines without the blank the terminal puts before each.
  std::vector<std::string> shown() {
    std::vector<std::string> l = lines();
    for (std::string &x : l)
      x = x.empty() ? x : x.substr(1);
    return l;
  }
};

TEST_F(NumberLists, CompactFormsOfPrcmpcAndKqlstc) {
  struct Case {
    std::vector<int32_t> list;
    const char *prcmpc;
    const char *kqlstc;
  };
  // PRCMPC writes a range from three consecutive numbers on, KQLSTC from two on, hence "4, 5"
  // against " 4-5". Falling numbers form no range in either.
  const Case cases[] = {
      {{1, 2, 3, 5, 6, 8, 9, 10, 11}, "1 - 3, 5, 6, 8 - 11", " 1-3, 5-6, 8-11"},
      {{4, 5}, "4, 5", " 4-5"},
      {{4, 5, 6}, "4 - 6", " 4-6"},
      {{10, 9, 8}, "10, 9, 8", " 10, 9, 8"},
      {{0}, "0", " 0"},
      {{999999}, "999999", " 999999"},
      {{1, 2, 3, 7}, "1 - 3, 7", " 1-3, 7"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(line(c.list, 80), c.prcmpc);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(stream(c.list, 79), std::vector<std::string>{c.kqlstc}) << out();
  }
}

TEST_F(NumberLists, ALineCutBeforeTheEndEndsWithACommaAndKeepsAPositionFree) {
  int32_t len = 0, taken = 0;
  // After "1 - 3, " seven positions are used; 100 would take the last three of the ten and leave
  // none free, so the line ends there. taken counts list numbers, not printed items: the range
  // stands for 3.
  EXPECT_EQ(line({1, 2, 3, 100, 200}, 10, &len, &taken), "1 - 3, ");
  EXPECT_EQ(len, 7);
  EXPECT_EQ(taken, 3);
  // The range does not fit behind an item: a lone comma shows the list goes on.
  EXPECT_EQ(line({7, 100, 101, 102}, 10, &len, &taken), "7,");
  EXPECT_EQ(taken, 1);
  // Exactly the digits of a number do not fit: one position stays free.
  EXPECT_EQ(line({12345}, 5, &len, &taken), "");
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(line({12345}, 6, &len, &taken), "12345");
  // PRCMP goes on from the first number not written.
  std::vector<int32_t> v = {1, 2, 3, 100, 200};
  PRCMP(0, 5, cview(v), 5, 0, 10, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(shown(), (std::vector<std::string>{" 1 - 3,", " 100, 200"}));
}

TEST_F(NumberLists, NumbersOutsideTheirLimitsAreRefused) {
  EXPECT_EQ(NUMLEN(100000, err), 6);
  EXPECT_EQ(NUMLEN(1000000, err), 0);
  EXPECT_EQ(err.trimmed(), "E-NUMBER too large");
  err.blank_out();
  line({1, 1000000}, 80);
  EXPECT_EQ(err.trimmed(), "E-NUMBER too large");
  err.blank_out();
  line({3, -2}, 80);
  EXPECT_EQ(err.trimmed(), "E-NUMBER expected positive");
  err.blank_out();
  line({3}, 201); // more than the text holds
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 150");
  err.blank_out();
  std::vector<int32_t> v = {1};
  Text<20> text;
  int32_t len = 0, taken = 0;
  PRCMPC(1, cview(v), 1, 1, 10, text, len, taken, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 130");
}

TEST_F(NumberLists, PrcmpWithAWideWidthWritesPiecesOfAtMost200Characters) {
  std::vector<int32_t> v;
  // Odd numbers have no consecutive neighbours, so no range forms and the 200 numbers come out one
  // by one. Their digits alone are 5 + 90 + 450 = 545, too many for one text of 200.
  for (int32_t k = 1; k <= 400; k += 2)
    v.push_back(k);
  int32_t len = 0, taken = 0;
  line(v, 200, &len, &taken);
  EXPECT_LE(len, 200);
  EXPECT_LT(taken, 200);
  // PRCMP caps a width of 300 at 200: every number still comes out once, in
  // order, over several records (the terminal folds each at its own width).
  PRCMP(0, static_cast<int32_t>(v.size()), cview(v),
        static_cast<int32_t>(v.size()), 0, 300, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Blanks and line ends depend on where the terminal folds, so they are dropped; digits and
  // commas remain and must match the list joined by commas, which shows a lost or doubled number
  // at a join between records.
  std::string all;
  for (char c : out())
    if (c != ' ' && c != '\n')
      all += c;
  std::string want;
  for (size_t k = 0; k < v.size(); ++k)
    want += std::to_string(v[k]) + (k + 1 < v.size() ? "," : "");
  EXPECT_EQ(all, want);
}

TEST_F(NumberLists, StreamedListsWrapWithACommaAndNoBlankOnLaterLines) {
  const std::vector<std::string> l =
      stream({1, 2, 3, 10, 12, 14, 16, 18, 20}, 20);
  // The first line has 17 characters; " 16," would bring it to 21, over the width of 20, so 16
  // opens the next line.
  EXPECT_EQ(l, (std::vector<std::string>{" 1-3, 10, 12, 14,", "16, 18, 20"}))
      << out();
  for (const std::string &s : l)
    EXPECT_LE(s.size(), 20u);
}

TEST_F(NumberLists, RdcmpReadsAListOverSeveralLines) {
  // The first line gives three of the four numbers asked for, so RDCMP reads on. The start offset
  // 2 keeps the first two entries at 0, and 2 - 4 is stored as 2, 3, 4.
  coretest::Typing typing({"2 - 4,", "9"});
  std::vector<int32_t> v(6, 0);
  Text<2> result;
  RDCMP(6, "MMLIST", view(v), 4, 2, 80, result, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(result.str(), "ok");
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 2, 3, 4, 9}));
}

TEST_F(NumberLists, RdcmpReportsAFaultyList) {
  struct Case {
    const char* typed;
    const char* why;
  };
  for (const Case& c : {Case{"3 1 - 2 3", "Number 3 is duplicated."},
                        Case{"1 2 3 4 5", "Expected 4 integers but found 5."},
                        Case{"1 x", "Expecting an integer."}}) {
    out().clear();
    coretest::Typing typing({c.typed});
    std::vector<int32_t> v(6, 0);
    Text<2> result;
    RDCMP(6, "MMLIST", view(v), 4, 0, 80, result, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(result.str(), "no") << c.typed;
    EXPECT_TRUE(printed(c.why)) << out();
  }
  std::vector<int32_t> v(6, 0);
  Text<2> result;
  RDCMP(6, "MMLIST", view(v), 4, 0, 0, result, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 105");
}

// Within the longest line length, a line longer than the one asked for
// is read to its end: no number loses its last digits.
TEST_F(NumberLists, RdcmpReadsALineLongerThanItsLengthToItsEnd) {
  // The 3 of 36 stands at position 80 and the 6 at 81, so a cut at the length of 80 would read 3
  // instead of 36.
  coretest::Typing typing({"1 2" + std::string(76, ' ') + "36"});
  std::vector<int32_t> v(6, 0);
  Text<2> result;
  RDCMP(6, "MMLIST", view(v), 3, 0, 80, result, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(result.str(), "ok");
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 36);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(NumberLists, RdcmpCutsALongLineWithAWarningThatStopsNothing) {
  // The 3 stands at position 204, past the 200 characters that are read even though 250 were asked
  // for. The count is then one short, so "4" is read from a second line.
  std::string longline = "1 2" + std::string(200, ' ') + "3";
  coretest::Typing typing({longline, "4"});
  std::vector<int32_t> v(6, 0);
  Text<2> result;
  RDCMP(6, "MMLIST", view(v), 3, 0, 250, result, err);
  EXPECT_EQ(err.trimmed(), "W-INPUT LINE SHORTENED IN RDCMP");
  EXPECT_EQ(result.str(), "ok");
  EXPECT_EQ(v[2], 4); // the 3 beyond position 200 was not read
  EXPECT_TRUE(printed("\n  %%WARNING from routine 'RDCMP'.")) << out();
  EXPECT_TRUE(
      printed("\n  Only the first 200 characters per line will be read.\n"))
      << out();
  EXPECT_EQ(warnings(), 1);
}

TEST_F(NumberLists, ChgcnAsksTheCountWithinItsLimitAndThenTheComponents) {
  // The 2 is above the limit of 1 and is refused, the 1 is taken as the count, and the 3 is the
  // component.
  coretest::Typing typing({"2", "1", "3"});
  std::vector<int32_t> v(4, 0);
  int32_t count = 0;
  bool ok = false;
  CHGCN("xb", 1, "exogenous", 4, "MMLIST", 1, view(v), 80, count, ok, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(ok);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(v[1], 3);
  EXPECT_TRUE(printed(
      " Type in the NUMBER of components of 'xb' you wish to set exogenous."))
      << out();
  EXPECT_TRUE(printed(
      " Type in the 1 ACTUAL COMPONENT(S) of 'xb' you wish to set exogenous."))
      << out();
}

TEST_F(NumberLists, AvlcTellsWhichComponentsAreChosen) {
  const CharArray names = names15({"p", "q"});
  // p is wholly chosen, 4 of 4, so it has no entries in the list; the three entries belong to q,
  // chosen in 3 of 6.
  std::vector<int32_t> sizes = {4, 6}, counts = {4, 3}, list = {2, 3, 4};
  AVLC("original", 2, 1, names, cview(sizes), cview(counts), 3, 0, cview(list),
       0, 78, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         " ", " Variable 'p' has 4 components.", " "}));
  out().clear();
  AVLC("exogenous", 2, 1, names, cview(sizes), cview(counts), 3, 0, cview(list),
       0, 78, err);
  EXPECT_TRUE(
      printed(" All 4 components of variable 'p' are\n      exogenous."))
      << out();
  out().clear();
  AVLC("exogenous", 2, 2, names, cview(sizes), cview(counts), 3, 0, cview(list),
       0, 78, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed(" Just 3 of the 6 components of variable 'q' are\n    "
                      "exogenous. These are components numbered:\n  2 - 4\n"))
      << out();
  counts[1] = 0;
  AVLC("exogenous", 2, 2, names, cview(sizes), cview(counts), 3, 0, cview(list),
       0, 78, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(NumberLists, VlsetMarksAWholeVariableOrItsListedComponents) {
  std::vector<int32_t> list = {9, 2, 4}, flags(5, 0);
  int32_t pos = 1;
  // The count equals the size, so the whole variable is marked with 7 and pos stays at 1: a fully
  // chosen variable has no list entries to pass over.
  VLSET(5, 5, 7, 3, 0, cview(list), pos, view(flags));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(flags, (std::vector<int32_t>{7, 7, 7, 7, 7}));
  // pos 1 skips the leading 9; the next two entries, 2 and 4, are marked with -1 and pos moves by
  // the count to 3, where the next variable's entries would begin.
  VLSET(5, 2, -1, 3, 0, cview(list), pos, view(flags));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(flags, (std::vector<int32_t>{7, -1, 7, -1, 7}));
  VLSET(5, 6, 0, 3, 0, cview(list), pos, view(flags));
  EXPECT_EQ(pos, 3);
}

} // namespace
} // namespace qm::closuretest
