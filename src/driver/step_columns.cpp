// The solution-column tables of a step joined once; the column's results
// on the Solution file.
#include "driver/step_columns.hpp"

#include <algorithm>

#include "closure/subtotals.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/model_state.hpp"
#include "driver/phases_environment.hpp"
#include "driver/step_equations.hpp"
#include "driver/step_solve_setup.hpp"
#include "driver/subinterval_end.hpp"
#include "driver/subtotal_setup.hpp"
#include "model/formulas/sweep.hpp"
#include "model/generated/model_variables.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "files/model_identifier.hpp"
#include "runctl/errors.hpp"
#include "runctl/number_text.hpp"

namespace qm {

namespace {

// Gives a read-only view of an array's own storage with its shape. Nothing is copied, so the array
// must not be reallocated while the view is in use.
template <class T>
Arr<const T> cv(const Array<T>& a) {
  return Arr<const T>(a.data(), a.shape());
}

// Multiplies the current sizes of the n sets listed after position at. With no arguments the
// result is 1, a single component; sizes 3 and 4 give 12, and a set of size 0 or less makes it 0.
// The product is kept in 64 bits so that the caller can limit it before narrowing.
int64_t volume(const Array<int32_t>& sets, int32_t at, int32_t n) {
  int64_t p = 1;
  for (int32_t k = 1; k <= n; ++k) p *= std::max(0, JVINC5::SSZ(sets(at + k)));
  return p;
}

}  // namespace

// One instance, created at the first call, serves the whole program. Its members point at one
// another once joined, so work on this object through the reference: a copy would still point into
// the original.
StepColumnTables& step_column_tables() {
  static StepColumnTables t;
  return t;
}

// Sizes and fills the lists of reported variables, then hands views and pointers to them to the
// argument records of the later calls. The q, e and v tables must be filled beforehand and must
// outlive t. The error return comes before t or p is changed.
void join_step_columns(ModelState& m, const EnvironmentSetup& e, const StepEquationTables& q,
                       StepSolveTables& v, StepColumnTables& t, ProgramPassServices& p,
                       Chr err) {
  constexpr const char* kWho = "join_step_columns";
  using namespace JVINC5;
  namespace V1 = QM4471_V1;
  const VariableTables& vc = m.tables.vc;
  const int32_t nmv = vc.NUMVC;
  // Views of these arrays are taken further down and kept for the later steps, so they must have
  // their storage by now.
  if (!FULSOL.allocated() || !ENDSOL.allocated() || !EXTSOL.allocated() || !LSTSOL.allocated() ||
      !V1::SIMRES.allocated()) {
    internal_error("E-Simulation tables not allocated", kWho, err);
    return;
  }
  // The reported variables: status "c" or "b", in number order.
  int32_t ncb = 0, nargs = 0;
  // A first pass counts the reported variables and their arguments so that the lists can be
  // allocated once; the second pass below applies the same status test to fill them.
  for (int32_t x = 1; x <= nmv; ++x) {
    const char st = vc.VCST(x).first();
    if (st == 'c' || st == 'b') {
      ++ncb;
      nargs += vc.VNIN(x);
    }
  }
  t.NCB = ncb;
  // Without reported variables the lists still get one element, while NCB stays 0.
  const int32_t n1 = std::max(ncb, 1);
  t.cbsize.allocate({n1});
  t.cbnargs.allocate({n1});
  t.cbargsets.allocate({std::max(nargs, 1)});
  t.cbnames.allocate(15, {n1});
  t.cbtypes.allocate({n1});
  int32_t k = 0, at = 0, na = 0;
  // VSTN holds the argument sets of all variables back to back, so at advances for unreported ones
  // too, while k and na advance for reported ones. With statuses c, o, c and 2, 1, 1 arguments,
  // the third variable has k = 2, reads VSTN(4) and stores it in cbargsets(3).
  for (int32_t x = 1; x <= nmv; ++x) {
    const char st = vc.VCST(x).first();
    if (st == 'c' || st == 'b') {
      ++k;
      // A product above INT32_MAX is held at 2147483647 instead of wrapping when it is narrowed.
      t.cbsize(k) = static_cast<int32_t>(std::min<int64_t>(volume(vc.VSTN, at, vc.VNIN(x)), INT32_MAX));
      t.cbnargs(k) = vc.VNIN(x);
      for (int32_t i = 1; i <= vc.VNIN(x); ++i) t.cbargsets(++na) = vc.VSTN(at + i);
      t.cbnames(k).assign(vc.VCNM(x));
      // BVTP is indexed by the reported number k, not by the variable number x; beyond its NBVTP
      // entries the type is taken as 'c'.
      t.cbtypes(k) = k <= vc.NBVTP ? vc.BVTP(k).first() : 'c';
    }
    at += vc.VNIN(x);
  }
  ResultNames& nm = t.names;
  nm.capargc = n1;
  nm.numvar = ncb;
  nm.names = &t.cbnames;
  nm.nargs = t.cbnargs.data();
  nm.capargs = static_cast<int32_t>(t.cbargsets.size());
  nm.argsets = t.cbargsets.data();
  nm.capsets = MMNST;
  nm.stelst = &STELST;
  nm.ssz = SSZ.data();
  nm.capel = JVINC3::MMEL;
  nm.stel = &JVINC3::STEL;

  t.sets = current_set_tables();
  FullStepArgs& f = t.full;
  f.NCOL = q.NCOL;
  f.NROW = q.NROW;
  f.CUMCOL = q.prep.CUMCOL;
  f.FULSOL = FULSOL.view();
  f.MSTSOL = q.prep.MSTSOL;
  f.NCVAR = e.NUMVC;
  f.CVSIZE = cv(e.sizes);
  f.CVNAME = &e.names;
  f.NEND = cv(e.endcounts);
  f.NEXO = cv(e.exocounts);
  f.NSHK = cv(e.shkcounts);
  f.ENDLST = cv(ENDLST);
  f.EXLST = cv(EXLST);
  f.SHLST = cv(SHLST);
  f.SHOCK = cv(SHOCK);
  f.SHENV = Arr<const char>(q.prep.SHENV.data(), q.prep.SHENV.shape());
  f.NUMST = NUMST;
  f.SSZ = cv(SSZ);
  f.SZUB = cv(SZUB);
  f.NVAR = nmv;
  f.VCST = Arr<const char>(vc.VCST.data(), vc.VCST.shape());
  f.VNIN = cv(vc.VNIN);
  f.VSTN = cv(vc.VSTN);
  f.SIMRES = V1::SIMRES.view();
  f.CPFSOL = CPFSOL.view();
  f.CPMSOL = CPMSOL.view();
  f.ZPCOL = &ZPCOL;
  f.NCB = ncb;
  f.CBSIZE = cv(t.cbsize);
  f.DEBG = Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  f.slx_unit = m.files.SLXUN;
  f.slx_open = m.files.XACFLG ? 1 : 0;
  f.slx_written = &t.slx_written;

  ColumnTables& c = t.columns;
  c.vars = PassVariables{nmv,        &vc.VCST, vc.VNIN.data(), vc.NVSTN, vc.VSTN.data(),
                         NUMST,      SSZ.data(), SZUB.data()};
  c.DSMRES = V1::DSMRES;
  c.SIMRES = V1::SIMRES.data();
  c.sizes = cv(t.cbsize);
  c.BVTP = &vc.BVTP;
  c.names = &t.names;

  ReportedResults& r = t.res;
  r.nvres = ncb;
  r.ncomp = cv(t.cbsize);
  r.names = &t.cbnames;
  r.types = &vc.BVTP;
  r.nrep = v.xaccounts.view();
  r.mmlist = MMLIST;
  // This is a pointer, so a later change of the choice in v is seen here without joining again.
  r.tsxlst = &v.keep.xac.T;  // the XAC-retained choice as the Solution file set it
  r.slxlst = SLXLST.view();
  ExtrapolationTables& x = t.extrap;
  x.capvar = ncb;
  x.ncomp = cv(t.cbsize);
  x.types = cv(t.cbtypes);
  x.names = &t.names;
  x.res = &t.res;
  x.xacun = m.files.SLXUN;
  x.nvar = nmv;
  x.status = Arr<const char>(vc.VCST.data(), vc.VCST.shape());
  x.nargs = cv(vc.VNIN);
  x.argsets = cv(vc.VSTN);
  x.simres = V1::SIMRES.view();
  x.swkun = m.files.SWKUN;
  x.reread = false;
  x.rqfig = &RUNOPT.RQFIG;
  // The extrapolation's counts of column 1 go straight into the
  // subinterval's accuracy tables, which automatic accuracy reads for the
  // "solution" and "both" criteria; cleared for the run.
  std::fill(std::begin(ZVSACC::SLCNT), std::end(ZVSACC::SLCNT), 0);
  std::fill(std::begin(ZVSACC::SLFIG), std::end(ZVSACC::SLFIG), 0);
  x.slcnt = Arr<int32_t>(ZVSACC::SLCNT, x.lmmres);
  // This view is indexed from 0, so it covers lmmfig + 1 entries.
  x.slfig = Arr<int32_t>(ZVSACC::SLFIG, Shape({Dim(0, x.lmmfig)}));
  x.mvxtpc = &MVXTPC;
  x.vnfga = &VNFGA;
  x.debg = Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize);
  x.numst = NUMST;
  x.ssz = cv(SSZ);
  x.szub = cv(SZUB);

