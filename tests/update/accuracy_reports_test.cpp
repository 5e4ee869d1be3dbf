// ZVEXSL, ZVWEXS, ZVWOAS and ZVWMVE: the XAC file's lines, the summaries
// of a subinterval and of the whole run, the running judgement and the
// convergence warning.
#include <algorithm>

#include "closure/pointer_blocks.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "support/file_bytes.hpp"
#include "support/text_lines.hpp"
#include "update/accuracy_codes.hpp"
#include "update/accuracy_reports.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

// Two variables with results: "x" (percentage change, 2 components) and
// "y" (change, 1 component), all reported, and the solution columns.
struct Column {
  std::vector<int32_t> steps{2, 4, 6};
  std::vector<int32_t> ncomp{2, 1}, nrep{2, 1}, slx{0};
  int32_t tsx = 0;
  // Components are numbered through all variables: "x" has 1 and 2, and "y" has 3. That number
  // indexes sol, ext and vnfga, while the printed lines start again at 1 for each variable.
  CharArray names{15, {2}}, types{1, {2}};
  std::vector<float> sol = std::vector<float>(3 * 2 * 3, 0.0f);  // (3 comps, 2 cols, 3 sols)
  std::vector<float> ext = std::vector<float>(3, 0.0f);
  CharArray mvxtpc{1, {3}}, vnfga{6, {3}};
  // codes counts results by accuracy code, with code n at index n - 1. levs has 21 places because
  // its subscripts run from 0 to 20.
  std::vector<int32_t> codes = std::vector<int32_t>(18, 0), levs = std::vector<int32_t>(21, 0);
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);

  Column() {
    names(1).assign("x");
    names(2).assign("y");
    types(1).assign("p");
    types(2).assign("c");
  }
  // Stores one component's three solutions and its extrapolated value. One solution takes 3
  // components times 2 columns, hence the steps of 6: set(3, 1, ...) fills places 2, 8 and 14 of
  // sol. ext has no column dimension, so a later call for another column replaces its value.
  void set(int32_t k, int32_t col, float s1, float s2, float s3, float x) {
    sol[(k - 1) + 3 * (col - 1)] = s1;
    sol[(k - 1) + 3 * (col - 1) + 6] = s2;
    sol[(k - 1) + 3 * (col - 1) + 12] = s3;
    ext[static_cast<size_t>(k - 1)] = x;
  }
  // The result points into this Column and owns nothing, so it is valid only while the Column
  // lives. The routine can change the counts and lists through it, as tsx shows in the shock work
  // file test.
  ReportedResults res() {
    ReportedResults r;
    r.nvres = 2;
    r.ncomp = in(ncomp);
    r.names = &names;
    r.types = &types;
    r.nrep = io(nrep);
    r.mmlist = 1;
    r.tsxlst = &tsx;
    r.slxlst = io(slx);
    return r;
  }
  // Builds fresh ReportedResults for each call, but codes, levs and vnfga stay in the Column.
  // Running subinterval 1 and then 2 on one Column therefore carries the running judgement
  // forward. A nonzero swkun also sets the flag that follows it in the call.
  void run(int32_t unit, bool xac, int32_t nsol, int32_t ksint, int32_t nsubin, int32_t nsubto,
           int32_t col, Chr err, const char* method = "euler", int32_t swkun = 0) {
    ReportedResults r = res();
    int32_t req = 9;
    ZVEXSL(unit, xac, 3, nsol, in(steps), 3, Arr<const float>(sol.data(), Shape({Dim(3), Dim(2), Dim(3)})),
           in(ext), r, method, req, swkun, swkun != 0, ksint, nsubin, 18, io(codes), 20,
           Arr<int32_t>(levs.data(), Shape({Dim(0, 20)})), false, mvxtpc, 1, nsubto, col, vnfga,
           in(debg), err);
  }
};

