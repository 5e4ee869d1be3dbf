// Component lists and letter vectors: the conversions both ways, their
// checks, copy, clear, the one-component choice and the compact print.
#include "closure/component_lists.hpp"

#include <random>
#include <sstream>

#include "closure_fixture.hpp"

namespace qm::closuretest {
namespace {

// The fixture gives one-based letter vectors to the tests of both conversions and reads them back
// as strings. SSCTL turns letters into a component list and SSLTC writes a list out as letters, so
// some tests check each alone and one runs them in turn. The tests judge a call by its output
// arrays, by the code left in the ErrText argument and by the text it printed.
class ComponentLists : public ClosureTest {
protected:
  // A letter vector of n positions, all '.'.
  static CharArray letters(int64_t n) {
    CharArray v(1, {n});
    for (int64_t k = 1; k <= n; ++k) v(k).assign(".");
    return v;
  }
  // Elements are one character wide, so the first size() bytes are exactly the letters in order.
  static std::string text(const CharArray& v) { return std::string(v.data(), static_cast<size_t>(v.size())); }
  static CharArray from(const std::string& s) {
    CharArray v(1, {static_cast<int64_t>(s.size())});
    // The string counts from 0 and the vector from 1, hence k + 1; at(1) is the only character of
    // the element.
    for (size_t k = 0; k < s.size(); ++k) v(static_cast<int64_t>(k + 1)).at(1) = s[k];
    return v;
  }
};

// Sizes 2, 0, 4, 1, 3; variable 3 is lettered n, x, n, x.
const std::vector<int32_t> kSizes = {2, 0, 4, 1, 3};
// Cut by kSizes this reads "xx", nothing, "nxnx", "n", "nnn". The counts of x are therefore 2, 0,
// 2, 0, 0 and those of n are 0, 0, 2, 1, 3.
const std::string kLetters = "xxnxnxnnnn";

// A variable chosen whole or not at all adds nothing to the list, as its count already tells
// which. Only variable 3, with 2 of its 4 components chosen, gives entries: 2 and 4 for x, 1 and 3
// for n.
TEST_F(ComponentLists, LettersToListFindsTheChosenComponentsOfMixedVariablesOnly) {
  struct Case {
    char letter;
    std::vector<int32_t> counts;
    std::vector<int32_t> list;
  };
  const Case cases[] = {
      {'x', {2, 0, 2, 0, 0}, {2, 4}},
      {'n', {0, 0, 2, 1, 3}, {1, 3}},
      {'y', {0, 0, 0, 0, 0}, {}},
  };
  const CharArray v = from(kLetters);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // The fillers -7 and -1 are no valid results, so an entry or a total that SSCTL fails to set
    // shows up in the comparison.
    std::vector<int32_t> list(8, -7);
    int32_t t = -1;
    ErrText e;
    SSCTL(std::string(1, c.letter), 10, 1, v, 5, cview(kSizes), 5, 0, cview(c.counts), 8, "MMLIST", 0,
          view(list), t, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    // Only the first t entries count as the list. For 'y' t must be 0, which makes the range
    // empty.
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + t), c.list);
  }
  EXPECT_FALSE(banner());
}

TEST_F(ComponentLists, CountThatDisagreesWithTheLettersIsAnInternalError) {
  const CharArray v = from(kLetters);
  // Variable 1 really has two x, so its count passes. Variable 3 has two as well but is given as
  // 3, and the mismatch is found there, after its entries 2 and 4 were stored.
  const std::vector<int32_t> counts = {2, 0, 3, 0, 0};
  std::vector<int32_t> list(8, 0);
  int32_t t = 0;
  SSCTL("x", 10, 1, v, 5, cview(kSizes), 5, 0, cview(counts), 8, "MMLIST", 0, view(list), t, err);
  EXPECT_EQ(err.trimmed(), "E-Count mismatch");
  EXPECT_TRUE(banner());
  EXPECT_TRUE(printed("ROUTINE: SSCTL")) << out();
  // The list built up to the failing variable stays.
  EXPECT_EQ(t, 2);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 4);
}

