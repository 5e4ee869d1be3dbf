// The layout of the condensed system and the two information files.
#include "driver/condensed_system.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "solve/condensed_layout.hpp"
#include "text/information_listings.hpp"

namespace qm {

namespace {

constexpr const char* kWho = "Main Program";

// The argument lists of the reported variables hold at most this many set
// numbers.
constexpr int32_t kDbvcsn = 175;

}  // namespace

// One shared instance for the whole program, constructed at the first call. Its contents may be
// used only once lay_out_condensed_system has set laid_out.
CondensedSystem& condensed_system() {
  static CondensedSystem c;
  return c;
}

void lay_out_condensed_system(ModelTables& t, CondensedSystem& c, Chr err) {
  // Cleared first and set again only on the last line, so a layout that fails part way, even a
  // repeated one, stays marked as not laid out and write_information_file refuses it.
  c.laid_out = false;
  VariableTables& vc = t.vc;
  EquationTables& eqt = t.eq;
  // Arrays get at least one element even when the model has no variables or equations; the true
  // counts, possibly 0, go to ZVPREQ through vars.count and eqs.count.
  const int32_t nv = std::max(1, vc.NUMVC), ne = std::max(1, eqt.NUMEQ);
  c.VCIN.allocate(1, {{1, nv}});
  c.EQIN.allocate(1, {{1, ne}});
  // Every variable and equation is marked "y" as in the system before ZVPREQ reads these marks.
  for (int32_t v = 1; v <= nv; ++v) c.VCIN(v).assign("y");
  for (int32_t q = 1; q <= ne; ++q) c.EQIN(q).assign("y");
  c.VCSIZE.allocate({{1, nv}});
  c.EQSIZE.allocate({{1, ne}});
  c.VCOFF.allocate({{1, nv}});
  c.EQROFF.allocate({{1, ne}});

  ObjectLayout vars;
  vars.count = vc.NUMVC;
  vars.nargs = vc.VNIN.view();
  vars.insystem = &c.VCIN;
  vars.sizes = c.VCSIZE.view();
  vars.status = &vc.VCST;
  vars.listlen = vc.NVSTN;
  vars.argsets = vc.VSTN.view();
  ObjectLayout eqs;
  eqs.count = eqt.NUMEQ;
  eqs.nargs = eqt.ENIN.view();
  eqs.insystem = &c.EQIN;
  eqs.sizes = c.EQSIZE.view();
  eqs.status = &eqt.EQST;
  eqs.listlen = eqt.NESTN;
  eqs.argsets = eqt.ESTN.view();
  // The size views point into c, so the sizes land there directly. This call must come before
  // ZVCVC, which reads VCSIZE.
  ZVPREQ(vars, eqs, JVINC5::NUMST, JVINC5::SSZ.view(), JVINC5::MMNCOL, JVINC5::MMNROW,
         c.VCOFF.view(), c.NCOL, c.EQROFF.view(), c.NROW, err);
  if (failed(err, kWho)) return;

  int32_t ncvc = 0;
  // Each comparison adds 1 or 0: statuses c, b, c give 2. The count is needed before CVNM and
  // CVSIZE can be allocated.
  for (int32_t v = 1; v <= vc.NUMVC; ++v) ncvc += vc.VCST(v).first() == 'c';
  c.NCVC = ncvc;
  c.CVNM.allocate(15, {{1, std::max(1, ncvc)}});
  c.CVSIZE.allocate({{1, std::max(1, ncvc)}});
  ZVCVC("c", vc.NUMVC, vc.VCNM, c.VCSIZE.view(), vc.VCST, ncvc, c.CVNM, c.CVSIZE.view(), err);
  if (failed(err, kWho)) return;
  c.laid_out = true;
}

void write_information_file(CChr kind, CChr name, const ModelTables& t,
                            const CondensedSystem& c, const InformationClosure& closure,
                            Chr err) {
  if (!c.laid_out) return internal_error("E-Condensed system not laid out", kWho, err);
  const VariableTables& vc = t.vc;
  ListingSets sets;
  sets.mmnst = JVINC5::MMNST;
  sets.numst = JVINC5::NUMST;
  sets.stnm = &JVINC5::STNM;
  sets.ssz = JVINC5::SSZ.data();
  sets.stlb = &JVINC5::STLB;
  sets.stelst = &JVINC5::STELST;
  sets.elad = JVINC5::ELAD.data();
  sets.mmel = JVINC3::MMEL;
  sets.stel = &JVINC3::STEL;
  ListingVariables vars;
  vars.nvar = vc.NUMVC;
  vars.names = &vc.VCNM;
  vars.sizes = c.VCSIZE.data();
  vars.status = &vc.VCST;
  vars.nargs = vc.VNIN.data();
  vars.labels = &vc.VCLB;
  vars.mmargs = vc.NVSTN;
  vars.argsets = vc.VSTN.data();
  ListingSubsets subsets;
  subsets.mmnss = JVINC5::MMNSS;
  subsets.numss = JVINC5::NUMSS;
  subsets.ssltsn = JVINC5::SSLTSN.data();
  subsets.ssbgsn = JVINC5::SSBGSN.data();

  // The Set/Variable Information file has no closure: no component is
  // exogenous.
  std::vector<int32_t> none(static_cast<size_t>(std::max(1, c.NCVC)), 0);
  // The closure's counts are used only when they cover all NCVC variables. With NCVC = 5 and only
  // 3 counts the zeros are used instead, so the listing does not read past the end.
  const int32_t* exo = none.data();
  if (closure.exocounts != nullptr && closure.exocounts->size() >= c.NCVC)
    exo = closure.exocounts->data();
  // Without closure lists a single zero stands in for EXLST, matching the length of at least 1
  // passed below. It has to live until ZVWCLI returns.
  const int32_t zero = 0;
  const Arr<const int32_t> exlst =
      closure.MMLIST > 0 ? closure.EXLST : Arr<const int32_t>(&zero, 1);

  ReportedVariables reported;
  int32_t unit = 0;
  ZVWCLI(kind, name, unit, sets, vars, exo, reported, kDbvcsn, vc.BVTP,
         std::max(closure.MMLIST, 1), exlst, subsets, err);
  if (isfatal(err)) {
    // A nonzero unit was obtained before the failure, so it is closed and given back here. KQUNIT
    // gets its own error text to keep the first error in err.
    if (unit != 0) {
      CLSEQ(unit, "keep", err);
      ErrText own;
      KQUNIT("end", unit, own);
    }
    failed(err, kWho);
    return;
  }
  VNCSVI("svi", unit, vars, err);
  // The name is looked up while the unit is still held, since it is found through the unit number.
  const std::string written = unitio::name_of(unit);
  // An error from VNCSVI is tested only after the unit is closed and given back, so the unit is
  // not left held; a failed file is not noted as kept.
  CLSEQ(unit, "keep", err);
  ErrText own;
  KQUNIT("end", unit, own);
  if (failed(err, kWho)) return;
  // Kept from now on: no later new file of the run (the other information
  // file, a saved LU or Environment file, a kept version) may take its name.
  note_kept_output(written, eq(kind, "cli") ? "the Closure Information file of this run"
                                            : "the Set/Variable Information file of this run");
}

}  // namespace qm
