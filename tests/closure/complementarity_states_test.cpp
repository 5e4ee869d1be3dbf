// Complementarity component states: the states of the three bound kinds,
// where a change falls in a step and the redo decision, the closure swap and
// shocks of "acc" (in global component order, within the room of SHOCK),
// the comparison with the approximate run, bounds, accuracy warnings and
// the "$CPINFO" values.
#include "closure/complementarity_states.hpp"

#include "closure_fixture.hpp"
#include "complementarity_fixture.hpp"

namespace qm::closuretest {
namespace {

// Condensed variables: 1 xv (VAR, 4 components over set 1), 2 xe (EXP, 3
// over set 2), 3 xd (dummy, 3), 4 xo (another, 2): 12 global components.
class CompStates : public ClosureTest, protected comptest::SystemData {
protected:
  CompStates() {
    names = names15({"xv", "xe", "xd", "xo"});
    types = letters1("cccc");
    ncomp = {4, 3, 3, 2};
    offset = {0, 4, 7, 10};
    nargs = {1, 1, 1, 1};
    args = {1, 2, 2, 1};
    ssz = {4, 3};
    stelst = letters1("uu");
    exo = {0, 0, 3, 0};
    endo = {4, 3, 0, 2};
    shk = {0, 0, 0, 0};
    bg = letters1("nnnnnnnxxxnn");
    sb = letters1("nnnnnnnnnnnn");
    shock = std::vector<float>(8, -1.0f);
    map = {1, 2, 3};
  }
  std::vector<int32_t> cpcst = std::vector<int32_t>(3, '0');
  std::vector<float> info = std::vector<float>(30, -9.0f);
  std::vector<int32_t> debg_ = std::vector<int32_t>(200, 0);
  CompStepWords w;
  int32_t problem = -1;

