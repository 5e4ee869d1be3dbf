// The fixture of the data-file tests: the files fixture (run state, unit
// pool, captured terminal, scratch directory as the current directory),
// Command files read into the store as the main program reads them, the
// logical-file tables of a small model, valid Header Array files made by
// the file layer, and the binder's settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../files/files_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "data/data_binding.hpp"
#include "files/creation_info.hpp"
#include "files/ha_header_list.hpp"
#include "files/open_sequential.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/input_files.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm::datatest {

using namespace qm::filestest;

inline constexpr const char* kIdent = "<qm4471 (a ZEPLA-generated program)>";

// One logical file of the test model.
struct LogicalFile {
  const char* name;
  const char* type = "old";   // FLTYP
  const char* form = "h";     // FLFM
  const char* updated = "n";  // FLUDST
  int32_t used = 1;           // FLSM
  const char* given = "";     // FLANAM with FLSTAT "a" when not empty
};

inline void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

class DataFilesTest : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    clear_store();
    reset_shared_tables();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQBAS1::CMDFIL.blank_out();
    KQSCMF(false);
    KQSREC(false);
    settings.IDENT = kIdent;
    settings.WRITES = true;
  }
  void TearDown() override {
    clear_store();
    reset_shared_tables();
    KQBAS1::CMDFIL.blank_out();
    KQSCMF(false);
    FilesTest::TearDown();
  }

  // A fresh start within one test: every unit closed, the pool freed, the
  // error string, the store and the tables cleared.
  void fresh() {
    for (int32_t u = 1; u <= 99; ++u) records::close(u);
    int32_t u = 0;
    KQUNIT("begin", u, err);
    err.blank_out();
    clear_store();
    reset_shared_tables();
    // A new run knows none of the last one's inputs and kept outputs.
    reset_input_files();
    out.clear();
  }

  // Reads Command-file text (written as `name`) into the store; the run
  // then has a Command file of that name.
  void load_cmf(const std::string& text, const std::string& name = "sim.cmf") {
    clear_store();
    spit(name, text);
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, name, "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const int32_t nst = KQCM::NCM, nch = KQCM::CMST(1);
    KQALCM("d", nst, nch, err);
    ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQBAS1::CMDFIL = name;
    KQSCMF(true);
    out.clear();
  }

  // The logical-file tables of a model with these files and `spare` rows
  // beyond them (the pseudo-rows).
  void model_files(const std::vector<LogicalFile>& files, int32_t spare = 2) {
    numfl = static_cast<int32_t>(files.size());
    ALLFL(numfl + spare, err);
    ASSERT_FALSE(isfatal(err));
    using namespace JVINC5;
    for (int32_t i = 1; i <= MMNFL; ++i) {
      FLTYP(i).assign("old");
      FLFM(i).assign("h");
      FLUDST(i).assign("n");
      FLSTAT(i).blank_out();
      FLLNAM(i).blank_out();
      FLANAM(i).blank_out();
      FLRLS(i) = 0;
      FLSM(i) = 0;
      for (int32_t v = 1; v <= 9; ++v) AFS(i, v).blank_out();
    }
    for (int32_t i = 1; i <= numfl; ++i) {
      const LogicalFile& f = files[static_cast<size_t>(i - 1)];
      FLLNAM(i).assign(f.name);
      FLTYP(i).assign(f.type);
      FLFM(i).assign(f.form);
      FLUDST(i).assign(f.updated);
      FLSM(i) = f.used;
      if (*f.given) {
        FLSTAT(i).assign("a");
        FLANAM(i).assign(f.given);
      }
    }
  }

  // A valid Header Array file holding only its creation record; its bytes.
  std::string make_ha(const std::string& name) {
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, name, "new", "header", ok, err);
    EXPECT_TRUE(ok);
    WRCREF(u, "<another program>", "header", err);
    CLNWHF(u, "keep", err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    KQUNIT("end", u, err);
    return slurp(name);
  }

  // A simulation that updates its data with multi-step solutions.
  void simulation(int32_t nmsol = 1, int32_t steps = 2) {
    settings.SIMUL = true;
    settings.MULTI = true;
    settings.UPDATES = true;
    settings.NMSOL = nmsol;
    settings.MSTSL[0] = steps;
    settings.MSTSL[1] = steps + 2;
    settings.MSTSL[2] = steps + 4;
  }

  void bind() {
    err.blank_out();
    ZVOADF(numfl, settings, units, iou, err);
  }
  std::string afn(int32_t i, int32_t v) const { return JVINC5::AFN(i, v).trimmed(); }
  std::string afs(int32_t i, int32_t v) const { return JVINC5::AFS(i, v).str(); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir + "/" + name); }

  // Whether the terminal shows the message's lines one after another (a
  // message written with "\n" line starts; the terminal puts a blank
  // before every line).
  bool shows(const std::string& message) const {
    std::vector<std::string> pieces;
    size_t at = 0;
    while (true) {
      const size_t nl = message.find('\n', at);
      pieces.push_back(message.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    if (!pieces.empty() && pieces.front().empty()) pieces.erase(pieces.begin());
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    std::string want;
    for (const std::string& p : pieces) want += " " + p + "\n";
    return printed(want);
  }

  BindSettings settings;
  DataUnits units;
  int32_t iou = 0;
  int32_t numfl = 0;
};

}  // namespace qm::datatest
