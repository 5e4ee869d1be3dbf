// The reports of the accuracy of extrapolated results: the lines of the
// Extrapolation Accuracy (XAC) file, the summary of each subinterval
// (ZVEXSL), the legend and summary table shared with the UDC file
// (ZVWEXS), the summary over all subintervals (ZVWOAS) and the warning
// about convergence problems (ZVWMVE).
//
// Running judgement VNFGA (6 characters per result component of the
// cumulative column), kept between the calls of ZVEXSL for column 1:
//   1. character 2 holds the smallest linear figures so far, 4 the smallest
//      levels figures, 6 the combined code, each as char(48 + number);
//   2. characters 1, 3 and 5 hold what 2, 4 and 6 held before the current
//      subinterval;
//   3. only ZVEXSL for column 1 changes it, and forget_redone_judgement
//      when a subinterval is redone; ZVWOAS reads 2, 4 and 6.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

inline constexpr int32_t kLmmres = 18;
inline constexpr int32_t kLmmfig = 20;

// The value field of 15 of the XAC file: six significant figures, fixed
// form followed by four blanks for 0.1 <= |x| < 10^6 (after rounding),
// otherwise d.ddddddE+dd, right-justified.
std::string xac_value_field(float x);

// The combined code over subintervals of a previous combined code p and a
// current code c (both 1..18).
int32_t combine_accuracy_codes(int32_t p, int32_t c);

// ZVWEXS: the legend of codes 3..18 and the summary table of one set of
// counts.
//
//   dest      in   "t" terminal, "b" terminal and the unit
//   unit      in   the unit (with "b")
//   m         in   the machine figures M
//   legend    in   write the legend (to the unit, one record per line)
//   summary   in   write the summary table (through the formatter)
//   lmmres    in   18, else "E-Dim error"
//   counts    in   (1..18) results per code
//   minfig    in   (1..18) smallest linear figures per code
//   texts     out  (1..18) the code texts, 3 characters each
//   lmmfig    in   capacity of figs (at least m, else "E-Dim error")
//   figs      in   (0..lmmfig) results per number of linear figures
void ZVWEXS(CChr dest, int32_t unit, int32_t m, bool legend, bool summary, int32_t lmmres,
            Arr<const int32_t> counts, Arr<const int32_t> minfig, CharArray& texts,
            int32_t lmmfig, Arr<const int32_t> figs, Chr err);

// The reported results of the variables that have results.
struct ReportedResults {
  int32_t nvres = 0;               // variables with results
  Arr<const int32_t> ncomp;        // (1..nvres) result components of each variable
  const CharArray* names = nullptr;  // (1..nvres) names, 15 characters
  const CharArray* types = nullptr;  // (1..nvres) type letters ("p" percentage change)
  Arr<int32_t> nrep;               // (1..nvres) reported components (re-read by ZVEXSL)
  int32_t mmlist = 0;              // capacity of slxlst
  int32_t* tsxlst = nullptr;       // entries of slxlst in use (re-read by ZVEXSL)
  Arr<int32_t> slxlst;             // (1..mmlist) reported components of partly reported variables
};

// ZVEXSL: judges and reports one solution column of a subinterval.
//
//   xacun, xacflg  in  the XAC file's unit and flag
//   maxsol, nsol   in  3 and the number of solutions (2 or 3)
//   mstsl          in  (1..3) step counts
//   mstsol         in  (1..mbncol, 1..mmsbt+1, 1..3) the multi-step solutions
//   extsol         in  (1..mbncol) the extrapolated column
//   res            in/out the reported results (re-read when reread)
//   method         in  "gragg", "midpt", "euler"
//   r              in/out required figures, clamped into 0..M
//   swkun, reread  in  the shock work file, and whether to re-read "SLXR"
//   ksint, nsubin  in  the subinterval and the number of subintervals
//   lmmres, codes  out (1..18) code counts of column 1 (three solutions)
//   lmmfig, levs   out (0..M) levels-figure counts of column 1
//   autoacc        in  automatic accuracy
//   mvxtpc         out (1..) "b" for a component judged "OD!" with 0 figures
//   mmsbt, nsubto  in  subtotal columns allocated and asked for
//   col            in  the column: 1 cumulative, 1+t subtotal t
//   vnfga          in/out (1..) the running judgement (column 1 only)
//   debg           in  the debug table (option 164: write subtotal columns)
void ZVEXSL(int32_t xacun, bool xacflg, int32_t maxsol, int32_t nsol, Arr<const int32_t> mstsl,
            int32_t mbncol, Arr<const float> mstsol, Arr<const float> extsol,
            ReportedResults& res, CChr method, int32_t& r, int32_t swkun, bool reread,
            int32_t ksint, int32_t nsubin, int32_t lmmres, Arr<int32_t> codes, int32_t lmmfig,
            Arr<int32_t> levs, bool autoacc, CharArray& mvxtpc, int32_t mmsbt, int32_t nsubto,
            int32_t col, CharArray& vnfga, Arr<const int32_t> debg, Chr err);

// A subinterval judged not accurate enough is redone: its judgement is
// taken back out of VNFGA (characters 2, 4 and 6 get again what 1, 3 and 5
// kept), so that the overall summary judges only the subintervals kept.
void forget_redone_judgement(CharArray& vnfga);

// ZVWOAS: the accuracy summary of the overall results, from VNFGA.
// codes (1..lmmres) and figs (0..lmmfig) are work arrays of the caller.
void ZVWOAS(int32_t xacun, bool xacflg, int32_t nsol, bool autoacc, const ReportedResults& res,
            int32_t mbncol, const CharArray& vnfga, int32_t lmmres, Arr<int32_t> codes,
            int32_t lmmfig, Arr<int32_t> figs, Chr err);

// ZVWMVE: the warning about convergence problems (mvsint(k) > 0 names the
// subinterval of component k's problem); leaves "W-Convergence problems"
// when one was reported.
void ZVWMVE(int32_t nvres, const CharArray& names, Arr<const int32_t> ncomp, int32_t zpcol,
            Arr<const int32_t> mvsint, Chr err);

}  // namespace qm
