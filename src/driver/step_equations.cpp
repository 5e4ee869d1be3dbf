// The tables of a step's equations joined once, and the words of each solve.
#include "driver/step_equations.hpp"

#include <algorithm>

#include "closure/complementarity_runs.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/equation_system.hpp"
#include "driver/model_state.hpp"
#include "driver/phases_environment.hpp"
#include "driver/subtotal_setup.hpp"
#include "model/equation_store.hpp"
#include "model/formulas/sweep.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

int64_t volume(const Array<int32_t>& sets, int32_t at, int32_t n) {
  int64_t p = 1;
  for (int32_t k = 1; k <= n; ++k) p *= std::max(0, JVINC5::SSZ(sets(at + k)));
  return p;
}

}  // namespace

StepEquationTables& step_equation_tables() {
  static StepEquationTables t;
  return t;
}

void join_step_equations(ModelState& m, const EnvironmentSetup& e, StepEquationTables& t,
                         Chr err) {
  constexpr const char* kWho = "join_step_equations";
  const VariableTables& vc = m.tables.vc;
  const EquationTables& eqt = m.tables.eq;
  const int32_t nmv = vc.NUMVC, neq = eqt.NUMEQ;
  t.VARSZ.allocate({std::max(1, nmv)});
  t.VCOFF.allocate({std::max(1, nmv)});
  t.EQROFF.allocate({std::max(1, neq)});
  int64_t col = 0, row = 0;
  int32_t at = 0;
  for (int32_t v = 1; v <= nmv; ++v) {
    const int64_t n = volume(vc.VSTN, at, vc.VNIN(v));
    at += vc.VNIN(v);
    t.VARSZ(v) = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    t.VCOFF(v) = static_cast<int32_t>(std::min<int64_t>(col, INT32_MAX));
    if (vc.VCST(v).first() == 'c') col += n;
  }
  at = 0;
  for (int32_t q = 1; q <= neq; ++q) {
    t.EQROFF(q) = static_cast<int32_t>(std::min<int64_t>(row, INT32_MAX));
    if (eqt.EQST(q).first() == 'c') row += volume(eqt.ESTN, at, eqt.ENIN(q));
    at += eqt.ENIN(q);
  }
  using namespace JVINC5;
  if (col + 1 > MMNCOL || row + 1 > MMNROW || !SHENV.allocated() || !CUMCOL.allocated() ||
      !MSTSOL.allocated() || JVINC5B::MCO < 1) {
    internal_error("E-Simulation tables not allocated", kWho, err);
    return;
  }
  t.NCOL = static_cast<int32_t>(col);
  t.NROW = static_cast<int32_t>(row);
  t.types.allocate({std::max(1, e.NUMVC)});
  for (int32_t k = 1; k <= e.NUMVC; ++k) t.types(k) = e.types(k).first();

  // The solution columns of these tables are numbered 0 (the total) to MMSBT.
  const Arr<char> shenv(SHENV.data(), Shape({Dim(MMNCOL), Dim(0, MMSBT)}));
  const Arr<float> cumcol(CUMCOL.data(), Shape({Dim(MMNROW), Dim(0, MMSBT)}));
  const Arr<float> mstsol(MSTSOL.data(), Shape({Dim(MBNCOL), Dim(0, MMSBT), Dim(3)}));
  Arr<char> needed(m.VNEED.data(), m.VNEED.shape());

  StepPrepArgs& p = t.prep;
  p = StepPrepArgs{};
  p.NROW = t.NROW;
  p.NCOL = t.NCOL;
  p.swkunit = m.files.SWKUN;
  p.NVAR = e.NUMVC;
  p.sizes = Arr<const int32_t>(e.sizes.data(), e.sizes.shape());
  p.types = Arr<const char>(t.types.data(), t.types.shape());
  p.names = &e.names;
  p.MMLIST = MMLIST;
  p.exocounts = Arr<const int32_t>(e.exocounts.data(), e.exocounts.shape());
  p.EXLST = Arr<const int32_t>(EXLST.data(), EXLST.shape());
  p.endcounts = Arr<const int32_t>(e.endcounts.data(), e.endcounts.shape());
  p.shkcounts = Arr<const int32_t>(e.shkcounts.data(), e.shkcounts.shape());
  p.SHLST = Arr<const int32_t>(SHLST.data(), SHLST.shape());
  p.MMSHK = MMSHK;
  p.TSHOCK = &TSHOCK;
  p.SHOCK = SHOCK.view();
  p.MMNROW = MMNROW;
  p.CUMCOL = cumcol;
  p.MBNCOL = MBNCOL;
  p.MSTSOL = mstsol;
  p.MMNCOL = MMNCOL;
  p.SHENV = shenv;
  p.XSHOCK = XSHOCK.view();
  p.LHSMAP = LHSMAP.view();
  p.XSHOC2 = XSHOC2.view();
  p.XSHOC3 = XSHOC3.view();
  p.NUMVC = nmv;
  p.VCST = Arr<const char>(vc.VCST.data(), vc.VCST.shape());
  p.needed = needed;
  p.DEBG = Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  p.MMSBT = MMSBT;
  p.sbtunit = SBTRUN::SBTUN;
  if (SBTRUN::subcounts.size() < std::max(e.NUMVC, 1)) SBTRUN::subcounts.allocate({std::max(e.NUMVC, 1)});
  if (SBLIST.size() < std::max(MMLIST, 1)) SBLIST.allocate({std::max(MMLIST, 1)});
  p.SBLIST = SBLIST.view();
  p.subcounts = SBTRUN::subcounts.view();
  p.desc = t.desc.ref();
  p.TSUBLI = &TSUBLI;

  equations::EquationArgs& a = t.eq;
  a = equations::EquationArgs{};
  a.sets = current_set_tables();
  a.nvar = nmv;
  a.VARSZ = Arr<const int32_t>(t.VARSZ.data(), t.VARSZ.shape());
  a.neq = neq;
  a.needed = Arr<const char>(needed.data(), needed.shape());
  a.EQROFF = Arr<const int32_t>(t.EQROFF.data(), t.EQROFF.shape());
  a.VCOFF = Arr<const int32_t>(t.VCOFF.data(), t.VCOFF.shape());
  a.MCO = JVINC5B::MCO;
  a.ENT = JVINC5B::ENT.view();
  a.ICN = JVINC5B::ICN.view();
  a.ADR = JVINC5B::ADR.view();
  a.LRW = JVINC5B::LRW.view();
  a.aux_unit = m.AXSUN;
  a.DEBG = Arr<int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  a.ndebg = ZVDEBG::kSize;
  StepContext& x = a.ctx;
  x.XSHOCK = XSHOCK.view();
  x.XSHOC2 = XSHOC2.view();
  x.XSHOC3 = XSHOC3.view();
  x.LHSMAP = LHSMAP.view();
  x.SHENV = shenv;
  x.CUMCOL = cumcol;
  x.MSTSOL = mstsol;
  refresh_store(t, m.files.E2KOPN ? m.files.E2KUN : 0);
  t.files = &m.files;
  t.joined = true;
}

