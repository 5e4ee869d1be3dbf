#include "driver/run_end_standin.hpp"

#include <utility>

#include "files/unit_io.hpp"

namespace qm {
namespace {

void close_unit(int32_t unit, bool remove = false) {
  if (unit > 0 && unitio::connected(unit)) unitio::close(unit, remove);
}

}  // namespace

void ZVCDFE(DataUnits& du, Chr) {
  close_unit(du.RDUN);
  close_unit(du.WRUN);
}

// The files the user keeps, then the work files of the run, deleted.  At
// an error exit no results block is complete yet, so the Solution and
// coefficient-value files are incomplete and deleted too; the Display file
// is kept.
void ZVCMF(RunFiles& f, Chr err) {
  const bool failing = isfatal(err);
  const std::pair<bool*, int32_t> kept[] = {
      {&f.SLNOPN, f.SLNUN}, {&f.SLCOPN, f.SLCUN}, {&f.DSPOPN, f.DSPUN},
      {&f.CVLOPN, f.SLCUN}, {&f.UDCOPN, f.UDCUN}, {&f.AVCOPN, f.AVCUN}};
  const std::pair<bool*, int32_t> work[] = {
      {&f.SWKOPN, f.SWKUN}, {&f.PWKOPN, f.PWKUN}, {&f.CWKOPN, f.CWKUN}, {&f.RDTOPN, f.RDTUN},
      {&f.DWKOPN, f.DWKUN}, {&f.IWKOPN, f.IWKUN}, {&f.EWKOPN, f.EWKUN}, {&f.E2KOPN, f.E2KUN},
      {&f.PNOPN, f.PNSUN},  {&f.ENOPN, f.ENSUN}};
  for (const auto& [flag, unit] : kept) {
    if (!*flag) continue;
    close_unit(unit, failing && unit != f.DSPUN);
    *flag = false;
  }
  for (const auto& [flag, unit] : work) {
    if (!*flag) continue;
    close_unit(unit, true);
    *flag = false;
  }
  // Equations and BCV files: existing ones read by this run stay; new ones
  // are never complete yet, so they go.
  const std::pair<bool*, int32_t> eqbcv[] = {{&f.EQOPN, f.EQSUN}, {&f.BCVOPN, f.BCVUN}};
  for (const auto& [flag, unit] : eqbcv) {
    if (!*flag) continue;
    close_unit(unit, !f.USEEXS);
    *flag = false;
  }
}

}  // namespace qm
