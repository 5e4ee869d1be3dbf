// The model's formula routines S00001 .. (one per FORMULA statement, in
// statement order), in the two argument lists of model/formulas/sweep.hpp.
// Each: the check before (KQAPRW; whatever the flag says), nothing more
// when its flag is "n", the loop nest storing its coefficient's elements,
// the check after; the trace-back line of the routine on every "E".
#pragma once

#include "model/formulas/sweep.hpp"

namespace qm {

// Group 2 (model/formulas/group02.cpp), plain form.
void S00001(const generated::SetTables& t, char flag, Chr err);
// Like S00001, sets the ratio to 1 for each r and is an initial step, so later sweeps leave the
// stored value alone.
void S00002(const generated::SetTables& t, char flag, Chr err);
// Fills the part of VFA reached through map 5; S00004 fills the part reached through map 3. Both
// must run before S00006, which sums VFA over the whole of set 4.
void S00003(const generated::SetTables& t, char flag, Chr err);
void S00004(const generated::SetTables& t, char flag, Chr err);
// Maps twice: if map(5,i) is 7, the value goes to VOA at map(2,7).
void S00005(const generated::SetTables& t, char flag, Chr err);
void S00006(const generated::SetTables& t, char flag, Chr err);
// VDM is the divisor of S00022 to S00024 and a term of S00010 and S00040, so it comes before them.
void S00007(const generated::SetTables& t, char flag, Chr err);
void S00008(const generated::SetTables& t, char flag, Chr err);
// VOM is built in three parts, here and in S00010 and S00011, each through its own maps. S00040
// computes VOW separately and does not read it.
void S00009(const generated::SetTables& t, char flag, Chr err);
void S00010(const generated::SetTables& t, char flag, Chr err);
void S00011(const generated::SetTables& t, char flag, Chr err);
void S00012(const generated::SetTables& t, char flag, Chr err);
void S00013(const generated::SetTables& t, char flag, Chr err);
void S00014(const generated::SetTables& t, char flag, Chr err);
void S00015(const generated::SetTables& t, char flag, Chr err);
// VPA and VGA go into one running total. Splitting this into two sums could change the rounding of
// the result.
void S00016(const generated::SetTables& t, char flag, Chr err);
// Copies INCOME in initial sweeps only, so INC keeps that value while S00016 goes on recalculating
// INCOME. It must follow S00016.
void S00017(const generated::SetTables& t, char flag, Chr err);

// Group 3 (model/formulas/group03.cpp); dividing form where a default
// division occurs.
void S00018(const generated::SetTables& t, char flag, Chr err);
// With VXWD 90 and VIWS 100 the result is 0.9. DFNBZ serves only the closing report, where its
// count is passed as 0.
void S00019(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// Needs VTWR from S00018: with VXWD 90 and VIWS 100, VTWR is 10 and the share is 0.1.
void S00020(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00021(const generated::SetTables& t, char flag, Chr err);
// The divisor VDM has no j index. If VDFM sums to 5 over j, VDPM is 3 and VDGM is 2, VDM is 10 and
// the shares of S00022 to S00024 add up to 1.
void S00022(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00023(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00024(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// S00025 to S00027 repeat the pattern of S00022 to S00024 with VIM from S00008 as divisor.
void S00025(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00026(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00027(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00028(const generated::SetTables& t, char flag, Chr err);
// If VOA sums to 50 over set 9 and VDEP is 20, NETINV is 30. S00030, S00038 and S00049 read it.
void S00029(const generated::SetTables& t, char flag, Chr err);
void S00030(const generated::SetTables& t, char flag, Chr err);
// VST is added once per (i,r), outside the sum over s. S00032 and S00033 then total VXW by r and
// by i.
void S00031(const generated::SetTables& t, char flag, Chr err);
void S00032(const generated::SetTables& t, char flag, Chr err);
void S00033(const generated::SetTables& t, char flag, Chr err);
// Sums the second argument of VIWS, whereas S00031 sums the third argument of VXWD.
void S00034(const generated::SetTables& t, char flag, Chr err);
void S00035(const generated::SetTables& t, char flag, Chr err);
void S00036(const generated::SetTables& t, char flag, Chr err);
void S00037(const generated::SetTables& t, char flag, Chr err);
void S00038(const generated::SetTables& t, char flag, Chr err);
// Divides sums rather than summing quotients: VXWD of 1 and 3 over VXMD of 2 and 2 gives 4 / 4 =
// 1.
void S00039(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00040(const generated::SetTables& t, char flag, Chr err);
void S00041(const generated::SetTables& t, char flag, Chr err);
// The divisor covers only the set 6 places of VFA, not all of set 4, so the shares add up to 1
// over set 6.
void S00042(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00043(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00044(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00045(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00046(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// CONSHR divides each VPA by its total over set 2. It weights the sums in S00053, S00054, S00056
// and S00058.
void S00047(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
void S00048(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// With REGINV 50, NETINV 30 and VKB 970, the ratio is 50 / 1000 = 0.05.
void S00049(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// With a VOA sum of 50 and VDEP 20, the ratio is 50 / 30, about 1.67.
void S00050(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// Each of the five sums is held as a float before they are combined in Wide, so merging them could
// change the rounding.
void S00051(const generated::SetTables& t, char flag, Chr err);
void S00052(const generated::SetTables& t, char flag, Chr err);
// Fills every (i,k), the diagonal included, so S00054 must run afterwards to replace the diagonal.
void S00053(const generated::SetTables& t, char flag, Chr err);
// With ALPHA 0.5, CONSHR 0.25 and a weighted sum of 0.4, the diagonal becomes 1.0 - 0.4 - 2.0 =
// -1.4, where S00053 had left 0.6.
void S00054(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// Reads only the diagonal of APE, so it depends on S00054: 0.25 times -1.4 gives -0.35.
void S00055(const generated::SetTables& t, char flag, Chr err);
void S00056(const generated::SetTables& t, bool echo, char flag, float DFZBZ,
            float DFNBZ, Chr err);
// S00058 overwrites the same full range, so these zeros last only when S00058 is switched off.
void S00057(const generated::SetTables& t, char flag, Chr err);
// With EY 1.2, APE -1.4 and CONSHR 0.25, EP is -2.6 times 0.25, or -0.65.
void S00058(const generated::SetTables& t, char flag, Chr err);
// The zeros must come first, since S00060 stores only ones. Without them an element no longer
// positive would keep its old 1.
void S00059(const generated::SetTables& t, char flag, Chr err);
void S00060(const generated::SetTables& t, char flag, Chr err);
void S00061(const generated::SetTables& t, char flag, Chr err);
// D_VFA is indexed by set 2, so VFA is tested at map(3,i), the places S00004 writes.
void S00062(const generated::SetTables& t, char flag, Chr err);
void S00063(const generated::SetTables& t, char flag, Chr err);
// Relies on S00063 for the zeros, as S00060 does on S00059.
void S00064(const generated::SetTables& t, char flag, Chr err);

// Groups 4 and 5 (model/formulas/group04.cpp, group05.cpp), plain form.
void S00065(const generated::SetTables& t, char flag, Chr err);
// This argument list fits the plain slot of a GroupStep: run_group passes the tables, the flag and
// err, with no echo or division defaults.
void S00066(const generated::SetTables& t, char flag, Chr err);
void S00067(const generated::SetTables& t, char flag, Chr err);
void S00068(const generated::SetTables& t, char flag, Chr err);
void S00069(const generated::SetTables& t, char flag, Chr err);
void S00070(const generated::SetTables& t, char flag, Chr err);
void S00071(const generated::SetTables& t, char flag, Chr err);
void S00072(const generated::SetTables& t, char flag, Chr err);
void S00073(const generated::SetTables& t, char flag, Chr err);
void S00074(const generated::SetTables& t, char flag, Chr err);
void S00075(const generated::SetTables& t, char flag, Chr err);
void S00076(const generated::SetTables& t, char flag, Chr err);
void S00077(const generated::SetTables& t, char flag, Chr err);
void S00078(const generated::SetTables& t, char flag, Chr err);
void S00079(const generated::SetTables& t, char flag, Chr err);
void S00080(const generated::SetTables& t, char flag, Chr err);
void S00081(const generated::SetTables& t, char flag, Chr err);
void S00082(const generated::SetTables& t, char flag, Chr err);
void S00083(const generated::SetTables& t, char flag, Chr err);
void S00084(const generated::SetTables& t, char flag, Chr err);
void S00085(const generated::SetTables& t, char flag, Chr err);
void S00086(const generated::SetTables& t, char flag, Chr err);
void S00087(const generated::SetTables& t, char flag, Chr err);
void S00088(const generated::SetTables& t, char flag, Chr err);
void S00089(const generated::SetTables& t, char flag, Chr err);
void S00090(const generated::SetTables& t, char flag, Chr err);
void S00091(const generated::SetTables& t, char flag, Chr err);
void S00092(const generated::SetTables& t, char flag, Chr err);
void S00093(const generated::SetTables& t, char flag, Chr err);
void S00094(const generated::SetTables& t, char flag, Chr err);
void S00095(const generated::SetTables& t, char flag, Chr err);
void S00096(const generated::SetTables& t, char flag, Chr err);
void S00097(const generated::SetTables& t, char flag, Chr err);
void S00098(const generated::SetTables& t, char flag, Chr err);
void S00099(const generated::SetTables& t, char flag, Chr err);
void S00100(const generated::SetTables& t, char flag, Chr err);
void S00101(const generated::SetTables& t, char flag, Chr err);
void S00102(const generated::SetTables& t, char flag, Chr err);
void S00103(const generated::SetTables& t, char flag, Chr err);
void S00104(const generated::SetTables& t, char flag, Chr err);
void S00105(const generated::SetTables& t, char flag, Chr err);
void S00106(const generated::SetTables& t, char flag, Chr err);
void S00107(const generated::SetTables& t, char flag, Chr err);
void S00108(const generated::SetTables& t, char flag, Chr err);
void S00109(const generated::SetTables& t, char flag, Chr err);
void S00110(const generated::SetTables& t, char flag, Chr err);
void S00111(const generated::SetTables& t, char flag, Chr err);
void S00112(const generated::SetTables& t, char flag, Chr err);
void S00113(const generated::SetTables& t, char flag, Chr err);
void S00114(const generated::SetTables& t, char flag, Chr err);
void S00115(const generated::SetTables& t, char flag, Chr err);
void S00116(const generated::SetTables& t, char flag, Chr err);

}  // namespace qm
