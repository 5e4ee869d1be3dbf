// The phases of a pass from its heading to the end of the step: the
// heading and Newton choice, the equations, the solve with its columns and
// the update, and the end of the step (driver/pass_control.hpp), over the
// program's own routines (driver/program_pass_services.hpp).
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/en_pn_files.hpp"
#include "driver/extrapolation_handoff.hpp"
#include "driver/pass_control.hpp"
#include "driver/pass_extras.hpp"
#include "driver/phases.hpp"
#include "driver/program_pass_services.hpp"
#include "driver/model_state.hpp"
#include "driver/phases_environment.hpp"
#include "driver/step_equations.hpp"
#include "driver/step_solve_setup.hpp"
#include "driver/step_columns.hpp"
#include "solve/step_words.hpp"
#include "driver/bcv_coefficients.hpp"
#include "driver/model_views.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "model/equation_store.hpp"
#include "model/simulation_tables.hpp"
#include "model/variable_storage.hpp"
#include "model/equations/M00006.hpp"
#include "model/equations/M00007.hpp"
#include "model/equations/M00008.hpp"
#include "model/equations/M00009.hpp"
#include "model/equations/M00010.hpp"
#include "model/equations/M00011.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "solve/equation_reports.hpp"
#include "solve/full_step_solution.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

ProgramEquationParts& program_equation_parts() {
  static ProgramEquationParts p;
  return p;
}

void ProgramEquationParts::write_equations_file(Chr err) {
  if (file == nullptr) return;
  qm::write_equations_file(*file, err);
}

void ProgramEquationParts::sort_as_equations_file(Chr err) {
  if (file == nullptr) return internal_error("E-Equations file inputs not given", "SSEQB", err);
  qm::sort_as_equations_file(*file, err);
}

void ProgramEquationParts::newton_terms(Chr err) {
  if (system == nullptr) return;
  EquationSystemArgs& a = *system;
  ZVRELE(0, 0, Arr<const float>(ZVMNZ::EQCOEF.data(), ZVMNZ::MMNZ1),
         Arr<const int32_t>(a.COLPTR.data(), a.COLPTR.shape()), a.NCOL, a.NCVC, *a.CVNM,
         Arr<const int32_t>(a.CVSIZE.data(), a.CVSIZE.shape()),
         Arr<const int32_t>(ZVMNZ::EQROW.data(), ZVMNZ::MMNZ), err);
}

void ProgramEquationParts::solve(Chr err) {
  if (solve_args == nullptr || solve_state == nullptr || system == nullptr) return;
  // Organising the equations may have grown the store (entries read back
  // from the spill file, room for the factorisation): solve in the store
  // as it is now.
  refresh_solve_store(*solve_args);
  ZVSIM(*solve_args, *solve_state, err);
  *system->MMNZSM = solve_state->dec.storage_small != 0;
}

void ProgramEquationParts::echo_solution(Chr err) {
  if (full == nullptr) return;
  ZVESL(*full, 1, SLXUN, err);
}

ProgramPassServices& program_pass_services() {
  static ProgramPassServices p = [] {
    ProgramPassServices q;
    q.parts = &program_equation_parts();
    return q;
  }();
  return p;
}

namespace {

// The step's tables, joined at the first solve that has the model, the
// closure and the memory plan's tables.
bool join_tables(ProgramPassServices& p, Chr err) {
  StepEquationTables& t = step_equation_tables();
  if (t.joined) return true;
  if (p.model == nullptr || p.env == nullptr || p.env->NUMVC < 1) return false;
  join_step_equations(*p.model, *p.env, t, err);
  if (isfatal(err)) return false;
  p.eqargs = &t.eq;
  return true;
}

}  // namespace

void ProgramPassServices::step_preparation(RunState& s, PassWords& w, Chr err) {
  if (!join_tables(*this, err)) return;
  prepare_solve(step_equation_tables(), s, w, err);
}

