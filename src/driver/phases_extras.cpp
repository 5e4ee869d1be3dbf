// The BCV start, the extra statements, the levels and the end of the reads
// of a pass (see pass_extras.hpp), and the two phases of the main program
// built on them.
#include "driver/pass_extras.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "data/closing_data_files.hpp"
#include "data/extra_actions.hpp"
#include "data/statement_executor.hpp"
#include "driver/levels_results.hpp"
#include "driver/phases.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "includes/set_adapter.hpp"
#include "includes/statement_adapter.hpp"
#include "model/area_growth.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/formulas/sweep.hpp"
#include "model/sets.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/statement_records.hpp"
#include "output/bcv_file.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {

namespace {

constexpr float kNoLevels = 1.0e10f;

}  // namespace

void bind_transfer_tables(const ReadTables& rd, TransferFiles& fl, TransferStatements& st) {
  using namespace JVINC5;
  fl.MMNFL = MMNFL;
  fl.AFN = &AFN;
  fl.AFS = &AFS;
  fl.FLNAME = &FLLNAM;
  fl.FLFM = &FLFM;
  fl.FLTYP = &FLTYP;
  fl.rdcol = 1;
  fl.updcol = 2;
  fl.newcol = 1;
  st.NRD = rd.NUMRD;
  st.RDHD = &rd.RDHD;
  st.RDFL = Arr<const int32_t>(rd.RDFN.data(), rd.RDFN.shape());
  st.NWR = NUMWR;
  st.WRHD = &WRHD;
  st.WRFL = Arr<const int32_t>(WRFLN.data(), WRFLN.shape());
  st.NTR = NUMTR;
  st.TRHD = &TRHD;
  st.TRFR = Arr<const int32_t>(TRFLN1.data(), TRFLN1.shape());
  st.TRTO = Arr<const int32_t>(TRFLN2.data(), TRFLN2.shape());
  st.NST = NUMST;
  st.STHD = &STELHD;
  st.STFL = Arr<const int32_t>(STELFN.data(), STELFN.shape());
  st.NSS = NUMSS;
  st.SSHD = &SSENHD;
  st.SSFL = Arr<const int32_t>(SSENFN.data(), SSENFN.shape());
}

int32_t read_exs_action(int32_t exsun, Chr code) {
  char rec[6];
  const int32_t st = records::read(exsun, rec, sizeof rec);
  if (st == 0) code.assign(CChr(rec + 4, 2));
  return st;
}

void main_internal_error(RunState& s, CChr code, Chr err) {
  err.assign(code);
  KQPGER(0, err);
  s.OWNERR = true;
}

void exs_read_failure(RunState& s, int32_t st, Chr err) {
  s.OWNERR = true;
  if (st == -1) {
    KQTO1(R"(\n **STOP since end of file reached during\n%s)",
          "  a read statement from the extra statement file.", 0, err);
    if (isfatal(err)) return;
    err.assign("E-END OF FILE DURING READ");
    return;
  }
  // Any other status, whether the record layer gives it or not, is a read
  // error: no status is taken for a record read.
  KQTO2(R"(\n **STOP since error during read from extra %s)",
        R"(statement file.\n  (IOSTAT value is %i.) )", " ", " ", st, 0, err);
  if (isfatal(err)) return;
  err.assign("E-READ ERROR");
}

void ExsActions::set(RunState& s, int32_t& setno, Chr err) {
  // The set's number from its record (the file is stepped back over it).
  int32_t szcn = 0, iscn = 0, iecn = 0;
  ZVRSTI("jv", x.EXSUN, setno, szcn, iscn, iecn, err);
  if (isfatal(err)) return;
  SweepContext ctx;
  DataUnits none;
  DataUnits& du = x.du != nullptr ? *x.du : none;
  ctx.dataunit = du.RDUN;
  ctx.PRELST = s.PRELIM;
  ctx.FRSTST = s.FSTPAS;
  ctx.lfno = du.LFNORD;
  ctx.lfver = du.LFVORD;
  ctx.version = s.RDFSNO;
  ctx.check_names = x.check_names;
  ctx.NELUSE = x.NELUSE != nullptr ? *x.NELUSE : 0;
  ctx.NSSMP = NSSMP;
  ctx.run = run;
  ctx.KS1MS1 = s.KS1MS1;
  SSST("jv", x.EXSUN, setno, ctx, err);
  du.LFNORD = read_unit_file(ctx);
  du.LFVORD = read_unit_version(ctx);
  if (x.NELUSE != nullptr) *x.NELUSE = ctx.NELUSE;
  NSSMP = ctx.NSSMP;
}