  // The work areas are allocated before the views of them are taken for the retained columns
  // below; allocating them again later would leave those views behind.
  t.flags.allocate({std::max(MBNCOL, 1)});
  t.work3.allocate({std::max(MMCOMP, 1)});
  t.counts.allocate({std::max({ncb, e.NUMVC, 1})});
  RetainedColumns& rc = t.retained;
  rc.nrep = ncb;
  rc.sizes = cv(t.cbsize);
  rc.MMLIST = MMLIST;
  rc.CMCOUNT = v.cumcounts.view();
  rc.CNDLST = CNDLST.view();
  rc.SIMRW = SIMRW.view();
  rc.MMCOMP = std::max(MMCOMP, 1);
  rc.CMPWK1 = t.flags.view();
  rc.CMPWK3 = t.work3.view();
  t.slnunit = m.files.SLNUN;
  // The unit numbers and the record length are copied as values, so the files must have theirs set
  // before the join; a later change does not reach t.
  t.shunit = m.files.SWKUN;
  t.mmrlr = m.files.MMRLR;

  // The services receive addresses inside t, which must therefore outlive them.
  p.full = &t.full;
  p.sets = &t.sets;
  p.NUMVC = nmv;
  p.VCST = &vc.VCST;
  p.columns = &t.columns;
  p.extrap = &t.extrap;
  t.joined = true;
}

