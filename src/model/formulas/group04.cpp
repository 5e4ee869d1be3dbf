// Statement group 4 (M00004): the 0-1 indicator D_VST, PROFITS and
// SURPLUS (S00065 .. S00068), two READ, WRITE or DISPLAY statements, and
// the 44 formulas of the introduced coefficients C00090 .. C00133 (S00069
// .. S00112), six of them with strict divisions by GOVEXP.  No default
// division, no initial formula, no ZERODIVIDE statement.
//
// Index letters: r, s over set 1; i, k over set 2 (or the set of the row);
// j over set 5.  Maps: m(s, l) = element l of subset s's small set as a
// position in its big set.  Loops: first index innermost, except S00066
// (first index outermost).  A summand a - b or a + b is added as
// (total + a) - b or (total + a) + b (sum_real_into).
#include "model/formulas/formulas.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm {

using generated::guarded_quotient;
using generated::positive;
using generated::SetTables;
using generated::sum_real;
using generated::sum_real_into;
using generated::to_real;
using generated::Wide;
using generated::WideOf;
namespace C1 = QM4471_C1;

namespace {

// Row order carries data dependencies. S00065 must precede S00066, and a formula that reads a
// C-array must come after the one that fills it: S00070 to S00075 to S00087 to S00091 to S00102 to
// S00105, and S00071 to S00072 to S00088 to S00092 to S00103 to S00106. S00093 likewise feeds
// S00096 and S00097, and S00104 feeds S00107. The number after the statement name matches the
// array written, so 87 goes with C00087 and 133 with C00133. The row without a name stands for the
// two executor statements between S00068 and S00069.
constexpr GroupStep kGroup04[] = {
    {GroupStep::formula, 358, "S00065", 87, "D_VST", S00065},
    {GroupStep::formula, 359, "S00066", 87, "D_VST", S00066},
    {GroupStep::formula, 361, "S00067", 88, "PROFITS", S00067},
    {GroupStep::formula, 363, "S00068", 89, "SURPLUS", S00068},
    {.kind = GroupStep::executor, .count = 2},
    {GroupStep::formula, 464, "S00069", 90, "C00090", S00069},
    {GroupStep::formula, 466, "S00070", 91, "C00091", S00070},
    {GroupStep::formula, 468, "S00071", 92, "C00092", S00071},
    {GroupStep::formula, 470, "S00072", 93, "C00093", S00072},
    {GroupStep::formula, 472, "S00073", 94, "C00094", S00073},
    {GroupStep::formula, 474, "S00074", 95, "C00095", S00074},
    {GroupStep::formula, 476, "S00075", 96, "C00096", S00075},
    {GroupStep::formula, 478, "S00076", 97, "C00097", S00076},
    {GroupStep::formula, 480, "S00077", 98, "C00098", S00077},
    {GroupStep::formula, 482, "S00078", 99, "C00099", S00078},
    {GroupStep::formula, 484, "S00079", 100, "C00100", S00079},
    {GroupStep::formula, 486, "S00080", 101, "C00101", S00080},
    {GroupStep::formula, 488, "S00081", 102, "C00102", S00081},
    {GroupStep::formula, 490, "S00082", 103, "C00103", S00082},
    {GroupStep::formula, 492, "S00083", 104, "C00104", S00083},
    {GroupStep::formula, 494, "S00084", 105, "C00105", S00084},
    {GroupStep::formula, 496, "S00085", 106, "C00106", S00085},
    {GroupStep::formula, 498, "S00086", 107, "C00107", S00086},
    {GroupStep::formula, 500, "S00087", 108, "C00108", S00087},
    {GroupStep::formula, 502, "S00088", 109, "C00109", S00088},
    {GroupStep::formula, 504, "S00089", 110, "C00110", S00089},
    {GroupStep::formula, 506, "S00090", 111, "C00111", S00090},
    {GroupStep::formula, 508, "S00091", 112, "C00112", S00091},
    {GroupStep::formula, 510, "S00092", 113, "C00113", S00092},
    {GroupStep::formula, 512, "S00093", 114, "C00114", S00093},
    {GroupStep::formula, 514, "S00094", 115, "C00115", S00094},
    {GroupStep::formula, 516, "S00095", 116, "C00116", S00095},
    {GroupStep::formula, 518, "S00096", 117, "C00117", S00096},
    {GroupStep::formula, 520, "S00097", 118, "C00118", S00097},
    {GroupStep::formula, 522, "S00098", 119, "C00119", S00098},
    {GroupStep::formula, 524, "S00099", 120, "C00120", S00099},
    {GroupStep::formula, 526, "S00100", 121, "C00121", S00100},
    {GroupStep::formula, 528, "S00101", 122, "C00122", S00101},
    {GroupStep::formula, 530, "S00102", 123, "C00123", S00102},
    {GroupStep::formula, 532, "S00103", 124, "C00124", S00103},
    {GroupStep::formula, 534, "S00104", 125, "C00125", S00104},
    {GroupStep::formula, 536, "S00105", 126, "C00126", S00105},
    {GroupStep::formula, 538, "S00106", 127, "C00127", S00106},
    {GroupStep::formula, 540, "S00107", 128, "C00128", S00107},
    {GroupStep::formula, 542, "S00108", 129, "C00129", S00108},
    {GroupStep::formula, 544, "S00109", 130, "C00130", S00109},
    {GroupStep::formula, 546, "S00110", 131, "C00131", S00110},
    {GroupStep::formula, 548, "S00111", 132, "C00132", S00111},
    {GroupStep::formula, 550, "S00112", 133, "C00133", S00112},
};

// A strict division of a formula: the dividend held as a 4-byte real, the
// quotient too (1.0 and code 2 for a zero divisor).
Wide strict_quotient(Wide num, float divisor, int32_t& code) {
  // Three steps in a fixed order: narrow the dividend, divide, narrow the quotient. Each quotient
  // is thus rounded before its caller adds it to a sum or scales it, and dropping either to_real
  // would change the low digits. The code is passed by reference, so one variable serves all the
  // divisions of a formula.
  return static_cast<Wide>(to_real(guarded_quotient(static_cast<Wide>(to_real(num)), divisor, code)));
}

}  // namespace

