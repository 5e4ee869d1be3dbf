// The run's subtotals, set up once after the closure and the shocks
// (MainPhases::set_up_subtotals): the "subtotal" statements of the Command
// file become the definitions of the subtotal work file (FXUIST).
#include <algorithm>

#include "closure/subtotals.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "driver/subtotal_setup.hpp"
#include "files/unit_pool.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"

namespace qm {

void MainPhases::set_up_subtotals(RunState&, int32_t& NSUBCT, Chr err) {
  constexpr const char* kWho = "set_up_subtotals";
  NSUBCT = 0;
  // The subtotals are chosen among the condensed variables of the closure:
  // without them (no closure set up yet) there is nothing to choose from.
  if (SBTRUN::names == nullptr) return internal_error("E-Closure not set up for the subtotals", kWho, err);
  bool cmfon = false;
  KQCMDF(cmfon, err);
  if (failed(err, kWho)) return;
  if (SBTRUN::SBTUN == 0) {
    KQUNIT("new", SBTRUN::SBTUN, err);
    if (failed(err, kWho)) return;
  }
  int64_t ntot = 0;
  for (int32_t v = 1; v <= SBTRUN::NVAR; ++v) ntot += SBTRUN::sizes(v);
  const int64_t nlet = std::max<int64_t>(ntot, 1);
  CharArray letA(1, {nlet}), letB(1, {nlet});
  SBTRUN::subcounts.allocate({std::max(SBTRUN::NVAR, 1)});
  const int32_t mml = std::max(JVINC5::MMLIST, 1);
  if (JVINC5::SBLIST.size() < mml) JVINC5::SBLIST.allocate({mml});
  const Arr<const int32_t> exl(JVINC5::EXLST.data(), JVINC5::EXLST.shape());
  const Arr<const int32_t> shl(JVINC5::SHLST.data(), JVINC5::SHLST.shape());

  SubtotalSetUp a;
  a.CMFON = cmfon;
  a.opened = &SBTRUN::SBTOPN;
  a.unit = SBTRUN::SBTUN;
  a.slname = SBTRUN::SLNAME;
  a.NSUBCT = &NSUBCT;
  a.NVAR = SBTRUN::NVAR;
  a.sizes = SBTRUN::sizes;
  a.names = SBTRUN::names;
  a.MMLIST = JVINC5::MMLIST;
  a.shocked = {SBTRUN::shkcounts, JVINC5::TSHLST, shl};
  a.exogenous = {SBTRUN::exocounts, JVINC5::TEXLST, exl};
  a.subtotal = {SBTRUN::subcounts.view(), 0, JVINC5::SBLIST.view()};
  a.letA = &letA;
  a.letB = &letB;
  a.desc = SBTRUN::SBDESC.ref();
  // Entries "name(args)" of the statements: the condensed variables'
  // arguments over the model's set tables (none before the closure gave them).
  const ArgumentTables sets = model_set_tables();
  const ChoiceArguments choice{SBTRUN::nargs, SBTRUN::argsets, sets.STNM, sets.NUMST, &sets};
  if (SBTRUN::nargs.size() >= SBTRUN::NVAR && SBTRUN::NVAR > 0) a.args = &choice;
  FXUIST(a, err);
  JVINC5::TSUBLI = a.subtotal.T;
  (void)failed(err, kWho);
}

}  // namespace qm
