// The "3t" actions of the EXS loop carried out by the real statement
// adapter: the records of the instance's own DISPLAY and WRITE statements,
// copied from the Auxiliary Statement file into an EXS file after their
// action headers, on the tiny data base with a statement run of the test's
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "data/data_fixture.hpp"
#include "data/statement_executor.hpp"
#include "data_files.hpp"
#include "driver/pass_extras.hpp"
#include "extras/exs_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "includes/statement_adapter.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "synthetic_data.hpp"

namespace qm::datatest {
namespace {

struct ShockHooks {
  bool CLSTOP = false;
  std::vector<std::string> calls;
  void set_up_closure(RunState&, Chr) { calls.push_back("closure"); }
  void set_up_shocks(RunState& s, Chr) {
    calls.push_back("shocks@" + s.CURSKD.trimmed() + "," + std::to_string(s.CURSNO));
  }
  void set_up_subtotals(RunState&, int32_t& n, Chr) { n = 0; }
  void condensed_layout(RunState&, Chr) {}
  void information_file(CChr, Chr) {}
};

class ExtraStatementRun : public DataFilesTest {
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

  // The records of the next statement on the statement file, carried out
  // there, then copied to the EXS file after a "3t" header.
  void copy_next_statement() {
    const int64_t from = unitio::tell(su);
    SSSCRS("zv", 1, su, true, run, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    const int64_t to = unitio::tell(su);
    ASSERT_EQ(unitio::seek(su, from), 0);
    ASSERT_TRUE(write_exs_action(exsun, "3t", "TEST", err));
    while (unitio::tell(su) < to) {
      std::vector<unsigned char> r(4096);
      int64_t len = 0;
      ASSERT_EQ(records::read_some(su, r.data(), static_cast<int64_t>(r.size()), len), 0);
      ASSERT_LE(len, static_cast<int64_t>(r.size()));
      ASSERT_EQ(records::write(exsun, r.data(), len), 0);
    }
  }

  instance::DataBase db;
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
  int32_t su = 0, exsun = 0;
};

// The instance's DISPLAY and first WRITE as extra statements: both carried
// out, the coefficients as they were, and the shocks that wait for that
// WRITE set up right after it.
TEST_F(ExtraStatementRun, DisplayAndWriteActionsGoThroughTheAdapter) {
  to_statements();
  for (size_t k = 0; k < catalogue::reads().size(); ++k) {
    SSSCRS("zv", 1, su, true, run, err);
    ASSERT_FALSE(isfatal(err)) << k + 1 << err.trimmed() << out;
  }
  exsun = unit();
  ASSERT_EQ(records::open(exsun, "model.exs", unitio::Access::create), 0);
  const catalogue::ShowDef& show = catalogue::shows()[0];
  const catalogue::ShowDef& write = catalogue::shows()[1];
  ASSERT_STREQ(show.action, "ds");
  ASSERT_STREQ(write.action, "wr");
  copy_next_statement();
  copy_next_statement();
  ASSERT_TRUE(write_exs_action(exsun, "dn", "TEST", err));
  out.clear();
  run.report = true;

  RunState s;
  s.DOEQ = s.DOSIM = s.FSTPAS = s.KS1MS1 = true;
  s.KSINTA = s.KSINT = s.KSTEPA = s.KMSTSL = 1;
  s.SZENDN = true;
  s.LSTWKD = "wr";
  s.LSTWNO = write.group;
  PassExtras x;
  x.HASXTR = true;
  x.EXSUN = exsun;
  int32_t nssmp = 0;
  ExsActions a{x, &run, nssmp};
  ShockHooks p;
  extra_statements(s, p, a, x, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  const auto name = [](int32_t c) {
    return std::string(catalogue::coefficients()[static_cast<size_t>(c - 1)].name);
  };
  EXPECT_TRUE(printed("Displaying '" + name(show.coef))) << out;
  EXPECT_TRUE(printed("Writing '" + name(write.coef))) << out;
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0], "shocks@wr," + std::to_string(write.group));
  CLNWHF(units.WRUN, "keep", err);
  records::close(exsun, true);
}

}  // namespace
}  // namespace qm::datatest