// The span points at the constexpr table itself, which has static storage, so it stays valid for
// the whole run and nobody has to free it. M00004 runs the same table, so the listing and the
// execution cannot drift apart.
std::span<const GroupStep> group04_steps() { return kGroup04; }

void M00004(SweepContext& ctx, Chr err) { run_group("M00004", kGroup04, ctx, err); }

// S00065: D_VST (C00087).  Writes D_VST(i,r) = 0.
void S00065(const SetTables& t, char flag, Chr err) {
  // A false result from formula_begin leaves the target array untouched and also skips
  // formula_end. The other formulas below open with the same guard, so nothing that must happen on
  // each call belongs after it.
  if (!formula_begin("S00065", "D_VST", flag, err)) return;
  // The whole array is cleared because S00066 stores only ones. Without this pass, an element
  // whose VST is no longer positive would keep a 1 from an earlier run.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) C1::C00087(i, r) = to_real(0.0L);
  // The third argument is the result code. Formulas without a strict division pass a literal 0;
  // the six that divide by C00043 pass their local code instead.
  formula_end("S00065", "D_VST", 0, err);
}

// S00066: D_VST (C00087).  Reads VST.  Writes D_VST(i,r) = 1 where
// VST(i,r) > 0.  Loops: i outer, r inner.
void S00066(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00066", "D_VST", flag, err)) return;
  // Elements that fail the test are skipped, not written, and so keep the 0 from S00065. With VST
  // values 5, 0 and 2 the stored row becomes 1, 0, 1.
  for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
    for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
      if (positive(C1::C00013(i, r))) C1::C00087(i, r) = to_real(1.0L);
  formula_end("S00066", "D_VST", 0, err);
}

// S00067: PROFITS (C00088).  Reads VOA VFA.  Writes PROFITS(j,r).
void S00067(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00067", "PROFITS", flag, err)) return;
  const WideOf voa{C1::C00036}, vfa{C1::C00035};
  // The two arrays index j differently: VFA takes it directly, while VOA needs it translated
  // through map 1 first. The inner i runs over set 4, the full first index of VFA. With VOA at 100
  // and VFA entries 60 and 30, the stored value is 100 - 90 = 10.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      C1::C00088(j, r) = to_real(voa(t.map(1, j), r) -
                                 sum_real(t.size(4), [&](int32_t i) { return vfa(i, j, r); }));
  formula_end("S00067", "PROFITS", 0, err);
}

// S00068: SURPLUS (C00089).  Writes SURPLUS(r) = -VDEP + T1 + .. + T11 -
// T12 - SAVE, the twelve sums formed in order.
void S00068(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00068", "SURPLUS", flag, err)) return;
  // Only the C-number ties a local name to its data, and the numbers of a pair follow no fixed
  // offset: vipa is 7 and vipm 17, but vdpa is 6 and vdpm 18. Exchanging two numbers still
  // compiles and flips the sign of a whole sum.
  const WideOf vdep{C1::C00011}, save{C1::C00003}, voa{C1::C00036}, vom{C1::C00039},
      vfa{C1::C00035}, vfm{C1::C00014}, vipa{C1::C00007}, vipm{C1::C00017}, vdpa{C1::C00006},
      vdpm{C1::C00018}, viga{C1::C00009}, vigm{C1::C00019}, vdga{C1::C00008}, vdgm{C1::C00020},
      vifa{C1::C00005}, vifm{C1::C00015}, vdfa{C1::C00004}, vdfm{C1::C00016}, vxwd{C1::C00022},
      vxmd{C1::C00012}, vims{C1::C00021}, viws{C1::C00023}, vpa{C1::C00040}, vga{C1::C00042};
  // The sizes used in several sums are read once. n1 and the loop bound nr are both the size of
  // set 1: r selects the result element, while u runs over the same set inside t10 and t11.
  const int32_t n1 = t.size(1), n2 = t.size(2), n5 = t.size(5), n6 = t.size(6);
  // Each of the twelve sums is stored as a float before the final expression uses it, so it is
  // rounded on its own. Folding them into one running sum would give different low digits.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r) {
    // Two maps are chained here: map 5 turns a position in set 6 into one in set 4, and map 2
    // turns that into a first index of VOA. Using k directly would read other rows without any
    // error.
    const float t1 = sum_real(n6, [&](int32_t k) { return voa(t.map(2, t.map(5, k)), r); });
    // The lambda for sum_real_into receives the running total and must return the new total, not
    // just its own term. No map is needed, since i over set 3 indexes both arrays directly.
    const float t2 =
        sum_real_into(t.size(3), [&](Wide s, int32_t i) { return s + vom(i, r) - voa(i, r); });
    // Set 6 positions index VFM directly but need map 5 for VFA. The inner sum starts afresh for
    // each j and enters the outer sum as one finished term, so the nesting fixes where rounding
    // happens.
    const float t3 = sum_real(n5, [&](int32_t j) {
      return static_cast<Wide>(sum_real_into(
          n6, [&](Wide s, int32_t k) { return s + vfa(t.map(5, k), j, r) - vfm(k, j, r); }));
    });
    // This and the next three sums share one shape: over set 2, the array ending in a is added and
    // the one ending in m is subtracted. Values 12 and 10 for one i therefore raise the total by
    // 2.
    const float t4 = sum_real_into(n2, [&](Wide s, int32_t i) { return s + vipa(i, r) - vipm(i, r); });
    const float t5 = sum_real_into(n2, [&](Wide s, int32_t i) { return s + vdpa(i, r) - vdpm(i, r); });
    const float t6 = sum_real_into(n2, [&](Wide s, int32_t i) { return s + viga(i, r) - vigm(i, r); });
    const float t7 = sum_real_into(n2, [&](Wide s, int32_t i) { return s + vdga(i, r) - vdgm(i, r); });
    // This is the same difference with the extra index j, so a sum over set 2 is formed for each j
    // and then added up over set 5. Unlike t3, both arrays take i without a map.
    const float t8 = sum_real(n5, [&](int32_t j) {
      return static_cast<Wide>(
          sum_real_into(n2, [&](Wide s, int32_t i) { return s + vifa(i, j, r) - vifm(i, j, r); }));
    });
    // Built like t8, on the vdfa and vdfm pair.
    const float t9 = sum_real(n5, [&](int32_t j) {
      return static_cast<Wide>(
          sum_real_into(n2, [&](Wide s, int32_t i) { return s + vdfa(i, j, r) - vdfm(i, j, r); }));
    });
    // Here r is the second index and u the third. In t11 the two change places, so t10 and t11
    // read the three-index arrays from opposite sides, and copying one argument list into the
    // other would pick up the wrong slice.
    const float t10 = sum_real(n2, [&](int32_t i) {
      return static_cast<Wide>(
          sum_real_into(n1, [&](Wide s, int32_t u) { return s + vxwd(i, r, u) - vxmd(i, r, u); }));
    });
    // The element r is now in the third position and the summed u in the second.
    const float t11 = sum_real(n2, [&](int32_t i) {
      return static_cast<Wide>(
          sum_real_into(n1, [&](Wide s, int32_t u) { return s + vims(i, u, r) - viws(i, u, r); }));
    });
    // Both arrays are added here, unlike the differences above; the minus sign comes when t12
    // enters the final expression.
    const float t12 = sum_real_into(n2, [&](Wide s, int32_t i) { return s + vpa(i, r) + vga(i, r); });
    // C++ evaluates this chain from left to right, and floating-point addition is not associative,
    // so the order of the terms is part of the result. With vdep 5, t1 to t11 adding up to 100,
    // t12 at 80 and save at 10, the outcome is -5 + 100 - 80 - 10 = 5.
    C1::C00089(r) = to_real(-vdep(r) + t1 + t2 + t3 + t4 + t5 + t6 + t7 + t8 + t9 + t10 + t11 -
                            t12 - save(r));
  }
  formula_end("S00068", "SURPLUS", 0, err);
}

