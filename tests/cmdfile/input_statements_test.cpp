// The files a Command file names to be read, noted as inputs of the run as
// soon as it is read: each statement's file under the name its reader will
// open ("<cmf>" replaced, quotes removed, the kind's suffix put on), the
// Command file itself, and nothing the statements only write.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "cmdfile/input_statements.hpp"
#include "cmdfile_fixture.hpp"
#include "runctl/input_files.hpp"
#include "runctl/startup.hpp"

namespace qm::cmdtest {
namespace {

class InputStatements : public CmdFileTest {
protected:
  void TearDown() override {
    reset_input_files();
    KQBAS1::CMDFIL.blank_out();
    CmdFileTest::TearDown();
  }
  void make(const std::string& name) { std::ofstream(dir + "/" + name) << name; }
  // How the table names the file, blank when it is not noted.
  std::string what(const std::string& name) {
    const RUNINP::Input* in = input_file_at(dir + "/" + name);
    return in == nullptr ? "" : in->what;
  }
};

TEST_F(InputStatements, EveryFileAStatementReadsIsNotedUnderTheNameItsReaderOpens) {
  for (const char* f : {"run-data.har", "sets.har", "env.en4", "old.sl4", "lu.lu4", "eqs.eq4",
                        "eqs.bcv", "other.bcv", "shocks.har", "shocks.txt", "report.har",
                        "upd.har", "sim.sl4", "values.txt", "endo.txt"})
    make(f);
  const std::string d = dir + "/";
  const std::string text =
      "file BASEDATA = <cmf>-data.har ;\n"
      "file SETDEFS = \"" + d + "sets.har\" ;\n"
      "file REPORT = " + d + "report.har ;\n"
      "updated file BASEDATA = " + d + "upd.har ;\n"
      "solution file = " + d + "sim ;\n"
      "take closure from environment file " + d + "env.en4 ;\n"
      "modify closure from solution file " + d + "old ;\n"
      "use lu file " + d + "lu ;\n"
      "use equations file " + d + "eqs ;\n"
      "use bcv file " + d + "other ;\n"
      "shock pop = file " + d + "shocks.har header \"SHK\" ;\n"
      "final_level ao = select from file " + d + "shocks.txt ;\n"
      "shock tm = uniform 1 ;\n"
      "exogenous pop qo = nonzero value on file " + d + "values.txt ;\n"
      "endogenous af = zero VALUE ON FILE " + d + "endo.txt ;\n";
  KQBAS1::CMDFIL = write_file(text, "run.cmf");
  read(text);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  note_command_file_inputs(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
                           KQCM::CMEN.view(), KQCM::NCM);
  const std::map<std::string, std::string> want = {
      {"run.cmf", "the Command file of this run"},
      {"run-data.har", "the data file with logical name 'BASEDATA'"},
      {"sets.har", "the data file with logical name 'SETDEFS'"},
      {"report.har", "the data file with logical name 'REPORT'"},
      {"env.en4", "the Environment file the closure is taken from"},
      {"old.sl4", "the Solution file the closure is taken from"},
      {"lu.lu4", "the LU file the closure is taken from"},
      {"eqs.eq4", "the Equations file this run starts from"},
      {"eqs.bcv", "the BCV file this run starts from"},
      {"other.bcv", "the BCV file this run starts from"},
      {"shocks.har", "a file of shocks of this run"},
      {"shocks.txt", "a file of shocks of this run"},
      {"values.txt", "a closure values file of this run"},
      {"endo.txt", "a closure values file of this run"},
      {"upd.har", ""},
      {"sim.sl4", ""},
  };
  for (const auto& [file, description] : want) EXPECT_EQ(what(file), description) << file;
  // A data file knows its logical name (the model's types decide later
  // which of them are read).
  ASSERT_NE(input_file_at(d + "report.har"), nullptr);
  EXPECT_EQ(input_file_at(d + "report.har")->logical, "REPORT");
}

// A name with "<cmf>" under a Command file whose name does not end in
// ".cmf" is left to its reader, which refuses it later.
TEST_F(InputStatements, ANameThatCannotBeMadeIsLeftToItsReader) {
  make("run-data.har");
  const std::string text = "file BASEDATA = <cmf>-data.har ;\n";
  KQBAS1::CMDFIL = write_file(text, "run.txt");
  read(text);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  screen.out.clear();
  note_command_file_inputs(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
                           KQCM::CMEN.view(), KQCM::NCM);
  EXPECT_EQ(screen.out, "");
  EXPECT_EQ(what("run-data.har"), "");
  EXPECT_EQ(what("run.txt"), "the Command file of this run");
}

}  // namespace
}  // namespace qm::cmdtest
