// Stand-ins of the equation groups M00010 and M00011 (see the header).
#include "model/equations/M00010_M00011_standin.hpp"

namespace qm::equations {

void M00010(EquationArgs&, Chr) {}
void M00011(EquationArgs&, Chr) {}

}  // namespace qm::equations