  CompSystem sys() { return system(); }
  // A complementarity over the 3 components of xe, values pre and post.
  CompOne comp(char kind, float lb, float ub) {
    CompOne c;
    c.name = "CP1";
    c.kind = kind;
    c.lbc = lb;
    c.ubc = ub;
    c.sizes[0] = 3;
    c.cvar = 1;
    c.cexp = 2;
    c.cdum = 3;
    c.varcoef = "VLEV";
    c.cpinfo = info.data();
    c.cpinfosize = 30;
    return c;
  }
  void values(CompOne& c, const std::vector<float>& vpre, const std::vector<float>& epre,
              const std::vector<float>& vpost, const std::vector<float>& epost) {
    vpre_ = vpre, epre_ = epre, vpost_ = vpost, epost_ = epost;
    c.varpre = vpre_.data();
    c.exppre = epre_.data();
    c.varpost = vpost_.data();
    c.exppost = epost_.data();
  }
  void run(CChr action, const CompOne& c, int32_t approx = 1) {
    CompSystem s = sys();
    ZVCPS1(action, c, s, w, 3, cpcst.data(), problem, 1, approx,
           Arr<const int32_t>(debg_.data(), 200), err);
  }
  std::vector<float> item(int32_t m) const {
    return std::vector<float>(info.begin() + 3 * (m - 1), info.begin() + 3 * m);
  }
  std::string bgtext() const { return std::string(bg.data(), 12); }
  std::string sbtext() const { return std::string(sb.data(), 12); }

private:
  std::vector<float> vpre_, epre_, vpost_, epost_;
};

TEST_F(CompStates, StatesOfTheThreeKindsAndTheCpinfoValues) {
  struct Case {
    char kind;
    float lb, ub;
    std::vector<float> var, exp, states;
    size_t items;
  };
  const Case cases[] = {
      {'B', 0, 10, {0, 4, 10}, {2, 0, -3}, {1, 2, 3}, 10},
      {'L', 0, 0, {0, 4, 3}, {2, 0, 3}, {1, 2, 2}, 8},    // D = -2, 4, 0
      {'U', 0, 10, {0, 4, 10}, {2, 0, -3}, {2, 2, 3}, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    CompOne c = comp(k.kind, k.lb, k.ub);
    values(c, k.var, k.exp, k.var, k.exp);
    info.assign(30, -9.0f);
    ErrText e;
    err = " ";
    run("end", c);
    ASSERT_FALSE(err.at(1) == 'E') << err.trimmed();
    EXPECT_EQ(cpinfo_items(k.kind, false).size(), k.items);
    EXPECT_EQ(item(1), k.states);  // STATE-PRE
    EXPECT_EQ(item(2), k.states);  // STATE-POST
    EXPECT_EQ(item(3), k.var);     // VAR-PRE
    EXPECT_EQ(item(6), k.exp);     // EXP-POST
    if (k.kind == 'B') {
      EXPECT_EQ(item(7), std::vector<float>(3, 0.0f));   // LB-PRE
      EXPECT_EQ(item(10), std::vector<float>(3, 10.0f)); // UB-POST
    } else {
      EXPECT_EQ(info[24], -9.0f);  // nothing past 8 items
    }
    EXPECT_EQ(problem, 0);
  }
  EXPECT_TRUE(printed("[Are no state changes.]"));
  EXPECT_EQ(cpinfo_items('B', true),
            (std::vector<std::string>{"VAR-PRE", "EXP-PRE", "LB-PRE", "UB-PRE", "STATE-PRE", "VAR-POST",
                                      "EXP-POST", "LB-POST", "UB-POST", "STATE-POST"}));
}

TEST_F(CompStates, ChangeWithinAStepFallsWhereTheBoundDifferenceCrossesAndTheStepIsRedone) {
  struct Case {
    std::vector<float> vpre, vpost;
    int32_t debug183;
    double frac;
    const char* change;
  };
  const Case cases[] = {
      // state 2 -> 3: D-PRE - UB = -1, D-POST - UB = 3
      {{9, 4, 4}, {13, 4, 4}, 0, 0.25 + static_cast<double>(0.0001f), "State change from 2 to 3"},
      // state 3 -> 2 at 0.25: used as 0.25 * 1.00001
      {{11, 4, 4}, {7, 4, 4}, 1, 0.25 * static_cast<double>(1.00001f), "State change from 3 to 2"},
      // three changes after 0.6, 0.3 and 0.9 of the step: the earliest decides
      {{4, 4, 4}, {4 + 6 / 0.6f, 4 + 6 / 0.3f, 4 + 6 / 0.9f}, 0, 0.3 + static_cast<double>(0.0001f),
       "State change from 2 to 3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frac);
    debg_[182] = k.debug183;
    w = CompStepWords{};
    w.cpslen = 0.1;
    CompOne c = comp('B', 0, 10);
    values(c, k.vpre, {0, 0, 0}, k.vpost, {0, 0, 0});
    err = " ";
    run("end-step", c);
    ASSERT_NE(err.at(1), 'E') << err.trimmed();  // a state 3 off its bound only warns
    EXPECT_NEAR(w.frac, k.frac, 1e-6);
    if (k.debug183 != 0) {
      EXPECT_EQ(w.frac, k.frac);
    }
    EXPECT_EQ(w.redo, 1);
    EXPECT_TRUE(printed(k.change)) << out();
  }
  EXPECT_TRUE(printed("Occurs after"));
  EXPECT_TRUE(printed("Numbers initially in states"));
}

TEST_F(CompStates, RedoneStepWithoutChangeIsLengthenedAndALateChangeStands) {
  CompOne c = comp('B', 0, 10);
  // redone step, no change of state: lengthen
  w.redo = 1;
  w.cpslen = 0.03;
  values(c, {4, 4, 4}, {0, 0, 0}, {5, 5, 5}, {0, 0, 0});
  run("end-step", c);
  EXPECT_EQ(w.redo, 1);
  EXPECT_EQ(w.lengthen, 1);
  EXPECT_TRUE(printed("No state change when redoing this step."));
  // redone again, now with a change: the step stands
  values(c, {9, 4, 4}, {0, 0, 0}, {13, 4, 4}, {0, 0, 0});
  run("end-step", c);
  EXPECT_EQ(w.redo, 0);
  EXPECT_EQ(w.lengthen, 0);
  // a change after 0.9995 of a fresh step is not redone
  w = CompStepWords{};
  w.cpslen = 0.1;
  values(c, {9, 4, 4}, {0, 0, 0}, {9 + 1 / 0.9995f, 4, 4}, {0, 0, 0});
  run("end-step", c);
  EXPECT_EQ(w.redo, 0);
  EXPECT_NEAR(w.frac, 0.9995, 1e-5);
}

TEST_F(CompStates, AccSwapsTheClosureAndShocksTheBoundInGlobalOrder) {
  struct Case {
    char type;
    float want;
  };
  for (const Case& k : {Case{'c', 1.0f}, Case{'p', 25.0f}}) {
    SCOPED_TRACE(k.type);
    // xv component 1 is already exogenous and shocked, as is xo component 1.
    bg = letters1("xnnnnnnxxxxn");
    sb = letters1("ynnnnnnnnnyn");
    exo = {1, 0, 3, 1};
    endo = {3, 3, 0, 1};
    shk = {1, 0, 0, 1};
    shock.assign(8, -1.0f);
    shock[0] = 100.0f;
    shock[1] = 200.0f;
    tshock = 2;
    map = {2, 3, 4};
    CompOne c = comp('U', 0, 5);
    c.vartype = k.type;
    // all three end in state 3 (D > 5); VAR-PRE 4, 2, 5
    values(c, {4, 2, 5}, {0, 0, 0}, {6, 6, 6}, {0, 0, 0});
    err = " ";
    run("acc", c);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(bgtext(), "xxxxnnnnnnxn");
    EXPECT_EQ(sbtext(), "yyyynnnnnnyn");
    EXPECT_EQ(tshock, 5);
    // the new shocks follow the shock of xv's component 1 and precede xo's
    const float b = k.type == 'c' ? 3.0f : 150.0f;
    EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 5),
              (std::vector<float>{100.0f, k.want, b, 0.0f, 200.0f}));
    EXPECT_EQ(exo, (std::vector<int32_t>{4, 0, 0, 1}));
    EXPECT_EQ(endo, (std::vector<int32_t>{0, 3, 3, 1}));
    EXPECT_EQ(shk, (std::vector<int32_t>{4, 0, 0, 1}));
    EXPECT_EQ(cpcst, (std::vector<int32_t>{'3', '3', '3'}));
  }
}

TEST_F(CompStates, AccHoldsTheExpressionAtZeroAndRefusesWhenShockLacksRoom) {
  CompOne c = comp('L', 0, 0);
  values(c, {4, 4, 0}, {1, 3, 2}, {4, 4, -1}, {0, 0, 1});  // post states 2, 2, 1
  run("acc", c);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // xv's component 3 is held at LB 0, xe's components 1 and 2 at 0; the
  // dummy variable becomes endogenous.
  EXPECT_EQ(bgtext(), "nnxnxxnnnnnn");
  EXPECT_EQ(sbtext(), "nnynyynnnnnn");
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 3),
            (std::vector<float>{0.0f, -1.0f, -3.0f}));
  EXPECT_EQ(exo, (std::vector<int32_t>{1, 2, 0, 0}));
  EXPECT_EQ(cpcst, (std::vector<int32_t>{'2', '2', '1'}));
  // SHOCK full: nothing is added
  bg = letters1("nnnnnnnxxxnn");
  sb = letters1("nnnnnnnnnnnn");
  shock.assign(8, 7.0f);
  tshock = 6;
  ErrText e;
  CompSystem s = sys();
  ZVCPS1("acc", c, s, w, 3, cpcst.data(), problem, 1, 1, Arr<const int32_t>(debg_.data(), 200), e);
  EXPECT_EQ(e.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMSHK"));
  EXPECT_EQ(tshock, 6);
  EXPECT_EQ(bgtext(), "nnnnnnnxxxnn");
}

TEST_F(CompStates, EndOfSubintervalComparesWithTheApproximateRun) {
  CompOne c = comp('B', 0, 10);
  cpcst = {'1', '1', '2'};
  // component 1: state 2, but VAR at LB and EXP at 0 within 0.00002: close;
  // component 2: state 2 far from LB: a state problem; component 3 agrees.
  values(c, {0, 0, 4}, {0, 0, 0}, {0.00001f, 3, 4}, {0.00001f, 0, 0});
  run("end-subint", c);
  EXPECT_TRUE(printed("INFORMATION. Complementarity CP1")) << out();
  EXPECT_TRUE(printed("approx run, but states are sufficiently close to be ok."));
  EXPECT_TRUE(printed("run (so complementarity simulation has not worked)."));
  EXPECT_EQ(problem, 1);
  EXPECT_FALSE(banner());
}

TEST_F(CompStates, BoundsAreViolatedOnlyBeyondTheirTolerance) {
  struct Case {
    float lb, var;
    int32_t problem;
  };
  const Case cases[] = {{100, 99.999f, 0}, {100, 99.997f, 1}, {0, -0.00001f, 0}, {0, -0.00003f, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.var);
    CompOne c = comp('L', k.lb, 0);
    values(c, {k.var, k.lb, k.lb}, {0, 0, 0}, {k.var, k.lb, k.lb}, {0, 0, 0});
    err = " ";
    run("end", c);
    EXPECT_EQ(problem, k.problem);
  }
  EXPECT_TRUE(printed("This is lower than specified lower bound of"));
}

TEST_F(CompStates, InaccuratePreStateWarnsWithZeroTolerance) {
  debg_[185] = 1;  // option 186
  w.cpslen = 0.1;
  CompOne c = comp('L', 0, 0);
  values(c, {4, 4, 4}, {0.0001f, 0, 0}, {4, 4, 4}, {0.0001f, 0, 0});
  int32_t before = warnings();
  run("end-step", c);
  EXPECT_EQ(err.trimmed(), "W-At least one pre-sim state not very accurate");
  EXPECT_EQ(warnings(), before + 1);
  EXPECT_TRUE(printed("Pre-sim state 2 is not very accurate."));
}

TEST_F(CompStates, RepStatesListsThePreStepStates) {
  CompOne c = comp('B', 0, 10);
  values(c, {0, 4, 10}, {2, 0, -3}, {0, 0, 0}, {0, 0, 0});
  c.varpost = nullptr;
  c.exppost = nullptr;
  run("rep-states", c);
  ASSERT_TRUE(err.blank());
  EXPECT_TRUE(printed("Complementarity CP1(1): Pre-step state is 1.")) << out();
  EXPECT_TRUE(printed("Complementarity CP1(3): Pre-step state is 3."));
  run("other", c);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
}

}  // namespace
}  // namespace qm::closuretest