void ExsActions::subset_or_transfer(RunState& s, CChr code, int32_t& ssno, Chr err) {
  using namespace JVINC5;
  if (s.PRELIM && eq(code, "ss")) {
    int32_t no = 0, small = 0;
    Text<1> t1, t2;
    ZVRSSI(x.EXSUN, true, no, t1, small, t2, err);
    if (isfatal(err)) return;
    if (eq(t2, "C") || eq(t1, "n")) {
      if (no < 1 || no > MMNSS || small < 1 || small > NUMST || SSZ(small) < 0)
        return main_internal_error(s, "E-Damaged subset record", err);
      const int64_t start = int64_t{NSSMP} + 1;
      const int64_t used = int64_t{NSSMP} + SSZ(small);
      const int64_t need = used + std::max(1, SSZ(small)) - SSZ(small);
      if (need > INT32_MAX) return main_internal_error(s, "E-Damaged subset record", err);
      SSMPST(no) = static_cast<int32_t>(start);
      NSSMP = static_cast<int32_t>(used);
      ZVINCP(static_cast<int32_t>(need), JVINC6::DSSMP, "DSSMP", err);
      if (isfatal(err)) return;
    }
  }
  ExtraActionTables t;
  t.LOWMEM = x.LOWMEM;
  t.prelim = s.PRELIM;
  t.du = x.du;
  t.version = s.RDFSNO;
  t.newflag = x.DOWR;
  // A transfer to an updated file is made only in a run that writes one: a
  // simulation that does its final updates. A check run, or "NUD = yes",
  // has no updated file to copy into (a check run stopped at its blank
  // name).
  t.updflag = x.DOWR && x.DOUD && s.DOSIM;
  // A transfer is made once, in the run's first step: a redone first
  // subinterval that computes its first step again (a later start, KSINTA
  // above 1) does not copy the arrays a second time, as it writes nothing
  // again either.
  t.firststep = s.FSTPAS && s.KSINTA <= 1;
  t.report = s.ECHO1;
  t.accnext = s.CPAPPR && !s.CPNOAC;
  t.fl = x.files;
  t.nupd = x.FLNTRU;
  t.st = x.transfers;
  Text<2> lastact;
  ssno = 0;
  ZVDEAC(x.EXSUN, code, t, lastact, ssno, err);
}

void ExsActions::statement(RunState& s, bool& write, int32_t& number, Chr err) {
  if (run == nullptr) return main_internal_error(s, "E-Statement run not set up", err);
  run->prelim = s.PRELIM;
  run->wrflag = 0;
  SSSCRS("zv", 1, x.EXSUN, s.KS1MS1, *run, err);
  if (isfatal(err)) return;
  write = run->wrflag == 1;
  number = run->group;
}

void flush_written_text(const PassExtras& x, Chr err) {
  if (x.du == nullptr || x.du->LFNOWR == 0 || x.du->LFFOWR.first() == 'h') return;
  if (!unitio::connected(x.du->WRUN)) return;
  const int32_t st = unitio::flush(x.du->WRUN);
  if (st != 0) KQWERR(x.du->WRUN, st, err);
}

void first_pass_checks(RunState& s, bool CLSTOP, Chr err) {
  if (!s.DOEQ || !s.FSTPAS) return;
  if (!s.SZENDN) return main_internal_error(s, "E-Expect SZENDN  true", err);
  if (s.DOSIM && !CLSTOP && !s.SHDONE) main_internal_error(s, "E-Expect SHDONE true", err);
}

