#include "driver/convergence_record_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

void ZVCRMV(bool AUTOAC, bool /*ACCSUB*/, bool ACSTOP, int32_t /*NSUBIN*/, int32_t /*KSINT*/,
            double /*SISTRT*/, double /*SILEN*/, Chr err) {
  if (AUTOAC && ACSTOP) error_return("E-Insufficient accuracy", "ZVCRMV", err);
}

}  // namespace qm
