// Statement group 3 (M00003): one READ, WRITE or DISPLAY statement, the
// 23 formulas of VTWR .. VOW (S00018 .. S00040), the 17 formulas of VWOW
// .. EP (S00041 .. S00058), two more executor statements, and the six
// formulas of the 0-1 indicators D_EVFA, D_VFA and D_VXWD (S00059 ..
// S00064).  No initial formula and no ZERODIVIDE statement: DFZBZ is the
// value group 2 gave it.  Writes C00045 .. C00086.
//
// Index letters: r, s, t over set 1; i, k, m over set 2 (or the set of
// the row); j over set 5.  Maps: m(s, l) = element l of subset s's small
// set as a position in its big set.  Loops: first index innermost, except
// the conditional formulas (first index outermost).
#include "model/formulas/formulas.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm {

using generated::default_quotient;
using generated::positive;
using generated::SetTables;
using generated::sum_real;
using generated::sum_real_into;
using generated::to_real;
using generated::Wide;
using generated::WideOf;
namespace C1 = QM4471_C1;

namespace {

constexpr GroupStep kGroup03[] = {
    {.kind = GroupStep::executor, .count = 1},
    {GroupStep::formula, 266, "S00018", 45, "VTWR", S00018},
    {GroupStep::formula, 268, "S00019", 46, "FOBSHR", nullptr, S00019},
    {GroupStep::formula, 270, "S00020", 47, "TRNSHR", nullptr, S00020},
    {GroupStep::formula, 272, "S00021", 48, "VT", S00021},
    {GroupStep::formula, 274, "S00022", 49, "SHRDFM", nullptr, S00022},
    {GroupStep::formula, 276, "S00023", 50, "SHRDPM", nullptr, S00023},
    {GroupStep::formula, 278, "S00024", 51, "SHRDGM", nullptr, S00024},
    {GroupStep::formula, 280, "S00025", 52, "SHRIFM", nullptr, S00025},
    {GroupStep::formula, 282, "S00026", 53, "SHRIPM", nullptr, S00026},
    {GroupStep::formula, 284, "S00027", 54, "SHRIGM", nullptr, S00027},
    {GroupStep::formula, 286, "S00028", 55, "REGINV", S00028},
    {GroupStep::formula, 288, "S00029", 56, "NETINV", S00029},
    {GroupStep::formula, 290, "S00030", 57, "GLOBINV", S00030},
    {GroupStep::formula, 292, "S00031", 58, "VXW", S00031},
    {GroupStep::formula, 294, "S00032", 59, "VXWREGION", S00032},
    {GroupStep::formula, 296, "S00033", 60, "VXWCOMMOD", S00033},
    {GroupStep::formula, 298, "S00034", 61, "VIW", S00034},
    {GroupStep::formula, 300, "S00035", 62, "VIWREGION", S00035},
    {GroupStep::formula, 302, "S00036", 63, "VIWCOMMOD", S00036},
    {GroupStep::formula, 304, "S00037", 64, "VXWLD", S00037},
    {GroupStep::formula, 306, "S00038", 65, "VWLDSALES", S00038},
    {GroupStep::formula, 308, "S00039", 66, "PW_PM", nullptr, S00039},
    {GroupStep::formula, 310, "S00040", 67, "VOW", S00040},
    {GroupStep::formula, 312, "S00041", 68, "VWOW", S00041},
    {GroupStep::formula, 314, "S00042", 69, "SVA", nullptr, S00042},
    {GroupStep::formula, 316, "S00043", 70, "PMSHR", nullptr, S00043},
    {GroupStep::formula, 318, "S00044", 71, "GMSHR", nullptr, S00044},
    {GroupStep::formula, 320, "S00045", 72, "FMSHR", nullptr, S00045},
    {GroupStep::formula, 322, "S00046", 73, "MSHRS", nullptr, S00046},
    {GroupStep::formula, 324, "S00047", 74, "CONSHR", nullptr, S00047},
    {GroupStep::formula, 326, "S00048", 75, "REVSHR", nullptr, S00048},
    {GroupStep::formula, 328, "S00049", 76, "INVKERATIO", nullptr, S00049},
    {GroupStep::formula, 330, "S00050", 77, "GRNETRATIO", nullptr, S00050},
    {GroupStep::formula, 332, "S00051", 78, "GDP", S00051},
    {GroupStep::formula, 334, "S00052", 79, "ALPHA", S00052},
    {GroupStep::formula, 336, "S00053", 80, "APE", S00053},
    {GroupStep::formula, 337, "S00054", 80, "APE", nullptr, S00054},
    {GroupStep::formula, 339, "S00055", 81, "COMPDEM", S00055},
    {GroupStep::formula, 341, "S00056", 82, "EY", nullptr, S00056},
    {GroupStep::formula, 343, "S00057", 83, "EP", S00057},
    {GroupStep::formula, 344, "S00058", 83, "EP", S00058},
    {.kind = GroupStep::executor, .count = 2},
    {GroupStep::formula, 349, "S00059", 84, "D_EVFA", S00059},
    {GroupStep::formula, 350, "S00060", 84, "D_EVFA", S00060},
    {GroupStep::formula, 352, "S00061", 85, "D_VFA", S00061},
    {GroupStep::formula, 353, "S00062", 85, "D_VFA", S00062},
    {GroupStep::formula, 355, "S00063", 86, "D_VXWD", S00063},
    {GroupStep::formula, 356, "S00064", 86, "D_VXWD", S00064},
};

}  // namespace

