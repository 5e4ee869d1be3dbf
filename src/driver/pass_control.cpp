// The control of one pass: equations, solve, backsolve, update, end of step.
#include "driver/pass_control.hpp"

#include "closure/complementarity_runs.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/pass_heading.hpp"
#include "model/equation_store.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {

bool final_cycle(const RunState& s) { return s.EXTPAS || (s.NMSOL == 1 && s.KMSTSL == 2); }

bool first_pass_of_run(const RunState& s) {
  return s.KSTEPA == 1 && s.KMSTSL == 1 && s.KSINT == 1;
}

}  // namespace

void pass_heading(RunState& s, PassWords& w, int32_t NUMVC, const CharArray& VCNM,
                  CharArray& NEED, Chr err) {
  ZVNEWT(s.EXTPAS, s.DOEQ, w.NEWTAS, s.NEWTON, w.NEWTCH, w.NEWTCA, s.KSTEPA, s.NSTEP, s.METHOD,
         s.KMSTSL, s.NMSOL, s.KSINT, s.NSUBIN, s.PRELIM, s.DOSIM, s.EQONLY,
         static_cast<int32_t>(VCNM.size()), NUMVC, VCNM, NEED, err);
  if (isfatal(err)) return;
}

int32_t update_slot(int32_t KSTEPA, int32_t NSTEP, bool EXTRAP, int32_t KMSTSL) {
  if (KSTEPA != NSTEP) return KSTEPA % 2 == 1 ? 3 : 4;
  return EXTRAP ? KMSTSL + 4 : 2;
}

void pass_equations(RunState& s, PassWords& w, PassServices& p, Chr err) {
  if (s.DOSIM || w.HASSHK) {
    p.step_preparation(s, w, err);
    if (isfatal(err)) return;
  }
  ZVMNZ::EQNZ = 0;
  for (int32_t g = 1; g <= 6; ++g) {
    p.equation_group(g, s, w, err);
    if (isfatal(err)) return;
  }
  float now = 0.0f;
  KQCPU(now, err);
  if (isfatal(err)) return;
  if (s.CPUREP) {
    KQTOG("t", 0, "[CPU for %t is %r seconds.]", R"(\x)", R"(\x)", "equations", " ", " ", 0, 0,
          now - w.EQCPU0, 0.0f, err);
    if (isfatal(err)) return;
    KQTOG("t", 0, "[CPU for formulas and %s is %r seconds.]", R"(\x)", R"(\x)", "equations", " ",
          " ", 0, 0, now - s.CPUNOW, 0.0f, err);
    if (isfatal(err)) return;
  }
  KQSEHA("off", err);
  if (isfatal(err)) return;
  if (s.KSTEPA == 1) {
    p.save_coefficients(s, w, err);
    if (isfatal(err)) return;
    w.BCVDON = true;
  }
}

