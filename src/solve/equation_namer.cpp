// KQEQN1 over KQEQN0 with the model's tables.
#include "solve/equation_namer.hpp"

#include "runctl/errors.hpp"

namespace qm {

// Keeps addresses, not copies, so KQEQN1 sees later changes to the caller's tables. A second call
// replaces the first pair.
void join_row_namer(const SetNames& sets, const ObjectNames& eqs) {
  row_namer::sets = &sets;
  row_namer::eqs = &eqs;
}

void leave_row_namer() {
  row_namer::sets = nullptr;
  row_namer::eqs = nullptr;
}

void KQEQN1(int32_t row, Chr name, int32_t& len, Chr err) {
  // KQEQN0 takes both tables by reference, so neither pointer may be null here.
  if (row_namer::sets == nullptr || row_namer::eqs == nullptr)
    return internal_error("E-KQEQN1 tables not set", "KQEQN1", err);
  KQEQN0(row, *row_namer::sets, *row_namer::eqs, name, len, err);
  (void)failed(err, "KQEQN1");
}

}  // namespace qm
