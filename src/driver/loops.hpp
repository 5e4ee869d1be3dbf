// The subinterval, solution and step loops of the main program.
//
// The subinterval loop applies the shock in NSUBIN pieces (or in pieces
// automatic accuracy chooses); inside it the solution loop runs one cycle
// per multi-step solution and then the final cycle (the extrapolation
// cycle, or the final cycle of a single solution); inside that the step
// loop runs the steps (passes) of one cycle.  Step 0 of the first cycle of
// the first start of the first subinterval is the preliminary pass.
//
// The loops are written over labelled entry points, named after the places
// the rest of the program re-enters them:
//   B1  subinterval head (next subinterval; accurate complementarity run)
//   B5  a subinterval redone after automatic accuracy rejected it
//   C   cycle head          D   step head
//   D8  Newton correction   E14 equations again with a larger store
//   E15 the solve again     F   step-loop tail     F4 end of the cycle
//   F6  cycle tail          F7  end of the subinterval (also after a
//   singular later step under automatic accuracy)   G   subinterval tail
//
// P is the set of phases (driver/phases.hpp): MainPhases in the program,
// a scripted double in the loop tests.  The loops do no work of a step
// themselves; they set the loop words, write the loop messages and choose
// the next phase.
#pragma once

#include <algorithm>
#include <cstdint>

#include "driver/phases.hpp"
#include "driver/run_state.hpp"
#include "includes/run_words.hpp"
#include "model/equation_store.hpp"
#include "runctl/array7.hpp"
#include "runctl/clock.hpp"
#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"