void pass_solve(RunState& s, PassWords& w, PassServices& p, Chr err) {
  const bool fin = final_cycle(s);
  w.solved = SolveEnd::no_update;
  if (s.EXTPAS) {
    KQTO(R"(\n ---> Beginning the extrapolation.)", err);
    if (isfatal(err)) return;
    if (w.PNUSE) {
      p.prepare_pn(s, w, err);
      if (isfatal(err)) return;
    }
  }
  KQCPU(w.SLCPU0, err);
  if (isfatal(err)) return;
  if (!fin) {
    p.organise_and_solve(s, w, err);
    const bool first = first_pass_of_run(s);
    if (s.SNGMOD && first) {
      // The structurally singular system was solved with modified
      // equations: one single-step solution and its final cycle.
      s.NSTPB = 1;
      s.MSTSL[1] = 0;
      s.MSTSL[2] = 0;
      s.NMSTSL = 2;
      s.EXTRAP = false;
      s.SISTRT = 1.0;
      s.CPAPRQ = false;
      s.CPAPPR = false;
      s.CPACCR = false;
      // No approximate run any more: its step control would wait for a
      // completed fraction that no check advances, and its step length
      // would cut the single step's shocks.
      s.CPSCTL = false;
      CPRUNW::CPCASE = 0;
      s.NEWTON = false;
      // One solution keeps no solutions' versions (SUP), as a run planned
      // with one: the extra data's version 5 was kept beside the
      // formula(initial) file and stopped the next run in the folder.
      RUNOPT.SUPOPT = "n";
    }
    if (isfatal(err)) {
      // A singular matrix in the approximate complementarity run: the
      // states that led to it are reported with an error string of their
      // own, so that the solve's error goes to the error exit unchanged.
      if (s.CPAPPR && s.LHSSNG) {
        ErrText ERRMS2;
        p.complementarity_states(s, w, ERRMS2);
      }
      return;
    }
    if (s.MMNZSM) {
      w.solved = SolveEnd::store_small;
      return;
    }
  }
  if (!s.DOSIM || w.CLSTOP) {
    w.solved = SolveEnd::end_of_run;
    return;
  }
  KQCPU(w.CPUMRK, err);
  if (isfatal(err)) return;
  if (!fin) {
    if (s.CPUREP) {
      KQTOG("t", 0, "[CPU for simulation is %r seconds.]", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
            w.CPUMRK - w.SLCPU0, 0.0f, err);
      if (isfatal(err)) return;
    }
    KQTO2(R"(\n (Beginning the backsolve after pass %i of this)", R"( %i-pass calculation.))",
          " ", " ", s.KSTEPA, s.NSTEP, err);
    if (isfatal(err)) return;
    if (s.NSUBIN > 1) {
      KQTO1(R"( (Subinterval number %i.))", " ", s.KSINT, err);
      if (isfatal(err)) return;
    }
  }

  for (;;) {  // once, and again for a redone complementarity step
    if (w.PNUSE && s.EXTPAS) {
      p.rewind_pn_en(s, w, err);
      if (isfatal(err)) return;
    }
    const bool echo = w.ECHO1;
    for (int32_t k = 1; k <= s.NSUBTO + 1; ++k) {
      const int32_t col = k <= s.NSUBTO ? k + 1 : 1;
      w.ECHO1 = col == 1 ? echo : false;
      if (!fin) {
        p.column_solution(col, s, w, err);
        if (isfatal(err)) return;
        KQCPU(w.CPUMRK, err);
        if (isfatal(err)) return;
        p.pack(col, s, w, err);
        if (isfatal(err)) return;
        if (col == 1 && (s.NSUBIN > 1 || w.AUTOSV)) {
          p.change_record(s, w, err);
          if (isfatal(err)) return;
        }
        p.accumulate(col, s, w, err);
        if (isfatal(err)) return;
      } else {
        p.column_handoff(col, s, w, err);
        if (isfatal(err)) return;
        if (!s.AUTOAC && s.KSINT == s.NSUBIN) {
          p.column_results(col, s, w, err);
          if (isfatal(err)) return;
          if (col == 1) w.SLNDON = w.CUMDON = true;
        }
        if (s.EXTPAS) {
          KQCPU(w.CPUMRK, err);
          if (isfatal(err)) return;
          if (s.CPUREP) {
            KQTOG("t", 0, "[CPU for extrapolation is %r seconds.]", R"(\x)", R"(\x)", " ", " ",
                  " ", 0, 0, w.CPUMRK - w.SLCPU0, 0.0f, err);
            if (isfatal(err)) return;
          }
        }
      }
    }
    w.ECHO1 = echo;
    if (fin) return;

    float end = 0.0f;
    KQCPU(end, err);
    if (isfatal(err)) return;
    if (s.CPUREP) {
      KQTOG("t", 0, " [CPU for backsolve is %r seconds.]", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
            end - w.CPUMRK, 0.0f, err);
      if (isfatal(err)) return;
    }
    KQCPU(w.CPUMRK, err);
    if (isfatal(err)) return;

    if (!w.DOUD && s.NMSOL == 1 && s.KSTEPA == s.NSTEP) {
      // No final updates: the last pass of the only solution writes no
      // updated data.  The UDC file's extra pass that follows reads the
      // coefficients as this pass updates them (else it would find the
      // values of the pass before, or none after a single pass), so with a
      // UDC file their updates still run, in memory only.
      if (s.XTRAWN && !s.EXTPAS && (!s.CPAPPR || s.CPNOAC)) {
        KQTO2(R"(\n (Beginning the update after pass %i of this)", R"( %i-pass calculation,)", " ",
              " ", s.KSTEPA, s.NSTEP, err);
        if (isfatal(err)) return;
        KQTO("   for the UDC file only: no updated data are written.)", err);
        if (isfatal(err)) return;
        p.update_in_memory(s, w, err);
        if (isfatal(err)) return;
      }
      // The version this pass read goes as after any update: left, it
      // stopped the next run in the folder as a leftover.
      p.close_data_files(s, w, err);
      return;
    }
    if (first_pass_of_run(s)) {
      p.raise_read_limits(s, w, err);
      if (isfatal(err)) return;
    }
    KQTO2(R"(\n (Beginning the update after pass %i of this)", R"( %i-pass calculation.))", " ",
          " ", s.KSTEPA, s.NSTEP, err);
    if (isfatal(err)) return;
    if (s.NSUBIN > 1) {
      KQTO1(R"( (Subinterval %i.))", " ", s.KSINT, err);
      if (isfatal(err)) return;
    }
    KQSEFO(w.ECHO1);
    KQSEHA(w.ECHO1 ? "on" : "off", err);
    if (isfatal(err)) return;
    w.WRFSNO = update_slot(s.KSTEPA, s.NSTEP, s.EXTRAP, s.KMSTSL);
    p.update(s, w, err);
    if (isfatal(err)) return;
    if ((eq(s.METHOD, "gragg") || eq(s.METHOD, "midpt")) && s.KSTEPA < s.NSTEP && s.DOSIM) {
      p.data_work_file(s, w, err);
      if (isfatal(err)) return;
    }
    if (!s.CPAPPR && s.DOEQ && s.KSINT == 1 && s.KSTEPA == 1 && s.KMSTSL == s.NMSOL &&
        !s.OLDEQF && w.NEWBCV && !s.AUTOAC) {
      p.delete_temporary_bcv(s, w, err);
      if (isfatal(err)) return;
    }
    if (s.CPAPPR) {
      p.complementarity_checks(s, w, err);
      if (isfatal(err)) return;
      if (s.CPSCTL && w.CPRDST) {
        // The step is redone shorter: the columns and the update again,
        // from the stored step solution, without a new solve.  The first
        // attempt's updated files are closed before they are written again.
        p.close_data_files(s, w, err);
        if (isfatal(err)) return;
        continue;
      }
    }
    break;
  }
  p.close_data_files(s, w, err);
  if (isfatal(err)) return;
  w.solved = SolveEnd::update_done;
}

