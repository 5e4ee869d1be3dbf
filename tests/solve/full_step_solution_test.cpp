// The full solution of a step's solution columns: endogenous values from the
// column, shocks and zeros for the exogenous components, subtotals by their
// letters, the redo by a fraction and the debug echo.
#include "solve/full_step_solution.hpp"

#include <fstream>
#include <sstream>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

// Two condensed variables: "x" over a set of 3 (components 1 and 3
// endogenous, 2 exogenous and shocked by 0.7) and "y" over a set of 2
// (exogenous, not shocked).  Rows: 2; columns: 5; one subtotal, which holds
// the shock.
struct Case {
  // Each solution array runs over the five components, but cumcol has only the two rows of the
  // endogenous ones. Its second index is the slice, 0 for the whole shock and 1 for the subtotal.
  Array<float> cumcol{{1, 2}, {0, 1}}, fulsol{5}, mstsol{{1, 5}, {0, 1}, {1, 3}}, simres{5};
  Array<float> cpfsol{5}, cpmsol{5}, shock{1};
  Array<int32_t> size{2}, nend{2}, nexo{2}, nshk{2}, endlst{2}, exlst{1}, shlst{1};
  Array<char> shenv{{1, 5}, {0, 1}}, vcst{2};
  Array<int32_t> ssz{2}, szub{2}, vnin{2}, vstn{2}, cbsize{2}, debg{200};
  CharArray names{15, {2}};
  int32_t zpcol = 0, written = 0;
  FullStepArgs a;

  Case() {
    size(1) = 3, size(2) = 2;
    // The lists run through the variables end to end. x fills both places of endlst, and y,
    // exogenous throughout, has no entry in any of them.
    nend(1) = 2, nexo(1) = 1, nshk(1) = 1, nend(2) = 0, nexo(2) = 2, nshk(2) = 0;
    endlst(1) = 1, endlst(2) = 3, exlst(1) = 2, shlst(1) = 2;
    shock(1) = 0.7f;
    // One letter per component: "n" endogenous, "s" shocked, "x" exogenous without a shock. Slice
    // 1 is blank except for the "s" of component 2.
    const char* env0 = "nsnxx";
    for (int32_t c = 1; c <= 5; ++c) shenv(c, 0) = env0[c - 1], shenv(c, 1) = ' ';
    shenv(2, 1) = 's';
    vcst(1) = vcst(2) = 'c';
    ssz(1) = szub(1) = 3, ssz(2) = szub(2) = 2;
    vnin(1) = vnin(2) = 1, vstn(1) = 1, vstn(2) = 2;
    cbsize(1) = 3, cbsize(2) = 2;
    names(1).assign("x"), names(2).assign("y");
    // Row 2 belongs to the second endogenous component, which is component 3, so -2.0 and 4.0 must
    // turn up at place 3 of the full solution.
    cumcol(1, 0) = 1.5f, cumcol(2, 0) = -2.0f, cumcol(1, 1) = 0.25f, cumcol(2, 1) = 4.0f;
    for (int32_t k = 1; k <= 5; ++k) mstsol(k, 0, 1) = 10.0f * static_cast<float>(k);
    // The arguments point into this object (names, zpcol, written), so a copied Case would still
    // work on the original's members. The tests build theirs in place.
    a.NCOL = 5, a.NROW = 2, a.NSUBTO = 1;
    a.CUMCOL = cumcol.view(), a.FULSOL = fulsol.view(), a.MSTSOL = mstsol.view();
    a.NCVAR = 2, a.CVSIZE = cv(size), a.CVNAME = &names;
    a.NEND = cv(nend), a.NEXO = cv(nexo), a.NSHK = cv(nshk);
    a.ENDLST = cv(endlst), a.EXLST = cv(exlst), a.SHLST = cv(shlst);
    a.TSHOCK = 1, a.SHOCK = Arr<const float>(shock.data(), 1);
    a.SHENV = Arr<const char>(shenv.data(), shenv.shape());
    a.NUMST = 2, a.SSZ = cv(ssz), a.SZUB = cv(szub);
    a.NVAR = 2, a.VCST = Arr<const char>(vcst.data(), 2), a.VNIN = cv(vnin), a.VSTN = cv(vstn);
    a.SIMRES = simres.view(), a.CPFSOL = cpfsol.view(), a.CPMSOL = cpmsol.view();
    a.ZPCOL = &zpcol, a.NCB = 2, a.CBSIZE = cv(cbsize);
    a.DEBG = cv(debg), a.slx_written = &written;
  }
  static Arr<const int32_t> cv(Array<int32_t>& x) { return Arr<const int32_t>(x.data(), x.size()); }
  std::vector<float> full() const { return {fulsol.data(), fulsol.data() + 5}; }
  std::vector<float> results() const { return {simres.data(), simres.data() + 5}; }
};

