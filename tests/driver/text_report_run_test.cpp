// The model's writes to a text data file in a whole run: the simulation of
// the tiny data base run once with REPORT a Header Array file (the built
// program and its files) and once with REPORT a text data file (a copy of
// the program beside the text-REPORT variant of its Auxiliary files).  The
// text file, read back, holds the Header Array file's arrays value for
// value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "command_files.hpp"
#include "data_file_reads.hpp"
#include "file_output.hpp"
#include "files/files_fixture.hpp"
#include "model_tables.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

class TextReportRun : public filestest::FilesTest {
protected:
  void TearDown() override {
    instance::set_report_form('h');
    FilesTest::TearDown();
  }
};

TEST_F(TextReportRun, TheTextReportHoldsTheHeaderArrayReportsValues) {
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::string data = std::string(QM_EXAMPLES_DIR) + "/";

  Workdir ha;
  ha.write("sim.cmf", instance::simulation_command_file("tiny", data, "sim"));
  const Result hr = run(ha, {"-cmf", "sim.cmf"});
  ASSERT_EQ(hr.status, 0) << hr.out;
  ASSERT_TRUE(ha.has("sim-report.har")) << hr.out;

  Workdir tx;
  instance::set_report_form('t');
  const std::string exe = (tx.path() / "qm4471").string();
  fs::copy_file(QM4471_EXE, exe);
  instance::write_auxiliary_table((tx.path() / "qm4471.axt").string(), err);
  instance::write_auxiliary_statements((tx.path() / "qm4471.axs").string(), err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  tx.write("sim.cmf", instance::simulation_command_file("tiny", data, "sim"));
  const Result tr = run(tx, {"-cmf", "sim.cmf"}, exe);
  ASSERT_EQ(tr.status, 0) << tr.out;
  EXPECT_TRUE(contains(tr.out, "(The program has completed without error.)")) << tr.out;
  ASSERT_TRUE(tx.has("sim-report.txt")) << tr.out;
  EXPECT_FALSE(tx.has("sim-report.har"));

  // The three written arrays in the order of their writes: COMPDEM(WARE,
  // AREA), PROFITS(ACTIVITY,AREA), SURPLUS(AREA).
  TextReader text((tx.path() / "sim-report.txt").string());
  const struct {
    const char* header;
    Dims7 sizes;
  } arrays[] = {{"R081", {2, 2, 1, 1, 1, 1, 1}},
                {"R088", {3, 2, 1, 1, 1, 1, 1}},
                {"R089", {2, 1, 1, 1, 1, 1, 1}}};
  bool some_nonzero = false;
  for (const auto& a : arrays) {
    SCOPED_TRACE(a.header);
    Dims7 hsizes{}, tsizes{};
    const std::vector<float> h =
        read_real_array(unit(), (ha.path() / "sim-report.har").string(), a.header, 64, &hsizes);
    std::string order;
    const std::vector<float> t = text.real(tsizes, order);
    EXPECT_EQ(hsizes, a.sizes);
    EXPECT_EQ(tsizes, a.sizes);
    EXPECT_EQ(t, h);
    for (float x : h) some_nonzero = some_nonzero || x != 0.0f;
  }
  EXPECT_TRUE(some_nonzero);
  // Nothing follows the three arrays but comments and blank lines.
  std::string line;
  while (unitio::read_line(text.unit, line) == 0)
    EXPECT_TRUE(line.find_first_not_of(' ') == std::string::npos || line.find_first_not_of(' ') == line.find('!'))
        << line;
}

}  // namespace
}  // namespace qm::drivertest