// S00069: C00090.  Reads VFM.  Writes C00090(j,r), j over set 8 at m(9,j).
void S00069(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00069", "C00090", flag, err)) return;
  const WideOf vfm{C1::C00014};
  // Here j runs over set 8 and the lambda's i over set 5, the reverse of the usual letters. Map 9
  // turns j into the set 6 position that VFM expects. The two minus signs cancel: entries 3 and 4
  // give -(-3 - 4) = 7.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(8); j <= nj; ++j)
      C1::C00090(j, r) =
          to_real(-sum_real(t.size(5), [&](int32_t i) { return -vfm(t.map(9, j), i, r); }));
  formula_end("S00069", "C00090", 0, err);
}

// S00070: C00091.  Reads VDFA VDFM VDPM VDGM VXMD.  Writes C00091(i,r).
void S00070(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00070", "C00091", flag, err)) return;
  const WideOf vdfa{C1::C00004}, vdfm{C1::C00016}, vdpm{C1::C00018}, vdgm{C1::C00020},
      vxmd{C1::C00012};
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i) {
      // The total for this i is kept as Wide, so the subtractions that follow work on the wide
      // type, not on a 4-byte variable.
      const Wide a = sum_real_into(t.size(5), [&](Wide s, int32_t j) {
        return s + vdfa(i, j, r) - vdfm(i, j, r);
      });
      // The outer minus turns all the inner signs round, so the result is -a + vdpm + vdgm + the
      // sum of vxmd. With a = 2, vdpm = 10, vdgm = 5 and a vxmd sum of 20, it is -((2 - 10 - 5) -
      // 20) = 33. S00075 reads this array.
      C1::C00091(i, r) = to_real(
          -((a - vdpm(i, r) - vdgm(i, r)) +
            sum_real(t.size(1), [&](int32_t s) { return -vxmd(i, r, s); })));
    }
  formula_end("S00070", "C00091", 0, err);
}

// S00071: C00092.  Reads VIFM VIPM VIGM.  Writes C00092(i,r).
void S00071(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00071", "C00092", flag, err)) return;
  const WideOf vifm{C1::C00015}, vipm{C1::C00017}, vigm{C1::C00019};
  // All terms are negative inside the bracket and the outer minus makes the result their plain
  // sum: vifm entries 4 and 6, vipm 3 and vigm 2 give -(-10 - 3 - 2) = 15.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00092(i, r) = to_real(
          -(sum_real(t.size(5), [&](int32_t j) { return -vifm(i, j, r); }) - vipm(i, r) -
            vigm(i, r)));
  formula_end("S00071", "C00092", 0, err);
}

// S00072: C00093.  Reads VIFA VIPA C00092.  Writes C00093(i,r).
void S00072(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00072", "C00093", flag, err)) return;
  const WideOf vifa{C1::C00005}, vipa{C1::C00007}, c92{C1::C00092};
  // C00092 has to be filled for the same i and r before this runs. With a vifa sum of 12, vipa 4
  // and C00092 at 15, the value is -12 - 4 + 15 = -1. The result can therefore have either sign,
  // and S00088 builds on it.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00093(i, r) =
          to_real(sum_real(t.size(5), [&](int32_t j) { return -vifa(i, j, r); }) - vipa(i, r) +
                  c92(i, r));
  formula_end("S00072", "C00093", 0, err);
}

// S00073: C00094.  Reads VIMS.  Writes C00094(i,r).
void S00073(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00073", "C00094", flag, err)) return;
  const WideOf vims{C1::C00021};
  // The sum runs over the second index of VIMS with r fixed in the third, and each term carries
  // the minus sign.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00094(i, r) = to_real(sum_real(t.size(1), [&](int32_t s) { return -vims(i, s, r); }));
  formula_end("S00073", "C00094", 0, err);
}

// S00074: C00095.  Reads MSHRS.  Writes C00095(i,r).
void S00074(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00074", "C00095", flag, err)) return;
  const WideOf mshrs{C1::C00073};
  // Here the minus sits outside the sum, so the terms are added as they are and the total is
  // negated once. Shares of 0.25 and 0.75 give -1.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00095(i, r) = to_real(-sum_real(t.size(1), [&](int32_t s) { return mshrs(i, s, r); }));
  formula_end("S00074", "C00095", 0, err);
}

// S00075: C00096.  Reads C00091 VXWD.  Writes C00096(i,r).
void S00075(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00075", "C00096", flag, err)) return;
  const WideOf c91{C1::C00091}, vxwd{C1::C00022};
  // Depends on C00091 from S00070. In VXWD r is the second index and s the third, so the sum
  // covers the entries that leave r in place. With C00091 at 33 and entries 15 and 6, the result
  // is 33 - 21 = 12, which S00087 reads later.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00096(i, r) =
          to_real(c91(i, r) + sum_real(t.size(1), [&](int32_t s) { return -vxwd(i, r, s); }));
  formula_end("S00075", "C00096", 0, err);
}

