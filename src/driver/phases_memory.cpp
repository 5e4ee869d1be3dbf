// The end of the reads of a step and the memory plan of the preliminary
// step: the coefficient-value files of the first pass and of the extra step
// (coefficient_files), the layout of coefficient memory, the sizes of the
// linear system and of the simulation tables, the two memory estimates and
// the allocation of those tables once for the whole run (memory_plan), and
// the first allocation of the sparse equation store with the rewind of its
// spill file (allocate_store).
#include <algorithm>
#include <vector>

#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "data/memory_plan.hpp"
#include "data/memory_totals.hpp"
#include "driver/model_views.hpp"
#include "driver/model_state.hpp"
#include "driver/phases.hpp"
#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/equation_store.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/variable_storage.hpp"
#include "output/coefficient_values_file.hpp"
#include "output/equations_file.hpp"
#include "runctl/clock.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

namespace {

bool debug(int option) { return ZVDEBG::DEBG[option - 1] != 0; }

void memory_report(CChr stage, Chr err) {
  float mb = 0;
  KQHMEM(stage, mb, err);
}

}  // namespace

namespace {

// ZVWACV "w" with the action word ("slc" or "udctmp") on the model's tables.
void write_coefficient_values(CChr action, const RunState& s, ModelState& m, Chr err) {
  const CoefficientViews c = coefficient_views(m);
  const BcvTables t = bcv_tables(m);
  const SlcExtraTables x{&JVINC5::STLB};
  ZVWACV("zv", "w", action, 0, s.KMSTSL, s.KSINT, c, t, x, JVINC5::SSZ, m.files, m.ends,
         m.files.MMRLR, s.ECHO1, JVCOMP::NUMCP, s.CPACCR, err);
}

// The first set whose size on the Equations file (its "STSZ" block) is not
// the one the run took from the BCV file: its number, 0 when all agree, -1
// when the file holds no sizes of as many sets (then nothing is told).
// eqsize (out) its size on the Equations file.  Silent: only a refusal's
// explanation is made of it.
int32_t first_other_set(int32_t equnit, int32_t& eqsize) {
  ErrText own;
  Text<4> work;
  bool found = false;
  records::rewind(equnit);
  PSFILS(equnit, "STSZ", work, found, own);
  BlockedHead head;
  if (isfatal(own) || !found || peek_blocked_head(equnit, 4, head) != 0 || head.total != JVINC5::NUMST ||
      head.total < 1)
    return -1;
  std::vector<int32_t> sizes(static_cast<size_t>(head.total));
  int32_t n = 0;
  Text<4> tag;
  RD1I1B(equnit, head.total, sizes.data(), 1, n, "    ", tag, own);
  if (isfatal(own) || n != head.total) return -1;
  for (int32_t i = 1; i <= n; ++i) {
    if (sizes[static_cast<size_t>(i - 1)] == JVINC5::SSZ(i)) continue;
    eqsize = sizes[static_cast<size_t>(i - 1)];
    return i;
  }
  return 0;
}

// After the count-mismatch lines of a start from saved files, the file or
// files whose counts differ.  The number of variables is the Auxiliary
// files' own: an Equations file of other variables is the one at fault.
// The rows and columns follow the sizes of the sets, which such a run takes
// from its BCV file: when the Equations file keeps sets of those sizes, its
// own counts are at fault; when a set's sizes differ, the two files are of
// different data bases and both are named, with the counts each gives.
void name_mismatched_files(int32_t equnit, int32_t bcvunit, const EquationsSizes& eqf, int32_t nvar, int32_t R,
                           int32_t C, Chr err) {
  ErrText own;
  if (eqf.nvar != nvar) {
    KQTO2(R"(  The Equations file has %i variables, the condensed system of )", R"(\n  the Auxiliary files %i.)",
          " ", " ", eqf.nvar, nvar, err);
    if (isfatal(err)) return;
    KQIEFN(0, equnit, "The Equations file is", own);
    return;
  }
  int32_t eqsize = 0;
  const int32_t set = first_other_set(equnit, eqsize);
  KQTO2(R"(  The Equations file has %i rows and )", R"(%i columns, where the sets)", " ", " ", eqf.NROW,
        eqf.NCOL, err);
  if (isfatal(err)) return;
  KQTO2(R"(  of the BCV file give the model %i rows and )", R"(%i columns.)", " ", " ", R, C, err);
  if (isfatal(err)) return;
  if (set == 0) {
    KQTO(R"(  The sizes of the sets on the Equations file are the BCV file's.)", err);
    if (isfatal(err)) return;
  } else if (set > 0) {
    KQTO2(R"(  Set '%t' has %i elements on the Equations file)", R"( and %i on the BCV file.)",
          JVINC5::STNM(set), " ", eqsize, JVINC5::SSZ(set), err);
    if (isfatal(err)) return;
  }
  KQIEFN(0, equnit, "The Equations file is", own);
  if (set == 0) return;
  own.blank_out();
  KQIEFN(0, bcvunit, "The BCV file is", own);
}

}  // namespace

