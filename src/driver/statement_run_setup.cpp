// The statement run of the main program, built once after the data files
// are bound: the data units, the Display file and its settings, the
// terminal-data file, the model's READ tables and coefficient labels, the
// run's check-on-read setting; and the sweep words that go with it.  The
// words of a step (preliminary step, first step, echo, slots) are set at
// every step by the reads and formulas (phases_reads.cpp).
#include <algorithm>

#include "cmdfile/run_options.hpp"
#include "driver/model_state.hpp"
#include "driver/run_state.hpp"
#include "model/catalogue.hpp"

namespace qm {

void build_statement_run(ModelState& m) {
  const RunOptions& o = RUNOPT;
  const CoefficientTables& cs = m.tables.cs;
  ReadTables& rd = m.tables.rd;

  DisplayOptions& d = m.display;
  d.newpage = o.DSPNPC;
  d.showall = o.DSPNOI;  // DOI: every row shown, no "identical" notes
  d.onerow = o.DSP1DR;
  d.width = o.DSPWID;
  d.length = o.DSPLEN;
  d.decimals = o.DSPDEC;
  m.DSPPAG = 0;
  m.DSPLIN = 0;

  StatementRun& r = m.run;
  r = StatementRun{};
  r.displays = o.DODSP;
  r.writes = o.DOWR;
  r.dsp_every = o.DSPALL;
  r.wr_every = o.TWRALL;
  r.save_fi = o.SAVSUI;
  r.numfl = m.NUMFL;
  r.du = &m.data;
  r.dspunit = m.files.DSPOPN ? m.files.DSPUN : 0;
  r.tdunit = m.files.RDTOPN ? m.files.RDTUN : 0;
  r.dopt = &d;
  r.pageno = &m.DSPPAG;
  r.lines = &m.DSPLIN;
  r.tworder = o.TWORD;
  r.nolabels = o.NOELAB;
  r.reads = StatementReads{rd.NUMRD, rd.RDCS.data(), &rd.RDAG, rd.RDFN.data(), &rd.RDIN,
                           &m.RDTEXT, &m.RDSTAT};
  r.ncoef = cs.NUMCS;
  r.labels = &cs.CSLB;
  r.check = o.CORSET;

  SweepContext& ctx = m.sweep;
  ctx = SweepContext{};
  ctx.dataunit = m.data.RDUN;
  ctx.AXSUN = m.AXSUN;
  ctx.NSSMP = m.NSSMP;
  ctx.NELUSE = m.NELUSE;
  ctx.check_names = o.ZPSTYL;
  ctx.run = &r;

  m.CSRDNO.allocate({Dim(std::max(1, cs.NUMCS))});
  m.CSRDNO.fill(-1);
  m.CSRC.allocate(1, {Dim(std::max(catalogue::kCapCoef, cs.NUMCS))});
  for (int32_t c = 1; c <= m.CSRC.size(); ++c) m.CSRC(c).assign("n");
}

void step_run_words(const RunState& s, StatementRun& r) {
  r.prelim = s.PRELIM;
  r.firststep = s.PRELIM || s.KS1MS1;
  r.step = s.KSTEPA;
  r.nsteps = s.NSTEP;
  r.subint = std::max(1, s.KSINT);
  r.nsubint = s.NSUBIN;
  r.started = std::max(1, s.KSINTA);
  r.report = s.ECHO1;
}

}  // namespace qm
