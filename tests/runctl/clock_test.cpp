/*
 * Checks day numbers, elapsed time, date and time texts, month names and reseeding of the random
 * numbers. Tests of the current time put a fixed moment into the platform clock, and a guard puts
 * the clock back at the end. Elapsed time also needs the start day and year in the run-control
 * numbers 49 and 50, so these are set before KQCPU is called. Several tests run a failure twice,
 * with and without an error already in progress, because the routines then report it differently.
 */
#include "runctl/clock.hpp"

#include <gtest/gtest.h>

#include "core_test_support.hpp"
#include "runctl/run_control.hpp"

using namespace qm;

namespace {

// Takes year, month, day, while KQDNO takes month, day, year; mind the order when adding dates.
platform::DateTime at(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s,
                      int32_t hu = 0) {
  platform::DateTime t;
  t.year = y; t.month = mo; t.day = d; t.hour = h; t.minute = mi; t.second = s; t.hundredths = hu;
  return t;
}

// A run started on the given day: the start day and year as the start-up
// records them.
void start_run_on(int32_t y, int32_t mo, int32_t d) {
  KQRCONM::number(49) = KQDNO(mo, d, y);
  KQRCONM::number(50) = y;
}

// Works through its destructor, so the clock is reset also when a test returns early.
struct ClockGuard {
  ~ClockGuard() { platform::reset_clock(); }
};

}  // namespace

TEST(Clock, DayOfYearAndYear) {
  // 31 + 29 + 1 = 61 in the leap year 2004, and 31 + 28 + 1 = 60 in 2005.
  EXPECT_EQ(KQDNO(3, 1, 2004), 61);
  EXPECT_EQ(KQDNO(3, 1, 2005), 60);
  EXPECT_EQ(KQDNO(2, 29, 2004), 60);
  EXPECT_EQ(KQDNO(1, 1, 2005), 1);
  EXPECT_EQ(KQDNO(12, 31, 2004), 366);
  EXPECT_EQ(KQDNO(12, 31, 4), 366);  // the two-digit year gives the same test
  EXPECT_EQ(KQDNO(13, 1, 2005), 0);
  // Two-digit years turn at 90: 89 still belongs to 2000 onwards, 90 to 1900 onwards.
  EXPECT_EQ(KQYNO(89), 2089);
  EXPECT_EQ(KQYNO(90), 1990);
  EXPECT_EQ(KQYNO(0), 2000);
  EXPECT_EQ(KQYNO(99), 1999);
}

TEST(Clock, KQCPUAcrossTheYearEndOfALeapYear) {
  coretest::Screen screen;
  ClockGuard g;
  start_run_on(2004, 12, 31);
  ErrText err;
  float t1 = 0, t2 = 0;
  platform::set_clock(at(2004, 12, 31, 23, 59, 50));
  KQCPU(t1, err);
  platform::set_clock(at(2005, 1, 1, 0, 0, 10));
  KQCPU(t2, err);
  EXPECT_TRUE(err.blank());
  // Seconds count from midnight of the start day: 23:59:50 is 86390.
  EXPECT_EQ(t1, 86390.0f);
  // 1 January follows day 366, so one whole day plus 10 seconds has passed. Taking the old year as
  // 365 days would give a wrong count.
  EXPECT_EQ(t2, 86410.0f);
  EXPECT_EQ(t2 - t1, 20.0f);
}

TEST(Clock, KQCPUCountsHundredthsAndDays) {
  coretest::Screen screen;
  ClockGuard g;
  start_run_on(2005, 3, 1);
  ErrText err;
  float t = 0;
  platform::set_clock(at(2005, 3, 3, 1, 2, 3, 45));
  KQCPU(t, err);
  EXPECT_TRUE(err.blank());
  // Two days plus 1:02:03.45. A float near 176523 has steps of 1/64, so the hundredths cannot be
  // compared exactly.
  EXPECT_FLOAT_EQ(t, 2 * 86400.0f + 3723.45f);
}

TEST(Clock, KQCPUFailsAfterTwoYearEndsOrWithoutAStartDate) {
  ClockGuard g;
  {
    coretest::Screen screen;
    start_run_on(2004, 12, 31);
    // Only 366 days later, but two year ends lie between, and that is what makes the gap too long.
    // The time variable must keep its -1.
    platform::set_clock(at(2006, 1, 1, 0, 0, 0));
    ErrText err;
    float t = -1;
    KQCPU(t, err);
    EXPECT_EQ(err.trimmed(), "E-Gap too long");
    EXPECT_EQ(t, -1.0f);
  }
  {
    coretest::Screen screen;  // start day and year left at -1
    KQRCONM::number(49) = -1;
    KQRCONM::number(50) = -1;
    platform::set_clock(at(2005, 6, 1, 0, 0, 0));
    ErrText err;
    float t = -1;
    KQCPU(t, err);
    EXPECT_EQ(err.trimmed(), "E-Gap too long");
  }
}

