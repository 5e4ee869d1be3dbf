// The main program's complementarity phases over the run's own tables.
#include "driver/complementarity_phases.hpp"

#include <algorithm>

#include "closure/complementarity_runs.hpp"
#include "closure/complementarity_setup.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/levels_results.hpp"
#include "driver/model_state.hpp"
#include "driver/phases_environment.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "Main Program";

Arr<const int32_t> debug_options() { return Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize); }

// The component counts of the model's variables (1..NUMVC), in 64 bits
// and checked before they are used as sizes.
bool variable_sizes(const VariableTables& vc, std::vector<int32_t>& size, Chr err) {
  // At least one entry is kept even when NUMVC is 0, so the vector is never empty; on failure it
  // may be left partly filled, and callers must not use it.
  size.assign(static_cast<size_t>(std::max(vc.NUMVC, 1)), 0);
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    // The count is the product of the sizes of the variable's argument sets. Over sets of 3 and 4
    // elements it is 12; a variable without arguments keeps the starting 1.
    int64_t n = 1;
    for (int32_t k = 1; k <= vc.VNIN(v); ++k) {
      // The argument sets of v lie side by side in VSTN from VSTNST(v): with VSTNST(v) = 5 the
      // second argument is at 6. A position outside VSTN gives set number 0, which the next test
      // rejects, so neither VSTN nor SSZ is read out of range.
      const int64_t at = int64_t{vc.VSTNST(v)} + k - 1;
      const int32_t st = at >= 1 && at <= vc.VSTN.size() ? vc.VSTN(at) : 0;
      if (st < 1 || st > JVINC5::SSZ.size()) {
        internal_error("E-Unexpected variable size", kWho, err);
        return false;
      }
      n *= JVINC5::SSZ(st);
    }
    if (n < 0 || n > INT32_MAX) {
      internal_error("E-Unexpected variable size", kWho, err);
      return false;
    }
    // Variables are numbered from 1 but the vector from 0, hence v - 1 here and in the readers of
    // this vector.
    size[static_cast<size_t>(v - 1)] = static_cast<int32_t>(n);
  }
  return true;
}

}  // namespace

// Fills c with pointers and views into m, e and the shared tables, so little is copied. c also
// points into itself (both stelst members hold the address of c.known), so after this call c must
// stay where it is and not be copied or moved to another object.
void complementarity_tables(const ModelTables& m, EnvironmentSetup& e, int32_t swkun,
                            ComplementarityTables& c, Chr err) {
  using namespace JVINC5;
  // The closure (ZVEN) and the simulation tables of the memory plan must be
  // in place: the checks read and change them.
  if (e.NUMVC < 1 || e.sizes.size() < e.NUMVC || e.offsets.size() < e.NUMVC ||
      e.exocounts.size() < e.NUMVC || e.endcounts.size() < e.NUMVC ||
      e.shkcounts.size() < e.NUMVC || !BGSET1.allocated() || !SBSET1.allocated() ||
      MMLIST < 1 || MMSHK < 1 || MMCOMP < 1 || !SSZ.allocated()) {
    internal_error("E-Complementarity tables not set up", kWho, err);
    return;
  }
  // This has to run before t.vncomp takes the vector's data pointer below, because filling the
  // vector can reallocate it.
  if (!variable_sizes(m.vc, c.vncomp, err)) return;
  // The element status of the sets, as the environment's choices use it.
  const ArgumentTables a = model_set_tables();
  // A private copy with one entry per set, and at least one entry in all. A set beyond the end of
  // the status table, or any set when there is no table, gets "u", so the checks can index every
  // set up to MMNST.
  c.known.allocate(1, {std::max(MMNST, 1)});
  for (int32_t s = 1; s <= std::max(MMNST, 1); ++s)
    c.known(s).assign(a.STELST != nullptr && s <= a.STELST->size() ? (*a.STELST)(s) : CChr("u"));

  CompModelTables& t = c.t;
  t.mmnst = MMNST;
  t.SSZ = &SSZ;
  t.stnm = &STNM;
  t.stelst = &c.known;
  t.elad = ELAD.data();
  t.mmel = JVINC3::MMEL;
  t.stel = &JVINC3::STEL;
  t.numss = NUMSS;
  t.ssltsn = SSLTSN.data();
  t.ssbgsn = SSBGSN.data();
  t.ssmpst = SSMPST.data();
  t.dssmp = JVINC6::DSSMP;
  t.ssmp = JVINC6::SSMP.data();
  t.ncoef = m.cs.NUMCS;
  t.csnm = &m.cs.CSNM;
  t.csnarg = m.cs.CNIN.data();
  t.csarg1 = m.cs.CSTNST.data();
  t.csdif = m.cs.CSDI.data();
  t.dcsarg = static_cast<int32_t>(m.cs.CSTN.size());
  t.csargs = m.cs.CSTN.data();
  t.nvar = m.vc.NUMVC;
  t.vstat = &m.vc.VCST;
  t.vncomp = c.vncomp.data();
  t.vclev = m.vc.VCLV.data();

  CompSystem& y = c.sys;
  y.numvc = e.NUMVC;
  y.ncomp = Arr<const int32_t>(e.sizes.data(), e.sizes.shape());
  y.offset = Arr<const int32_t>(e.offsets.data(), e.offsets.shape());
  y.cvtype = &e.types;
  y.names = &e.names;
  y.nargs = e.nargs.data();
  y.dargs = static_cast<int32_t>(e.argsets.size());
  y.args = e.argsets.data();
  y.mmnst = MMNST;
  y.stelst = &c.known;
  y.ssz = SSZ.data();
  y.mmel = JVINC3::MMEL;
  y.stel = &JVINC3::STEL;
  y.exo = e.exocounts.view();
  y.endo = e.endcounts.view();
  y.shk = e.shkcounts.view();
  y.mmncol = MMNCOL;
  y.bgset1 = &BGSET1;
  y.sbset1 = &SBSET1;
  y.mmshk = MMSHK;
  y.tshock = &TSHOCK;
  y.shock = SHOCK.data();
  y.cmpwk1 = Arr<const int32_t>(CMPWK1.data(), CMPWK1.shape());

  CompClosureLists& l = c.lists;
  l.mmlist = MMLIST;
  l.texlst = &TEXLST;
  l.exlst = EXLST.view();
  l.tndlst = &TNDLST;
  l.endlst = ENDLST.view();
  l.tshlst = &TSHLST;
  l.shlst = SHLST.view();
  l.swkun = swkun;
}

