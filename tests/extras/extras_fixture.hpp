// The fixture of the extra-statement tests: the captured terminal and a
// fresh unit pool (coretest::Screen), a private current directory, a
// Command-file store built from statement texts (or read by the Command-
// file reader from a file), the shared tables sized for a few extra
// statements, and the INF unit on a text file whose lines the tests read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "extras/extra_words.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errstr.hpp"
#include "runctl/startup.hpp"

namespace qm::extrastest {

inline void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

class ExtrasTest : public ::testing::Test {
protected:
  void SetUp() override {
    clear_store();
    reset_shared_tables();
    reset_extra_words();
    KQBAS1::CMDFIL = "model.cmf";
    err.blank_out();
  }
  void TearDown() override {
    for (int32_t u = 1; u <= 92; ++u) {
      if (u != 5 && u != 6 && unitio::connected(u)) unitio::close(u);
    }
    clear_store();
    reset_shared_tables();
    reset_extra_words();
    KQBAS1::CMDFIL.blank_out();
  }

  // The store holding exactly these statements, one after the other.
  void store(const std::vector<std::string>& stmts) {
    clear_store();
    int32_t chars = 0;
    for (const auto& s : stmts) chars += static_cast<int32_t>(s.size());
    ErrText e;
    KQALCM("p", static_cast<int32_t>(stmts.size()), chars, e);
    ASSERT_FALSE(isfatal(e));
    int32_t p = 0;
    for (size_t i = 0; i < stmts.size(); ++i) {
      const int32_t n = static_cast<int32_t>(i) + 1;
      KQCM::CMST(n) = p + 1;
      for (char c : stmts[i]) KQCM::CMCH(++p) = c;
      KQCM::CMEN(n) = p;
    }
    KQCM::NCM = static_cast<int32_t>(stmts.size());
  }

  // The store as the Command-file reader fills it from a file of these
  // bytes (counting pass, store sized, storing pass).
  void read_command_file(const std::string& bytes) {
    dir.write("model.cmf", bytes);
    for (int pass = 0; pass < 2; ++pass) {
      int32_t u = 0;
      KQUNIT("new", u, err);
      bool ok = false;
      OPFLPN(u, dir.path() + "/model.cmf", "old", "formatted", ok, err);
      ASSERT_TRUE(ok);
      if (pass == 0) {
        KQALCM("p", 1, 1, err);
      } else {
        const int32_t n = KQCM::NCM, c = KQCM::CMST(1);
        KQALCM("d", n, c, err);
      }
      ASSERT_FALSE(isfatal(err));
      ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
             KQCM::CMEN.view(), KQCM::NCM, pass == 0, ZVDEBG::kSize, ZVDEBG::table(), err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
      if (pass == 0) unitio::close(u);
      if (pass == 0) KQUNIT("end", u, err);
    }
    screen.out.clear();
  }

  // The shared tables with room for `extra` statement groups, sets,
  // subsets and files behind `used` of each in use.
  void tables(int32_t used, int32_t extra) {
    ErrText e;
    ALLIG(used + extra, e);
    ALLRIG(10, e);
    ALLST("p", used + extra, e);
    ALLSS("p", used + extra, e);
    ALLFL(used + extra, e);
    ALLWR(used + extra, e);
    ALLTR(used + extra, e);
    ASSERT_FALSE(isfatal(e));
    JVINC5::NUMIG = used;
    JVINC5::NUMST = used;
    JVINC5::NUMSS = used;
    for (int32_t g = 1; g <= JVINC5::MMNIG; ++g) {
      JVINC5::IGTP(g).assign("??");
      JVINC5::NCSRIG(g) = -7;
    }
  }

  // Statement num ready for the tokeniser: the read position before its
  // first character, the words of a pass set, the INF unit on a file.
  StmtContext begin(int32_t num = 1) {
    if (infun == 0) infun = screen.open_file(80);
    ZPXCOM::INFUN = infun;
    ZPXCOM::SEMCHK = ZPXCOM::PASSOK = ZPXCOM::STMTOK = true;
    ZPXCOM::RDCPOS = std::abs(KQCM::CMST(num)) - 1;
    return command_store_context(num);
  }
  std::vector<std::string> inf_lines() { return screen.file_lines(infun); }
  bool printed(const std::string& piece) const {
    return screen.out.find(piece) != std::string::npos;
  }

  coretest::ScratchDir dir;
  coretest::Screen screen;
  ErrText err;
  int32_t infun = 0;
};

}  // namespace qm::extrastest
