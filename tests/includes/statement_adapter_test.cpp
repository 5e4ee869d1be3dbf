// The statement adapter on the instance's READ, WRITE and DISPLAY
// statements with the tiny data base: the reads land in the coefficients,
// the writes and displays leave them as they were, and an action that is
// not a statement's is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/instance_statement_run_fixture.hpp"
#include "data/statement_executor.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_read.hpp"
#include "includes/statement_adapter.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/statement_records.hpp"

namespace qm::datatest {
namespace {

class Adapter : public InstanceStatementRunTest {
protected:
  // The present values of coefficient csno, through a copy of their own.
  std::vector<float> values(int32_t csno) {
    const int32_t n = SSCSZ(csno, err);
    std::vector<float> v(static_cast<size_t>(std::max(n, 1)));
    SSCTRI(JVINC5::MMNST, JVINC5::SSZ, csno, static_cast<int32_t>(v.size()), v.data(), 0, nullptr,
           err);
    v.resize(static_cast<size_t>(n));
    return v;
  }
};

TEST_F(Adapter, ReadsLandInTheCoefficientsAndWritesLeaveThemAlone) {
  to_statements();
  run.report = true;
  const auto& reads = catalogue::reads();
  for (size_t k = 0; k < reads.size(); ++k) {
    SSSCRS("zv", 1, su, true, run, err);
    ASSERT_FALSE(isfatal(err)) << k + 1 << err.trimmed() << out;
    const catalogue::ReadDef& d = reads[k];
    if (d.file == 0) continue;
    ASSERT_EQ(run.copyback, 1) << k + 1;
    EXPECT_EQ(values(d.coef), db.values[static_cast<size_t>(d.coef)]) << k + 1;
  }
  for (const catalogue::ShowDef& d : catalogue::shows()) {
    const std::vector<float> before = values(d.coef);
    // Leave something else in the working memory: the statement must copy
    // the coefficient in, and must not copy the memory back.
    for (int32_t k = 1; k <= JVINC4::DRCMEM; ++k) JVINC4::RCMEM(k) = -3.0f;
    SSSCRS("zv", 1, su, true, run, err);
    ASSERT_FALSE(isfatal(err)) << d.header << err.trimmed() << out;
    EXPECT_EQ(run.copyback, 1) << d.header;
    EXPECT_EQ(values(d.coef), before) << d.header;
  }
  EXPECT_TRUE(printed("Displaying 'COMPDEM")) << out;
  EXPECT_TRUE(printed("Writing 'PROFITS")) << out;
  CLNWHF(units.WRUN, "keep", err);
}

// The first READ's records copied to a file of their own, changed: another
// action code, or the READ marked as a statement of an update group.
struct Refusal {
  const char* what;
  bool update_group;
  const char* code;
};

TEST_F(Adapter, StatementsThatAreNotTheAdaptersAreRefused) {
  const Refusal cases[] = {{"action xx", false, "E-Unexpected IGTYPE"},
                           {"update-group read", true, "E-Expect wr in UPDMOD"}};
  to_statements();
  std::vector<std::vector<unsigned char>> recs;
  for (int k = 0; k < 2; ++k) {
    std::vector<unsigned char> r(4096);
    int64_t len = 0;
    ASSERT_EQ(records::read_some(su, r.data(), static_cast<int64_t>(r.size()), len), 0);
    r.resize(static_cast<size_t>(len));
    recs.push_back(r);
  }
  ASSERT_EQ(recs[0][4], 'r');
  ASSERT_EQ(recs[0][5], 'd');
  for (const Refusal& c : cases) {
    std::vector<std::vector<unsigned char>> bad = recs;
    if (c.update_group) {
      // UPDMOD: after the 13-byte head, the arguments and 42 bytes of tail.
      int32_t narg = 0;
      std::memcpy(&narg, bad[1].data() + 9, 4);
      const size_t at = static_cast<size_t>(13 + 4 * narg + 42);
      ASSERT_LE(at + 4, bad[1].size());
      const int32_t one = 1;
      std::memcpy(bad[1].data() + at, &one, 4);
    } else {
      bad[0][4] = 'x';
      bad[0][5] = 'x';
    }
    err.blank_out();
    out.clear();
    const int32_t u = unit();
    ASSERT_EQ(records::open(u, "bad.axs", unitio::Access::create), 0);
    for (const auto& r : bad) ASSERT_EQ(records::write(u, r.data(), static_cast<int64_t>(r.size())), 0);
    records::close(u);
    ASSERT_EQ(records::open(u, "bad.axs", unitio::Access::read), 0);
    SSSCRS("zv", 1, u, true, run, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.what;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSSCRS)")) << c.what << out;
    records::close(u);
  }
}

}  // namespace
}  // namespace qm::datatest
