// ZVWUDC: the coefficient values of the UDC file (post-simulation values,
// Richardson-extrapolated from the temporary files root + ".uc5" .. ".uc7"
// of the multi-step solutions) and of the AVC file (the mean of the SLC
// file's value and the UDC file's value, element by element), after the
// table part that ZVWACV "top" wrote.
//
// One array per coefficient c = 1 .. NUCS, skipping those held outside
// memory (CSOW) or of calculation letter "n", under c in four digits:
//   real     "RE" at the current set sizes, long name the 12-character name
//            and "  (post-simulation values)" / "  (Average values)"
//   integer  (at most 2 arguments) UDC: the first temporary file's matrix,
//            AVC: the SLC file's
// Three solutions: every element judged (ZVTDS) and the counts summarised on
// the terminal after the UDC pass.
#pragma once

#include <cstdint>

#include "output/bcv_file.hpp"
#include "output/coefficient_values_file.hpp"
#include "output/run_closing.hpp"
#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVWUDC.
//
//   f        in/out UDCUN, UDCNAME, AVCFLG, AVCUN, SLCNAME; UDCOPN and
//                   AVCOPN cleared when the files are closed
//   g        out    UDCDON, AVCDON: set when the file was written without an
//                   arithmetic problem
//   maxsol   in     3
//   nsol     in     number of multi-step solutions (1 to 3)
//   mstsl    in     (1..3) step counts
//   method   in     method word
//   r        in/out required figures, clamped into 0..M
//   t, c     in     set tables and coefficient tables
//   lmmres, lmmfig in 18 and 20 ("E-LMMRES,LMMFIG problem")
//   debg     in     the debug table (option 161 keeps the temporary files)
// Errors: "E-Temporary UDC file not opened", "E-Unable to reopen SLC file",
// "E-Unable to reopen UDC file", "E-RDSZ() and N() differ" (banner),
// "E-Unexpected CSTP: " + letter (banner), and after every coefficient has
// been written "E-Arithmetic problem encountered during routine ZVWUDC":
// the UDC and AVC files are then deleted, as incomplete files are.
void ZVWUDC(RunFiles& f, EndOfRunFlags& g, int32_t maxsol, int32_t nsol, Arr<const int32_t> mstsl,
            CChr method, int32_t& r, const BcvTables& t, const CoefficientViews& c,
            int32_t lmmres, int32_t lmmfig, Arr<const int32_t> debg, Chr err);

}  // namespace qm