// S00076: C00097.  Reads VXWD.  Writes C00097(i,r).
void S00076(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00076", "C00097", flag, err)) return;
  const WideOf vxwd{C1::C00022};
  // The plain positive sum over the third index; S00077 and S00078 form the same sum inside other
  // sign patterns.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00097(i, r) = to_real(sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); }));
  formula_end("S00076", "C00097", 0, err);
}

// S00077: C00098.  Reads VST VXWD.  Writes C00098(i,r).
void S00077(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00077", "C00098", flag, err)) return;
  const WideOf vst{C1::C00013}, vxwd{C1::C00022};
  // The minus covers both parts: VST at 4 and a VXWD sum of 21 give -25.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00098(i, r) =
          to_real(-(vst(i, r) + sum_real(t.size(1), [&](int32_t s) { return vxwd(i, r, s); })));
  formula_end("S00077", "C00098", 0, err);
}

// S00078: C00099.  Reads VXWD.  Writes C00099(i,r).
void S00078(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00078", "C00099", flag, err)) return;
  const WideOf vxwd{C1::C00022};
  // The inner and outer minus cancel, so in exact arithmetic this equals C00097: entries 15 and 6
  // give -(-15 - 6) = 21.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00099(i, r) = to_real(-sum_real(t.size(1), [&](int32_t s) { return -vxwd(i, r, s); }));
  formula_end("S00078", "C00099", 0, err);
}

// S00079: C00100.  Reads VIWS VIMS TRNSHR.  Writes C00100(r).
void S00079(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00079", "C00100", flag, err)) return;
  const WideOf viws{C1::C00023}, vims{C1::C00021}, trnshr{C1::C00047};
  // The inner sum over set 2 is completed for each s and then counts as one term of the outer sum.
  // Swapping the two loops keeps the algebra but changes the intermediate rounding. One pair with
  // viws 8, vims 10 and trnshr 0.1 contributes (8 - 10) * 0.1 = -0.2.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00100(r) = to_real(sum_real(t.size(1), [&](int32_t s) {
      return static_cast<Wide>(sum_real(t.size(2), [&](int32_t i) {
        return (viws(i, s, r) - vims(i, s, r)) * trnshr(i, s, r);
      }));
    }));
  formula_end("S00079", "C00100", 0, err);
}

// S00080: C00101.  Reads TRNSHR MSHRS.  Writes C00101(i,r).
void S00080(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00080", "C00101", flag, err)) return;
  const WideOf trnshr{C1::C00047}, mshrs{C1::C00073};
  // Both factors share the index triple (i, s, r), and each product is negated before it is added.
  // Products of 0.02 and 0.03 give -0.05.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00101(i, r) = to_real(sum_real(
          t.size(1), [&](int32_t s) { return -(trnshr(i, s, r) * mshrs(i, s, r)); }));
  formula_end("S00080", "C00101", 0, err);
}

// S00081: C00102.  Reads TRNSHR VIWS.  Writes C00102(r).
void S00081(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00081", "C00102", flag, err)) return;
  const WideOf trnshr{C1::C00047}, viws{C1::C00023};
  // The double sum is formed first and negated as a whole. Products totalling 7 are stored as -7,
  // and S00082 stores the same total as +7.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00102(r) = to_real(-sum_real(t.size(1), [&](int32_t s) {
      return static_cast<Wide>(
          sum_real(t.size(2), [&](int32_t i) { return trnshr(i, s, r) * viws(i, s, r); }));
    }));
  formula_end("S00081", "C00102", 0, err);
}

// S00082: C00103.  Reads TRNSHR VIWS.  Writes C00103(r).
void S00082(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00082", "C00103", flag, err)) return;
  const WideOf trnshr{C1::C00047}, viws{C1::C00023};
  // The positive counterpart of C00102, from the same nested sums. A change to the terms or to the
  // nesting in one of the two has to be made in the other, or they stop being opposites.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00103(r) = to_real(sum_real(t.size(1), [&](int32_t s) {
      return static_cast<Wide>(
          sum_real(t.size(2), [&](int32_t i) { return trnshr(i, s, r) * viws(i, s, r); }));
    }));
  formula_end("S00082", "C00103", 0, err);
}

// S00083: C00104.  Reads TRNSHR VIWS.  Writes C00104(i,r).
void S00083(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00083", "C00104", flag, err)) return;
  const WideOf trnshr{C1::C00047}, viws{C1::C00023};
  // Only s is summed here, so i stays an index of the result. Adding these values over i gives
  // C00102 apart from rounding, because the two sums are then formed in a different order.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00104(i, r) = to_real(
          -sum_real(t.size(1), [&](int32_t s) { return trnshr(i, s, r) * viws(i, s, r); }));
  formula_end("S00083", "C00104", 0, err);
}

// S00084: C00105.  Reads VFA.  Writes C00105(j,r); the sum over set 6 at
// m(5,k).
void S00084(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00084", "C00105", flag, err)) return;
  const WideOf vfa{C1::C00035};
  // Only those rows of VFA that map 5 reaches from set 6 are counted, whereas S00067 sums over all
  // of set 4. The two minus signs cancel, so the result is the positive sum of the selected rows.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      C1::C00105(j, r) =
          to_real(-sum_real(t.size(6), [&](int32_t k) { return -vfa(t.map(5, k), j, r); }));
  formula_end("S00084", "C00105", 0, err);
}

// S00085: C00106.  Reads C00029 SHRIFM FMSHR.  Writes C00106(i,r).
void S00085(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00085", "C00106", flag, err)) return;
  const WideOf c29{C1::C00029}, shrifm{C1::C00052}, fmshr{C1::C00072};
  // C00029 depends on i alone, yet it is multiplied inside the sum, so each term is formed with it
  // before the addition. With c29 = 2, shrifm = 0.5 and fmshr = 0.25, a term is 2 * 0.5 * 0.75 =
  // 0.75 and contributes -0.75.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00106(i, r) = to_real(-sum_real(t.size(5), [&](int32_t j) {
        return c29(i) * shrifm(i, j, r) * (1.0L - fmshr(i, j, r));
      }));
  formula_end("S00085", "C00106", 0, err);
}

