// Statement group 2 (M00002): URATIO and POPRATIO (initial), the 33 READ,
// WRITE and DISPLAY statements of the model's data, the ZERODIVIDE
// statement (zero by zero gives 0), fifteen formulas building VFA, VOA,
// VDM, VIM, VOM, VPA, PRIVEXP, VGA, GOVEXP and INCOME, and INC (initial).
// Reads the data coefficients C00001 .. C00023; writes C00024 .. C00026
// and C00035 .. C00044.
//
// Index letters: r, s over set 1; i over set 2 (or set 6 where mapped);
// j over set 5; k over set 9.  Maps: m(s, l) = element l of subset s's
// small set as a position in its big set.  Loops: first index innermost.
#include "model/formulas/formulas.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm {

using generated::SetTables;
using generated::sum_real;
using generated::sum_real_into;
using generated::to_real;
using generated::Wide;
using generated::WideOf;
namespace C1 = QM4471_C1;

namespace {

constexpr GroupStep kGroup02[] = {
    {GroupStep::initial, 192, "S00001", 25, "URATIO", S00001},
    {GroupStep::initial, 196, "S00002", 26, "POPRATIO", S00002},
    {.kind = GroupStep::executor, .count = 33},
    {.kind = GroupStep::zerodivide, .value = 0.0f},
    {GroupStep::formula, 240, "S00003", 35, "VFA", S00003},
    {GroupStep::formula, 241, "S00004", 35, "VFA", S00004},
    {GroupStep::formula, 243, "S00005", 36, "VOA", S00005},
    {GroupStep::formula, 244, "S00006", 36, "VOA", S00006},
    {GroupStep::formula, 246, "S00007", 37, "VDM", S00007},
    {GroupStep::formula, 248, "S00008", 38, "VIM", S00008},
    {GroupStep::formula, 250, "S00009", 39, "VOM", S00009},
    {GroupStep::formula, 251, "S00010", 39, "VOM", S00010},
    {GroupStep::formula, 252, "S00011", 39, "VOM", S00011},
    {GroupStep::formula, 254, "S00012", 40, "VPA", S00012},
    {GroupStep::formula, 256, "S00013", 41, "PRIVEXP", S00013},
    {GroupStep::formula, 258, "S00014", 42, "VGA", S00014},
    {GroupStep::formula, 260, "S00015", 43, "GOVEXP", S00015},
    {GroupStep::formula, 262, "S00016", 44, "INCOME", S00016},
    {GroupStep::initial, 263, "S00017", 24, "INC", S00017},
};

}  // namespace

std::span<const GroupStep> group02_steps() { return kGroup02; }

void M00002(SweepContext& ctx, Chr err) { run_group("M00002", kGroup02, ctx, err); }

// S00001: URATIO (C00025).  Writes URATIO(r).
void S00001(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00001", "URATIO", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) C1::C00025(r) = to_real(1.0L);
  formula_end("S00001", "URATIO", 0, err);
}

// S00002: POPRATIO (C00026).  Writes POPRATIO(r).
void S00002(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00002", "POPRATIO", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) C1::C00026(r) = to_real(1.0L);
  formula_end("S00002", "POPRATIO", 0, err);
}

// S00003: VFA (C00035).  Reads EVFA.  Writes VFA(m(5,i),j,r), i over set 6.
void S00003(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00003", "VFA", flag, err)) return;
  const WideOf evfa{C1::C00002};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i)
        C1::C00035(t.map(5, i), j, r) = to_real(evfa(i, j, r));
  formula_end("S00003", "VFA", 0, err);
}

// S00004: VFA (C00035).  Reads VIFA VDFA.  Writes VFA(m(3,i),j,r).
void S00004(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00004", "VFA", flag, err)) return;
  const WideOf vifa{C1::C00005}, vdfa{C1::C00004};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00035(t.map(3, i), j, r) = to_real(vifa(i, j, r) + vdfa(i, j, r));
  formula_end("S00004", "VFA", 0, err);
}

// S00005: VOA (C00036).  Reads EVOA.  Writes VOA(m(2,m(5,i)),r), i over
// set 6.
void S00005(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00005", "VOA", flag, err)) return;
  const WideOf evoa{C1::C00001};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(6); i <= ni; ++i)
      C1::C00036(t.map(2, t.map(5, i)), r) = to_real(evoa(i, r));
  formula_end("S00005", "VOA", 0, err);
}

// S00006: VOA (C00036).  Reads VFA.  Writes VOA(m(1,j),r).
void S00006(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00006", "VOA", flag, err)) return;
  const WideOf vfa{C1::C00035};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      C1::C00036(t.map(1, j), r) =
          to_real(sum_real(t.size(4), [&](int32_t i) { return vfa(i, j, r); }));
  formula_end("S00006", "VOA", 0, err);
}