namespace {

// The levels of every variable into `levels` (PRELEV, or PRELVI with skip).
void variable_levels(const VariableTables& vc, const LevelsVariables& lv, bool skip,
                     float* levels, Chr err) {
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    const int32_t c = vc.VCLV(v);
    if (c > 0) {
      const int32_t n = SSCSZ(c, err);
      if (isfatal(err)) return;
      ALLRCM("?", std::max(n, 1), err);
      if (isfatal(err)) return;
      SSCTRI(JVINC5::MMNST, JVINC5::SSZ, c, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
             JVINC4::ICMEM.data(), err);
      if (isfatal(err)) return;
    }
    ZVORLV("1", v, skip, lv, JVINC5::LEVRES, JVINC5::LEVOK, levels, JVINC4::RCMEM.data(), kNoLevels,
           err);
    if (isfatal(err)) return;
  }
}

}  // namespace

void pass_levels(RunState& s, PassExtras& x, Chr err) {
  const bool first = s.KSTEPA == 1 && s.KMSTSL == 1 && s.KSINTA == 1 && x.LEVCAL;
  const bool approx = s.CPAPPR && s.KSTEPA == 1;
  if ((!first && !approx) || x.vc == nullptr) return;
  const VariableTables& vc = *x.vc;
  // The variables' sizes from their sets; the reported ones and their
  // components.
  std::vector<int32_t> size(static_cast<size_t>(std::max(vc.NUMVC, 1)), 0);
  int32_t nreported = 0;
  int64_t components = 0;
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    int64_t n = 1;
    for (int32_t k = 1; k <= vc.VNIN(v); ++k) n *= JVINC5::SSZ(vc.VSTN(vc.VSTNST(v) + k - 1));
    if (n < 0 || n > INT32_MAX) return main_internal_error(s, "E-Unexpected variable size", err);
    size[static_cast<size_t>(v - 1)] = static_cast<int32_t>(n);
    if (eq(vc.VCST(v), "c") || eq(vc.VCST(v), "b")) {
      ++nreported;
      components += n;
    }
  }
  // The results arrays must hold every reported component (the memory plan
  // allocates them).
  if (components > JVINC5::LEVRES.extent(1) || components > JVINC5::LEVOK.size())
    return main_internal_error(s, "E-MBNCOL too small for the levels", err);
  const LevelsVariables lv{vc.NUMVC, &vc.VCST, size.data(), vc.VCLV.data(), &vc.VCLC};
  if (first) {
    if (x.LVFLAG.size() < nreported) x.LVFLAG.allocate(1, {Dim(std::max(nreported, 1))});
    ZVLEVC(lv, nreported, x.LVFLAG, JVINC5::TLVAL, err);
    if (isfatal(err)) return;
    if (!s.CPACCR) {
      ALLLVA(std::max(JVINC5::TLVAL, 1), err);
      if (isfatal(err)) return;
    }
    variable_levels(vc, lv, false, JVINC5::PRELEV.data(), err);
    if (isfatal(err)) return;
  }
  if (approx) variable_levels(vc, lv, true, JVINC5::PRELVI.data(), err);
}

PhaseState phase_state(const PassExtras& x, const RunState& s) {
  PhaseState ps;
  ps.EXTIF = x.EXTIF;
  ps.stepversions = x.stepversions;
  ps.debug6 = x.debug6;
  ps.autoacc = s.AUTOAC;
  ps.approxrun = s.CPAPPR;
  ps.subint = s.KSINT;
  ps.nsubint = s.NSUBIN;
  return ps;
}

void end_of_pass_reads(RunState& s, PassExtras& x, Chr err) {
  if (x.du != nullptr) {
    ZVCDF("c", x.NUMFL, *x.du, phase_state(x, s), err);
    if (isfatal(err)) return;
  }
  const float mark = s.CPUNOW;
  KQCPU(s.CPUNOW, err);
  if (isfatal(err) || !s.CPUREP) return;
  KQTOG("t", 0, "[CPU for %t is %r seconds.]", R"(\x)", R"(\x)", "reads, formulas etc", " ", " ",
        0, 0, s.CPUNOW - mark, 0.0f, err);
}

