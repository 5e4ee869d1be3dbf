// The closure of the tiny case from the statements of the generator's
// simulation Command file, through the closure driver as a run takes it:
// the standard closure is valid; without its numeraire it is reported by
// argument type and the run stops.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>

#include "closure/closure_driver.hpp"
#include "closure/environment_choice.hpp"
#include "closure_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/command_store.hpp"
#include "runctl/run_control.hpp"
#include "tiny_instance.hpp"

namespace qm::closuretest {
namespace {

// Releases the global command store and zeroes its counts. SetUp and TearDown call it but load_cmf
// does not, so each test here loads at most one Command file.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// SetUp turns the tiny model into the tables a closure needs, load_cmf puts statements into the
// global store, and run hands both to ENINI and keeps the resulting lists in exo and end. The
// tables a and t hold addresses of the fixture's own vectors and arrays, so these must not grow or
// be replaced while the tables are in use.
class TinyClosure : public ClosureTest {
protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs on a
    // half-built model.
    ASSERT_EQ(tiny.build(), "");
    clear_store();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSREC(false);
    KQSFPR(false);
    const auto& vars = instance::variables();
    const auto& eqs = instance::equations();
    const auto& sets = instance::sets();
    const auto& subsets = instance::subsets();
    // The condensed variables, renumbered.
    std::vector<std::string> vn;
    // Sizes, argument counts and argument sets are added in the same order as the names. The
    // argument sets of all variables stand in one flat list, and those of a variable begin after
    // the counts of the variables before it.
    for (size_t k = 0; k < vars.size(); ++k) {
      if (vars[k].status != 'c') continue;
      vn.push_back(vars[k].name);
      sizes.push_back(tiny.varsize[k]);
      nargs.push_back(static_cast<int32_t>(vars[k].sets.size()));
      argsets.insert(argsets.end(), vars[k].sets.begin(), vars[k].sets.end());
    }
    names = names15(vn);
    std::string st;
    // Every equation gets its status and arguments, but only those of status c add to the required
    // number of endogenous components. An equation adds the product of its set sizes: over sets of
    // 2 and 3 elements it would add 6, and without sets it adds 1.
    for (const auto& e : eqs) {
      st += e.status;
      eqnargs.push_back(static_cast<int32_t>(e.sets.size()));
      eqargsets.insert(eqargsets.end(), e.sets.begin(), e.sets.end());
      if (e.status != 'c') continue;
      int32_t rows = 1;
      for (int32_t s : e.sets) rows *= tiny.db.size[static_cast<size_t>(s)];
      required += rows;
    }
    eqstatus = letters1(st);
    const int32_t nsets = static_cast<int32_t>(sets.size());
    std::vector<std::string> sn, elements;
    // Set numbers run from 1 and index the database tables directly, while the list of sets counts
    // from 0, hence the s - 1.
    for (int32_t s = 1; s <= nsets; ++s) {
      sn.push_back(sets[static_cast<size_t>(s - 1)].name);
      ssz.push_back(tiny.db.size[static_cast<size_t>(s)]);
      for (const std::string& e : tiny.db.names[static_cast<size_t>(s)]) elements.push_back(e);
    }
    setnames = names12(sn);
    stelst = letters1(std::string(static_cast<size_t>(nsets), 'k'));
    sttp = letters1(std::string(static_cast<size_t>(nsets), 'n'));
    stel = names12(elements);
    for (size_t k = 0; k < subsets.size(); ++k) {
      small.push_back(subsets[k].small);
      big.push_back(subsets[k].big);
      ios.push_back(0);
      // The start is taken before the entries are added and counts from 1. If the first map had 2
      // entries, the starts would be 1 and 3.
      mapst.push_back(static_cast<int32_t>(map.size()) + 1);
      const auto& m = tiny.db.map[k + 1];
      map.insert(map.end(), m.begin(), m.end());
    }
    // The addresses are taken only now, when all the vectors are complete; a later push_back could
    // move the data and leave the tables pointing at freed memory.
    a.MMNST = a.NUMST = nsets;
    a.STNM = &setnames;
    // The same array serves as SSZ and NELEM, so a change to one is a change to both.
    a.SSZ = ssz.data();
    a.NELEM = ssz.data();
    a.STELST = &stelst;
    a.STTP = &sttp;
    a.NUMVAR = static_cast<int32_t>(vn.size());
    a.VCNAM = &names;
    a.VCNARG = nargs.data();
    a.DARGS = static_cast<int32_t>(argsets.size());
    a.VCARGS = argsets.data();
    a.MMEL = static_cast<int32_t>(elements.size());
    a.STEL = &stel;
    a.MMNSS = a.NUMSS = static_cast<int32_t>(subsets.size());
    a.SSLTSN = small.data();
    a.SSBGSN = big.data();
    a.SSIOS = ios.data();
    a.SSMPST = mapst.data();
    a.DSSMP = a.NSSMP = static_cast<int32_t>(map.size());
    a.SSMP = map.data();
    a.second_names = &names;
    t.NVAR = a.NUMVAR;
    t.names = &names;
    t.sizes = cview(sizes);
    t.nargs = cview(nargs);
    t.argsets = cview(argsets);
    t.NEQN = static_cast<int32_t>(eqs.size());
    t.eqstatus = &eqstatus;
    t.eqnargs = cview(eqnargs);
    t.eqargsets = cview(eqargsets);
    t.setnames = &setnames;
    t.setsizes = cview(ssz);
    t.args = &a;
  }
  // Undoes the global settings that SetUp and load_cmf changed, and closes the unit first, before
  // the base class does its own cleaning up.
  void TearDown() override {
    if (closeunit != 0 && unitio::connected(closeunit)) unitio::close(closeunit);
    clear_store();
    KQSCMF(false);
    KQSFPR(true);
    ClosureTest::TearDown();
  }

