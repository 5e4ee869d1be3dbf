// The fixture of the output tests: a fresh run state and unit pool with the
// terminal captured, a private scratch directory as the current directory,
// binary files written and read back through the record layer, Command
// files read into the Command-file store as the main program reads them,
// and the instance's Auxiliary Table file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "auxiliary_table.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/input_statements.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/errstr.hpp"
#include "runctl/input_files.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "support/record_reads.hpp"

namespace qm::outtest {

inline void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

class OutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    clear_store();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQBAS1::CMDFIL.blank_out();
    KQSCMF(false);
    KQSREC(false);
    reset_input_files();
    err.blank_out();
  }
  void TearDown() override {
    for (int32_t u : units) {
      if (unitio::connected(u)) unitio::close(u);
    }
    clear_store();
    KQBAS1::CMDFIL.blank_out();
    reset_input_files();
  }

  // A new binary file on a unit of the pool ("unformatted" or "header").
  int32_t new_file(const std::string& name, const char* kind = "unformatted") {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, name, "new", kind, ok, err);
    EXPECT_TRUE(ok && !isfatal(err)) << name << " " << err.trimmed();
    units.push_back(u);
    return u;
  }
  // Closes a unit opened here and gives it back.
  void close(int32_t u) {
    if (unitio::connected(u)) unitio::close(u);
    ErrText e;
    KQUNIT("end", u, e);
  }
  // An existing binary file opened for reading.
  int32_t old_file(const std::string& name, const char* kind = "unformatted") {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, name, "old", kind, ok, err);
    EXPECT_TRUE(ok && !isfatal(err)) << name << " " << err.trimmed();
    units.push_back(u);
    return u;
  }
  // All records of a binary file.
  std::vector<std::string> records_of(const std::string& name) {
    const int32_t u = old_file(name);
    records::rewind(u);
    std::vector<std::string> v = testsupport::remaining_records(u);
    close(u);
    return v;
  }
  // The 4-byte header records of a binary file, in order.
  std::vector<std::string> headers_of(const std::string& name) {
    std::vector<std::string> h;
    for (const std::string& r : records_of(name)) {
      if (r.size() == 4 && r != "    ") h.push_back(r);
    }
    return h;
  }

  // Reads Command-file text into the store as the main program does, the
  // file named `name` in the scratch directory; the run then has a Command
  // file of that name.
  void load_cmf(const std::string& text, const std::string& name = "sim.cmf") {
    scratch.write(name, text);
    const std::string path = scratch.path() + "/" + name;
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, path, "old", "formatted", ok, err);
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
    CMDBOP(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(),
           KQCM::NCM, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQBAS1::CMDFIL = name;
    KQSCMF(true);
    note_command_file_inputs(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
                             KQCM::CMEN.view(), KQCM::NCM);
    screen.out.clear();
  }

  // The instance's Auxiliary Table file in the scratch directory, open for
  // reading.
  int32_t open_axt() {
    instance::write_auxiliary_table("qm4471.axt", err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    return old_file("qm4471.axt", "header");
  }

  bool printed(const std::string& piece) const {
    return screen.out.find(piece) != std::string::npos;
  }

  coretest::Screen screen;
  coretest::ScratchDir scratch;
  ErrText err;
  std::vector<int32_t> units;
};

// Little-endian integers out of record bytes.
inline int32_t int_at(const std::string& r, size_t off) {
  int32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(r[off + static_cast<size_t>(k)]);
  return v;
}

}  // namespace qm::outtest
