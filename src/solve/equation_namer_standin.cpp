// Stand-in for KQEQN1 over KQEQN0.
#include "solve/equation_namer_standin.hpp"

#include "runctl/errors.hpp"

namespace qm {

void KQEQN1(int32_t row, Chr name, int32_t& len, Chr err) {
  // Both pointers start null and are dereferenced below, so a call before both are set ends in the
  // error instead.
  if (kqeqn1_standin::sets == nullptr || kqeqn1_standin::eqs == nullptr)
    return internal_error("E-KQEQN1 tables not set", "KQEQN1", err);
  KQEQN0(row, *kqeqn1_standin::sets, *kqeqn1_standin::eqs, name, len, err);
  if (failed(err, "KQEQN1")) return;
}

}  // namespace qm