// S00086: C00107.  Reads C00029 FMSHR SHRIFM.  Writes C00107(i,r).
void S00086(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00086", "C00107", flag, err)) return;
  const WideOf c29{C1::C00029}, shrifm{C1::C00052}, fmshr{C1::C00072};
  // Algebraically this is C00106 with the opposite sign. The factor is written as c29 - fmshr *
  // c29 instead of c29 * (1 - fmshr), so the low digits may differ and one array cannot simply be
  // copied from the other. The numbers used there give (2 - 0.5) * 0.5 = 0.75, and the two minus
  // signs make the contribution +0.75.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00107(i, r) = to_real(-sum_real(t.size(5), [&](int32_t j) {
        return -((c29(i) - fmshr(i, j, r) * c29(i)) * shrifm(i, j, r));
      }));
  formula_end("S00086", "C00107", 0, err);
}

// S00087: C00108.  Reads VIFA VIFM C00029 FMSHR VDGA VDPA C00096.  Writes
// C00108(i,r).
void S00087(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00087", "C00108", flag, err)) return;
  const WideOf vifa{C1::C00005}, vifm{C1::C00015}, c29{C1::C00029}, fmshr{C1::C00072},
      vdga{C1::C00008}, vdpa{C1::C00006}, c96{C1::C00096};
  // Needs C00096 from S00075. With vifa 12, vifm 10, c29 2 and fmshr 0.25, the single term is -(2
  // * 2 * 0.75) = -3; taking off vdga 5 and vdpa 10 and adding C00096 at 12 gives -6. S00091
  // continues from this value.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00108(i, r) = to_real(sum_real(t.size(5), [&](int32_t j) {
                                   return -((vifa(i, j, r) - vifm(i, j, r)) * c29(i) *
                                            (1.0L - fmshr(i, j, r)));
                                 }) -
                                 vdga(i, r) - vdpa(i, r) + c96(i, r));
  formula_end("S00087", "C00108", 0, err);
}

// S00088: C00109.  Reads VIFA VIFM C00029 FMSHR VIGA C00093.  Writes
// C00109(i,r).
void S00088(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00088", "C00109", flag, err)) return;
  const WideOf vifa{C1::C00005}, vifm{C1::C00015}, c29{C1::C00029}, fmshr{C1::C00072},
      viga{C1::C00009}, c93{C1::C00093};
  // Needs C00093 from S00072. The term under the sum is, in exact arithmetic, the one S00087
  // subtracts, here with a plus sign: with the same inputs +3, then minus viga 3 and plus C00093
  // at -1 gives -1. When C00108 and C00109 are added together, this part cancels.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00109(i, r) = to_real(sum_real(t.size(5), [&](int32_t j) {
                                   return (vifa(i, j, r) - vifm(i, j, r)) *
                                          (c29(i) - fmshr(i, j, r) * c29(i));
                                 }) -
                                 viga(i, r) + c93(i, r));
  formula_end("S00088", "C00109", 0, err);
}

// S00089: C00110.  Reads C00029 FMSHR SHRDFM.  Writes C00110(i,r).
void S00089(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00089", "C00110", flag, err)) return;
  const WideOf c29{C1::C00029}, fmshr{C1::C00072}, shrdfm{C1::C00049};
  // The factor c29 - (1 - fmshr) * c29 reduces to fmshr * c29, and the two minus signs cancel. For
  // c29 = 2, fmshr = 0.25 and shrdfm = 0.4 the term is (2 - 1.5) * 0.4 = 0.2, contributing +0.2.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00110(i, r) = to_real(-sum_real(t.size(5), [&](int32_t j) {
        return -((c29(i) - (1.0L - fmshr(i, j, r)) * c29(i)) * shrdfm(i, j, r));
      }));
  formula_end("S00089", "C00110", 0, err);
}

// S00090: C00111.  Reads C00029 SHRDFM FMSHR.  Writes C00111(i,r).
void S00090(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00090", "C00111", flag, err)) return;
  const WideOf c29{C1::C00029}, fmshr{C1::C00072}, shrdfm{C1::C00049};
  // The opposite of C00110 with the factor already reduced: the same numbers give -(2 * 0.4 *
  // 0.25) = -0.2. As the operations differ, the two may not cancel to the last digit.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00111(i, r) = to_real(-sum_real(t.size(5), [&](int32_t j) {
        return c29(i) * shrdfm(i, j, r) * fmshr(i, j, r);
      }));
  formula_end("S00090", "C00111", 0, err);
}

// S00091: C00112.  Reads C00108 C00029 FMSHR VDFA VDFM.  Writes
// C00112(i,r).
void S00091(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00091", "C00112", flag, err)) return;
  const WideOf c108{C1::C00108}, c29{C1::C00029}, fmshr{C1::C00072}, vdfa{C1::C00004},
      vdfm{C1::C00016};
  // Extends C00108, so S00087 must have run. The bracket again reduces to fmshr * c29: with 2 and
  // 0.25 it is 0.5, and a vdfa of 9 against a vdfm of 5 adds 0.5 * 4 = 2, which takes C00108 from
  // -6 to -4.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00112(i, r) = to_real(c108(i, r) + sum_real(t.size(5), [&](int32_t j) {
                                   return (c29(i) - (1.0L - fmshr(i, j, r)) * c29(i)) *
                                          (vdfa(i, j, r) - vdfm(i, j, r));
                                 }));
  formula_end("S00091", "C00112", 0, err);
}

// S00092: C00113.  Reads C00109 VDFA VDFM C00029 FMSHR.  Writes
// C00113(i,r).
void S00092(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00092", "C00113", flag, err)) return;
  const WideOf c109{C1::C00109}, c29{C1::C00029}, fmshr{C1::C00072}, vdfa{C1::C00004},
      vdfm{C1::C00016};
  // Extends C00109 from S00088 by the amount S00091 added to C00108, with the sign reversed: the
  // same inputs take C00109 from -1 to -3. Apart from rounding, the sum of C00112 and C00113 does
  // not depend on fmshr.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00113(i, r) = to_real(c109(i, r) + sum_real(t.size(5), [&](int32_t j) {
                                   return -((vdfa(i, j, r) - vdfm(i, j, r)) * c29(i) *
                                            fmshr(i, j, r));
                                 }));
  formula_end("S00092", "C00113", 0, err);
}

