// Timings of the SET checker over large statements, run by hand (not part
// of the suite's timed runs):
//   build/tests/extras/extras_tests --gtest_also_run_disabled_tests
//     --gtest_filter='SetCheckerBench.*'
// Each line gives N, the seconds taken and the element-name records read
// (computed from the statement: every comparison reads one record).
#include <chrono>
#include <cstdio>
#include <string>

#include "extras/set_checker.hpp"
#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

// Times ZPSST alone: the statement and the tables are made ready before the first clock reading,
// and the checks come after the second.
class SetCheckerBench : public StatementChecksTest {
protected:
  double run(const std::string& stmt) {
    statement(stmt);
    VariableTables vc;
    CharArray eltsrc(1, {Dim(JVINC5::MMNST)});
    for (int32_t s = 1; s <= JVINC5::MMNST; ++s) eltsrc(s).assign("u");
    SetCheckTables t{&cs, &vc, 0, &nelnm, &eltsrc, false};
    SetDescription d;
    const auto t0 = std::chrono::steady_clock::now();
    ZPSST(t, d, sc, err);
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    // The output is cut to 400 characters to keep a failure readable.
    EXPECT_TRUE(ZPXCOM::STMTOK) << screen.out.substr(0, 400);
    return std::chrono::duration<double>(t1 - t0).count();
  }
  // For stem "e" and n = 3 this gives "(e1, e2, e3)".
  static std::string list(const char* stem, int n) {
    std::string s = "(";
    for (int i = 1; i <= n; ++i) s += (i > 1 ? ", " : "") + std::string(stem) + std::to_string(i);
    return s + ")";
  }
};

TEST_F(SetCheckerBench, DISABLED_RangesListsUnionsAndProducts) {
  const int32_t numst0 = JVINC5::NUMST, nelnm0 = nelnm;
  for (int n : {250, 500, 1000, 2000}) {
    // The set, subset and name counts go back to their starting values for each N, so the sets of
    // one size do not use up table space or name records needed by the next.
    JVINC5::NUMST = numst0;
    JVINC5::NUMSS = 1;
    JVINC5::NUMIG = 0;
    nelnm = nelnm0;
    const double range = run("xset R" + std::to_string(n) + " (c1 - c" + std::to_string(n) + ") ;");
    const double lst = run("xset L" + std::to_string(n) + " " + list("e", n) + " ;");
    const int32_t l = JVINC5::NUMST;
    // Stem f shares no name with the e list, so the union finds no match early and compares each
    // new name with the whole first set.
    run("xset M" + std::to_string(n) + " " + list("f", n) + " ;");
    const int32_t m = JVINC5::NUMST;
    const double uni = run("xset U" + std::to_string(n) + " = " + JVINC5::STNM(l).trimmed() +
                           " union " + JVINC5::STNM(m).trimmed() + " ;");
    const double prod = run("xset P" + std::to_string(n) + " = " + JVINC5::STNM(l).trimmed() +
                            " x " + JVINC5::STNM(m).trimmed() + " ;");
    // For N = 250 the list reads 250 * 249 / 2 = 31125 records, the union 250 + 62500 = 62750, and
    // the product reads 500 and forms 62500 names. At N = 2000 the longest product name,
    // e2000_f2000, has 11 characters, within the limit of 12.
    const double nn = static_cast<double>(n);
    std::printf("N %5d  range %.4fs (0 reads)  list %.4fs (%.0f reads)  union %.4fs (%.0f reads)"
                "  product %.4fs (%.0f reads, %.0f names)\n",
                n, range, lst, nn * (nn - 1) / 2, uni, nn + nn * nn, prod, 2 * nn, nn * nn);
  }
}

}  // namespace
}  // namespace qm::extrastest
