// The fixture of the tests that carry out the instance's own statements:
// the tiny data base and the instance's Auxiliary Statement file written
// into the scratch directory, the sets as the set group leaves them, the
// coefficients allocated, the read tables of the Auxiliary Table file, and
// a statement run over them with the statement file open on `su`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "data/data_fixture.hpp"
#include "data/statement_executor.hpp"
#include "data_files.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "synthetic_data.hpp"

namespace qm::datatest {

class InstanceStatementRunTest : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case("tiny", c));
    ASSERT_EQ(instance::generate(c, db), "");
    instance::write_data_base(db, dir, err);
    instance::write_auxiliary_statements("qm4471.axs", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The sets as the set group leaves them, SZUB = SSZ as after the
    // memory plan.
    const int32_t nsets = static_cast<int32_t>(catalogue::sets().size());
    int32_t total = 0;
    for (int32_t s = 1; s <= nsets; ++s) total += db.size[static_cast<size_t>(s)];
    ALLST("p", nsets, err);
    ALLSS("p", 10, err);
    ALLEL("p", total, err);
    ALLSSM("p", 1, err);
    int32_t ngroups = 0;
    for (const catalogue::Group& g : catalogue::active_groups()) ngroups = std::max(ngroups, g.number);
    ALLIG(ngroups, err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::NUMST = nsets;
    JVINC5::NUMIG = ngroups;
    for (int32_t g = 1; g <= ngroups; ++g) {
      JVINC5::IGTP(g).assign("  ");
      JVINC5::DOIG(g).assign("y");
    }
    for (const catalogue::Group& g : catalogue::active_groups()) JVINC5::IGTP(g.number).assign(g.type);
    int32_t at = 1;
    for (int32_t s = 1; s <= nsets; ++s) {
      JVINC5::STNM(s).assign(catalogue::sets()[static_cast<size_t>(s - 1)].name);
      JVINC5::STLB(s).assign(catalogue::sets()[static_cast<size_t>(s - 1)].label);
      JVINC5::STELST(s).assign("k");
      JVINC5::SSZ(s) = JVINC5::SZUB(s) = db.size[static_cast<size_t>(s)];
      JVINC5::ELAD(s) = at;
      for (const std::string& e : db.names[static_cast<size_t>(s)]) JVINC3::STEL(at++).assign(e);
    }
    model_files({{"SETDEFS"}, {"BASEDATA"}, {"REPORT", "new"}});
    JVINC5::AFN(1, 1).assign(instance::sets_file_name("tiny"));
    JVINC5::AFN(2, 1).assign(instance::data_file_name("tiny"));
    JVINC5::AFN(3, 1).assign("report.har");
    JVINC5::AFN(4, 1).assign("extra.har");
    make_ha("report.har");
    make_ha("extra.har");
    for (int32_t k = 1; k <= 137; ++k) SSAL1C(k, JVINC5::MMNST, JVINC5::SSZ, err);
    ALLRCM("p", 1, err);
    ALLICM("p", 1, err);
    ALLUCM("p", 4096, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The read tables of the Auxiliary Table file.
    const auto& reads = catalogue::reads();
    const int32_t nr = static_cast<int32_t>(reads.size());
    rdargs.allocate({Dim(nr), Dim(7)});
    rdletter.allocate(1, {Dim(nr)});
    rdlong.allocate(70, {Dim(nr)});
    rdorder.allocate(1, {Dim(nr)});
    for (int32_t k = 1; k <= nr; ++k) {
      const catalogue::ReadDef& d = reads[static_cast<size_t>(k - 1)];
      rdcoef.push_back(d.coef);
      rdfile.push_back(d.file);
      const auto& sets = catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].sets;
      for (int32_t j = 1; j <= 7; ++j)
        rdargs(k, j) = j <= static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(j - 1)] : 0;
      rdletter(k).assign(std::string(1, d.rdin));
    }
    labels.allocate(80, {Dim(137)});
    for (int32_t k = 1; k <= 137; ++k) labels(k).assign(catalogue::coefficient_label(k));
    units.RDUN = unit();
    units.WRUN = unit();
    units.LFVORD = units.LFVOWR = 1;
    run.numfl = 3;
    run.du = &units;
    run.reads = StatementReads{nr, rdcoef.data(), &rdargs, rdfile.data(), &rdletter, &rdlong, &rdorder};
    run.ncoef = 137;
    run.labels = &labels;
    run.check = "fffn";
    su = unit();
    ASSERT_EQ(records::open(su, "qm4471.axs", unitio::Access::read), 0);
  }
  void TearDown() override {
    reset_coefficient_tables();
    JVINC4::RCMEM.deallocate();
    JVINC4::ICMEM.deallocate();
    JVINC7::UCMEM.deallocate();
    JVINC4::DRCMEM = JVINC4::DICMEM = JVINC7::DUCMEM = 0;
    DataFilesTest::TearDown();
  }
  // The statement file after the ten SET and ten SUBSET statements.
  void to_statements() {
    Text<4> work;
    POSFIL(su, "BCBC", work, err);
    ASSERT_FALSE(isfatal(err));
    for (int k = 0; k < 40; ++k) ASSERT_EQ(records::skip(su), 0);
  }

  instance::DataBase db;
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
  int32_t su = 0;
};

}  // namespace qm::datatest