bool equations_file_pending(const StepEquationTables& t, const RunState& s) {
  return s.DOSIM && t.files != nullptr && t.files->WREQ && t.files->EQOPN && !t.files->EQAVL;
}

bool equations_file_written(const StepEquationTables& t, const RunState& s) {
  return s.DOSIM && t.files != nullptr && t.files->WREQ && t.files->EQAVL;
}

namespace {

// A structurally singular LHS at the run's first step may be replaced by
// the modified system ("structurally singular solve modified equations"),
// which makes the run one Euler step of the whole shock; it needs those
// right-hand sides when this first step takes only a share of the shock.
bool whole_shock_may_be_needed(const RunState& s) {
  if (!RUNOPT.SSMODE || s.KSINTA != 1 || s.KMSTSL != 1 || s.ISTEP != 1) return false;
  const int64_t share = int64_t{std::max(s.NSTEP, 1)} * std::max(s.NSUBIN, 1);
  return share > 1 || s.AUTOAC || CPRUNW::CPCASE != 0;
}

// The tables of the shocks taken whole, made for such a step (the only
// time they are allocated) and given to the preparation and the equation
// groups (reduced mode) or the solve (full mode).
void whole_shock_tables(StepEquationTables& t, const RunState& s) {
  using namespace JVINC5;
  StepPrepArgs& p = t.prep;
  StepContext& x = t.eq.ctx;
  t.whole_shock_needed = whole_shock_may_be_needed(s);
  p.whole = 0;
  x.whole = false;
  if (!t.whole_shock_needed) return;
  t.xwhole.assign(static_cast<size_t>(std::max(MMNCOL, 1)), 0.0f);
  t.whole.assign(static_cast<size_t>(std::max(MMNROW, 1)) * static_cast<size_t>(MMSBT + 1), 0.0f);
  const Arr<float> xwhole(t.xwhole.data(), Shape({Dim(std::max(MMNCOL, 1))}));
  const Arr<float> whole(t.whole.data(), Shape({Dim(std::max(MMNROW, 1)), Dim(0, MMSBT)}));
  p.XWHOLE = x.XWHOLE = xwhole;
  p.WHOLE = x.WHOLE = whole;
  p.whole = p.reduced;
  x.whole = p.reduced != 0;
}

}  // namespace

