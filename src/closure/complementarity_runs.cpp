// Complementarity runs: ZVCPPR, ZVCPSI, ZVCPRS.
#include "closure/complementarity_runs.hpp"

#include <algorithm>

#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

// After this SVMETH is blank and SVMSTS holds zeros, so the driver must copy the method settings
// in again before ZVCPPR("accurate") hands them out.
void CPRUNW::reset() {
  SVMETH = " ";
  SVNMSO = 1;
  SVMSTS[0] = SVMSTS[1] = SVMSTS[2] = 0;
  SVAUTO = 0;
  KPNSUB = KPNPAS = KPSTEP = KPEXTR = KPWRTR = 0;
  CPVRSL = 0;
  CPCASE = 0;
  CPSLEN = 1.0;
  CPDONE = 0.0;
  STEPW = CompStepWords{};
}

// The "approx" branch overwrites the caller's method words with a single Euler solution; the
// "accurate" branch puts them back, the method from the SV words and the rest from the KP words.
// An "approx" call with attempt 1 must therefore come before any "accurate" call, or npass comes
// back as 0.
void ZVCPPR(CChr which, int32_t nsteps, int32_t noacc, Chr method, int32_t nsubint,
            int32_t& nmsol, int32_t dmstsl, int32_t* mstsl, int32_t& npass, int32_t& extrap,
            int32_t& autoac, int32_t& neweq, int32_t dws1, int32_t dws2, int32_t& wrtr,
            int32_t levres, int32_t oldeq, int32_t attempt, Chr err) {
  using namespace CPRUNW;
  if (eq(which, "approx")) {
    if (attempt == 1) {
      if (oldeq != 0) {
        KQTO1(R"(\n \%\% Cannot use existing Equations and BCV file\n%t.)",
              "   when model contains complementarities", 0, err);
        if (failed(err, "ZVCPPR")) return;
        error_return("E-Using old Eq/BCV not allowed with complementarities", "ZVCPPR", err);
        return;
      }
      if (levres == 0) {
        KQTOG("t", 0, R"(\n \%\% You must calculate levels results \n%s.)",
              R"(\n  Remove "levels results = no ;" statement from CMF file.)", R"(\x)",
              "   when model contains complementarities", " ", " ", 0, 0, 0.0f, 0.0f, err);
        if (failed(err, "ZVCPPR")) return;
        error_return("E-Ignoring levels results not allowed with complementarities", "ZVCPPR",
                     err);
        return;
      }
      // Kept on the first attempt only: on later ones the arguments may already hold the Euler
      // values set below.
      KPNSUB = nsubint;
      KPNPAS = npass;
      KPSTEP = 0;
      // Multi-step solutions of 2, 4 and 6 steps give KPSTEP = 12, which becomes the Euler step
      // count when nsteps is -1 or 0.
      for (int32_t k = 1; k <= nmsol && k <= dmstsl; ++k) KPSTEP += mstsl[k - 1];
      KPEXTR = extrap;
      KPWRTR = wrtr;
    }
    method.assign("euler");
    nmsol = 1;
    if (noacc == 0) npass = 1;
    mstsl[0] = nsteps > 0 ? nsteps : KPSTEP;
    autoac = 0;
    extrap = 0;
    // The flag is cleared only when an accurate run follows, which gets it back from KPWRTR, and
    // neither DWS word is set.
    if (dws1 == 0 && dws2 == 0 && noacc == 0) wrtr = 0;
    KQTO2(R"(\n ===> Beginning approximate %t run (%i-step Euler).)", R"(\x)", "complementarity",
          " ", mstsl[0], 0, err);
    if (failed(err, "ZVCPPR")) return;
    return;
  }
  if (eq(which, "accurate")) {
    method.assign(SVMETH);
    nmsol = SVNMSO;
    // The second bound is the size of SVMSTS.
    for (int32_t k = 1; k <= dmstsl && k <= 3; ++k) mstsl[k - 1] = SVMSTS[k - 1];
    autoac = SVAUTO;
    npass = KPNPAS;
    extrap = KPEXTR;
    wrtr = KPWRTR;
    neweq = 0;
    KQTO(R"(\n ===> Beginning accurate complementarity calculation.\n)", err);
    if (failed(err, "ZVCPPR")) return;
    return;
  }
  internal_error("E-Unexpected WHICH", "ZVCPPR", err);
}