class Reports : public UpdateTest {
protected:
  int32_t xac_unit() {
    int32_t u = 0;
    KQUNIT("new", u, err);
    unitio::open(u, "run.xac", unitio::Access::create, unitio::Form::formatted);
    return u;
  }
  // The unit is closed first so that all lines are on disk before the file is read. The unit
  // number stays taken, and a test that wants a second file gives it back with KQUNIT.
  std::vector<std::string> xac_lines(int32_t u) {
    unitio::close(u);
    return testsupport::split_lines(testsupport::slurp("run.xac"));
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

// Each field is 15 characters wide. Values such as 0.5 or 123456 are written with six figures and
// four blanks in place of an exponent, while 0.05, 1234567.8 and zero take the exponent form.
TEST_F(Reports, ValueFieldsHaveSixFigures) {
  EXPECT_EQ(xac_value_field(1.2345678f), "    1.23457    ");
  EXPECT_EQ(xac_value_field(-0.5f), "  -0.500000    ");
  EXPECT_EQ(xac_value_field(123456.0f), "    123456.    ");
  EXPECT_EQ(xac_value_field(1234567.8f), "   1.234568E+06");
  EXPECT_EQ(xac_value_field(0.05f), "   5.000000E-02");
  EXPECT_EQ(xac_value_field(0.0f), "   0.000000E+00");
}

TEST_F(Reports, CodesCombineOverSubintervals) {
  struct Case {
    int32_t p, c, want;
  };
  // p is the code so far and c the new subinterval's. The outcome may be neither of them: 3 with 5
  // gives 7, and 2 with 9 gives 8. The pairs 9 and 10, 10 and 14, and 14 and 15 are tried both
  // ways round, since their order must not matter.
  for (const Case& k : {Case{3, 5, 7}, Case{5, 4, 7}, Case{6, 3, 8}, Case{4, 6, 8}, Case{2, 9, 8},
                        Case{15, 8, 8}, Case{9, 10, 9}, Case{10, 9, 9}, Case{10, 14, 14},
                        Case{14, 10, 14}, Case{15, 9, 14}, Case{14, 15, 14}, Case{3, 4, 4},
                        Case{11, 7, 11}, Case{12, 13, 13}}) {
    EXPECT_EQ(combine_accuracy_codes(k.p, k.c), k.want) << k.p << " " << k.c;
  }
}

TEST_F(Reports, EulerThreeSolutionsWriteTheXacFile) {
  Column c;
  c.set(1, 1, 1e-9f, 2e-9f, 3e-9f, 4e-9f);  // code 5
  c.set(2, 1, 2.5f, 2.5f, 2.5f, 2.5f);      // code 3
  c.set(3, 1, 1.0f, 2.0f, 1.5f, 1.75f);     // code 16
  const int32_t u = xac_unit();
  c.run(u, true, 3, 1, 1, 1, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto lines = xac_lines(u);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "  Euler's Method.");
  EXPECT_TRUE(has(lines, "  CODE      MEANING"));
  EXPECT_TRUE(has(lines, "   XMA      Three extrapolations equal to machine accuracy"));
  EXPECT_FALSE(has(lines, "   EMA      " + std::string(accuracy_meaning(1).str())));
  EXPECT_TRUE(has(lines, "  ---> EXTRAPOLATION RESULTS."));
  EXPECT_FALSE(has(lines, "        Cumulative results."));  // exactly one subtotal
  EXPECT_TRUE(has(lines, "  -->  Variable 'x'"));
  // The code-5 line of the percentage-change variable: 73 characters, then
  // " L" and the levels figures from column 76.
  const std::string c5 = "    1 " + xac_value_field(1e-9f) + " " + xac_value_field(2e-9f) + " " +
                         xac_value_field(3e-9f) + " " + xac_value_field(4e-9f) + " C0 ";
  ASSERT_EQ(c5.size(), 73u);
  // Only the start of the line is matched, because the levels marker and figures follow it. The
  // prefix has 73 characters: 6 for the component number, four fields of 15 with three blanks
  // between them, and 4 for the code.
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(c5, 0) == 0; });
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(it->substr(73, 4), "   L");
  // This is component 3 of the whole list but number 1 of "y". As "y" is a plain change, its line
  // ends after the figures with no levels part.
  EXPECT_TRUE(has(lines, "    1 " + xac_value_field(1.0f) + " " + xac_value_field(2.0f) + " " +
                             xac_value_field(1.5f) + " " + xac_value_field(1.75f) + " OC? 0"));
  // The summary went to the file and to the terminal.
  EXPECT_TRUE(has(lines, "  XMA  " + std::string(accuracy_meaning(3).str()) + "      1         6"));
  // Its heading stands above its underline, in the file and on the terminal.
  const std::string heading = "       SUMMARY OF CONVERGENCE RESULTS" + std::string(17, ' ') +
                              " Number   Min Figs Agree";
  const std::string underline = "       ------------------------------" + std::string(17, ' ') +
                                " ------   --------------";
  auto at = std::find(lines.begin(), lines.end(), heading);
  ASSERT_NE(at, lines.end());
  ASSERT_NE(at + 1, lines.end());
  EXPECT_EQ(*(at + 1), underline);
  // On the terminal each line has one more leading blank than in the file, hence the blank after
  // every line end in the text searched for.
  EXPECT_NE(out.find("\n " + heading + "\n " + underline + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("the XAC-retained variables"), std::string::npos);
  // Column 1 hands the counts back and starts the running judgement.
  EXPECT_EQ(c.codes[2], 1);
  EXPECT_EQ(c.codes[4], 1);
  EXPECT_EQ(c.codes[15], 1);
  // The sixth character is the running code, stored as the character 48 + code: component 2 has
  // code 3 and shows '3', component 1 has code 5 and shows '5'. Later subintervals combine their
  // codes with it.
  EXPECT_EQ(c.vnfga(2).str(), "666633");
  EXPECT_EQ(c.vnfga(1).at(6), static_cast<char>(48 + 5));
}

TEST_F(Reports, TheReportedComponentsAreReadAgainFromTheShockWorkFile) {
  Column c;
  c.set(1, 1, 1.0f, 2.0f, 1.5f, 1.75f);
  c.set(2, 1, 2.5f, 2.5f, 2.5f, 2.5f);
  // Only component 2 of "x" and nothing of "y" are reported.
  const int32_t sw = unit();
  ASSERT_EQ(records::open(sw, "shocks.swk", unitio::Access::create), 0);
  // One count for each variable, then the component numbers: one entry for "x", none for "y", and
  // the list holds component 2. Column starts with everything reported, so the narrower output can
  // only come from this record.
  const std::vector<int32_t> counts{1, 0}, list{2};
  WRPTR(sw, "SLXR", "    ", 8000, 2, 2, in(counts), 1, 1, in(list), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const int32_t u = xac_unit();
  c.run(u, true, 3, 1, 1, 0, 1, err, "euler", sw);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The total was 0 before the call, so 1 shows that the routine replaced the caller's lists with
  // those on the file.
  EXPECT_EQ(c.tsx, 1);
  const auto lines = xac_lines(u);
  EXPECT_TRUE(has(lines, "  -->  Variable 'x'"));
  EXPECT_FALSE(has(lines, "  -->  Variable 'y'"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("    2     2.50000", 0) == 0; }));
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("    1 ", 0) == 0; }));
  EXPECT_EQ(c.codes[2], 1);  // one result judged
}

