// The instance's READ, WRITE and DISPLAY statements (the 38 after its sets
// and subsets in the Auxiliary Statement file) carried out with the tiny
// data base, each as the statement adapter carries it: look at the
// records, size the working memory, copy the coefficient in, ZVSCRS, copy
// it back after a READ that was carried out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "data/statement_executor.hpp"
#include "data_files.hpp"
#include "data_fixture.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_read.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/statement_records.hpp"
#include "synthetic_data.hpp"

namespace qm::datatest {
namespace {

class InstanceStatements : public DataFilesTest {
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
  // One statement as the adapter carries it out.
  void adapter() {
    Text<2> act;
    Text<1> actp, cstp, hasv;
    int32_t csno = 0, updmod = 0;
    ZVR3TI(su, act, csno, actp, updmod, cstp, hasv, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const int32_t n = std::max(1, SSCSZ(csno, err));
    ALLRCM("?", n, err);
    if (!eq(act, "rd") || !eq(actp, "s"))
      SSCTRI(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
    ZVSCRS("zv", 1, su, run, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    if (eq(act, "rd") && run.copyback == 1)
      SSRITC(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }

  instance::DataBase db;
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
  int32_t su = 0;
};

TEST_F(InstanceStatements, TheFirstStepReadsTheDataAndWritesTheChecksOnce) {
  to_statements();
  run.report = true;
  const auto& reads = catalogue::reads();
  for (size_t k = 0; k < reads.size(); ++k) {
    adapter();
    const catalogue::ReadDef& d = reads[k];
    if (d.file == 0) {
      EXPECT_EQ(run.copyback, 0) << k + 1;   // FORMULA(INITIAL) reads: stage "n"
      continue;
    }
    ASSERT_EQ(run.copyback, 1) << k + 1;
    const std::vector<float>& want = db.values[static_cast<size_t>(d.coef)];
    ASSERT_GE(JVINC4::DRCMEM, static_cast<int32_t>(want.size()));
    EXPECT_EQ(std::memcmp(JVINC4::RCMEM.data(), want.data(), want.size() * sizeof(float)), 0) << k + 1;
    EXPECT_EQ(rdlong(static_cast<int32_t>(k + 1)).trimmed(), catalogue::coefficient_label(d.coef)) << k + 1;
  }
  EXPECT_EQ(units.LFNORD, 2);
  for (const catalogue::ShowDef& d : catalogue::shows()) {
    adapter();
    EXPECT_EQ(run.copyback, 1) << d.header;
    EXPECT_EQ(run.wrflag, std::string(d.action) == "wr" ? 1 : 0);
  }
  EXPECT_TRUE(printed("Displaying 'COMPDEM")) << out;
  EXPECT_TRUE(printed("Writing 'PROFITS")) << out;
  EXPECT_EQ(units.LFNOWR, 3);
  CLNWHF(units.WRUN, "keep", err);
  // The report: each check with its long name and its set information.
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "report.har", "old", "header", ok, err);
  ASSERT_TRUE(ok);
  for (const catalogue::ShowDef& d : catalogue::shows()) {
    if (std::string(d.action) != "wr") continue;
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].sets;
    Dims7 n{1, 1, 1, 1, 1, 1, 1};
    for (size_t a = 0; a < sets.size(); ++a) n[a] = JVINC5::SSZ(sets[a]);
    std::vector<float> a(512);
    Text<70> ln;
    Text<12> coef;
    bool complete = false, elnames = false;
    int32_t acdim = 0, owners[7], sizes[7], elpos[7];
    CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {Dim(200)});
    float w[1];
    FGR7CE(u, d.header, a.data(), n, Dims7{1, 1, 1, 1, 1, 1, 1}, n, false, ln, true, complete,
           acdim, coef, elnames, 7, setnames, owners, stelst, sizes, elpos, 200, "E", elist, 1, w,
           1, err);
    ASSERT_FALSE(isfatal(err)) << d.header << err.trimmed();
    EXPECT_EQ(ln.trimmed(), d.longname);
    EXPECT_EQ(coef.trimmed(), catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].name);
    ASSERT_EQ(acdim, static_cast<int32_t>(sets.size()));
    for (int32_t k = 0; k < acdim; ++k)
      EXPECT_EQ(setnames(k + 1).trimmed(), catalogue::sets()[static_cast<size_t>(sets[static_cast<size_t>(k)] - 1)].name);
  }
  records::close(u);
}

TEST_F(InstanceStatements, AtTheSecondStepNoFileIsReadAndNothingIsWritten) {
  run.firststep = false;
  run.step = 2;
  for (int32_t k = 1; k <= JVINC7::DUCMEM; ++k) JVINC7::UCMEM(k) = 7.0f;
  to_statements();
  out.clear();
  const auto& reads = catalogue::reads();
  for (size_t k = 0; k < reads.size(); ++k) {
    adapter();
    EXPECT_EQ(run.copyback, reads[k].hasv == 'y' ? 1 : 0) << k + 1;
    if (run.copyback == 1) {
      EXPECT_EQ(JVINC4::RCMEM(1), 7.0f) << k + 1;
    }
  }
  for (size_t k = 0; k < catalogue::shows().size(); ++k) {
    adapter();
    EXPECT_EQ(run.copyback, 0);
  }
  EXPECT_EQ(units.LFNORD, 0);
  EXPECT_EQ(units.LFNOWR, 0);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace qm::datatest
