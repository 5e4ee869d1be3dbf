// Statement group 5 (M00005): the four formulas of C00134 .. C00137
// (S00113 .. S00116) that feed the first equation group.  No executor
// statement, no division.
//
// Index letters: r over set 1; i, k over set 2.  Loops: first index
// innermost.
#include "model/formulas/formulas.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm {

using generated::SetTables;
using generated::sum_real;
using generated::to_real;
using generated::WideOf;
namespace C1 = QM4471_C1;

namespace {

constexpr GroupStep kGroup05[] = {
    {GroupStep::formula, 552, "S00113", 134, "C00134", S00113},
    {GroupStep::formula, 554, "S00114", 135, "C00135", S00114},
    {GroupStep::formula, 556, "S00115", 136, "C00136", S00115},
    {GroupStep::formula, 558, "S00116", 137, "C00137", S00116},
};

}  // namespace

std::span<const GroupStep> group05_steps() { return kGroup05; }

void M00005(SweepContext& ctx, Chr err) { run_group("M00005", kGroup05, ctx, err); }

// S00113: C00134.  Reads VDPA VDPM EY.  Writes C00134(r).
void S00113(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00113", "C00134", flag, err)) return;
  const WideOf vdpa{C1::C00006}, vdpm{C1::C00018}, ey{C1::C00082};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00134(r) = to_real(sum_real(
        t.size(2), [&](int32_t i) { return -((vdpa(i, r) - vdpm(i, r)) * ey(i, r)); }));
  formula_end("S00113", "C00134", 0, err);
}

// S00114: C00135.  Reads C00132 VIPA VIPM EY.  Writes C00135(r).
void S00114(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00114", "C00135", flag, err)) return;
  const WideOf c132{C1::C00132}, vipa{C1::C00007}, vipm{C1::C00017}, ey{C1::C00082};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00135(r) = to_real(c132(r) + sum_real(t.size(2), [&](int32_t i) {
                              return -((vipa(i, r) - vipm(i, r)) * (1.0L - ey(i, r)));
                            }));
  formula_end("S00114", "C00135", 0, err);
}

// S00115: C00136.  Reads C00133 VIPA VIPM EP C00029.  Writes C00136(i,r).
void S00115(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00115", "C00136", flag, err)) return;
  const WideOf c133{C1::C00133}, vipa{C1::C00007}, vipm{C1::C00017}, ep{C1::C00083},
      c29{C1::C00029};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00136(i, r) = to_real(c133(i, r) + sum_real(t.size(2), [&](int32_t k) {
                                   return -((vipa(k, r) - vipm(k, r)) * ep(k, i, r));
                                 }) -
                                 (vipa(i, r) - vipm(i, r)) * c29(i));
  formula_end("S00115", "C00136", 0, err);
}

// S00116: C00137.  Reads C00134 VIPA VIPM EY.  Writes C00137(r).
void S00116(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00116", "C00137", flag, err)) return;
  const WideOf c134{C1::C00134}, vipa{C1::C00007}, vipm{C1::C00017}, ey{C1::C00082};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00137(r) = to_real(c134(r) + sum_real(t.size(2), [&](int32_t i) {
                              return -((vipa(i, r) - vipm(i, r)) * ey(i, r));
                            }));
  formula_end("S00116", "C00137", 0, err);
}

}  // namespace qm