// S00093: C00114.  Reads VFA VFM D_EVFA.  Writes C00114(j,r): the sum over
// set 8 (at m(9,k) in set 6, m(5,m(9,k)) in set 4), then over set 7 (m(8,k)).
void S00093(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00093", "C00114", flag, err)) return;
  const WideOf vfa{C1::C00035}, vfm{C1::C00014}, devfa{C1::C00084};
  // Two sums cover two subsets of set 6. An element that belonged to both subsets would be counted
  // twice, as nothing here filters out duplicates.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j) {
      // The argument p must already be a position in set 6. It indexes VFM and C00084 directly,
      // and only VFA needs the further step through map 5, so a caller has to apply map 9 or map 8
      // but never map 5.
      auto term = [&](int32_t p) {
        return -((vfa(t.map(5, p), j, r) - vfm(p, j, r)) * devfa(p, j, r));
      };
      // The first sum is cast to Wide before the second is added, so that addition is not done on
      // two 4-byte values; to_real then rounds once. Partial sums of -3 and -4 store -7.
      C1::C00114(j, r) =
          to_real(static_cast<Wide>(sum_real(t.size(8), [&](int32_t k) { return term(t.map(9, k)); })) +
                  sum_real(t.size(7), [&](int32_t k) { return term(t.map(8, k)); }));
    }
  formula_end("S00093", "C00114", 0, err);
}

// S00094: C00115.  Reads VFA VFM D_EVFA C00031 SVA.  Writes C00115(i,j,r),
// i over set 6; sums as S00093.
void S00094(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00094", "C00115", flag, err)) return;
  const WideOf vfa{C1::C00035}, vfm{C1::C00014}, devfa{C1::C00084}, c31{C1::C00031},
      sva{C1::C00069};
  // The sums are formed again for each i, although only the factor sva(i, j, r) changes with it.
  // In exact arithmetic the result is C00114(j, r) * c31(j) * sva(i, j, r), but taking the factors
  // out of the sums would change the rounding.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i) {
        // The summed position p and the row i are both in set 6 but have different roles: p
        // selects the entries of VFA, VFM and C00084, while SVA keeps the row i. Writing sva(p, j,
        // r) would compile and give another result.
        auto term = [&](int32_t p) {
          return -((vfa(t.map(5, p), j, r) - vfm(p, j, r)) * devfa(p, j, r) * c31(j) *
                   sva(i, j, r));
        };
        C1::C00115(i, j, r) = to_real(
            static_cast<Wide>(sum_real(t.size(8), [&](int32_t k) { return term(t.map(9, k)); })) +
            sum_real(t.size(7), [&](int32_t k) { return term(t.map(8, k)); }));
      }
  formula_end("S00094", "C00115", 0, err);
}

// S00095: C00116.  As S00094 without the negation of each term.
void S00095(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00095", "C00116", flag, err)) return;
  const WideOf vfa{C1::C00035}, vfm{C1::C00014}, devfa{C1::C00084}, c31{C1::C00031},
      sva{C1::C00069};
  // Opposite in sign to C00115, with the same factors, maps and nesting, so a change to the term
  // in S00094 belongs here as well.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      for (int32_t i = 1, ni = t.size(6); i <= ni; ++i) {
        // As in S00094, p comes from the subset maps and i stays the row of the result.
        auto term = [&](int32_t p) {
          return (vfa(t.map(5, p), j, r) - vfm(p, j, r)) * devfa(p, j, r) * c31(j) *
                 sva(i, j, r);
        };
        C1::C00116(i, j, r) = to_real(
            static_cast<Wide>(sum_real(t.size(8), [&](int32_t k) { return term(t.map(9, k)); })) +
            sum_real(t.size(7), [&](int32_t k) { return term(t.map(8, k)); }));
      }
  formula_end("S00095", "C00116", 0, err);
}

// S00096: C00117.  Reads C00114 VDFA VDFM VIFA VIFM D_VFA.  Writes
// C00117(j,r).
void S00096(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00096", "C00117", flag, err)) return;
  const WideOf c114{C1::C00114}, vdfa{C1::C00004}, vdfm{C1::C00016}, vifa{C1::C00005},
      vifm{C1::C00015}, dvfa{C1::C00085};
  // Needs C00114 from S00093. Each i contributes minus the sum of the two differences, times
  // C00085: vdfa 9 and vdfm 5, vifa 12 and vifm 10, with a factor of 0.5, give (-4 - 2) * 0.5 =
  // -3. With C00114 at -7 the result is -10.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      C1::C00117(j, r) = to_real(c114(j, r) + sum_real(t.size(2), [&](int32_t i) {
                                   return (-(vdfa(i, j, r) - vdfm(i, j, r)) -
                                           (vifa(i, j, r) - vifm(i, j, r))) *
                                          dvfa(i, j, r);
                                 }));
  formula_end("S00096", "C00117", 0, err);
}

// S00097: C00118.  Reads VDFA VDFM VIFA VIFM D_VFA C00114.  Writes
// C00118(j,r).
void S00097(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00097", "C00118", flag, err)) return;
  const WideOf c114{C1::C00114}, vdfa{C1::C00004}, vdfm{C1::C00016}, vifa{C1::C00005},
      vifm{C1::C00015}, dvfa{C1::C00085};
  // The same ingredients as C00117 with each sign reversed, so the numbers used there give 3 -
  // (-7) = 10. C00114 is read directly, not through C00117, so only S00093 has to come first.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t j = 1, nj = t.size(5); j <= nj; ++j)
      C1::C00118(j, r) = to_real(sum_real(t.size(2), [&](int32_t i) {
                                   return -((-(vdfa(i, j, r) - vdfm(i, j, r)) -
                                             (vifa(i, j, r) - vifm(i, j, r))) *
                                            dvfa(i, j, r));
                                 }) -
                                 c114(j, r));
  formula_end("S00097", "C00118", 0, err);
}