void prepare_solve(StepEquationTables& t, const RunState& s, const PassWords& w, Chr err) {
  StepPrepArgs& p = t.prep;
  p.step = std::max(s.ISTEP, 1);
  // The solve number counts the steps and Newton corrections of the
  // multi-step solution: the first step's solve also builds the right-hand
  // sides of the later solutions' first steps.
  p.solve = std::max(s.KSTEPA, 1);
  p.nsteps = std::max(s.NSTPA, 1);
  p.subint = std::max(s.KSINT, 1);
  p.nsubint = std::max(s.NSUBIN, 1);
  p.NMSOL = s.NMSOL;
  p.MSTSL = Arr<const int32_t>(s.MSTSL, 3);
  p.pass = std::max(s.KMSTSL, 1);
  p.METHOD = s.METHOD;
  const char k = w.NEWTCH.first();
  p.kind = k == 'c' || k == 'n' ? k : 'u';
  p.autoacc = s.AUTOAC ? 1 : 0;
  p.start = s.SISTRT;
  p.len = s.SILEN;
  p.NSUBTO = s.NSUBTO;
  // The usual solve is assembled in reduced mode; the Equations file (of a
  // run without a simulation, or written by the first solve of one) holds
  // every column, and the solve that wrote it is assembled so again when
  // the store ran short: its results must not depend on the store's start.
  const bool eqfile = s.DOSIM && s.RDFORM &&
                      (writes_equations_file(false, equations_file_pending(t, s), s.KSINTA,
                                             s.KSTEPA, s.MMNZAN, w.CPRDST) ||
                       redoes_equations_file_pass(equations_file_written(t, s), s.KSINTA, s.KSTEPA,
                                                  s.MMNZAN, w.CPRDST));
  p.reduced = s.DOSIM && !eqfile ? 1 : 0;
  p.first = s.AUTOAC && s.KMSTSL == 1 && s.KSTEPA == 1 ? 1 : 0;
  whole_shock_tables(t, s);
  ZVPRS(p, err);
  if (failed(err, "ZVPRS")) return;
  if (eqfile) {
    // Every condensed variable has its submatrices in the file, the
    // exogenous ones without shocks too.
    for (int32_t v = 1; v <= p.NUMVC; ++v)
      if (p.VCST(v) == 'c') p.needed(v) = 'y';
  }
  StepContext& x = t.eq.ctx;
  x.reduced = p.reduced != 0;
  x.step = p.solve;
  x.nsolutions = s.NMSOL;
  x.NSUBTO = s.NSUBTO;
  x.keep_zeros = s.KEEPZS;
}

void refresh_store(StepEquationTables& t, int32_t spill_unit) {
  t.eq.store = EquationStore{ZVMNZ::MMNZ, Arr<float>(ZVMNZ::EQCOEF.data(), ZVMNZ::MMNZ1),
                             Arr<int32_t>(ZVMNZ::EQROW.data(), ZVMNZ::MMNZ),
                             Arr<int32_t>(ZVMNZ::EQCOL.data(), ZVMNZ::MMNZ1), spill_unit};
}

}  // namespace qm
