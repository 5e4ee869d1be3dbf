#include "solve/step_shocks_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

void ZVSIM1(const StepShocks& /*s*/, Chr /*err*/) {}

void ZVPSHK(const StepShocks& /*s*/, Chr /*err*/) {}

void ZVNWSH(CChr action, const StepShocks& /*s*/, Chr err) {
  if (!eq(action, "add")) internal_error("E-Unexpected ACTION", "ZVNWSH", err);
}

}  // namespace qm
