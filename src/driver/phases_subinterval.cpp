// The end of a subinterval as the program runs it (end_subinterval with
// the real callees) and the phases of the complementarity runs.
#include "closure/complementarity_runs.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "data/closing_data_files.hpp"
#include "driver/automatic_accuracy.hpp"
#include "driver/complementarity_phases.hpp"
#include "driver/extrapolated_update.hpp"
#include "driver/model_state.hpp"
#include "driver/pass_extras.hpp"
#include "driver/pass_results.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "driver/program_identity.hpp"
#include "driver/step_columns.hpp"
#include "driver/subinterval_end.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "update/accuracy_reports.hpp"

namespace qm {
namespace {

Arr<float> result_vector(Array<float>& a) {
  return a.size() > 0 ? Arr<float>(a.data(), a.shape()) : Arr<float>();
}

// The callees of the end of a subinterval over the model state and the
// run options.
struct ProgramSubintervalCalls : SubintervalEndCalls {
  ModelState& m;
  PassExtras* x;
  EnvironmentSetup* env;
  ProgramSubintervalCalls(ModelState& model, PassExtras* extras, EnvironmentSetup* e)
      : m(model), x(extras), env(e) {}

  UdexRun udex_run(const RunState& s) const {
    const RunOptions& o = RUNOPT;
    UdexRun r;
    r.kind = "zv";
    r.AXSUN = m.AXSUN;
    for (int k = 0; k < 4; ++k) r.UXUN[k] = m.files.UXUN[k];
    r.NMSOL = s.NMSOL;
    for (int k = 0; k < 3; ++k) r.MSTSL[k] = s.MSTSL[k];
    r.cs = &m.tables.cs;
    r.RDTXOR = &m.RDSTAT;
    r.RDLNM = &m.RDTEXT;
    r.NUMFL = m.NUMFL;
    r.METHOD = s.METHOD;
    r.ECHO1 = s.ECHO1;
    r.KSINT = s.KSINT;
    r.NSUBIN = s.NSUBIN;
    r.IDLINE = driver::kIdentification;
    r.TRMDAT = m.bind.TERMD;
    r.SUPOPT = o.SUPOPT;
    r.SAVSUI = m.bind.SAVEFI;
    r.SUIFNM = m.bind.FINAME;
    r.data = &m.data;
    r.acc = m.accuracy;
    r.SILEN = s.SILEN;
    r.ndebg = ZVDEBG::kSize;
    r.DEBG = ZVDEBG::table();
    r.opts = &RUNOPT;
    return r;
  }

  void update(RunState& s, Chr err) override {
    const UdexRun r = udex_run(s);
    ZVSACC::RQFIG = RUNOPT.RQFIG;
    ZVUDEX(r, ZVSACC::RQFIG, Arr<int32_t>(ZVSACC::UDCNT, kUdexCodes),
           Arr<int32_t>(ZVSACC::UDFIG, Shape({Dim(0, kUdexFigures)})), s.UPDOK, s.SICONT, err);
  }

  void discard_solution_versions(RunState& s, Chr) override {
    qm::discard_solution_versions(udex_run(s));
  }

  // The accurate run's check (reached only in the accurate run of a model
  // with complementarities): the levels after the subinterval, then the
  // states against the approximate run's; a state or bound problem under
  // automatic accuracy clears CPOK, so that the subinterval is redone.
  void complementarity_check(RunState& s, Chr err) override {
    if (JVCOMP::NUMCP <= 0) return;
    if (env == nullptr) return internal_error("E-Complementarity tables not set up", "Main Program", err);
    subinterval_levels(m.tables, err);
    if (isfatal(err)) return;
    ComplementarityTables c;
    complementarity_tables(m.tables, *env, m.files.SWKUN, c, err);
    if (isfatal(err)) return;
    ComplementarityCheck k;
    k.pre = JVINC5::PRELVI.data();
    k.post = JVINC5::PSTLVI.data();
    k.accepted = s.CPOK ? 1 : 0;
    complementarity_state_check("end-subint", s, c, k, err);
    if (isfatal(err)) return;
    s.CPOK = k.accepted != 0;
  }

