// The closure and shock phases of the main program: ZVEN over the model's
// tables on the first ordinary step (CLSTOP when the run ends after it),
// then ZVSHK over the shared shock tables of JVINC5.
#include "driver/phases_environment.hpp"

#include <algorithm>

#include "closure/command_file_choice.hpp"
#include "closure/environment_choice.hpp"
#include "closure/simulation_shocks.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "cmdfile/stored_element_layout.hpp"
#include "data/display_name_check.hpp"
#include "driver/phases.hpp"
#include "driver/subtotal_setup.hpp"
#include "files/unit_pool.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "Main Program";

template <class T>
Arr<const T> cv(const Array<T>& a) {
  return Arr<const T>(a.data(), a.shape());
}
template <class T>
Arr<T> mv(Array<T>& a) {
  return a.view();
}

// The product of the sizes of n sets from position at + 1 of the list.
int64_t volume(const Array<int32_t>& sets, int32_t at, int32_t n) {
  int64_t p = 1;
  for (int32_t k = 1; k <= n; ++k) p *= std::max(0, JVINC5::SSZ(sets(at + k)));
  return p;
}

// The tables of a simulation must have been allocated by the memory plan.
bool tables_ready(MainPhases& p, Chr err) {
  if (p.env == nullptr || p.env->tables == nullptr || JVINC5::MMSHK < 1 || JVINC5::MMLIST < 1 ||
      !JVINC5::BGSET1.allocated() || !JVINC5::SBSET1.allocated() || JVINC5::MMCOMP < 1) {
    internal_error("E-Simulation tables not allocated", kWho, err);
    return false;
  }
  return true;
}

}  // namespace

namespace {
// The element status and stored counts of the last model_set_tables.
CharArray known_status;
Array<int32_t> stored_names;
}  // namespace

ArgumentTables model_set_tables() {
  lay_out_stored_elements(JVINC5::MMNST, JVINC5::NUMST,
                          JVINC5::ELAD.allocated() ? JVINC5::ELAD.data() : nullptr,
                          JVINC5::SSZ.allocated() ? JVINC5::SSZ.data() : nullptr, known_status,
                          stored_names);
  ArgumentTables a;
  a.MMNST = JVINC5::MMNST;
  a.NUMST = JVINC5::NUMST;
  a.STNM = &JVINC5::STNM;
  a.SSZ = JVINC5::SSZ.data();
  a.NELEM = stored_names.data();
  a.STELST = &known_status;
  a.STTP = &JVINC5::STTP;
  a.MMEL = JVINC3::MMEL;
  a.STEL = &JVINC3::STEL;
  a.MMNSS = JVINC5::MMNSS;
  a.NUMSS = JVINC5::NUMSS;
  a.SSLTSN = JVINC5::SSLTSN.data();
  a.SSBGSN = JVINC5::SSBGSN.data();
  a.SSIOS = JVINC5::SSIOS.data();
  a.SSMPST = JVINC5::SSMPST.data();
  a.DSSMP = JVINC6::DSSMP;
  a.NSSMP = JVINC6::DSSMP;
  a.SSMP = JVINC6::SSMP.data();
  return a;
}

// The condensed-variable tables of the environment: the names, types,
// sizes and argument sets of the condensed variables, the levels
// coefficients and the closure counts cleared (ZVEN fills them when the run
// has a closure).  A run that only writes the Equations file has no closure
// and needs these tables alone.
void condensed_variables(EnvironmentSetup& e) {
  const ModelTables& m = *e.tables;
  const VariableTables& vc = m.vc;
  const int32_t nmv = vc.NUMVC;
  // The condensed variables.
  int32_t nc = 0, nb = 0;
  for (int32_t v = 1; v <= nmv; ++v) {
    const char st = vc.VCST(v).first();
    nc += st == 'c';
    nb += st == 'c' || st == 'b';
  }
  e.NUMVC = nc;
  e.NUMBVC = nb;
  const int32_t n1 = std::max(1, nc);
  e.names.allocate(15, {{1, n1}});
  e.types.allocate(1, {{1, n1}});
  e.levnames.allocate(12, {{1, n1}});
  e.bvlevnames.allocate(12, {{1, std::max(1, nb)}});
  e.sizes.allocate({{1, n1}});
  e.nargs.allocate({{1, n1}});
  e.argsets.allocate({{1, std::max(1, vc.NVSTN)}});
  e.exocounts.allocate({{1, n1}});
  e.endcounts.allocate({{1, n1}});
  e.shkcounts.allocate({{1, n1}});
  e.offsets.allocate({{1, n1}});
  int32_t at = 0, k = 0;
  for (int32_t v = 1; v <= nmv; ++v) {
    if (vc.VCST(v).first() == 'c') {
      ++k;
      e.names(k).assign(vc.VCNM(v));
      e.types(k).assign(k <= vc.NCVTP ? vc.CVTP(k) : CChr(" "));
      const int64_t n = volume(vc.VSTN, at, vc.VNIN(v));
      e.sizes(k) = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    }
    at += vc.VNIN(v);
  }
  // Which coefficient holds the levels values of which variable (the
  // inverse of the variables' levels coefficients).
  const int32_t ncs = m.cs.NUMCS;
  e.cslinvar.allocate({{1, std::max(1, ncs)}});
  e.avail.allocate(1, {{1, std::max(1, ncs)}});
  for (int32_t c = 1; c <= ncs; ++c) {
    e.cslinvar(c) = 0;
    ErrText e2;
    e.avail(c).assign(SSCSZ(c, e2) > 0 ? "y" : "n");
  }
  for (int32_t v = 1; v <= nmv; ++v) {
    const int32_t c = vc.VCLV(v);
    if (c >= 1 && c <= ncs && e.cslinvar(c) == 0) e.cslinvar(c) = v;
  }
  // The argument sets of the condensed variables, in their order; the
  // closure counts are empty until a closure is set.
  at = 0;
  int32_t na = 0;
  k = 0;
  for (int32_t v = 1; v <= nmv; ++v) {
    if (vc.VCST(v).first() == 'c') {
      ++k;
      e.nargs(k) = vc.VNIN(v);
      for (int32_t j = 1; j <= vc.VNIN(v) && na < e.argsets.size(); ++j) e.argsets(++na) = vc.VSTN(at + j);
    }
    at += vc.VNIN(v);
  }
  for (int32_t j = 1; j <= std::max(1, nc); ++j) {
    e.exocounts(j) = 0;
    e.endcounts(j) = 0;
    e.shkcounts(j) = 0;
    e.offsets(j) = 0;
  }
}