// Reads the whole simulation's shocks into shock, then scales them in place. They lie packed in
// variable order, shk(v) values for variable v, and p counts those already passed.
void ZVCPSI(int32_t swkun, int32_t numvc, Arr<const int32_t> shk, const CharArray& cvtype,
            int32_t mmshk, int32_t tshock, float* shock, double start, double length,
            Arr<const int32_t>, Chr err) {
  KQREW(swkun, err);
  if (failed(err, "ZVCPSI")) return;
  Text<4> work;
  POSFIL(swkun, "SHOC", work, err);
  if (failed(err, "ZVCPSI")) return;
  int32_t n = 0;
  Text<4> tagwork;
  R1R1BD(swkun, mmshk, "MMSHK", shock, 1, n, "    ", tagwork, err);
  if (failed(err, "ZVCPSI")) return;
  int64_t p = 0;
  for (int32_t v = 1; v <= numvc; ++v) {
    const int32_t s = shk(v);
    const char type = cvtype(v).at(1);
    if (s > 0 && p + s > mmshk) break;  // the assertion below reports it
    for (int32_t i = 1; i <= s; ++i) {
      float& x = shock[p + i - 1];
      if (type == 'p') {
        // d is the level before the subinterval on a base of 100. A 20 percent shock with start
        // 0.5 and length 0.25 gives d = 110 and a shock of 5 / 110, about 4.545 percent. A shock
        // of -200 with start 0.5 gives d = 0, which cannot be divided by.
        const double d = static_cast<double>(x) * start + 100.0;
        if (d == 0.0) {
          KQTO2(R"(\n Error partitioning shock.)", R"(\n Levels value is zero before this subinterval.)",
                " ", " ", 0, 0, err);
          if (failed(err, "ZVCPSI")) return;
          error_return("E-Partition shock error", "ZVCPSI", err);
          return;
        }
        x = static_cast<float>(static_cast<double>(x) * length * 100.0 / d);
      } else if (type == 'c') {
        // A change shock splits in proportion to length, whatever start is; type "n" below keeps
        // its value unscaled.
        x = static_cast<float>(static_cast<double>(x) * length);
      } else if (type != 'n') {
        error_return("E-Cannot shock this type of variable", "ZVCPSI", err);
        return;
      }
    }
    p += s;
  }
  // A total beyond int32 is passed as -1, because a plain cast could wrap round to a number that
  // matches tshock.
  TSTEQI(static_cast<int32_t>(p > INT32_MAX ? -1 : p), tshock, "E 1 150", err);
  if (failed(err, "ZVCPSI")) return;
}

namespace {

// End-of-step fraction from the completed fraction and CPSLEN, the step cut
// at the end of the subinterval.
void end_of_step(double& cpslen, double done, double& eos) {
  eos = done + cpslen;
  // With done 0.9 and cpslen 0.25 the step is cut to 0.1 and ends at exactly 1.
  if (eos > 1.0) {
    cpslen = 1.0 - done;
    eos = 1.0;
  }
  // Absorbs rounding: ten steps of 0.1 add up to slightly less than 1 in double.
  if (eos >= static_cast<double>(0.9999995f)) eos = 1.0;
}

}  // namespace

