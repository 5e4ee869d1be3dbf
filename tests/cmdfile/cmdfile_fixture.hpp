// The fixture of the Command-file tests: the captured terminal, fresh
// run-control state and unit pool (coretest::Screen), an empty Command-file
// store and debug table, a scratch directory for Command files, and the
// main program's way of reading a Command file (count, size the store,
// store).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/errstr.hpp"

namespace qm::cmdtest {

inline void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

class CmdFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    close_files();
    clear_store();
    err.blank_out();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    std::error_code ec;
    dir = (std::filesystem::temp_directory_path() /
           ("cmdfile_test_" + std::to_string(::getpid())))
              .string();
    std::filesystem::create_directories(dir, ec);
  }
  void TearDown() override {
    close_files();
    clear_store();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A Command file with exactly these bytes.
  std::string write_file(const std::string& bytes, const std::string& name = "test.cmf") {
    const std::string path = dir + "/" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    return path;
  }

  // Opens the file on a new unit of the pool as the options menu does.
  int32_t open_file(const std::string& path) {
    int32_t u = 0;
    KQUNIT("new", u, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    bool ok = false;
    OPFLPN(u, path, "old", "formatted", ok, err);
    EXPECT_TRUE(ok) << path;
    opened.push_back(u);
    return u;
  }

  // Closes what the tests left open (a counting pass alone, a failure).
  void close_files() {
    for (int32_t u : opened) {
      if (unitio::connected(u)) unitio::close(u);
    }
    opened.clear();
  }

  // The counting pass alone on a freshly opened file.
  void count_pass(const std::string& bytes) {
    unit = open_file(write_file(bytes));
    screen.out.clear();
    KQALCM("p", 1, 1, err);
    ASSERT_FALSE(isfatal(err));
    ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize,
           ZVDEBG::table(), err);
  }

  // The main program's reading of a Command file: the counting pass, the
  // store sized from it, the storing pass.  The error string tells the
  // outcome.
  void read(const std::string& bytes) {
    count_pass(bytes);
    if (isfatal(err)) return;
    counted_statements = KQCM::NCM;
    counted_chars = KQCM::CMST(1);
    KQALCM("d", counted_statements, counted_chars, err);
    ASSERT_FALSE(isfatal(err));
    screen.out.clear();
    ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize,
           ZVDEBG::table(), err);
  }

  // The statements in the store, line marks shown as "|".
  std::vector<std::string> stored() const {
    std::vector<std::string> v;
    for (int32_t i = 1; i <= KQCM::NCM; ++i) {
      const int32_t s = std::abs(KQCM::CMST(i));
      const int32_t e = KQCM::CMEN(i);
      std::string t;
      for (int32_t k = s; k <= e; ++k) {
        const char c = KQCM::CMCH(k);
        t += c == '\1' ? '|' : c;
      }
      v.push_back(t);
    }
    return v;
  }

  std::vector<std::string> lines() const { return screen.lines(); }
  bool printed(const std::string& piece) const {
    return screen.out.find(piece) != std::string::npos;
  }

  // Statement lookups on the store.
  int32_t find(const std::string& keys) {
    int32_t num = 0;
    CMGNCK(keys, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, err);
    return num;
  }

  coretest::Screen screen;
  ErrText err;
  std::string dir;
  int32_t unit = 0;
  std::vector<int32_t> opened;
  int32_t counted_statements = -1;
  int32_t counted_chars = -1;
};

}  // namespace qm::cmdtest
