// Range tests of coefficient values: every value of one coefficient's
// array against one range restriction (relation and bound), with the
// report of failures, their counts for the end-of-run summary, and the
// in-range and accept flags that tell the caller what a failure means.
//
// Kinds of values and what a failure means:
//
//   kind  values        warning code                         only a warning when
//   "s"   initial       "W-Initial value out of range"       RTINI is "w"
//   "u"   updated       "W-Updated value out of range"       RTUPD is "w" or "e"
//   "e"   extrapolated  "W-Extrapolated value out of range"  RTUPD is "w" or "u"
//
// Counts: RWCNTI, RWCNTU, RWCNTE of the run-option record (one per kind,
// each reported while it is at most its limit RWMAXI, RWMAXU, RWMAXE), set
// at the start of the run by ZVIRWA and only increased here.
//
// Without automatic accuracy a call of kind "u" or "e" counts and reports
// at most its first failing element, and kind "s" counts every failing
// element; reports stop once the kind's count passes its limit, and the
// warning code is left in the error string.  With automatic accuracy the
// first failing element of every failing call is reported and no warning
// code is set.  Debug option 76 counts and reports every failing element.
#pragma once

#include <array>
#include <cstdint>

#include "cmdfile/run_options.hpp"
#include "output/accuracy_options.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The set tables that name an element: STELST (1 character, "k" when the
// set's element names are known), ELAD (start of each set's names in STEL),
// STNM (set names, 12 characters), STEL (element names, 12 characters).
struct SetNameTables {
  Arr<const int32_t> ELAD;
  const CharArray* STELST = nullptr;
  const CharArray* STNM = nullptr;
  const CharArray* STEL = nullptr;
};

using Dims7 = std::array<int32_t, 7>;

// Tests one coefficient's values.
//   relation   "GE", "LE", "GT" or "LT" (else "E-Unexpected OP", banner)
//   bound      20 characters holding a real (KQCHTR; else "E-Not a real",
//              banner); converted before the relation is checked
//   name       coefficient name (12 characters, may be blank)
//   kind       "s", "u" or "e" (else "E-Unexpected KIND", banner)
//   D          declared extents of values (first index fastest)
//   values     the array
//   E          extents tested (E(k) <= D(k); an extent <= 0 tests nothing)
//   nargs, S   number of arguments and their set numbers (for the report)
//   sets       set tables for naming elements
//   ndebg, DEBG  the debug table (option 76)
//   sublen     current subinterval length (8 bytes)
//   acc        the settings AUTACC, RTUPD, RTINI, MINSUB, MINFAI
//   counts     the run-option record holding the counts and limits
//   inrange    cleared by a failure that is not only a warning, else unchanged
//   accept     (out) 0 asks the caller to redo the subinterval
void ZVCUV(CChr relation, CChr bound, CChr name, CChr kind, const Dims7& D, const float* values,
           const Dims7& E, int32_t nargs, const Dims7& S, const SetNameTables& sets,
           int32_t ndebg, Arr<int32_t> DEBG, double sublen, const AccuracyOptions& acc,
           RunOptions& counts, bool& inrange, bool& accept, Chr err);

// Says, once the method is settled, that the range test of updated values
// the accuracy statements announced is one this run cannot make: only
// extrapolated values are tested (kind "e", after the solutions are
// combined), so "updated" tests nothing, and a run of one subinterval
// without the final updates (NUD; with several, the subintervals before
// the last are tested) or with a single solution has no extrapolated
// values to test.  A run announcing a test and making none had ended with status 0
// over values out of range.  Nothing is said where the test is made, or
// where none was announced (simulates false: no simulation, or no Command
// file).
void say_range_tests_not_made(const AccuracyOptions& acc, bool simulates, bool final_updates,
                              int32_t solutions, int32_t subintervals, Chr err);

// Prints one line per argument naming element I(1..nargs) of the
// coefficient: " (quantifier number i of coefficient 'NAME' is 'elem')" for
// a set of known elements, "... is element number n of set 'SET'" otherwise.
void ZVSAD(int32_t nargs, CChr name, const Dims7& I, const Dims7& S, const SetNameTables& sets,
           Chr err);

}  // namespace qm
