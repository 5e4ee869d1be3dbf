// The end of a subinterval as the program runs it (end_subinterval with
// the real callees) and the phases of the complementarity runs.
#include "closure/complementarity_runs.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "data/closing_data_files.hpp"
#include "driver/automatic_accuracy.hpp"
#include "driver/extrapolated_update.hpp"
#include "driver/model_state.hpp"
#include "driver/pass_extras.hpp"
#include "driver/pass_results.hpp"
#include "driver/phases.hpp"
#include "driver/program_identity.hpp"
#include "driver/step_columns.hpp"
#include "driver/subinterval_end.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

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
  ProgramSubintervalCalls(ModelState& model, PassExtras* extras) : m(model), x(extras) {}

  void update(RunState& s, Chr err) override {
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
    r.acc = m.accuracy;
    r.SILEN = s.SILEN;
    r.ndebg = ZVDEBG::kSize;
    r.DEBG = ZVDEBG::table();
    r.opts = &RUNOPT;
    ZVSACC::RQFIG = o.RQFIG;
    ZVUDEX(r, ZVSACC::RQFIG, Arr<int32_t>(ZVSACC::UDCNT, kUdexCodes),
           Arr<int32_t>(ZVSACC::UDFIG, Shape({Dim(0, kUdexFigures)})), s.UPDOK, s.SICONT, err);
  }

  void complementarity_check(RunState&, Chr err) override {
    // Reached only in the accurate run of a model with complementarities.
    if (JVCOMP::NUMCP > 0)
      internal_error("E-Complementarity end-subint check not available", "Main Program", err);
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
  ProgramSubintervalCalls calls(*model, extras);
  end_subinterval(s, RUNOPT.DOUD, calls, err);
}

}  // namespace qm

namespace qm {

// The closure and shocks of a further approximate run.  The instance has
// no complementarities (NUMCP = 0), so this is reached only by a model
// that has; the closure lists of such a model are not connected yet.
void MainPhases::ZVCPEP(RunState&, Chr err) {
  if (JVCOMP::NUMCP > 0)
    internal_error("E-Complementarity closure reset not available", "Main Program", err);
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
}

// The start of the accurate run after the approximate run of a
// subinterval (its shocks, method, states and subtotals); reached only by
// a model with complementarities, whose shock and state checks are not
// connected yet.
void MainPhases::accurate_run(RunState&, Chr err) {
  if (JVCOMP::NUMCP > 0)
    internal_error("E-Accurate complementarity run not available", "Main Program", err);
}

}  // namespace qm