void MainPhases::set_up_closure(RunState& s, Chr err) {
  if (!tables_ready(*this, err)) return;
  EnvironmentSetup& e = *env;
  condensed_variables(e);
  const ModelTables& m = *e.tables;
  const VariableTables& vc = m.vc;
  const int32_t nmv = vc.NUMVC;
  const int32_t nc = e.NUMVC, nb = e.NUMBVC;
  const int32_t ncs = m.cs.NUMCS;
  // The endogenous components a valid closure has: the rows of the
  // condensed system.
  int64_t rows = 0;
  int32_t at = 0;
  for (int32_t q = 1; q <= m.eq.NUMEQ; ++q) {
    if (m.eq.EQST(q).first() == 'c') rows += volume(m.eq.ESTN, at, m.eq.ENIN(q));
    at += m.eq.ENIN(q);
  }
  if (e.closureunit == 0) {
    KQUNIT("new", e.closureunit, err);
    if (failed(err, "set_up_closure")) return;
  }
  EnvironmentInputs in;
  in.caller = "zv";
  in.NUMVC = nc;
  in.names = &e.names;
  in.sizes = cv(e.sizes);
  in.NUMBVC = nb;
  in.modelname = e.modelname;
  in.version = e.version;
  in.identifier = e.identifier;
  in.existingbcv = s.OLDEQF;
  in.simulation = s.DOSIM;
  in.NCOEF = ncs;
  in.csnames = &m.cs.CSNM;
  in.cslinvar = cv(e.cslinvar);
  in.csnargs = Arr<const int32_t>(m.cs.CNIN.data(), {{1, std::max(1, ncs)}});
  in.NMVAR = nmv;
  in.mvnames = &vc.VCNM;
  in.mvstatus = &vc.VCST;
  in.mvnargs = cv(vc.VNIN);
  in.mvargsets = cv(vc.VSTN);
  in.required = static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX));
  // An LU decomposition can be taken from an LU file only in a run from
  // existing Equations and BCV files (whose matrix the LU file factors).
  in.lureuse = s.OLDEQF;
  in.MMLIST = JVINC5::MMLIST;
  in.MMCOMP = JVINC5::MMCOMP;
  in.MMNCOL = JVINC5::MMNCOL;
  in.closureunit = e.closureunit;
  in.saveunit = e.saveunit;
  in.NEQN = m.eq.NUMEQ;
  in.eqstatus = &m.eq.EQST;
  in.eqnargs = cv(m.eq.ENIN);
  in.eqargsets = cv(m.eq.ESTN);
  const ArgumentTables sets = model_set_tables();
  in.sets = &sets;
  in.letters = &JVINC5::SBSET1;
  in.wk1 = JVINC5::CMPWK1.view();
  in.wk2 = JVINC5::CMPWK2.view();
  in.SHOCK = JVINC5::SHOCK.view();
  in.MMSHK = JVINC5::MMSHK;
  EnvironmentResults out;
  out.cnargs = mv(e.nargs);
  out.cargsets = mv(e.argsets);
  out.CVCLVN = &e.levnames;
  out.CBVLVN = &e.bvlevnames;
  out.exo = ChoiceList{mv(e.exocounts), 0, JVINC5::EXLST.view()};
  out.end = ChoiceList{mv(e.endcounts), 0, JVINC5::ENDLST.view()};
  out.offsets = mv(e.offsets);
  ZVEN(in, out, err);
  // A new LU file is known from its opening on: a run stopped after that
  // (at the pivot threshold, asked next) must still find it at its end, to
  // delete it as incomplete.
  e.lutosave = out.lutosave;
  e.saveunit = out.saveunit;
  if (failed(err, "set_up_closure")) return;
  JVINC5::TEXLST = out.exo.T;
  JVINC5::TNDLST = out.end.T;
  e.U = out.U;
  e.luinuse = out.luinuse;
  CLSTOP = out.stop;
  s.SZENDN = true;
  // What the set-up of the subtotals chooses among: the condensed variables
  // and the closure just set.
  SBTRUN::NVAR = nc;
  SBTRUN::names = &e.names;
  SBTRUN::sizes = cv(e.sizes);
  SBTRUN::nargs = cv(e.nargs);
  SBTRUN::argsets = cv(e.argsets);
  SBTRUN::exocounts = cv(e.exocounts);
  SBTRUN::shkcounts = cv(e.shkcounts);
  if (e.files != nullptr) SBTRUN::SLNAME = e.files->SLNNAME;
}