  void load_cmf(const std::string& text) {
    run_.dir.write("t.cmf", text);
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, "t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    // The arrays get one entry for the first pass, which finds the sizes; they are then allocated
    // with NCM and CMST(1) and filled by the second pass.
    KQALCM("p", 1, 1, err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out();
    // The statements are now in the store, so the file is no longer needed and its unit number is
    // given back.
    unitio::close(u);
    KQUNIT("end", u, err);
    KQSCMF(true);
    // Drops what reading the file printed, so that the tests look only at the output of the
    // closure itself.
    out().clear();
  }

  void run() {
    KQUNIT("new", closeunit, err);
    const int32_t nvar = t.NVAR;
    ClosureInputs in;
    in.caller = "zv";
    in.NVAR = nvar;
    in.names = &names;
    in.sizes = cview(sizes);
    in.required = required;
    in.modelname = "QM4471";
    in.version = 1;
    in.unit = closeunit;
    in.envsuffix = ".en4";
    in.lusuffix = ".lu4";
    in.slnsuffix = ".sl4";
    // These limits are plain numbers that must stay in step with the storage: exo and end are made
    // with room for 400 entries and the work arrays wk1 and wk2 have 100. The limit for values is
    // taken from its size instead.
    in.mmlist = 400;
    in.mmcomp = 100;
    in.mmncol = 400;
    in.tables = &t;
    in.letters = &letters;
    in.wk1 = view(wk1);
    in.wk2 = view(wk2);
    in.values = Arr<float>(values.data(), static_cast<int64_t>(values.size()));
    in.mmshk = static_cast<int32_t>(values.size());
    // The lists get their real size before the views on them are taken below; replacing them after
    // that would leave the views on released storage.
    exo = List(nvar, 400);
    end = List(nvar, 400);
    offsets.assign(static_cast<size_t>(nvar), 0);
    ClosureOutputs o;
    o.exo = ChoiceList{exo.c(), 0, exo.l()};
    o.end = ChoiceList{end.c(), 0, end.l()};
    o.offsets = view(offsets);
    o.filename = fname;
    ENINI(in, o, err);
    // The counts and component numbers arrive through the views, but the list lengths stay in the
    // local output structure and must be copied back.
    exo.t = o.exo.T;
    end.t = o.end.T;
  }

  TinyModel tiny;
  CharArray names, eqstatus, setnames, stelst, sttp, stel;
  std::vector<int32_t> sizes, nargs, argsets, eqnargs, eqargsets, ssz;
  std::vector<int32_t> small, big, ios, mapst, map;
  int32_t required = 0;
  ArgumentTables a;
  ClosureTables t;
  CharArray letters{1, {400}};
  std::vector<int32_t> wk1 = std::vector<int32_t>(100, 0), wk2 = std::vector<int32_t>(100, 0);
  std::vector<float> values = std::vector<float>(100, 0.0f);
  // Placeholder sizes only; the lists are made anew once the number of variables is known.
  List exo{1, 1}, end{1, 1};
  std::vector<int32_t> offsets;
  Text<512> fname;
  int32_t closeunit = 0;
};

TEST_F(TinyClosure, TheStandardClosureOfTheSimulationCommandFileIsValid) {
  // The required number equals the endogenous count expected below. With the 107 exogenous
  // components it makes 304 in all.
  ASSERT_EQ(required, 197);
  load_cmf(instance::simulation_command_file("tiny", "", "x"));
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("  [ Current closure is valid, namely,\n")) << out();
  EXPECT_TRUE(printed("    there are 107 exogenous and 197 endogenous.]\n")) << out();
  EXPECT_TRUE(printed("(Finished specifying closure.)"));
  EXPECT_TRUE(printed("(Completed specifying a closure.)"));
  // The closure is the generator's, variable by variable.
  int32_t i = 0;
  const auto& vars = instance::variables();
  for (size_t k = 0; k < vars.size(); ++k) {
    if (vars[k].status != 'c') continue;
    EXPECT_EQ(exo.counts[static_cast<size_t>(i)], static_cast<int32_t>(tiny.exogenous[k].size()))
        << vars[k].name;
    // The two counts add up to the variable's size, so no component is left out or counted on both
    // sides.
    EXPECT_EQ(exo.counts[static_cast<size_t>(i)] + end.counts[static_cast<size_t>(i)], tiny.varsize[k]);
    ++i;
  }
  // qo is the one partly exogenous variable: its listed components.
  std::vector<int32_t> qo;
  // Wholly exogenous variables have a count but no entries in the list, so with one partly
  // exogenous variable the whole list belongs to it. It is the model's first variable, hence index
  // 0.
  for (int32_t k = 0; k < exo.t; ++k) qo.push_back(exo.list[static_cast<size_t>(k)]);
  EXPECT_EQ(qo, tiny.exogenous[0]);
}

// The choice of the economic environment as a run of the example makes it:
// ZVEN over all the model's variables and equations with the closure
// statements of the example simulation's Command file, whose qo item
// names a subset of its arguments.
TEST_F(TinyClosure, TheEnvironmentOfTheExampleSimulationIsValid) {
  std::ifstream file(std::string(QM_SOURCE_DIR) + "/examples/example-sim.cmf");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  // Makes sure the example file still has the item this test is about; without it the closure
  // could be valid and yet prove nothing about subsets.
  ASSERT_NE(text.str().find(" qo(RESOURCE,AREA) ;"), std::string::npos);
  load_cmf(text.str());
  const auto& vars = instance::variables();
  std::string st;
  std::vector<int32_t> mvnargs, mvargsets;
  std::vector<std::string> mvn;
  int32_t kept = 0;
  for (const auto& v : vars) {
    st += v.status;
    mvn.push_back(v.name);
    // The comparison gives 0 or 1, so this counts the variables of status c or b.
    kept += v.status == 'c' || v.status == 'b';
    mvnargs.push_back(static_cast<int32_t>(v.sets.size()));
    mvargsets.insert(mvargsets.end(), v.sets.begin(), v.sets.end());
  }
  // These arrays are named variables because the inputs hold only their addresses, which must stay
  // valid until ZVEN returns.
  const CharArray mvstatus = letters1(st);
  const CharArray mvnames = names15(mvn);
  KQUNIT("new", closeunit, err);
  EnvironmentInputs in;
  in.NUMVC = t.NVAR;
  in.names = &names;
  in.sizes = cview(sizes);
  in.NUMBVC = kept;
  in.modelname = "QM4471";
  in.version = 1;
  in.identifier = "tiny";
  in.NMVAR = static_cast<int32_t>(vars.size());
  in.mvnames = &mvnames;
  in.mvstatus = &mvstatus;
  in.mvnargs = cview(mvnargs);
  in.mvargsets = cview(mvargsets);
  in.required = required;
  in.MMLIST = 400;
  in.MMCOMP = 100;
  in.MMNCOL = 400;
  in.closureunit = closeunit;
  in.NEQN = t.NEQN;
  in.eqstatus = &eqstatus;
  in.eqnargs = cview(eqnargs);
  in.eqargsets = cview(eqargsets);
  in.sets = &a;
  in.letters = &letters;
  in.wk1 = view(wk1);
  in.wk2 = view(wk2);
  in.SHOCK = Arr<float>(values.data(), static_cast<int64_t>(values.size()));
  in.MMSHK = static_cast<int32_t>(values.size());
  // Filled with zeros and sized like the tables SetUp made. ZVEN has to work out the arguments
  // itself, and the comparison with nargs and argsets below shows that it does.
  std::vector<int32_t> cnargs(static_cast<size_t>(t.NVAR), 0), cargsets(argsets.size(), 0);
  CharArray cvclvn(12, {{1, t.NVAR}}), cbvlvn(12, {{1, kept}});
  exo = List(t.NVAR, 400);
  end = List(t.NVAR, 400);
  offsets.assign(static_cast<size_t>(t.NVAR), 0);
  EnvironmentResults o;
  o.cnargs = view(cnargs);
  o.cargsets = view(cargsets);
  o.CVCLVN = &cvclvn;
  o.CBVLVN = &cbvlvn;
  o.exo = ChoiceList{exo.c(), 0, exo.l()};
  o.end = ChoiceList{end.c(), 0, end.l()};
  o.offsets = view(offsets);
  ZVEN(in, o, err);
  // Tests for a fatal error only, so a lesser message in err does not fail the test here.
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out();
  // This unit is opened by ZVEN and TearDown does not know of it, so it is closed here if it is
  // still connected.
  if (o.saveunit != 0 && unitio::connected(o.saveunit)) unitio::close(o.saveunit);
  EXPECT_TRUE(printed("  CHOICE OF ECONOMIC ENVIRONMENT\n")) << out();
  EXPECT_TRUE(printed("  [ Current closure is valid, namely,\n")) << out();
  EXPECT_TRUE(printed("    there are 107 exogenous and 197 endogenous.]\n")) << out();
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << out();
  EXPECT_FALSE(o.stop);
  EXPECT_EQ(cnargs, nargs);
  EXPECT_EQ(cargsets, argsets);
  // qo's exogenous components are those of its resource rows.
  exo.t = o.exo.T;
  std::vector<int32_t> qo = exo.used();
  EXPECT_EQ(qo, tiny.exogenous[0]);
  int32_t total = 0;
  for (int32_t c : exo.counts) total += c;
  EXPECT_EQ(total, tiny.total_exogenous);
}

// At the terminal the editor takes the same closure from variable lists
// whose qo item carries subsets of its arguments.
TEST_F(TinyClosure, TheEditorTakesVariablesOverSubsetsOfTheirArguments) {
  // No Command file is loaded in this test, so the answers come from the typed lines. They are
  // consumed in order, one line per question, and the closure is spread over three of them.
  KQSREC(true);
  coretest::Typing typing({"n", "m", "sx pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082",
                           "sx ao ava profitslack endwslack af afe v059",
                           "sx qo(RESOURCE,AREA)", "f", "u"});
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_FALSE(printed("argument info is not available")) << out();
  EXPECT_TRUE(printed("    there are 107 exogenous and 197 endogenous.]\n")) << out();
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << out();
  // No typed line is left over, so the dialogue asked exactly as many questions as there are
  // answers.
  EXPECT_EQ(typing.left(), 0u);
  std::vector<int32_t> qo(exo.list.begin(), exo.list.begin() + exo.t);
  EXPECT_EQ(qo, tiny.exogenous[0]);
}

TEST_F(TinyClosure, WithoutTheNumeraireTheClosureIsReportedAndTheRunStops) {
  std::string text = instance::simulation_command_file("tiny", "", "x");
  const size_t at = text.find(" v059");
  ASSERT_NE(at, std::string::npos);
  // Takes out the blank and the four characters of the name, which leaves the rest of the
  // statement well formed. One component moves from exogenous to endogenous: 107 and 197 become
  // 106 and 198.
  text.erase(at, 5);
  load_cmf(text);
  run();
  EXPECT_EQ(err.trimmed(), "E - Error in batch mode");
  const std::string o = out();
  const size_t head = o.find("   Current Closure on Command file:\n");
  const size_t scalars = o.find("! SCALARS (ie MACROS)");
  const size_t tail = o.find("  End of Closure on Command file.\n");
  const size_t stop = o.find("  %% E-Environment not ok for using.\n");
  // Searched from the end, because the order check below is about the last time this text is
  // printed.
  const size_t summary = o.rfind("   (You require 1 more exogenous.)");
  // A text that is not found gives npos, the largest value. For scalars, tail and stop, the
  // comparison in which it is the left side then fails; head and summary are not covered in that
  // way and get checks of their own.
  ASSERT_NE(head, std::string::npos) << o;
  EXPECT_LT(head, scalars);
  EXPECT_LT(scalars, tail);
  EXPECT_LT(tail, stop);
  EXPECT_LT(stop, summary);
  EXPECT_NE(summary, std::string::npos) << o;
  EXPECT_TRUE(printed("   Current closure : 106 exog, 198 endog.")) << o;
  // The scalars: one variable more endogenous than their equations.
  EXPECT_TRUE(printed(" ?? Possible closure problem here ??")) << o;
  EXPECT_TRUE(printed("  SCALARS (ie MACROS)\n")) << o;
  // Shows the whole report when the environment variable is set; the result of the test does not
  // depend on it.
  if (std::getenv("QM_SHOW") != nullptr) std::cerr << o;
}

}  // namespace
}  // namespace qm::closuretest
