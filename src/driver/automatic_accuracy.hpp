// Automatic accuracy: the judgement of a subinterval after its solutions
// have been extrapolated and its data updated.  ZVACOK accepts the
// subinterval and lengthens the next one, or rejects it, shortens it and
// sends the main program back to redo it, or asks the run to stop when a
// subinterval of the minimum length still fails.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The settings of automatic accuracy (the run's accuracy statements).
struct AccuracySettings {
  Text<1> ACCRIT = "d";   // criterion: "d" updated data, "s" solution, "b" both
  int32_t ACFIG = 4;      // figures a result needs to count as accurate
  float ACPCT = 80.0f;    // percentage of accurate results required
  float MINSIL = 1.0e-6f; // minimum subinterval length
  Text<1> MINSFL = "s";   // minimum subinterval fails: "s" stop, "c" continue
};

// The files the judgement reads or writes.
struct AccuracyFiles {
  bool XACOPN = false;    // the Extrapolation Accuracy (XAC) file is open
  int32_t SLXUN = 0;      // its unit
  bool AALON = false;     // the AAL file is in use
  Text<512> AALNAM;       // its name
  int32_t NSUBTO = 0;     // number of subtotals (solution columns - 1)
  int32_t PNSUN = 0;      // PN work file: unit, in use
  bool PNUSE = false;
  int32_t ENSUN = 0;      // EN work file: unit, in use
  bool ENUSE = false;
};

// The subinterval's own checks, computed by the main program.
struct SubintervalChecks {
  bool ok = true;         // UPDOK and CPOK set and LHSSNG clear
  bool solved = true;     // LHSSNG clear: the subinterval's equations were solved
};

// ZVACOK: judges subinterval KSINT.
//
// | argument          | in/out | meaning                                           |
// |-------------------|--------|---------------------------------------------------|
// | KSINT             | in     | current subinterval                               |
// | set               | in     | accuracy settings                                 |
// | SISTRT,SILEN,SIEND| in/out | start, length, end of the subinterval (fractions) |
// | LMMRES, UDCNT, SLCNT | in  | counts per accuracy code (passed, not used)       |
// | LMMFIG            | in     | last figure count (20)                            |
// | UDFIG, SLFIG      | in     | (0..LMMFIG) histograms of the updated data and    |
// |                   |        | of the solution by number of accurate figures     |
// | MBNCOL, ZPCOL     | in     | allocated / used entries of ENDSOL and PNDSOL     |
// | ENDSOL, PNDSOL    | in/out | (1..MBNCOL) results at the end / start            |
// | ndebg, DEBG       | in     | debug options (55 growth rule, 75 XAC untouched)  |
// | files             | in     | XAC, AAL, EN and PN work files                    |
// | checks            | in     | the subinterval's own checks                      |
// | ACCSUB            | in/out | accepted (for "path" kept from entry)             |
// | ACSTOP            | out    | the run is to stop                                |
// | method            | in     | method word ("path" selects the simple rules)     |
//
// A subinterval whose equations were not solved is never accepted: at the
// minimum length the run stops also under "minimum subinterval fails =
// continue".  Errors: "E-Could not open AAL file", "E-Could not go to end of
// AAL file", and the internal errors "E-Problem backing up on XAC file" and
// "E-Unexpected MINSFL".
void ZVACOK(int32_t KSINT, const AccuracySettings& set, double& SISTRT, double& SILEN,
            double& SIEND, int32_t LMMRES, Arr<const int32_t> UDCNT, Arr<const int32_t> SLCNT,
            int32_t LMMFIG, Arr<const int32_t> UDFIG, Arr<const int32_t> SLFIG, int32_t MBNCOL,
            int32_t ZPCOL, Arr<float> ENDSOL, Arr<float> PNDSOL, int32_t ndebg,
            Arr<const int32_t> DEBG, const AccuracyFiles& files, const SubintervalChecks& checks,
            bool& ACCSUB, bool& ACSTOP, CChr method, Chr err);

// The accuracy of a subinterval: the percentage of the results counted in
// the histograms that ACCRIT selects with at least ACFIG accurate figures,
// over the figure counts 0..MACHF (100 when nothing was counted).
float accuracy_percent(CChr ACCRIT, int32_t ACFIG, int32_t MACHF, Arr<const int32_t> UDFIG,
                       Arr<const int32_t> SLFIG);

}  // namespace qm