// An accepted step (redo 0) moves done forward and returns to the standard length. A redone step
// leaves done alone and changes only the length, so the repeat starts from the same point.
void ZVCPRS(int32_t redo, int32_t& lengthen, int32_t noacc, int32_t nsubto, int32_t& heldfile,
            double& cpslen, double& done, double& eos, double stdlen, double& frac, float minfrac,
            int32_t smwflag, int32_t& smwcount, int32_t smwunit, Arr<const int32_t> debg,
            Chr err) {
  if (redo == 0) {
    lengthen = 0;
    done += cpslen;
    // Once done reaches 1 no step is left, and cpslen and eos keep their last values.
    if (done < 1.0) {
      cpslen = stdlen;
      end_of_step(cpslen, done, eos);
    }
    return;
  }
  const double old = cpslen;
  const double f = frac;
  if (lengthen == 0) {
    // The floor minfrac keeps the step from collapsing: stdlen 0.1, f 0.02 and minfrac 0.05 give
    // 0.005. Debug option 190 scales the old length instead, with no floor.
    cpslen = debg(190) != 0 ? old * f : std::max(f, static_cast<double>(minfrac)) * stdlen;
  } else if (old >= static_cast<double>(0.001f)) {
    // The growth factor rises as the step gets smaller, so tiny steps recover in fewer redos:
    // 0.002 becomes 0.00202, but 0.00005 becomes 0.0000575.
    cpslen = old * static_cast<double>(1.01f);
  } else if (old >= static_cast<double>(0.0001f)) {
    cpslen = old * static_cast<double>(1.08f);
  } else if (old >= static_cast<double>(0.00001f)) {
    cpslen = old * static_cast<double>(1.15f);
  } else {
    cpslen = old * static_cast<double>(1.3f);
  }
  end_of_step(cpslen, done, eos);
  // Must follow end_of_step, which may have cut cpslen. When lengthening, the earlier fraction is
  // carried along: f = 0.5 and a growth of 1.01 give 0.505.
  frac = cpslen / old;
  if (lengthen != 0) frac *= f;
  KQTO(R"(\n (Redoing this step to change state more gradually.))", err);
  if (failed(err, "ZVCPRS")) return;
  KQTOG("t", 0, R"( Have completed %r of the approximate run so far.)",
        R"(\n Will have done %r by the end of this (redone) step.\n)", R"(\x)", " ", " ", " ", 0,
        0, static_cast<float>(done), static_cast<float>(eos), err);
  if (failed(err, "ZVCPRS")) return;
  if (debg(188) != 0) {
    KQTOG("t", 0, R"(  [CPSLEN=%r.])", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
          static_cast<float>(cpslen), 0.0f, err);
    if (failed(err, "ZVCPRS")) return;
  }
  // Count and file position go back together, so the redone step starts its submatrix records
  // afresh.
  if (smwflag != 0) {
    smwcount = 0;
    KQREW(smwunit, err);
    if (failed(err, "ZVCPRS")) return;
  }
  // Subtotals stop the run here only when no accurate run follows; otherwise the redo goes ahead.
  if (nsubto > 0 && noacc != 0) {
    KQTOG("t", 0, R"(\%\% Because are redoing this step, can no longer)",
          R"(\n   continue since cannot report the %i subtotals\n%t)", R"(\x)",
          "   results you requested. [See section 16.5.6 of KQD-3.]", " ", " ", nsubto, 0, 0.0f,
          0.0f, err);
    if (failed(err, "ZVCPRS")) return;
    KQTO(" Rerun this, omitting the subtotal statements.", err);
    if (failed(err, "ZVCPRS")) return;
    KQTO2(R"( Alternatively, suppress redoing of steps by including the)",
          R"(\n  statement "complementarity redo_steps = no ;"\n%t)",
          "  (see section 16.6 of KQD-3) in your Command file.", " ", 0, 0, err);
    if (failed(err, "ZVCPRS")) return;
    KQTO2(R"(  If so, you should include variable $del_Comp)",
          R"(   (see section 16.7.2 of KQD-3) in one subtotal\n%t)",
          "   if you want to decompose the cumulative result.", " ", 0, 0, err);
    if (failed(err, "ZVCPRS")) return;
    error_return("E-Subtotals not compatible with redoing step", "ZVCPRS", err);
    return;
  }
  if (noacc != 0) heldfile = 0;
}

}  // namespace qm
