// The instance's READ, WRITE and DISPLAY statements (the 38 after its sets
// and subsets in the Auxiliary Statement file) carried out with the tiny
// data base, each as the statement adapter carries it: look at the
// records, size the working memory, copy the coefficient in, ZVSCRS, copy
// it back after a READ that was carried out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/statement_executor.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_read.hpp"
#include "instance_statement_run_fixture.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/statement_records.hpp"

namespace qm::datatest {
namespace {

// Runs the statements one by one from the open statement file, so a test must call adapter() once
// per statement in file order; the catalogue's reads and then its shows give that order.
class InstanceStatements : public InstanceStatementRunTest {
protected:
  // One statement as the adapter carries it out.
  void adapter() {
    Text<2> act;
    Text<1> actp, cstp, hasv;
    int32_t csno = 0, updmod = 0;
    ZVR3TI(su, act, csno, actp, updmod, cstp, hasv, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // At least one element is asked for, so the working memory is never sized to zero.
    const int32_t n = std::max(1, SSCSZ(csno, err));
    ALLRCM("?", n, err);
    // The copy back stores what the working memory holds, so the current values must be there
    // first unless the statement is a READ with actp "s".
    if (!eq(act, "rd") || !eq(actp, "s"))
      SSCTRI(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
    ZVSCRS("zv", 1, su, run, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    if (eq(act, "rd") && run.copyback == 1)
      SSRITC(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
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
    // The size is asserted first because the comparison below reads that many values from RCMEM; a
    // shorter array would be read past its end.
    ASSERT_GE(JVINC4::DRCMEM, static_cast<int32_t>(want.size()));
    // The comparison is of bytes, not within a tolerance: the values must come through the file
    // unchanged.
    EXPECT_EQ(std::memcmp(JVINC4::RCMEM.data(), want.data(), want.size() * sizeof(float)), 0) << k + 1;
    EXPECT_EQ(rdlong(static_cast<int32_t>(k + 1)).trimmed(), catalogue::coefficient_label(d.coef)) << k + 1;
  }
  // BASEDATA is logical file 2 in the fixture's table and REPORT is file 3, which LFNOWR shows
  // after the writes.
  EXPECT_EQ(units.LFNORD, 2);
  for (const catalogue::ShowDef& d : catalogue::shows()) {
    adapter();
    EXPECT_EQ(run.copyback, 1) << d.header;
    EXPECT_EQ(run.wrflag, std::string(d.action) == "wr" ? 1 : 0);
  }
  EXPECT_TRUE(printed("Displaying 'COMPDEM")) << out;
  EXPECT_TRUE(printed("Writing 'PROFITS")) << out;
  EXPECT_EQ(units.LFNOWR, 3);
  // The report must be finished and closed with "keep" before it can be opened again and read on
  // another unit.
  CLNWHF(units.WRUN, "keep", err);
  // The report: each check with its long name and its set information.
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "report.har", "old", "header", ok, err);
  ASSERT_TRUE(ok);
  for (const catalogue::ShowDef& d : catalogue::shows()) {
    // DISPLAY statements put nothing into the report, so only the "wr" entries have a header to
    // look for.
    if (std::string(d.action) != "wr") continue;
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].sets;
    // Dimensions beyond the coefficient's own sets stay 1, as the seven-dimensional read needs a
    // size for all of them.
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
  // A marker value in UCMEM: a READ at step 2 that finds 7.0 in the working memory took it from
  // there and not from the data file.
  for (int32_t k = 1; k <= JVINC7::DUCMEM; ++k) JVINC7::UCMEM(k) = 7.0f;
  to_statements();
  // Cleared after the positioning, so that the empty terminal at the end speaks for the statements
  // alone.
  out.clear();
  const auto& reads = catalogue::reads();
  for (size_t k = 0; k < reads.size(); ++k) {
    adapter();
    // Only the reads with hasv 'y' are carried out at this step; the others leave the coefficient
    // as it was.
    EXPECT_EQ(run.copyback, reads[k].hasv == 'y' ? 1 : 0) << k + 1;
    if (run.copyback == 1) {
      EXPECT_EQ(JVINC4::RCMEM(1), 7.0f) << k + 1;
    }
  }
  for (size_t k = 0; k < catalogue::shows().size(); ++k) {
    adapter();
    EXPECT_EQ(run.copyback, 0);
  }
  // Both file numbers are still 0, so no logical file was opened for reading or writing.
  EXPECT_EQ(units.LFNORD, 0);
  EXPECT_EQ(units.LFNOWR, 0);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace qm::datatest