// S00007: VDM (C00037).  Reads VDGM VDPM VDFM.  Writes VDM(i,r).
void S00007(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00007", "VDM", flag, err)) return;
  const WideOf vdgm{C1::C00020}, vdpm{C1::C00018}, vdfm{C1::C00016};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00037(i, r) = to_real(vdgm(i, r) + vdpm(i, r) +
                                 sum_real(t.size(5), [&](int32_t j) { return vdfm(i, j, r); }));
  formula_end("S00007", "VDM", 0, err);
}

// S00008: VIM (C00038).  Reads VIPM VIFM VIGM.  Writes VIM(i,r).
void S00008(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00008", "VIM", flag, err)) return;
  const WideOf vipm{C1::C00017}, vifm{C1::C00015}, vigm{C1::C00019};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00038(i, r) = to_real(vipm(i, r) +
                                 sum_real(t.size(5), [&](int32_t j) { return vifm(i, j, r); }) +
                                 vigm(i, r));
  formula_end("S00008", "VIM", 0, err);
}

// S00009: VOM (C00039).  Reads VFM.  Writes VOM(m(2,m(5,i)),r), i over
// set 6.
void S00009(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00009", "VOM", flag, err)) return;
  const WideOf vfm{C1::C00014};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(6); i <= ni; ++i)
      C1::C00039(t.map(2, t.map(5, i)), r) =
          to_real(sum_real(t.size(5), [&](int32_t j) { return vfm(i, j, r); }));
  formula_end("S00009", "VOM", 0, err);
}

// S00010: VOM (C00039).  Reads VDM VXMD VST.  Writes VOM(m(2,m(3,i)),r).
void S00010(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00010", "VOM", flag, err)) return;
  const WideOf vdm{C1::C00037}, vxmd{C1::C00012}, vst{C1::C00013};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00039(t.map(2, t.map(3, i)), r) =
          to_real(vdm(i, r) + sum_real(t.size(1), [&](int32_t s) { return vxmd(i, r, s); }) +
                  vst(i, r));
  formula_end("S00010", "VOM", 0, err);
}

// S00011: VOM (C00039).  Reads VOA.  Writes VOM(m(6,k),r), k over set 9.
void S00011(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00011", "VOM", flag, err)) return;
  const WideOf voa{C1::C00036};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t k = 1, nk = t.size(9); k <= nk; ++k)
      C1::C00039(t.map(6, k), r) = to_real(voa(t.map(6, k), r));
  formula_end("S00011", "VOM", 0, err);
}

// S00012: VPA (C00040).  Reads VIPA VDPA.  Writes VPA(i,r).
void S00012(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00012", "VPA", flag, err)) return;
  const WideOf vipa{C1::C00007}, vdpa{C1::C00006};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00040(i, r) = to_real(vipa(i, r) + vdpa(i, r));
  formula_end("S00012", "VPA", 0, err);
}

// S00013: PRIVEXP (C00041).  Reads VPA.  Writes PRIVEXP(r).
void S00013(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00013", "PRIVEXP", flag, err)) return;
  const WideOf vpa{C1::C00040};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00041(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return vpa(i, r); }));
  formula_end("S00013", "PRIVEXP", 0, err);
}

// S00014: VGA (C00042).  Reads VIGA VDGA.  Writes VGA(i,r).
void S00014(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00014", "VGA", flag, err)) return;
  const WideOf viga{C1::C00009}, vdga{C1::C00008};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00042(i, r) = to_real(viga(i, r) + vdga(i, r));
  formula_end("S00014", "VGA", 0, err);
}

// S00015: GOVEXP (C00043).  Reads VGA.  Writes GOVEXP(r).
void S00015(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00015", "GOVEXP", flag, err)) return;
  const WideOf vga{C1::C00042};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00043(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return vga(i, r); }));
  formula_end("S00015", "GOVEXP", 0, err);
}

// S00016: INCOME (C00044).  Reads SAVE VPA VGA.  Writes INCOME(r); each
// pass of the sum adds VPA(i,r), then VGA(i,r).
void S00016(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00016", "INCOME", flag, err)) return;
  const WideOf save{C1::C00003}, vpa{C1::C00040}, vga{C1::C00042};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00044(r) = to_real(save(r) + sum_real_into(t.size(2), [&](Wide s, int32_t i) {
                              return s + vpa(i, r) + vga(i, r);
                            }));
  formula_end("S00016", "INCOME", 0, err);
}

// S00017: INC (C00024).  Reads INCOME.  Writes INC(r).
void S00017(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00017", "INC", flag, err)) return;
  const WideOf income{C1::C00044};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) C1::C00024(r) = to_real(income(r));
  formula_end("S00017", "INC", 0, err);
}

}  // namespace qm
