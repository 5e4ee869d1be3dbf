// Shared set-up of the complementarity tests (closure and driver): the
// condensed system as the state checks see it, with its own storage, and a
// small model with one complementarity over two of the model's own
// coefficients, whose current and updated values live in the coefficient
// and update storage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "closure/complementarity_states.hpp"
#include "closure_fixture.hpp"
#include "model/coefficient_storage.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm::comptest {

using closuretest::cview;
using closuretest::letters1;
using closuretest::names12;
using closuretest::names15;
using closuretest::view;

// The condensed variables, their closure and shocks as letters and counts,
// the shock values and the component map, kept here and viewed by
// system().  A fixture fills the fields, then hands system() to the checks.
struct SystemData {
  CharArray names, types;                  // *15 names, *1 change-type letters
  std::vector<int32_t> ncomp, offset;      // component counts and offsets
  std::vector<int32_t> nargs, args;        // argument counts and sets
  std::vector<int32_t> ssz;                // set sizes
  CharArray stelst = letters1("u");        // "k": a set's element names known
  CharArray stel = names12({"none"});      // element names
  std::vector<int32_t> exo, endo, shk;     // closure and shock counts
  CharArray bg, sb;                        // BGSET1 "x"/"n", SBSET1 "y"/"n"
  int32_t tshock = 0;
  std::vector<float> shock = std::vector<float>(1, 0.0f);
  std::vector<int32_t> map;                // complementarity component -> VAR component

  CompSystem system() {
    CompSystem s;
    s.numvc = static_cast<int32_t>(ncomp.size());
    s.ncomp = cview(ncomp);
    s.offset = cview(offset);
    s.cvtype = &types;
    s.names = &names;
    s.nargs = nargs.data();
    s.dargs = static_cast<int32_t>(args.size());
    s.args = args.data();
    s.mmnst = static_cast<int32_t>(ssz.size());
    s.stelst = &stelst;
    s.ssz = ssz.data();
    s.mmel = static_cast<int32_t>(stel.size());
    s.stel = &stel;
    s.exo = view(exo);
    s.endo = view(endo);
    s.shk = view(shk);
    s.mmncol = static_cast<int32_t>(bg.size());
    s.bgset1 = &bg;
    s.sbset1 = &sb;
    s.mmshk = static_cast<int32_t>(shock.size());
    s.tshock = &tshock;
    s.shock = shock.data();
    s.cmpwk1 = cview(map);
    return s;
  }
};

// The complementarity "UPPER" (kind "U", constant upper bound 5) over the
// model's own coefficients 6 (VDPA, the levels of the complementarity
// variable xv) and 7 (VIPA, those of the expression variable xe), both over
// the sets 2 and 1, here of sizes 4 and 3 among 10 sets of size 1: 12
// components.  The dummy variable is xd.  Model variables 1 xv, 2 xe,
// 3 xd, all condensed, all over (2, 1); xd has no levels.
struct UpperModel {
  static constexpr int32_t kSets = 10;
  static constexpr int32_t kCoef = 7;
  std::vector<int32_t> sizes = {3, 4, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<std::string> setnames = {"REG", "COM", "S3", "S4", "S5",
                                       "S6",  "S7",  "S8", "S9", "S10"};
  std::vector<std::string> csnames = {"C1", "C2", "C3", "C4", "C5", "VDPA", "VIPA"};
  std::vector<int32_t> csnarg = {0, 0, 0, 0, 0, 2, 2}, csarg1 = {1, 1, 1, 1, 1, 1, 3},
                       csdif = {0, 0, 0, 0, 0, 1, 2}, csargs = {2, 1, 2, 1};
  std::vector<std::string> vnames = {"xv", "xe", "xd"};
  std::vector<int32_t> vclev = {6, 7, 0};
  std::vector<int32_t> vargs = {2, 1, 2, 1, 2, 1};  // (2, 1) for each variable
  static constexpr const char* kText =
      "Uss"
      "UPPER               "
      "0                   "
      "5";

  // JVCOMP: the one complementarity.
  void complementarity(Chr err) const {
    ZVALCP("p", 1, err);
    JVCOMP::NUMCP = 1;
    const int32_t cpint[11] = {6, 7, 1, 2, 0, 0, 3, 0, 0, 0, 0};
    for (int32_t k = 1; k <= 11; ++k) JVCOMP::CPINT(k, 1) = cpint[k - 1];
    JVCOMP::CPCHAR(1).assign(kText);
  }
  // The set sizes as the shared layout holds them (ssz allocated here).
  void set_sizes(Array<int32_t>& ssz) const {
    ssz.allocate({kSets});
    for (int32_t s = 1; s <= kSets; ++s) ssz(s) = sizes[static_cast<size_t>(s - 1)];
  }
  // The storage of VDPA and VIPA and of the update arrays, with the values
  // of VDPA and VIPA now and after the step's update.
  void storage(const Array<int32_t>& ssz, float var, float exp, float varpost, float exppost,
               Chr err) const {
    SSAL1C(6, kSets, ssz, err);
    SSAL1C(7, kSets, ssz, err);
    SSALUC(kSets, ssz, err);
    QM4471_C1::C00006.fill(var);
    QM4471_C1::C00007.fill(exp);
    QM4471_U1::U00006.fill(varpost);
    QM4471_U1::U00007.fill(exppost);
  }
  // The condensed system of the three variables, state-2 closure: xv and
  // xe endogenous, xd exogenous, nothing shocked.
  void system(SystemData& d) const {
    d.names = names15(vnames);
    d.types = letters1("ccc");
    d.ncomp = {12, 12, 12};
    d.offset = {0, 12, 24};
    d.nargs = {2, 2, 2};
    d.args = vargs;
    d.ssz = sizes;
    d.stelst = letters1(std::string(kSets, 'u'));
    d.exo = {0, 0, 12};
    d.endo = {12, 12, 0};
    d.shk = {0, 0, 0};
    d.bg = letters1(std::string(36, '?'));
    d.sb = letters1(std::string(36, '?'));
    d.shock = std::vector<float>(12, -1.0f);
    d.map = std::vector<int32_t>(12, 0);
  }
};

}  // namespace qm::comptest
