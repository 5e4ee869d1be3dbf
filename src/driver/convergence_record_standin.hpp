// Stand-in for the convergence record between subintervals (ZVCRMV) until
// the pass-results work files and the record are built in their own place
// (this file and its .cpp are then removed; the real routine also folds the
// subinterval's step changes into MVMAXP, MVMAXC, MVMEAP, MVMEAC, MVSINT
// and MVXTPC).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"

namespace qm {

// Only the stop of automatic accuracy: "E-Insufficient accuracy" when
// AUTOAC and ACSTOP are set.  SISTRT and SILEN are the start and length of
// the subinterval just done (saved before the accuracy check moved them).
void ZVCRMV(bool AUTOAC, bool ACCSUB, bool ACSTOP, int32_t NSUBIN, int32_t KSINT, double SISTRT,
            double SILEN, Chr err);

}  // namespace qm
