// A text file of extra statements written in spreadsheet order holds each
// row of a matrix on one line, whatever the sets' declared bounds: this
// model declares none, and the file had been opened for one value a line,
// so that every row of more than four values was split over lines (rows
// that a spreadsheet then read as two).  A row too long for the program's
// own reader of text files (lines of 500 characters) is split at 31 values,
// so that a later run can read the file back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated_case.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// The values of a line of numbers separated by commas (none for a line of
// another kind).
int values_on(const std::string& line) {
  if (line.find_first_of("0123456789") == std::string::npos || line.find('!') != std::string::npos ||
      line.find(';') != std::string::npos)
    return 0;
  int n = 0;
  for (const char c : line) n += c == ',';
  return n;
}

TEST(SpreadsheetXfileRun, HoldsEachRowOfAMatrixOnOneLine) {
  Workdir w;
  ASSERT_TRUE(write_second_pass_case(w));
  {
    std::ofstream more(w.path() / "sig-sim.cmf", std::ios::app);
    more << "xfile (new,text,spreadsheet) XS \"x.csv\" ;\n"
            "xwrite (all,i,RESOURCE)(all,j,ACTIVITY)(all,r,AREA) EVFA(i,j,r) to file XS ;\n";
  }
  const Result r = run(w, {"-cmf", "sig-sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream in(w.read("x.csv"));
  int rows = 0, cols = 0, mats = 0;
  std::vector<int> widths;
  for (std::string line; std::getline(in, line);) {
    if (line.find("real spreadsheet;") != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str(), " %d,%d,%d,", &rows, &cols, &mats), 3) << line;
      continue;
    }
    if (const int n = values_on(line); n > 0) widths.push_back(n);
  }
  ASSERT_GT(cols, 4) << "the case's rows must be longer than four values";
  EXPECT_EQ(widths, std::vector<int>(static_cast<size_t>(rows) * static_cast<size_t>(mats), cols))
      << w.read("x.csv");
}

// Rows of 32 values: the lines stay within what the reader takes, and the
// file read back as shocks gives those of the same array written in rows.
TEST(SpreadsheetXfileRun, ARowTooLongForTheReaderIsSplitAndReadsBack) {
  qm::ErrText err;
  qm::instance::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  const qm::instance::CaseDef c{"wide", 32, 2, 1, 1, 1, 1, 3, true};
  qm::instance::DataBase db;
  ASSERT_EQ(qm::instance::generate(c, db), "");
  Workdir w;
  ASSERT_TRUE(write_generated_case(c, db, w));
  w.write("x.cmf", "file SETDEFS = wide-sets.har ;\nfile BASEDATA = wide-data.har ;\nfile REPORT = x-report.har ;\n"
                   "simulation = no ;\nNEQ = yes ;\n"
                   "xfile (new,text,spreadsheet) XS \"x.csv\" ;\nxwrite COMPDEM to file XS ;\n"
                   "xfile (new,text) XR \"x-row.txt\" ;\nxwrite COMPDEM to file XR ;\n");
  ASSERT_EQ(run(w, {"-cmf", "x.cmf"}).status, 0);
  std::istringstream in(w.read("x.csv"));
  size_t longest = 0;
  for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
  EXPECT_GT(longest, 16u * 4u) << "rows are not split four values a line";
  EXPECT_LE(longest, 500u);
  std::vector<float> shocks[2];
  int k = 0;
  for (const char* file : {"x.csv", "x-row.txt"}) {
    SCOPED_TRACE(file);
    std::string sim = w.read("wide-sim.cmf");
    const size_t at = sim.find("shock pop = uniform 1 ;");
    ASSERT_NE(at, std::string::npos);
    sim.replace(at, 23, std::string("shock tm = file ") + file + " ;");
    w.write("rb.cmf", sim);
    const Result r = run(w, {"-cmf", "rb.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SolutionRead s = read_solution((w.path() / "wide-sim.sl4").string());
    ASSERT_EQ(s.error, "");
    shocks[k++] = s.shocks;
  }
  EXPECT_FALSE(shocks[0].empty());
  EXPECT_EQ(shocks[0], shocks[1]);
}

}  // namespace
