// The head of a step and its reads and formulas: the words that describe
// the step to everything that runs in it (first_flags, step_flags), then the
// model's five statement groups M00001 .. M00005 with the first places of
// the run's closure and shock set-up between the first and the second
// (reads_formulas).
#include <algorithm>

#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "data/data_units.hpp"
#include "driver/model_state.hpp"
#include "driver/pass_extras.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "driver/step_equations.hpp"
#include "files/ha_headers.hpp"
#include "model/formulas/sweep.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/statement_selection.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {

// The data-file slot a step reads: the starting data (1) in the first step
// of subinterval 1, the data at the start of a later subinterval (8 for an
// even one, 9 for an odd one) in its first step, and the data updated by
// the previous step, alternating 3 and 4, in the later steps.
int32_t read_slot(const RunState& s) {
  if (s.KSTEPA == 1 || s.PRELIM) return s.KSINT <= 1 ? 1 : 8 + s.KSINT % 2;
  return s.KSTEPA % 2 == 0 ? 3 : 4;
}

// The read unit attached to the step's slot: a file still open in another
// slot is closed (kept), so that the state table describes the version that
// was opened and the next READ opens the slot's version.
void attach_read_slot(ModelState& m, int32_t slot, Chr err) {
  DataUnits& du = m.data;
  if (du.LFNORD != 0 && du.LFVORD != slot) {
    CLSEQ(du.RDUN, "keep", err);
    if (isfatal(err)) return;
    if (du.LFNORD >= 1 && du.LFNORD <= JVINC5::MMNFL && du.LFVORD >= 1 && du.LFVORD <= 9)
      JVINC5::AFS(du.LFNORD, du.LFVORD).assign("k");
    du.LFNORD = 0;
  }
  du.LFVORD = slot;
}

// The write unit's slot for the statement groups: only when they write
// (WRFSNO above 0) and no file is open on it.
void attach_write_slot(ModelState& m, int32_t slot) {
  DataUnits& du = m.data;
  if (slot > 0 && du.LFNOWR == 0) du.LFVOWR = slot;
}

// One statement group on the run's read unit.  Its set and subset
// builders and its READ statements attach files to that unit through the
// same words, the data units' LFNORD and LFVORD (read_unit_file), so each
// sees the file the other left open; the words are taken back from the
// sweep only when it keeps words of its own.
void sweep_group(void (*group)(SweepContext&, Chr), ModelState& m, Chr err) {
  SweepContext& ctx = m.sweep;
  DataUnits& du = m.data;
  ctx.dataunit = du.RDUN;
  ctx.lfno = du.LFNORD;
  ctx.lfver = du.LFVORD;
  group(ctx, err);
  du.LFNORD = read_unit_file(ctx);
  du.LFVORD = read_unit_version(ctx);
}

// The statement-group choice of the step (ZVRFTD).
void choose_groups(const RunState& s, ModelState& m, Chr err) {
  const RunOptions& o = RUNOPT;
  const AxsHead& h = m.head;
  SweepFlags f;
  f.DOALLI = ZVDEBG::DEBG[14 - 1] != 0;
  f.PRELIM = s.PRELIM;
  f.RNGINI = m.accuracy.RTINI;
  f.KPASS = s.KSTEPA;
  f.KMSOL = s.KMSTSL;
  f.KSUBIN = s.KSINT;
  f.DOWR = o.DOWR;
  f.DODSP = o.DODSP;
  f.DOASRT = o.DOASRT;
  f.DWS = o.TWRALL;
  f.MULTI = o.DOSIM;
  f.DOEQ = o.DOEQ;
  f.WSIMST = m.MDLSIM;
  f.RUNFLG = o.NEWBCV;
  f.USEEQF = s.OLDEQF;
  f.NUMIG0 = h.NUMIG0;
  f.KDSP = h.kept_do_displays != 0;
  f.KWR = h.kept_do_writes != 0;
  f.KASRT = h.kept_do_assert != 0;
  f.KEEP1 = (m.files.SLCOPN || m.files.CVLFLG || m.HASRSH) && s.FSTPAS;
  f.KEEP2 = s.XTRAWN && s.XTRSTP;
  f.ALLCS = m.files.SYSCOF;
  f.LEVCAL = m.LEVCAL;
  ZVRFTD(f, m.AXTUN, m.tables.cs, m.tables.vc, m.VNEED, m.CSRC, err);
}

}  // namespace

// Steps 1 to 3, 5 and 6 of the head of a step.
void MainPhases::first_flags(RunState& s, Chr) {
  const RunOptions& o = RUNOPT;
  s.LATER = s.KSINT > 1 || s.KSTEPA > 1;
  if (s.KSTEPA == 1) s.KEEPZS = o.KEEPZ1;
  else if (s.KSTEPA >= 2) s.KEEPZS = o.KEEPZ2;
  if (s.PRELIM) s.ECHO1 = true;
  else if (!s.DOSIM) s.ECHO1 = o.ECHOON;
  else s.ECHO1 = (s.KSINTA == 1 && s.KSTEPA == 1 && s.KMSTSL == 1) || o.ECHOON;
  // The pass's words carry the same echo to the backsolves and updates.
  pass.ECHO1 = s.ECHO1;
  KQSEFO(s.ECHO1);
  s.SLVSRT = true;
  if ((s.KSINT == 1 && s.OLDEQF) || o.ECS) s.SLVSRT = false;
  if (s.KSTEPA == 1 && s.EQONLY && s.KMSTSL == 1 && s.KSINT == 1) s.SLVSRT = false;
  // A simulation that has written its Equations file sorts the later
  // steps of its first subinterval as a start from that file does: the
  // solve sorts them only where it reuses pivots, and an analysis of the
  // entries in their first order breaks the pivots' ties otherwise, so the
  // two runs' last figures differed (pivots not reused, the other solver).
  if (s.KSINT == 1 && !(s.KSTEPA == 1 && s.KMSTSL == 1) && equations_file_written(step_equation_tables(), s))
    s.SLVSRT = false;
  if (ZVDEBG::DEBG[12 - 1] != 0) s.SLVSRT = false;
}

