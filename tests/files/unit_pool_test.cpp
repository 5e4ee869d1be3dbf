// The unit pool: hand-out order, exhaustion, widths, descriptions and the
// refusals.
#include "files/unit_pool.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// A fresh pool and run-control state, with the terminal captured.
class UnitPool : public ::testing::Test {
protected:
  // "begin" frees units an earlier test left in use, so each test starts with unit 1 as the next
  // handed out. The sink is set last, so out holds only what the test itself prints.
  void SetUp() override {
    ErrText e;
    run_control_initial_state("ZVPROG", 32000, e);
    int32_t u = 0;
    KQUNIT("begin", u, e);
    ASSERT_TRUE(e.blank());
    platform::set_terminal_sink(&out);
  }
  // The sink points at a member of the fixture, so it is taken away before the fixture is
  // destroyed.
  void TearDown() override { platform::set_terminal_sink(nullptr); }

  // Goes through KQUNI2 because KQUNIT has no argument for a description; the default is six
  // blanks.
  int32_t take(CChr desc = "      ") {
    ErrText e;
    int32_t u = -1;
    Text<6> d(desc);
    KQUNI2("new", u, d, e);
    EXPECT_TRUE(e.blank());
    return u;
  }
  // The "width" action returns its answer in the unit argument, overwriting the number, so a copy
  // is passed.
  int32_t width(int32_t unit) {
    ErrText e;
    int32_t u = unit;
    KQUNIT("width", u, e);
    EXPECT_TRUE(e.blank());
    return u;
  }

  // Grows through a whole test; a check that must see only the latest call's text clears it first.
  std::string out;
};

// Ascending order is part of what is compared: 1 to 92 without 5 and 6 makes 90 numbers, the count
// the next test takes.
std::vector<int32_t> all_units() {
  std::vector<int32_t> v;
  for (int32_t u = 1; u <= 92; ++u)
    if (u != 5 && u != 6) v.push_back(u);
  return v;
}

TEST_F(UnitPool, HandsOutNinetyUnitsThenFails) {
  std::vector<int32_t> got;
  for (int i = 0; i < 90; ++i) {
    ErrText e;
    int32_t u = -1;
    KQUNIT("new", u, e);
    ASSERT_TRUE(e.blank()) << i;
    got.push_back(u);
  }
  EXPECT_EQ(got, all_units());
  ErrText e;
  int32_t u = -1;
  KQUNIT("new", u, e);
  EXPECT_EQ(e.trimmed(), "E - No unit numbers left");
  EXPECT_EQ(u, -1);
  // KQUNIT works through KQUNI2, so a failure is reported once for each of the two routines.
  // Running out is an ordinary error return, without the fatal error message.
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KQUNI2)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KQUNIT)"), std::string::npos);
  EXPECT_EQ(out.find("A fatal error has occurred"), std::string::npos);

  // The unit given back is the next handed out; the failed "new" changed
  // nothing.
  ErrText e2;
  int32_t three = 3;
  KQUNIT("end", three, e2);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(take(), 3);
}

TEST_F(UnitPool, BeginFreesUnitsStillInUse) {
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 2);
  ErrText e;
  int32_t u = 0;
  KQUNIT("begin", u, e);
  EXPECT_EQ(take(), 1);
  // Ending a free unit is no error.
  int32_t two = 2;
  // Only unit 1 was taken since "begin", so unit 2 is already free at the first of these calls.
  KQUNIT("end", two, e);
  KQUNIT("end", two, e);
  EXPECT_TRUE(e.blank());
}

TEST_F(UnitPool, Widths) {
  const int32_t u = take();
  EXPECT_EQ(width(u), 80);
  struct Case {
    const char* action;
    int32_t want;
  };
  // Widths stop at 999, even for a number too big for 32 bits; no digits at all count as 0, and
  // trailing blanks and leading zeros do not matter.
  const Case cases[] = {
      {"w132", 132}, {"w1500", 999}, {"w999", 999}, {"w0", 0}, {"w", 0},
      {"w512  ", 512}, {"w00080", 80}, {"w99999999999999999999", 999},
  };
  for (const Case& c : cases) {
    ErrText e;
    int32_t uu = u;
    KQUNIT(c.action, uu, e);
    EXPECT_TRUE(e.blank()) << c.action;
    EXPECT_EQ(uu, u) << c.action;
    EXPECT_EQ(width(u), c.want) << c.action;
  }
  // "new" resets the width; "end" keeps it until then.
  ErrText e;
  int32_t uu = u;
  KQUNIT("w132", uu, e);
  KQUNIT("end", uu, e);
  EXPECT_EQ(width(u), 132);
  EXPECT_EQ(take(), u);
  EXPECT_EQ(width(u), 80);
}