// S00098: C00119.  Reads VGA GOVEXP.  Writes C00119(i,r); strict division
// by GOVEXP(r).
void S00098(const SetTables& t, char flag, Chr err) {
  // Starting from 0 means that a run in which no divisor is zero ends with the same code as a
  // formula without divisions.
  int32_t code = 0;
  if (!formula_begin("S00098", "C00119", flag, err)) return;
  const WideOf vga{C1::C00042};
  // The product with 0.0 adds nothing for a finite VGA, so the sum determines the result. With vga
  // values 30 and 70 and a divisor of 100, the first row is 900 / 100 + 2100 / 100 = 30. When
  // C00043(r) is zero, each quotient is 1.0, and the row becomes the number of elements in set 2
  // instead of failing.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00119(i, r) = to_real(vga(i, r) * 0.0L + sum_real(t.size(2), [&](int32_t k) {
                                   return strict_quotient(vga(i, r) * vga(k, r), C1::C00043(r), code);
                                 }));
  formula_end("S00098", "C00119", code, err);
}

// S00099: C00120.  Reads VGA.  Writes C00120(r).
void S00099(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00099", "C00120", flag, err)) return;
  const WideOf vga{C1::C00042};
  // The total runs over the first index and leaves one value for each r: 30 and 70 give 100.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00120(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return vga(i, r); }));
  formula_end("S00099", "C00120", 0, err);
}

// S00100: C00121.  Reads VGA GOVEXP.  Writes C00121(i,r); strict division.
void S00100(const SetTables& t, char flag, Chr err) {
  int32_t code = 0;
  if (!formula_begin("S00100", "C00121", flag, err)) return;
  const WideOf vga{C1::C00042};
  // The two leading VGA terms cancel, which leaves the sum. The minus is applied to the dividend
  // before the division, so for 30 and 70 over 100 the first row is -9 - 21 = -30. A zero divisor
  // still yields +1.0 per term, as the replacement value ignores the sign of the dividend.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00121(i, r) = to_real(-vga(i, r) + vga(i, r) + sum_real(t.size(2), [&](int32_t k) {
                                   return strict_quotient(-(vga(i, r) * vga(k, r)), C1::C00043(r),
                                                          code);
                                 }));
  formula_end("S00100", "C00121", code, err);
}

// S00101: C00122.  Reads VGA.  Writes C00122(r).
void S00101(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00101", "C00122", flag, err)) return;
  const WideOf vga{C1::C00042};
  // The negative of C00120, with the minus inside each term.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00122(r) = to_real(sum_real(t.size(2), [&](int32_t i) { return -vga(i, r); }));
  formula_end("S00101", "C00122", 0, err);
}

// S00102: C00123.  Reads VIGA VIGM C00029 GMSHR C00112 VGA GOVEXP.  Writes
// C00123(i,r); strict division.
void S00102(const SetTables& t, char flag, Chr err) {
  int32_t code = 0;
  if (!formula_begin("S00102", "C00123", flag, err)) return;
  const WideOf viga{C1::C00009}, vigm{C1::C00019}, c29{C1::C00029}, gmshr{C1::C00071},
      c112{C1::C00112}, vga{C1::C00042};
  // Needs C00112 from S00091. Under the sum the difference is taken at k but VGA at i, so the
  // indices cannot be exchanged. With a difference of 2, vga(i) = 30, a divisor of 100 and gmshr =
  // 0.25, one k adds 0.75 * (-60 / 100) = -0.45. The factor is applied after the strict division,
  // so for a zero divisor the term is 0.75, not 1.0.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00123(i, r) = to_real(
          (viga(i, r) - vigm(i, r)) * (1.0L - c29(i)) * (1.0L - gmshr(i, r)) + c112(i, r) +
          sum_real(t.size(2), [&](int32_t k) {
            return (1.0L - gmshr(i, r)) *
                   strict_quotient(-((viga(k, r) - vigm(k, r)) * vga(i, r)), C1::C00043(r), code);
          }));
  formula_end("S00102", "C00123", code, err);
}

// S00103: C00124.  Reads C00113 VIGA VIGM C00029 GMSHR VGA GOVEXP.  Writes
// C00124(i,r); strict division.
void S00103(const SetTables& t, char flag, Chr err) {
  int32_t code = 0;
  if (!formula_begin("S00103", "C00124", flag, err)) return;
  const WideOf viga{C1::C00009}, vigm{C1::C00019}, c29{C1::C00029}, gmshr{C1::C00071},
      c113{C1::C00113}, vga{C1::C00042};
  // Needs C00113 from S00092. The weight on the difference at i complements the one in S00102:
  // with c29 = 0.5 and gmshr = 0.25 it is 0.5 * 0.25 + 0.5 = 0.625 here and 0.5 * 0.75 = 0.375
  // there, together 1. The factors before the quotients, gmshr and 1 - gmshr, add up to 1 as well,
  // so the weights in both formulas must change together.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00124(i, r) = to_real(
          c113(i, r) + (viga(i, r) - vigm(i, r)) * ((1.0L - c29(i)) * gmshr(i, r) + c29(i)) +
          sum_real(t.size(2), [&](int32_t k) {
            return gmshr(i, r) *
                   strict_quotient(-((viga(k, r) - vigm(k, r)) * vga(i, r)), C1::C00043(r), code);
          }));
  formula_end("S00103", "C00124", code, err);
}

// S00104: C00125.  Reads VIGA VIGM.  Writes C00125(r).
void S00104(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00104", "C00125", flag, err)) return;
  const WideOf viga{C1::C00009}, vigm{C1::C00019};
  // Each difference is formed first and then negated: 12 - 10 and 7 - 4 give -2 - 3 = -5. S00107
  // adds to this total.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00125(r) =
        to_real(sum_real(t.size(2), [&](int32_t i) { return -(viga(i, r) - vigm(i, r)); }));
  formula_end("S00104", "C00125", 0, err);
}