using FullStepSolutionTest = SolveTest;

TEST_F(FullStepSolutionTest, WholeShockColumnTakesEndogenousValuesShocksAndZeros) {
  Case c;
  // The fill shows whether the zeros of y are really written and not just left over.
  c.fulsol.fill(99.0f);
  ZVPBU(c.a, 1, err);
  EXPECT_TRUE(err.blank()) << err.str();
  const std::vector<float> want{1.5f, 0.7f, -2.0f, 0.0f, 0.0f};
  EXPECT_EQ(c.full(), want);
  EXPECT_EQ(c.results(), want);
  EXPECT_EQ(c.zpcol, 0);  // not an approximate run: no copies
}

TEST_F(FullStepSolutionTest, SubtotalColumnFollowsItsLetters) {
  Case c;
  ZVPBU(c.a, 2, err);
  EXPECT_TRUE(err.blank()) << err.str();
  // Column 2 reads slice 1: 0.25 and 4.0 go to components 1 and 3, and component 2 gets the whole
  // shock of 0.7 because its slice 1 letter is "s".
  EXPECT_EQ(c.full(), (std::vector<float>{0.25f, 0.7f, 4.0f, 0.0f, 0.0f}));
}

TEST_F(FullStepSolutionTest, ApproximateRunKeepsCopiesAndRedoByFractionScalesThem) {
  Case c;
  c.a.approx_run = 1;
  ZVPBU(c.a, 1, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(c.zpcol, 5);
  EXPECT_EQ(std::vector<float>(c.cpfsol.data(), c.cpfsol.data() + 5), c.full());
  EXPECT_EQ(c.cpmsol(5), 50.0f);
  // The redo reads no solution column: the column is spoilt on purpose.
  c.cumcol.fill(1e9f);
  // The redo starts from the copies kept by the first call: 1.5, 0.7 and -2.0 become 0.75, 0.35
  // and -1.0. Halving a float is exact, so the values can be compared for equality.
  c.a.redo_by_fraction = 1, c.a.fraction = 0.5;
  for (int32_t k = 1; k <= 5; ++k) c.mstsol(k, 0, 1) = -1.0f;
  ZVPBU(c.a, 1, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(c.full(), (std::vector<float>{0.75f, 0.35f, -1.0f, 0.0f, 0.0f}));
  // MSTSOL, overwritten with -1 above, is back at 10 * 3 from its copy and is not scaled.
  EXPECT_EQ(c.mstsol(3, 0, 1), 30.0f);
}

TEST_F(FullStepSolutionTest, SubtotalCountMismatchIsAnAssertion) {
  Case c;
  // The letter changes in slice 0 although column 2 is asked for: a subtotal, too, finds its
  // endogenous components there.
  c.shenv(3, 0) = 'x';  // one endogenous letter for two rows
  ZVPBU(c.a, 2, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 360");
  EXPECT_NE(text().find("ZVPBU "), std::string::npos);
}

TEST_F(FullStepSolutionTest, DebugEchoWritesFullSolutionAndMultiStepSlab) {
  Case c;
  int32_t u = 0;
  KQUNIT("new", u, err);
  ASSERT_EQ(unitio::open(u, "echo.txt", unitio::Access::create, unitio::Form::formatted), 0);
  c.a.slx_unit = u, c.a.slx_open = 1, c.a.ISTEP = 2, c.a.NSTEP = 4;
  c.debg(1) = 1;
  ZVPBU(c.a, 1, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(c.written, 1);
  // The unit is closed before the stream opens the file, so that the echo is complete on disk.
  unitio::close(u);
  KQUNIT("end", u, err);
  std::ifstream in("echo.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::vector<std::string> l = testsupport::split_lines(ss.str());
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[0], "  ------> KSTEP = 2 NSTEP = 4");
  EXPECT_EQ(l[1], " FULSOL");
  EXPECT_EQ(l[2], "   --> variable 'x'");
  EXPECT_NE(l[3].find("7.000000E-01"), std::string::npos) << l[3];
  EXPECT_EQ(l[4], " -->  Variable 'y' - exogenous and not shocked.");
  EXPECT_EQ(l[5], " MSTSOL");
  // In step 2 the echo of MSTSOL starts with the slab of step 1.
  EXPECT_EQ(l[6], "  ------> KSTEP = 1 NSTEP = 4");
  EXPECT_EQ(l[7], "   --> variable 'x'");
}

}  // namespace
}  // namespace qm::solvetest