// Steps 8 to 11: the first-step words, the slots read and written, the
// Header Array echo.
void MainPhases::step_flags(RunState& s, Chr err) {
  s.FSTPAS = s.KSTEPA == 1 && s.KMSTSL == 1 && s.KSINT == 1;
  s.KS1MS1 = s.KSTEPA == 1 && s.KMSTSL == 1;
  s.RDFSNO = read_slot(s);
  s.WRFSNO = s.KSTEPA == 1 && s.KMSTSL == 1 && !s.OLDEQF ? 1 : 0;
  KQSEHA(s.ECHO1 ? "on" : "off", err);
}

// Steps 14 to 22: the statement-group choice, the five groups, and between
// the first and the second the first places of the closure and the shocks.
void MainPhases::reads_formulas(RunState& s, Chr err) {
  if (model == nullptr) return;
  ModelState& m = *model;
  const RunOptions& o = RUNOPT;

  // A restart runs no reads or formulas in its first step, so the choice
  // the later steps run with is made in its second pass, without the
  // coefficient-values switch: its extra step chooses again, with the
  // extra-step switch, so that it computes every coefficient for the UDC
  // file's temporary as the run without the restart does.  Otherwise the
  // extra step runs with the first step's choice, which keeps them all.
  const bool restart_extra = s.OLDEQF && s.XTRAWN && s.XTRSTP;
  if (s.PRELIM || s.FSTPAS || !s.RFTDON || restart_extra) {
    choose_groups(s, m, err);
    if (isfatal(err)) return;
    if (!s.FSTPAS) s.RFTDON = true;
  }
  Text<4> work;
  POSFIL(m.AXSUN, "BCBC", work, err);
  if (isfatal(err)) return;
  if (s.DOEQ && s.FSTPAS) {
    ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, m.head.NUMIG0, m.LSTSKD, m.LSTSNO, m.CLSGP1, err);
    if (isfatal(err)) return;
    ZVLSSW(JVINC5::NUMIG, JVINC5::IGTP, m.head.NUMIG0, JVINC5::MMNWR, JVINC5::WRFLN,
           JVINC5::MMNFL, JVINC5::FLTYP, JVINC5::FLFM, m.HASRSH, m.LSTWKD, m.LSTWNO, m.SHKGP1,
           err);
    if (isfatal(err)) return;
  }
  KQCPU(s.CPUNOW, err);
  if (isfatal(err)) return;
  s.GRPWD1 = 0;
  s.GRPWD2 = 0;
  ZVSMVL::TPSMVL = 0;
  for (int32_t c = 1; c <= m.tables.cs.NUMCS && c <= m.CSRDNO.size(); ++c) m.CSRDNO(c) = -1;

  // The sweep and the statement run of this step.
  attach_read_slot(m, s.RDFSNO, err);
  if (isfatal(err)) return;
  attach_write_slot(m, s.WRFSNO);
  SweepContext& ctx = m.sweep;
  ctx.ECHOST = s.ECHO1;
  ctx.PRELST = s.PRELIM;
  ctx.FRSTST = s.FSTPAS;
  ctx.KS1MS1 = s.KS1MS1;
  ctx.DFZBZ = ctx.DFNBZ = 0.0f;
  ctx.version = s.RDFSNO;
  // The run's two counters go through the sweep and come back, so that the
  // extra SET statements after it hand out the places after the model's.
  ctx.NSSMP = NSSMP;
  ctx.NELUSE = m.NELUSE;
  step_run_words(s, m.run);

  sweep_group(M00001, m, err);
  NSSMP = ctx.NSSMP;
  m.NELUSE = ctx.NELUSE;
  if (isfatal(err)) return;

  // The closure point, first place.
  if ((s.DOEQ || m.HASCLS || o.SVION) && s.FSTPAS && m.CLSGP1 && !s.SZENDN) {
    PassExtras words;
    words.HASCLS = m.HASCLS;
    words.SVION = o.SVION;
    words.CIFON = o.CIFON;
    closure_steps(s, *this, words, err);
    if (isfatal(err)) return;
    if (s.ENDRUN) {
      s.EXITTO = PhaseExit::end_of_run;
      return;
    }
  }

  // The shock point, first place.
  if (s.KSINTA == 1 && (s.DOSIM || m.HASSHK) && s.FSTPAS && m.SHKGP1 && !s.SHDONE && !CLSTOP &&
      !m.HASRSH) {
    s.SHDONE = true;
    set_up_shocks(s, err);
    if (isfatal(err)) return;
    if (s.NSUBTO > 0) {
      if (s.CPAPPR && !s.CPNOAC) {
        s.NSUBTO = 0;
      } else {
        s.NSUBCT = 0;
        set_up_subtotals(s, s.NSUBCT, err);
        if (isfatal(err)) return;
        if (s.NSUBCT != s.NSUBTO) {
          err.assign("E - Inconsistent NSUBTO");
          s.EXITTO = PhaseExit::internal;
          return;
        }
        KQTO1(R"(\n (Number of subtotal columns is %i.))", " ", s.NSUBTO, err);
        if (isfatal(err)) return;
      }
    }
  }

  for (auto group : {M00002, M00003, M00004, M00005}) {
    sweep_group(group, m, err);
    if (isfatal(err)) return;
  }
}

}  // namespace qm
