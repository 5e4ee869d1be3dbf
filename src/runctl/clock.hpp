// Date, time and the run's clock.
//
// Dates are written DD-MON-YYYY (07-MAR-2005), times HH:MM:SS, and the two
// together "at 14:05:09 on 07-MAR-2005" (KQTDC) in the log, the report file
// and the creation records of files.  KQCPU is the clock behind every timing
// message: the seconds since the midnight before the day on which the run
// started (entries 49 and 50 of the run-control number table), read from the
// local date and time, so that the difference of two readings is the time
// between them, across one year end at most.
#pragma once

#include <cstdint>
#include <random>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Seconds since the midnight before the start day.  A reading in a year
// other than the start year or the next ("E-Gap too long", banner, origin
// lines) fails; so does every reading when the start day and year are unset.
void KQCPU(float& seconds, Chr err);

// The local date as DD-MON-YYYY (11 characters; "??-???-????" when the
// month cannot be named and the run goes on failing).  A failure of the
// month name is passed up unless the error string was already fatal on entry
// or the run is stopping: then the date is still written, with "???".
void KQDATE(Chr date, Chr err);

// The local time as HH:MM:SS (8 characters).  The error string is not used.
void KQTIME(Chr time, Chr err);

// "at " time " on " date (26 characters) into text.  A text shorter than 26
// characters: "E-TMDATE too short" (banner, origin lines), unless an error is
// already in progress or the run is stopping; then it is filled as far as it
// goes.
void KQTDC(Chr text, Chr err);

// The month digits "01" to "12" as "JAN" to "DEC"; anything else gives
// "???" and, unless the error string is already fatal, "E-Unexpected MM".
void KQMNTH(CChr digits, Chr abbreviation, Chr err);

// The month number (1 to 12) of an upper-case abbreviation "JAN" to "DEC";
// found false (month unchanged) for anything else, lower case included.
// The error string is not used.
void KQCMN(CChr abbreviation, int32_t& month, bool& found, Chr err);

// The day of the year of day/month in year (a year divisible by 4 is a leap
// year).  A month outside 1 to 12 gives 0.
int32_t KQDNO(int32_t month, int32_t day, int32_t year);

// The full year of a two-digit year: below 90 in the 2000s, else the 1900s.
int32_t KQYNO(int32_t year);

// When reseed is true the run's random-number generator is started again
// from a seed of the platform's choosing; otherwise nothing.  The first
// argument is not used.
void KQSRND(int32_t unused, bool reseed);

namespace random_numbers {
// The run's random-number generator; it starts from a fixed default seed
// until KQSRND reseeds it.
std::mt19937& engine();
}  // namespace random_numbers

}  // namespace qm
