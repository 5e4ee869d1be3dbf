// The accuracy and range-test settings that ZVONDF settles at set-up and
// the main program hands on: to the linear solve (scaling), to automatic
// accuracy in the simulation driver and to the range tests (ZVCUV).  The
// member initialisers are the defaults of a run without automatic
// accuracy statements; ZVONDF changes the range-test settings as its
// statements and the automatic-accuracy flag say.
#pragma once

#include <cstdint>

#include "runctl/fixtext.hpp"

namespace qm {

struct AccuracyOptions {
  bool AUTACC = false;     // automatic accuracy ("automatic accuracy = yes|NO")
  int32_t ACCFIG = 4;      // accuracy figures, 1 to KQBNF1 "machf" ("accuracy figures")
  float ACCPCT = 80.0f;    // accuracy percent, above 0 and at most 100 ("accuracy percent")
  Text<1> ACCCRT = "d";    // accuracy criterion: d data, s solution, b both ("accuracy criterion")
  float MINSUB = 1.0e-6f;  // minimum subinterval length, above 0 ("minimum subinterval length")
  Text<1> MINFAI = "s";    // minimum subinterval fails: s stop, c continue
  Text<1> RTUPD = "b";     // range test updated values: u, e, b (both), n (neither), w (warn)
  Text<1> RTINI = "y";     // range test initial values: y, n, w (warn)
  bool SCALEQ = false;     // scale the equations before solving ("scale equations")
};

}  // namespace qm