TEST(Clock, DateTimeAndTheCombinedStamp) {
  coretest::Screen screen;
  ClockGuard g;
  platform::set_clock(at(2005, 3, 7, 14, 5, 9));
  ErrText err;
  Text<11> date;
  Text<8> time;
  Text<30> stamp;
  KQDATE(date, err);
  KQTIME(time, err);
  KQTDC(stamp, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(date.str(), "07-MAR-2005");
  EXPECT_EQ(time.str(), "14:05:09");
  // The stamp has 26 characters; the remaining four of the field are blanks.
  EXPECT_EQ(stamp.str(), "at 14:05:09 on 07-MAR-2005    ");
}

TEST(Clock, KQTDCIntoAShortTextFailsUnlessTheRunIsFailing) {
  coretest::Screen screen;
  ClockGuard g;
  platform::set_clock(at(2005, 3, 7, 14, 5, 9));
  {
    ErrText err;
    Text<20> s("unchanged");
    KQTDC(s, err);
    EXPECT_EQ(err.trimmed(), "E-TMDATE too short");
    EXPECT_EQ(s.trimmed(), "unchanged");
  }
  {
    ErrText err("E-Something earlier");
    Text<20> s;
    KQTDC(s, err);
    EXPECT_EQ(err.trimmed(), "E-Something earlier");
    // With an error already in progress the stamp is cut to the 20 characters that fit, and the
    // earlier code stays.
    EXPECT_EQ(s.str(), "at 14:05:09 on 07-MA");
  }
  {
    KQSSTP(true);  // the run is stopping
    ErrText err;
    Text<20> s;
    KQTDC(s, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(s.str(), "at 14:05:09 on 07-MA");
    KQSSTP(false);
  }
}

TEST(Clock, ABadMonthIsPassedUpUnlessTheRunIsFailing) {
  coretest::Screen screen;
  ClockGuard g;
  platform::set_clock(at(2005, 13, 7, 14, 5, 9));
  {
    ErrText err;
    Text<11> date;
    KQDATE(date, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected MM");
    EXPECT_EQ(date.str(), "\?\?-\?\?\?-\?\?\?\?");
  }
  {
    ErrText err("E-Earlier");
    Text<11> date;
    KQDATE(date, err);
    EXPECT_EQ(err.trimmed(), "E-Earlier");
    // During an earlier error the usable day and year are still given.
    EXPECT_EQ(date.str(), "07-\?\?\?-2005");
  }
}

TEST(Clock, MonthNamesBothWays) {
  coretest::Screen screen;
  const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int32_t m = 1; m <= 12; ++m) {
    ErrText err;
    // KQMNTH takes the month as two digits, so 7 is passed as "07".
    const std::string digits = std::string(1, static_cast<char>('0' + m / 10)) +
                               static_cast<char>('0' + m % 10);
    Text<3> abbr;
    KQMNTH(digits, abbr, err);
    EXPECT_EQ(abbr.str(), names[m - 1]);
    int32_t month = 0;
    bool found = false;
    KQCMN(abbr, month, found, err);
    EXPECT_TRUE(found);
    EXPECT_EQ(month, m);
    EXPECT_TRUE(err.blank());
  }
  ErrText err;
  Text<3> abbr;
  KQMNTH("13", abbr, err);
  EXPECT_EQ(abbr.str(), "???");
  EXPECT_EQ(err.trimmed(), "E-Unexpected MM");

  int32_t month = 99;
  bool found = true;
  ErrText e2;
  // Names match in capitals only; a name not found leaves the month number alone.
  KQCMN("Mar", month, found, e2);
  EXPECT_FALSE(found);
  EXPECT_EQ(month, 99);
  KQCMN("mar", month, found, e2);
  EXPECT_FALSE(found);
}

TEST(Clock, ReseedingChangesTheGeneratorOnlyWhenAsked) {
  std::mt19937 fresh;
  random_numbers::engine() = fresh;
  KQSRND(0, false);
  EXPECT_EQ(random_numbers::engine(), fresh);
  bool changed = false;
  for (int k = 0; k < 3 && !changed; ++k) {  // a seed equal to the default is possible
    KQSRND(0, true);
    changed = !(random_numbers::engine() == fresh);
  }
  EXPECT_TRUE(changed);
}
