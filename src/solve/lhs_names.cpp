// Names of LHS rows and columns; position maps of chosen components.
#include "solve/lhs_names.hpp"

#include "closure/component_names.hpp"
#include "runctl/errors.hpp"

namespace qm {
namespace {

// Turns row and column numbers of the LHS back into names, and maps components to their places
// among the chosen ones. KQEQN0 and EQDVLH walk the blocks or variables in order, counting what
// they pass, and hand the object reached and the remainder to one shared KQCTA2 call. EQDVLH and
// CNTPOS share a rule: fully endogenous variables take no entries in LIST.
void name_of(const ObjectNames& obj, const SetNames& sets, int32_t number, int32_t component,
             Chr name, int32_t& len, Chr err) {
  KQCTA2(number, component, static_cast<int32_t>(obj.nargs.extent(1)), obj.count, *obj.names,
         obj.nargs.data(), static_cast<int32_t>(obj.argsets.extent(1)), obj.argsets.data(),
         static_cast<int32_t>(sets.SSZ.extent(1)), *sets.stelst, sets.SSZ.data(),
         static_cast<int32_t>(sets.stel->size()), *sets.stel, ",", 1, name, len, err);
}

}  // namespace

void CNTPOS(int32_t SIZE, int32_t NEND, Arr<int32_t> LIST, int32_t& offset, Arr<int32_t> POS) {
  if (NEND == SIZE) {
    for (int32_t i = 1; i <= SIZE; ++i) POS(i) = i;
    return;
  }
  if (NEND > SIZE) return;
  for (int32_t i = 1; i <= SIZE; ++i) POS(i) = 0;
  // With SIZE 4, NEND 2, offset 3 and LIST(4..5) = 2, 4, POS becomes 0, 1, 0, 2 and offset 5.
  for (int32_t k = 1; k <= NEND; ++k) POS(LIST(offset + k)) = k;
  offset += NEND;
}

void KQEQN0(int32_t row, const SetNames& sets, const ObjectNames& eqs, Chr name, int32_t& len,
            Chr err) {
  int64_t before = 0;
  int32_t at = 0;  // argument sets of the blocks passed
  for (int32_t b = 1; b <= eqs.count; ++b) {
    const int32_t n = eqs.nargs(b);
    int64_t rows = 1;
    for (int32_t k = 1; k <= n; ++k) rows *= sets.SSZ(eqs.argsets(at + k));
    // Must come before the status test: skipped blocks take no rows, but their sets still stand in
    // argsets.
    at += n;
    if ((*eqs.status)(b).first() != 'c') continue;
    if (row <= before + rows) {
      name_of(eqs, sets, b, static_cast<int32_t>(row - before), name, len, err);
      if (failed(err, "KQEQN0")) return;
      return;
    }
    before += rows;
  }
  internal_error("E-EQBLNO problem no 1", "KQEQN0", err);
}

void EQDVLH(int32_t col, const ObjectNames& vars, const ClosurePointers& closure,
            const SetNames& sets, Chr name, int32_t& len, Chr err) {
  int32_t e = 0, l = 0;
  for (int32_t v = 1; v <= vars.count; ++v) {
    const int32_t nend = closure.NEND(v), size = closure.sizes(v);
    if (col > e && col <= e + nend) {
      // Sizes 3 and 5, NEND 3 and 2, LIST = 2, 5: column 5 has e = 3, l = 0, so component LIST(2)
      // = 5.
      const int32_t comp = nend == size ? col - e : closure.LIST(l + col - e);
      name_of(vars, sets, v, comp, name, len, err);
      if (failed(err, "EQDVLH")) return;
      return;
    }
    e += nend;
    if (nend > 0 && nend < size) l += nend;
  }
  internal_error("E-variable number not found", "EQDVLH", err);
}

}  // namespace qm
