/*
 * Gates closure set-up on JVCOMP::NUMCP: zero returns at once, any other value raises an internal
 * error.
 */
#include "closure/complementarity_closure_standin.hpp"

#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

void ZVCPBC(bool /*cmf*/, Chr err) {
  if (JVCOMP::NUMCP == 0) return;
  internal_error("E-Complementarities not handled yet", "ZVCPBC", err);
}

}  // namespace qm