void ProgramPassServices::equation_group(int32_t g, RunState& s, PassWords& w, Chr err) {
  if (g == 1 && eqargs == nullptr && !join_tables(*this, err)) return;
  if (eqargs == nullptr) return;
  equations::EquationArgs& a = *eqargs;
  if (g == 1) {
    if (model != nullptr) {
      const RunFiles& f = model->files;
      refresh_store(step_equation_tables(), f.E2KOPN ? f.E2KUN : 0);
      // A redo with a larger store spills from the file's start as well.
      if (s.MMNZAN > 1 && f.E2KOPN) {
        KQREW(f.E2KUN, err);
        if (isfatal(err)) return;
      }
    }
    a.calc = s.DOEQ;
    a.logging = w.ECHO1;
    Text<4> work;
    POSFIL(AXSUN, "BEQS", work, err);
    if (isfatal(err)) return;
    a.EQNZ = 0;
    // The first step of a subinterval under automatic accuracy keeps its
    // shocked entries in the equations work file, from which a redo of the
    // subinterval forms the right-hand sides of its shorter first step.
    a.ctx.ewk_unit = s.EWKUN;
    a.ctx.record_shocks = s.EQWSAV && s.EWKUN > 0 && s.KSTEPA == 1 && s.KMSTSL == 1;
    a.reccount = 0;
    if (!s.DOSIM && !w.HASSHK) {
      // No step preparation: the equations of a run without a simulation
      // hold every column of the condensed system.
      a.ctx.reduced = false;
      a.ctx.step = 1;
      a.ctx.NSUBTO = 0;
      a.ctx.keep_zeros = s.KEEPZS;
    }
  }
  switch (g) {
    case 1: equations::M00006(a, err); break;
    case 2: equations::M00007(a, err); break;
    case 3: equations::M00008(a, err); break;
    case 4: equations::M00009(a, err); break;
    case 5: equations::M00010(a, err); break;
    default: equations::M00011(a, err); break;
  }
  ZVMNZ::EQNZ = a.EQNZ;
  if (a.ctx.record_shocks) s.EQWNZ = a.reccount;
}

void ProgramPassServices::organise_and_solve(RunState& s, PassWords& w, Chr err) {
  StepEquationTables& q = step_equation_tables();
  StepSolveTables& t = step_solve_tables();
  if (system == nullptr && !q.joined && s.OLDEQF && s.DOSIM) {
    // A start from saved Equations and BCV files builds no equations: the
    // step's tables are joined and prepared here, and the solve reads the
    // left-hand side from the Equations file.
    step_preparation(s, w, err);
    if (isfatal(err)) return;
  }
  if (system == nullptr && q.joined && model != nullptr && env != nullptr && !t.joined) {
    join_step_solve(*model, *env, q, s, t, err);
    if (isfatal(err)) return;
    system = &t.system;
    t.system.XACWRT = &xacwrt;
    ProgramEquationParts& e = program_equation_parts();
    e.system = &t.system;
    e.solve_args = &t.args;
    e.solve_state = &t.state;
    e.file = s.EQONLY || model->files.WREQ ? &t.eqfile : nullptr;
    NWMNZ = &t.state.dec.NWMNZ;
    NWMNZ1 = &t.state.dec.NWMNZ1;
    join_step_columns(*model, *env, q, t, step_column_tables(), *this, err);
    if (isfatal(err)) return;
  }
  if (system == nullptr || parts == nullptr) {
    // A simulation whose step-solve tables were never joined would solve
    // nothing and still end as if it had: stop it as a fault of the program.
    if (s.DOSIM) main_internal_error(s, "E-Step solve not set up", err);
    return;
  }
  if (t.joined) prepare_step_solve(t, q, s, w);
  if (step_column_tables().joined) {
    FullStepArgs& f = step_column_tables().full;
    f.NSUBTO = s.NSUBTO;
    f.TSHOCK = JVINC5::TSHOCK;
  }
  EquationSystemArgs& a = *system;
  a.RDFORM = s.RDFORM;
  a.DOSIM = s.DOSIM;
  a.EQONLY = s.EQONLY;
  a.NEWEQF = equations_file_pending(q, s);
  a.EQWRIT = equations_file_written(q, s);
  a.SLVSRT = s.SLVSRT;
  a.NEWTON = s.NEWTON;
  a.CPUREP = s.CPUREP;
  a.CLSTOP = w.CLSTOP;
  a.CPRDST = w.CPRDST;
  a.KSINTA = s.KSINTA;
  a.KSTEPA = s.KSTEPA;
  a.MMNZAN = s.MMNZAN;
  if (model != nullptr) {
    a.MMNZ0 = model->MMNZ0;
    a.MMNZ10 = model->MMNZ10;
  }
  a.MMNZSM = &s.MMNZSM;
  // The solve reports a singular left-hand side in the run word of the
  // step solve; the step's word follows it.
  step_words::LHSSNG = 0;
  SSEQB(a, *parts, err);
  s.LHSSNG = step_words::LHSSNG != 0;
  if (t.joined && t.args.d.SNGMOD != 0) {
    // The structurally singular LHS of the first step was replaced by the
    // modified system: the run takes over the one-step Euler solution of
    // one pass and one subinterval the solve made of it (the rest of the
    // reduction follows in pass_solve).
    s.SNGMOD = true;
    s.METHOD = t.method;
    s.NSTPA = s.NSTEP = t.nsteps;
    s.NMSOL = t.npasses;
    s.NSUBIN = t.nsubint;
    s.AUTOAC = t.autoacc != 0;
  }
}

