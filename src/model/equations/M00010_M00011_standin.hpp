// Stand-ins of the equation groups M00010 and M00011 until the model's
// generated groups of that name are merged (their file replaces this one):
// they add no entries to the store and leave the error string as it was.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

void M00010(EquationArgs& a, Chr err);
void M00011(EquationArgs& a, Chr err);

}  // namespace qm::equations