  void accuracy(RunState& s, const SubintervalChecks& checks, Chr err) override {
    AccuracySettings set;
    set.ACCRIT = m.accuracy.ACCCRT;
    set.ACFIG = m.accuracy.ACCFIG;
    set.ACPCT = m.accuracy.ACCPCT;
    set.MINSIL = m.accuracy.MINSUB;
    set.MINSFL = m.accuracy.MINFAI;
    AccuracyFiles f;
    f.XACOPN = m.files.XACFLG;
    f.SLXUN = m.files.SLXUN;
    f.AALON = m.files.AALFLG;
    f.AALNAM = m.files.AALNAME;
    f.NSUBTO = s.NSUBTO;
    f.PNSUN = m.files.PNSUN;
    f.PNUSE = m.files.PNOPN;
    f.ENSUN = m.files.ENSUN;
    f.ENUSE = m.files.ENOPN;
    ZVACOK(s.KSINT, set, s.SISTRT, s.SILEN, s.SIEND, kUdexCodes,
           Arr<const int32_t>(ZVSACC::UDCNT, kUdexCodes), Arr<const int32_t>(ZVSACC::SLCNT, kUdexCodes),
           kUdexFigures, Arr<const int32_t>(ZVSACC::UDFIG, Shape({Dim(0, kUdexFigures)})),
           Arr<const int32_t>(ZVSACC::SLFIG, Shape({Dim(0, kUdexFigures)})), JVINC5::MBNCOL,
           JVINC5::ZPCOL, result_vector(JVINC5::ENDSOL), result_vector(JVINC5::PNDSOL),
           ZVDEBG::kSize, Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), f, checks, s.ACCSUB, s.ACSTOP, s.METHOD, err);
    if (isfatal(err)) return;
    // A subinterval to be redone leaves no mark on the overall judgement.
    if (!s.ACCSUB && !s.ACSTOP) forget_redone_judgement(JVINC5::VNFGA);
  }

  void convergence(RunState& s, double start, double length, Chr err) override {
    using namespace JVINC5;
    StepColumnTables& t = step_column_tables();
    // The change record over the reported variables of the solve; a run
    // whose subinterval solved nothing has no record, only the stop.
    if (!t.joined || ZPCOL < 0 || ZPCOL > MBNCOL || MVMAXP.size() < ZPCOL ||
        MVMAXC.size() < ZPCOL || MVMEAP.size() < ZPCOL || MVMEAC.size() < ZPCOL ||
        MVSINT.size() < ZPCOL || MVXTPC.size() < ZPCOL) {
      if (s.AUTOAC && s.ACSTOP) error_return("E-Insufficient accuracy", "ZVCRMV", err);
      return;
    }
    ZVCRMV(s.AUTOAC, s.ACCSUB, s.ACSTOP, s.KSINT, start, length,
           Arr<const int32_t>(t.cbsize.data(), t.cbsize.shape()), t.names, ZPCOL, MVMAXP.data(),
           MVMAXC.data(), MVMEAP.data(), MVMEAC.data(), MVSINT.data(), MVXTPC, err);
  }

  void close_data_files(RunState& s, Chr err) override {
    PhaseState ps;
    ps.EXTIF = m.bind.EXTIF;
    ps.stepversions = x != nullptr ? x->stepversions : RUNOPT.DOUPD;
    ps.debug6 = ZVDEBG::DEBG[6 - 1] != 0;
    ps.autoacc = s.AUTOAC;
    ps.accepted = s.ACCSUB;
    ps.approxrun = s.CPAPPR;
    ps.subint = s.KSINT;
    ps.nsubint = s.NSUBIN;
    ZVCDF("e", m.NUMFL, m.data, ps, err);
  }
};

}  // namespace

void MainPhases::end_of_subinterval(RunState& s, Chr err) {
  if (model == nullptr) {
    // Without a model (the loop tests) only the fractions move on.
    s.SIREJ = false;
    if (!s.AUTOAC && !s.SNGMOD) s.SISTRT = s.SIEND;
    return;
  }
  ProgramSubintervalCalls calls(*model, extras, env);
  end_subinterval(s, RUNOPT.DOUD, calls, err);
}

}  // namespace qm