// The order matters: ZVCPMS finds the work size, ALLRCM and ALLUCM take that size, and only then
// does ZVCPSC run. An error in one of the first three returns before the check, leaving STEPW and
// k as they were.
void complementarity_state_check(CChr action, const RunState& s, ComplementarityTables& c,
                                 ComplementarityCheck& k, Chr err) {
  const CompModelTables& t = c.t;
  int32_t maxsz = 0;
  ZVCPMS(maxsz, t.mmnst, t.SSZ->data(), t.ncoef, t.csnarg, t.dcsarg, t.csargs, err);
  if (failed(err, kWho)) return;
  ALLRCM("?", maxsz, err);
  if (failed(err, kWho)) return;
  ALLUCM("?", maxsz, err);
  if (failed(err, kWho)) return;
  CPRUNW::STEPW.cpslen = CPRUNW::CPSLEN;
  CPRUNW::STEPW.redo_steps = RUNOPT.CPREDO ? 1 : 0;
  // The levels arrays are read only by "acc", "end-subint" and "end".
  const float none = 0.0f;
  // The levels length is nonzero only when both arrays are given. Otherwise it is 0 and a missing
  // array is replaced by the address of the single float above, so ZVCPSC does not receive a null
  // pointer.
  const int32_t mmlval = k.pre != nullptr && k.post != nullptr ? JVINC5::MMLVAL : 0;
  ZVCPSC(action, k.step, s.NSUBIN, s.CPAPRX ? 1 : 0, s.AUTOAC ? 1 : 0, k.accepted, t, c.sys,
         JVINC5::CMPWK1.view(), c.lists, mmlval, k.pre != nullptr ? k.pre : &none,
         k.post != nullptr ? k.post : &none, k.slc, CPRUNW::STEPW, RUNOPT.CPSBFT,
         debug_options(), err);
  (void)failed(err, kWho);
}

void complementarity_closure_reset(EnvironmentSetup& e, Chr err) {
  using namespace JVINC5;
  // Besides the closure sizes, the arrays CPXNAP and CPSHAP must already be allocated, since the
  // reset is made from them.
  if (e.NUMVC < 1 || e.sizes.size() < e.NUMVC || !CPXNAP.allocated() || !CPSHAP.allocated()) {
    internal_error("E-Complementarity tables not set up", kWho, err);
    return;
  }
  ZVCPEP(MMNCOL, CPXNAP, CPSHAP, e.NUMVC, Arr<const int32_t>(e.sizes.data(), e.sizes.shape()),
         MMLIST, e.exocounts.view(), e.endcounts.view(), TEXLST, EXLST.view(), TNDLST,
         ENDLST.view(), e.shkcounts.view(), TSHLST, SHLST.view(), err);
  (void)failed(err, kWho);
}

