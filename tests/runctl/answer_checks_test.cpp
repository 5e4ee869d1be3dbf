/*
 * Checks the routines that swap the case of letters, CHCS for a whole field and CHCS1 for a single
 * character. Characters other than the 52 letters pass unchanged, and a length that does not fit
 * is reported in the error string.
 */
#include "runctl/answer_checks.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "core_test_support.hpp"
#include "runctl/run_control.hpp"

using namespace qm;

TEST(CaseTwins, LettersSwapCaseOthersStay) {
  coretest::Screen screen;
  ErrText err;
  // One character longer than the nine given, so the last # shows that nothing is written past the
  // input's length.
  Text<10> r("##########");
  CHCS("Abc 1.!zZ", r, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(r.str(), "aBC 1.!Zz#");
  Text<1> t;
  CHCS1("q", t, err);
  EXPECT_EQ(t.str(), "Q");
  CHCS1("\xe9", t, err);  // not one of the 52 letters
  EXPECT_EQ(t.str(), "\xe9");
  EXPECT_TRUE(err.blank());
}

TEST(CaseTwins, FieldLengthsAreAsserted) {
  coretest::Screen screen;
  {
    // A two-character input gives position 110, a two-character result 120: the number tells which
    // argument was wrong.
    ErrText err;
    Text<1> t;
    CHCS1("ab", t, err);
    EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  }
  {
    ErrText err;
    Text<2> t;
    CHCS1("a", t, err);
    EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 120");
  }
  {
    ErrText err;
    Text<2> r("##");
    CHCS("abc", r, err);
    EXPECT_EQ(err.first(), 'E');
    // The three characters do not fit in two, and the result keeps its old content rather than a
    // cut copy.
    EXPECT_EQ(r.str(), "##");
  }
}