void read_bcv_sets(RunState& s, PassExtras& x, int32_t& NSSMP, Chr err) {
  using namespace JVINC5;
  int32_t S = 0, B = 0, M = 0;
  ZVNTB1(x.BCVUN, NUMST, NUMSS, S, B, M, err);
  if (isfatal(err)) return;
  if (S > NUMST) {
    ALLST("d", S, err);
    if (isfatal(err)) return;
  }
  INCPAR(S, MMNST, "MMNST", err);
  if (isfatal(err)) return;
  if (B > NUMSS) {
    ALLSS("d", B, err);
    if (isfatal(err)) return;
    NUMSS = B;
  }
  INCPAR(B, MMNSS, "MMNSS", err);
  if (isfatal(err)) return;
  NSSMP = M;
  if (NSSMP > JVINC6::DSSMP) {
    ALLSSM("d", NSSMP, err);
    if (isfatal(err)) return;
  }
  INCPAR(NSSMP, JVINC6::DSSMP, "DSSMP", err);
  if (isfatal(err)) return;
  // The sets and subsets; the file's size bounds land in ELAD until the
  // element addresses are known.
  BcvTables t;
  t.MMNST = MMNST;
  t.NUMST = S;
  t.SSZ = Arr<int32_t>(SSZ.data(), SSZ.shape());
  t.SZUB = Arr<int32_t>(ELAD.data(), ELAD.shape());
  t.STIST = Arr<int32_t>(STIST.data(), STIST.shape());
  t.ELAD = Arr<int32_t>(ELAD.data(), ELAD.shape());
  t.STNM = &STNM;
  t.STTP = &STTP;
  t.STELST = &STELST;
  t.MMEL = JVINC3::MMEL;
  t.STEL = &JVINC3::STEL;
  t.MMNSS = MMNSS;
  t.NUMSS = NUMSS;
  t.SSIOS = Arr<int32_t>(SSIOS.data(), SSIOS.shape());
  t.SSLTSN = Arr<int32_t>(SSLTSN.data(), SSLTSN.shape());
  t.SSBGSN = Arr<int32_t>(SSBGSN.data(), SSBGSN.shape());
  t.SSMPST = Arr<int32_t>(SSMPST.data(), SSMPST.shape());
  t.MMSSMP = JVINC6::DSSMP;
  t.SSMP = Arr<int32_t>(JVINC6::SSMP.data(), JVINC6::SSMP.shape());
  int32_t E = 0;
  ZVRTB1(x.BCVUN, t, s.ECHO1, E, err);
  if (isfatal(err)) return;
  ZVSZUB("e", NUMST, S, SSZ, SZUB, ELAD, err);
  if (isfatal(err)) return;
  if (E > JVINC3::MMEL) {
    ALLEL("d", E + 1, err);
    if (isfatal(err)) return;
  }
  t.SZUB = Arr<int32_t>(SZUB.data(), SZUB.shape());
  t.MMEL = JVINC3::MMEL;
  t.STEL = &JVINC3::STEL;
  ZVRTB2(x.BCVUN, t, s.ECHO1, err);
}

// --- the phases ----------------------------------------------------------------

void MainPhases::bcv_start(RunState& s, Chr err) {
  if (extras == nullptr) return main_internal_error(s, "E-Pass words not set up", err);
  s.RDFORM = false;
  if (!s.MEMPLN) {
    read_bcv_sets(s, *extras, NSSMP, err);
    if (isfatal(err)) return;
  }
  s.MMNZAN = 1;
  if (s.PRELIM) return;  // on to the memory plan
  // The first pass: the closure and the shocks, then the solve.
  s.CURSKD = "1";
  s.CURSNO = 0;
  closure_point(s, *this, *extras, err);
  if (isfatal(err) || s.ENDRUN) return;
  // No statement is run: every statement the shocks wait for counts as
  // done, so the shock point is reached at once.
  s.CURSKD = s.LSTWKD;
  s.CURSNO = s.LSTWNO;
  shock_point(s, *this, *extras, err);
}

void MainPhases::extras_levels(RunState& s, Chr err) {
  if (extras == nullptr) return main_internal_error(s, "E-Pass words not set up", err);
  ExsActions a{*extras, run, NSSMP};
  extra_statements(s, *this, a, *extras, err);
  if (isfatal(err) || s.ENDRUN) return;
  first_pass_checks(s, CLSTOP, err);
  if (isfatal(err)) return;
  pass_levels(s, *extras, err);
  if (isfatal(err)) return;
  end_of_pass_reads(s, *extras, err);
}

}  // namespace qm