TEST_F(Reports, TwoSolutionsWriteValuesOnly) {
  Column c;
  c.set(1, 1, 1.0f, 2.0f, 0.0f, 3.0f);
  const int32_t u = xac_unit();
  // Two solutions cannot be judged, so no code legend and no summary appear, and the third
  // solution's zero is not printed. This is subinterval 1 of 3, which puts the number into the
  // heading.
  c.run(u, true, 2, 1, 3, 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto lines = xac_lines(u);
  EXPECT_TRUE(has(lines, "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1."));
  EXPECT_TRUE(has(lines, "        Cumulative results."));
  // The last field ends at its digits because the line's trailing blanks are cut.
  EXPECT_TRUE(has(lines, " " + xac_value_field(1.0f) + " " + xac_value_field(2.0f) + "     3.00000"));
  EXPECT_FALSE(has(lines, "  CODE      MEANING"));
  EXPECT_EQ(out.find("SUMMARY"), std::string::npos);
}

TEST_F(Reports, SubtotalColumnsAreWrittenOnlyUnderOption164) {
  Column c;
  c.set(1, 2, 1.0f, 2.0f, 1.5f, 1.75f);
  int32_t u = xac_unit();
  c.run(u, true, 3, 1, 1, 2, 2, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(xac_lines(u).size(), 0u);
  EXPECT_EQ(out.find("SUMMARY"), std::string::npos);
  EXPECT_EQ(c.vnfga(1).str(), "      ");  // only column 1 judges over subintervals
  // Gives the unit back before xac_unit takes a new one and creates run.xac afresh, so the second
  // set of lines holds nothing from the first run.
  KQUNIT("end", u, err);
  // Index 163 is option 164, as options count from 1. With it set, column 2 is written under the
  // heading of subtotal 1, the columns after the first being the subtotals.
  c.debg[163] = 1;
  u = xac_unit();
  c.run(u, true, 3, 2, 2, 2, 2, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto lines = xac_lines(u);
  EXPECT_TRUE(has(lines, "        SUBTOTAL number 1."));
  EXPECT_FALSE(has(lines, "  Euler's Method."));  // subinterval 2
}

TEST_F(Reports, WithoutTheXacFlagTheSummaryGoesToTheTerminal) {
  Column c;
  // Only "y" gets values. The two components of "x" stay zero in all solutions and are judged as
  // equal, so they cannot disturb the summary.
  c.set(3, 1, 1.0f, 2.0f, 1.5f, 1.75f);
  c.run(0, false, 3, 1, 1, 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_NE(out.find("all endogenous variables"), std::string::npos);
  EXPECT_NE(out.find("results are judged accurate to"), std::string::npos);
}

TEST_F(Reports, AnUnknownMethodIsAnInternalError) {
  Column c;
  c.run(0, false, 3, 1, 1, 0, 1, err, "path");
  EXPECT_EQ(err.trimmed(), "E-Unexpected method");
}

TEST_F(Reports, OverallSummaryCombinesTheSubintervals) {
  Column c;
  c.set(2, 1, 2.5f, 2.5f, 2.5f, 2.5f);  // XMA
  c.run(0, false, 3, 1, 2, 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The same Column is used again with new values, so vnfga still holds code 3 from subinterval 1.
  // Combining it with the new code 5 gives 7, the first pair in the table of
  // CodesCombineOverSubintervals.
  c.set(2, 1, 1e-9f, 2e-9f, 3e-9f, 4e-9f);  // C0
  c.run(0, false, 3, 2, 2, 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(c.vnfga(2).at(6), static_cast<char>(48 + 7));  // CX
  // The two runs above have printed summaries of their own. Clearing out leaves only what ZVWOAS
  // prints to be searched.
  out.clear();
  ReportedResults r = c.res();
  // Work space for the counts by code and by figures, with the same lengths, 18 and 21, as in
  // Column. ZVWOAS takes its judgements from vnfga and not from the solutions.
  std::vector<int32_t> w1(18), w2(21);
  ZVWOAS(0, false, 3, false, r, 3, c.vnfga, 18, io(w1), 20, io(w2), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto lines = testsupport::split_lines(out);
  EXPECT_TRUE(has(lines, " " + std::string(53, '-')));
  EXPECT_TRUE(has(lines, "  ACCURACY SUMMARY FOR OVERALL RESULTS"));
  EXPECT_TRUE(has(lines, "  END OF ACCURACY SUMMARY FOR OVERALL RESULTS"));
  EXPECT_TRUE(has(lines, " " + std::string(54, '-')));
  EXPECT_NE(out.find("  CX   " + std::string(accuracy_meaning(7).str())), std::string::npos);
  EXPECT_NE(out.find("overall levels values"), std::string::npos);
}

TEST_F(Reports, ConvergenceProblemsAreListedWithAWarning) {
  CharArray names(15, {2});
  names(1).assign("x");
  names(2).assign("yy");
  // mvsint has one entry for each component over all variables, holding the subinterval with the
  // problem or 0 for none. Its fourth entry is 4: the first 2 components belong to "x", so this is
  // component 2 of "yy" in subinterval 4.
  const std::vector<int32_t> ncomp{2, 3}, mvsint{0, 0, 0, 4, 0};
  ZVWMVE(2, names, in(ncomp), 5, in(mvsint), err);
  EXPECT_EQ(err.trimmed(), "W-Convergence problems");
  EXPECT_NE(out.find("Component number 2 of variable 'yy' in"), std::string::npos);
  EXPECT_NE(out.find("subinterval number 4."), std::string::npos);
  EXPECT_NE(out.find("%%WARNING. One or more convergence problems have been reported;"), std::string::npos);
  // Both err and out are cleared, since otherwise the warning of the first call would still be
  // there when the second is checked for silence.
  err.blank_out();
  out.clear();
  const std::vector<int32_t> none{0, 0, 0, 0, 0};
  ZVWMVE(2, names, in(ncomp), 5, in(none), err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace qm::updatetest