namespace qm {

// The closure and shocks of a further approximate run (an attempt at a
// subinterval after the first): the accurate run before it changed them.
void MainPhases::ZVCPEP(RunState&, Chr err) {
  if (JVCOMP::NUMCP <= 0) return;
  if (env == nullptr) return internal_error("E-Complementarity tables not set up", "Main Program", err);
  complementarity_closure_reset(*env, err);
}

// The method words of the approximate ("approx") or accurate run.
void MainPhases::ZVCPPR(CChr which, RunState& s, Chr err) {
  RunOptions& o = RUNOPT;
  Text<6> method = s.METHOD;
  int32_t nmsol = s.NMSOL, npass = s.NMSTSL, extrap = s.EXTRAP, autoac = s.AUTOAC;
  int32_t neweq = s.EQONLY, wrtr = o.DOWR;
  const bool levcal = model != nullptr ? model->LEVCAL : false;
  qm::ZVCPPR(which, o.CPNSTP, s.CPNOAC, method, s.NSUBIN, nmsol, 3, s.MSTSL, npass, extrap,
             autoac, neweq, o.DSPALL, o.TWRALL, wrtr, levcal, s.OLDEQF, s.KSINTA, err);
  if (isfatal(err)) return;
  s.METHOD = method;
  s.NMSOL = nmsol;
  s.NMSTSL = npass;
  s.EXTRAP = extrap != 0;
  s.AUTOAC = autoac != 0;
  s.EQONLY = neweq != 0;
  o.EQONLY = s.EQONLY;
  o.DOWR = wrtr != 0;
  // An approximate run starts: its shocks are read after "SHOC", in steps
  // of CPSLEN when the run controls its step lengths.
  if (eq(which, "approx")) start_approximate_words(s, err);
}

// The start of the accurate run after the approximate run of a
// subinterval: the subinterval's shocks, the method of the Command file, the
// states that the approximate run ended in (the closure swapped to hold
// them and their shocks written after "SHCI"), every variable needed, the
// subtotals set up again; the accurate run then reads its shocks after
// "SHCI".  The loops then run the same subinterval again.
void MainPhases::accurate_run(RunState& s, Chr err) {
  constexpr const char* kWho = "Main Program";
  if (JVCOMP::NUMCP <= 0) return;
  if (model == nullptr || env == nullptr)
    return internal_error("E-Complementarity tables not set up", kWho, err);
  ModelState& m = *model;
  EnvironmentSetup& e = *env;
  using namespace JVINC5;
  if (e.NUMVC < 1 || e.shkcounts.size() < e.NUMVC || e.types.size() < e.NUMVC || MMSHK < 1)
    return internal_error("E-Complementarity tables not set up", kWho, err);
  qm::ZVCPSI(m.files.SWKUN, e.NUMVC, Arr<const int32_t>(e.shkcounts.data(), e.shkcounts.shape()),
             e.types, MMSHK, TSHOCK, SHOCK.data(), s.SISTRT, s.SILEN,
             Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), err);
  if (failed(err, kWho)) return;
  ZVCPPR("accurate", s, err);
  if (isfatal(err)) return;
  s.CPSCTL = false;
  CPRUNW::CPCASE = 0;
  ComplementarityTables c;
  complementarity_tables(m.tables, e, m.files.SWKUN, c, err);
  if (isfatal(err)) return;
  ComplementarityCheck k;
  k.step = s.ISTEP;
  k.pre = PRELVI.data();
  k.post = PSTLVI.data();
  complementarity_state_check("acc", s, c, k, err);
  if (isfatal(err)) return;
  if (VNEED != nullptr)
    for (int32_t v = 1; v <= VNEED->size(); ++v) (*VNEED)(v).assign("y");
  s.NSUBTO = m.NSUBSV;
  if (s.NSUBTO > 0) {
    s.NSUBCT = 0;
    set_up_subtotals(s, s.NSUBCT, err);
    if (isfatal(err)) return;
    if (s.NSUBCT != s.NSUBTO) {
      return internal_error("E - Inconsistent NSUBTO", kWho, err);
    }
    KQTO1(R"(\n (Number of subtotal columns is %i.))", " ", s.NSUBTO, err);
    if (isfatal(err)) return;
  }
  CPRUNW::CPVRSL = 1;
}

}  // namespace qm