void ProgramPassServices::reallocate_store(RunState&, PassWords& w, Chr err) {
  if (NWMNZ == nullptr || NWMNZ1 == nullptr) return;
  if (w.MEMDBG) {
    float mb = 0.0f;
    KQHMEM("before reallocation of MMNZ,MMNZ1", mb, err);
    if (isfatal(err)) return;
  }
  ALLMNZ("e", *NWMNZ, *NWMNZ1, err);
  if (isfatal(err)) return;
  if (w.MEMDBG) {
    float mb = 0.0f;
    KQHMEM("after reallocation of MMNZ,MMNZ1", mb, err);
    if (isfatal(err)) return;
  }
}

void ProgramPassServices::rewind_ewk(RunState& s, PassWords&, Chr err) {
  if (s.EWKUN > 0) KQREW(s.EWKUN, err);
}

void ProgramPassServices::prepare_pn(RunState& s, PassWords&, Chr err) {
  if (files == nullptr) return;
  ZVCEPS(JVINC5::MBNCOL, JVINC5::PNDSOL.data(), files->ENSUN, files->PNSUN, files->ENOPN,
         files->PNOPN, JVINC5::ZPCOL, s.NSUBTO, s.AUTOAC, false, s.KSINT, err);
}

void ProgramPassServices::rewind_pn_en(RunState&, PassWords&, Chr err) {
  if (files == nullptr) return;
  KQREW(files->PNSUN, err);
  if (isfatal(err)) return;
  KQREW(files->ENSUN, err);
}

void ProgramPassServices::column_handoff(int32_t col, RunState& s, PassWords&, Chr err) {
  if (files == nullptr || extrap == nullptr) return;
  using namespace JVINC5;
  ZVPEXT(s.EXTPAS, s.NMSOL, s.KMSTSL, MBNCOL, ZPCOL, Arr<const int32_t>(s.MSTSL, 3), MMSBT,
         s.NSUBTO, col, Arr<const float>(MSTSOL.data(), MSTSOL.shape()), s.METHOD, EXTSOL.view(),
         ENDSOL.view(), PNDSOL.view(), files->PNSUN, files->PNOPN, files->ENSUN, files->ENOPN,
         files->XACFLG, xacwrt, RUNOPT.PCM100, s.AUTOAC, s.KSINT, s.NSUBIN, *extrap, err);
}