namespace qm {

// How the loops end.
enum class LoopEnd {
  end_of_run,  // the run is over (its last subinterval, no equations, ...)
  propagate,   // a phase or a service failed: ERRMES holds its code
  originate,   // the loops refused a combination themselves: ERRMES holds the code
  internal,    // an internal inconsistency: banner, then as originate
};

// A.  The loop set-up after the start-up; sets the words that live for the
// whole run.  SSLOPT and SUPOPT are the run options of that name.
inline void loop_setup(RunState& s, Chr SSLOPT, Chr SUPOPT) {
  s.NMSTSL = s.NMSOL + 1;
  if (!s.DOEQ || !s.DOSIM) {
    s.NMSTSL = 1;
    s.EXTRAP = false;
  }
  if (s.NSUBIN > 1 || s.NMSOL == 1) {
    SSLOPT.assign("n");
    SUPOPT.assign("n");
  }
  s.NSTLS = 0;
  s.SZENDN = false;
  s.SHDONE = false;
  if (s.AUTOAC) {
    s.SILEN = 1.0 / s.NSUBIN;
    s.SISTRT = 0.0;
    s.SIEND = s.SILEN;
  }
  s.KSINT = 0;
  s.KSINTA = 0;
}

// The three loops, from the first subinterval head to the end of the run.
// DEBG: the debug-option table (options 12 and 15 are switched on for
// Newton's method; 74 and 182 are read).
template <class P>
LoopEnd run_loops(RunState& s, P& p, Arr<int32_t> DEBG, Chr err) {
  int32_t limit = 0;  // the solution loop's upper limit, NMSTSL at its start
  StepNext next = StepNext::tail;
  // The single-precision end mark of automatic accuracy.
  const double kLastEnd = static_cast<double>(0.9999995f);

B1:
  s.KSINT += 1;
  if ((s.NSUBIN > 1 || s.AUTOAC) && !s.CPAPPR) {
    KQTO1(R"(\n +++>  Beginning subinterval number %i.)", " ", s.KSINT, err);
    if (isfatal(err)) return LoopEnd::propagate;
  }
  if (!s.AUTOAC) {
    s.SISTRT = static_cast<double>(s.KSINT - 1) / s.NSUBIN;
    s.SILEN = 1.0 / s.NSUBIN;
    s.SIEND = s.KSINT < s.NSUBIN ? static_cast<double>(s.KSINT) / s.NSUBIN : 1.0;
  }
  s.EQWUSE = false;
  s.EQWSAV = DEBG(74) == 0 && s.AUTOAC && (s.KSINT > 1 || !s.EQONLY);
  s.EQWSV0 = s.EQWSAV;
  s.EQWHAS = false;
  s.EQWNZ = 0;

B5:
  s.KSINTA += 1;
  if (s.AUTOAC) {
    if (s.SIEND < kLastEnd) {
      s.NSUBIN = s.KSINT + 1;
    } else {
      s.NSUBIN = s.KSINT;
      s.SIEND = 1.0;
    }
  }
  s.UPDOK = true;
  s.CPOK = true;
  if (s.CPAPRQ) {
    if (s.CPAPPR) {
      s.CPAPPR = false;
      s.CPACCR = true;
    } else {
      if (s.KSINTA >= 2) {
        p.ZVCPEP(s, err);
        if (isfatal(err)) return LoopEnd::propagate;
      }
      p.ZVCPPR("approx", s, err);
      if (isfatal(err)) return LoopEnd::propagate;
      s.CPAPPR = true;
      s.CPACCR = false;
      if (DEBG(182) != 0) {
        s.CPSCTL = false;
      } else {
        s.CPSCTL = true;
        s.CPDONE = 0.0;
        s.CPNEXT = 0.0;
      }
    }
  }
  KQCPU(s.SICPU0, err);
  if (isfatal(err)) return LoopEnd::propagate;
  limit = s.NMSTSL;
  s.KMSTSL = 1;

C:
  if (s.SNGMOD && s.KMSTSL > s.NMSTSL) goto F6;
  KQCPU(s.RNCPU0, err);
  if (isfatal(err)) return LoopEnd::propagate;
  s.EXTPAS = false;
  if (s.KMSTSL == s.NMSTSL && s.EXTRAP) {
    s.NSTPB = 1;
    s.EXTPAS = true;
  } else if (s.NMSOL == 1 && s.KMSTSL == 2) {
    s.NSTPB = 1;
  } else {
    // A cycle past the third that is neither the extrapolation cycle nor
    // the final cycle of a single solution has no step count.
    if (s.KMSTSL < 1 || s.KMSTSL > 3) {
      err.assign("E-Unexpected KMSTSL");
      return LoopEnd::internal;
    }
    s.NSTPA = s.MSTSL[s.KMSTSL - 1];
    s.NSTPB = eq(s.METHOD, "gragg") ? s.NSTPA + 1 : s.NSTPA;
  }
  if (!s.DOEQ || !s.DOSIM) s.NSTPB = 1;
  s.NSTEP = s.NSTPB;
  s.FSTSTN = (s.KMSTSL == 1 && s.KSINTA == 1 && s.PRELSW && !s.CPACCR) ? 0 : 1;
  s.KSTEPA = s.FSTSTN - 1;
  if (s.NEWTON) {
    DEBG(12) = 1;
    DEBG(15) = 1;
  }
  if (s.CPSCTL && s.NSTPA > 0) s.CPSTLN = 1.0 / s.NSTPA;
  s.ISTEP = s.FSTSTN - 1;
  s.XTRSTP = false;

D:
  s.ISTEP += 1;
  s.MMNZSM = false;
  s.LHSSNG = false;
  s.PRELIM = s.ISTEP == 0;
  run_words::PRELST = s.PRELIM;
  s.KSTEPA += 1;
  p.ZVBPRE(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.PRELIM) {
    p.preliminary_tables(s, err);
    if (isfatal(err)) return LoopEnd::propagate;
  } else {
    s.EQWSAV = s.EQWSAV && s.KSTEPA == 1 && s.KMSTSL == 1;
  }
  if (s.EQWSAV) {
    p.rewind_ewk(s, err);
    if (isfatal(err)) return LoopEnd::propagate;
  }
  p.ZVNEWT(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.KSTEPA >= 2 && s.CPSCTL) {
    KQTOG("t", 0, R"(\n Have completed %r of the approximate run so far.)",
          R"(\n If do not redo this next step, will have done)",
          R"(\n  %r by the end of this next step.)", " ", " ", " ", 0, 0,
          static_cast<float>(s.CPDONE), static_cast<float>(s.CPNEXT), err);
    if (isfatal(err)) return LoopEnd::propagate;
  }

D8:
  KQCPU(s.STCPU0, err);
  if (isfatal(err)) return LoopEnd::propagate;

  // E.  The phases of one step.
  p.first_flags(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.NSUBTO > 0 && s.OLDEQF) {
    err.assign("E-Subtotals and reusing old Eq file not compatible");
    return LoopEnd::originate;
  }
  if (s.NSUBTO > 0 && s.NEWTON) {
    err.assign("E-Subtotals and Newton's method not compatible");
    return LoopEnd::originate;
  }
  if (s.EXTPAS) {
    // The solve phase begins the extrapolation itself.
    p.solve(s, err);
    if (isfatal(err)) return LoopEnd::propagate;
    goto F;
  }
  if (s.NMSOL == 1 && s.KMSTSL == 2) {
    p.solve(s, err);
    if (isfatal(err)) return LoopEnd::propagate;
    goto F6;
  }
  p.step_flags(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if ((s.KMSTSL == 1 && s.EQWUSE && s.KSTEPA == 1) || (s.KSTEPA == 1 && s.KMSTSL > 1)) {
    s.RDFORM = false;
    goto E15;
  }
  if (s.OLDEQF && (s.PRELIM || (s.KSINT == 1 && s.KSTEPA == 1))) {
    p.bcv_start(s, err);
    if (isfatal(err)) return s.OWNERR ? LoopEnd::originate : LoopEnd::propagate;
    if (s.ENDRUN) return LoopEnd::end_of_run;
    if (s.PRELIM) goto E11;
    s.RDFORM = false;
    goto E15;
  }
  s.RDFORM = true;
  s.EXITTO = PhaseExit::none;
  p.reads_formulas(s, err);
  if (s.EXITTO == PhaseExit::internal) return LoopEnd::internal;
  if (s.EXITTO == PhaseExit::originate) return LoopEnd::originate;
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.EXITTO == PhaseExit::end_of_run) return LoopEnd::end_of_run;
  if (s.ENDRUN) return LoopEnd::end_of_run;
  p.extras_levels(s, err);
  if (isfatal(err)) return s.OWNERR ? LoopEnd::originate : LoopEnd::propagate;
  if (s.ENDRUN) return LoopEnd::end_of_run;
  p.coefficient_files(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.XTRAWN && s.XTRSTP) goto F4;

E11:
  if (s.PRELIM) {
    s.EXITTO = PhaseExit::none;
    p.memory_plan(s, err);
    if (s.EXITTO == PhaseExit::originate) return LoopEnd::originate;
    if (isfatal(err)) return LoopEnd::propagate;
    goto F;
  }
  if (!s.DOEQ) return LoopEnd::end_of_run;
  p.allocate_store(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  s.MMNZAN = 1;

E14:
  p.equations(s, err);
  if (isfatal(err)) return LoopEnd::propagate;

E15:
  p.solve(s, err);
  if (isfatal(err)) {
    // A singular left-hand side after the first step of a pass under
    // automatic accuracy ends the subinterval unaccepted: the accuracy
    // check rejects it and it is redone shorter.
    if (!(s.LHSSNG && s.AUTOAC && s.ISTEP > 1)) return LoopEnd::propagate;
    err.blank_out();
    KQTO1(R"(\n (Will redo this subinterval to try to avoid %t.)\n)", "this singularity", 0, err);
    if (isfatal(err)) return LoopEnd::propagate;
    goto F7;
  }
  next = p.step_end(s, err);
  if (next == StepNext::internal) return LoopEnd::internal;
  if (isfatal(err)) return LoopEnd::propagate;
  switch (next) {
    case StepNext::newton:
      KQTO(R"(\n ---> Beginning a Newton correction)", err);
      if (isfatal(err)) return LoopEnd::propagate;
      s.KSTEPA += 1;
      goto D8;
    case StepNext::redo_store:
      s.MMNZAN += 1;
      KQTO1(R"(\n (Redoing submatrices with MMNZ allocation number %i.)\n)", " ", s.MMNZAN, err);
      if (isfatal(err)) return LoopEnd::propagate;
      goto E14;
    case StepNext::redo_solve:
      s.MMNZAN += 1;
      KQTO1(R"(\n (Redoing simulation with MMNZ allocation number %i.)\n)", " ", s.MMNZAN, err);
      if (isfatal(err)) return LoopEnd::propagate;
      goto E15;
    case StepNext::end_of_run:
      return LoopEnd::end_of_run;
    case StepNext::internal:
      return LoopEnd::internal;
    case StepNext::tail:
      break;
  }

F:
  if (s.CPSCTL) {
    s.NSTEP = std::max(s.ISTEP + 1, s.NSTEP);
    if (s.CPDONE < 1.0) {
      s.XTRSTP = false;
      goto D;
    }
  } else if (s.ISTEP < s.NSTPB) {
    s.XTRSTP = false;
    goto D;
  }
  if (!s.EXTPAS && s.XTRAWN && !s.XTRSTP && (!s.CPAPPR || s.CPNOAC)) {
    KQTO1(R"(\n [Doing extra pass to get updated coefficient values\n%s)",
          "   from this solution.]", 0, err);
    if (isfatal(err)) return LoopEnd::propagate;
    s.XTRSTP = true;
    goto D;
  }

F4:
  KQCPU(s.CPUNOW, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (!s.EXTPAS && s.CPUREP && s.KMSTSL >= 1 && s.KMSTSL <= 3) {
    KQTOG("t", 0, "[CPU for all of this %i-step calculation is %r seconds.]", R"(\x)", R"(\x)",
          " ", " ", " ", s.MSTSL[s.KMSTSL - 1], 0, s.CPUNOW - s.RNCPU0, 0.0f, err);
    if (isfatal(err)) return LoopEnd::propagate;
  }

F6:
  s.KMSTSL += 1;
  if (s.KMSTSL <= limit) goto C;

  // F.7: the end of the subinterval; G: the subinterval tail.
F7:
  s.SIREJ = false;
  p.end_of_subinterval(s, err);
  if (isfatal(err)) return LoopEnd::propagate;
  if (s.AUTOAC && s.SIREJ) {
    KQTO1(R"(\n +++>  Redoing subinterval number %i.)", " ", s.KSINT, err);
    if (isfatal(err)) return LoopEnd::propagate;
    // The first step is taken from the equations work file only when the
    // first attempt saved its left-hand side there (EQWNZ entries); else
    // the redone subinterval computes it again, as when it does not fit.
    if (!(DEBG(74) != 0 || s.EQWNZ > ZVMNZ::MMNZ || s.CPAPRQ) && s.EQWNZ > 0) {
      s.EQWUSE = true;
      s.EQWSAV = false;
      s.EQWHAS = s.EQWSV0;
    }
    goto B5;
  }
  if (s.CPAPRQ && s.CPAPPR && !s.CPNOAC) {
    p.accurate_run(s, err);
    if (isfatal(err)) return LoopEnd::propagate;
    s.KSINT -= 1;
    s.KSINTA -= 1;
    goto B1;
  }
  if (s.CPAPRQ && s.CPAPPR && s.CPNOAC) {
    s.SIMEND = true;
    return LoopEnd::end_of_run;
  }
  if (s.SISTRT < 1.0) goto B1;
  s.SIMEND = true;
  return LoopEnd::end_of_run;
}

}  // namespace qm
