/*
 * Fills the file writers' structs with counts, capacities and views taken from the shared tables
 * and the ModelState, the limited set view being the full one with lowered counts.
 */
#include "driver/model_views.hpp"

#include <algorithm>

#include "model/catalogue.hpp"
#include "model/shared_tables.hpp"

namespace qm {

BcvTables bcv_tables(ModelState& m) {
  BcvTables t;
  t.MMNST = JVINC5::MMNST;
  t.NUMST = JVINC5::NUMST;
  t.SSZ = JVINC5::SSZ.view();
  t.SZUB = JVINC5::SZUB.view();
  t.STIST = JVINC5::STIST.view();
  t.ELAD = JVINC5::ELAD.view();
  t.STNM = &JVINC5::STNM;
  t.STTP = &JVINC5::STTP;
  t.STELST = &JVINC5::STELST;
  t.MMEL = JVINC3::MMEL;
  t.STEL = &JVINC3::STEL;
  t.MMNSS = JVINC5::MMNSS;
  t.NUMSS = JVINC5::NUMSS;
  t.SSIOS = JVINC5::SSIOS.view();
  t.SSLTSN = JVINC5::SSLTSN.view();
  t.SSBGSN = JVINC5::SSBGSN.view();
  t.SSMPST = JVINC5::SSMPST.view();
  t.MMSSMP = JVINC6::DSSMP;
  // SSMPST gives each subset's first place in the map, with one entry after the last subset; if
  // NUMSS is 3 and SSMPST(4) is 26, 25 places are in use. An unallocated table gives 0.
  t.NSSMP = JVINC5::NUMSS >= 0 && JVINC5::SSMPST.allocated() ? JVINC5::SSMPST(JVINC5::NUMSS + 1) - 1
                                                            : 0;
  t.SSMP = JVINC6::SSMP.view();
  t.MMRD = catalogue::kCapRead;
  t.NRD = m.tables.rd.NUMRD;
  t.RDTX = &m.RDSTAT;
  t.RDLN = &m.RDTEXT;
  return t;
}

BcvTables bcv_tables_of_the_model(ModelState& m) {
  BcvTables t = bcv_tables(m);
  t.NUMST = std::min(t.NUMST, m.head.sets());
  // The place count must fall with the subset count, or it would still cover the map places of the
  // extra subsets.
  if (m.head.subsets() < t.NUMSS) {
    t.NUMSS = m.head.subsets();
    t.NSSMP = JVINC5::SSMPST(t.NUMSS + 1) - 1;
  }
  return t;
}

// Array extents are the catalogue's capacities; NUMCS tells how many coefficients are filled.
CoefficientViews coefficient_views(ModelState& m) {
  CoefficientTables& cs = m.tables.cs;
  CoefficientViews c;
  c.MMCS = catalogue::kCapCoef;
  c.NUMCS = cs.NUMCS;
  c.NUCS = cs.NUCS;
  c.CSNM = &cs.CSNM;
  c.CSNIND = Arr<const int32_t>(cs.CNIN.data(), catalogue::kCapCoef);
  c.MMCSST = catalogue::kCapCstn;
  c.CSSTN = Arr<const int32_t>(cs.CSTN.data(), catalogue::kCapCstn);
  c.CSOW = Arr<const int32_t>(cs.CSOW.data(), catalogue::kCapCoef);
  c.CSTP = &cs.CSTP;
  c.CSMP = Arr<const int32_t>(cs.CSPS.data(), catalogue::kCapCoef);
  c.CSCALC = &m.CSRC;
  c.CSLB = &cs.CSLB;
  c.CSMD = Arr<const int32_t>(cs.CSMD.data(), catalogue::kCapCoef);
  c.CSMC = Arr<const int32_t>(cs.CSMC.data(), catalogue::kCapCoef);
  return c;
}

}  // namespace qm
