// The closure summary (valid or how many more of which kind are needed)
// and the closure report by argument type with its judgements.
#include "closure/closure_check.hpp"

#include "closure_fixture.hpp"

namespace qm::closuretest {
namespace {

// These tests hand ENSUM plain counts and need no model, names or component lists; the report
// tests further down use their own fixture with a model behind it.
class ClosureCheck : public ClosureTest {};

// Lines as the terminal shows them (each behind one blank).
std::string shown(std::initializer_list<std::string> lines) {
  // The lines are joined into one string, so a search for the result succeeds only if they stand
  // directly one below the other. A line printed in between makes the test fail, which a separate
  // search for each line would not notice.
  std::string s;
  for (const std::string& l : lines) s += " " + l + "\n";
  return s;
}

TEST_F(ClosureCheck, SummaryOfValidAndInvalidClosures) {
  // Here exo holds the exogenous counts of two variables, valid the expected judgement, and lines
  // the text that must appear, each up to its line end.
  struct Case {
    std::vector<int32_t> exo;
    bool valid;
    std::vector<const char*> lines;
  };
  // With 100 components and 80 needed endogenous, 20 must be exogenous. 15 + 5 = 20 is valid, 15 +
  // 0 = 15 is 5 exogenous short, and 20 + 5 = 25 leaves 75 endogenous, so 5 more of those are
  // needed.
  const Case cases[] = {
      {{15, 5}, true,
       {" [ Current closure is valid, namely,", "   there are 20 exogenous and 80 endogenous.]"}},
      {{15, 0}, false,
       {" [ Closure is not yet valid.", "   Current closure : 15 exog, 85 endog.",
        "   You require     : 20 exog, 80 endog.  ]", "   (You require 5 more exogenous.)"}},
      {{20, 5}, false,
       {"   Current closure : 25 exog, 75 endog.", "   (You require 5 more endogenous.)"}},
  };
  for (const Case& c : cases) {
    // The output gathers over the loop. Without clearing it, a line from the former case could
    // satisfy the next one.
    out().clear();
    // Starts as the opposite of the expected answer, so the check fails if ENSUM leaves the flag
    // alone.
    bool valid = !c.valid;
    ENSUM(100, 80, 2, cview(c.exo), valid, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(valid, c.valid);
    for (const char* l : c.lines) EXPECT_TRUE(printed(std::string(l) + "\n")) << l << "\n" << out();
  }
}

// A model for the report: sets A (10), B (5), C (3).
struct Model {
  // One entry per variable here and in sizes, nargs and endog, all filled together by var(), so
  // index i means the same variable in each.
  std::vector<std::string> vnames;
  // The set numbers of all variables stand one after the other in argsets, and nargs tells how
  // many belong to each. Variables over {1, 3} and {2} give nargs 2, 1 and argsets 1, 3, 2, so the
  // order of the var() calls matters.
  std::vector<int32_t> sizes, nargs, argsets;
  // Equations are packed in the same way as the variables: a count for each equation and one
  // running list of set numbers.
  std::vector<int32_t> eqnargs, eqargsets;
  std::string eqstatus;
  std::vector<std::vector<int32_t>> endog;  // endogenous components per variable
  std::vector<int32_t> setsizes = {10, 5, 3};
  CharArray setnames = names12({"A", "B", "C"});

  // The size is the product of the set sizes: sets {1, 2} give 10 x 5 = 50. With no sets the
  // product stays 1, which makes the variable a scalar with one component.
  void var(const std::string& name, std::vector<int32_t> sets, std::vector<int32_t> end) {
    vnames.push_back(name);
    int32_t n = 1;
    // Set numbers count from 1 and the vector from 0, hence the subtraction.
    for (int32_t s : sets) n *= setsizes[static_cast<size_t>(s - 1)];
    sizes.push_back(n);
    nargs.push_back(static_cast<int32_t>(sets.size()));
    argsets.insert(argsets.end(), sets.begin(), sets.end());
    endog.push_back(end);
  }
  // Registers the variable with an empty list first, because its size is known only after var()
  // has worked it out, and then fills in components 1 to that size.
  void var_all_endogenous(const std::string& name, std::vector<int32_t> sets) {
    var(name, sets, {});
    for (int32_t k = 1; k <= sizes.back(); ++k) endog.back().push_back(k);
  }
  // The letter 'c' puts the equation among those the report counts. The tests pass 'b' for an
  // equation that must be left out of the counts.
  void eq(std::vector<int32_t> sets, char status = 'c') {
    eqnargs.push_back(static_cast<int32_t>(sets.size()));
    eqargsets.insert(eqargsets.end(), sets.begin(), sets.end());
    eqstatus += status;
  }
};

class ClosureReport : public ClosureTest {
protected:
  // ENECL over the model; the printed text.
  std::string report(const Model& m) {
    // A test may call report() more than once, as for two models in a row, and each result must
    // hold only its own text.
    out().clear();
    // The tables take pointers to these two arrays, so they are kept as members and must not be
    // replaced before ENECL has returned.
    names = names15(m.vnames);
    status = letters1(m.eqstatus);
    // A model states only what is endogenous. The exogenous lists are worked out as the
    // complement, so each component is in exactly one of the two and a test cannot give a
    // contradictory closure.
    std::vector<std::vector<int32_t>> exog;
    for (size_t i = 0; i < m.sizes.size(); ++i) {
      std::vector<int32_t> x;
      for (int32_t k = 1; k <= m.sizes[i]; ++k)
        if (std::find(m.endog[i].begin(), m.endog[i].end(), k) == m.endog[i].end()) x.push_back(k);
      exog.push_back(x);
    }
    // The bound of 200 is also passed to ENECL below and must have room for the listed components.
    // The largest case here lists 44, the exogenous part of p with 50 - 6 components.
    const List exo = make_list(m.sizes, exog, 200), end = make_list(m.sizes, m.endog, 200);
    ClosureTables t;
    t.NVAR = static_cast<int32_t>(m.sizes.size());
    t.names = &names;
    t.sizes = cview(m.sizes);
    t.nargs = cview(m.nargs);
    t.argsets = cview(m.argsets);
    t.NEQN = static_cast<int32_t>(m.eqnargs.size());
    t.eqstatus = &status;
    t.eqnargs = cview(m.eqnargs);
    t.eqargsets = cview(m.eqargsets);
    t.setnames = &m.setnames;
    t.setsizes = cview(m.setsizes);
    ENECL(t, ConstChoiceList{exo.cc(), exo.t, exo.cl()}, ConstChoiceList{end.cc(), end.t, end.cl()},
          200, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    return out();
  }
  CharArray names, status;
};

// Each equation and variable is over set A, so two equations give 20 rows. Two wholly endogenous
// variables give 20 components and match; a third makes it 30, and the type must be flagged and
// named in the closing list.
TEST_F(ClosureReport, TwoEquationsAgainstThreeWhollyEndogenousVariablesIsAProblemAgainstTwoNot) {
  for (int32_t nvars : {2, 3}) {
    Model m;
    m.eq({1});
    m.eq({1});
    for (int32_t k = 1; k <= nvars; ++k) m.var_all_endogenous("v" + std::to_string(k), {1});
    const std::string text = report(m);
    SCOPED_TRACE(nvars);
    EXPECT_TRUE(contains(text, shown({"! A  [Size: 10.]", "! 2 equations",
                                      "! " + std::to_string(nvars) +
                                          " variables with ALL components endogenous"})))
        << text;
    EXPECT_EQ(contains(text, " ?? Possible closure problem here ??"), nvars == 3) << text;
    EXPECT_EQ(contains(text, shown({" There may be a problem with the following 1 argument types:",
                                    "  A", " Of course there may be problems with other argument types.",
                                    "   [See section 5.2.6 of KQD-3 for more details.]"})),
              nvars == 3)
        << text;
    EXPECT_TRUE(contains(text, shown({"Endogenous", "v1", "v2"}))) << text;
    // No variable has an exogenous component here, so the heading must be left out altogether and
    // not printed above an empty list.
    EXPECT_FALSE(contains(text, "Exogenous"));
  }
}

TEST_F(ClosureReport, PartlyEndogenousVariableMatchingItsEquationsIsNotFlagged) {
  Model m;
  m.eq({1, 2});                              // 50 rows
  m.var_all_endogenous("w", {1, 2});         // 50
  m.var("p", {1, 2}, {1, 2, 3, 7, 8, 9});    // 6 of 50
  m.eq({1, 2}, 'b');                         // not in the condensed system
  m.eq({3});                                 // an equation alone: flagged
  const std::string text = report(m);
  // 1 equation of 50 against 50 + 6 endogenous: a problem.
  EXPECT_TRUE(contains(text, shown({"! A*B  [Size: 10x5=50.]", "! 1 equations",
                                    "! 1 variables with ALL components endogenous",
                                    "! 1 var with SOME endog components.  (Total these endog comps is 6.)",
                                    "! Total equations here is 50. Total endog comps here is 56.",
                                    " ?? Possible closure problem here ??", "Endogenous", "w", "p",
                                    " 1 - 3, 7 - 9", " ;", "Exogenous", "p", " 4 - 6, 10 - 50", " ;"})))
      << text;
  // An argument type of equations alone comes first (one argument) and is
  // flagged; the equation outside the condensed system counts nowhere.
  EXPECT_TRUE(contains(text, shown({"! C  [Size: 3.]", "! 1 equations",
                                    "! 0 variables with ALL components endogenous",
                                    " ?? Possible closure problem here ??"})))
      << text;
  // C stands before A*B although its equation was added last, because types with fewer arguments
  // come first.
  EXPECT_TRUE(contains(text, shown({" There may be a problem with the following 2 argument types:",
                                    "  C", "  A*B"})))
      << text;

  // The counterpart that balances without a wholly endogenous variable: p gives 2 components and q
  // gives 8, together the 10 rows of the one 'c' equation. If the 'b' equation were counted there
  // would be 20 rows and a flag.
  Model n;
  n.eq({1});
  n.var("p", {1}, {2, 5});
  n.eq({1}, 'b');
  n.var("q", {1}, {1, 3, 4, 6, 7, 8, 9, 10});
  const std::string t2 = report(n);
  EXPECT_TRUE(contains(t2, "! Total equations here is 10. Total endog comps here is 10.\n")) << t2;
  EXPECT_FALSE(contains(t2, "??")) << t2;
  EXPECT_TRUE(contains(t2, "! 2 var with SOME endog components.")) << t2;
}

// Variables and equations are added with the two-argument type first and the scalars late, so the
// expected order can come only from sorting in the report, not from the order of input.
TEST_F(ClosureReport, ScalarsComeFirstThenTypesByNumberOfArguments) {
  Model m;
  m.var_all_endogenous("two", {1, 3});
  m.var_all_endogenous("one", {2});
  m.var("s", {}, {});
  m.var_all_endogenous("t", {});
  m.eq({1, 3});
  m.eq({});
  m.eq({2});
  const std::string text = report(m);
  const size_t sc = text.find("! SCALARS (ie MACROS)\n"), b = text.find("! B  [Size: 5.]"),
               ac = text.find("! A*C  [Size: 10x3=30.]");
  ASSERT_NE(sc, std::string::npos) << text;
  EXPECT_LT(sc, b);
  EXPECT_LT(b, ac);
  EXPECT_TRUE(contains(text, shown({"! SCALARS (ie MACROS)", "! 1 equations",
                                    "! 1 variables with ALL components endogenous", "Endogenous", "t",
                                    " ;", "Exogenous", "s", " ;"})))
      << text;
  // Each type has one equation and one wholly endogenous variable, and the exogenous scalar s does
  // not count, so nothing is flagged.
  EXPECT_FALSE(contains(text, "??"));
}

}  // namespace
}  // namespace qm::closuretest