void complementarity_step_control(RunState& s, bool& CPRDST, Chr err) {
  CompStepWords& w = CPRUNW::STEPW;
  // The statement executor keeps no data file open between statements and
  // this program has no submatrix work file: both words stay 0.
  int32_t held = 0, smwcount = 0;
  // ZVCPRS works on local copies of these two values, which are stored only after it succeeds; a
  // failure leaves CPDONE and CPNEXT unchanged. CPSLEN, CPSTLN and the step words are passed
  // directly and have no such protection.
  double done = CPRUNW::CPDONE, eos = s.CPNEXT;
  ZVCPRS(w.redo, w.lengthen, s.CPNOAC ? 1 : 0, s.NSUBTO, held, CPRUNW::CPSLEN, done, eos,
         s.CPSTLN, w.frac, RUNOPT.CPMINF, 0, smwcount, 0, debug_options(), err);
  if (failed(err, kWho)) return;
  CPRUNW::CPDONE = done;
  s.CPDONE = done;
  s.CPNEXT = eos;
  // Set only on success. On an error CPRDST keeps the caller's value, so the caller should clear
  // it first, as complementarity_checks does.
  CPRDST = w.redo != 0;
}

void start_approximate_words(const RunState& s, Chr) {
  CPRUNW::CPVRSL = 0;
  // The option array is indexed from 0 here, so option 182 is element 181.
  CPRUNW::CPCASE = ZVDEBG::DEBG[182 - 1] != 0 ? 0 : 1;
  // The whole structure is replaced, so redo_steps has to be set after this line or it would be
  // lost.
  CPRUNW::STEPW = CompStepWords{};
  CPRUNW::STEPW.redo_steps = RUNOPT.CPREDO ? 1 : 0;
  // With CPCASE at 0 both CPDONE and CPSLEN keep whatever values they had.
  if (CPRUNW::CPCASE != 0) {
    // The run starts with none of its length done. Four Euler steps give a step length of 0.25; a
    // step count of 0 or less gives 1.0, one step over the whole length, and avoids a division by
    // zero.
    CPRUNW::CPDONE = 0.0;
    // The approximate run is one pass of MSTSL(1) Euler steps.
    CPRUNW::CPSLEN = s.MSTSL[0] > 0 ? 1.0 / s.MSTSL[0] : 1.0;
  }
}

void complementarity_end_check(ModelState& m, EnvironmentSetup& e, const RunState& s, Chr err) {
  ComplementarityTables c;
  complementarity_tables(m.tables, e, m.files.SWKUN, c, err);
  if (isfatal(err)) return;
  // Both levels arrays are set on k, which makes the state check pass the full length MMLVAL
  // instead of 0. The SLC words go in by address, so a change to them lands in m.
  ComplementarityCheck k;
  k.pre = JVINC5::PRELEV.data();
  k.post = JVINC5::PSTLEV.data();
  k.slc = CompSlcFile{m.files.SLCUN, &m.files.SLCOPN, &m.ends.SLCDON, m.ends.SLNDON,
                      m.files.SLCOPN};
  complementarity_state_check("end", s, c, k, err);
}

void subinterval_levels(const ModelTables& m, Chr err) {
  const VariableTables& vc = m.vc;
  std::vector<int32_t> size;
  if (!variable_sizes(vc, size, err)) return;
  // Only variables with status "c" or "b" are counted. Sizes 12 and 5 with these statuses and 7
  // with another give 17, and ENDSOL must have at least that many elements. The sum is kept in 64
  // bits because many sizes that each fit in 32 bits may not fit together.
  int64_t components = 0;
  for (int32_t v = 1; v <= vc.NUMVC; ++v)
    if (eq(vc.VCST(v), "c") || eq(vc.VCST(v), "b")) components += size[static_cast<size_t>(v - 1)];
  // The results and levels arrays must hold every reported component.
  if (components > JVINC5::ENDSOL.size() || JVINC5::PRELEV.size() < JVINC5::TLVAL || JVINC5::PSTLVI.size() < JVINC5::TLVAL ||
      JVINC5::PRELEV.size() == 0 || JVINC5::PSTLVI.size() == 0) {
    internal_error("E-Levels arrays too small at the end of the subinterval", kWho, err);
    return;
  }
  // lv points into the local vector size, so it may be used only within this function.
  const LevelsVariables lv{vc.NUMVC, &vc.VCST, size.data(), vc.VCLV.data(), &vc.VCLC};
  ZVFNLV(true, lv, vc.BVTP, JVINC5::ENDSOL.data(), JVINC5::LEVRES, JVINC5::LEVOK,
         JVINC5::PRELEV.data(), JVINC5::PSTLVI.data(), 1.0e10f, err);
  (void)failed(err, kWho);
}

}  // namespace qm