TEST_F(UnitPool, UnitsOutsideThePool) {
  for (const char* action : {"width", "end", "desc", "w80"}) {
    // 5 and 6 lie inside the range but are left out of the pool; 0 and 93 are just past its ends.
    // Both arguments must come back unchanged.
    for (int32_t unit : {5, 6, 0, 93, -1}) {
      ErrText e;
      int32_t u = unit;
      Text<6> d("zzzzzz");
      KQUNI2(action, u, d, e);
      EXPECT_EQ(e.trimmed(), "E - LUNIT does not exist") << action << " " << unit;
      EXPECT_EQ(u, unit);
      EXPECT_EQ(d.str(), "zzzzzz");
    }
  }
}

TEST_F(UnitPool, BadWidthSettingsAndActions) {
  const int32_t u = take();
  {
    ErrText e;
    int32_t uu = u;
    KQUNIT("wide", uu, e);  // a width setting whose text is no number
    EXPECT_EQ(e.trimmed(), "E-Character is not a digit");
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KQUNI2)"), std::string::npos);
    EXPECT_EQ(width(u), 80);
  }
  {
    // The block before has printed too, so the text is emptied to tie the finds below to this
    // call.
    out.clear();
    ErrText e;
    int32_t uu = u;
    KQUNIT("w?", uu, e);
    EXPECT_EQ(e.trimmed(), "E - bad KQUNIT action (w?)");
    EXPECT_NE(out.find(" KQUNIT called with invalid action = (w?)"), std::string::npos);
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
  }
  {
    ErrText e;
    int32_t uu = u;
    // Actions are case-sensitive, and the message quotes the whole blank-padded field: 24
    // characters of text and 8 of action make 32.
    Text<8> action("NEW");
    KQUNIT(action, uu, e);
    EXPECT_EQ(e.str(), Text<kErrLen>("E - Unexpected Action - NEW     ").str());
    EXPECT_EQ(e.at(32), ' ');
    EXPECT_EQ(uu, u);
  }
  {
    // The code is cut at the length of the error string.
    Text<30> e;
    // After the 24 fixed characters, a 30-character field has room for six of the action,
    // "someth".
    int32_t uu = u;
    KQUNIT("something-long", uu, e);
    EXPECT_EQ(e.str(), "E - Unexpected Action - someth");
  }
}

TEST_F(UnitPool, Descriptions) {
  {
    ErrText e;
    int32_t u = 1;
    KQUNIT("desc", u, e);
    EXPECT_EQ(e.trimmed(), "E-Unexpected ACTION");
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
  }
  ErrText e;
  int32_t plain = -1;
  KQUNIT("new", plain, e);
  const int32_t described = take("TMPUN1");
  Text<4> four;
  int32_t longer_u = -1;
  // Nine characters are given but a slot keeps six, so "UDCTUN" is read back below.
  Text<9> longer("UDCTUNXYZ");
  KQUNI2("new", longer_u, longer, e);

  Text<6> d("zzzzzz");
  int32_t u = plain;
  KQUNI2("desc", u, d, e);
  EXPECT_EQ(d.str(), "      ");
  u = described;
  // The description is fitted to the caller's field: padded to ten here, cut to four in the next
  // call.
  Text<10> d10("zzzzzzzzzz");
  KQUNI2("desc", u, d10, e);
  EXPECT_EQ(d10.str(), "TMPUN1    ");
  u = described;
  KQUNI2("desc", u, four, e);
  EXPECT_EQ(four.str(), "TMPU");
  u = longer_u;
  KQUNI2("desc", u, d, e);
  EXPECT_EQ(d.str(), "UDCTUN");
  EXPECT_TRUE(e.blank());
}

TEST_F(UnitPool, SlotsOfUnitsInThePool) {
  EXPECT_EQ(unitpool::slot_of(5), nullptr);
  EXPECT_EQ(unitpool::slot_of(93), nullptr);
  const int32_t u = take();
  unitpool::Slot* s = unitpool::slot_of(u);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->unit, u);
  EXPECT_EQ(s->inuse, 1);
  ErrText e;
  int32_t uu = u;
  KQUNIT("end", uu, e);
  // The pointer leads to the pool's own slot, not a copy, so the change made by "end" shows
  // through it.
  EXPECT_EQ(s->inuse, 0);
}

}  // namespace
}  // namespace qm