void ProgramPassServices::column_solution(int32_t col, RunState& s, PassWords& w, Chr err) {
  if (full == nullptr || sets == nullptr || VCST == nullptr) return;
  FullStepArgs& a = *full;
  a.IPASS = s.KMSTSL;
  a.ISTEP = s.KSTEPA;
  a.NSTEP = s.NSTEP;
  a.approx_run = s.CPAPPR ? 1 : 0;
  a.redo_by_fraction = w.CPRDST ? 1 : 0;
  ZVPBU(a, col, err);
  if (isfatal(err)) return;
  SSVFTS("f", NUMVC, *VCST, err);
  if (isfatal(err)) return;
  if (!s.RDFORM && model != nullptr) {
    // The pass took its equations over: the backsolves need the
    // coefficient values those equations were computed with.
    BcvTables t = bcv_tables(*model);
    SSRWCV("r", "b", model->files.BCVUN, model->files.IWKUN, s.KSINT, w.ECHO1, t,
           model->tables.cs, model->files.MMRLR, err);
    if (isfatal(err)) return;
  }
  M00012(*sets, w.ECHO1 ? 1 : 0, err);
  if (isfatal(err)) return;
  SSVFTS("t", NUMVC, *VCST, err);
}

void ProgramPassServices::pack(int32_t, RunState&, PassWords&, Chr err) {
  if (columns == nullptr) return;
  ZVCMPV(columns->vars, columns->DSMRES, columns->SIMRES, JVINC5::MBNCOL, JVINC5::FULSOL.data(),
         err);
}

void ProgramPassServices::change_record(RunState& s, PassWords&, Chr err) {
  if (columns == nullptr) return;
  using namespace JVINC5;
  ZVSMV(MBNCOL, ZPCOL, FULSOL.data(), MVMAXC.data(), MVMEAC.data(), MVXTPC, MVSINT.data(), s.SILEN,
        s.NSTPA, s.ISTEP, s.KMSTSL, s.KSINTA, err);
}

void ProgramPassServices::accumulate(int32_t col, RunState& s, PassWords&, Chr err) {
  if (columns == nullptr) return;
  using namespace JVINC5;
  ZVCBSL(MBNCOL, ZPCOL, MSTSOL.view(), s.KMSTSL, FULSOL.data(), LSTSOL.view(), columns->sizes,
         *columns->BVTP, *columns->names, s.METHOD, s.ISTEP, s.KSTEPA, s.NSTPA, RUNOPT.PCM100, col,
         err);
}

void ProgramPassServices::save_coefficients(RunState& s, PassWords& w, Chr err) {
  if (model == nullptr) return;
  // (The BCV file of the first subinterval holds the model's own sets;
  // an Interval Work file holds no sets.)
  BcvTables t = s.KSINT == 1 ? bcv_tables_of_the_model(*model) : bcv_tables(*model);
  SSRWCV("w", "b", model->files.BCVUN, model->files.IWKUN, s.KSINT, w.ECHO1, t, model->tables.cs,
         model->files.MMRLR, err);
}

void ProgramPassServices::column_results(int32_t col, RunState& s, PassWords&, Chr err) {
  if (!step_column_tables().joined) return;
  write_column_results(step_column_tables(), col, s, err);
}

namespace {

PassServices& services_of(MainPhases& p) {
  return p.services != nullptr ? *p.services : program_pass_services();
}

}  // namespace

void MainPhases::ZVNEWT(RunState& s, Chr err) {
  pass.MEMDBG = ZVDEBG::table()(95) != 0;
  if (VCNM == nullptr || VNEED == nullptr) {
    CharArray none{15, {Dim(1)}}, need{1, {Dim(1)}};
    pass_heading(s, pass, 0, none, need, err);
    return;
  }
  pass_heading(s, pass, NUMVC, *VCNM, *VNEED, err);
}

void MainPhases::equations(RunState& s, Chr err) {
  pass.CLSTOP = CLSTOP;
  // The start of the equations of the step (a redo with a larger store
  // keeps the first attempt's).
  if (s.MMNZAN == 1) {
    KQCPU(pass.EQCPU0, err);
    if (isfatal(err)) return;
  }
  pass_equations(s, pass, services_of(*this), err);
}

void MainPhases::solve(RunState& s, Chr err) {
  pass.CLSTOP = CLSTOP;
  pass_solve(s, pass, services_of(*this), err);
}

StepNext MainPhases::step_end(RunState& s, Chr err) {
  return pass_step_end(s, pass, services_of(*this), err);
}

}  // namespace qm