void MainPhases::set_up_shocks(RunState& s, Chr err) {
  if (!tables_ready(*this, err)) return;
  EnvironmentSetup& e = *env;
  const ModelTables& m = *e.tables;
  if (e.shockunit == 0) {
    KQUNIT("new", e.shockunit, err);
    if (failed(err, "set_up_shocks")) return;
  }
  ArgumentTables a = model_set_tables();
  a.NUMVAR = e.NUMVC;
  a.VCNAM = &e.names;
  a.VCNARG = e.nargs.data();
  a.DARGS = static_cast<int32_t>(e.argsets.size());
  a.VCARGS = e.argsets.data();
  a.second = true;
  a.second_names = &e.levnames;

  ShockTables t;
  t.caller = "zv";
  t.NVAR = e.NUMVC;
  t.names = &e.names;
  t.sizes = cv(e.sizes);
  t.types = &e.types;
  t.levnames = &e.levnames;
  t.nargs = cv(e.nargs);
  t.argsets = cv(e.argsets);
  t.NMVAR = m.vc.NUMVC;
  t.mvnames = &m.vc.VCNM;
  t.VCLEV = cv(m.vc.VCLV);
  t.VCLEVC = &m.vc.VCLC;
  t.NCOEF = m.cs.NUMCS;
  t.csnames = &m.cs.CSNM;
  t.csstart = cv(m.cs.CSPS);
  t.csavail = &e.avail;
  t.args = &a;
  t.exo = ConstChoiceList{cv(e.exocounts), JVINC5::TEXLST, cv(JVINC5::EXLST)};
  t.MMLIST = JVINC5::MMLIST;
  t.MMSHK = JVINC5::MMSHK;
  t.MMCOMP = JVINC5::MMCOMP;
  t.autoshocks = RUNOPT.AUTOSH;
  t.noneexook = RUNOPT.SHKNOX;
  Text<512> filename;
  ShockResults r;
  r.shocked = ChoiceList{mv(e.shkcounts), 0, JVINC5::SHLST.view()};
  r.SHOCK = JVINC5::SHOCK.view();
  r.BGSET1 = &JVINC5::BGSET1;
  r.SBSET1 = &JVINC5::SBSET1;
  r.CMPWK1 = JVINC5::CMPWK1.view();
  r.unit = e.shockunit;
  r.filename = filename;
  ShockRun run;
  run.closureset = s.SZENDN;
  run.SWKUN = e.files != nullptr ? e.files->SWKUN : 0;
  run.reccap = e.files != nullptr ? e.files->MMRLR : 0;
  run.swkflag = e.files != nullptr && e.files->SWKOPN;
  run.NSTEP = 1;
  for (int32_t k = 0; k < s.NMSOL && k < 3; ++k) run.NSTEP = std::max(run.NSTEP, s.MSTSL[k]);
  run.NMSOL = s.NMSOL;
  run.approx = s.CPAPRQ;
  run.NSUBIN = s.NSUBIN;
  run.autoacc = s.AUTOAC;
  run.CPXNAP = &JVINC5::CPXNAP;
  run.CPSHAP = &JVINC5::CPSHAP;
  run.DEBG = ZVDEBG::DEBG;
  // The terminal choice of the shocked components reads "name(args)" over
  // the condensed variables' arguments.
  const ChoiceArguments choice{cv(e.nargs), cv(e.argsets), &JVINC5::STNM, JVINC5::NUMST, &a};
  run.args = &choice;
  ZVSHK(t, r, run, err);
  if (failed(err, "set_up_shocks")) return;
  JVINC5::TSHOCK = r.TSHOCK;
  JVINC5::TSHLST = r.shocked.T;
  s.SHDONE = true;
  // The closure and the shocks have named the last files the run reads: a
  // Display file named at its prompt over an existing file takes its name,
  // and so does a log named on the command line over one.
  place_waiting_files(e.files != nullptr && e.files->DSPOPN ? e.files->DSPUN : 0, err);
  if (failed(err, "set_up_shocks")) return;
}

}  // namespace qm
