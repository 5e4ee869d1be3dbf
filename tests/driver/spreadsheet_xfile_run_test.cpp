// A text file of extra statements written in spreadsheet order holds each
// row of a matrix on one line, whatever the sets' declared bounds: this
// model declares none, and the file had been opened for one value a line,
// so that every row of more than four values was split over lines (rows
// that a spreadsheet then read as two).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated_case.hpp"
#include "run_process.hpp"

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

}  // namespace