std::span<const GroupStep> group03_steps() { return kGroup03; }

void M00003(SweepContext& ctx, Chr err) { run_group("M00003", kGroup03, ctx, err); }

// S00018: VTWR (C00045).  Reads VXWD VIWS.  Writes VTWR(i,r,s).
void S00018(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00018", "VTWR", flag, err)) return;
  const WideOf vxwd{C1::C00022}, viws{C1::C00023};
  for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00045(i, r, s) = to_real(-vxwd(i, r, s) + viws(i, r, s));
  formula_end("S00018", "VTWR", 0, err);
}

// S00019: FOBSHR (C00046).  Reads VXWD VIWS.  Writes FOBSHR(i,r,s).
void S00019(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00019", "FOBSHR", flag, err)) return;
  for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00046(i, r, s) =
            to_real(default_quotient(C1::C00022(i, r, s), C1::C00023(i, r, s), DFZBZ, nzero, code));
  formula_end_dividing("S00019", "FOBSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00020: TRNSHR (C00047).  Reads VTWR VIWS.  Writes TRNSHR(i,r,s).
void S00020(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00020", "TRNSHR", flag, err)) return;
  for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00047(i, r, s) =
            to_real(default_quotient(C1::C00045(i, r, s), C1::C00023(i, r, s), DFZBZ, nzero, code));
  formula_end_dividing("S00020", "TRNSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00021: VT (C00048).  Reads VTWR.  Writes VT; three nested sums, the
// outermost over the third argument of VTWR.
void S00021(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00021", "VT", flag, err)) return;
  const WideOf vtwr{C1::C00045};
  C1::C00048 = to_real(sum_real(t.size(1), [&](int32_t s) {
    return static_cast<Wide>(sum_real(t.size(1), [&](int32_t r) {
      return static_cast<Wide>(sum_real(t.size(2), [&](int32_t i) { return vtwr(i, r, s); }));
    }));
  }));
  formula_end("S00021", "VT", 0, err);
}

// S00022: SHRDFM (C00049).  Reads VDFM VDM.  Writes SHRDFM(i,j,r).
void S00022(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00022", "SHRDFM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00049(i, j, r) =
            to_real(default_quotient(C1::C00016(i, j, r), C1::C00037(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00022", "SHRDFM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00023: SHRDPM (C00050).  Reads VDPM VDM.  Writes SHRDPM(i,r).
void S00023(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00023", "SHRDPM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00050(i, r) =
          to_real(default_quotient(C1::C00018(i, r), C1::C00037(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00023", "SHRDPM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00024: SHRDGM (C00051).  Reads VDGM VDM.  Writes SHRDGM(i,r).
void S00024(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00024", "SHRDGM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00051(i, r) =
          to_real(default_quotient(C1::C00020(i, r), C1::C00037(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00024", "SHRDGM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00025: SHRIFM (C00052).  Reads VIFM VIM.  Writes SHRIFM(i,j,r).
void S00025(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00025", "SHRIFM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00052(i, j, r) =
            to_real(default_quotient(C1::C00015(i, j, r), C1::C00038(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00025", "SHRIFM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00026: SHRIPM (C00053).  Reads VIPM VIM.  Writes SHRIPM(i,r).
void S00026(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00026", "SHRIPM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00053(i, r) =
          to_real(default_quotient(C1::C00017(i, r), C1::C00038(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00026", "SHRIPM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00027: SHRIGM (C00054).  Reads VIGM VIM.  Writes SHRIGM(i,r).
void S00027(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00027", "SHRIGM", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00054(i, r) =
          to_real(default_quotient(C1::C00019(i, r), C1::C00038(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00027", "SHRIGM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00028: REGINV (C00055).  Reads VOA.  Writes REGINV(r); the sum runs
// over set 9 at its places m(6,k) in set 3.
void S00028(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00028", "REGINV", flag, err)) return;
  const WideOf voa{C1::C00036};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00055(r) = to_real(sum_real(t.size(9), [&](int32_t k) { return voa(t.map(6, k), r); }));
  formula_end("S00028", "REGINV", 0, err);
}

// S00029: NETINV (C00056).  Reads VDEP VOA.  Writes NETINV(r).
void S00029(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00029", "NETINV", flag, err)) return;
  const WideOf vdep{C1::C00011}, voa{C1::C00036};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00056(r) = to_real(-vdep(r) +
                            sum_real(t.size(9), [&](int32_t k) { return voa(t.map(6, k), r); }));
  formula_end("S00029", "NETINV", 0, err);
}

// S00030: GLOBINV (C00057).  Reads NETINV.  Writes GLOBINV.
void S00030(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00030", "GLOBINV", flag, err)) return;
  const WideOf netinv{C1::C00056};
  C1::C00057 = to_real(sum_real(t.size(1), [&](int32_t r) { return netinv(r); }));
  formula_end("S00030", "GLOBINV", 0, err);
}

// S00031: VXW (C00058).  Reads VST VXWD.  Writes VXW(i,r).
void S00031(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00031", "VXW", flag, err)) return;
  const WideOf vst{C1::C00013}, vxwd{C1::C00022};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00058(i, r) =
          to_real(vst(i, r) + sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); }));
  formula_end("S00031", "VXW", 0, err);
}

// S00032: VXWREGION (C00059).  Reads VXW.  Writes VXWREGION(r).
void S00032(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00032", "VXWREGION", flag, err)) return;
  const WideOf vxw{C1::C00058};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00059(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return vxw(i, r); }));
  formula_end("S00032", "VXWREGION", 0, err);
}

// S00033: VXWCOMMOD (C00060).  Reads VXW.  Writes VXWCOMMOD(i).
void S00033(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00033", "VXWCOMMOD", flag, err)) return;
  const WideOf vxw{C1::C00058};
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    C1::C00060(i) = to_real(sum_real(t.size(1), [&](int32_t r) { return vxw(i, r); }));
  formula_end("S00033", "VXWCOMMOD", 0, err);
}

// S00034: VIW (C00061).  Reads VIWS.  Writes VIW(i,r); the sum runs over
// the second argument of VIWS.
void S00034(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00034", "VIW", flag, err)) return;
  const WideOf viws{C1::C00023};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00061(i, r) = to_real(sum_real(t.size(1), [&](int32_t s) { return viws(i, s, r); }));
  formula_end("S00034", "VIW", 0, err);
}

// S00035: VIWREGION (C00062).  Reads VIW.  Writes VIWREGION(r).
void S00035(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00035", "VIWREGION", flag, err)) return;
  const WideOf viw{C1::C00061};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00062(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return viw(i, r); }));
  formula_end("S00035", "VIWREGION", 0, err);
}

// S00036: VIWCOMMOD (C00063).  Reads VIW.  Writes VIWCOMMOD(i).
void S00036(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00036", "VIWCOMMOD", flag, err)) return;
  const WideOf viw{C1::C00061};
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    C1::C00063(i) = to_real(sum_real(t.size(1), [&](int32_t r) { return viw(i, r); }));
  formula_end("S00036", "VIWCOMMOD", 0, err);
}

// S00037: VXWLD (C00064).  Reads VXWREGION.  Writes VXWLD.
void S00037(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00037", "VXWLD", flag, err)) return;
  const WideOf vxwregion{C1::C00059};
  C1::C00064 = to_real(sum_real(t.size(1), [&](int32_t r) { return vxwregion(r); }));
  formula_end("S00037", "VXWLD", 0, err);
}

// S00038: VWLDSALES (C00065).  Reads NETINV VXWD VST.  Writes
// VWLDSALES(r); each pass of the outer sum adds the inner sum, then
// VST(i,r).
void S00038(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00038", "VWLDSALES", flag, err)) return;
  const WideOf netinv{C1::C00056}, vxwd{C1::C00022}, vst{C1::C00013};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00065(r) = to_real(netinv(r) + sum_real_into(t.size(2), [&](Wide tot, int32_t i) {
                              return tot +
                                     sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); }) +
                                     vst(i, r);
                            }));
  formula_end("S00038", "VWLDSALES", 0, err);
}

// S00039: PW_PM (C00066).  Reads VXWD VXMD.  Writes PW_PM(i,r): the
// quotient of two sums, both complete before the divisor is tested.
void S00039(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00039", "PW_PM", flag, err)) return;
  const WideOf vxwd{C1::C00022}, vxmd{C1::C00012};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) {
      const float num = sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); });
      const float den = sum_real(t.size(1), [&](int32_t s) { return vxmd(i, r, s); });
      C1::C00066(i, r) = to_real(default_quotient(num, den, DFZBZ, nzero, code));
    }
  formula_end_dividing("S00039", "PW_PM", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00040: VOW (C00067).  Reads PW_PM VDM VXWD VST.  Writes VOW(i,r).
void S00040(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00040", "VOW", flag, err)) return;
  const WideOf pw_pm{C1::C00066}, vdm{C1::C00037}, vxwd{C1::C00022}, vst{C1::C00013};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00067(i, r) =
          to_real(pw_pm(i, r) * vdm(i, r) +
                  sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); }) + vst(i, r));
  formula_end("S00040", "VOW", 0, err);
}

// S00041: VWOW (C00068).  Reads VOW.  Writes VWOW(i).
void S00041(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00041", "VWOW", flag, err)) return;
  const WideOf vow{C1::C00067};
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    C1::C00068(i) = to_real(sum_real(t.size(1), [&](int32_t r) { return vow(i, r); }));
  formula_end("S00041", "VWOW", 0, err);
}

// S00042: SVA (C00069).  Reads VFA.  Writes SVA(i,j,r), i over set 6 at
// its places m(5,i) in set 4.
void S00042(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00042", "SVA", flag, err)) return;
  const WideOf vfa{C1::C00035};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i) {
        const float den = sum_real(t.size(6), [&](int32_t k) { return vfa(t.map(5, k), j, r); });
        C1::C00069(i, j, r) =
            to_real(default_quotient(C1::C00035(t.map(5, i), j, r), den, DFZBZ, nzero, code));
      }
  formula_end_dividing("S00042", "SVA", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00043: PMSHR (C00070).  Reads VIPA VPA.  Writes PMSHR(i,r).
void S00043(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00043", "PMSHR", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00070(i, r) =
          to_real(default_quotient(C1::C00007(i, r), C1::C00040(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00043", "PMSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00044: GMSHR (C00071).  Reads VIGA VGA.  Writes GMSHR(i,r).
void S00044(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00044", "GMSHR", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00071(i, r) =
          to_real(default_quotient(C1::C00009(i, r), C1::C00042(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00044", "GMSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00045: FMSHR (C00072).  Reads VIFA VFA.  Writes FMSHR(i,j,r); VFA at
// m(3,i).
void S00045(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00045", "FMSHR", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00072(i, j, r) = to_real(default_quotient(
            C1::C00005(i, j, r), C1::C00035(t.map(3, i), j, r), DFZBZ, nzero, code));
  formula_end_dividing("S00045", "FMSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00046: MSHRS (C00073).  Reads VIMS.  Writes MSHRS(i,s,r).
void S00046(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00046", "MSHRS", flag, err)) return;
  const WideOf vims{C1::C00021};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) {
        const float den = sum_real(t.size(1), [&](int32_t u) { return vims(i, u, r); });
        C1::C00073(i, s, r) =
            to_real(default_quotient(C1::C00021(i, s, r), den, DFZBZ, nzero, code));
      }
  formula_end_dividing("S00046", "MSHRS", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00047: CONSHR (C00074).  Reads VPA.  Writes CONSHR(i,r).
void S00047(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00047", "CONSHR", flag, err)) return;
  const WideOf vpa{C1::C00040};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) {
      const float den = sum_real(t.size(2), [&](int32_t k) { return vpa(k, r); });
      C1::C00074(i, r) = to_real(default_quotient(C1::C00040(i, r), den, DFZBZ, nzero, code));
    }
  formula_end_dividing("S00047", "CONSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00048: REVSHR (C00075).  Reads VFM.  Writes REVSHR(i,j,r).
void S00048(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00048", "REVSHR", flag, err)) return;
  const WideOf vfm{C1::C00014};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i) {
        const float den = sum_real(t.size(5), [&](int32_t k) { return vfm(i, k, r); });
        C1::C00075(i, j, r) =
            to_real(default_quotient(C1::C00014(i, j, r), den, DFZBZ, nzero, code));
      }
  formula_end_dividing("S00048", "REVSHR", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00049: INVKERATIO (C00076).  Reads REGINV NETINV VKB.  Writes
// INVKERATIO(r).
void S00049(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00049", "INVKERATIO", flag, err)) return;
  const WideOf netinv{C1::C00056}, vkb{C1::C00010};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00076(r) = to_real(default_quotient(C1::C00055(r), to_real(netinv(r) + vkb(r)), DFZBZ,
                                             nzero, code));
  formula_end_dividing("S00049", "INVKERATIO", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00050: GRNETRATIO (C00077).  Reads VOA VDEP.  Writes GRNETRATIO(r); the
// sum over set 10 (at its places m(10,k) in set 3) is evaluated twice.
void S00050(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00050", "GRNETRATIO", flag, err)) return;
  const WideOf voa{C1::C00036}, vdep{C1::C00011};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) {
    const float num = sum_real(t.size(10), [&](int32_t k) { return voa(t.map(10, k), r); });
    const float den = to_real(
        -vdep(r) + sum_real(t.size(10), [&](int32_t k) { return voa(t.map(10, k), r); }));
    C1::C00077(r) = to_real(default_quotient(num, den, DFZBZ, nzero, code));
  }
  formula_end_dividing("S00050", "GRNETRATIO", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00051: GDP (C00078).  Reads VPA VGA VOA VXWD VST VIWS.  Writes GDP(r)
// = T1 + T2 + T3 + T4 - T5, each sum complete before the next begins.
void S00051(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00051", "GDP", flag, err)) return;
  const WideOf vpa{C1::C00040}, vga{C1::C00042}, voa{C1::C00036}, vxwd{C1::C00022},
      vst{C1::C00013}, viws{C1::C00023};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) {
    const float t1 = sum_real(t.size(2), [&](int32_t i) { return vpa(i, r); });
    const float t2 = sum_real(t.size(2), [&](int32_t i) { return vga(i, r); });
    const float t3 = sum_real(t.size(9), [&](int32_t k) { return voa(t.map(6, k), r); });
    const float t4 = sum_real_into(t.size(2), [&](Wide tot, int32_t i) {
      return tot + sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); }) + vst(i, r);
    });
    const float t5 = sum_real(t.size(1), [&](int32_t s) {
      return static_cast<Wide>(sum_real(t.size(2), [&](int32_t i) { return viws(i, s, r); }));
    });
    C1::C00078(r) = to_real(static_cast<Wide>(t1) + t2 + t3 + t4 - t5);
  }
  formula_end("S00051", "GDP", 0, err);
}

// S00052: ALPHA (C00079).  Reads C00027.  Writes ALPHA(i,r).
void S00052(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00052", "ALPHA", flag, err)) return;
  const WideOf c27{C1::C00027};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00079(i, r) = to_real(-c27(i, r) + 1.0L);
  formula_end("S00052", "ALPHA", 0, err);
}

// S00053: APE (C00080).  Reads ALPHA CONSHR.  Writes APE(i,k,r).
void S00053(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00053", "APE", flag, err)) return;
  const WideOf alpha{C1::C00079}, conshr{C1::C00074};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t k = 1, nk = t.size(2); k <= nk; ++k)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00080(i, k, r) = to_real(
            alpha(k, r) + alpha(i, r) -
            sum_real(t.size(2), [&](int32_t m) { return alpha(m, r) * conshr(m, r); }));
  formula_end("S00053", "APE", 0, err);
}

// S00054: APE (C00080).  Reads ALPHA CONSHR.  Writes the diagonal
// APE(i,i,r).
void S00054(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00054", "APE", flag, err)) return;
  const WideOf alpha{C1::C00079}, conshr{C1::C00074};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00080(i, i, r) = to_real(
          alpha(i, r) * 2.0L -
          sum_real(t.size(2), [&](int32_t m) { return alpha(m, r) * conshr(m, r); }) -
          default_quotient(C1::C00079(i, r), C1::C00074(i, r), DFZBZ, nzero, code));
  formula_end_dividing("S00054", "APE", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00055: COMPDEM (C00081).  Reads CONSHR APE.  Writes COMPDEM(i,r).
void S00055(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00055", "COMPDEM", flag, err)) return;
  const WideOf conshr{C1::C00074}, ape{C1::C00080};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00081(i, r) = to_real(conshr(i, r) * ape(i, i, r));
  formula_end("S00055", "COMPDEM", 0, err);
}

// S00056: EY (C00082).  Reads ALPHA C00028 CONSHR.  Writes EY(i,r); the
// default division has the constant dividend 1.0.
void S00056(const SetTables& t, bool echo, char flag, float DFZBZ, float DFNBZ, Chr err) {
  int32_t code = 0, nzero = 0;
  if (!formula_begin("S00056", "EY", flag, err)) return;
  const WideOf alpha{C1::C00079}, c28{C1::C00028}, conshr{C1::C00074};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) {
      const Wide a = (-alpha(i, r) + 1.0L) * c28(i, r) + sum_real(t.size(2), [&](int32_t m) {
                       return c28(m, r) * conshr(m, r) * alpha(m, r);
                     });
      const float den = sum_real(t.size(2), [&](int32_t m) { return c28(m, r) * conshr(m, r); });
      const Wide q = default_quotient(1.0f, den, DFZBZ, nzero, code);
      C1::C00082(i, r) = to_real(
          a * q + alpha(i, r) -
          sum_real(t.size(2), [&](int32_t m) { return alpha(m, r) * conshr(m, r); }));
    }
  formula_end_dividing("S00056", "EY", code, echo, nzero, DFZBZ, 0, DFNBZ, err);
}

// S00057: EP (C00083).  Writes EP(i,k,r) = 0.
void S00057(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00057", "EP", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t k = 1, nk = t.size(2); k <= nk; ++k)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) C1::C00083(i, k, r) = to_real(0.0L);
  formula_end("S00057", "EP", 0, err);
}

// S00058: EP (C00083).  Reads EY APE CONSHR.  Writes EP(i,k,r).
void S00058(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00058", "EP", flag, err)) return;
  const WideOf ey{C1::C00082}, ape{C1::C00080}, conshr{C1::C00074};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t k = 1, nk = t.size(2); k <= nk; ++k)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
        C1::C00083(i, k, r) = to_real((-ey(i, r) + ape(i, k, r)) * conshr(k, r));
  formula_end("S00058", "EP", 0, err);
}

// S00059: D_EVFA (C00084).  Writes D_EVFA(i,j,r) = 0, i over set 6.
void S00059(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00059", "D_EVFA", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i) C1::C00084(i, j, r) = to_real(0.0L);
  formula_end("S00059", "D_EVFA", 0, err);
}

// S00060: D_EVFA (C00084).  Reads EVFA.  Writes D_EVFA(i,j,r) = 1 where
// EVFA(i,j,r) > 0.  Loops: i outer, r inner.
void S00060(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00060", "D_EVFA", flag, err)) return;
  for (int32_t i = 1, ni = t.size(6); i <= ni; ++i)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
        if (positive(C1::C00002(i, j, r))) C1::C00084(i, j, r) = to_real(1.0L);
  formula_end("S00060", "D_EVFA", 0, err);
}

// S00061: D_VFA (C00085).  Writes D_VFA(i,j,r) = 0.
void S00061(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00061", "D_VFA", flag, err)) return;
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) C1::C00085(i, j, r) = to_real(0.0L);
  formula_end("S00061", "D_VFA", 0, err);
}

// S00062: D_VFA (C00085).  Reads VFA.  Writes D_VFA(i,j,r) = 1 where
// VFA(m(3,i),j,r) > 0.  Loops: i outer, r inner.
void S00062(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00062", "D_VFA", flag, err)) return;
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
        if (positive(C1::C00035(t.map(3, i), j, r))) C1::C00085(i, j, r) = to_real(1.0L);
  formula_end("S00062", "D_VFA", 0, err);
}

// S00063: D_VXWD (C00086).  Writes D_VXWD(i,r,s) = 0.
void S00063(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00063", "D_VXWD", flag, err)) return;
  for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) C1::C00086(i, r, s) = to_real(0.0L);
  formula_end("S00063", "D_VXWD", 0, err);
}

// S00064: D_VXWD (C00086).  Reads VXWD.  Writes D_VXWD(i,r,s) = 1 where
// VXWD(i,r,s) > 0.  Loops: i outer, s inner.
void S00064(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00064", "D_VXWD", flag, err)) return;
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      for (int32_t s = 1, ns = t.size(1); s <= ns; ++s)
        if (positive(C1::C00022(i, r, s))) C1::C00086(i, r, s) = to_real(1.0L);
  formula_end("S00064", "D_VXWD", 0, err);
}

}  // namespace qm
