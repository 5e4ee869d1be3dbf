// The solve tables of a step joined once, and the words of each solve.
#include "driver/step_solve_setup.hpp"

#include <algorithm>

#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/model_state.hpp"
#include "driver/model_views.hpp"
#include "driver/phases_environment.hpp"
#include "driver/step_equations.hpp"
#include "model/equation_store.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "solve/equation_namer.hpp"
#include "sparse/ma48.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

template <class T>
Arr<const T> cv(const Array<T>& a) {
  return Arr<const T>(a.data(), a.shape());
}

// A copy of a table the callee takes as writable.
void copy_of(Array<int32_t>& to, const Array<int32_t>& from, int64_t n) {
  to.allocate({std::max<int64_t>(n, 1)});
  for (int64_t k = 1; k <= n; ++k) to(k) = from(k);
}

}  // namespace

StepSolveTables& step_solve_tables() {
  static StepSolveTables t;
  return t;
}

void join_step_solve(ModelState& m, const EnvironmentSetup& e, const StepEquationTables& q,
                     const RunState& s, StepSolveTables& t, Chr err) {
  constexpr const char* kWho = "join_step_solve";
  using namespace JVINC5;
  const VariableTables& vc = m.tables.vc;
  const EquationTables& eqt = m.tables.eq;
  const int32_t nmv = vc.NUMVC, nv = e.NUMVC, n1 = std::max(1, nmv);
  if (!ROWPTR.allocated() || !IWW.allocated() || !IKEEP1.allocated() || !SIMRW.allocated() ||
      !COLPTR.allocated() || q.NROW + 1 > MMNROW) {
    internal_error("E-Simulation tables not allocated", kWho, err);
    return;
  }
  copy_of(t.VCSIZE, q.VARSZ, nmv);
  t.CVSIZE.allocate({n1});
  t.BVSIZE.allocate({n1});
  t.CVNM.allocate(15, {n1});
  t.BVNM.allocate(15, {n1});
  copy_of(t.nargs, e.nargs, nv);
  copy_of(t.argsets, e.argsets, e.argsets.size());
  copy_of(t.eqnargs, eqt.ENIN, eqt.NUMEQ);
  copy_of(t.eqargsets, eqt.ESTN, std::max(eqt.NESTN, 1));
  copy_of(t.endcounts, e.endcounts, nv);
  copy_of(t.endlist, ENDLST, ENDLST.size());

  // SSEQB.
  EquationSystemArgs& y = t.system;
  y = EquationSystemArgs{};
  y.NUMVC = nmv;
  y.VCNM = &vc.VCNM;
  y.VCSIZE = t.VCSIZE.view();
  y.VCST = &vc.VCST;
  y.NCVC = nv;
  y.NBVC = e.NUMBVC;
  y.CVNM = &t.CVNM;
  y.CVSIZE = t.CVSIZE.view();
  y.BVNM = &t.BVNM;
  y.BVSIZE = t.BVSIZE.view();
  y.NROW = q.NROW;
  y.NCOL = q.NCOL;
  y.SLVSRT = s.SLVSRT;
  y.XACOPN = m.files.XACFLG;
  y.E2KUN = m.files.E2KOPN ? m.files.E2KUN : 0;
  y.DEBG = Arr<int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  y.COLPTR = COLPTR.view();

  // The naming tables of the checks: the condensed variables with their
  // closure in pointer form, the equations, the sets.
  t.lhs.vars = ObjectNames{nv, &e.names, t.nargs.view(), t.argsets.view(), nullptr};
  copy_of(t.csizes, e.sizes, nv);
  t.lhs.closure = ClosurePointers{t.csizes.view(), t.endcounts.view(), t.endlist.view()};
  t.lhs.eqs = ObjectNames{eqt.NUMEQ, &eqt.EQNM, t.eqnargs.view(), t.eqargsets.view(), &eqt.EQST};
  t.lhs.sets = SetNames{&STELST, SSZ.view(), &JVINC3::STEL};
  // The reports that know only a row name it with these tables (KQEQN1).
  join_row_namer(t.lhs.sets, t.lhs.eqs);

  t.CNTL.allocate({kMa48Cntl});
  t.ICNTL.allocate({kMa48Icntl});
  t.INFO.allocate({kMa48Info});
  t.ERRS.allocate({3});
  const int32_t mmcomp = std::max(MMCOMP, 1);
  t.POS1.allocate({mmcomp});
  t.POS2.allocate({mmcomp});
  t.POS.allocate({mmcomp});

  StepSolveArgs& a = t.args;
  a = StepSolveArgs{};
  DecompositionArgs& d = a.d;
  d.USE48 = RUNOPT.USEM48 ? 1 : 0;
  // "scale equations = yes ;" (an LU file in use may still change it: the
  // solve takes the family and the scaling of the file).
  d.SCALEQ = m.accuracy.SCALEQ ? 1 : 0;
  d.N = q.NROW;
  d.U = e.U;
  d.CNTL = t.CNTL.view();
  d.ICNTL = t.ICNTL.view();
  d.INFO = t.INFO.view();
  d.RINFO = &t.RINFO;
  d.IWW = IWW.view();
  d.SIMRW = SIMRW.view();
  d.ctx.reuse_on = RUNOPT.REUSEP ? 1 : 0;
  d.ctx.cpu = s.CPUREP ? 1 : 0;
  d.ctx.unit = m.files.PWKUN;
  d.ctx.DEBG = Arr<int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  d.solve_modified = RUNOPT.SSMODE ? 1 : 0;
  d.refine_or_warn = RUNOPT.ITREF || RUNOPT.WARNEQ ? 1 : 0;
  d.RSCAL = RSCAL.view();
  d.CSCAL = CSCAL.view();
  d.RHS = RHS.view();
  d.slnunit = m.files.SLNUN;
  d.vars = &t.lhs.vars;
  d.closure = &t.lhs.closure;
  d.sets = &t.lhs.sets;
  d.eqs = &t.lhs.eqs;
  t.method = s.METHOD;
  d.method = RunMethodWords{t.method.ref(), &t.nsteps, &t.npasses, &t.nsubint, &t.autoacc,
                            &ZVMNZ::EQNZ};
  set_ma48_controls(d);
  a.IROPT = RUNOPT.ITREF ? 1 : 0;
  a.EQWOPT = RUNOPT.WARNEQ ? 1 : 0;
  a.CPUOPT = s.CPUREP ? 1 : 0;
  a.MBNCOL = MBNCOL;
  a.MMNROW = MMNROW;
  a.MMSBT = MMSBT;
  a.CUMCOL = q.prep.CUMCOL;
  a.MSTSOL = q.prep.MSTSOL;
  a.ITREFR = ITREFR.view();
  a.ITREFY = ITREFY.view();
  a.ITRFAR = ITRFAR.view();
  a.ITRFDR = ITRFDR.view();
  a.ERRS = t.ERRS.view();
  a.tables = &t.lhs;
  a.ROWPTR = ROWPTR.view();
  a.NVAR = nmv;
  a.VCST = Arr<const char>(vc.VCST.data(), vc.VCST.shape());
  a.VNIN = cv(vc.VNIN);
  a.VSTN = cv(vc.VSTN);
  a.CVNARG = t.nargs.view();
  a.CVSETS = t.argsets.view();
  a.EQNZ = &ZVMNZ::EQNZ;
  t.pwk_open = m.files.PWKOPN ? 1 : 0;
  a.pwk_open = &t.pwk_open;
  a.eq_unit = m.files.EQSUN;
  a.MMCOMP = mmcomp;
  // Room for the variables of an existing Equations file read at the first
  // step (a start from saved Equations and BCV files).
  a.NUMCVC = std::max(1, nv);
  t.eqnames.allocate(15, {a.NUMCVC});
  t.eqsizes.allocate({a.NUMCVC});
  a.eq_names = &t.eqnames;
  a.eq_sizes = t.eqsizes.view();
  a.POS = t.POS.view();
  a.shock_unit = m.files.SWKUN;
  a.SHOCK = SHOCK.view();
  a.MMSHK = MMSHK;
  a.USOEBC = s.OLDEQF ? 1 : 0;
  // The LU files of the closure phase: a new one, open on its save unit,
  // takes the factors of the first step; an old one, read through the
  // closure unit, gives them instead of a decomposition.
  t.newlu = e.lutosave ? 1 : 0;
  a.newlu = &t.newlu;
  a.newlu_unit = e.saveunit;
  t.uselu = e.luinuse ? 1 : 0;
  a.USELU = &t.uselu;
  a.oldlu = e.closureunit;
  StepShockTables& k = a.shk;
  k.NVAR = nv;
  k.sizes = cv(e.sizes);
  k.types = q.prep.types;
  k.names = &e.names;
  k.MMLIST = MMLIST;
  k.shkcounts = cv(e.shkcounts);
  k.SHLST = SHLST.view();
  k.MMNCOL = MMNCOL;
  k.SHENV = Arr<const char>(q.prep.SHENV.data(), q.prep.SHENV.shape());
  k.POS1 = t.POS1.view();
  k.POS2 = t.POS2.view();

  // The Solution file's opening blocks: every model variable, the closure
  // and shocks of the condensed ones.
  ModelVariables& mv = t.vars;
  mv.nvar = nmv;
  mv.names = &vc.VCNM;
  mv.sizes = cv(q.VARSZ);
  mv.status = &vc.VCST;
  mv.narg = cv(vc.VNIN);
  mv.mmarg = std::max(vc.NVSTN, 1);
  mv.args = cv(vc.VSTN);
  mv.labels = &vc.VCLB;
  t.repnames.allocate(15, {n1});
  for (Array<int32_t>* r : {&t.repsizes, &t.repnarg, &t.repexo, &t.rependo, &t.repshk})
    r->allocate({n1});
  t.dbvcsn.allocate({std::max(vc.NVSTN, 175)});
  ReportedVariables& rp = t.rep;
  rp.mmrep = n1;
  rp.names = &t.repnames;
  rp.sizes = t.repsizes.view();
  rp.narg = t.repnarg.view();
  rp.mmdbv = static_cast<int32_t>(t.dbvcsn.size());
  rp.DBVCSN = t.dbvcsn.view();
  rp.exo = t.repexo.view();
  rp.endo = t.rependo.view();
  rp.shk = t.repshk.view();
  ClosureAndShocks& c = t.cl;
  c.exo = cv(e.exocounts);
  c.endo = cv(e.endcounts);
  c.shk = cv(e.shkcounts);
  c.MMLIST = MMLIST;
  c.EXLST = cv(EXLST);
  c.TEXLST = TEXLST;
  c.ENDLST = cv(ENDLST);
  c.TNDLST = TNDLST;
  c.SHLST = cv(SHLST);
  c.TSHLST = TSHLST;
  c.MMSHK = MMSHK;
  c.SHOCK = SHOCK.view();
  c.TSHOCK = TSHOCK;
  t.cumcounts.allocate({n1});
  t.xaccounts.allocate({n1});
  t.keep.cum = ChoiceList{t.cumcounts.view(), 0, CNDLST.view()};
  t.keep.xac = ChoiceList{t.xaccounts.view(), 0, SLXLST.view()};
  for (int32_t j = 0; j < 3; ++j) t.steps[j] = s.MSTSL[j];
  SolutionSetupRun& r = t.run;
  r.slnunit = m.files.SLNUN;
  r.axtunit = m.AXTUN;
  r.shunit = m.files.SWKUN;
  // By the first solve the step preparation has turned SHOCK into that
  // step's share: the Solution file takes the whole simulation's shocks
  // from the shock work file.
  r.readshocks = m.files.SWKOPN;
  r.mmrli = r.mmrlr = m.files.MMRLR;
  r.method = DescribedMethod{t.method, s.NMSOL, t.steps, s.NSUBIN, s.AUTOAC};
  r.SSL = RUNOPT.SSLOPT.first();
  r.NSUBTO = s.NSUBTO;
  r.XACFLG = m.files.XACFLG;
  r.AUTACC = s.AUTOAC;
  // (The menu's SVX: the XAC-retained components chosen at the terminal.)
  r.svx = RUNOPT.SLXSEL;
  r.U = e.U;
  r.modelname = e.modelname;
  r.identifier = e.identifier;
  r.version = e.version;
  t.sets = bcv_tables(m);
  r.sets = &t.sets;
  r.STLB = &STLB;
  a.sln = SolutionOpening{&t.run, &t.vars, &t.rep, &t.cl, &t.keep, &m.VNEED};

  // The Equations file (written by SSEQB in an equations-only run).
  t.EQSZ.allocate({std::max(1, eqt.NUMEQ)});
  int32_t at = 0;
  for (int32_t k = 1; k <= eqt.NUMEQ; ++k) {
    int64_t n = 1;
    for (int32_t j = 1; j <= eqt.ENIN(k); ++j) n *= std::max(0, SSZ(eqt.ESTN(at + j)));
    t.EQSZ(k) = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    at += eqt.ENIN(k);
  }
  EquationsFileInputs& f = t.eqfile;
  f.EQSUN = m.files.EQSUN;
  f.AXTUN = m.AXTUN;
  f.tables = &m.tables;
  f.EQSZ = cv(t.EQSZ);
  f.NSSMP = m.sweep.NSSMP;
  f.lhs = &t.lhs;
  f.modelname = e.modelname;
  f.version = e.version;
  f.identifier = e.identifier;
  f.EQAVL = &m.files.EQAVL;
  f.EQOPN = &m.files.EQOPN;
  f.system = &t.system;
  f.ROWPTR = ROWPTR.view();
  t.joined = true;
}