// The values come from ENDSOL whatever col is, so ENDSOL must already hold that column when this
// is called; col selects the block's labels and numbering.
void write_column_results(StepColumnTables& t, int32_t col, const RunState& s, Chr err) {
  using namespace JVINC5;
  constexpr const char* kWho = "write_column_results";
  // The retained choice as the Solution file's opening blocks left it.
  t.retained.TCNLST = step_solve_tables().keep.cum.T;
  const Arr<const float> column(ENDSOL.data(), ENDSOL.shape());
  if (col == 1) {
    ZVWCNS(t.slnunit, MBNCOL, column, t.retained, t.mmrlr, t.shunit, false, "c", "CUMS", s.ISTEP,
           s.METHOD, s.NMSOL, 0, err);
    (void)failed(err, kWho);
    return;
  }
  // The total from INTTOT goes into the subtotal's head, and the head must precede its block.
  // Subtotals are numbered from 1, so col = 3 writes subtotal 2.
  int32_t ntotc = 0;
  INTTOT(t.NCB, t.NCB, t.cbsize.data(), ntotc, err);
  if (failed(err, kWho)) return;
  Text<77> desc;
  ZVRWSB(t.full.NVAR, *t.columns.vars.vcst, t.full.NCVAR, t.NCB, MMLIST, col - 1, s.NSUBTO, ntotc,
         SBTRUN::SBTOPN, SBTRUN::SBTUN, t.slnunit, t.mmrlr, t.counts.view(), SBLIST.view(),
         desc.ref(), err);
  if (failed(err, kWho)) return;
  ZVWCNS(t.slnunit, MBNCOL, column, t.retained, t.mmrlr, t.shunit, false, "S", "STLS", s.ISTEP,
         s.METHOD, s.NMSOL, col - 1, err);
  (void)failed(err, kWho);
}

