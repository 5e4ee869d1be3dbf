// The update after extrapolation: the arithmetic of one array (the
// Richardson weights, the extrapolated values and their accuracy counts),
// the checks of the BUDX program's records and the BUDX interpreter ZVUDEX,
// which writes the updated data of a subinterval from the data files of its
// multi-step solutions.
#pragma once

#include <array>
#include <cstdint>

#include "cmdfile/run_options.hpp"
#include "model/fixed_tables.hpp"
#include "output/accuracy_options.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct DataUnits;

inline constexpr int32_t kUdexCodes = 18;   // LMMRES
inline constexpr int32_t kUdexFigures = 20; // LMMFIG

// One set of accuracy counts: per accuracy code the number of results and
// the fewest figures seen, and the results per number of accurate figures.
struct AccuracyCounts {
  std::array<int32_t, kUdexCodes + 1> count{};     // [1..18]
  std::array<int32_t, kUdexCodes + 1> fewest{};    // [1..18], MACHF at reset
  std::array<int32_t, kUdexFigures + 1> figs{};    // [0..20]
  void reset(int32_t machf);
  // Counts a result of code c with f figures (f < 0: not in the histogram).
  void add(int32_t c, int32_t f);
  int32_t results() const;  // entries of the histogram
};

// The weights of the Richardson extrapolation of nsol (2 or 3) solutions of
// steps m(1..nsol): with two, X = (m2*S2 - m1*S1)/(m2 - m1); with three,
// X = w1*S1 - w2*S2 + w3*S3.  The step measures are the step counts for
// "euler" and their squares otherwise.  All in double precision.
struct RichardsonWeights {
  int32_t nsol = 1;
  double m1 = 0, m2 = 0, m3 = 0;
  double w1 = 0, w2 = 0, w3 = 0;
};
void ZVUDWT(int32_t nsol, const int32_t* steps, CChr method, RichardsonWeights& w);
// The extrapolated value of one component, rounded to single precision.
float richardson(const RichardsonWeights& w, float s1, float s2, float s3);

// The names of a coefficient's components in arithmetic reports.
struct CoefficientNames {
  const CoefficientTables* cs = nullptr;
  int32_t coef = 0;       // the coefficient (1..NUMCS), 0: report without a component
};

// Extrapolates n values in place: s1[i] := the extrapolation of s1[i],
// s2[i] (and s3[i] with three solutions).  With three solutions each value
// is judged (ZVTDS with machf and rqfig) and counted in `all` and `part`.
// After each value the floating-point flags are read: a problem is
// reported with the component's name and sets `arith`.  Allocates nothing.
void ZVUDXA(const RichardsonWeights& w, int32_t n, float* s1, const float* s2, const float* s3,
            const int32_t* steps, CChr method, int32_t machf, int32_t rqfig,
            const CoefficientNames& names, AccuracyCounts& all, AccuracyCounts& part, bool& arith,
            Chr err);

// The checks of an integer array written by "wr": at most two dimensions
// ("E-Unexpected NIND for integer") and never updated ("E-Cannot update
// integers"); both are internal errors.
void check_integer_write(int32_t nind, bool updated, Chr err);

// The data-file slot of a subinterval's output: 2 with one solution or at
// the last subinterval, else 8 for odd and 9 for even subintervals.
int32_t udex_slot(int32_t nmsol, int32_t ksint, int32_t nsubin);

// The decision after the range test of extrapolated values (ZVCUV's
// results): a failure that is not only a warning clears UPDOK; under
// automatic accuracy a test that does not accept the values (ZVCUV accepts
// them at the minimum length under "continue") clears SICONT.
void range_outcome(bool inrange, bool accept, bool autoac, bool& UPDOK, bool& SICONT);