// S00105: C00126.  Reads C00123 VDGA VDGM C00029 GMSHR VGA GOVEXP.  Writes
// C00126(i,r); strict division.
void S00105(const SetTables& t, char flag, Chr err) {
  int32_t code = 0;
  if (!formula_begin("S00105", "C00126", flag, err)) return;
  const WideOf vdga{C1::C00008}, vdgm{C1::C00020}, c29{C1::C00029}, gmshr{C1::C00071},
      c123{C1::C00123}, vga{C1::C00042};
  // Continues from C00123, so S00102 must have run. Compared with that formula, the separate c29
  // term has moved to this side: for c29 = 0.5 and gmshr = 0.25 the weight is 0.5 * 0.75 + 0.5 =
  // 0.875.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00126(i, r) = to_real(
          c123(i, r) +
          (vdga(i, r) - vdgm(i, r)) * ((1.0L - c29(i)) * (1.0L - gmshr(i, r)) + c29(i)) +
          sum_real(t.size(2), [&](int32_t k) {
            return (1.0L - gmshr(i, r)) *
                   strict_quotient(-((vdga(k, r) - vdgm(k, r)) * vga(i, r)), C1::C00043(r), code);
          }));
  formula_end("S00105", "C00126", code, err);
}

// S00106: C00127.  Reads VDGA VDGM C00029 GMSHR C00124 VGA GOVEXP.  Writes
// C00127(i,r); strict division.
void S00106(const SetTables& t, char flag, Chr err) {
  int32_t code = 0;
  if (!formula_begin("S00106", "C00127", flag, err)) return;
  const WideOf vdga{C1::C00008}, vdgm{C1::C00020}, c29{C1::C00029}, gmshr{C1::C00071},
      c124{C1::C00124}, vga{C1::C00042};
  // Continues from C00124 of S00103 and takes the remaining weight, 0.5 * 0.25 = 0.125 for the
  // same numbers, so the weights in S00105 and S00106 again add up to 1. The addition to C00124
  // sits between the product and the sum, and that order settles the rounding.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00127(i, r) = to_real(
          (vdga(i, r) - vdgm(i, r)) * (1.0L - c29(i)) * gmshr(i, r) + c124(i, r) +
          sum_real(t.size(2), [&](int32_t k) {
            return gmshr(i, r) *
                   strict_quotient(-((vdga(k, r) - vdgm(k, r)) * vga(i, r)), C1::C00043(r), code);
          }));
  formula_end("S00106", "C00127", code, err);
}

// S00107: C00128.  Reads C00125 VDGA VDGM.  Writes C00128(r).
void S00107(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00107", "C00128", flag, err)) return;
  const WideOf c125{C1::C00125}, vdga{C1::C00008}, vdgm{C1::C00020};
  // Carries on the total from S00104: with C00125 at -5 and differences of 1 and 3, the result is
  // -5 - 1 - 3 = -9.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00128(r) = to_real(
        c125(r) + sum_real(t.size(2), [&](int32_t i) { return -(vdga(i, r) - vdgm(i, r)); }));
  formula_end("S00107", "C00128", 0, err);
}

// S00108: C00129.  Reads EY VPA.  Writes C00129(r).
void S00108(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00108", "C00129", flag, err)) return;
  const WideOf ey{C1::C00082}, vpa{C1::C00040};
  // An EY above 1 makes the contribution positive: ey = 1.2 and vpa = 10 give -((1 - 1.2) * 10) =
  // 2. Together with C00131, which takes the EY part, the two add up to minus the sum of VPA.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00129(r) = to_real(
        sum_real(t.size(2), [&](int32_t i) { return -((1.0L - ey(i, r)) * vpa(i, r)); }));
  formula_end("S00108", "C00129", 0, err);
}

// S00109: C00130.  Reads EP VPA.  Writes C00130(i,r).
void S00109(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00109", "C00130", flag, err)) return;
  const WideOf ep{C1::C00083}, vpa{C1::C00040};
  // In EP the summed k comes first and the row i of the result second; reversing them would read
  // the transposed entries. For a single element with ep = -0.5 and vpa = 10 the value is 5 - 10 =
  // -5. The last VPA term is subtracted once, after the sum.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00130(i, r) = to_real(
          sum_real(t.size(2), [&](int32_t k) { return -(ep(k, i, r) * vpa(k, r)); }) - vpa(i, r));
  formula_end("S00109", "C00130", 0, err);
}

// S00110: C00131.  Reads EY VPA.  Writes C00131(r).
void S00110(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00110", "C00131", flag, err)) return;
  const WideOf ey{C1::C00082}, vpa{C1::C00040};
  // The counterpart of C00129: ey = 1.2 and vpa = 10 give -12 here against +2 there, together -10.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00131(r) =
        to_real(sum_real(t.size(2), [&](int32_t i) { return -(ey(i, r) * vpa(i, r)); }));
  formula_end("S00110", "C00131", 0, err);
}

// S00111: C00132.  Reads VDPA VDPM EY.  Writes C00132(r).
void S00111(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00111", "C00132", flag, err)) return;
  const WideOf vdpa{C1::C00006}, vdpm{C1::C00018}, ey{C1::C00082};
  // Uses the weight 1 - EY from S00108 on the difference of VDPA and VDPM instead of on VPA. A
  // difference of 2 with ey = 1.2 contributes -(2 * -0.2) = 0.4.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    C1::C00132(r) = to_real(sum_real(t.size(2), [&](int32_t i) {
      return -((vdpa(i, r) - vdpm(i, r)) * (1.0L - ey(i, r)));
    }));
  formula_end("S00111", "C00132", 0, err);
}

// S00112: C00133.  Reads VDPA VDPM EP C00029.  Writes C00133(i,r).
void S00112(const SetTables& t, char flag, Chr err) {
  if (!formula_begin("S00112", "C00133", flag, err)) return;
  const WideOf vdpa{C1::C00006}, vdpm{C1::C00018}, ep{C1::C00083}, c29{C1::C00029};
  // The sum reads the differences at k and EP with k first, as in S00109, while the final term
  // uses the difference at i, scaled by C00029(i). For a single element with a difference of 4, ep
  // = -0.5 and c29 = 0.25, the result is 2 - 1 = 1.
  for (int32_t r = 1, nr = t.size(1); r <= nr; ++r)
    for (int32_t i = 1, ni = t.size(2); i <= ni; ++i)
      C1::C00133(i, r) = to_real(sum_real(t.size(2), [&](int32_t k) {
                                   return -((vdpa(k, r) - vdpm(k, r)) * ep(k, i, r));
                                 }) -
                                 (vdpa(i, r) - vdpm(i, r)) * c29(i));
  formula_end("S00112", "C00133", 0, err);
}

}  // namespace qm