void write_individual_solution(StepColumnTables& t, const RunState& s, CChr SSLOPT, Chr err) {
  using namespace JVINC5;
  constexpr const char* kWho = "write_individual_solution";
  const int64_t cols = std::max(MBNCOL, 1);
  // The tests run left to right: the rank is checked before the extents, and the cycle before it
  // is used as an index. Since cols is at least 1, the first element addressed below exists even
  // when MBNCOL is 0.
  if (!t.joined || s.KMSTSL < 1 || s.KMSTSL > 3 || MSTSOL.shape().rank() != 3 ||
      MSTSOL.extent(1) < cols || MSTSOL.extent(3) < s.KMSTSL || s.NSTLS < 1) {
    internal_error("E-Individual solution not available", kWho, err);
    return;
  }
  // The retained choice as the Solution file's opening blocks left it.
  t.retained.TCNLST = step_solve_tables().keep.cum.T;
  // The view takes MBNCOL consecutive values from the column's first element. The middle index 1
  // is the cumulative column, which the views made in step_equations.cpp number 0.
  const Arr<const float> column(&MSTSOL(1, 1, s.KMSTSL), MBNCOL);
  // The solution is described by its step count as the user gave it
  // (NSTPA): the last step of a Gragg solution (ISTEP) is its extra
  // closing step, one more.
  ZVWCNS(t.slnunit, MBNCOL, column, t.retained, t.mmrlr, t.shunit, false, SSLOPT, "STLS",
         s.NSTPA, s.METHOD, s.NMSOL, s.NSTLS, err);
  (void)failed(err, kWho);
}

// Before the tables are joined this returns without writing and without an error, unlike a direct
// call of write_individual_solution, which reports one.
void ProgramPassServices::individual_solution(RunState& s, PassWords& w, Chr err) {
  StepColumnTables& t = step_column_tables();
  if (!t.joined) return;
  write_individual_solution(t, s, w.SSLOPT, err);
}

void write_levels_results(StepColumnTables& t, const CharArray& LVFLAG, Chr err) {
  constexpr const char* kWho = "write_levels_results";
  using namespace JVINC5;
  const int64_t cols = std::max(MBNCOL, 1);
  // These bounds cover what is handed over below: three columns of LEVRES, one flag per reported
  // variable, ZPCOL values of ENDSOL, and TLVAL values within the MMLVAL of PRELEV and PSTLEV.
  if (!t.joined || LEVRES.extent(1) < cols || LEVRES.extent(2) < 3 || LVFLAG.size() < t.NCB ||
      ZPCOL < 0 || ZPCOL > MBNCOL || ENDSOL.size() < cols || TLVAL < 0 || TLVAL > MMLVAL ||
      PRELEV.size() < std::max(MMLVAL, 1) || PSTLEV.size() < std::max(MMLVAL, 1)) {
    internal_error("E-Levels results not available", kWho, err);
    return;
  }
  // The counter is both the LEVRES column and the block's number in a series of 3. Step 0 and a
  // blank method word stand where a solution block gives its own. A failure ends the series, so
  // the levels block is not attempted.
  for (int32_t c = 1; c <= 3; ++c) {
    const Arr<const float> column(&LEVRES(1, c), MBNCOL);
    ZVWCNS(t.slnunit, MBNCOL, column, t.retained, t.mmrlr, t.shunit, false, "L", "STLV", 0, " ",
           3, c, err);
    if (failed(err, kWho)) return;
  }
  WRLSL4(t.slnunit, t.NCB, LVFLAG, MBNCOL, ZPCOL, ENDSOL.data(), MMLVAL, TLVAL, PRELEV.data(),
         PSTLEV.data(), err);
  (void)failed(err, kWho);
}

}  // namespace qm