void refresh_solve_store(StepSolveArgs& a) {
  DecompositionArgs& d = a.d;
  d.s = LhsArrays{Arr<float>(ZVMNZ::EQCOEF.data(), ZVMNZ::MMNZ1),
                  Arr<int32_t>(ZVMNZ::EQROW.data(), ZVMNZ::MMNZ),
                  Arr<int32_t>(ZVMNZ::EQCOL.data(), ZVMNZ::MMNZ1), JVINC5::COLPTR.view(),
                  JVINC5::IKEEP1.view()};
  d.MMNZ48 = ZVMNZ::MMNZ48;
}

void prepare_step_solve(StepSolveTables& t, const StepEquationTables& q, const RunState& s,
                        const PassWords& w) {
  StepSolveArgs& a = t.args;
  DecompositionArgs& d = a.d;
  refresh_solve_store(a);
  d.ctx.step = std::max(s.ISTEP, 1);
  d.ctx.subinterval = std::max(s.KSINT, 1);
  d.ctx.pass = std::max(s.KMSTSL, 1);
  d.ctx.not_a_redo = s.MMNZAN == 1 ? 1 : 0;
  d.first_attempt = s.KSINTA == 1 && s.KMSTSL == 1 && s.ISTEP == 1 ? 1 : 0;
  d.autoacc = s.AUTOAC ? 1 : 0;
  d.subint = std::max(s.KSINT, 1);
  d.FRDONE = s.SISTRT;
  d.FRSUBI = s.SILEN;
  t.nsteps = s.NSTPA;
  t.npasses = s.NMSOL;
  t.nsubint = s.NSUBIN;
  t.autoacc = s.AUTOAC ? 1 : 0;
  a.ISTEP = std::max(s.ISTEP, 1);
  a.NSTEP = std::max(s.NSTPA, 1);
  a.NPASS = std::max(s.NMSOL, 1);  // the multi-step solutions (the current one is d.ctx.pass)
  a.nsubint = std::max(s.NSUBIN, 1);
  a.loopstep = std::max(s.KSTEPA, 1);
  const char k = w.NEWTCH.first();
  a.NWTYPE = k == 'c' || k == 'n' ? k : 'u';
  // Equations computed in this pass in reduced mode; those read from an
  // Equations file or assembled with every column (the pass that writes
  // the Equations file) are reduced by the solve.
  a.EQCOMP = s.RDFORM && q.prep.reduced != 0 ? 1 : 0;
  a.sorted = s.SLVSRT ? 0 : 1;
  a.NSUBTO = s.NSUBTO;
  a.TSHOCK = JVINC5::TSHOCK;
  a.NSBATT = std::max(s.KSINTA, 1);
  a.MMNZAN = s.MMNZAN;
  // The last pass of the run (Gragg's extra step included).
  a.last_step_of_run = s.KSINT >= s.NSUBIN && s.KMSTSL >= s.NMSOL && s.KSTEPA >= s.NSTEP ? 1 : 0;
  a.approx_run = s.CPAPPR ? 1 : 0;
  a.shk.NMSOL = s.NMSOL;
  a.shk.MSTSL = Arr<const int32_t>(s.MSTSL, 3);
  // The first step of a redone subinterval builds no equations (and no
  // step preparation): its solve number is that of the step itself.
  a.shk.solve = std::max(s.KSTEPA, 1);
  a.shk.start = s.SISTRT;
  a.shk.len = s.SILEN;
  a.shk.full_mode = q.prep.reduced != 0 ? 0 : 1;
  // A redone subinterval that kept its first step (EQWUSE): step 1 of
  // pass 1 takes its decomposition from the pivot work file and forms its
  // right-hand sides from the shocked entries kept in the equations work
  // file (EQWNZ records over the NCOL columns of the condensed system).
  // Every other first step of pass 1 has its right-hand sides from the
  // equation routines (reduced mode): the solve must not form them again.
  const bool redo = s.EQWUSE && s.KMSTSL == 1 && s.KSTEPA == 1;
  a.REDO1 = d.REDO1 = s.EQWUSE ? 1 : 0;
  a.LHSEWK = s.EQWHAS ? 1 : 0;
  a.STRHNZ = s.EQWNZ;
  a.lhs_work_unit = s.EWKUN;
  a.NLCOL = q.NCOL;
  a.shk.first = redo && s.EQWHAS ? 1 : 0;
  // The right-hand sides of the shocks taken whole, for a modified system
  // (summed by the equation groups in reduced mode, formed by the solve
  // otherwise).
  a.whole = q.whole_shock_needed ? 1 : 0;
  a.WHOLE = q.whole_shock_needed ? q.prep.WHOLE : Arr<float>();
}

}  // namespace qm
