// The fixture of the tests of the Auxiliary files and the model tables: the
// instance fixture (run state, captured terminal, scratch directory) with
// the generator's qm4471.axs and qm4471.axt written into the scratch
// directory, ways to write spoilt variants of both, to open them as the
// program does and to read their head blocks and tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "files/record_layout.hpp"
#include "instance/instance_fixture.hpp"
#include "model/auxiliary_files.hpp"
#include "model/command_store.hpp"
#include "model/simulation_tables.hpp"
#include "model/fixed_tables.hpp"
#include "model/shared_tables.hpp"
#include "model/table_file_readers.hpp"
#include "runctl/startup.hpp"
#include "support/record_reads.hpp"

namespace qm::modeltest {

using Records = std::vector<std::string>;

class AuxiliaryTest : public instancetest::InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    reset_shared_tables();
    reset_simulation_tables();
    KQCM::CMCH.deallocate();
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::NCM = KQCM::MMCM = KQCM::MMCMCH = 0;
    instance::write_auxiliary_table("qm4471.axt", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::write_auxiliary_statements("qm4471.axs", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    saved_path = KQBAS1::PROGRAMFULLPATHNAME;
    saved_known = KQBAS1::PROGRAMFULLPATHNAMEKNOWN;
    saved_cmf = KQBAS1::CMDFIL;
    // The program's path unknown: the files of the current directory.
    KQBAS1::PROGRAMFULLPATHNAME.blank_out();
    KQBAS1::PROGRAMFULLPATHNAMEKNOWN = false;
    KQBAS1::CMDFIL.blank_out();
  }
  void TearDown() override {
    for (int32_t u : {axsun, axtun}) {
      if (u != 0 && unitio::connected(u)) unitio::close(u);
    }
    KQBAS1::PROGRAMFULLPATHNAME = saved_path;
    KQBAS1::PROGRAMFULLPATHNAMEKNOWN = saved_known;
    KQBAS1::CMDFIL = saved_cmf;
    reset_shared_tables();
    reset_simulation_tables();
    InstanceTest::TearDown();
  }

  // --- spoilt files --------------------------------------------------------

  // The generator's Auxiliary Statement file as records.
  static Records axs_records() {
    Records v;
    for (const auto& r : instance::auxiliary_statement_records())
      v.emplace_back(r.bytes().begin(), r.bytes().end());
    return v;
  }
  // The index of the header record of a block.
  static size_t block_at(const Records& v, const std::string& header) {
    for (size_t k = 0; k < v.size(); ++k)
      if (v[k] == header) return k;
    ADD_FAILURE() << "no block " << header;
    return 0;
  }
  // Writes records as a record file.
  void write_records(const std::string& path, const Records& v) {
    int32_t u = 0;
    instance::open_new_record_file(path, u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    for (const std::string& r : v) {
      ASSERT_EQ(records::write(u, r.data(), static_cast<int64_t>(r.size())), 0);
    }
    instance::close_record_file(u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  // An integer as the 4 bytes of a record.
  static std::string le(int32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[static_cast<size_t>(k)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    return s;
  }
  // Sets the integer at 1-based position p (after the tag) of record k.
  static void set_int(Records& v, size_t k, int p, int32_t x) {
    v[k].replace(4 + 4 * static_cast<size_t>(p - 1), 4, le(x));
  }

  // Rewrites qm4471.axt without the arrays of `drop` (and without the
  // system's own "XX" arrays, which the new file makes itself), then lets
  // `add` write arrays of its own at the end.
  void rewrite_axt(const std::set<std::string>& drop,
                   const std::function<void(int32_t)>& add = nullptr) {
    Records all;
    {
      int32_t u = 0;
      KQUNIT("new", u, err);
      ASSERT_EQ(records::open(u, "qm4471.axt", unitio::Access::read), 0);
      all = testsupport::remaining_records(u);
      records::close(u);
      KQUNIT("end", u, err);
    }
    int32_t u = 0;
    instance::open_new_header_file("qm4471.axt", u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    bool skipping = false;
    for (const std::string& r : all) {
      if (r.size() == 4 && r != "    ") {
        const bool xx = (r[0] == 'X' || r[0] == 'x') && (r[1] == 'X' || r[1] == 'x');
        skipping = xx || drop.count(r) > 0;
      }
      if (!skipping) {
        ASSERT_EQ(records::write(u, r.data(), static_cast<int64_t>(r.size())), 0);
      }
    }
    if (add) add(u);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::close_new_header_file(u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  // Replaces one array by strings or by integers.
  void replace_strings(const std::string& header, const std::vector<std::string>& v, int32_t slen) {
    rewrite_axt({header}, [&](int32_t u) { instance::put_strings(u, header, v, slen, "spoilt", err); });
  }
  void replace_ints(const std::string& header, const std::vector<int32_t>& v) {
    rewrite_axt({header}, [&](int32_t u) { instance::put_ints(u, header, v, "spoilt", err); });
  }

  // --- the program's steps ----------------------------------------------------

  // ZVOAXF with the names "qm4471" and no Command file.
  void open_files() {
    Text<512> s = "qm4471", t = "qm4471";
    ZVOAXF("zv", s, t, axsun, axtun, axsopen, axtopen, false, KQCM::MMCMCH, KQCM::CMCH.view(),
           KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  }
  // ZVOAXF, ZVRAXS and the allocations of the main program.
  void open_and_allocate() {
    open_files();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    ZVRAXS(axsun, kAxsVersion, head, cpaprq, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    ALLIG(std::max(1, JVINC5::NUMIG + 100), err);
    ALLRIG(std::max(1, head.csri_length()), err);
    ALLST("p", std::max(1, JVINC5::NUMST + 50), err);
    ALLSS("p", std::max(1, JVINC5::NUMSS + 50), err);
    ALLWR(std::max(1, JVINC5::NUMWR), err);
    ALLTR(std::max(1, JVINC5::NUMTR), err);
    ALLFL(std::max(1, head.files() + 3), err);
    ZVALCP("p", std::max(1, JVCOMP::NUMCP), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  }
  // All of the preparation up to the tables.
  void load() {
    open_and_allocate();
    ASSERT_FALSE(isfatal(err));
    ZVRXT1(axtun, "zv", stamp, head, tables, err);
    if (isfatal(err)) return;
    ZVRXT2(axtun, "zv", head.has_equations(), head.multi_step(), head, tables, err);
  }
  bool printed(const std::string& s) const { return out.find(s) != std::string::npos; }
  // A message as the terminal shows it: every line after a line break
  // begins with the terminal's blank.
  bool shown(const std::string& message) const {
    std::string s;
    for (char c : message) {
      s += c;
      if (c == '\n') s += ' ';
    }
    return printed(s);
  }

  int32_t axsun = 0, axtun = 0;
  bool axsopen = false, axtopen = false, cpaprq = true;
  AxsHead head;
  Text<40> stamp;
  ModelTables tables;
  Text<512> saved_path, saved_cmf;
  bool saved_known = false;
};

}  // namespace qm::modeltest