// Steps 1 and 2: the coefficient values after the first pass's reads and
// formulas (SLC or CVL file), and the extra step's values (temporary UDC
// file).  Steps 3 to 5 are the loops' (the memory plan in the preliminary
// step, the end of a run without equations).
void MainPhases::coefficient_files(RunState& s, Chr err) {
  if (model == nullptr) return;
  ModelState& m = *model;
  if (s.KSINTA == 1 && s.FSTPAS && (s.DOSIM || m.files.CVLFLG)) {
    write_coefficient_values("slc", s, m, err);
    if (isfatal(err)) return;
  }
  if (s.XTRAWN && s.XTRSTP) write_coefficient_values("udctmp", s, m, err);
}

// Steps 9 to 22.
void MainPhases::memory_plan(RunState& s, Chr err) {
  if (model == nullptr) return;
  ModelState& m = *model;
  const RunOptions& o = RUNOPT;
  CoefficientTables& cs = m.tables.cs;
  VariableTables& vc = m.tables.vc;
  EquationTables& eqt = m.tables.eq;
  const bool eqswitch = s.DOEQ || m.HASCLS || o.SVION;
  const bool simswitch = s.DOSIM || m.HASSHK;

  int32_t TPRCM = 0, TPICM = 0;
  ZVAPR1("zv", s.PRELIM, s.MEMPLN, true, TPRCM, TPICM, true, NSSMP, JVINC5::MMNSS, JVINC5::NUMSS,
         JVINC5::SSMPST, catalogue::kCapCoef, cs.NUMCS, cs.CSPS, cs.CNIN, cs.CSTNST, cs.CSTP,
         cs.CSDM, catalogue::kCapCstn, cs.CSTN, JVINC5::MMNST, JVINC5::NUMST, JVINC5::SSZ,
         JVINC5::SZUB, err);
  if (isfatal(err)) return;

  int32_t R = 0, C = 0, L = 1;
  ZVAPR2("zv", s.PRELIM, s.MEMPLN, true, catalogue::kCapVar, vc.NUMVC, vc.VNIN, vc.VSTNST, vc.VCDM,
         vc.VCST, catalogue::kCapVstn, vc.VSTN, JVINC5::MMNST, JVINC5::SSZ, catalogue::kCapEq,
         eqt.NUMEQ, eqt.ENIN, eqt.ESTNST, eqt.EQST, catalogue::kCapEstn, eqt.ESTN, eqswitch, R, C, L,
         err);
  if (isfatal(err)) return;
  if (!eqswitch) {
    R = C = 0;
    L = 1;
  }

  MemoryPlan plan;
  {
    const CoefficientPlanTables c{catalogue::kCapCoef, cs.NUMCS, cs.CNIN,    cs.CSTNST, cs.CSTP,
                                  cs.DWKP,             cs.CSPS,  catalogue::kCapCstn, cs.CSTN};
    const VariablePlanTables v{catalogue::kCapVar, vc.NUMVC, vc.VNIN, vc.VSTNST,
                               vc.VCST,            catalogue::kCapVstn, vc.VSTN};
    const ReadPlanTables r{catalogue::kCapRead, m.tables.rd.NUMRD, m.tables.rd.RDCS,
                           m.tables.rd.RDFN,    m.NUMFL,           JVINC5::FLUDST};
    ZVAPR3("zv", s.MEMPLN, true, c, v, JVINC5::NUMST, JVINC5::SSZ, r, simswitch, o.DOUD, o.UCS, R,
           plan, ZVDEBG::table(), err);
    if (isfatal(err)) return;
  }
  if (!simswitch) plan = MemoryPlan{};
  if (!simswitch || !o.DOUD) plan.RDBUF = plan.IDBUF = 0;
  const int32_t S = plan.XSMRES, P = plan.NCB, W = plan.NB, Ur = plan.RDBUF, Ui = plan.IDBUF;
  const int32_t K = plan.MAXUD;
  s.ZPCOL = P;
  JVINC5::ZPCOL = P;

  {
    SimulationMemoryInputs in;
    in.multistep = s.DOSIM;
    in.shocks = m.HASSHK;
    in.equations = s.DOEQ;
    in.eqswitch = eqswitch;
    in.method = s.METHOD;
    in.TPRCM = TPRCM;
    in.TPICM = TPICM;
    in.NCOL = C;
    in.NROW = R;
    in.MAXV = L;
    in.TPUCM = plan.TPUCM;
    in.XSMRES = S;
    in.RDR = Ur;
    in.RDI = Ui;
    in.NCB = P;
    in.NDW = K;
    in.NRB = W;
    in.NSUBTO = s.NSUBTO;
    int64_t bytes = 0;
    ZVMEM1(in, "zv", Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), bytes, err);
    if (isfatal(err)) return;
  }
  {
    const AxsHead& h = m.head;
    const ExtraCounts& x = m.extra;
    FixedMemoryCounts in;
    in.multistep = s.DOSIM;
    in.equations = s.DOEQ;
    in.NCSMV = vc.NCSMV;
    in.NUMIG = h.NUMIG0;
    in.NEXIG = x.NEXIG;
    in.NCSRIG = h.csri_length();
    in.NEXST = x.NEXST;
    in.NEXWR = x.NEXWR;
    in.NEXDS = x.NEXDS;
    in.NEXSS = x.NEXSS;
    in.NEXFL = x.NEXFL;
    in.NUMST = h.sets();
    in.NUMSS = h.subsets();
    in.NUMCS = cs.NUMCS;
    in.NCSTN = h.cstn_length();
    in.NUMWR = h.writes();
    in.NUMRD = m.tables.rd.NUMRD;
    in.NUMFL = h.files();
    in.NUMVC = vc.NUMVC;
    in.NVSTN = vc.NVSTN;
    in.NUMEQ = eqt.NUMEQ;
    in.NESTN = eqt.NESTN;
    in.NCVTP = vc.NCVTP;
    in.NBVTP = vc.NBVTP;
    int64_t bytes = 0;
    ZVMEM2(in, "zv", Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), bytes, err);
    if (isfatal(err)) return;
  }

  // The tables of the whole run; those with a column per subtotal take
  // their number from the module word (MMSBT := NSUBTO).
  JVINC5::NSUBTO = s.NSUBTO;
  if (eqswitch) {
    ALLMNC(C + 1, err);
    if (isfatal(err)) return;
    ALLMNR(R + 1, err);
    if (isfatal(err)) return;
    ALLMCO1(std::max(L, 1), err);
    if (isfatal(err)) return;
    ALLMCO2(std::max(L, 1), err);
    if (isfatal(err)) return;
    ALLMLI(C + 1, err);
    if (isfatal(err)) return;
  }
  // The shock values: one per exogenous component, and a statement's
  // staging area above them.  An "ashock" or "tshock" to components already
  // shocked stages them again (at most L) and their values (at most L more).
  ALLSH(simswitch || m.HASCLS ? std::max(C - R + 2 * L + 1, 1) : 1, err);
  if (isfatal(err)) return;
  ALLSMR(simswitch ? std::max(S + 1, 1) : 1, err);
  if (isfatal(err)) return;
  ALLRUX(simswitch ? std::max(Ur + 1, 1) : 1, err);
  if (isfatal(err)) return;
  ALLIUX(simswitch ? std::max(Ui + 1, 1) : 1, err);
  if (isfatal(err)) return;
  ALLBNC(simswitch ? std::max(P + 1, 1) : 1, err);
  if (isfatal(err)) return;
  ALLSRW(simswitch ? std::max({5 * R, W, 1}) : 1, err);
  if (isfatal(err)) return;
  if ((eq(s.METHOD, "gragg") && s.DOSIM) || eq(s.METHOD, "midpt") || s.CPAPPR) {
    ALLCOW("d", std::max(K, 1), err);
    if (isfatal(err)) return;
  }
  if (s.DOSIM) {
    SSALVC(JVINC5::MMNST, JVINC5::SSZ, err);
    if (isfatal(err)) return;
    SSALUC(JVINC5::MMNST, JVINC5::SSZ, err);
    if (isfatal(err)) return;
  }
  if (!s.OLDEQF) return;

  // A start from existing Equations and BCV files.
  for (int32_t c = 1; c <= cs.NUMCS; ++c) {
    SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
    if (isfatal(err)) return;
  }
  EquationsSizes eqf;
  RDNEQ(m.files.EQSUN, eqf, err);
  if (isfatal(err)) return;
  if (eqf.nvar != vc.NCVTP || eqf.NROW != R || eqf.NCOL != C) {
    KQTO2(R"(\n Is count mismatch between some features of the)",
          R"(\n  Equations file being used and the Auxiliary file.)", " ", " ", 0, 0, err);
    if (isfatal(err)) return;
    name_mismatched_files(m.files.EQSUN, m.files.BCVUN, eqf, vc.NCVTP, R, C, err);
    if (isfatal(err)) return;
    err.assign("E-Eq file not compatible with Auxiliary files");
    s.EXITTO = PhaseExit::originate;
    return;
  }
  if (!s.DOSIM) {
    ALLMNZ("p", eqf.NNZ, eqf.NNZ, err);
  } else if (!s.CPACCR) {
    ALLMNZ("p", std::max(2 * eqf.NNZ, m.MMNZ0), std::max(2 * eqf.NNZ, m.MMNZ10), err);
  }
  if (isfatal(err)) return;
  if (debug(95)) {
    memory_report("after prelim allocation of MMNZ,MMNZ1 (USOEBC case)", err);
    if (isfatal(err)) return;
  }
  s.MMNZAN = 1;
}

// Steps 4, 6 and 8 (the loops end a run without equations, step 5, before
// this phase, and set MMNZAN, step 7); the CPU mark of the equations is
// taken after the test of step 5, which needs none.
void MainPhases::allocate_store(RunState& s, Chr err) {
  if (model == nullptr) return;
  ModelState& m = *model;
  KQCPU(s.EQCPU0, err);
  if (isfatal(err)) return;
  if (s.KSTEPA == 1 && s.KMSTSL == 1 && s.KSINTA == 1 && !s.CPACCR) {
    if (debug(95)) {
      memory_report("before preliminary allocation of MMNZ,MMNZ1", err);
      if (isfatal(err)) return;
    }
    const int32_t floor = debug(71) ? 10 : 50000;
    ALLMNZ("p", std::max(m.MMNZ0, floor), std::max(m.MMNZ10, floor), err);
    if (isfatal(err)) return;
  }
  if (m.files.E2KOPN) KQREW(m.files.E2KUN, err);
}

}  // namespace qm
