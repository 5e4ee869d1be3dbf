// Views of the model's tables in the shapes the file writers take: the set,
// subset and read tables of the BCV, SLC and CVL files (BcvTables over
// JVINC3, JVINC5, JVINC6 and the main program's read words) and the
// coefficient tables of the coefficient-value files (CoefficientViews over
// the fixed tables, with the sweep's required-coefficient marks CSRC as
// the coefficients computed).  The views point into the tables: they hold
// while no table is reallocated.
#pragma once

#include "driver/model_state.hpp"
#include "output/bcv_file.hpp"
#include "output/coefficient_values_file.hpp"

namespace qm {

BcvTables bcv_tables(ModelState& m);
// The same limited to the model's own sets and subsets (those of its
// Auxiliary files), for the BCV file: the sets and subsets of the extra
// statements ("xset", "xsubset") come after them in the tables, and a file
// that held them would be refused by every run that uses it (a run with
// an existing BCV file takes no extra statements, so its model never has
// them).
BcvTables bcv_tables_of_the_model(ModelState& m);
CoefficientViews coefficient_views(ModelState& m);

}  // namespace qm
