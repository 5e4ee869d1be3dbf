// The "3t" actions of the EXS loop carried out by the real statement
// adapter: the records of the instance's own DISPLAY and WRITE statements,
// copied from the Auxiliary Statement file into an EXS file after their
// action headers, on the tiny data base with a statement run of the test's
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/instance_statement_run_fixture.hpp"
#include "data/statement_executor.hpp"
#include "driver/pass_extras.hpp"
#include "extras/exs_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "includes/statement_adapter.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"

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
  void equations_file_columns(RunState&, Chr) {}
};

class ExtraStatementRun : public InstanceStatementRunTest {
protected:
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

  int32_t exsun = 0;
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
