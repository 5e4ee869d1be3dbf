// Stand-ins of the closing of the model's data files (ZVCDFE) and of the
// program's own files (ZVCMF), until the end of the run is built: ZVCDFE
// closes whatever is open on the two data units; ZVCMF closes every file
// of the run that is flagged open, keeping the Solution, coefficient-value
// and Display files and deleting the work files and new Equations and BCV
// files (at an error exit the Solution and coefficient-value files as
// well: none is complete yet).
// Neither changes the error string they are given.
#pragma once

#include "data/data_units.hpp"
#include "output/run_setup.hpp"
#include "runctl/errstr.hpp"

namespace qm {

void ZVCDFE(DataUnits& du, Chr err);
void ZVCMF(RunFiles& f, Chr err);

}  // namespace qm
