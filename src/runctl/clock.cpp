// Date, time and the run's clock, from the platform's local date and time.
#include "runctl/clock.hpp"

#include <cstdio>

#include "runctl/errors.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A value of 0 to 99 as two digits; "??" for anything else (a clock that
// gives no such value).
Text<2> two_digits(int32_t v) {
  if (v < 0 || v > 99) return Text<2>("??");
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
  return Text<2>(buf);
}

Text<4> four_digits(int32_t v) {
  if (v < 0 || v > 9999) return Text<4>("????");
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(v));
  return Text<4>(buf);
}

}  // namespace

void KQCPU(float& seconds, Chr err) {
  const platform::DateTime t = platform::now();
  int32_t month = 0, day = 0, yy = 0;
  KQCHTI(two_digits(t.month), month, err);
  if (failed(err, "KQCPU")) return;
  KQCHTI(two_digits(t.day), day, err);
  if (failed(err, "KQCPU")) return;
  KQCHTI(two_digits(((t.year % 100) + 100) % 100), yy, err);
  if (failed(err, "KQCPU")) return;
  const int64_t hundredths =
      ((static_cast<int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;

  const int32_t d = KQDNO(month, day, yy);
  const int32_t y = KQYNO(yy);
  const int64_t start_day = KQRCONM::number(49);
  const int64_t start_year = KQRCONM::number(50);
  int64_t days = 0;
  if (y == start_year) {
    days = d - start_day;
  } else if (y == start_year + 1) {
    days = d - start_day + 365 + (start_year % 4 == 0 ? 1 : 0);
  } else {
    internal_error("E-Gap too long", "KQCPU", err);
    return;
  }
  seconds = static_cast<float>(static_cast<double>(hundredths) / 100.0 +
                               static_cast<double>(days) * 86400.0);
}

void KQDATE(Chr date, Chr err) {
  const bool was_fatal = isfatal(err);
  bool stopping = false;
  KQISTP(stopping);
  date.assign("\?\?-\?\?\?-\?\?\?\?");  // ??-???-????

  const platform::DateTime t = platform::now();
  Text<8> ymd;
  ymd.sub(1, 4).assign(four_digits(t.year));
  ymd.sub(5, 6).assign(two_digits(t.month));
  ymd.sub(7, 8).assign(two_digits(t.day));

  Text<3> abbr;
  KQMNTH(ymd.sub(5, 6), abbr, err);
  if (isfatal(err) && !was_fatal && !stopping) {
    PERET("KQDATE");
    return;
  }
  ZPTRCS(abbr, "UPPER", err);
  if (isfatal(err) && !was_fatal && !stopping) {
    PERET("KQDATE");
    return;
  }

  Text<11> d;
  d.sub(1, 2).assign(ymd.sub(7, 8));
  d.at(3) = '-';
  d.sub(4, 6).assign(abbr);
  d.at(7) = '-';
  d.sub(8, 11).assign(ymd.sub(1, 4));
  if (d.at(1) == ' ') d.at(1) = '0';
  if (d.at(8) == ' ') d.at(8) = '0';
  date.assign(d);
}

void KQTIME(Chr time, Chr /*err*/) {
  const platform::DateTime t = platform::now();
  Text<8> s;
  s.sub(1, 2).assign(two_digits(t.hour));
  s.at(3) = ':';
  s.sub(4, 5).assign(two_digits(t.minute));
  s.at(6) = ':';
  s.sub(7, 8).assign(two_digits(t.second));
  time.assign(s);
}

void KQTDC(Chr text, Chr err) {
  const bool was_fatal = isfatal(err);
  bool stopping = false;
  KQISTP(stopping);
  Text<11> date;
  KQDATE(date, err);
  if (isfatal(err) && !was_fatal && !stopping) {
    PERET("KQTDC");
    return;
  }
  Text<8> time;
  KQTIME(time, err);
  if (text.len() < 26 && !isfatal(err) && !stopping) {
    internal_error("E-TMDATE too short", "KQTDC", err);
    return;
  }
  Text<26> s;
  s.sub(1, 3).assign("at ");
  s.sub(4, 11).assign(time);
  s.sub(12, 15).assign(" on ");
  s.sub(16, 26).assign(date);
  text.assign(s);
}

void KQMNTH(CChr digits, Chr abbreviation, Chr err) {
  for (int32_t k = 1; k <= 12; ++k) {
    if (eq(digits, two_digits(k))) {
      abbreviation.assign(kMonths[k - 1]);
      return;
    }
  }
  abbreviation.assign("???");
  if (isfatal(err)) return;
  internal_error("E-Unexpected MM", "KQMNTH", err);
}

void KQCMN(CChr abbreviation, int32_t& month, bool& found, Chr /*err*/) {
  found = false;
  for (int32_t k = 1; k <= 12; ++k) {
    if (eq(abbreviation, kMonths[k - 1])) {
      month = k;
      found = true;
      return;
    }
  }
}

int32_t KQDNO(int32_t month, int32_t day, int32_t year) {
  if (month < 1 || month > 12) return 0;
  int32_t n = day + kDaysBefore[month - 1];
  if (year % 4 == 0 && month >= 3) ++n;
  return n;
}

int32_t KQYNO(int32_t year) { return year < 90 ? 2000 + year : 1900 + year; }

namespace random_numbers {
std::mt19937& engine() {
  static std::mt19937 gen;  // the default start
  return gen;
}
}  // namespace random_numbers

void KQSRND(int32_t /*unused*/, bool reseed) {
  if (reseed) random_numbers::engine().seed(platform::random_seed());
}

}  // namespace qm