TEST_F(ComponentLists, ListBeyondItsCapacityIsAParameterProblem) {
  const CharArray v = from(kLetters);
  const std::vector<int32_t> counts = {2, 0, 2, 0, 0};
  // The list has room for one entry, the same 1 that is passed as its capacity, while variable 3
  // needs two.
  std::vector<int32_t> list(1, 0);
  int32_t t = 0;
  SSCTL("x", 10, 1, v, 5, cview(kSizes), 5, 0, cview(counts), 1, "MMLIST", 0, view(list), t, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMLIST'.)")) << out();
  EXPECT_TRUE(printed("(Current value is 1 but should be at least 2.)")) << out();
  EXPECT_TRUE(printed("ROUTINE: SSCTL")) << out();
  // The entry that still fitted was stored before the second one was refused.
  EXPECT_EQ(list[0], 2);
}

TEST_F(ComponentLists, LettersPastTheVectorAreRefused) {
  const CharArray v = from(kLetters);
  const std::vector<int32_t> counts = {2, 0, 2, 0, 0};
  std::vector<int32_t> list(8, 0);
  int32_t t = 0;
  // Starting at position 2, the ten letters of the five variables would take positions 2 to 11,
  // one more than the vector has.
  SSCTL("x", 10, 2, v, 5, cview(kSizes), 5, 0, cview(counts), 8, "MMLIST", 0, view(list), t, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(ComponentLists, ListToLettersFillsFromStartWithTheOtherLetterFirst) {
  // Variable 1 is chosen whole and uses no entry, variable 3 takes 2 and 4, and variable 5 takes
  // 3. The 99 is spare: it would be out of range for any variable, so reading one entry too many
  // would end in an error.
  const std::vector<int32_t> counts = {2, 0, 2, 0, 1};
  const std::vector<int32_t> list = {2, 4, 3, 99};
  CharArray v = letters(13);
  SSLTC("x", "n", cview(counts), cview(list), cview(kSizes), 10, 5, 5, 13, 3, v, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Positions 1, 2 and 13 are outside the range and stay as they were; the
  // variable of size 0 takes no position.
  EXPECT_EQ(text(v), "..xxnxnxnnnx.");
}

TEST_F(ComponentLists, ListToLettersAndBackIsTheIdentity) {
  // With a fixed seed a failing round comes back on the next run and can be found by its number.
  std::mt19937 gen(20260704);
  for (int round = 0; round < 40; ++round) {
    const int32_t nvar = std::uniform_int_distribution<int32_t>(1, 30)(gen);
    std::vector<int32_t> sizes;
    std::vector<std::vector<int32_t>> chosen;
    const double p = std::uniform_real_distribution<double>(0.0, 1.0)(gen);
    int32_t total = 0;
    for (int32_t i = 0; i < nvar; ++i) {
      const int32_t n = std::uniform_int_distribution<int32_t>(0, 9)(gen);
      sizes.push_back(n);
      total += n;
      std::vector<int32_t> c;
      // Kind 0 chooses every component, kind 1 none, and kinds 2 and 3 choose each with
      // probability p. Whole, empty and mixed variables thus meet in one list.
      const int kind = std::uniform_int_distribution<int>(0, 3)(gen);
      for (int32_t k = 1; k <= n; ++k) {
        if (kind == 0 || (kind > 1 && std::bernoulli_distribution(p)(gen))) c.push_back(k);
      }
      chosen.push_back(c);
    }
    // At most 30 variables of 9 components give 270 entries, so a capacity of 300 is enough.
    const List l = make_list(sizes, chosen, 300);
    const int32_t start = std::uniform_int_distribution<int32_t>(1, 5)(gen);
    // The letters end at start + total - 1, which leaves three '.' positions behind them and start
    // - 1 in front.
    CharArray v = letters(start + total + 2);
    ErrText e;
    SSLTC("y", "n", l.cc(), l.cl(), cview(sizes), total, nvar, nvar, static_cast<int32_t>(v.size()),
          start, v, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    List back(nvar, 300);
    // SSCTL takes the counts as input and checks them against the letters, so only the list and
    // its total are rebuilt here.
    SSCTL("y", static_cast<int32_t>(v.size()), start, v, nvar, cview(sizes), nvar, 0, l.cc(), 300,
          "MMLIST", 0, back.l(), back.t, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    EXPECT_EQ(back.used(), l.used()) << "round " << round;
  }
}

TEST_F(ComponentLists, NothingToFillOnePastTheEndSucceeds) {
  const std::vector<int32_t> sizes = {0, 0};
  const std::vector<int32_t> counts = {0, 0};
  const std::vector<int32_t> list = {0};
  CharArray v = from("abc");
  // Start 4 in a vector of 3 is accepted because there are 0 letters to write: the range 4 to 3 is
  // empty.
  SSLTC("x", "n", cview(counts), cview(list), cview(sizes), 0, 2, 2, 3, 4, v, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(text(v), "abc");
}

TEST_F(ComponentLists, ListToLettersRefusesWhatWouldWriteOutsideTheVector) {
  struct Case {
    std::vector<int32_t> counts;
    std::vector<int32_t> list;
    // The number of letters to write, from position 1 into a vector of 10. With 11 the last one
    // would fall outside.
    int32_t num;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      // NUM beyond the vector.
      {{0, 0, 0, 0, 0}, {0}, 11, "E--TYPE: 1  POSITION: 110", nullptr},
      // an entry above the size of its variable, and one below 1
      {{0, 0, 1, 0, 0}, {5}, 10, "E-Component number out of range",
       "List entry 5 is not a component number of variable 3."},
      {{0, 0, 1, 0, 0}, {0}, 10, "E-Component number out of range",
       "List entry 0 is not a component number of variable 3."},
      // counts that need more entries than the list holds
      {{1, 0, 2, 0, 2}, {2, 4, 1}, 10, "E-Component number out of range",
       "The list ends inside the entries of variable 5."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Output is emptied for each case, otherwise a message of an earlier case could satisfy the
    // checks below.
    out().clear();
    con2().clear();
    CharArray v = letters(10);
    ErrText e;
    SSLTC("x", "n", cview(c.counts), cview(c.list), cview(kSizes), c.num, 5, 5, 10, 1, v, e);
    EXPECT_EQ(e.trimmed(), c.code);
    if (c.message != nullptr) {
      EXPECT_TRUE(printed(c.message)) << out();
      EXPECT_TRUE(banner());
    }
    EXPECT_TRUE(printed("ROUTINE: SSLTC")) << out();
  }
}

TEST_F(ComponentLists, CopyClearAndTheOneComponentChoice) {
  List a = make_list(kSizes, {{1, 2}, {}, {2, 4}, {}, {3}}, 6);
  List b(5, 6);
  EQPTR(5, a.cc(), 6, a.t, a.cl(), b.c(), b.t, b.l(), err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(b.counts, a.counts);
  EXPECT_EQ(b.used(), a.used());
  // ZROPTR is not given the list. Setting the total to 0 is what makes the old entries unused.
  ZROPTR(5, b.c(), b.t, err);
  EXPECT_EQ(b.counts, std::vector<int32_t>(5, 0));
  EXPECT_EQ(b.t, 0);

  // A variable is chosen only if it has one component and that one is available, which holds for
  // variables 1 and 4. Variable 2 has three components, variable 3 has its one taken, and variable
  // 5 has none.
  const std::vector<int32_t> ncomp = {1, 3, 1, 1, 0};
  const std::vector<int32_t> available = {1, 2, 0, 1, 0};
  std::vector<int32_t> chosen(5, 9);
  int32_t t = 9, n = 9;
  MCPTR(5, cview(ncomp), cview(available), view(chosen), t, n, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(chosen, (std::vector<int32_t>{1, 0, 0, 1, 0}));
  // The chosen variables are chosen whole, so they need no list entries; n counts the variables.
  EXPECT_EQ(t, 0);
  EXPECT_EQ(n, 2);
}

TEST_F(ComponentLists, CompactPrintWritesRunsAsRanges) {
  struct Case {
    std::vector<int32_t> list;
    // The first offset entries are skipped and the next n printed. In the second case that drops
    // the leading 7 and the trailing 4, and "100," moves to a new line because it would pass width
    // 10. A run of two, such as 5, 6, stays two numbers, and a falling sequence is no run.
    int32_t n, offset, width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{1, 2, 3, 5, 6, 8, 9, 10, 11}, 9, 0, 80, {"  1 - 3, 5, 6, 8 - 11"}},
      {{7, 1, 2, 3, 100, 200, 4}, 5, 1, 10, {"  1 - 3,", "  100, 200"}},
      {{10, 9, 8}, 3, 0, 80, {"  10, 9, 8"}},
      {{4, 5}, 1, 1, 80, {"  5"}},
  };
  // (Terminal lines begin with one blank of their own.)
  for (const Case& c : cases) {
    out().clear();
    ErrText e;
    PRCMP(0, static_cast<int32_t>(c.list.size()), cview(c.list), c.n, c.offset, c.width, e);
    EXPECT_TRUE(e.blank()) << e.trimmed();
    EXPECT_EQ(lines(), c.lines);
  }
}

TEST_F(ComponentLists, CompactPrintOfALongListKeepsLinesWithin200Characters) {
  std::vector<int32_t> list;
  for (int32_t k = 1; k <= 3000; k += 2) list.push_back(k);  // no runs at all
  for (int32_t k = 5000; k < 5010; ++k) list.push_back(k);
  const int32_t n = static_cast<int32_t>(list.size());
  int32_t u = run_.screen.open_file(400);
  // The width asked for is 300, so the breaks must come from the routine's own lower limit and not
  // from the caller's.
  PRCMP(u, n, cview(list), n, 0, 300, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<std::string> file = run_.screen.file_lines(u);
  ASSERT_GT(file.size(), 1u);
  // Read the numbers back: every entry once, in order.
  std::vector<int32_t> back;
  for (const std::string& l : file) {
    EXPECT_LE(l.size(), 201u);
    EXPECT_EQ(l[0], ' ');
    std::string s = l;
    // Without its commas a line splits at blanks into numbers and single "-" words.
    for (char& ch : s) ch = ch == ',' ? ' ' : ch;
    std::istringstream in(s);
    std::string w;
    // Starting afresh on each line means a range must stand whole on one line. One broken before
    // its "-" would be expanded from 1 and spoil the comparison.
    int32_t prev = 0;
    bool range = false;
    while (in >> w) {
      if (w == "-") {
        range = true;
        continue;
      }
      const int32_t v = std::stoi(w);
      if (range) {
        // The lower end was stored when it was read, so "5000 - 5009" adds 5001 to 5009 here.
        for (int32_t k = prev + 1; k <= v; ++k) back.push_back(k);
        range = false;
      } else {
        back.push_back(v);
      }
      prev = v;
    }
  }
  EXPECT_EQ(back, list);
}

TEST_F(ComponentLists, CompactPrintFailures) {
  struct Case {
    std::vector<int32_t> list;
    // Each case breaks one rule: the number must fit the width, n must be at least 1, offset + n
    // must not pass the list (2 + 1 against 2 entries), offset must not be negative and width must
    // be positive.
    int32_t n, offset, width;
    const char* code;
  };
  const Case cases[] = {
      {{100}, 1, 0, 3, "E-No room to write next part"},
      {{1, 2}, 0, 0, 80, "E--TYPE: 1  POSITION: 120"},
      {{1, 2}, 2, 1, 80, "E--TYPE: 1  POSITION: 130"},
      {{1, 2}, 1, -1, 80, "E--TYPE: 1  POSITION: 110"},
      {{1, 2}, 1, 0, 0, "E--TYPE: 1  POSITION: 140"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    out().clear();
    ErrText e;
    PRCMP(0, static_cast<int32_t>(c.list.size()), cview(c.list), c.n, c.offset, c.width, e);
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_TRUE(printed("ROUTINE: PRCMP")) << out();
  }
}

}  // namespace
}  // namespace qm::closuretest