StepNext pass_step_end(RunState& s, PassWords& w, PassServices& p, Chr err) {
  switch (w.solved) {
    case SolveEnd::no_update: return StepNext::tail;
    case SolveEnd::end_of_run: return StepNext::end_of_run;
    case SolveEnd::store_small:
      p.reallocate_store(s, w, err);
      if (isfatal(err)) return StepNext::tail;
      if (first_pass_of_run(s) && s.OLDEQF) return StepNext::redo_solve;
      if (s.EQWSAV) {
        s.EQWNZ = 0;
        p.rewind_ewk(s, w, err);
        if (isfatal(err)) return StepNext::tail;
      }
      return StepNext::redo_store;
    case SolveEnd::update_done: break;
  }
  float now = 0.0f;
  KQCPU(now, err);
  if (isfatal(err)) return StepNext::tail;
  if (s.CPUREP) {
    KQTOG("t", 0, " [CPU for update is %r seconds.]", R"(\n [CPU for step %i is %r seconds.])",
          R"(\x)", " ", " ", " ", s.ISTEP, 0, now - w.CPUMRK, now - s.STCPU0, err);
    if (isfatal(err)) return StepNext::tail;
  }
  if (s.CPAPPR) {
    const bool complete = s.CPSCTL ? s.CPDONE == 1.0 : s.ISTEP == s.NSTPB;
    // The loops end the approximate run and start the accurate one.
    if (complete && !s.CPNOAC) return StepNext::tail;
  }
  if (w.NEWTCH.first() == 'n') {
    // A correction pass ends: one fewer to come.
    if (w.NEWTCA < 1) {
      err.assign("E-Expect NEWTCA > 0");
      return StepNext::internal;
    }
    w.NEWTCA -= 1;
  }
  if (w.NEWTCA > 0) {
    w.NEWTCH = "n";
    return StepNext::newton;
  }
  if (s.ISTEP == s.NSTPB && !s.CPAPPR &&
      (w.SSLOPT.first() == 'a' || (w.SSLOPT.first() == 'l' && s.KMSTSL == s.NMSOL))) {
    s.NSTLS += 1;
    p.individual_solution(s, w, err);
    if (isfatal(err)) return StepNext::tail;
    w.SLNDON = true;
  }
  return StepNext::tail;
}

}  // namespace qm