// --- ZVUDEX -----------------------------------------------------------------
// What ZVUDEX reads beyond its program: the run's words and tables.  The
// set, logical-file and element tables are the shared tables (JVINC5,
// JVINC3); NUMFL+1 is the extra logical file.
//
// | member        | meaning                                                   |
// |---------------|-----------------------------------------------------------|
// | kind          | program kind: "zv"; "jv" enables the "3t" rule            |
// | AXSUN         | the Auxiliary Statement file                              |
// | UXUN[0..3]    | units of solutions 1..3 and of the file written           |
// | NMSOL, MSTSL  | multi-step solutions and their steps                      |
// | cs            | coefficient tables (names, arguments, sets)               |
// | RDTXOR, RDLNM | (1..34) order letter and long name (70) per READ           |
// | NUMFL         | logical files of the model                                |
// | METHOD        | "euler", "midpt", "gragg"                                 |
// | ECHO1         | echo the openings and reads                               |
// | KSINT, NSUBIN | current subinterval, number of subintervals              |
// | IDLINE        | the program's identification line                         |
// | TRMDAT        | some data were read from the terminal                     |
// | PREP89        | "st" prepares the EX89 file of the coming subinterval     |
// | SUPOPT        | "a" keep every solution's files, "l" the last one's       |
// | SAVSUI, SUIFNM| option SUI and the SUI file's name                        |
// | acc           | AUTACC, RTUPD, MINSUB, MINFAI                             |
// | SILEN         | current subinterval length                                |
// | ndebg, DEBG   | debug table                                               |
// | opts          | run-option record (range-test counts, NOELAB)             |
struct UdexRun {
  Text<2> kind = "zv";
  int32_t AXSUN = 0;
  int32_t UXUN[4] = {0, 0, 0, 0};
  int32_t NMSOL = 1;
  int32_t MSTSL[3] = {0, 0, 0};
  const CoefficientTables* cs = nullptr;
  CharArray* RDTXOR = nullptr;
  CharArray* RDLNM = nullptr;
  int32_t NUMFL = 0;
  Text<6> METHOD = "gragg";
  bool ECHO1 = false;
  int32_t KSINT = 1, NSUBIN = 1;
  Text<70> IDLINE;
  bool TRMDAT = false;
  bool PREP89 = true;
  Text<1> SUPOPT = "n";
  bool SAVSUI = false;
  Text<512> SUIFNM;
  // The data units, whose claim of SUIFNM (the empty file the binder made)
  // goes just before the file is made; nullptr: no claim.
  DataUnits* data = nullptr;
  AccuracyOptions acc;
  double SILEN = 1.0;
  int32_t ndebg = 0;
  Arr<int32_t> DEBG;
  RunOptions* opts = nullptr;
};

// ZVUDEX: carries out the BUDX program of the Auxiliary Statement file.
//   r        in      the run's words (above)
//   RQFIG    in/out  figures required, clamped to 0..MACHF
//   UDCNT    out     (1..18) results per accuracy code of all updated data
//   UDFIG    out     (0..20) results per number of accurate figures
//   UPDOK    in/out  cleared when an extrapolated value fails its range test
//   SICONT   out     true, cleared by a failed range test under automatic
//                    accuracy
// A text data file section ("t") writes, at the last subinterval (slot 2),
// a new text file: creation and history comment lines, then each array as
// its comment lines (ZVHWCT) and its values (RWR7TX, RWI2TX) in the order
// its READ statement found (RDTXOR), with element labels unless
// opts->NOELAB; before it, its arrays go as Header Array data to the end
// of the extra logical file's EX89 file.
// The records are read from the Auxiliary Statement file: a record too
// short for its fields, or longer than any the program writes, and the end
// of the file are read failures naming the file; a value out of place (a
// code that is no step, a file number outside the model's files, a range
// test of no relation or no number, a write's sizes other than those the
// run's updates wrote, an end letter other than "d" or "k") is a damaged
// file ("E-Damaged file", naming it); a coefficient name the Table file
// does not hold, or a file its tables give no updated version, is the two
// files disagreeing (both named).  Without the Auxiliary Statement file
// (another unit) these stay internal errors.
void ZVUDEX(const UdexRun& r, int32_t& RQFIG, Arr<int32_t> UDCNT, Arr<int32_t> UDFIG,
            bool& UPDOK, bool& SICONT, Chr err);

// Whether SUP keeps the version of multi-step solution b (1..NMSOL) of
// logical file flno (NUMFL+1 and beyond: the extra logical file): SUPOPT
// "a" every solution's, "l" the last one's; the extra logical file's only
// when they hold data the user gets back (SAVSUI, or terminal data with an
// updated file of their own).
bool sup_keeps(const UdexRun& r, int32_t flno, int32_t b);

// At the last subinterval of an extrapolating run without final updates
// (NUD), where ZVUDEX does not run: every multi-step solution's version
// AFN(k, b+4) (rows 1..NUMFL+2, b = 1..NMSOL) that exists is removed
// (AFS "d") unless SUP keeps it (AFS "k").  The versions are closed by
// then (the last pass of each solution closed them).  Reports nothing; a
// file that cannot be removed is left.
void discard_solution_versions(const UdexRun& r);

}  // namespace qm
